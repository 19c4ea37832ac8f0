#include "plant/systemmanage.h"

namespace gl {

void StepNetwork(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
