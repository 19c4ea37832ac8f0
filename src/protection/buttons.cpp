#include "protection/buttons.h"

#include "protection/pages.h"
#include "protection/screen_tables.h"
#include "screen/screen_rules.h"

namespace gl {

bool BhButtonExists(int id) { return FindButtonRow(BhButtonRows(), id) != nullptr; }

void BhButtonAction(Plant& p, int id)
{
    // A press is hit-tested against the shown page only: the id of a button
    // that sits on another page is a press on bare background there.
    const ButtonRow* row = FindButtonRow(BhButtonRows(), id);
    if (!row || row->Page != p.BhScreen.Page) return;
    // Every button of the relay shows a page, but "复归", which has nothing to reset.
    if (row->TargetPage != kNoPageChange) BhGoToPage(p, row->TargetPage);
}

// The protection screen reacts to presses only: no button holds a command
// that a release would end.
void BhReleaseAction(Plant&, int) {}

}  // namespace gl
