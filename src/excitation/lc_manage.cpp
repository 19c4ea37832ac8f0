#include "excitation/lc_manage.h"

namespace gl {

void ExcitationSlowTask(Plant& /*p*/) {}  // placeholder until the unit lands

void ExcitationFastTask(Plant& /*p*/) {}  // placeholder until the unit lands

}  // namespace gl
