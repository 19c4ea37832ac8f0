#pragma once
// The governor's screen as plain data: its two pages (main page and parameter
// page) with buttons, choice and value fields bound into the plant state, and
// the speed needle of the main page. The window, the artwork generator, the
// button actions and the tests all read these tables.

#include <span>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr int kTsPageCount = 2;
inline constexpr int kTsMainPage = 0;
inline constexpr int kTsParameterPage = 1;

// The touch buttons, by the id their press hands to the actions.
enum TsButton : int {
    kTsToParameters = 0,   // "参数设置"
    kTsOneKeyStart = 1,    // "一键启机"
    kTsRaise = 2,          // "增速"
    kTsLower = 3,          // "减速"
    kTsExperiment = 4,     // "调速实验", inert
    kTsSystemSetup = 5,    // "系统设置", inert
    kTsBackToMain = 6,     // "参数设置返回"
};
inline constexpr int kTsButtonCount = 7;

// Every button with its page and the page it shows, in table order.
std::span<const ButtonRow> TsButtonRows();

// Pages of the governor screen; the widgets' Bound pointers point into p,
// so the tables live no longer than p.
ScreenTables BuildTsTables(Plant& p);

// The speed needle of the main page, ready for its first drawing.
METERDATA TsSpeedNeedle();

struct NeedlePosition {
    double AngleDegrees = 0.0;   // 12 at 0 r/min, 172 at 2000 r/min, measured from the left
    double EndX = 0.0;           // tip, screen pixels
    double EndY = 0.0;
};

// Where the needle points for a speed in r/min (no range check).
NeedlePosition NeedleTip(double speed);

// True when the needle has to be drawn for this speed: inside the scale and
// at least 1 r/min away from what it last showed.
bool NeedleShouldRedraw(const METERDATA& needle, double speed);

// One refresh of the needle: when it has to be drawn, takes the speed as the
// value shown, stores the new tip and returns true (the caller then repaints
// the background and draws from the pivot to the tip).
bool AdvanceNeedle(METERDATA& needle, double speed);

}  // namespace gl
