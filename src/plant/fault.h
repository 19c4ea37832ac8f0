#pragma once
// Fault classification and the single-phase-to-earth solution by symmetrical components.

#include "core/plant_state.h"

namespace gl {

// Called by the network step after the swing trigger, before the completion.
void StepFault(Plant& p);

}  // namespace gl
