#pragma once
// Operator desk state: what the main window paints on its ellipses and the
// window-level marks of the desk. Held in the model so that the synchronizer's
// close recolours the desk exactly as the operator's does.

namespace gl {

enum class DeskColour {
    MoneyGreen,   // clMoneyGreen, RGB 192 220 192: dim / open
    Lime,         // clLime, RGB 0 255 0: idle / lit trip
    Red,          // clRed, RGB 255 0 0: active / closed
};

inline constexpr int kBreakerCount = 9;

struct DeskState {
    DeskColour CloseEllipse[kBreakerCount] = {  // QF1H .. QF9H
        DeskColour::MoneyGreen, DeskColour::MoneyGreen, DeskColour::MoneyGreen,
        DeskColour::MoneyGreen, DeskColour::MoneyGreen, DeskColour::MoneyGreen,
        DeskColour::MoneyGreen, DeskColour::MoneyGreen, DeskColour::MoneyGreen};
    DeskColour TripEllipse[kBreakerCount] = {   // QF1T .. QF9T
        DeskColour::Lime, DeskColour::Lime, DeskColour::Lime, DeskColour::Lime, DeskColour::Lime,
        DeskColour::Lime, DeskColour::Lime, DeskColour::Lime, DeskColour::Lime};
    DeskColour TSStart = DeskColour::Lime;
    DeskColour TSAdd = DeskColour::Lime;
    DeskColour TSDown = DeskColour::Lime;
    DeskColour LCStart = DeskColour::Lime;
    DeskColour LCAdd = DeskColour::Lime;
    DeskColour LCDown = DeskColour::Lime;
    DeskColour TQStart = DeskColour::Lime;
    DeskColour FaultEnable = DeskColour::Lime;
    DeskColour FaultA = DeskColour::Lime;
    DeskColour FaultB = DeskColour::Lime;
    DeskColour FaultC = DeskColour::Lime;
    DeskColour FaultN = DeskColour::Lime;
    DeskColour Broken = DeskColour::Lime;
    bool FaultTimerArmed = false;   // the fault window's timeout is running
};

}  // namespace gl
