#include "synchronizer/tqmanage.h"

namespace gl {

void SynchronizerTask(Plant& /*p*/) {}  // placeholder until the unit lands

void RotateAlarmText(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
