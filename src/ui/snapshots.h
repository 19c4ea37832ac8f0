#pragma once
// Pictures of every device window and page, rendered without showing
// anything: what a teacher hands out as the lab at a given moment, and what
// a developer looks at to see that nothing on the glass is clipped or
// overlapping. One picture per page of the four device windows
// ("governor-0.png" …), one of the keypad ("keypad.png"), and one of each
// dialog and record window.

#include <QImage>
#include <QString>
#include <vector>

#include "core/plant_state.h"

namespace gl {

struct Snapshot {
    QString Name;   // file name, e.g. "excitation-3.png"
    QImage Image;
};

// Renders every page of the four device windows over p, as their display
// refresh shows it, and the keypad opened for the governor's first setting.
// Pictures are taken from dataRoot's "图形/". The page each device shows in
// p is the same afterwards.
std::vector<Snapshot> RenderDeviceSnapshots(Plant& p, const QString& dataRoot);

// The desk's dialogs as they open over p: "load.png", "system-voltage.png",
// "about.png", "login.png", "connect.png".
std::vector<Snapshot> RenderDialogSnapshots(Plant& p);

// The record windows over the data root's records and p: "history.png"
// (every stored data record read back), "wave.png" (the newest wave record
// plotted, or the empty chart) and "live-data.png".
std::vector<Snapshot> RenderRecordSnapshots(const Plant& p, const QString& dataRoot);

struct SnapshotWrite {
    bool Ok = false;
    QString Message;   // what went wrong, naming the file
    int Written = 0;
};

// Writes each picture as a PNG into folder (made when missing), each file
// whole or not at all; stops at the first failure.
SnapshotWrite WriteSnapshots(const std::vector<Snapshot>& shots, const QString& folder);

}  // namespace gl
