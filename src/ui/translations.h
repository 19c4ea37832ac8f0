#pragma once
// Qt's own texts (the buttons of message boxes and standard dialogs: 是,
// 否, 确定, 取消 ...) in Chinese, from Qt's translations for zh_CN.

class QCoreApplication;
class QString;

namespace gl {

// Installs Qt's Chinese translations into app: from a "translations"
// folder beside the executable when a portable installation brings one,
// otherwise from Qt's own translations folder. Returns false when none was
// found (Qt's texts then stay English).
bool InstallQtTranslations(QCoreApplication& app);

// The folder the translations were found in by the last successful call;
// empty before.
QString QtTranslationsFolder();

}  // namespace gl
