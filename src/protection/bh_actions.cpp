#include "protection/bh_actions.h"

namespace gl {

// placeholders until the unit lands
bool BhButtonExists(int) { return false; }
void BhButtonAction(Plant&, int) {}
void BhReleaseAction(Plant&, int) {}

}  // namespace gl
