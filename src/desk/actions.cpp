/*
 * Carries out what the desk's controls do to the plant; apart from BrokenMouseMove, each action
 * sets a state flag together with the colour that shows it. FindDeskControl turns a control's name
 * into either a click function with its argument or a HeldControl for PressHeld and ReleaseHeld.
 * An enabled fault ends by a second toggle or by ExpireFaultWindow, which has to be called as the
 * ticks advance.
 */
#include "desk/actions.h"

#include <string>

namespace gl {

// n runs from 1 to 9 and is not checked here; FindDeskControl passes on only these digits. The
// reference is into p, so assigning to it switches the breaker.
bool& BreakerFlag(Plant& p, int n)
{
    bool* const flags[kBreakerCount] = {&p.QF1Closed, &p.QF2Closed, &p.QF3Closed,
                                        &p.QF4Closed, &p.QF5Closed, &p.QF6Closed,
                                        &p.QF7Closed, &p.QF8Closed, &p.QF9Closed};
    return *flags[n - 1];
}

void CloseBreaker(Plant& p, int n)
{
    BreakerFlag(p, n) = true;
    p.Desk.CloseEllipse[n - 1] = DeskColour::Red;
    p.Desk.TripEllipse[n - 1] = DeskColour::MoneyGreen;
    // Closing breaker 1 also requests a wave record, on each call, even if the breaker is closed
    // already.
    if (n == 1) {
        p.Wave.WaveRecording = true;
        p.Wave.WaveFirstSample = true;
    }
}

void TripBreaker(Plant& p, int n)
{
    BreakerFlag(p, n) = false;
    // MoneyGreen marks the ellipse of the position the breaker is not in. A wave record under way
    // is not stopped here.
    p.Desk.CloseEllipse[n - 1] = DeskColour::MoneyGreen;
    p.Desk.TripEllipse[n - 1] = DeskColour::Lime;
}

namespace {

// Only 1 counts as running, so any other value is set to 1. onStop runs only on the way to 0.
template <typename Run>
void ToggleStart(int& running, DeskColour& colour, Run onStop)
{
    if (running == 1) {
        running = 0;
        colour = DeskColour::Lime;
        onStop();
    } else {
        running = 1;
        colour = DeskColour::Red;
    }
}

}  // namespace

void ToggleGovernorStart(Plant& p)
{
    ToggleStart(p.TsRun.Running, p.Desk.TSStart, [&] { p.TsRun.OneKeyStart = false; });
}

void ToggleExcitationStart(Plant& p)
{
    ToggleStart(p.LcRun.Running, p.Desk.LCStart, [&] { p.LcRun.OneKeyStart = false; });
}

void ToggleSynchronizerStart(Plant& p)
{
    ToggleStart(p.TqRun.Running, p.Desk.TQStart, [] {});
}

// Each enabling stores the current tick and so begins a full new window; disabling also disarms
// the timer, which leaves ExpireFaultWindow nothing to end.
void ToggleFaultEnable(Plant& p)
{
    if (p.FaultEnabled) {
        p.FaultEnabled = false;
        p.Desk.FaultEnable = DeskColour::Lime;
        p.Desk.FaultTimerArmed = false;
    } else {
        p.FaultEnabled = true;
        p.Desk.FaultEnable = DeskColour::Red;
        p.FaultEnableTick = p.SimTickCount;
        p.Desk.FaultTimerArmed = true;
    }
}

void ToggleFaultSelector(Plant& p, char which)
{
    bool* flag = nullptr;
    DeskColour* colour = nullptr;
    switch (which) {
    case 'A': flag = &p.FaultPhaseA; colour = &p.Desk.FaultA; break;
    case 'B': flag = &p.FaultPhaseB; colour = &p.Desk.FaultB; break;
    case 'C': flag = &p.FaultPhaseC; colour = &p.Desk.FaultC; break;
    case 'N': flag = &p.FaultEarth; colour = &p.Desk.FaultN; break;
    default: return;
    }
    *flag = !*flag;
    *colour = *flag ? DeskColour::Red : DeskColour::Lime;
}

void ExpireFaultWindow(Plant& p)
{
    // The fault outlasts the tick at which the window's length is reached: enabled at tick 500
    // with FaultEnableTicks 100, it is still on at 600 and ends at 601.
    if (p.Desk.FaultTimerArmed && p.SimTickCount - p.FaultEnableTick > p.FaultEnableTicks) {
        p.FaultEnabled = false;
        p.Desk.FaultEnable = DeskColour::Lime;
        p.Desk.FaultTimerArmed = false;
    }
}

namespace {

struct HeldTarget {
    bool* Flag;
    DeskColour* Colour;
};

HeldTarget Target(Plant& p, HeldControl c)
{
    switch (c) {
    case HeldControl::TSAdd: return {&p.TsRun.Raise, &p.Desk.TSAdd};
    case HeldControl::TSDown: return {&p.TsRun.Lower, &p.Desk.TSDown};
    case HeldControl::LCAdd: return {&p.LcRun.Raise, &p.Desk.LCAdd};
    case HeldControl::LCDown: return {&p.LcRun.Lower, &p.Desk.LCDown};
    case HeldControl::Broken: return {&p.BrokenPhaseB, &p.Desk.Broken};
    }
    return {&p.BrokenPhaseB, &p.Desk.Broken};
}

}  // namespace

void PressHeld(Plant& p, HeldControl c)
{
    const HeldTarget t = Target(p, c);
    *t.Colour = DeskColour::Red;
    *t.Flag = true;
}

void ReleaseHeld(Plant& p, HeldControl c)
{
    const HeldTarget t = Target(p, c);
    *t.Colour = DeskColour::Lime;
    *t.Flag = false;
}

// Clears the flag ahead of the release; the colour stays as it is until ReleaseHeld sets it to
// Lime.
void BrokenMouseMove(Plant& p) { p.BrokenPhaseB = false; }

std::optional<DeskControl> FindDeskControl(std::string_view name)
{
    // Broken only fills an unused member here, as nullptr does in held, so the DeskActionKind has
    // to be tested before either is used.
    auto click = [](void (*fn)(Plant&, int), int arg) {
        return DeskControl{DeskActionKind::Click, fn, arg, HeldControl::Broken};
    };
    auto held = [](HeldControl c) { return DeskControl{DeskActionKind::Held, nullptr, 0, c}; };

    // "QF3H" gives CloseBreaker with 3 and "QF3T" TripBreaker with 3; "QF0H" and "QF10H" fail this
    // test, match no name below and give nullopt.
    if (name.size() == 4 && name.substr(0, 2) == "QF" && name[2] >= '1' && name[2] <= '9') {
        const int n = name[2] - '0';
        if (name[3] == 'H') return click([](Plant& p, int k) { CloseBreaker(p, k); }, n);
        if (name[3] == 'T') return click([](Plant& p, int k) { TripBreaker(p, k); }, n);
        return std::nullopt;
    }
    if (name == "TSStart") return click([](Plant& p, int) { ToggleGovernorStart(p); }, 0);
    if (name == "LCStart") return click([](Plant& p, int) { ToggleExcitationStart(p); }, 0);
    if (name == "TQStart") return click([](Plant& p, int) { ToggleSynchronizerStart(p); }, 0);
    if (name == "FaultEnable") return click([](Plant& p, int) { ToggleFaultEnable(p); }, 0);
    if (name == "FaultA") return click([](Plant& p, int) { ToggleFaultSelector(p, 'A'); }, 0);
    if (name == "FaultB") return click([](Plant& p, int) { ToggleFaultSelector(p, 'B'); }, 0);
    if (name == "FaultC") return click([](Plant& p, int) { ToggleFaultSelector(p, 'C'); }, 0);
    if (name == "FaultN") return click([](Plant& p, int) { ToggleFaultSelector(p, 'N'); }, 0);
    if (name == "TSAdd") return held(HeldControl::TSAdd);
    if (name == "TSDown") return held(HeldControl::TSDown);
    if (name == "LCAdd") return held(HeldControl::LCAdd);
    if (name == "LCDown") return held(HeldControl::LCDown);
    if (name == "Broken") return held(HeldControl::Broken);
    return std::nullopt;
}

}  // namespace gl
