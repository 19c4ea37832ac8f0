#pragma once
// The line protection relay's window "保护装置": its twelve-page screen over
// the plant state (three lamps, the plates, the set-points, the CT ratio,
// the primary values and the report values), following the relay's page and
// acting through the relay's model actions. Unlike the other three screens
// it is not refreshed by the display tick: its own 100 ms timer refreshes it
// from the window's creation on.

#include <QTimer>

#include "core/plant_state.h"
#include "ui/device_window.h"

namespace gl {

class TBHForm : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 100;

    TBHForm(Plant& p, QString dataRoot, QWidget* parent = nullptr);

    // The window's own refresh (Timer1): choices, values, pictures.
    void RefreshScreen() { Screen().RefreshScreen(); }

    QTimer& Timer1() { return timer1_; }

private:
    QTimer timer1_;
};

}  // namespace gl
