#include "synchronizer/buttons.h"

#include "synchronizer/screen_tables.h"
#include "synchronizer/control.h"

namespace gl {

bool TqButtonExists(int id) { return TqButtonPage(id) >= 0; }

void TqButtonAction(Plant& p, int id)
{
    if (!TqButtonExists(id) || TqButtonPage(id) != p.TqScreen.Page) return;
    TqScreenState& screen = p.TqScreen;
    // No refresh may touch a page while it is being rebuilt.
    screen.ScreenEnabled = false;
    switch (id) {
    case 0: ResetAlarms(p); break;                 // "复归"
    case 1: screen.Page = 1; break;                // "功能菜单"
    case 2:                                        // "功能菜单返回"
        screen.Page = 0;
        // The fresh background has no needle on it: draw at the next refresh
        // even if the angle has not moved.
        screen.SyncScope.LastValue = 65535.0;
        break;
    case 3: screen.Page = 2; break;                // "同期参数"
    case 4: screen.Page = 3; break;                // "均频均压参数"
    case 5: screen.Page = 4; break;                // "控制参数"
    case 6: screen.Page = 5; break;                // "越限参数"
    case 7: screen.Page = 1; break;                // "同期参数返回"
    case 8: screen.Page = 6; break;                // "合闸时间"
    case 9: screen.Page = 2; break;                // "合闸时间返回"
    case 10: break;                                // "合闸时间检测": the modelled breaker has no closing delay to measure
    case 11: screen.Page = 1; break;               // "均频均压返回"
    case 12: screen.Page = 1; break;               // "控制参数返回"
    case 13: screen.Page = 1; break;               // "越限参数返回"
    default: break;
    }
    screen.ScreenEnabled = true;
}

void TqReleaseAction(Plant&, int) {}

void InitTqScreen(Plant& p)
{
    p.TqScreen.Page = 0;
    ResetAlarms(p);
    p.TqScreen.ScreenEnabled = true;
}

}  // namespace gl
