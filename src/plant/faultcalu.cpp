#include "plant/faultcalu.h"

namespace gl {

void StepFault(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
