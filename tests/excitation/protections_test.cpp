/*
 * Feeds PT voltages to RunProtections and checks the displayed code, the setpoint and the run mode
 * it leaves behind. Tests that call it directly write the inputs with SetPt; those that go through
 * ExcitationFastTask get them sampled from the generator phases first, and protection runs there
 * only while the regulator is running. A PT failure latches and is released by a delay counted in
 * SimTickCount, which the caller has to advance, while the overvoltage pull acts in each sub-step.
 */
#include <gtest/gtest.h>

#include "excitation/protections.h"
#include "excitation/test_support.h"

using namespace gl;
using namespace gl::lctest;

namespace {

// Values set here last until the next ExcitationFastTask, which samples the terminals over them.
void SetPt(Plant& p, double a, double b, double c, double check)
{
    p.LcRun.PtPhaseVoltage[0] = a;
    p.LcRun.PtPhaseVoltage[1] = b;
    p.LcRun.PtPhaseVoltage[2] = c;
    p.LcRun.PtCheckVoltage = check;
}

// The protections' share of one tick.
void ProtectionTick(Plant& p)
{
    for (int i = 0; i < 5; ++i) RunProtections(p);
    ++p.SimTickCount;
}

Plant PtPlant()
{
    Plant p = RunningPlant();
    p.LcParam.PtFailurePlate = true;
    return p;
}

}  // namespace

TEST(ReportProtection, RaisingShowsClearingLeavesTheDisplay)
{
    Plant p;
    // Raising writes the code and sets the active flag; clearing drops the flag alone. The display
    // returns to 0 in RunProtections, once it finds nothing active.
    ReportProtection(p, kLcProtectionNoLoadOvervolt, true);
    EXPECT_EQ(p.LcRun.Protection, 3);
    EXPECT_TRUE(p.LcInternal.NoLoadOvervoltActive);
    ReportProtection(p, kLcProtectionNoLoadOvervolt, false);
    EXPECT_EQ(p.LcRun.Protection, 3);
    EXPECT_FALSE(p.LcInternal.NoLoadOvervoltActive);
    RunProtections(p);
    EXPECT_EQ(p.LcRun.Protection, 0);
}

// ---- PT failure ---------------------------------------------------------------------

TEST(PtFailure, DeclaredOnlyAboveBothThresholds)
{
    struct Case {
        double A, B, C, Check;
        bool Declared;
    };
    // A failure needs a phase spread above 180 and a check voltage above 80. 200 - 19.9 = 180.1
    // qualifies, 200 - 20 = 180 does not, and a check voltage of exactly 80 also rules it out.
    for (Case c : {Case{200, 19.9, 200, 81, true}, Case{200, 20, 200, 81, false}, Case{200, 10, 200, 80, false},
                   Case{0, 190, 0, 100, true}}) {
        Plant p = PtPlant();
        SetPt(p, c.A, c.B, c.C, c.Check);
        RunProtections(p);
        EXPECT_EQ(p.LcInternal.PtLatched, c.Declared) << c.B << " " << c.Check;
        EXPECT_EQ(p.LcRun.Protection, c.Declared ? kLcProtectionPtFailure : kLcProtectionNone);
        EXPECT_EQ(p.LcParam.RunMode, c.Declared ? 1 : 0);
    }
}

TEST(PtFailure, ReleasesMoreThan200TicksAfterTheFailureFirstLookedGone)
{
    Plant p = PtPlant();
    SetPt(p, 200, 0, 200, 100);
    ProtectionTick(p);
    ASSERT_TRUE(p.LcInternal.PtLatched);

    // These values could not declare a failure, yet they do not count as gone either, so the
    // release delay does not start.
    SetPt(p, 200, 20, 200, 80);  // spread exactly 180, check exactly 80: still failed
    ProtectionTick(p);
    EXPECT_FALSE(p.LcInternal.PtReleaseTiming);

    SetPt(p, 200, 200, 200, 100);  // gone from here
    const uint32_t gone = p.SimTickCount;
    for (int i = 0; i < 50; ++i) ProtectionTick(p);
    SetPt(p, 200, 0, 200, 100);  // back for a while: the delay is not restarted
    for (int i = 0; i < 50; ++i) ProtectionTick(p);
    SetPt(p, 200, 200, 200, 100);
    // The last pass runs at gone + 200 and still finds the latch set, because the delay must be
    // exceeded; the loop leaves the counter at gone + 201.
    while (p.SimTickCount - gone <= 200) {
        ProtectionTick(p);
        ASSERT_TRUE(p.LcInternal.PtLatched) << p.SimTickCount - gone;
        EXPECT_EQ(p.LcRun.Protection, kLcProtectionPtFailure);
    }
    RunProtections(p);  // tick gone + 201
    EXPECT_FALSE(p.LcInternal.PtLatched);
    EXPECT_FALSE(p.LcInternal.PtReleaseTiming);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNone);
    EXPECT_EQ(p.LcParam.RunMode, 1);  // not switched back
}

TEST(PtFailure, PlateOffClearsTheDisplayButKeepsTheLatch)
{
    Plant p = PtPlant();
    SetPt(p, 200, 0, 200, 100);
    RunProtections(p);
    p.LcParam.PtFailurePlate = false;
    RunProtections(p);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNone);
    EXPECT_TRUE(p.LcInternal.PtLatched);
    // Mode 0 acts as a marker: a second declaration would change it to 1.
    p.LcParam.RunMode = 0;
    p.LcParam.PtFailurePlate = true;
    RunProtections(p);  // latched: no second declaration
    EXPECT_EQ(p.LcParam.RunMode, 0);
}

TEST(PtFailure, LatchedRegulatorRunsInConstantFieldCurrent)
{
    Plant p = PtPlant();
    p.LcRun.VoltageSetpoint = 300.0;
    for (int i = 0; i < 5; ++i) ExcitationFastTask(p);
    EXPECT_FALSE(p.LcInternal.PtLatched);  // sound terminals: nothing to declare
    SetPt(p, 200, 0, 200, 100);  // a broken PT wire, written over the sampled values
    RunProtections(p);
    // This call samples the sound terminals again, so the broken wire has disappeared; the latch
    // is what keeps the mode and the field current channel in charge.
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcParam.RunMode, 1);
    EXPECT_NEAR(p.LcRun.ControlSignal, p.LcRun.FieldCurrentChannelSignal, 1e-12);
}

// ---- no-load overvoltage -----------------------------------------------------------

TEST(NoLoadOvervoltage, PullsTheSetpointFiveVoltsPerSubStep)
{
    Plant p = RunningPlant();
    p.LcParam.NoLoadOvervoltSetting = 230.0;
    p.LcRun.VoltageSetpoint = 400.0;
    // One phase above 230 is enough. Two calls pull 5 V each, from 400 to 390, and the setpoint
    // does not recover once the voltage is back.
    SetPt(p, 220, 231, 220, 0);
    RunProtections(p);
    RunProtections(p);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNoLoadOvervolt);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 390.0);
    SetPt(p, 230, 230, 230, 0);  // not above
    RunProtections(p);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNone);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 390.0);
}

TEST(NoLoadOvervoltage, FrozenWithTheBreakerClosedOrOutsideConstantVoltage)
{
    for (int variant = 0; variant < 2; ++variant) {
        Plant p = RunningPlant();
        p.LcParam.NoLoadOvervoltSetting = 230.0;
        p.LcRun.VoltageSetpoint = 400.0;
        SetPt(p, 240, 240, 240, 0);
        RunProtections(p);
        ASSERT_EQ(p.LcRun.Protection, kLcProtectionNoLoadOvervolt);
        if (variant == 0) p.LcRun.BreakerClosed = 1;
        else p.LcParam.RunMode = 2;
        // Zero volts would clear the protection if it were still evaluated, so the code that
        // remains shows the state is frozen.
        SetPt(p, 0, 0, 0, 0);
        RunProtections(p);
        EXPECT_EQ(p.LcRun.Protection, kLcProtectionNoLoadOvervolt) << variant;  // an active state stays active
        EXPECT_EQ(p.LcRun.VoltageSetpoint, 395.0) << variant;                  // but pulls no further
    }
}

TEST(NoLoadOvervoltage, WatchesTheGeneratorTerminals)
{
    Plant p = RunningPlant();
    p.LcParam.NoLoadOvervoltSetting = 230.0;  // phase volts
    p.LcRun.VoltageSetpoint = 450.0;
    for (PHASOR& ph : p.GeneratorPhase) ph.Magnitude = 240.0;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.PtPhaseVoltage[2], 240.0);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNoLoadOvervolt);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 445.0);
    // From 445 V, 89 pulls of 5 V reach 0; the remaining calls test the lower clamp.
    for (int i = 0; i < 200; ++i) ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 0.0);  // pulled down, never below 0
    EXPECT_TRUE(AllFinite(p.LcRun));
}

TEST(Protections, NotRunWhileStopped)
{
    Plant p = RunningPlant();
    p.LcParam.NoLoadOvervoltSetting = 230.0;
    p.LcRun.Running = 0;
    // A leftover code with no active protection behind it: the stopped regulator keeps it, and the
    // first running call clears it.
    p.LcRun.Protection = kLcProtectionNoLoadOvervolt;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNoLoadOvervolt);  // kept until the regulator runs again
    p.LcRun.Running = 1;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.Protection, kLcProtectionNone);
}
