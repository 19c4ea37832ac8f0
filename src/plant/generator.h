#pragma once
// Prime mover and generator: algebraic curves of the two control signals, closed by a power balance and per-step rate limits.

#include "core/plant_state.h"

namespace gl {

// One step of the generator set; runs first in every simulation step.
void StepGenerator(Plant& p);

}  // namespace gl
