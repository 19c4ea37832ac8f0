#include "governor/ts_manage.h"

namespace gl {

void GovernorSlowTask(Plant& /*p*/) {}  // placeholder until the unit lands

void GovernorFastTask(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
