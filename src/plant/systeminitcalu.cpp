#include "plant/systeminitcalu.h"

namespace gl {

// placeholders until the unit lands
void InitNetwork(Plant&) {}
void ResetNetwork(Plant&) {}
void PropagateFromGenerator(Plant&) {}
void PropagateFromSystem(Plant&) {}
void ComputeNetworkImpedance(Plant&) {}
void CompletePhases(Plant&) {}

}  // namespace gl
