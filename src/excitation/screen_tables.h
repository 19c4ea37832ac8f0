#pragma once
// Page tables of the excitation regulator's screen: seven pages (main page,
// parameter menu, five setting pages) with their buttons, value and choice
// fields, plates and the clock of the main page, bound into the plant state.

#include <span>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr int kLcPageCount = 7;

enum LcPage : int {
    kLcMainPage = 0,
    kLcMenuPage = 1,          // "参数设置"
    kLcUnitRatingsPage = 2,   // "机组参数"
    kLcBasicRunPage = 3,      // "基础运行设置"
    kLcPlatesPage = 4,        // "保护限制功能投退"
    kLcPidPage = 5,           // "定值设置"
    kLcLimitsPage = 6,        // "限制定值设置"
};

// The touch buttons, by the id their press hands to the actions.
enum LcButton : int {
    kLcToMenu = 0,               // "参数设置"
    kLcOneKeyStart = 1,          // "一键启励"
    kLcRaise = 2,                // "增磁"
    kLcLower = 3,                // "减磁"
    kLcSuppressionClose = 4,     // "合灭磁"
    kLcSuppressionOpen = 5,      // "分灭磁"
    kLcToBasicRun = 6,           // "基础运行设置"
    kLcToUnitRatings = 7,        // "机组参数"
    kLcToPlates = 8,             // "保护限制投退"
    kLcToPid = 9,                // "控制限制参数"
    kLcMenuBack = 10,            // "参数设置返回"
    kLcBasicRunBack = 11,        // "基础运行设置返回"
    kLcUnitRatingsBack = 12,     // "机组参数返回"
    kLcPlatesBack = 13,          // "保护投退返回"
    kLcPidBack = 14,             // "定值设置返回"
    kLcToLimits = 15,            // "限制定值设置"
    kLcLimitsBack = 16,          // "限制定值返回"
};
inline constexpr int kLcButtonCount = 17;

// Every button with its page and the page it shows, in table order.
std::span<const ButtonRow> LcButtonRows();

// The tables point into p, which must outlive them.
ScreenTables BuildLcTables(Plant& p);

// The page that carries button id, or -1 for no such button.
int LcButtonPage(int id);

}  // namespace gl
