#include "governor/ts_actions.h"

namespace gl {

// placeholders until the unit lands
bool TsButtonExists(int) { return false; }
void TsButtonAction(Plant&, int) {}
void TsReleaseAction(Plant&, int) {}

}  // namespace gl
