#pragma once
// Touch-screen button actions of the speed governor, by button id: what a press (and a
// release) on the device screen does to the plant state. The window's mouse
// handlers and the scenario runner call these.

#include "core/plant_state.h"

namespace gl {

bool TsButtonExists(int id);
// Mouse-down on button id.
void TsButtonAction(Plant& p, int id);
// Mouse-up anywhere on the screen after a press on button id.
void TsReleaseAction(Plant& p, int id);

}  // namespace gl
