#pragma once
// Network constants, reset, voltage propagation across closed breakers and the three-phase completion.

#include "core/plant_state.h"

namespace gl {

void InitNetwork(Plant& p);
void ResetNetwork(Plant& p);
void PropagateFromGenerator(Plant& p);
void PropagateFromSystem(Plant& p);
void ComputeNetworkImpedance(Plant& p);
void CompletePhases(Plant& p);

}  // namespace gl
