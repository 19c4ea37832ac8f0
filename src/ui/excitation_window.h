#pragma once
// The excitation regulator's window "励磁装置": its seven-page screen over
// the plant state, following the regulator's page, its keys (one-key
// excitation, raise and lower held while pressed, the field suppression
// switch) and its fields (settings, run modes, the six plates) acting
// through the regulator's model actions. Refreshed by the display tick.

#include "core/plant_state.h"
#include "ui/device_window.h"

namespace gl {

class TLCForm : public DeviceWindow {
    Q_OBJECT
public:
    TLCForm(Plant& p, QString dataRoot, QWidget* parent = nullptr);

    // The regulator's part of the display tick: choices, values, plates,
    // clock.
    void RefreshScreen() { Screen().RefreshScreen(); }
};

}  // namespace gl
