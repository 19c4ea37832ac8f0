#include "governor/buttons.h"

namespace gl {

namespace {

enum TsButton : int {
    kToParameters = 0,   // "参数设置"
    kOneKeyStart = 1,    // "一键启机"
    kRaise = 2,          // "增速"
    kLower = 3,          // "减速"
    kExperiment = 4,     // "调速实验", inert
    kSystemSetup = 5,    // "系统设置", inert
    kBackToMain = 6,     // "参数设置返回"
};

constexpr double kOneKeyStartSpeedLimit = 1000.0;  // r/min; a set already turning fast is not run up again

// The main page carries the first four keys, the parameter page the rest.
int TsButtonPage(int id)
{
    if (id >= kToParameters && id <= kLower) return 0;
    if (id >= kExperiment && id <= kBackToMain) return 1;
    return -1;
}

}  // namespace

bool TsButtonExists(int id)
{
    return id >= kToParameters && id <= kBackToMain;
}

// A press acts only when the button is on the page shown, as a touch on the
// glass can only reach those.
void TsButtonAction(Plant& p, int id)
{
    if (TsButtonPage(id) != p.TsScreen.Page) return;
    T_TSRUNDATA& d = p.TsRun;
    switch (id) {
    case kToParameters:
        p.TsScreen.Page = 1;
        break;
    case kOneKeyStart:
        if (d.Running == 1 && p.GeneratorSpeed < kOneKeyStartSpeedLimit) d.OneKeyStart = true;
        break;
    case kRaise:
        // A hand on the keys takes over from the run-up ramp.
        d.Raise = true;
        d.OneKeyStart = false;
        break;
    case kLower:
        d.Lower = true;
        d.OneKeyStart = false;
        break;
    case kBackToMain:
        p.TsScreen.Page = 0;
        p.TsScreen.NeedleRedraw = true;  // the page rebuild wiped the needle
        break;
    default:
        break;
    }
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
