#include "protection/buttons.h"

#include "protection/screen_tables.h"
#include "protection/pages.h"

namespace gl {

bool BhButtonExists(int id) { return id >= 0 && id < kBhButtonCount; }

void BhButtonAction(Plant& p, int id)
{
    // A press is hit-tested against the shown page only: the id of a button
    // that sits on another page is a press on bare background there.
    if (!BhButtonExists(id) || BhButtonPage(id) != p.BhScreen.Page) return;
    // No refresh may touch a page while it is being rebuilt.
    p.BhScreen.ScreenEnabled = false;
    const int target = BhButtonTargetPage(id);
    if (target >= 0) BhGoToPage(p, target);
    p.BhScreen.ScreenEnabled = true;
}

// The protection screen reacts to presses only: no button holds a command
// that a release would end.
void BhReleaseAction(Plant&, int) {}

}  // namespace gl
