#pragma once
// Touch-screen button actions of the speed governor, by button id: what a press (and a
// release) on the device screen does to the plant state. The window's mouse
// handlers and the scenario runner call these.

#include "core/plant_state.h"

namespace gl {

bool TsButtonExists(int id);
// Mouse-down on button id.
void TsButtonAction(Plant& p, int id);
// Mouse-up anywhere on the screen: id is the button under the pointer, or -1
// for none; the raise and lower keys are released in every case.
void TsReleaseAction(Plant& p, int id);
// Whether the governor holds the command of button id ("增速" while Raise,
// "减速" while Lower), so that the screen shows the key pressed in.
bool TsButtonHeld(const Plant& p, int id);

}  // namespace gl
