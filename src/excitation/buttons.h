#pragma once
// Touch-screen button actions of the excitation regulator, by button id: what a press (and a
// release) on the device screen does to the plant state. The window's mouse
// handlers and the scenario runner call these.

#include "core/plant_state.h"

namespace gl {

bool LcButtonExists(int id);
// Mouse-down on button id.
void LcButtonAction(Plant& p, int id);
// Mouse-up anywhere on the screen after a press on button id.
void LcReleaseAction(Plant& p, int id);
// Whether the regulator holds the command of button id ("增磁" while Raise,
// "减磁" while Lower), so that the screen shows the key pressed in.
bool LcButtonHeld(const Plant& p, int id);

}  // namespace gl
