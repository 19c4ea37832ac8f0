/*
 * Steps RunLimiters by hand on a prepared Plant and reads back what it did to the setpoint, the
 * raise and lower blocks and the alarm. Delays are measured in SimTickCount, which the tests
 * advance themselves after every five sub-steps, so repeated calls without an increment let no
 * time pass. The limiters share one alarm code and, apart from under-excitation, which blocks
 * lowering, act on the raising side. Most tests therefore keep the other limiters out through
 * plates or levels, and timers and latched states are checked in LcInternal.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>
#include <limits>

#include "excitation/limiters.h"
#include "excitation/test_support.h"

using namespace gl;
using namespace gl::lctest;

namespace {

// The limiters' share of one tick: five sub-steps at one tick value.
void LimiterTick(Plant& p)
{
    // The five sub-steps see the same tick count, so a delay that runs out does so in the first of
    // them and the other four already run in the new state. The expected pull amounts below depend
    // on this.
    for (int i = 0; i < 5; ++i) RunLimiters(p);
    ++p.SimTickCount;
}

}  // namespace

// ---- alarm reports ----------------------------------------------------------------

TEST(ReportAlarm, LastRaiseWinsAndOnlyTheShownCodeIsCleared)
{
    struct Case {
        int Before, Code;
        bool On;
        int After;
    };
    // There is no ranking by number: raising 3 replaces 4. Clearing 3 while 4 is shown leaves 4
    // alone, so a limiter that goes quiet cannot wipe another one's alarm.
    for (Case c : {Case{0, 3, true, 3}, Case{4, 3, true, 3}, Case{4, 3, false, 4}, Case{3, 3, false, 0},
                   Case{0, 3, false, 0}}) {
        Plant p;
        p.LcRun.Alarm = c.Before;
        ReportAlarm(p, c.Code, c.On);
        EXPECT_EQ(p.LcRun.Alarm, c.After) << c.Before << " " << c.Code << " " << c.On;
    }
}

TEST(ReportAlarm, ALimiterReportingEverySubStepOutlastsAOneOffReport)
{
    Plant p = RunningPlant();
    p.LcParam.VHzLimitPlate = true;
    p.GeneratorVoltage = 400.0;
    p.GeneratorFrequency = 40.0;   // V/Hz 1.25, reported every sub-step
    p.LcParam.ForcingRatio = 2.0;
    p.LcParam.OverExcRatio = 1.1;
    p.FieldCurrent = 5.0;          // forcing starts: reported once
    // With a rated field current of 2 A the forcing level is 4 A, so 5 A starts forcing in this
    // call. Both limiters report here and forcing writes last; in the next call V/Hz reports again
    // while forcing stays silent, so the code changes although forcing is still active.
    RunLimiters(p);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmForcing);
    RunLimiters(p);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmVHz);
    EXPECT_TRUE(p.LcRun.ForcingActive);
}

// ---- V/Hz ---------------------------------------------------------------------------

struct VHzCase {
    const char* Name;
    bool Plate;
    int Running;
    int Breaker;
    double Voltage, Rated, Frequency;
    bool Active;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const VHzCase& c, std::ostream* os) { *os << c.Name; }

class VHzLimiter : public ::testing::TestWithParam<VHzCase> {};

TEST_P(VHzLimiter, BlocksRaiseAboveTheRatio)
{
    const VHzCase c = GetParam();
    Plant p = RunningPlant();  // ratio limit 1.1
    p.LcParam.VHzLimitPlate = c.Plate;
    p.LcRun.Running = c.Running;
    p.LcRun.BreakerClosed = c.Breaker;
    p.GeneratorVoltage = c.Voltage;
    p.LcParam.RatedVoltage = c.Rated;
    p.GeneratorFrequency = c.Frequency;
    p.LcRun.Alarm = kLcAlarmVHz;  // a stale alarm is cleared when inactive
    RunLimiters(p);
    EXPECT_EQ(p.LcInternal.VHzActive, c.Active) << c.Name;
    EXPECT_EQ(p.LcRun.RaiseBlocked, c.Active) << c.Name;
    EXPECT_EQ(p.LcRun.Alarm, c.Active ? kLcAlarmVHz : kLcAlarmNone) << c.Name;
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 0.0) << c.Name;  // it never pulls the setpoint
}

// The ratio is (voltage / rated) / (frequency / 50): 440 V at 50 Hz gives 1.1, which is not above
// the limit, and 441 V gives 1.1025. At 160 V and 5 Hz it would be 4, so it is the 40 % floor that
// keeps the limiter off. Zero frequency counts as active, while a rated voltage of zero or less
// switches the check off.
INSTANTIATE_TEST_SUITE_P(
    Table, VHzLimiter,
    ::testing::Values(VHzCase{"rated point", true, 1, 0, 400, 400, 50, false},
                      VHzCase{"at the ratio", true, 1, 0, 440, 400, 50, false},
                      VHzCase{"just above the ratio", true, 1, 0, 441, 400, 50, true},
                      VHzCase{"low frequency", true, 1, 0, 400, 400, 40, true},
                      VHzCase{"plate off", false, 1, 0, 400, 400, 40, false},
                      VHzCase{"breaker closed", true, 1, 1, 400, 400, 40, false},
                      VHzCase{"stopped", true, 0, 0, 400, 400, 40, false},
                      VHzCase{"voltage below 40 %", true, 1, 0, 160, 400, 5, false},
                      VHzCase{"voltage just above 40 %", true, 1, 0, 170, 400, 5, true},
                      VHzCase{"no frequency", true, 1, 0, 400, 400, 0, true},
                      VHzCase{"no rated voltage", true, 1, 0, 400, 0, 50, false},
                      VHzCase{"negative rated voltage", true, 1, 0, 0, -400, 0, false}));

// ---- field forcing ---------------------------------------------------------------------

namespace {

Plant ForcingPlant()
{
    Plant p = RunningPlant();      // rated field current 2
    p.LcParam.ForcingRatio = 2.5;  // forcing above 5 A, k = 2
    p.LcParam.OverExcRatio = 1.1;  // forcing holds down to 2.2 A; cooling k = 1
    // Times convert at ten ticks per unit, so forcing may last 10 ticks and cooling 20.
    p.LcParam.ForcingMaxTime = 1.0;
    p.LcParam.CoolingTime = 2.0;
    return p;
}

}  // namespace

TEST(FieldForcing, StartsAboveTheForcingLevelAndBlocksRaise)
{
    Plant p = ForcingPlant();
    p.FieldCurrent = 5.0;  // not above
    RunLimiters(p);
    EXPECT_FALSE(p.LcRun.ForcingActive);
    p.FieldCurrent = 5.01;
    RunLimiters(p);
    EXPECT_TRUE(p.LcRun.ForcingActive);
    EXPECT_EQ(p.LcRun.ForcingMultiplier, 2);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmForcing);
    EXPECT_TRUE(p.LcRun.RaiseBlocked);
}

TEST(FieldForcing, EndsEarlyWhenTheCurrentFallsBelowTheOverExcitationLevel)
{
    Plant p = ForcingPlant();
    p.FieldCurrent = 6.0;
    LimiterTick(p);
    // Start and end levels differ on purpose: between 2.2 A and 5 A forcing neither starts nor
    // stops, so the result depends on where the current came from.
    p.FieldCurrent = 2.2;  // at the level: forcing holds
    LimiterTick(p);
    EXPECT_TRUE(p.LcRun.ForcingActive);
    p.FieldCurrent = 2.19;
    RunLimiters(p);
    EXPECT_FALSE(p.LcRun.ForcingActive);
    EXPECT_FALSE(p.LcInternal.ForcingCooling);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmNone);
    EXPECT_FALSE(p.LcRun.RaiseBlocked);
}

TEST(FieldForcing, MaximumTimeThenCoolingThenAgain)
{
    Plant p = ForcingPlant();
    // Six ticks before the 32-bit counter returns to 0. Unsigned subtraction still gives the right
    // elapsed time: 11 ticks after the start the counter reads 5, and 5 - 4294967290 is 11.
    p.SimTickCount = 4294967290u;  // across the counter's wrap
    p.FieldCurrent = 6.0;
    int forcingTicks = 0;
    // ForcingActive is still false before the first tick, so the second condition lets the loop
    // begin. Ticks with 0 to 10 elapsed are counted; the one with 11 elapsed starts cooling and
    // breaks out before the increment.
    while (p.LcRun.ForcingActive || forcingTicks == 0) {
        LimiterTick(p);
        if (p.LcInternal.ForcingCooling) break;
        ++forcingTicks;
    }
    EXPECT_EQ(forcingTicks, 11);  // elapsed must exceed 10 ticks
    // Cooling is the second phase of the same active state: the flag stays set while the
    // multiplier drops to the integer part of 1.1.
    EXPECT_EQ(p.LcRun.ForcingMultiplier, 1);
    EXPECT_TRUE(p.LcRun.ForcingActive);

    // Cooling lasts until more than 20 ticks have passed since it began; the
    // sub-step that ends it does not report, and with the current still high
    // the next sub-step forces again at once.
    int coolingTicks = 1;  // cooling began in the last tick above
    while (p.LcInternal.ForcingCooling && coolingTicks < 100) {
        // The inner loop stops at the very sub-step that ends cooling. Running the remaining
        // sub-steps would start forcing again and hide the state checked below. The cap of 100
        // keeps a cooling phase that never ends from hanging the test.
        for (int i = 0; i < 5 && p.LcInternal.ForcingCooling; ++i) RunLimiters(p);
        if (!p.LcInternal.ForcingCooling) break;
        ++p.SimTickCount;
        ++coolingTicks;
    }
    EXPECT_EQ(coolingTicks, 21);
    EXPECT_FALSE(p.LcRun.ForcingActive);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmForcing);
    RunLimiters(p);
    EXPECT_TRUE(p.LcRun.ForcingActive);
    EXPECT_EQ(p.LcRun.ForcingMultiplier, 2);
}

TEST(FieldForcing, AfterCoolingALowCurrentClearsTheAlarm)
{
    Plant p = ForcingPlant();
    p.LcParam.CoolingTime = 0.0;
    p.FieldCurrent = 6.0;
    // Eleven ticks force, and the twelfth starts cooling. Even a cooling time of 0 survives that
    // tick, because the elapsed count must exceed 0 and all its sub-steps see 0.
    for (int i = 0; i < 12; ++i) LimiterTick(p);
    ASSERT_TRUE(p.LcInternal.ForcingCooling);
    RunLimiters(p);  // next tick: cooling over (more than 0 ticks), nothing reported
    EXPECT_FALSE(p.LcRun.ForcingActive);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmForcing);
    p.FieldCurrent = 1.0;
    RunLimiters(p);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmNone);
    EXPECT_FALSE(p.LcRun.ForcingActive);
}

// ---- band multiplier guard ------------------------------------------------------------

TEST(BandMultiplier, IntegerPartNeverBelowOne)
{
    struct Case {
        double Ratio;
        int K;
    };
    // Ratios that truncate below 1, and NaN, give 1. Values beyond the int range are held at
    // INT_MAX, since converting such a double to int is undefined in C++.
    for (Case c : {Case{2.5, 2}, Case{1.1, 1}, Case{1.0, 1}, Case{0.99, 1}, Case{0.0, 1}, Case{-3.0, 1},
                   Case{std::numeric_limits<double>::quiet_NaN(), 1}, Case{1e300, INT_MAX},
                   Case{std::numeric_limits<double>::infinity(), INT_MAX}}) {
        EXPECT_EQ(BandMultiplier(c.Ratio), c.K) << c.Ratio;
    }
}

TEST(BandMultiplier, RatiosBelowOneKeepTheRegulatorFinite)
{
    for (double forcing : {0.0, 0.5, -2.0}) {
        for (double overExc : {0.0, 0.3, -1.0}) {
            Plant p = ForcingPlant();
            p.LcParam.ForcingRatio = forcing;
            p.LcParam.OverExcRatio = overExc;
            p.LcParam.AutoTi = 1.0;
            p.LcRun.VoltageSetpoint = 300.0;
            // The highest forcing level here is 0.5 times 2 A, or 1 A. By the counts of the
            // cooling test a full cycle takes 11 + 21 = 32 ticks, so 60 ticks reach well into a
            // second one.
            p.FieldCurrent = 3.0;  // above every forcing level of the table
            for (int i = 0; i < 60; ++i) DeviceTick(p);  // forcing, cooling, forcing again
            EXPECT_TRUE(p.LcRun.ForcingActive);
            EXPECT_GE(p.LcRun.ForcingMultiplier, 1);
            EXPECT_TRUE(AllFinite(p.LcRun)) << forcing << " " << overExc;
            EXPECT_TRUE(std::isfinite(p.LcInternal.Voltage.Output));
            EXPECT_GE(p.LcRun.ControlSignal, 0.2);
            EXPECT_LE(p.LcRun.ControlSignal, 4.5);
        }
    }
}

// ---- over-excitation ------------------------------------------------------------------

namespace {

Plant OverExcPlant()
{
    Plant p = RunningPlant();  // rated field current 2
    p.LcParam.OverExcLimitPlate = true;
    p.LcParam.OverExcRatio = 1.1;  // level 2.2 A
    p.LcParam.OverExcTime = 2.0;   // 20 ticks
    // Keeps forcing out of these tests: their currents stay at or below 2.5 A, far under 6 A.
    p.LcParam.ForcingRatio = 3.0;  // forcing above 6 A
    p.LcRun.VoltageSetpoint = 300.0;
    return p;
}

}  // namespace

TEST(OverExcitation, PullsTheSetpointFromThe21stTick)
{
    Plant p = OverExcPlant();
    p.FieldCurrent = 2.5;
    for (int i = 0; i < 21; ++i) LimiterTick(p);  // ticks 0 .. 20 after the start
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 300.0);
    EXPECT_TRUE(p.LcInternal.OverExcTiming);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmNone);

    LimiterTick(p);  // tick 21: limiting from its first sub-step, pulled in the other four
    EXPECT_TRUE(p.LcInternal.OverExcLimiting);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmOverExcitation);
    // Each sub-step pulls 0.1, so four of them take 300 to 299.6. The tolerance is needed because
    // 0.1 has no exact binary form and the error adds up.
    EXPECT_NEAR(p.LcRun.VoltageSetpoint, 299.6, 1e-9);
    EXPECT_FALSE(p.LcRun.RaiseBlocked);  // over-excitation pulls, it does not block

    p.FieldCurrent = 2.1;
    RunLimiters(p);  // the sub-step that sees the current drop still pulls
    EXPECT_NEAR(p.LcRun.VoltageSetpoint, 299.5, 1e-9);
    EXPECT_FALSE(p.LcInternal.OverExcLimiting);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmNone);
    RunLimiters(p);
    EXPECT_NEAR(p.LcRun.VoltageSetpoint, 299.5, 1e-9);
}

TEST(OverExcitation, TimingStartsOnlyAboveTheLevel)
{
    Plant p = OverExcPlant();
    p.FieldCurrent = 2.2;  // at the level
    LimiterTick(p);
    EXPECT_FALSE(p.LcInternal.OverExcTiming);
    p.FieldCurrent = 2.21;
    LimiterTick(p);
    EXPECT_TRUE(p.LcInternal.OverExcTiming);
}

TEST(OverExcitation, TimingRestartsWhenTheCurrentDropsFirst)
{
    Plant p = OverExcPlant();
    p.FieldCurrent = 2.5;
    // Fifteen ticks are too few to limit. If the drop to 2.0 A did not reset the timer, the old
    // start time would run out during the next 21 ticks and the setpoint would already be lower.
    for (int i = 0; i < 15; ++i) LimiterTick(p);
    p.FieldCurrent = 2.0;
    LimiterTick(p);
    EXPECT_FALSE(p.LcInternal.OverExcTiming);
    p.FieldCurrent = 2.5;
    for (int i = 0; i < 21; ++i) LimiterTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 300.0);  // a fresh 20-tick delay
    LimiterTick(p);
    EXPECT_LT(p.LcRun.VoltageSetpoint, 300.0);
}

TEST(OverExcitation, PlateOffFreezesStateAndAlarm)
{
    Plant p = OverExcPlant();
    p.FieldCurrent = 2.5;
    for (int i = 0; i < 22; ++i) LimiterTick(p);
    ASSERT_TRUE(p.LcInternal.OverExcLimiting);
    const double ugr = p.LcRun.VoltageSetpoint;
    p.LcParam.OverExcLimitPlate = false;
    // A current of 0 would end the limiting if the limiter still ran; with the plate off it is
    // skipped entirely, so its state and alarm stay as they were.
    p.FieldCurrent = 0.0;
    LimiterTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, ugr);
    EXPECT_TRUE(p.LcInternal.OverExcLimiting);
    EXPECT_EQ(p.LcRun.Alarm, kLcAlarmOverExcitation);
}

TEST(OverExcitation, PullStopsAtZero)
{
    Plant p = OverExcPlant();
    p.LcRun.VoltageSetpoint = 0.25;
    p.FieldCurrent = 2.5;
    // The 22nd tick pulls four times and the 23rd five times. Nine pulls of 0.1 would take 0.25 to
    // -0.65, so the exact 0 shows the clamp.
    for (int i = 0; i < 23; ++i) LimiterTick(p);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 0.0);
}

// ---- under-excitation and stator current -------------------------------------------

struct LineCase {
    const char* Name;
    bool Plate;
    int Breaker;
    double P, Q;
    bool Active;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }

class UnderExcitation : public ::testing::TestWithParam<LineCase> {};

TEST_P(UnderExcitation, BlocksLoweringBeyondTheLimitLine)
{
    const LineCase c = GetParam();
    Plant p = RunningPlant();
    p.LcParam.UnderExcLimitPlate = c.Plate;
    p.LcParam.UnderExcQ1 = 20.0;
    p.LcParam.UnderExcQ2 = 40.0;
    p.LcRun.BreakerClosed = c.Breaker;
    p.ActivePower = c.P;
    p.ReactivePower = c.Q;
    p.LcRun.VoltageSetpoint = 300.0;
    // Starting from the opposite of the expected value proves that the limiter both sets and
    // clears the block, not just that it leaves it alone.
    p.LcRun.LowerBlocked = !c.Active;
    RunLimiters(p);
    EXPECT_EQ(p.LcRun.LowerBlocked, c.Active) << c.Name;
    EXPECT_EQ(p.LcRun.Alarm, c.Active ? kLcAlarmUnderExcitation : kLcAlarmNone) << c.Name;
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 300.0) << c.Name;
    EXPECT_FALSE(p.LcRun.RaiseBlocked) << c.Name;
}

// The rows fit a limit of |20 + 0.1 P|: 30 at P = 100 and 20 at no load. At P = -300 the sum is
// -10, folded to 10, so a Q of -15 lies beyond the line and -5 inside it.
INSTANTIATE_TEST_SUITE_P(Table, UnderExcitation,
                         ::testing::Values(LineCase{"on the line", true, 1, 100, -30, false},
                                           LineCase{"beyond the line", true, 1, 100, -30.1, true},
                                           LineCase{"no load", true, 1, 0, -21, true},
                                           LineCase{"line folded by abs", true, 1, -300, -15, true},
                                           LineCase{"inside the folded line", true, 1, -300, -5, false},
                                           LineCase{"plate off", false, 1, 100, -50, false},
                                           LineCase{"breaker open", true, 0, 100, -50, false},
                                           LineCase{"over-excited", true, 1, 100, 50, false}));

class StatorCurrent : public ::testing::TestWithParam<LineCase> {};

TEST_P(StatorCurrent, PullsTheSetpointAndBlocksRaiseBeyondTheLimitLine)
{
    const LineCase c = GetParam();
    Plant p = RunningPlant();
    p.LcParam.StatorLimitPlate = c.Plate;
    p.LcParam.StatorLimitQ1 = 20.0;
    p.LcParam.StatorLimitQ2 = 40.0;
    p.LcRun.BreakerClosed = c.Breaker;
    p.ActivePower = c.P;
    // Negating Q lets this table use the same numbers as the under-excitation one: the row with
    // -30.1 tests +30.1 against a limit of 30.
    p.ReactivePower = -c.Q;  // the stator line is on the over-excited side
    p.LcRun.VoltageSetpoint = 300.0;
    // Unlike over-excitation there is no delay: each of the two calls takes 1.0 off, giving 298.
    RunLimiters(p);
    RunLimiters(p);
    EXPECT_EQ(p.LcInternal.StatorActive, c.Active) << c.Name;
    EXPECT_EQ(p.LcRun.RaiseBlocked, c.Active) << c.Name;
    EXPECT_EQ(p.LcRun.Alarm, c.Active ? kLcAlarmStatorCurrent : kLcAlarmNone) << c.Name;
    EXPECT_EQ(p.LcRun.VoltageSetpoint, c.Active ? 298.0 : 300.0) << c.Name;
    EXPECT_FALSE(p.LcRun.LowerBlocked) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, StatorCurrent,
                         ::testing::Values(LineCase{"on the line", true, 1, 100, -30, false},
                                           LineCase{"beyond the line", true, 1, 100, -30.1, true},
                                           LineCase{"plate off", false, 1, 100, -50, false},
                                           LineCase{"breaker open", true, 0, 100, -50, false},
                                           LineCase{"under-excited", true, 1, 100, 50, false}));
