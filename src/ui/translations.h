#pragma once
// The user's language, chosen at start: Chinese, the laboratory's own
// language, with Qt's own texts (the buttons of message boxes and standard
// dialogs: 是, 否, 确定, 取消 ...) from Qt's translations for zh_CN; or
// English, from our translation gensetlab_en.qm in the program's
// "translations" folder, with Qt's own English texts. The program is never
// half translated: an English translation that cannot be loaded leaves the
// whole program Chinese.

#include <QString>
#include <optional>
#include <string>

#include "store/installation.h"
#include "ui/language.h"

class QCoreApplication;

namespace gl {

// Installs Qt's Chinese translations into app: from a "translations"
// folder beside the executable when a portable installation brings one,
// otherwise from Qt's own translations folder. Returns false when none was
// found (Qt's texts then stay English).
bool InstallQtTranslations(QCoreApplication& app);

// The folder the translations were found in by the last successful call;
// empty before.
QString QtTranslationsFolder();

// "zh" and "en" (any case, blanks around), the names of the languages in
// gensetlab.ini and on the command line; nothing for any other text.
std::optional<UiLanguage> ParseLanguageName(const QString& name);

// The language of the installation in dataRoot: [desk] language of its
// gensetlab.ini, Chinese when the file or the setting is absent. A value
// that names no language gives Chinese and the reason in problem.
UiLanguage LanguageOfInstallation(const QString& dataRoot, QString* problem = nullptr);

// Our English translation: translations/gensetlab_en.qm in the program's
// own folder (ProgramDataFolder).
QString EnglishTranslationFile();

struct LanguageSetUp {
    UiLanguage Language = UiLanguage::Chinese;   // the language the program now speaks
    bool Ok = true;                              // false: English was asked for and could not be had
    QString Message;                             // why, naming the file
};

// Makes app speak language: for English the translation in qmFile is
// installed and SetUiLanguage(English) called; when it cannot be loaded the
// program stays (or becomes) Chinese and the result says why. For Chinese
// Qt's Chinese texts are installed. A language installed before by this
// function is taken out first, so it may be called again.
LanguageSetUp InstallLanguage(QCoreApplication& app, UiLanguage language,
                              const QString& qmFile = EnglishTranslationFile());

// The English user's guide inside Help/.
inline constexpr const char* kEnglishHelpDocument = "en/user-guide.pdf";

// The help document, inside Help/, that the help menu opens in language:
// the configured one, except that English readers get the English guide
// where the installation names the default (Chinese) guide.
std::string HelpDocumentName(UiLanguage language, const std::string& configured = kDefaultHelpDocument);

}  // namespace gl
