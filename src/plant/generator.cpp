#include "plant/generator.h"

namespace gl {

void StepGenerator(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
