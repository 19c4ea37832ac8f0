/*
 * Drives the excitation regulator through its slow and fast tasks and checks setpoints, channel
 * accumulators and output signal after a known number of calls. The slow task samples raise and
 * lower and runs the one-key start, while the fast task copies the breaker state, computes the
 * channels, lets idle setpoints track the active one and limits the output. State is planted
 * directly in LcRun, LcInternal and the measured values of a fresh Plant. Tests of one task call
 * it alone, because the fast task rewrites setpoints that a slow-task test wants to observe.
 * DeviceTick and SimulationStep exercise both together.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "sim/simulation.h"
#include "excitation/buttons.h"
#include "excitation/control.h"
#include "excitation/test_support.h"

using namespace gl;
using namespace gl::lctest;

namespace {

// Returns a reference, so one helper both plants the start value and reads the result. Mode 0 and
// any number outside 1 to 3 land on the voltage setpoint.
double& SetpointOf(Plant& p, int mode)
{
    switch (mode) {
    case 1: return p.LcRun.FieldCurrentSetpoint;
    case 2: return p.LcRun.ControlAngle;
    case 3: return p.LcRun.ReactiveSetpoint;
    default: return p.LcRun.VoltageSetpoint;
    }
}

// One raise or lower sampled by the slow task alone (the fast task would
// reset or track the setpoints).
void SlowRaiseLower(Plant& p, bool raise)
{
    // Both flags are written on every call, so a command left over from an earlier call cannot
    // combine with the new one; the two together would move nothing.
    p.LcRun.Raise = raise;
    p.LcRun.Lower = !raise;
    ExcitationSlowTask(p);
}

}  // namespace

// ---- raise / lower ------------------------------------------------------------

struct StepCase {
    // Run mode that selects the setpoint; Expected below is its value after a single slow task.
    int Mode;
    double Start;
    bool Raise;
    double Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase. Without it a failing row would be reported as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << "mode " << c.Mode << (c.Raise ? " raise from " : " lower from ") << c.Start << " to " << c.Expected;
}

class RaiseLowerSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(RaiseLowerSteps, MovesTheActiveSetpointByItsBand)
{
    const StepCase c = GetParam();
    Plant p = RunningPlant();  // rated voltage 400
    p.LcParam.RunMode = c.Mode;
    // The start value goes in after RunningPlant has set its own defaults and before the one
    // sampled command, so the difference seen is exactly one step.
    SetpointOf(p, c.Mode) = c.Start;
    SlowRaiseLower(p, c.Raise);
    // Steps such as 0.7 or 0.005 have no exact binary form, hence a tolerance instead of equality.
    EXPECT_NEAR(SetpointOf(p, c.Mode), c.Expected, 1e-9);
}

// The band is chosen from the value before the step, then the result is limited. With 400 V rated,
// 0.7 U_n is 280: 279 is below it and gains 1, while 300 lies between 280 and 320 and gains 0.7.
// In mode 2 a raise subtracts, so 30.03 - 0.05 would give 29.98 and is held at 30, and a lower
// from 89.8 by 0.5 would give 90.3 and is held at 90.
INSTANTIATE_TEST_SUITE_P(
    Table, RaiseLowerSteps,
    ::testing::Values(
        StepCase{0, 279.0, true, 280.0},      // below 0.7 U_n: 1
        StepCase{0, 300.0, true, 300.7},      // below 0.8 U_n: 0.7
        StepCase{0, 350.0, true, 350.3},      // below 0.9 U_n: 0.3
        StepCase{0, 370.0, true, 370.1},      // below 0.95 U_n: 0.1
        StepCase{0, 380.0, true, 380.05},     // at 0.95 U_n: 0.05
        StepCase{0, 449.98, true, 450.0},     // capped at 450
        StepCase{0, 0.5, false, 0.0},         // floored at 0
        StepCase{1, 0.4, true, 0.43},
        StepCase{1, 0.5, true, 0.51},
        StepCase{1, 1.0, true, 1.005},
        StepCase{1, 49.999, true, 50.0},
        StepCase{1, 0.01, false, 0.0},
        StepCase{2, 81.0, true, 80.5},        // raising excitation lowers the angle
        StepCase{2, 80.0, true, 79.8},        // the bands start strictly above 80, 60 and 50
        StepCase{2, 60.0, true, 59.9},
        StepCase{2, 50.0, true, 49.95},
        StepCase{2, 61.0, true, 60.8},
        StepCase{2, 55.0, true, 54.9},
        StepCase{2, 45.0, true, 44.95},
        StepCase{2, 30.03, true, 30.0},       // never below 30 by a raise
        StepCase{2, 89.8, false, 90.0},
        StepCase{3, 10.0, true, 11.0},
        StepCase{3, 99.5, true, 100.0},
        StepCase{3, 0.5, false, 0.0}));

// Raise and Lower are independent here, unlike in SlowRaiseLower, so that both keys or neither can
// be presented to the slow task.
struct GateCase {
    int Running;
    int ControlMode;
    bool Raise;
    bool Lower;
    bool Moves;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << "running " << c.Running << " control mode " << c.ControlMode << (c.Raise ? " raise" : "")
        << (c.Lower ? " lower" : "") << (c.Moves ? " moves" : " stays");
}

class RaiseLowerGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(RaiseLowerGate, OnlyOneLocalCommandOfARunningRegulatorActs)
{
    const GateCase c = GetParam();
    Plant p = RunningPlant();
    p.LcRun.Running = c.Running;
    p.LcParam.ControlMode = c.ControlMode;
    // 200 V is below 0.7 x 400 = 280 V, so an accepted command moves it by a full volt and cannot
    // be mistaken for rounding.
    p.LcRun.VoltageSetpoint = 200.0;
    p.LcRun.Raise = c.Raise;
    p.LcRun.Lower = c.Lower;
    ExcitationSlowTask(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint != 200.0, c.Moves);
}

// The rows start from an accepted command and spoil one condition at a time. Running has to equal
// 1, since 2 is refused just like 0; control mode 1 refuses both directions; two keys at once
// cancel out.
INSTANTIATE_TEST_SUITE_P(Table, RaiseLowerGate,
                         ::testing::Values(GateCase{1, 0, true, false, true}, GateCase{1, 0, false, true, true},
                                           GateCase{0, 0, true, false, false}, GateCase{1, 1, true, false, false},
                                           GateCase{1, 1, false, true, false}, GateCase{1, 0, true, true, false},
                                           GateCase{1, 0, false, false, false},
                                           GateCase{2, 0, true, false, false}));

// A refused command must have no side effects: the build-up is cancelled by a command that takes
// effect, not by the mere press of a key. The steps build on each other, so the 199 V left by the
// permitted lower is the value that the last, blocked lower has to preserve.
TEST(RaiseLower, BlockedDirectionIsRefusedAndKeepsTheSoftStart)
{
    Plant p = RunningPlant();
    p.LcRun.VoltageSetpoint = 200.0;
    p.LcRun.SoftStartActive = true;
    p.LcRun.SoftStartRamp = true;
    p.LcRun.RaiseBlocked = true;
    SlowRaiseLower(p, true);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 200.0);
    EXPECT_TRUE(p.LcRun.SoftStartActive);
    EXPECT_TRUE(p.LcRun.SoftStartRamp);

    SlowRaiseLower(p, false);  // lowering is still allowed and cancels the build-up
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 199.0);
    EXPECT_FALSE(p.LcRun.SoftStartActive);
    EXPECT_FALSE(p.LcRun.SoftStartRamp);

    p.LcRun.LowerBlocked = true;
    SlowRaiseLower(p, false);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 199.0);
}

// Uses the slow task alone on purpose. The fast task replaces an unknown run mode by 0, after
// which a raise would move the voltage setpoint.
TEST(RaiseLower, OutsideTheFourModesNothingMoves)
{
    Plant p = RunningPlant();
    p.LcParam.RunMode = 7;
    p.LcRun.VoltageSetpoint = 100.0;
    p.LcRun.FieldCurrentSetpoint = 1.0;
    p.LcRun.ControlAngle = 60.0;
    p.LcRun.ReactiveSetpoint = 5.0;
    SlowRaiseLower(p, true);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 100.0);
    EXPECT_EQ(p.LcRun.FieldCurrentSetpoint, 1.0);
    EXPECT_EQ(p.LcRun.ControlAngle, 60.0);
    EXPECT_EQ(p.LcRun.ReactiveSetpoint, 5.0);
}

// ---- anti-stick -----------------------------------------------------------------

namespace {

// Ticks (out of n) on which the held raise moved the voltage setpoint.
int HeldRaiseMoves(Plant& p, int n)
{
    int moves = 0;
    for (int i = 0; i < n; ++i) {
        // A move is detected by comparing the setpoint before and after the task. A setpoint
        // already at its 450 V cap would therefore count as refused, so callers have to start well
        // below it.
        const double before = p.LcRun.VoltageSetpoint;
        p.LcRun.Raise = true;
        ExcitationSlowTask(p);
        if (p.LcRun.VoltageSetpoint != before) ++moves;
        // The counter advances after the task, so that successive samples of the held key carry
        // successive tick values, from which the hold time is measured.
        ++p.SimTickCount;
    }
    return moves;
}

}  // namespace

// Follows one watch through its whole life: honoured, stuck, still stuck after an ambiguous input,
// then released and honoured again. The order matters, as each phase relies on the stuck state
// left by the one before.
TEST(AntiStick, HeldKeyIsHonouredFor41TicksThenIgnoredUntilReleased)
{
    Plant p = RunningPlant();
    p.LcParam.AntiStickPlate = true;
    // Six ticks below 2^32, so the counter passes through 0 early in the hold. Unsigned
    // subtraction still gives the right age: at tick 4 it is 4 - 4294967290 = 10 modulo 2^32,
    // whereas comparing the raw values would put the start after the present.
    p.SimTickCount = 4294967290u;  // the hold spans the tick counter's wrap
    EXPECT_EQ(HeldRaiseMoves(p, 41), 41);
    EXPECT_EQ(HeldRaiseMoves(p, 30), 0);

    // Both keys at once is not a release: the raise stays stuck.
    p.LcRun.Lower = true;
    p.LcRun.Raise = true;
    ExcitationSlowTask(p);
    ++p.SimTickCount;
    // Lower has to be dropped before the next count. Otherwise the five refusals would come from
    // the two-keys rule and prove nothing about the stuck raise.
    p.LcRun.Lower = false;
    EXPECT_EQ(HeldRaiseMoves(p, 5), 0);

    // A single sampled tick without the key clears the watch. The following hold of 50 ticks then
    // gets its full 41 moves again, not the remainder of the old hold.
    p.LcRun.Raise = false;
    ExcitationSlowTask(p);  // released for one tick
    ++p.SimTickCount;
    EXPECT_EQ(HeldRaiseMoves(p, 50), 41);
}

TEST(AntiStick, WithThePlateOffAHeldKeyActsEveryTick)
{
    Plant p = RunningPlant();
    // 60 ticks is well beyond the 41 that the watch would allow, so a watch that ignored the plate
    // would show up here.
    EXPECT_EQ(HeldRaiseMoves(p, 60), 60);
}

TEST(AntiStick, EachDirectionHasItsOwnWatch)
{
    Plant p = RunningPlant();
    p.LcParam.AntiStickPlate = true;
    p.LcRun.VoltageSetpoint = 200.0;
    EXPECT_EQ(HeldRaiseMoves(p, 45), 41);
    // The raise has to be released first, because with both keys set neither direction would act.
    // The setpoint goes from 200 up to 241 and back to 200, inside the 1 V band throughout, so
    // counting moves is reliable in both directions.
    p.LcRun.Raise = false;
    int lowers = 0;
    for (int i = 0; i < 45; ++i) {
        const double before = p.LcRun.VoltageSetpoint;
        p.LcRun.Lower = true;
        ExcitationSlowTask(p);
        lowers += p.LcRun.VoltageSetpoint != before;
        ++p.SimTickCount;
    }
    EXPECT_EQ(lowers, 41);  // switching straight from raise to lower starts the lower watch afresh
}

// ---- one-key excitation -------------------------------------------------------

TEST(OneKeyStart, HardStartJumpsTo340WhateverTheRatedVoltage)
{
    // The two ratings put 340 V at 3.4 and at 0.85 times rated, which shows that the target is a
    // fixed voltage and not a share of the rating.
    for (double rated : {100.0, 400.0}) {
        Plant p = RunningPlant();
        p.LcParam.RatedVoltage = rated;
        p.LcParam.StartMode = 1;
        p.LcRun.OneKeyStart = true;
        DeviceTick(p);
        EXPECT_EQ(p.LcRun.VoltageSetpoint, 340.0);
        EXPECT_TRUE(p.LcRun.SoftStartActive);
        EXPECT_FALSE(p.LcRun.SoftStartRamp);
        // The jump and the end of the start take separate ticks: the first sets the setpoint and
        // leaves the start active, the second finds the target reached and clears the flag.
        DeviceTick(p);
        EXPECT_FALSE(p.LcRun.SoftStartActive);
        EXPECT_TRUE(p.LcRun.OneKeyStart);  // the request stays set
    }
}

// Walks the ramp through its two stages on one plant. The first tick gives 102 and later ones add
// 1 V, so 199 ticks reach 102 + 198 = 300. From there the setpoint waits for the measured voltage
// to exceed 150 V strictly, which is why exactly 150.0 must still hold it.
TEST(OneKeyStart, SoftStartRampsToThreeHundredThenClimbsOnlyWithVoltage)
{
    Plant p = RunningPlant();
    p.LcRun.OneKeyStart = true;
    DeviceTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 102.0);
    EXPECT_TRUE(p.LcRun.SoftStartRamp);

    for (int i = 0; i < 198; ++i) DeviceTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 300.0);

    p.GeneratorVoltage = 100.0;
    for (int i = 0; i < 10; ++i) DeviceTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 300.0);  // voltage not above 150: the ramp waits
    p.GeneratorVoltage = 150.0;
    for (int i = 0; i < 10; ++i) DeviceTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 300.0);

    p.GeneratorVoltage = 151.0;
    int ticks = 0;
    // The bound of 1000 turns a ramp that does not end into a failed count instead of a hanging
    // test. The expected 80 ticks for the last 40 V correspond to 0.5 V a tick.
    while (p.LcRun.SoftStartActive && ticks < 1000) {
        DeviceTick(p);
        ++ticks;
    }
    EXPECT_EQ(ticks, 80);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 340.0);
    EXPECT_TRUE(p.LcRun.SoftStartRamp);  // cleared only by a raise or a lower
}

TEST(OneKeyStart, SoftStartKeepsAHigherSetpoint)
{
    Plant p = RunningPlant();
    p.LcRun.OneKeyStart = true;
    ExcitationSlowTask(p);  // no fast task: the setpoint is not reset to rest
    // Clearing the active flag while the request is still set makes the next slow task begin the
    // start again. This time it finds 150 V, above the point where a start from rest begins, and
    // must leave it alone instead of pulling it down.
    p.LcRun.SoftStartActive = false;
    p.LcRun.VoltageSetpoint = 150.0;
    ExcitationSlowTask(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 150.0);
    EXPECT_TRUE(p.LcRun.SoftStartActive);
}

// One row spoils one start condition and keeps the others satisfied, so a failure points to a
// single condition. In the voltage row, 120 V is exactly 30 % of 400 V, which shows that the start
// needs a voltage strictly below that share.
struct PendingCase {
    const char* Name;
    bool BreakerClosed;
    int Mode;
    double Voltage;
    int Running;
    int Suppression;
};

void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.Name; }

class OneKeyPending : public ::testing::TestWithParam<PendingCase> {};

TEST_P(OneKeyPending, DoesNotStartAndStaysRequested)
{
    const PendingCase c = GetParam();
    Plant p = RunningPlant();
    p.QF1Closed = c.BreakerClosed;
    p.LcParam.RunMode = c.Mode;
    p.GeneratorVoltage = c.Voltage;
    p.LcRun.Running = c.Running;
    p.LcRun.FieldSuppression = c.Suppression;
    p.LcRun.OneKeyStart = true;
    // Brings the breaker copy in LcRun up to date before DeviceTick decides about the start. A
    // decision taken on the old copy could treat the closed breaker as open and begin the
    // build-up.
    ExcitationFastTask(p);  // breaker copy
    DeviceTick(p);
    EXPECT_FALSE(p.LcRun.SoftStartActive) << c.Name;
    EXPECT_TRUE(p.LcRun.OneKeyStart) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, OneKeyPending,
                         ::testing::Values(PendingCase{"breaker closed", true, 0, 0.0, 1, 0},
                                           PendingCase{"constant IF", false, 1, 0.0, 1, 0},
                                           PendingCase{"voltage at 30 % of rated", false, 0, 120.0, 1, 0},
                                           PendingCase{"stopped", false, 0, 0.0, 0, 0},
                                           PendingCase{"field suppressed", false, 0, 0.0, 1, 1}));

TEST(OneKeyStart, ScreenRaiseCancelsTheRampForGood)
{
    Plant p = RunningPlant();
    p.LcRun.OneKeyStart = true;
    for (int i = 0; i < 10; ++i) DeviceTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 111.0);
    // The screen key acts as held from this call until LcReleaseAction, so exactly one DeviceTick
    // samples it. The result is 111 + 1 = 112, which also shows that the ramp adds no step of its
    // own in that tick; the ten ticks afterwards show that the standing request does not revive
    // it.
    LcButtonAction(p, 2);
    DeviceTick(p);
    LcReleaseAction(p, 2);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 112.0);
    EXPECT_FALSE(p.LcRun.SoftStartActive);
    EXPECT_FALSE(p.LcRun.SoftStartRamp);
    for (int i = 0; i < 10; ++i) DeviceTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 112.0);
}

// ---- stopped and field suppression ----------------------------------------------

TEST(RestState, StoppedOrSuppressedHoldsTheSetpointsAtRestAndTheOutputAtZero)
{
    // Variant 0 stops the regulator and variant 1 closes the field suppression through its button;
    // both have to end in the same rest state.
    for (int variant = 0; variant < 2; ++variant) {
        Plant p = RunningPlant();
        p.LcRun.VoltageSetpoint = 300.0;
        p.LcRun.FieldCurrentSetpoint = 1.5;
        p.LcRun.ControlAngle = 40.0;
        p.LcRun.ReactiveSetpoint = 3.0;
        // A nonzero output is planted so that the 0 has to be produced by the fast task. It also
        // differs from normal running, where the output is held at 0.2 or more.
        p.LcRun.ControlSignal = 2.7;
        p.QF1Closed = true;
        if (variant == 0) p.LcRun.Running = 0;
        else LcButtonAction(p, 4);  // "合灭磁"
        // One sub-step is enough to reach rest: there is no ramp down. The breaker copy is
        // refreshed even in this state, so it is current when the regulator resumes.
        ExcitationFastTask(p);
        EXPECT_EQ(p.LcRun.BreakerClosed, 1);
        EXPECT_EQ(p.LcRun.VoltageSetpoint, 0.0);
        EXPECT_EQ(p.LcRun.FieldCurrentSetpoint, 0.0);
        EXPECT_EQ(p.LcRun.ControlAngle, 90.0);
        EXPECT_EQ(p.LcRun.ReactiveSetpoint, 0.0);
        EXPECT_EQ(p.LcRun.ControlSignal, 0.0);
    }
}

// Winds the accumulator up under load, suppresses, then releases. The setpoint reset by the
// suppression must not return to 340, and the old accumulator must not leak into the output. With
// u_V at 0 the curve gives 0.011 x 0 + 0.3 = 0.3 V, a rise small enough to pass the output's rate
// limit in one sub-step.
TEST(RestState, ReleasingTheFieldSuppressionRunsOnFromRest)
{
    Plant p = RunningPlant();
    p.LcParam.AutoTi = 1.0;
    p.LcRun.VoltageSetpoint = 340.0;
    for (int i = 0; i < 20; ++i) DeviceTick(p);
    EXPECT_GT(p.LcRun.ControlSignal, 2.0);
    LcButtonAction(p, 4);
    DeviceTick(p);
    EXPECT_EQ(p.LcRun.ControlSignal, 0.0);
    LcButtonAction(p, 5);  // "分灭磁"
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 0.0);
    // The accumulator is pulled into the band around a setpoint of 0: minimum output.
    EXPECT_EQ(p.LcInternal.Voltage.Output, 0.0);
    EXPECT_NEAR(p.LcRun.ControlSignal, 0.3, 1e-12);
}

// ---- channel characteristics --------------------------------------------------

struct CurvePoint {
    // Placed in setpoint, measurement and accumulator alike where the channel has all three, so
    // the error is zero and the curve is evaluated at exactly this value.
    double Input;
    double Signal;
};

TEST(Channels, VoltageCharacteristic)
{
    // The points sample different pieces of the curve. The first two lie on the straight part,
    // 0.011 u + 0.3: 100 gives 1.4 and 140 gives 1.84. Continuing that line to 340 would give
    // 4.04, far from the expected 2.811.
    for (CurvePoint c : {CurvePoint{100, 1.4}, CurvePoint{140, 1.84}, CurvePoint{340, 2.811085},
                         CurvePoint{450, 3.81899}}) {
        Plant p = RunningPlant();
        p.LcRun.VoltageSetpoint = c.Input;
        p.GeneratorVoltage = c.Input;  // no error, no gains: u_V stays where it is
        p.LcInternal.Voltage.Output = c.Input;
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcRun.VoltageChannelSignal, c.Signal, 1e-5) << c.Input;
    }
}

TEST(Channels, FieldCurrentCharacteristic)
{
    for (CurvePoint c : {CurvePoint{0.1, 0.84433}, CurvePoint{0.3, 1.93300}, CurvePoint{1.0, 2.59857},
                         CurvePoint{2.1, 3.18189}, CurvePoint{3.0, 3.8086}}) {
        Plant p = RunningPlant();
        // Raises the accumulator cap to 1.2 x 10 = 12. With a rated current of 2 the cap would be
        // 2.4, and the point at 3.0 would read about 3.40 V instead of 3.8086 V.
        p.LcParam.RatedFieldCurrent = 10.0;
        p.LcRun.FieldCurrentSetpoint = c.Input;
        p.FieldCurrent = c.Input;
        p.LcInternal.FieldCurrent.Output = c.Input;
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcRun.FieldCurrentChannelSignal, c.Signal, 1e-4) << c.Input;
    }
}

// Setpoint, measurement and accumulator agree at 3.0, so neither the error nor the band around the
// setpoint asks for a change. The drop to 1.2 x 2 = 2.4 comes from the cap alone, which therefore
// wins over the band.
TEST(Channels, FieldCurrentAccumulatorIsCappedAtTwelveTenthsOfRated)
{
    Plant p = RunningPlant();  // rated field current 2
    p.LcRun.FieldCurrentSetpoint = 3.0;
    p.LcInternal.FieldCurrent.Output = 3.0;
    p.FieldCurrent = 3.0;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcInternal.FieldCurrent.Output, 2.4);
    EXPECT_NEAR(p.LcRun.FieldCurrentChannelSignal, 0.6762 * 2.4 + 1.78, 1e-12);
}

TEST(Channels, AngleCharacteristic)
{
    for (CurvePoint c : {CurvePoint{30, 4.6305}, CurvePoint{60, 2.5279}, CurvePoint{80, 1.44608},
                         CurvePoint{90, 0.3}}) {
        Plant p = RunningPlant();
        // Makes the angle channel the active one, so that tracking leaves the planted angle alone.
        p.LcParam.RunMode = 2;
        p.LcRun.ControlAngle = c.Input;
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcRun.AngleChannelSignal, c.Signal, 2e-4) << c.Input;
    }
}

TEST(Channels, ReactiveChannelRunsOnlyWithTheBreakerClosed)
{
    Plant p = RunningPlant();
    // A marker that the channel would not produce at this operating point: if it survives, the
    // channel was skipped with the breaker open and its last signal kept.
    p.LcRun.ReactiveChannelSignal = 9.0;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.ReactiveChannelSignal, 9.0);
    p.QF1Closed = true;
    ExcitationFastTask(p);
    EXPECT_NEAR(p.LcRun.ReactiveChannelSignal, 2.688, 1e-12);  // Qr 0: u_Q 0
}

TEST(Channels, IncrementalPidShiftsItsErrorHistory)
{
    Plant p = RunningPlant();
    p.LcParam.AutoKp = 10.0;
    p.LcParam.AutoTi = 1.0;
    p.LcParam.AutoTd = 5.0;
    p.LcRun.VoltageSetpoint = 200.0;
    p.GeneratorVoltage = 190.0;
    p.LcInternal.Voltage.Output = 200.0;
    // e = 10 every sub-step: P acts once, I every time, D as +1, -2, +1 of the steps.
    const double expected[] = {201.6, 201.2, 201.3, 201.4};
    // The planted gains give P = 1.0, I = 0.1 and D = 0.5 for an error of 10. First sub-step: 200
    // + 1.0 + 0.1 + 0.5 = 201.6. Second: the error is unchanged, so P is 0 and D is 0.5 - 1.0 =
    // -0.5, giving 201.2. From the third on D is 0 and 0.1 remains. A history that was not
    // shifted, or shifted before use, would break this sequence.
    for (double u : expected) {
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcInternal.Voltage.Output, u, 1e-9);
    }
    // The error becomes 10 + (-0.5 x 20) = 0, so the integral part adds nothing and the change is
    // 201.4 - 1.0 - 0.5 = 199.9.
    p.LcParam.Droop = -0.5;
    p.ReactivePower = 20.0;  // the droop takes 10 V off the error: none left
    ExcitationFastTask(p);
    EXPECT_NEAR(p.LcInternal.Voltage.Output, 199.9, 1e-9);  // P -1.0 and D -0.5 of the error's drop
}

TEST(Channels, VoltageAccumulatorStaysInsideItsBand)
{
    Plant p = RunningPlant();
    // Makes the integral step 100 V for an error of 200 V, far wider than the band, so the limit
    // and not the integration decides the result. Around 200 V the band is 190 to 210.
    p.LcParam.AutoTi = 50.0;
    p.LcRun.VoltageSetpoint = 200.0;
    p.GeneratorVoltage = 0.0;
    for (int i = 0; i < 10; ++i) ExcitationFastTask(p);
    EXPECT_DOUBLE_EQ(p.LcInternal.Voltage.Output, 210.0);
    p.GeneratorVoltage = 400.0;
    for (int i = 0; i < 10; ++i) ExcitationFastTask(p);
    EXPECT_DOUBLE_EQ(p.LcInternal.Voltage.Output, 190.0);
}

TEST(Channels, FieldCurrentAndReactiveAccumulatorsStayInsideTheirBands)
{
    struct Case {
        const char* Name;
        int Mode;             // the channel's own mode, so that tracking leaves its setpoint alone
        double Setpoint;
        double LowMeasured, HighMeasured;
        double Low, High;     // the band around the setpoint
    };
    const Case cases[] = {
        {"field current", 1, 1.0, 0.0, 5.0, 0.9, 1.1},
        {"reactive power", 3, 10.0, 0.0, 30.0, 9.0, 11.0},
    };
    for (const Case& c : cases) {
        Plant p = RunningPlant();
        p.QF1Closed = true;  // constant Q needs the grid
        p.LcParam.RunMode = c.Mode;
        p.LcParam.RatedFieldCurrent = 10.0;  // the 1.2 x rated cap stays out of the way
        p.LcParam.ManualTi = 50.0;
        p.LcParam.AutoTi = 50.0;
        // Both arms of the conditional are lvalues of the same type, so these references bind to
        // the plant's own fields. Writes reach the regulator, and u shows the accumulator's
        // current value after later sub-steps without being read again.
        double& setpoint = c.Mode == 1 ? p.LcRun.FieldCurrentSetpoint : p.LcRun.ReactiveSetpoint;
        double& measured = c.Mode == 1 ? p.FieldCurrent : p.ReactivePower;
        const double& u = c.Mode == 1 ? p.LcInternal.FieldCurrent.Output : p.LcInternal.Reactive.Output;
        setpoint = c.Setpoint;
        measured = c.LowMeasured;
        for (int i = 0; i < 20; ++i) ExcitationFastTask(p);
        EXPECT_DOUBLE_EQ(u, c.High) << c.Name;
        measured = c.HighMeasured;
        for (int i = 0; i < 20; ++i) ExcitationFastTask(p);
        EXPECT_DOUBLE_EQ(u, c.Low) << c.Name;
        // Confirms that the band was measured around an unmoved setpoint. Had tracking shifted it,
        // the limits checked above would have moved with it.
        EXPECT_EQ(setpoint, c.Setpoint) << c.Name;
    }
}

TEST(Channels, ForcingWidensTheVoltageBand)
{
    struct Case {
        int K;
        double Low, High;
    };
    for (Case c : {Case{2, 100.0, 400.0}, Case{1, 200.0, 200.0}}) {
        Plant p = RunningPlant();
        p.LcParam.AutoTi = 50.0;
        p.LcParam.ForcingRatio = 0.0;  // forcing at any field current above 0
        p.LcParam.OverExcRatio = 0.0;
        p.FieldCurrent = 1.0;
        p.LcRun.VoltageSetpoint = 200.0;
        // This first sub-step switches forcing on; the assertion guards the rest, since without
        // forcing the ordinary narrow band would apply.
        ExcitationFastTask(p);
        ASSERT_TRUE(p.LcRun.ForcingActive);
        // Set after forcing has become active, so the following sub-steps work with the multiplier
        // of this case. The band runs from setpoint / K to setpoint x K: for K = 2 from 200 / 2 =
        // 100 to 200 x 2 = 400, and for K = 1 it shrinks to the setpoint itself.
        p.LcRun.ForcingMultiplier = c.K;
        p.GeneratorVoltage = 0.0;
        for (int i = 0; i < 40; ++i) ExcitationFastTask(p);
        EXPECT_EQ(p.LcInternal.Voltage.Output, c.High) << c.K;
        p.GeneratorVoltage = 1000.0;
        for (int i = 0; i < 40; ++i) ExcitationFastTask(p);
        EXPECT_EQ(p.LcInternal.Voltage.Output, c.Low) << c.K;
    }
}

// ---- output ---------------------------------------------------------------------

TEST(Output, ClampedAndRateLimitedUpwardsOnly)
{
    Plant p = RunningPlant();
    p.LcParam.RunMode = 2;
    // cos 120 is -0.5, so the candidate is 0.0011 x 6000 x (-0.5) + 0.3 = -3.0, and the lower
    // output limit of 0.2 takes over.
    p.LcRun.ControlAngle = 120.0;  // candidate below 0
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.ControlSignal, 0.2);

    p.LcRun.ControlAngle = 30.0;  // candidate 4.63
    // From 0.2 the output gains 0.5 a sub-step up to 4.2. The next step would give 4.7 and the
    // candidate is 4.63, but the upper limit holds it at 4.5.
    const double rising[] = {0.7, 1.2, 1.7, 2.2, 2.7, 3.2, 3.7, 4.2, 4.5, 4.5};
    for (double s : rising) {
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcRun.ControlSignal, s, 1e-12);
    }
    p.LcRun.ControlAngle = 90.0;  // candidate 0.3: falls at once
    ExcitationFastTask(p);
    EXPECT_NEAR(p.LcRun.ControlSignal, 0.3, 1e-6);
}

TEST(Output, ConstantQFallsBackToConstantVoltageWhenTheBreakerOpens)
{
    Plant p = RunningPlant();
    p.QF1Closed = true;
    p.LcParam.RunMode = 3;
    // Planted just above the expected 2.688, because a fall is not rate limited. Starting from a
    // low output, one sub-step could rise by 0.5 at most and would hide the channel's value.
    p.LcRun.ControlSignal = 2.8;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcParam.RunMode, 3);
    EXPECT_NEAR(p.LcRun.ControlSignal, 2.688, 1e-12);

    p.QF1Closed = false;
    // Puts the voltage channel at a steady 340 V, about 2.811 V of signal. The rise from 2.688 is
    // 0.12, below the 0.5 rate limit, so output and channel signal can be compared directly.
    p.LcRun.VoltageSetpoint = 340.0;
    p.GeneratorVoltage = 340.0;
    p.LcInternal.Voltage.Output = 340.0;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcParam.RunMode, 0);
    EXPECT_NEAR(p.LcRun.ControlSignal, p.LcRun.VoltageChannelSignal, 1e-12);
    // The fallback is written into the run mode parameter itself, so closing the breaker again
    // does not bring constant Q back.
    p.QF1Closed = true;
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcParam.RunMode, 0);  // stays there
}

// ---- tracking ---------------------------------------------------------------------

class BumplessChange : public ::testing::TestWithParam<int> {};

// Gives the idle channels 100 ticks to track constant voltage, changes mode and looks at the very
// first sub-step, where an untracked setpoint would show as a jump. The way back tests the
// opposite direction, with the voltage setpoint as the follower.
TEST_P(BumplessChange, TrackedSetpointsTakeOverWithoutAJump)
{
    const int target = GetParam();
    Plant p = RunningPlant();
    p.QF1Closed = true;  // the reactive channel needs the grid
    p.LcRun.VoltageSetpoint = 340.0;
    p.GeneratorVoltage = 340.0;
    p.FieldCurrent = 1.6;
    p.ReactivePower = 0.1;
    p.LcInternal.Voltage.Output = 340.0;
    for (int i = 0; i < 100; ++i) DeviceTick(p);
    const double before = p.LcRun.ControlSignal;
    // Makes sure the output has finished its rate-limited climb to the voltage channel's 2.811 V.
    // A comparison during the climb would mix that rise with the effect of the mode change.
    ASSERT_NEAR(before, 2.811, 1e-3);

    p.LcParam.RunMode = target;
    ExcitationFastTask(p);
    EXPECT_NEAR(p.LcRun.ControlSignal, before, 0.03) << "mode " << target;

    // Back to constant voltage: the voltage setpoint has tracked the new channel.
    for (int i = 0; i < 100; ++i) DeviceTick(p);
    const double settled = p.LcRun.ControlSignal;
    p.LcParam.RunMode = 0;
    ExcitationFastTask(p);
    EXPECT_NEAR(p.LcRun.ControlSignal, settled, 0.03) << "back from mode " << target;
}

INSTANTIATE_TEST_SUITE_P(Modes, BumplessChange, ::testing::Values(1, 2, 3));

TEST(Tracking, WithoutTheGridTheReactiveSetpointIsLeftAlone)
{
    Plant p = RunningPlant();
    p.LcRun.VoltageSetpoint = 340.0;
    p.GeneratorVoltage = 340.0;
    p.LcInternal.Voltage.Output = 340.0;
    for (int i = 0; i < 20; ++i) DeviceTick(p);
    EXPECT_EQ(p.LcRun.ReactiveSetpoint, 0.0);
    // A higher field current setpoint and a smaller angle both mean more excitation, so these two
    // followers have moved towards the voltage channel while the reactive one stood still.
    EXPECT_GT(p.LcRun.FieldCurrentSetpoint, 0.0);
    EXPECT_LT(p.LcRun.ControlAngle, 90.0);
}

TEST(Tracking, StepSizesFollowTheMismatch)
{
    struct Case {
        double VoltageSignalOffset;  // voltage candidate minus active candidate
        double UgrChange;
    };
    // Mode 2 (angle) is active at 80 degrees; the voltage candidate is placed
    // relative to it on the linear part of its curve.
    const double active = 0.0011 * (6000.0 * std::cos(80.0 * kPi / 180.0)) + 0.3;
    // A voltage candidate below the active one raises the setpoint and one above lowers it; the
    // step grows with the gap: 5 V at 0.5 or 0.35, 2 V at 0.2 and 0.5 V at 0.05.
    for (Case c : {Case{-0.5, 5.0}, Case{-0.2, 2.0}, Case{-0.05, 0.5}, Case{0.35, -5.0}, Case{0.2, -2.0},
                   Case{0.05, -0.5}}) {
        Plant p = RunningPlant();
        p.LcParam.RunMode = 2;
        p.LcRun.ControlAngle = 80.0;
        // Inverts the straight part of the voltage curve. For an offset of -0.5 the wanted signal
        // is 1.446 - 0.5 = 0.946, so u = 0.646 / 0.011, about 58.7. The inversion holds up to 140,
        // which the assertion below checks; the largest case needs about 136.
        const double u = (active + c.VoltageSignalOffset - 0.3) / 0.011;
        ASSERT_LE(u, 140.0);
        p.LcRun.VoltageSetpoint = u;
        p.GeneratorVoltage = u;
        p.LcInternal.Voltage.Output = u;
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcRun.VoltageSetpoint - u, c.UgrChange, 1e-9) << c.VoltageSignalOffset;
    }
}

namespace {

// Control angle whose candidate lies on the linear part of the angle curve at `signal` volts.
double AngleForSignal(double signal)
{
    // Solves signal = 0.0011 x 6000 x cos(angle) + 0.3 for the angle. For 1.4 V the cosine is 1.1
    // / 6.6 = 0.1667, an angle of about 80.4 degrees. The argument of acos has to stay within -1
    // and 1, so the signal may not exceed 6.9 V.
    return std::acos((signal - 0.3) / 0.0011 / 6000.0) * 180.0 / kPi;
}

}  // namespace

// An angle candidate below the active one needs more excitation, so the angle shrinks; one above
// makes it grow. The last two rows test the limits: 1 - 2 would be -1 and stops at 0, and 89.95 +
// 0.1 would be 90.05 and stops at 90. Tracking may thus go below the 30 degrees at which a raise
// stops.
TEST(Tracking, AngleStepsFollowTheMismatchAndStayInsideZeroToNinety)
{
    struct Case {
        const char* Name;
        int Mode;
        double Active;       // candidate of the active channel, from its accumulator
        double Angle;        // control angle before the sub-step
        double Expected;     // control angle after it
    };
    // Constant UG at u_V = 100 gives 1.4 V; constant IF at u_I = 10 gives 8.542 V.
    const double a = 1.4;
    const Case cases[] = {
        {"far below: 2 degrees down", 0, a, AngleForSignal(a - 0.2), AngleForSignal(a - 0.2) - 2.0},
        {"below: 0.5 down", 0, a, AngleForSignal(a - 0.07), AngleForSignal(a - 0.07) - 0.5},
        {"just below: 0.1 down", 0, a, AngleForSignal(a - 0.02), AngleForSignal(a - 0.02) - 0.1},
        {"far above: 2 degrees up", 0, a, AngleForSignal(a + 0.2), AngleForSignal(a + 0.2) + 2.0},
        {"above: 0.5 up", 0, a, AngleForSignal(a + 0.07), AngleForSignal(a + 0.07) + 0.5},
        {"just above: 0.1 up", 0, a, AngleForSignal(a + 0.02), AngleForSignal(a + 0.02) + 0.1},
        {"never below 0", 1, 0.6762 * 10.0 + 1.78, 1.0, 0.0},
        {"never above 90", 0, 0.3, 89.95, 90.0},
    };
    for (const Case& c : cases) {
        Plant p = RunningPlant();  // no gains: the accumulators stay where they are put
        p.LcParam.RunMode = c.Mode;
        p.LcParam.RatedFieldCurrent = 10.0;
        // Works back from the wanted candidate to the accumulator: (1.4 - 0.3) / 0.011 = 100 for
        // constant UG, while the constant IF row uses its fixed 10.
        const double u = c.Mode == 0 ? (c.Active - 0.3) / 0.011 : 10.0;
        p.LcRun.VoltageSetpoint = c.Mode == 0 ? u : 0.0;
        p.LcInternal.Voltage.Output = c.Mode == 0 ? u : 0.0;
        p.LcRun.FieldCurrentSetpoint = c.Mode == 1 ? u : 0.0;
        p.LcInternal.FieldCurrent.Output = c.Mode == 1 ? u : 0.0;
        p.LcRun.ControlAngle = c.Angle;
        ExcitationFastTask(p);
        // Checks the premise before the result: the step size is meaningful only if the active
        // channel really produced the candidate named in the row.
        ASSERT_NEAR(c.Mode == 0 ? p.LcRun.VoltageChannelSignal : p.LcRun.FieldCurrentChannelSignal, c.Active, 1e-9)
            << c.Name;
        EXPECT_NEAR(p.LcRun.ControlAngle, c.Expected, 1e-9) << c.Name;
    }
}

// Unlike voltage and angle, these two setpoints move by fixed amounts, 0.005 and 0.01, whatever
// the gap. The range test looks at the value before the step: 0.006 is above 0.005, so it still
// falls, to 0.001, while 0.005 itself stays. Likewise 3.0 does not rise, although its 3.809 V is
// below the target of 3.819 V.
TEST(Tracking, FieldCurrentAndReactiveSetpointsCreepByTheirFixedSteps)
{
    struct Case {
        const char* Name;
        double VoltageAccumulator;  // constant UG active: its candidate is the target
        double Ifr, IfrAfter;
        bool Breaker;
        double Qr, QrAfter;
    };
    // u_V 100 gives 1.4 V, 450 gives 3.819 V, 0 gives 0.3 V.
    const Case cases[] = {
        {"Ifr below the target rises", 100.0, 0.1, 0.105, false, 0.0, 0.0},
        {"Ifr above the target falls", 100.0, 2.99, 2.985, false, 0.0, 0.0},
        {"Ifr rises only below 3", 450.0, 3.0, 3.0, false, 0.0, 0.0},
        {"Ifr falls only above 0.005", 0.0, 0.005, 0.005, false, 0.0, 0.0},
        {"Ifr falls from just above 0.005", 0.0, 0.006, 0.001, false, 0.0, 0.0},
        {"Qr above the target falls, without a floor", 100.0, 0.0, 0.005, true, 0.0, -0.01},
        {"Qr below the target rises", 450.0, 3.0, 3.0, true, 0.5, 0.51},
        {"Qr left alone without the grid", 100.0, 0.0, 0.005, false, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        Plant p = RunningPlant();
        p.LcParam.RatedFieldCurrent = 10.0;
        p.QF1Closed = c.Breaker;
        p.LcRun.VoltageSetpoint = c.VoltageAccumulator;
        p.LcInternal.Voltage.Output = c.VoltageAccumulator;
        p.LcRun.FieldCurrentSetpoint = c.Ifr;
        // The accumulator has to match the setpoint, since the channel's signal is computed from
        // the accumulator and that signal decides the direction of the step.
        p.LcInternal.FieldCurrent.Output = c.Ifr;
        p.LcRun.ReactiveSetpoint = c.Qr;
        p.LcInternal.Reactive.Output = c.Qr;
        ExcitationFastTask(p);
        EXPECT_NEAR(p.LcRun.FieldCurrentSetpoint, c.IfrAfter, 1e-12) << c.Name;
        EXPECT_NEAR(p.LcRun.ReactiveSetpoint, c.QrAfter, 1e-12) << c.Name;
        EXPECT_EQ(p.LcRun.VoltageSetpoint, c.VoltageAccumulator) << c.Name << ": the active setpoint is not tracked";
    }
}

// ---- run mode outside the four channels ------------------------------------------

TEST(RunModeGuard, UnknownModeRunsAsConstantVoltage)
{
    // Covers values on both sides of the valid range 0 to 3, including the first one above it.
    for (int mode : {-1, 4, 99}) {
        Plant p = RunningPlant();
        p.LcParam.RunMode = mode;
        p.LcRun.VoltageSetpoint = 340.0;
        p.GeneratorVoltage = 340.0;
        p.LcInternal.Voltage.Output = 340.0;
        // Close to the 2.811 V that 340 V produces, so the output can reach the channel signal in
        // one sub-step without meeting the rate limit.
        p.LcRun.ControlSignal = 2.8;
        ExcitationFastTask(p);
        EXPECT_EQ(p.LcParam.RunMode, 0) << mode;
        EXPECT_NEAR(p.LcRun.ControlSignal, p.LcRun.VoltageChannelSignal, 1e-12) << mode;
        EXPECT_TRUE(AllFinite(p.LcRun)) << mode;
    }
}

// ---- commands through the simulation step -------------------------------------------

TEST(Sampling, ARaiseActsOncePerSimulationStep)
{
    // Builds the plant through StartUp instead of RunningPlant, because the command has to pass
    // through the whole simulation step.
    Plant p;
    StartUp(p);
    p.LcParam = QuietSettings();
    p.LcRun.Running = 1;
    p.LcRun.Raise = true;  // below 0.7 U_n: 1 V per applied raise
    // Raise stays set throughout, so seven steps must give exactly 7 V. Sampling it in more than
    // one task call per step would give more, and missing a step would give less.
    for (int i = 0; i < 7; ++i) SimulationStep(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 7.0);
}
