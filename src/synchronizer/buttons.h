#pragma once
// Touch-screen button actions of the automatic synchronizer, by button id: what a press (and a
// release) on the device screen does to the plant state. The window's mouse
// handlers and the scenario runner call these.

#include "core/plant_state.h"

namespace gl {

bool TqButtonExists(int id);
// Mouse-down on button id. A button acts only on the page that carries it:
// an id whose button is not on the page shown is a press on bare background.
void TqButtonAction(Plant& p, int id);
// Mouse-up anywhere on the screen after a press on button id. The
// synchronizer's buttons all act on the press, so a release changes nothing.
void TqReleaseAction(Plant& p, int id);

// The model side of creating the device window: main page, alarm list
// blanked.
void InitTqScreen(Plant& p);

}  // namespace gl
