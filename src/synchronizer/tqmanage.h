#pragma once
// Automatic synchronizer: matching pulses, blocking, closing of 1QF, alarms.

#include "core/plant_state.h"

namespace gl {

void SynchronizerTask(Plant& p);
// The device window's one-second timer: rotates the alarm text.
void RotateAlarmText(Plant& p);

}  // namespace gl
