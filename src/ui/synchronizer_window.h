#pragma once
// The automatic synchronizer's window "同期装置": its seven-page screen over
// the plant state, following the synchronizer's page, with the alarm line,
// "复归", the settings and plates acting through the synchronizer's model
// actions, and the synchroscope of the main page: the pointer of the phase
// difference and the voltage- and frequency-difference bars, drawn onto the
// page and wiped only where they stood. The window's own one-second timer
// runs the alarm rotation; the display tick refreshes the screen. Its keys
// all act on the press: the screen has no mouse-up action.

#include <QRect>
#include <QTimer>

#include "core/plant_state.h"
#include "screen/widgets.h"
#include "synchronizer/screen_tables.h"
#include "ui/device_window.h"

namespace gl {

class TTQForm : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int kAlarmIntervalMs = 1000;

    TTQForm(Plant& p, QString dataRoot, QWidget* parent = nullptr);

    // The synchronizer's part of the display tick: choices, values, plates,
    // the alarm line, the clock, then the synchroscope.
    void RefreshScreen() { Screen().RefreshScreen(); }

    // Timer1's work: one step of the alarm rotation.
    void Timer1Timer();
    QTimer& Timer1() { return timer1_; }

    const METERDATA& SyncScope() const { return scope_; }
    // Number of times the synchroscope was drawn.
    int ScopeDrawings() const { return scopeDrawings_; }
    // Canvas pixels of what the last drawing put on the page: pointer and
    // the two bars (null for a bar not drawn).
    QRect PointerArea() const { return drawn_[0]; }
    QRect VoltageBarArea() const { return drawn_[1]; }
    QRect FrequencyBarArea() const { return drawn_[2]; }

    // The refresh's synchroscope step (main page only): draws pointer and
    // bars again when the phase difference moved by a degree or more.
    void DrawSyncScope(DeviceScreen& screen);

private:
    Plant& p_;
    METERDATA scope_;
    QTimer timer1_;
    int scopeDrawings_ = 0;
    uint64_t buildsSeen_ = 0;
    uint64_t drawnBuild_ = 0;   // page build the pictures in drawn_ were put on
    QRect drawn_[3];
};

}  // namespace gl
