/*
 * Calls the desk's actions directly on a fresh Plant and checks that the plant flag and the
 * ellipse colour change together. Breakers have separate close and trip actions, the start and
 * fault controls toggle, and held controls act between press and release. The last test covers the
 * lookup from a control's name to the kind of action it takes.
 */
#include <gtest/gtest.h>

#include "desk/actions.h"

using namespace gl;

TEST(DeskBreakers, CloseAndTripColourBothEllipses)
{
    for (int n = 1; n <= 9; ++n) {
        Plant p;
        CloseBreaker(p, n);
        EXPECT_TRUE(BreakerFlag(p, n));
        EXPECT_EQ(p.Desk.CloseEllipse[n - 1], DeskColour::Red);
        EXPECT_EQ(p.Desk.TripEllipse[n - 1], DeskColour::MoneyGreen);
        // Only closing breaker 1 starts a wave record. The same check after the trip shows that
        // the record then goes on, so for n = 1 it stays true and for the others it was never set.
        EXPECT_EQ(p.Wave.WaveRecording, n == 1);
        TripBreaker(p, n);
        EXPECT_FALSE(BreakerFlag(p, n));
        EXPECT_EQ(p.Desk.CloseEllipse[n - 1], DeskColour::MoneyGreen);
        EXPECT_EQ(p.Desk.TripEllipse[n - 1], DeskColour::Lime);
        EXPECT_EQ(p.Wave.WaveRecording, n == 1) << "tripping never stops a record";
    }
}

TEST(DeskBreakers, ClosingOneQfAgainRestartsTheRecord)
{
    Plant p;
    CloseBreaker(p, 1);
    // Cleared by hand, as if a sample had been taken, so that the last check can only pass if the
    // second close sets it again, even though the breaker was already closed.
    p.Wave.WaveFirstSample = false;
    CloseBreaker(p, 1);
    EXPECT_TRUE(p.Wave.WaveFirstSample);
}

TEST(DeskToggles, StartStopClearsTheRunUp)
{
    Plant p;
    ToggleGovernorStart(p);
    EXPECT_EQ(p.TsRun.Running, 1);
    EXPECT_EQ(p.Desk.TSStart, DeskColour::Red);
    // Set by hand to stand for a run-up in progress. The stop must clear it, and the start after
    // that must not bring it back.
    p.TsRun.OneKeyStart = true;
    ToggleGovernorStart(p);
    EXPECT_EQ(p.TsRun.Running, 0);
    EXPECT_FALSE(p.TsRun.OneKeyStart);
    ToggleGovernorStart(p);
    EXPECT_FALSE(p.TsRun.OneKeyStart);

    p.TsRun.Running = 7;  // any value other than 1 counts as stopped
    ToggleGovernorStart(p);
    EXPECT_EQ(p.TsRun.Running, 1);

    ToggleExcitationStart(p);
    p.LcRun.OneKeyStart = true;
    ToggleExcitationStart(p);
    EXPECT_FALSE(p.LcRun.OneKeyStart);
    ToggleSynchronizerStart(p);
    EXPECT_EQ(p.TqRun.Running, 1);
    EXPECT_EQ(p.Desk.TQStart, DeskColour::Red);
}

TEST(DeskHeld, PressAndReleaseDriveTheFlags)
{
    Plant p;
    PressHeld(p, HeldControl::TSAdd);
    EXPECT_TRUE(p.TsRun.Raise);
    EXPECT_EQ(p.Desk.TSAdd, DeskColour::Red);
    ReleaseHeld(p, HeldControl::TSAdd);
    EXPECT_FALSE(p.TsRun.Raise);
    EXPECT_EQ(p.Desk.TSAdd, DeskColour::Lime);

    PressHeld(p, HeldControl::LCDown);
    EXPECT_TRUE(p.LcRun.Lower);
    PressHeld(p, HeldControl::Broken);
    EXPECT_TRUE(p.BrokenPhaseB);
    // Moving the mouse ends the broken phase without a release, so flag and colour disagree here
    // on purpose: the flag is off while the ellipse is still red.
    BrokenMouseMove(p);
    EXPECT_FALSE(p.BrokenPhaseB);
    EXPECT_EQ(p.Desk.Broken, DeskColour::Red) << "movement keeps the colour";
}

TEST(DeskFaults, SelectorsToggle)
{
    Plant p;
    ToggleFaultSelector(p, 'A');
    ToggleFaultSelector(p, 'N');
    EXPECT_TRUE(p.FaultPhaseA);
    EXPECT_TRUE(p.FaultEarth);
    EXPECT_EQ(p.Desk.FaultA, DeskColour::Red);
    ToggleFaultSelector(p, 'A');
    EXPECT_FALSE(p.FaultPhaseA);
    EXPECT_EQ(p.Desk.FaultA, DeskColour::Lime);
}

TEST(DeskControls, NamesResolve)
{
    for (const char* name : {"QF1H", "QF9T", "TSStart", "LCStart", "TQStart", "FaultEnable", "FaultA", "FaultN"})
        EXPECT_EQ(FindDeskControl(name)->Kind, DeskActionKind::Click) << name;
    for (const char* name : {"TSAdd", "TSDown", "LCAdd", "LCDown", "Broken"})
        EXPECT_EQ(FindDeskControl(name)->Kind, DeskActionKind::Held) << name;
    // The lookup is exact: breaker numbers run from 1 to 9, the suffix is H or T, and case
    // matters, so a near miss finds nothing instead of the closest control.
    for (const char* name : {"QF0H", "QF1X", "QF10H", "tsstart", ""}) EXPECT_FALSE(FindDeskControl(name)) << name;
}
