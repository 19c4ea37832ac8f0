#pragma once
// The window around a device screen: the device's name as caption, a fixed
// client area of 804 x 484 with the money-green frame, the screen at the
// client origin, only a close icon, and closing only hides it (its page and
// tables stay as they are).

#include <QWidget>
#include <string>

#include "sim/screen_actions.h"
#include "ui/screen_engine.h"

namespace gl {

class DeviceWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 804;
    static constexpr int kClientHeight = 484;

    DeviceWindow(ScreenTables tables, ScreenHooks hooks, QString dataRoot, QWidget* parent = nullptr);

    DeviceScreen& Screen() { return *screen_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    DeviceScreen* screen_ = nullptr;
};

// The hooks that tie device d's screen to the model: the screen follows the
// device's page, its buttons and fields act through the device's model
// actions, the keys the device holds are shown pressed in, its clock labels
// print the plant's clock. On the governor's and the regulator's screens
// every mouse-up ends the keys the device holds, wherever the pointer went;
// the synchronizer's and the relay's have no mouse-up action.
ScreenHooks DeviceHooks(Plant& p, Device d);

// The folder holding the installation's data ("图形/", "数据库/" ...): the
// executable's folder.
QString DefaultDataRoot();

// The file of a picture name ("图形/…", relative to the data root) for the
// user's language, from root (PictureRoot's answer). In English the
// pictures are the English set "图形/en/…": root's own when root holds one,
// else the program's own, so a lab's Chinese pictures never show in an
// English laboratory. The screens and the desk load every picture by it.
QString PictureFile(const QString& root, const std::string& name);

// Where the device screens' and the desk's pictures come from: the data
// root's "图形/" when it holds pictures, else the program's own folder, where
// the build draws them (a fresh data root gets an empty "图形/" at the first
// start).
QString PictureRoot(const QString& dataRoot);

}  // namespace gl
