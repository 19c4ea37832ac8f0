#pragma once
// Breakers and network topology: operating mode, infinite system, line sections in service, the paralleling swing and the network step.

#include "core/plant_state.h"

namespace gl {

// The network step, second in every simulation step.
void StepNetwork(Plant& p);

}  // namespace gl
