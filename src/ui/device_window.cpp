/*
 * Builds the fixed-size window around a device screen and the hooks through which that screen
 * reads and drives the plant. DeviceHooks binds one device's model actions into callbacks, and the
 * constructor moves them with the tables into the screen, which calls back on clicks and edits.
 * Pictures are found in two steps: PictureRoot picks a folder that holds bitmaps, then PictureFile
 * turns a table's picture name into a path for the current language.
 */
#include "ui/device_window.h"

#include <QDir>
#include <QFileInfo>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPalette>

#include "store/data_folders.h"
#include "ui/artwork.h"
#include "ui/language.h"

namespace gl {

DeviceWindow::DeviceWindow(ScreenTables tables, ScreenHooks hooks, QString dataRoot, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    // The caption is read here because tables is moved into the screen below and must not be used
    // after that.
    setWindowTitle(UiText(tables.Caption));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    screen_ = new DeviceScreen(std::move(tables), std::move(hooks), std::move(dataRoot), this);
    screen_->move(0, 0);
}

void DeviceWindow::closeEvent(QCloseEvent* e)
{
    hide();
    e->accept();
}

ScreenHooks DeviceHooks(Plant& p, Device d)
{
    ScreenHooks h;
    // The hooks keep a pointer or reference into the plant and do not own it, so the plant must
    // outlive the screen.
    h.Page = &ShownPage(p, d);
    h.ButtonAction = [&p, d](int id) { PressScreenButton(p, d, id); };
    // Only the governor's and the regulator's keys hold a command while
    // pressed; the other two screens have no mouse-up action.
    if (d == Device::Governor || d == Device::Excitation) {
        h.ReleaseAction = [&p, d](int id) { ReleaseScreenButton(p, d, id); };
        h.ReleaseAll = [&p, d] { ReleaseScreenButton(p, d, -1); };
    }
    h.ButtonHeld = [&p, d](int id) { return ScreenButtonHeld(p, d, id); };
    h.EditValue = [&p, d](int tag, double value) { EditValueField(p, d, tag, value); };
    h.ClickChoice = [&p, d](int tag) { ClickChoiceField(p, d, tag); };
    h.ClickPicture = [&p, d](int tag) { TogglePlate(p, d, tag); };
    h.Clock = &p.ClockNow;
    return h;
}

QString DefaultDataRoot()
{
    // The executable's folder of a portable build, the user's data folder
    // of an installed program.
    return UserDataFolder();
}

QString PictureFile(const QString& root, const std::string& name)
{
    QString n = QString::fromStdString(LanguagePictureName(name, CurrentUiLanguage()));
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path that exists is used as it stands. Otherwise the leading slashes go, because
    // QDir::filePath would return an absolute name unchanged and ignore the root.
    if (n.startsWith(QLatin1Char('/')) && QFileInfo::exists(n)) return n;
    while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    QString from = root;
    if (CurrentUiLanguage() == UiLanguage::English) {
        const QDir english(root + QStringLiteral("/图形/en"));
        if (english.entryList({QStringLiteral("*.bmp")}, QDir::Files).isEmpty()) from = ProgramDataFolder();
    }
    return QDir(from).filePath(n);
}

QString PictureRoot(const QString& dataRoot)
{
    const QDir pictures(dataRoot + QStringLiteral("/图形"));
    if (!pictures.entryList({QStringLiteral("*.bmp")}, QDir::Files).isEmpty()) return dataRoot;
    // The program's own pictures: beside a portable build's executable, in
    // <prefix>/share/gensetlab of an installed one.
    return ProgramDataFolder();
}

}  // namespace gl
