#include "excitation/buttons.h"

#include "excitation/screen_tables.h"
#include "screen/screen_rules.h"

namespace gl {

bool LcButtonExists(int id) { return FindButtonRow(LcButtonRows(), id) != nullptr; }

// An id is the button's action number. A press acts only when the button is
// on the page shown, as a touch on the glass can only reach those; a button
// with a target page only shows it.
void LcButtonAction(Plant& p, int id)
{
    const ButtonRow* row = FindButtonRow(LcButtonRows(), id);
    if (!row || row->Page != p.LcScreen.Page) return;
    if (row->TargetPage != kNoPageChange) {
        p.LcScreen.Page = row->TargetPage;
        return;
    }
    T_LCRUNDATA& r = p.LcRun;
    switch (id) {
    case kLcOneKeyStart:
        // One-key excitation is only accepted from a started regulator.
        if (r.Running != 0) r.OneKeyStart = true;
        break;
    case kLcRaise:
        r.Raise = true;
        r.Lower = false;
        r.OneKeyStart = false;
        break;
    case kLcLower:
        r.Lower = true;
        r.Raise = false;
        r.OneKeyStart = false;
        break;
    case kLcSuppressionClose: r.FieldSuppression = 1; break;
    case kLcSuppressionOpen: r.FieldSuppression = 0; break;
    default: break;
    }
}

bool LcButtonHeld(const Plant& p, int id)
{
    return (id == kLcRaise && p.LcRun.Raise) || (id == kLcLower && p.LcRun.Lower);
}

// Releasing the raise key (2) or the lower key (3) ends its command, and
// every mouse-up, over whichever button or none (id -1), ends both, so a key
// never stays pressed once the finger is off the screen.
void LcReleaseAction(Plant& p, int /*id*/)
{
    p.LcRun.Raise = false;
    p.LcRun.Lower = false;
}

}  // namespace gl
