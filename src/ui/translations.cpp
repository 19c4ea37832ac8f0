#include "ui/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace gl {

namespace {

QString& FoundFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

bool InstallQtTranslations(QCoreApplication& app)
{
    const QStringList folders{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) && QCoreApplication::installTranslator(translator)) {
            FoundFolder() = folder;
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

}  // namespace gl
