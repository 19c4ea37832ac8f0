/*
 * Renders windows and dialogs into a list of named images in memory, and writes such a list to a
 * folder as a separate step. Device windows are stepped through their pages by changing the page
 * number in the plant itself, so that number is saved and put back around the loop. The record
 * windows load their data before their picture is taken. Nothing touches the output folder until
 * WriteSnapshots runs.
 */
#include "ui/snapshots.h"

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <memory>

#include "sim/screen_actions.h"
#include "ui/about_dialog.h"
#include "ui/connect_dialog.h"
#include "ui/excitation_window.h"
#include "ui/governor_window.h"
#include "ui/history_window.h"
#include "ui/keypad_dialog.h"
#include "ui/live_data_window.h"
#include "ui/load_dialog.h"
#include "ui/login_dialog.h"
#include "ui/protection_window.h"
#include "ui/synchronizer_window.h"
#include "ui/system_power_dialog.h"
#include "ui/wave_window.h"

namespace gl {

namespace {

// RGB32 carries no transparency, so the saved picture is opaque.
QImage Picture(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Every page of one device window: the device shown on each page in turn,
// the screen refreshed as the display tick refreshes it.
template <class Form>
void RenderPages(Form& form, Plant& p, Device d, std::vector<Snapshot>& shots)
{
    // A reference into the plant: assigning to it turns the device's page, and the next
    // RefreshScreen makes the glass follow. It must therefore be restored before returning.
    int& page = ShownPage(p, d);
    const int shown = page;
    form.show();
    for (int n = 0; n < form.Screen().PageCount(); ++n) {
        page = n;
        form.RefreshScreen();
        shots.push_back({QStringLiteral("%1-%2.png").arg(QString::fromLatin1(DeviceName(d))).arg(n), Picture(form)});
    }
    // The second refresh matters because the window may outlive this call: the governor's stays in
    // use as the keypad's parent.
    page = shown;
    form.RefreshScreen();
    form.hide();
}

}  // namespace

std::vector<Snapshot> RenderDeviceSnapshots(Plant& p, const QString& dataRoot)
{
    std::vector<Snapshot> shots;
    // Lives in the function's own scope, unlike the other three windows, because the keypad below
    // is its child. The keypad is declared later and so destroyed first; in the opposite order the
    // parent would try to delete a child that lives on the stack.
    TTSForm governor(p, dataRoot);
    RenderPages(governor, p, Device::Governor, shots);
    {
        TLCForm excitation(p, dataRoot);
        RenderPages(excitation, p, Device::Excitation, shots);
    }
    {
        TTQForm synchronizer(p, dataRoot);
        // The pictures show the plant as it stands: no alarm rotates meanwhile.
        synchronizer.Timer1().stop();
        RenderPages(synchronizer, p, Device::Synchronizer, shots);
    }
    {
        TBHForm protection(p, dataRoot);
        protection.Timer1().stop();
        RenderPages(protection, p, Device::Protection, shots);
    }
    // The keypad as a value field opens it: "KP" of the governor's parameters.
    TInputForm pad(&governor);
    pad.EditFor(QStringLiteral("KP"), {});
    pad.show();
    shots.push_back({QStringLiteral("keypad.png"), Picture(pad)});
    pad.hide();
    return shots;
}

std::vector<Snapshot> RenderDialogSnapshots(Plant& p)
{
    std::vector<Snapshot> shots;
    shots.push_back({QStringLiteral("load.png"), RenderLoadDialog(p)});
    shots.push_back({QStringLiteral("system-voltage.png"), RenderSystemVoltageDialog(p)});
    shots.push_back({QStringLiteral("about.png"), RenderAboutDialog()});
    shots.push_back({QStringLiteral("login.png"), LoginDialogSnapshot()});
    shots.push_back({QStringLiteral("connect.png"), ConnectDialogSnapshot()});
    return shots;
}

std::vector<Snapshot> RenderRecordSnapshots(const Plant& p, const QString& dataRoot)
{
    std::vector<Snapshot> shots;
    THistoryF history(dataRoot);
    history.ReadBack();
    shots.push_back({QStringLiteral("history.png"), history.Snapshot()});
    TWaveDisp wave(dataRoot);
    wave.OpenNewestRecord();
    shots.push_back({QStringLiteral("wave.png"), wave.Snapshot()});
    TViewData live(p);
    live.Refresh();
    shots.push_back({QStringLiteral("live-data.png"), live.Snapshot()});
    return shots;
}

SnapshotWrite WriteSnapshots(const std::vector<Snapshot>& shots, const QString& folder)
{
    // Ok stays false until every picture is written. If the second of three fails, Written is 1,
    // the first file stays in the folder and the third is not tried. An empty list succeeds with
    // Written 0.
    SnapshotWrite result;
    if (!QDir().mkpath(folder)) {
        result.Message = QCoreApplication::translate("gl::Snapshots", "无法创建文件夹 %1").arg(folder);
        return result;
    }
    const QDir dir(folder);
    for (const Snapshot& s : shots) {
        const QString path = dir.filePath(s.Name);
        // Data goes to a temporary file that replaces the target only at commit(). Leaving early
        // discards it, so an older picture of the same name survives a failed write.
        QSaveFile file(path);
        // The order counts: each step runs only if the one before succeeded, so an incomplete PNG
        // is never committed.
        if (!file.open(QIODevice::WriteOnly) || !s.Image.save(&file, "PNG") || !file.commit()) {
            const QString reason = file.errorString();
            result.Message = QCoreApplication::translate("gl::Snapshots", "无法写入 %1：%2").arg(path, reason);
            return result;
        }
        ++result.Written;
    }
    result.Ok = true;
    return result;
}

}  // namespace gl
