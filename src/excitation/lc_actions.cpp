#include "excitation/lc_actions.h"

namespace gl {

// placeholders until the unit lands
bool LcButtonExists(int) { return false; }
void LcButtonAction(Plant&, int) {}
void LcReleaseAction(Plant&, int) {}

}  // namespace gl
