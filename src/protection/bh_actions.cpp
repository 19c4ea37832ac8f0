#include "protection/bh_actions.h"

#include "protection/bh_manage.h"

namespace gl {

bool BhButtonExists(int id) { return id >= 0 && id < kBhButtonCount; }

void BhButtonAction(Plant& p, int id)
{
    const int target = BhButtonTargetPage(id);
    if (target >= 0) BhGoToPage(p, target);
}

// The protection screen reacts to presses only: no button holds a command
// that a release would end.
void BhReleaseAction(Plant&, int) {}

}  // namespace gl
