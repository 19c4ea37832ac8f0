#pragma once
// Wave recorder: rolling history and the record frozen around a 1QF close.

#include "core/plant_state.h"

namespace gl {

// Called once per simulation step after the meters.
void RecordWaveTick(Plant& p);

}  // namespace gl
