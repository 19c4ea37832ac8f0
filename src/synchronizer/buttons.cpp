/*
 * Looks a pressed id up in the button table and changes the plant: a page switch taken from the
 * row itself, otherwise an action chosen by id.
 */
#include "synchronizer/buttons.h"

#include "screen/screen_rules.h"
#include "synchronizer/control.h"
#include "synchronizer/screen_tables.h"

namespace gl {

bool TqButtonExists(int id) { return FindButtonRow(TqButtonRows(), id) != nullptr; }

void TqButtonAction(Plant& p, int id)
{
    const ButtonRow* row = FindButtonRow(TqButtonRows(), id);
    if (!row || row->Page != p.TqScreen.Page) return;
    // A row with a target page is pure navigation and needs no case below.
    if (row->TargetPage != kNoPageChange) {
        p.TqScreen.Page = row->TargetPage;
        return;
    }
    switch (id) {
    case kTqReset: ResetAlarms(p); break;
    default: break;  // "合闸时间检测": the modelled breaker closes at once, there is nothing to measure
    }
}

void TqReleaseAction(Plant&, int) {}

void InitTqScreen(Plant& p)
{
    p.TqScreen.Page = kTqMainPage;
    ResetAlarms(p);
}

}  // namespace gl
