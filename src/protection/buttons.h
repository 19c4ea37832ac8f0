#pragma once
// Touch-screen button actions of the line protection relay, by button id: what a press (and a
// release) on the device screen does to the plant state. The window's mouse
// handlers and the scenario runner call these.

#include "core/plant_state.h"

namespace gl {

bool BhButtonExists(int id);
// Mouse-down on button id. A button acts only on the page that carries it:
// an id whose button is not on the page shown is a press on bare background.
void BhButtonAction(Plant& p, int id);
// Mouse-up anywhere on the screen after a press on button id.
void BhReleaseAction(Plant& p, int id);

}  // namespace gl
