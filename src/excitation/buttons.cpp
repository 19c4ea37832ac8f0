#include "excitation/buttons.h"

#include "excitation/screen_tables.h"

namespace gl {

namespace {

enum LcPage : int {
    kPageMain = 0,
    kPageMenu = 1,
    kPageUnitRatings = 2,
    kPageBasicRun = 3,
    kPagePlates = 4,
    kPagePid = 5,
    kPageLimits = 6,
};

constexpr int kLastButtonId = 16;

void ShowPage(Plant& p, int page) { p.LcScreen.Page = page; }

}  // namespace

bool LcButtonExists(int id) { return id >= 0 && id <= kLastButtonId; }

// An id is the button's action number. A press acts only when the button is
// on the page shown, as a touch on the glass can only reach those.
void LcButtonAction(Plant& p, int id)
{
    if (LcButtonPage(id) != p.LcScreen.Page) return;
    T_LCRUNDATA& r = p.LcRun;
    switch (id) {
    case 0: ShowPage(p, kPageMenu); break;
    case 1:
        // One-key excitation is only accepted from a started regulator.
        if (r.Running != 0) r.OneKeyStart = true;
        break;
    case 2:
        r.Raise = true;
        r.Lower = false;
        r.OneKeyStart = false;
        break;
    case 3:
        r.Lower = true;
        r.Raise = false;
        r.OneKeyStart = false;
        break;
    case 4: r.FieldSuppression = 1; break;
    case 5: r.FieldSuppression = 0; break;
    case 6: ShowPage(p, kPageBasicRun); break;
    case 7: ShowPage(p, kPageUnitRatings); break;
    case 8: ShowPage(p, kPagePlates); break;
    case 9: ShowPage(p, kPagePid); break;
    case 10: ShowPage(p, kPageMain); break;
    case 11:
    case 12:
    case 13:
    case 14: ShowPage(p, kPageMenu); break;
    case 15: ShowPage(p, kPageLimits); break;
    case 16: ShowPage(p, kPagePid); break;
    default: break;
    }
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
