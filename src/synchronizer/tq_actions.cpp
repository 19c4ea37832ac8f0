#include "synchronizer/tq_actions.h"

namespace gl {

// placeholders until the unit lands
bool TqButtonExists(int) { return false; }
void TqButtonAction(Plant&, int) {}
void TqReleaseAction(Plant&, int) {}

}  // namespace gl
