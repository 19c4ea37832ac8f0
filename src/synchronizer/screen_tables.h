#pragma once
// The synchronizer's screen as data: the seven pages with their buttons,
// value fields, choice fields, plates, alarm line and clock, bound into a
// Plant; and the synchroscope's geometry. No Qt here: the window turns these
// records into widgets and lines.

#include <span>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr int kTqPageCount = 7;

enum TqPage : int {
    kTqMainPage = 0,
    kTqMenuPage = 1,            // "功能菜单"
    kTqSyncParameterPage = 2,   // "同期参数"
    kTqMatchingPage = 3,        // "均频均压参数"
    kTqControlPage = 4,         // "控制参数"
    kTqLimitsPage = 5,          // "越限参数"
    kTqClosingTimePage = 6,     // "合闸时间检测"
};

// The touch buttons, by the id their press hands to the actions.
enum TqButton : int {
    kTqReset = 0,               // "复归"
    kTqToMenu = 1,              // "功能菜单"
    kTqMenuBack = 2,            // "功能菜单返回"
    kTqToSyncParameters = 3,    // "同期参数"
    kTqToMatching = 4,          // "均频均压参数"
    kTqToControl = 5,           // "控制参数"
    kTqToLimits = 6,            // "越限参数"
    kTqSyncParametersBack = 7,  // "同期参数返回"
    kTqToClosingTime = 8,       // "合闸时间"
    kTqClosingTimeBack = 9,     // "合闸时间返回"
    kTqClosingTimeCheck = 10,   // "合闸时间检测": the modelled breaker has no closing delay to measure
    kTqMatchingBack = 11,       // "均频均压返回"
    kTqControlBack = 12,        // "控制参数返回"
    kTqLimitsBack = 13,         // "越限参数返回"
};
inline constexpr int kTqButtonCount = 14;

// Every touch button of the screen with its page and the page it shows, in
// table order.
std::span<const ButtonRow> TqButtonRows();
// Page carrying button id, or -1 for an id the screen does not have.
int TqButtonPage(int id);

// All seven pages, widgets bound to p's records.
ScreenTables BuildTqTables(Plant& p);

// --- synchroscope -----------------------------------------------------------
// The synchroscope is drawn in its own drawing space of 1000 x 600 pixels
// (pivot at 664, 236, radius 90, bars from x = 410 to x = 902), the pixels of
// a main-page background of that size. The widgets are placed in screen
// pixels (800 x 480), so the two spaces differ: ScaleScopeLine maps a line of
// the drawing space onto a canvas of any size (0.8 onto the bare screen,
// pivot then at 531, 188).
inline constexpr int kSyncScopeSpaceWidth = 1000;
inline constexpr int kSyncScopeSpaceHeight = 600;
inline constexpr int kSyncScopeBarLines = 14;

struct ScopeLine {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct SyncScopeDrawing {
    bool Redraw = false;                       // false: leave the picture as it stands
    ScopeLine Pointer;                         // pivot to tip
    bool VoltageBarShown = false;
    ScopeLine VoltageBar[kSyncScopeBarLines];  // vertical lines, 1 pixel per unit of UD
    bool FrequencyBarShown = false;
    ScopeLine FrequencyBar[kSyncScopeBarLines];  // vertical lines, 20 pixels per Hz of FD
};
inline constexpr int kSyncScopePointerPenWidth = 5;
inline constexpr RGB kSyncScopePointerColour{224, 255, 0};
inline constexpr int kSyncScopeBarPenWidth = 2;
inline constexpr RGB kSyncScopeBarColour{208, 216, 0};

// The synchroscope's needle record: pivot (664, 236) in the synchroscope's
// drawing space, full circle 0 .. 360, nothing drawn yet. The window keeps
// it with its drawing and starts it afresh whenever it builds the main page.
METERDATA MakeSyncScope();

// One refresh of the synchroscope (main page only): decides whether the
// needle moved by a degree or more since it was last drawn and, if so,
// records the new needle in scope and returns what to draw over a freshly
// loaded main-page background: the pointer and the two difference bars.
// Coordinates are in the synchroscope's drawing space.
SyncScopeDrawing DrawSyncScope(METERDATA& scope, double phaseAngle, double ud, double fd);

// A line of the drawing space on a canvas of width x height pixels.
ScopeLine ScaleScopeLine(const ScopeLine& l, int width, int height);

}  // namespace gl
