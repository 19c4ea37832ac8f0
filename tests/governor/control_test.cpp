/*
 * Pins the governor's two periodic tasks by setting plant fields directly and reading the results
 * after a counted number of calls. GovernorSlowTask turns raise, lower and one-key start into
 * setpoint changes and sets the overspeed alarm. GovernorFastTask runs the PID, picks the setpoint
 * (open loop) or the PID output (closed loop) as demand, and moves ControlSignal along a
 * characteristic; it also computes the power angle and resets the state when stopped. The two meet
 * in SpeedSetpoint, and the last test checks their rhythm through SimulationStep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/simulation.h"
#include "governor/control.h"

using namespace gl;

namespace {

// A governor that is started, in the given modes, with a rated speed of 1500 r/min.
Plant Governor(int runMode, int controlMode = 0)
{
    Plant p;
    p.TsParam.RatedSpeed = 1500.0;
    p.TsParam.RunMode = runMode;
    p.TsParam.ControlMode = controlMode;
    p.TsRun.Running = 1;
    return p;
}

// Runs no slow task in between, so raise, lower and start flags have no effect on the setpoint
// meanwhile.
void FastTasks(Plant& p, int n)
{
    for (int i = 0; i < n; ++i) GovernorFastTask(p);
}

// Signal of the speed-to-signal characteristic once it has settled.
double SettledSignal(double x) { return 9e-7 * x * x + 0.0003023 * x + 1.7; }

}  // namespace

TEST(GovernorRaiseLower, StepFollowsTheMeasuredSpeed)
{
    struct Case { double speed; double step; };
    // A band's lower edge already takes the smaller step: 799.9 still gives 5, 800 gives 3. The
    // rows sit on both sides of the edges 800, 1200, 1350, 1490 and 1600.
    const Case cases[] = {
        {0, 5},      {799.9, 5}, {800, 3},   {1199.9, 3}, {1200, 2},    {1349.9, 2},
        {1350, 1},   {1489.9, 1}, {1490, 0.3}, {1495, 0.3}, {1599.9, 0.3}, {1600, 0.1},
        {2500, 0.1},
    };
    for (const Case& c : cases) {
        for (bool raise : {true, false}) {
            Plant p = Governor(1);
            p.GeneratorSpeed = c.speed;
            // A setpoint of 700 would itself fall in the 5 band, so a step of 3 at speed 800 can
            // only come from the measured speed.
            p.TsRun.SpeedSetpoint = 700.0;  // the setpoint does not choose the step
            (raise ? p.TsRun.Raise : p.TsRun.Lower) = true;
            GovernorSlowTask(p);
            EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 700.0 + (raise ? c.step : -c.step))
                << "speed " << c.speed << (raise ? " raise" : " lower");
        }
    }
}

TEST(GovernorRaiseLower, ClampsAtTheLimits)
{
    Plant p = Governor(1);
    // The generator stands still, so the step is 5: 1799 would become 1804 and is held at 1800.
    // Further down, 3 would become -2 and is held at 0.
    p.TsRun.SpeedSetpoint = 1799.0;
    p.TsRun.Raise = true;
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1800.0);
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1800.0);

    // Raise has to go first, because with both flags set the setpoint would not move.
    p.TsRun.Raise = false;
    p.TsRun.Lower = true;
    p.TsRun.SpeedSetpoint = 3.0;
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 0.0);
}

TEST(GovernorRaiseLower, IgnoredWhenBothHeldStoppedOrRemote)
{
    struct Case { const char* what; int running; int controlMode; bool raise; bool lower; double expected; };
    // The both-held rows at 1800 and 0 show that the flags cancel before any step is taken.
    // Raising to the ceiling and then lowering would leave 1795, and lowering at zero and then
    // raising would leave 5.
    const Case cases[] = {
        {"both held", 1, 0, true, true, 1000.0},
        {"both held at the ceiling", 1, 0, true, true, 1800.0},
        {"both held at zero", 1, 0, true, true, 0.0},
        {"stopped", 0, 0, true, false, 1000.0},
        {"remote raise", 1, 1, true, false, 1000.0},
        {"remote lower", 1, 1, false, true, 1000.0},
        {"running is any non-zero value", 7, 0, true, false, 1005.0},
        {"control mode other than remote counts as local", 1, 2, false, true, 995.0},
    };
    for (const Case& c : cases) {
        Plant p = Governor(1, c.controlMode);
        p.TsRun.Running = c.running;
        // With both flags held, the expected value is also the starting one; the other rows start
        // at 1000.
        p.TsRun.SpeedSetpoint = c.lower && c.raise ? c.expected : 1000.0;
        p.TsRun.Raise = c.raise;
        p.TsRun.Lower = c.lower;
        GovernorSlowTask(p);
        EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, c.expected) << c.what;
    }
}

TEST(GovernorOneKeyStart, RampsToRatedSpeedAndClearsOneTickLater)
{
    Plant p = Governor(1);
    p.TsRun.OneKeyStart = true;
    // 300 ticks of 5 reach exactly 1500, and the flag is still set then: reaching the rated speed
    // does not end the ramp, only passing it does. An assertion stops the loop at the first wrong
    // tick.
    for (int tick = 1; tick <= 300; ++tick) {
        GovernorSlowTask(p);
        ASSERT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 5.0 * tick) << "tick " << tick;
        ASSERT_TRUE(p.TsRun.OneKeyStart) << "tick " << tick;
    }
    GovernorSlowTask(p);  // 1505 passes the rated speed
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1500.0);
    EXPECT_FALSE(p.TsRun.OneKeyStart);
    // One more tick shows that the setpoint stays put once the flag is gone.
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1500.0);
}

TEST(GovernorOneKeyStart, DroppedOutsideClosedLoopLocal)
{
    struct Case { int runMode; int controlMode; };
    // The ramp needs run mode 1 and control mode 0 exactly. This is stricter than elsewhere: the
    // fast task takes any non-zero run mode as closed loop, and raise and lower still work in
    // control mode 2.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {1, 2}};
    for (const Case& c : cases) {
        Plant p = Governor(c.runMode, c.controlMode);
        // Starting from 200 shows that the setpoint is kept where it was, neither advanced nor
        // reset.
        p.TsRun.SpeedSetpoint = 200.0;
        p.TsRun.OneKeyStart = true;
        GovernorSlowTask(p);
        EXPECT_FALSE(p.TsRun.OneKeyStart) << c.runMode << "/" << c.controlMode;
        EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 200.0) << c.runMode << "/" << c.controlMode;
    }
}

TEST(GovernorOneKeyStart, RaiseInTheSameTickAddsToTheRamp)
{
    Plant p = Governor(1);
    // The flags are set directly, as the raise key would clear the start. Ramp and raise then add
    // 5 each, giving 10.
    p.TsRun.OneKeyStart = true;
    p.TsRun.Raise = true;
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 10.0);
}

TEST(GovernorOpenLoop, SignalFollowsTheCharacteristicWithItsRiseLimit)
{
    Plant p = Governor(0);
    p.TsRun.SpeedSetpoint = 40.0;
    p.TsRun.ControlSignal = 3.0;
    GovernorFastTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.ControlSignal, 0.0) << "below the dead zone the signal drops at once";

    p.TsRun.SpeedSetpoint = 1500.0;
    // The target at 1500 is 2.025 + 0.45345 + 1.7 = 4.17845. Twenty rises of 0.2 give 4.0; the
    // next would give 4.2 and so stops at the target.
    for (int i = 1; i <= 20; ++i) {
        GovernorFastTask(p);
        ASSERT_NEAR(p.TsRun.ControlSignal, 0.2 * i, 1e-9) << "sub-step " << i;
    }
    GovernorFastTask(p);
    EXPECT_NEAR(p.TsRun.ControlSignal, 4.17845, 1e-9);
    GovernorFastTask(p);
    EXPECT_NEAR(p.TsRun.ControlSignal, 4.17845, 1e-9);

    // The target at 1000 is 2.9023, and one sub-step covers the whole fall of about 1.28.
    p.TsRun.SpeedSetpoint = 1000.0;
    GovernorFastTask(p);
    EXPECT_NEAR(p.TsRun.ControlSignal, 2.9023, 1e-9) << "falling is not limited";
}

TEST(GovernorOpenLoop, TellingValuesAndTheCeiling)
{
    struct Case { double demand; double settled; };
    // A demand of 50 is already outside the dead zone. At 2500 the characteristic would give about
    // 8.08, so 5.5 is the ceiling.
    const Case cases[] = {{50, 1.717365}, {1000, 2.9023}, {1500, 4.17845}, {1800, 5.16014}, {2500, 5.5}};
    for (const Case& c : cases) {
        Plant p = Governor(0);
        p.TsRun.SpeedSetpoint = c.demand;
        // At 0.2 per sub-step, 5.5 takes 28 calls; 40 leave room for every row to settle.
        FastTasks(p, 40);
        EXPECT_NEAR(p.TsRun.ControlSignal, c.settled, 1e-9) << c.demand;
    }
}

TEST(GovernorPid, IncrementalFormAndHistory)
{
    // Open loop is used because there the output is not held to the band, which would hide such
    // small values.
    Plant p = Governor(0);
    p.TsParam.Kp = 2.0;
    p.TsParam.Ti = 0.5;
    p.TsParam.Td = 1.0;
    p.TsRun.SpeedSetpoint = 1000.0;
    struct Sub { double speed; double output; };
    // e = 100, 50, 0: deltas 175, -112.5, -50 scaled by 0.01
    const Sub subs[] = {{900, 1.75}, {950, 0.625}, {1000, 0.125}};
    // The error is setpoint minus speed, and the output is a running sum: 1.75, then 1.75 - 1.125
    // = 0.625, then 0.625 - 0.5 = 0.125.
    for (const Sub& s : subs) {
        p.GeneratorSpeed = s.speed;
        GovernorFastTask(p);
        EXPECT_NEAR(p.TsRun.PidOutput, s.output, 1e-12) << s.speed;
    }
    // PidError[0] is the newest error, and older ones move up one place per sub-step.
    EXPECT_DOUBLE_EQ(p.TsRun.PidError[0], 0.0);
    EXPECT_DOUBLE_EQ(p.TsRun.PidError[1], 50.0);
    EXPECT_DOUBLE_EQ(p.TsRun.PidError[2], 100.0);
}

TEST(GovernorClosedLoop, OutputStaysInTheBand)
{
    struct Case { double rated; double setpoint; double lower; double upper; };
    // The bounds are fractions of the setpoint, not of the rated speed: 0.90 and 1.05 in the wide
    // band, 0.92 and 1.03 near rated, 0.95 and 1.01 in the row above rated. For a rated 1500 the
    // wide band ends at 1500 / 1.05 = 1428.57, so 1428 and 1429 fall on either side.
    const Case cases[] = {
        {1500, 1500, 1380, 1545},       // near rated speed
        {1500, 1600, 1520, 1616},       // above rated speed: narrow band
        {1500, 1000, 900, 1050},        // well below rated speed: wide band
        {1500, 1428, 1285.2, 1499.4},   // just under rated / 1.05
        {1500, 1429, 1314.68, 1471.87},
        {1575, 1500, 1350, 1575},       // exactly rated / 1.05 takes the wide band
    };
    for (const Case& c : cases) {
        Plant p = Governor(1);
        p.TsParam.RatedSpeed = c.rated;
        p.TsParam.Ti = 1000.0;  // integral action large enough to hit both bounds in one sub-step
        p.TsRun.SpeedSetpoint = c.setpoint;
        p.GeneratorSpeed = 0.0;
        GovernorFastTask(p);
        EXPECT_NEAR(p.TsRun.PidOutput, c.upper, 1e-9) << c.setpoint;
        // The error turns from positive to negative, so the output must go from the upper to the
        // lower bound in a single sub-step.
        p.GeneratorSpeed = 3000.0;
        GovernorFastTask(p);
        EXPECT_NEAR(p.TsRun.PidOutput, c.lower, 1e-9) << c.setpoint;
    }
}

TEST(GovernorClosedLoop, SignalComesFromThePidOutput)
{
    Plant p = Governor(1);
    p.TsParam.Ti = 1000.0;
    p.TsRun.SpeedSetpoint = 1500.0;
    // Starts above the result, because a fall is not limited. From 0 the signal would reach just
    // 0.2 in this one call.
    p.TsRun.ControlSignal = 5.0;
    // Far above the setpoint, so the output lands on the lower bound 0.92 x 1500 = 1380. A signal
    // taken from the setpoint itself would be 4.17845 instead.
    p.GeneratorSpeed = 3000.0;
    GovernorFastTask(p);
    EXPECT_NEAR(p.TsRun.ControlSignal, SettledSignal(1380.0), 1e-9);
}

TEST(GovernorClosedLoop, AnyNonZeroRunModeIsClosedLoop)
{
    Plant p = Governor(5);
    p.TsParam.Ti = 1000.0;
    p.TsRun.SpeedSetpoint = 1500.0;
    GovernorFastTask(p);
    // 1.03 x 1500 = 1545: the band is applied, which would not happen in open loop.
    EXPECT_DOUBLE_EQ(p.TsRun.PidOutput, 1545.0);
}

TEST(GovernorClosedLoop, OpenLoopIntegrationIsCaughtByTheBandOnSwitching)
{
    Plant p = Governor(0);
    p.TsParam.Ti = 1000.0;
    p.TsRun.SpeedSetpoint = 1500.0;
    FastTasks(p, 10);
    EXPECT_GT(p.TsRun.PidOutput, 10000.0) << "open loop integrates without the band";
    p.TsParam.RunMode = 1;
    p.GeneratorSpeed = 1500.0;  // no error: only the band moves the output
    // A single call must bring the output from above 10000 back to 1545, so what open loop piled
    // up does not need to be worked off.
    GovernorFastTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.PidOutput, 1545.0);
}

TEST(GovernorClosedLoop, NonFiniteGainsStillGiveAFiniteSignal)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double kp; double ti; };
    // Infinity times zero gives NaN, and NaN makes ordinary comparisons false, so a plain clamp
    // could let it pass. The assertions below fail on NaN too.
    const Case cases[] = {{inf, 0.0}, {nan, 0.0}, {0.0, inf}, {-inf, 0.0}};
    for (const Case& c : cases) {
        Plant p = Governor(1);
        p.TsParam.Kp = c.kp;
        p.TsParam.Ti = c.ti;
        p.TsRun.SpeedSetpoint = 1500.0;
        for (int i = 0; i < 5; ++i) {
            // The speed moves by 100 per sub-step, so the error terms keep changing while the gain
            // is not finite.
            p.GeneratorSpeed = 1000.0 + 100.0 * i;
            GovernorFastTask(p);
            ASSERT_GE(p.TsRun.PidOutput, 1380.0) << c.kp << " " << c.ti;
            ASSERT_LE(p.TsRun.PidOutput, 1545.0) << c.kp << " " << c.ti;
            ASSERT_TRUE(std::isfinite(p.TsRun.ControlSignal));
        }
    }
    // The same for open loop, where a NaN setpoint goes straight to the characteristic: the signal
    // must drop to 0.
    Plant p = Governor(0);
    p.TsRun.SpeedSetpoint = nan;
    p.TsRun.ControlSignal = 3.0;
    GovernorFastTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.ControlSignal, 0.0);
}

TEST(GovernorStopped, ResetsEverythingButTheOscillationFlag)
{
    Plant p = Governor(1);
    // Everything the stop should clear gets a non-zero value first, or the zeros below would prove
    // nothing.
    p.TsRun.SpeedSetpoint = 1500.0;
    p.TsRun.ControlSignal = 4.0;
    p.TsRun.PidError[0] = 1; p.TsRun.PidError[1] = 2; p.TsRun.PidError[2] = 3;
    p.TsRun.PidOutput = 1500.0;
    p.TsRun.PowerAngle = 80.0;
    p.SystemOscillating = true;
    p.TsRun.Running = 0;
    GovernorFastTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 0.0);
    EXPECT_DOUBLE_EQ(p.TsRun.ControlSignal, 0.0);
    EXPECT_DOUBLE_EQ(p.TsRun.PidError[0] + p.TsRun.PidError[1] + p.TsRun.PidError[2], 0.0);
    EXPECT_DOUBLE_EQ(p.TsRun.PidOutput, 0.0);
    EXPECT_DOUBLE_EQ(p.TsRun.PowerAngle, 0.0);
    EXPECT_TRUE(p.SystemOscillating) << "kept until the governor computes an angle again";

    p.TsRun.Running = 1;  // no stator current
    // Running again without current gives an angle of 0, and this computation is what clears the
    // flag.
    GovernorFastTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.PowerAngle, 0.0);
    EXPECT_FALSE(p.SystemOscillating);
}

TEST(GovernorStopped, OnlyRunningZeroCountsAsStopped)
{
    Plant p = Governor(0);
    // If 2 counted as stopped, the setpoint would be reset to 0; instead it stays and the signal
    // makes its first rise of 0.2.
    p.TsRun.Running = 2;
    p.TsRun.SpeedSetpoint = 1500.0;
    GovernorFastTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1500.0);
    EXPECT_NEAR(p.TsRun.ControlSignal, 0.2, 1e-12);
}

TEST(GovernorPowerAngle, FromNetworkReactanceAndStatorCurrent)
{
    struct Case { double xNet; double iA; double angle; bool oscillating; };
    // The rows follow (22.3 + 0.1 x reactance) x current: for 10 and 2 that is 23.3 x 2 = 46.6.
    // Beyond the range, 360 is added or taken off once, so 892 becomes 532 and -7.7 becomes 352.3.
    // The flag is judged on the corrected angle, strictly above 65.
    const Case cases[] = {
        {0, 0, 0, false},
        {10, 2, 46.6, false},
        {427, 1, 65, false},           // exactly 65 degrees is not above
        {77, 2.5, 75, true},
        {0, 20, 86, true},             // 446 wraps once
        {0, 40, 532, true},            // a single correction only
        {-300, 1, 352.3, true},        // negative angle wraps up once
    };
    // The angle must not depend on whether the loop is open or closed.
    for (int mode : {0, 1}) {
        for (const Case& c : cases) {
            Plant p = Governor(mode);
            p.NetworkImpedance.Im = c.xNet;
            p.GeneratorCurrent[0].Magnitude = c.iA;
            GovernorFastTask(p);
            EXPECT_NEAR(p.TsRun.PowerAngle, c.angle, 1e-9) << c.xNet << " " << c.iA;
            EXPECT_EQ(p.SystemOscillating, c.oscillating) << c.xNet << " " << c.iA;
        }
    }
}

TEST(GovernorOverspeed, AlarmWhileMoreThanTenPercentAboveRated)
{
    struct Case { double rated; double speed; int alarm; };
    // The limit for 1500 is 1650, which itself raises no alarm. With a rated speed of 0 any
    // turning would exceed the limit, so that case is excluded.
    const Case cases[] = {
        {1500, 1500, 0}, {1500, 1650, 0}, {1500, 1650.5, 1}, {1500, 1800, 1},
        {0, 1000, 0},    // no rated speed set: nothing to compare against
    };
    for (const Case& c : cases) {
        Plant p = Governor(1);
        p.TsParam.RatedSpeed = c.rated;
        p.GeneratorSpeed = c.speed;
        GovernorSlowTask(p);
        EXPECT_EQ(p.TsRun.OverspeedAlarm, c.alarm) << c.rated << " " << c.speed;
    }
    Plant p = Governor(1);
    p.GeneratorSpeed = 1700.0;
    GovernorSlowTask(p);
    // 1600 is still above rated but below 1650: the alarm is not latched and needs no reset.
    p.GeneratorSpeed = 1600.0;
    GovernorSlowTask(p);
    EXPECT_EQ(p.TsRun.OverspeedAlarm, 0) << "the alarm follows the speed back down";
}

TEST(GovernorTick, CommandsAreSampledOncePerTick)
{
    // A pulse that rises and falls between two slow tasks never reaches the setpoint.
    Plant p = Governor(1);
    p.TsRun.SpeedSetpoint = 1000.0;
    p.GeneratorSpeed = 1000.0;
    GovernorSlowTask(p);
    p.TsRun.Raise = true;
    // Five fast tasks are one tick's worth; none of them looks at the raise flag.
    FastTasks(p, 5);
    p.TsRun.Raise = false;
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1000.0);
}

TEST(GovernorTick, OneSlowAndFiveFastTasksPerSimulationStep)
{
    Plant p = Governor(0);
    p.TsRun.SpeedSetpoint = 1500.0;
    p.TsRun.Raise = true;  // held through the whole step
    const uint32_t tick = p.SimTickCount;
    SimulationStep(p);
    EXPECT_EQ(p.SimTickCount, tick + 1);
    // The generator stands still at the start, so one raise adds 5. A raise in each of the five
    // sub-steps would give 1525.
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 1505.0) << "one raise per tick, however many sub-steps";
    EXPECT_NEAR(p.TsRun.ControlSignal, 1.0, 1e-9) << "five rise-limited sub-steps inside the one tick";
}
