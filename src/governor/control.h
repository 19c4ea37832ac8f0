#pragma once
// Speed governor control: raise/lower, one-key start ramp, PID, speed-to-signal characteristic, power angle.

#include "core/plant_state.h"

namespace gl {

void GovernorSlowTask(Plant& p);
void GovernorFastTask(Plant& p);

}  // namespace gl
