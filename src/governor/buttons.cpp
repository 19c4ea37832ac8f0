#include "governor/buttons.h"

#include "governor/screen_tables.h"
#include "screen/screen_rules.h"

namespace gl {

namespace {

constexpr double kOneKeyStartSpeedLimit = 1000.0;  // r/min; a set already turning fast is not run up again

}  // namespace

bool TsButtonExists(int id)
{
    return FindButtonRow(TsButtonRows(), id) != nullptr;
}

// A press acts only when the button is on the page shown, as a touch on the
// glass can only reach those. A button with a target page only shows it.
void TsButtonAction(Plant& p, int id)
{
    const ButtonRow* row = FindButtonRow(TsButtonRows(), id);
    if (!row || row->Page != p.TsScreen.Page) return;
    if (row->TargetPage != kNoPageChange) {
        p.TsScreen.Page = row->TargetPage;
        return;
    }
    T_TSRUNDATA& d = p.TsRun;
    switch (id) {
    case kTsOneKeyStart:
        if (d.Running == 1 && p.GeneratorSpeed < kOneKeyStartSpeedLimit) d.OneKeyStart = true;
        break;
    case kTsRaise:
        // A hand on the keys takes over from the run-up ramp.
        d.Raise = true;
        d.OneKeyStart = false;
        break;
    case kTsLower:
        d.Lower = true;
        d.OneKeyStart = false;
        break;
    default:
        break;  // "调速实验" and "系统设置" do nothing
    }
}

bool TsButtonHeld(const Plant& p, int id)
{
    return (id == kTsRaise && p.TsRun.Raise) || (id == kTsLower && p.TsRun.Lower);
}

void TsReleaseAction(Plant& p, int /*id*/)
{
    // Releasing over a key ends that key, and every release ends both keys
    // wherever the pointer went meanwhile, so a key never stays held after
    // the mouse is let go: the button under the pointer makes no difference.
    p.TsRun.Raise = false;
    p.TsRun.Lower = false;
}

}  // namespace gl
