/*
 * Puts QTranslator objects into the application and takes them out again, so that the whole
 * interface speaks one language. InstallLanguage does the switching: it loads the new translator
 * before it drops the old one, sets the UI language, and falls back to Chinese when English fails.
 * Two static pointers hold the installed translators, where null means not installed, so a
 * repeated call neither loads nor stacks a second copy. The remaining functions find the language
 * setting and the files that go with a language.
 */
#include "ui/translations.h"

#include "store/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QString>
#include <QTranslator>

#include "store/data_folders.h"

namespace gl {

namespace {

// Returned by reference so that InstallQtTranslations can store into it. The folder stays recorded
// after the translator itself is taken out.
QString& FoundFolder()
{
    static QString folder;
    return folder;
}

// The translators this file installed, taken out again when the language
// changes.
QTranslator*& QtChinese()
{
    static QTranslator* translator = nullptr;
    return translator;
}

QTranslator*& OurEnglish()
{
    static QTranslator* translator = nullptr;
    return translator;
}

// Takes the pointer by reference so that the static behind it becomes null; the install functions
// read null as "load again". A null pointer is left alone.
void TakeOut(QTranslator*& translator)
{
    if (!translator) return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

// gensetlab.ini is a few lines; a larger file, or one that is no regular
// file (a pipe would hold the start up), is not read here.
constexpr qint64 kMaxInstallationFileBytes = 1 << 20;

}  // namespace

bool InstallQtTranslations(QCoreApplication& app)
{
    if (QtChinese()) return true;
    const QStringList folders{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        // A translator that loads but cannot be installed counts as not found: it is deleted and
        // the next folder is tried.
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) && QCoreApplication::installTranslator(translator)) {
            FoundFolder() = folder;
            QtChinese() = translator;
            return true;
        }
        delete translator;
    }
    return false;
}

QString QtTranslationsFolder()
{
    return FoundFolder();
}

std::optional<UiLanguage> ParseLanguageName(const QString& name)
{
    // The same words as the installation settings take.
    const std::optional<InstallationLanguage> named = InstallationLanguageNamed(name.toStdString());
    if (!named) return std::nullopt;
    return *named == InstallationLanguage::English ? UiLanguage::English : UiLanguage::Chinese;
}

UiLanguage LanguageOfInstallation(const QString& dataRoot, QString* problem)
{
    const QFileInfo file(QDir(dataRoot).filePath(QString::fromUtf8(kInstallationFile)));
    // Checked before QSettings opens the file. A missing or oversized file gives Chinese without
    // setting problem.
    if (!file.isFile() || file.size() > kMaxInstallationFileBytes) return UiLanguage::Chinese;
    const QSettings ini(file.filePath(), QSettings::IniFormat);
    const QString value = ini.value(QStringLiteral("desk/language")).toString().trimmed();
    if (value.isEmpty()) return UiLanguage::Chinese;
    if (const std::optional<UiLanguage> language = ParseLanguageName(value)) return *language;
    // This is the one place that writes problem, so the caller's string keeps its former content
    // on the other paths.
    if (problem)
        *problem = QCoreApplication::translate("gl::Translations", "%1：[desk] language “%2”应为 zh 或 en，使用中文").arg(file.filePath(), value);
    return UiLanguage::Chinese;
}

QString EnglishTranslationFile()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("translations/gensetlab_en.qm"));
}

LanguageSetUp InstallLanguage(QCoreApplication& app, UiLanguage language, const QString& qmFile)
{
    LanguageSetUp result;
    if (language == UiLanguage::English) {
        // With English already installed, qmFile is not looked at and the existing translator
        // stays.
        if (!OurEnglish()) {
            auto* translator = new QTranslator(&app);
            // A file that loads but holds no texts is refused too; otherwise the language would be
            // set to English over untranslated texts.
            if (!translator->load(qmFile) || translator->isEmpty() ||
                !QCoreApplication::installTranslator(translator)) {
                delete translator;
                result.Ok = false;
                result.Message = QFileInfo::exists(qmFile)
                                     ? QCoreApplication::translate("gl::Translations", "无法读取英文翻译 %1，界面保持中文（the English translation %1 cannot be read; the program stays Chinese）").arg(qmFile)
                                     : QCoreApplication::translate("gl::Translations", "找不到英文翻译 %1，界面保持中文（the English translation %1 is missing; the program stays Chinese）").arg(qmFile);
            } else {
                OurEnglish() = translator;
            }
        }
        if (OurEnglish()) {
            // Qt's Chinese texts go only once English is in place, so a failed load has changed
            // nothing yet.
            TakeOut(QtChinese());
            SetUiLanguage(UiLanguage::English);
            result.Language = UiLanguage::English;
            return result;
        }
    }
    // Chinese, asked for or left when English could not be had.
    TakeOut(OurEnglish());
    SetUiLanguage(UiLanguage::Chinese);
    // The return value is not passed on: without Qt's file the desk is still Chinese, and Ok tells
    // only about a failed request for English.
    InstallQtTranslations(app);
    result.Language = UiLanguage::Chinese;
    return result;
}

std::string HelpDocumentName(UiLanguage language, const std::string& configured)
{
    if (language == UiLanguage::English && configured == kDefaultHelpDocument) return kEnglishHelpDocument;
    return configured;
}

}  // namespace gl
