#include "records/recordwave.h"

namespace gl {

void RecordWaveTick(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
