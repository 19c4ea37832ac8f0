/*
 * Drives the synchronizer's functions on a simulated plant and checks the flags, numbers and alarm
 * texts they leave behind. Generator and bus values are measured into TqRun, the control step
 * reads TqRun and sets requests in TqInternal, and the pulse step turns requests into the raise
 * and lower commands in TsRun and LcRun, or the breaker QF1 is closed. Tests that call ControlStep
 * alone must therefore measure first or write TqRun themselves, while SynchronizerTask runs the
 * whole chain. Pulses and the angle estimate are timed by SimTickCount, which a test advances
 * itself when time has to pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "synchronizer/test_support.h"
#include "synchronizer/control.h"

using namespace gl;
using namespace gl::test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Looks at the requests alone, not at commands or pulses, so it can be false while a raise command
// is still on.
bool AnyRequest(const Plant& p)
{
    const TqInternalState& s = p.TqInternal;
    return s.SpeedRaiseRequest || s.SpeedLowerRequest || s.VoltageRaiseRequest || s.VoltageLowerRequest;
}

// One tick of the synchronizer alone: its sub-steps, then the tick advances.
void SyncTick(Plant& p)
{
    // All sub-steps of a tick must see the same SimTickCount, so the counter moves only after the
    // loop.
    for (int i = 0; i < kSubStepsPerTick; ++i) SynchronizerTask(p);
    ++p.SimTickCount;
}

}  // namespace

// --- work modes and the standing-still states --------------------------------

TEST(TqWorkMode, OnlyAutomaticClosesAndOnlyWhenBothMatched)
{
    struct Case {
        int Mode;
        double UgOffset;     // UG - US
        bool Closes;
        int VoltMatching;
    };
    const Case cases[] = {
        {0, 0.5, false, 0},   // manual: no matching decisions at all
        {1, 0.5, false, 0},   // semi-automatic: matches, never closes
        {2, 0.5, true, 0},    // automatic, matched, angle at the closing point
        {2, -0.5, false, 1},  // automatic, voltage still low: no close
        {3, 0.5, false, 0},   // unknown mode: nothing
        {-1, 0.5, false, 0},
    };
    // A fresh plant for each row, because a close or a request left by one row would carry over
    // into the next.
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        p.TqParam.WorkMode = c.Mode;
        // Written straight into TqRun. It survives because SetPhase refreshes the angle and the
        // system side but not UG, and ControlStep does not measure.
        p.TqRun.UG = kUs + c.UgOffset;
        // The automatic row closes at this angle, so in the other rows only the mode or the low
        // voltage can hold the breaker open.
        SetPhase(p, 357.0);
        ControlStep(p);
        EXPECT_EQ(p.QF1Closed, c.Closes) << "mode " << c.Mode;
        EXPECT_EQ(p.TqRun.VoltMatching, c.VoltMatching) << "mode " << c.Mode;
        if (c.Mode == 1 || c.Mode == 2) {
            EXPECT_EQ(p.TqRun.FreqMatching, 0);
        }
    }
}

TEST(TqWorkMode, SemiAutomaticNeverClosesOverAWholeSweep)
{
    Plant p = ReadyPlant();
    p.TqParam.WorkMode = 1;
    // One plant is carried through the full circle in steps of 1 degree, both ends included, with
    // voltage and frequency matched throughout. The closing window is thus crossed under
    // conditions in which automatic mode would close.
    for (int a = 0; a <= 360; ++a) {
        SetPhase(p, a);
        ControlStep(p);
    }
    EXPECT_FALSE(p.QF1Closed);
}

TEST(TqStandStill, StoppedOrClosedClearsRequestsButLeavesPulses)
{
    // Covers both ways into the standing-still state: the synchronizer switched off, and the
    // breaker closed by something other than the synchronizer.
    for (const bool stopByBreaker : {false, true}) {
        Plant p = ReadyPlant();
        p.TqRun.UG = kUs - 1.0;  // voltage raise wanted
        UpdateMeasurements(p);
        ControlStep(p);          // decides: raise voltage
        // A control step generates pulses from the requests it finds and decides afterwards, so a
        // new request reaches the command flag only in the following step.
        ControlStep(p);          // starts the pulse
        ASSERT_TRUE(p.TqInternal.VoltageRaiseRequest);
        ASSERT_TRUE(p.LcRun.Raise);
        if (stopByBreaker) p.QF1Closed = true;
        else p.TqRun.Running = 0;
        ControlStep(p);
        EXPECT_FALSE(AnyRequest(p));
        EXPECT_EQ(p.TqRun.FreqMatching, 0);
        EXPECT_EQ(p.TqRun.VoltMatching, 0);
        // BreakerClosed is refreshed by the control step even while standing still, and it tells
        // the two causes apart.
        EXPECT_EQ(p.TqRun.BreakerClosed, stopByBreaker ? 1 : 0);
        EXPECT_TRUE(p.LcRun.Raise) << "the command flag is left on";
        // The pulse stays active because the standing-still path does not run the pulse step. A
        // close made by the synchronizer itself behaves differently and ends its pulses.
        EXPECT_TRUE(p.TqInternal.Pulse[kVoltageRaiseChannel].Active);
    }
}

TEST(TqStandStill, OpeningTheBreakerAgainResumesWithoutReset)
{
    Plant p = ReadyPlant();
    p.QF1Closed = true;
    ControlStep(p);
    // With the breaker closed the angle is forced to 0, so the later part starts from a state that
    // really was standing still.
    UpdateMeasurements(p);
    EXPECT_EQ(p.TqRun.PhaseAngle, 0.0);
    p.QF1Closed = false;
    // Semi-automatic mode matches but cannot close, so the breaker stays open while the resumed
    // decision is checked.
    p.TqParam.WorkMode = 1;
    // 49.0 Hz is slower than the system and so calls for a raise, yet it lies above the 48 Hz
    // blocking limit, which would otherwise suppress the decision.
    p.GeneratorFrequency = 49.0;
    // Needed to carry the new frequency into TqRun.FG. UpdateMeasurements does not do this, and
    // the decision would otherwise still see the old value.
    MeasureGeneratorSide(p);
    UpdateMeasurements(p);
    ControlStep(p);
    EXPECT_EQ(p.TqRun.BreakerClosed, 0);
    EXPECT_TRUE(p.TqInternal.SpeedRaiseRequest);
}

// --- blocking ------------------------------------------------------------------

TEST(TqBlocking, EachLimitBlocksWithItsAlarmAndEqualityDoesNot)
{
    // The member pointer lets one loop test four different measurements. Alarm is both the
    // expected alarm number and the index of its text in kTqAlarmTexts.
    struct Case {
        const char* Name;
        double T_TQRUNDATA::*Field;
        double Value;       // beyond the limit
        double AtLimit;
        int Alarm;
    };
    // The comparisons are strict: voltages from 40 to 65 and frequencies from 48 to 52 pass with
    // both ends included, so 65.0 is accepted and 65.01 blocks.
    const Case cases[] = {
        {"UG over", &T_TQRUNDATA::UG, 65.01, 65.0, 3},   {"UG under", &T_TQRUNDATA::UG, 39.99, 40.0, 4},
        {"FG over", &T_TQRUNDATA::FG, 52.01, 52.0, 5},   {"FG under", &T_TQRUNDATA::FG, 47.99, 48.0, 6},
        {"US over", &T_TQRUNDATA::US, 65.01, 65.0, 7},   {"US under", &T_TQRUNDATA::US, 39.99, 40.0, 8},
        {"FS over", &T_TQRUNDATA::FS, 52.01, 52.0, 9},   {"FS under", &T_TQRUNDATA::FS, 47.99, 48.0, 10},
    };
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        // The limit value is tried first on the same plant, so the blank slot 2 proves that
        // equality posts nothing before the value beyond the limit is tried.
        p.TqRun.*c.Field = c.AtLimit;
        EXPECT_FALSE(CheckBlocking(p)) << c.Name;
        EXPECT_EQ(p.TqInternal.TqAlarmList[2], " ") << c.Name;
        p.TqRun.*c.Field = c.Value;
        EXPECT_TRUE(CheckBlocking(p)) << c.Name;
        EXPECT_EQ(p.TqInternal.BlockingAlarm, c.Alarm) << c.Name;
        EXPECT_EQ(p.TqInternal.TqAlarmList[2], kTqAlarmTexts[c.Alarm]) << c.Name;
    }
}

// Two limits are broken at once. The test for low UG comes before the one for high FS, so it alone
// posts, and slot 1 stays blank because the checks stop at the first failure.
TEST(TqBlocking, FirstFailingTestWinsAndOnlyItsAlarmIsPosted)
{
    Plant p = ReadyPlant();
    p.TqRun.FS = 60.0;   // test 7
    p.TqRun.UG = 30.0;   // test 2
    EXPECT_TRUE(CheckBlocking(p));
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "UG低压");
    EXPECT_EQ(p.TqInternal.TqAlarmList[1], " ");
}

TEST(TqBlocking, BlockKeepsRequestsAndPulsesGoingButMakesNoDecision)
{
    Plant p = ReadyPlant();
    p.TqRun.UG = kUs - 1.0;
    UpdateMeasurements(p);
    ControlStep(p);
    ASSERT_TRUE(p.TqInternal.VoltageRaiseRequest);
    // The generator voltage now drops below its limit, with the angle at the
    // closing point: the request stays, the pulse starts, nothing closes.
    p.TqRun.UG = 39.0;
    SetPhase(p, 358.0);
    ControlStep(p);
    EXPECT_TRUE(p.TqInternal.VoltageRaiseRequest);
    EXPECT_TRUE(p.LcRun.Raise);
    EXPECT_FALSE(p.QF1Closed);
    // Still the value from the first control step, since a blocked step skips the matching
    // decision instead of clearing its result.
    EXPECT_EQ(p.TqRun.VoltMatching, 1);
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "UG低压");
}

// --- alarm list ----------------------------------------------------------------

TEST(TqAlarms, PersistingAlarmTakesOneSlotAndNewOnesShiftTheOldestOut)
{
    Plant p;
    // A new plant holds empty strings, whereas a free slot is marked by a single space, so the
    // list has to be reset before slots can be compared with blank.
    ResetAlarms(p);
    for (int i = 0; i < 5; ++i) PostAlarm(p, kTqAlarmUsUnderVoltage);
    EXPECT_EQ(p.TqInternal.TqAlarmList[0], " ");
    EXPECT_EQ(p.TqInternal.TqAlarmList[1], " ");
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "US低压");

    // A new alarm enters at slot 2 and pushes the others down by one. After these posts the list
    // reads US低压, UG过压, UG低频 from slot 0 to slot 2, and the repeated US alarm moves nothing.
    PostAlarm(p, kTqAlarmUgOverVoltage);
    PostAlarm(p, kTqAlarmUgUnderFrequency);
    PostAlarm(p, kTqAlarmUsUnderVoltage);  // already listed: no change
    EXPECT_EQ(p.TqInternal.TqAlarmList[0], "US低压");
    EXPECT_EQ(p.TqInternal.TqAlarmList[1], "UG过压");
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "UG低频");

    // With all three slots in use the oldest entry, US低压 in slot 0, falls out.
    PostAlarm(p, kTqAlarmUsOverFrequency);
    EXPECT_EQ(p.TqInternal.TqAlarmList[0], "UG过压");
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "US超频");

    PostAlarm(p, kTqAlarmBlank);  // no blank slot left: the blank entry shifts in like any other
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], " ");
    // The two indices just outside the ends of the text table. The list stays UG低频, US超频, blank,
    // as the blank post left it.
    PostAlarm(p, -1);
    PostAlarm(p, kTqAlarmTextCount);
    EXPECT_EQ(p.TqInternal.TqAlarmList[1], "US超频") << "an index outside the table posts nothing";
}

TEST(TqAlarms, RotationShowsEachAlarmInTurnAndHoldsASingleOne)
{
    struct Case {
        std::vector<int> Posted;
        std::vector<std::string> Shown;  // AlarmText after each of successive rotations
    };
    // Rotations visit slots 1, 2, 0, 1, 2 and so on. A blank slot 0 or 1 leaves the line as it is;
    // only slot 2 can blank it. With two alarms the list is blank, UG过压, US低压, so the third
    // rotation meets the blank slot 0 and US低压 stays for another turn.
    const Case cases[] = {
        // The first rotation looks at slot 1; a blank slot 2 blanks the line.
        {{}, {"", " ", " ", " "}},
        {{kTqAlarmUsUnderVoltage}, {"", "US低压", "US低压", "US低压", "US低压"}},
        {{kTqAlarmUgOverVoltage, kTqAlarmUsUnderVoltage}, {"UG过压", "US低压", "US低压", "UG过压", "US低压"}},
        {{kTqAlarmUgOverVoltage, kTqAlarmUsUnderVoltage, kTqAlarmUsOverFrequency},
         {"US低压", "US超频", "UG过压", "US低压", "US超频"}},
    };
    for (const Case& c : cases) {
        Plant p;
        ResetAlarms(p);
        for (int a : c.Posted) PostAlarm(p, a);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < c.Shown.size(); ++i) {
            RotateAlarmText(p);
            shown.push_back(p.TqRun.AlarmText);
        }
        EXPECT_EQ(shown, c.Shown) << c.Posted.size() << " alarms";
    }
}

// A reset clears the list but not the displayed line, so the old text remains visible until the
// rotation reaches the blank slot 2.
TEST(TqAlarms, ResetBlanksTheListAndTheLineFollowsAtSlotTwo)
{
    Plant p;
    EXPECT_EQ(p.TqInternal.TqAlarmList[0], "") << "empty until the screen is created";
    ResetAlarms(p);
    PostAlarm(p, kTqAlarmUgOverVoltage);
    // Visits slots 1, 2 and 0. Slot 2 puts the text on the line, and the blank slot 0 leaves it
    // there.
    for (int i = 0; i < 3; ++i) RotateAlarmText(p);
    ASSERT_EQ(p.TqRun.AlarmText, "UG过压");
    ResetAlarms(p);
    for (const std::string& s : p.TqInternal.TqAlarmList) EXPECT_EQ(s, " ");
    RotateAlarmText(p);  // slot 1
    EXPECT_EQ(p.TqRun.AlarmText, "UG过压");
    RotateAlarmText(p);  // slot 2, blank
    EXPECT_EQ(p.TqRun.AlarmText, " ");
    EXPECT_EQ(p.TqInternal.AlarmCursor, 2);
}

TEST(TqAlarms, BlockingAfterResetShowsTheNewAlarmOnly)
{
    Plant p = ReadyPlant();
    p.GenBus.Phase[0].Magnitude = 30.0 * 3.8;  // US 30, below its limit of 40
    UpdateMeasurements(p);
    // The fault persists, so each step finds the same alarm. Repeats are ignored, and the two
    // older slots must stay blank.
    for (int i = 0; i < 20; ++i) ControlStep(p);
    EXPECT_EQ(p.TqInternal.TqAlarmList[0], " ");
    EXPECT_EQ(p.TqInternal.TqAlarmList[1], " ");
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "US低压");
    // Two rotations are needed because the first looks at slot 1 and the alarm sits in slot 2.
    RotateAlarmText(p);
    RotateAlarmText(p);
    EXPECT_EQ(p.TqRun.AlarmText, "US低压");
}

// --- matching requests ---------------------------------------------------------

TEST(TqMatching, FrequencyIsDrivenIntoTheBandAboveTheSystem)
{
    struct Case {
        double Fg, Fs, Allowed;
        bool Raise, Lower;
        int Matching;
    };
    // Matched means that FG minus FS lies from 0.1 up to the allowed difference, both ends
    // included; below that raises, above it lowers. The pair 0.1 and 0.0 is used for the lower
    // edge because 50.1 - 50.0 does not give exactly 0.1 in floating point.
    const Case cases[] = {
        {49.5, 50.0, 0.3, true, false, 1},   // slower than the system
        {50.0, 50.0, 0.3, true, false, 1},   // equal
        {50.05, 50.0, 0.3, true, false, 1},  // faster by less than 0.1
        {0.1, 0.0, 0.3, false, false, 0},    // exactly 0.1 faster: matched
        {0.1, 0.0, 0.1, false, false, 0},    // ... also with the band at 0.1
        {50.2, 50.0, 0.3, false, false, 0},
        {50.5, 50.0, 0.3, false, true, 1},   // too fast
        {50.2, 50.0, 0.05, false, true, 1},  // a band below 0.1 can never be met
    };
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        p.TqRun.FG = c.Fg;
        p.TqRun.FS = c.Fs;
        p.TqParam.AllowedFreqDiff = c.Allowed;
        // Called directly, so blocking plays no part. That is why frequencies near zero can be
        // used here.
        UpdateMatchingRequests(p);
        EXPECT_EQ(p.TqInternal.SpeedRaiseRequest, c.Raise) << c.Fg << " vs " << c.Fs;
        EXPECT_EQ(p.TqInternal.SpeedLowerRequest, c.Lower) << c.Fg << " vs " << c.Fs;
        EXPECT_EQ(p.TqRun.FreqMatching, c.Matching) << c.Fg << " vs " << c.Fs;
    }
}

TEST(TqMatching, VoltageHasNoMinimumDifference)
{
    struct Case {
        double Ug, Us, Allowed;
        bool Raise, Lower;
        int Matching;
    };
    // Matched means that UG minus US lies from 0 up to the allowed difference. With an allowed
    // difference of 0 only equal voltages match, so 51.5 against 51.0 already lowers.
    const Case cases[] = {
        {51.0, 51.0, 2.0, false, false, 0},   // equal counts as matched
        {51.0, 51.01, 2.0, true, false, 1},   // any shortfall raises
        {53.0, 51.0, 2.0, false, false, 0},   // exactly the allowed difference
        {53.5, 51.0, 2.0, false, true, 1},
        {51.5, 51.0, 0.0, false, true, 1},
    };
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        p.TqRun.UG = c.Ug;
        p.TqRun.US = c.Us;
        p.TqParam.AllowedVoltageDiff = c.Allowed;
        UpdateMatchingRequests(p);
        EXPECT_EQ(p.TqInternal.VoltageRaiseRequest, c.Raise) << c.Ug << " vs " << c.Us;
        EXPECT_EQ(p.TqInternal.VoltageLowerRequest, c.Lower) << c.Ug << " vs " << c.Us;
        EXPECT_EQ(p.TqRun.VoltMatching, c.Matching) << c.Ug << " vs " << c.Us;
    }
}

TEST(TqMatching, BothMatchedIsReportedOnlyWhenNeitherActs)
{
    Plant p = ReadyPlant();
    EXPECT_TRUE(UpdateMatchingRequests(p));
    p.TqRun.FG = 50.0;
    EXPECT_FALSE(UpdateMatchingRequests(p));
    p.TqRun.FG = 50.2;
    p.TqRun.US = p.TqRun.UG + 0.1;
    EXPECT_FALSE(UpdateMatchingRequests(p));
}

// --- pulses --------------------------------------------------------------------

TEST(TqPulses, WidthFollowsPeriodAndFactorAndDegenerateSettingsStaySound)
{
    struct Case {
        double Period, Factor;
        uint32_t Width;
    };
    // The width is period x 10 / (1 + factor), cut to a whole number: 3.0 and 2.0 give 30 / 3 =
    // 10, and 2.5 and 3.0 give 25 / 4 = 6.25, hence 6. Converting a NaN or an out-of-range double
    // to uint32_t is undefined in C++, so the width must be limited before the cast: to 0 at the
    // bottom and 4294967295 at the top.
    const Case cases[] = {
        {3.0, 2.0, 10u},
        {3.0, 0.0, 30u},     // factor 0: the whole period
        {1.0, -0.5, 20u},    // a factor between -1 and 0 lengthens the pulse
        {2.5, 3.0, 6u},      // truncated toward zero
        {3.0, -1.0, 0u},     // no divisor: the shortest pulse
        {3.0, -5.0, 0u},
        {3.0, kNaN, 0u},
        {kNaN, 1.0, 0u},
        {-3.0, 1.0, 0u},     // a negative period gives no negative width
        {1e12, 0.0, 4294967295u},
        {kInf, 0.0, 4294967295u},
        {0.0, 0.0, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PulseWidthTicks(c.Period, c.Factor), c.Width) << c.Period << " / " << c.Factor;
}

namespace {

// Runs one channel through ticks with its request held and returns the
// command as each tick ends.
std::vector<bool> SpeedRaiseTrace(double period, double factor, int ticks, uint32_t startTick = 1000)
{
    Plant p;
    p.TqParam.SpeedPulsePeriod = period;
    p.TqParam.SpeedPulseFactor = factor;
    // Set by hand and never refreshed, since no control step runs here that could change the
    // request.
    p.TqInternal.SpeedRaiseRequest = true;
    p.SimTickCount = startTick;
    std::vector<bool> on;
    for (int t = 0; t < ticks; ++t) {
        // Repeated calls within one tick must not advance the cycle, because only SimTickCount
        // counts as time.
        for (int i = 0; i < 5; ++i) GeneratePulses(p);
        on.push_back(p.TsRun.Raise);
        ++p.SimTickCount;
    }
    return on;
}

// Expands run lengths into one entry per tick, so the pairs 11 on and 20 off become the 31 entries
// of one full cycle.
std::vector<bool> Expected(std::initializer_list<std::pair<int, bool>> runs)
{
    std::vector<bool> v;
    for (auto [n, on] : runs) v.insert(v.end(), static_cast<std::size_t>(n), on);
    return v;
}

}  // namespace

// In the last trace the counter starts at 4294967290 and reaches 0 after six ticks, in the middle
// of the first 11-tick pulse. Elapsed time taken as an unsigned difference still comes out right
// there, so the pulse keeps its full length.
TEST(TqPulses, CommandIsOnForWidthPlusOneTicksInEveryPeriod)
{
    // Period 3 (30 ticks), factor 2: on through elapsed 10, a new cycle once
    // elapsed exceeds 30, that is every 31 ticks.
    EXPECT_EQ(SpeedRaiseTrace(3.0, 2.0, 62 + 5), Expected({{11, true}, {20, false}, {11, true}, {20, false}, {5, true}}));
    // Factor 0: the pulse covers the whole period, the next cycle starts in
    // the very tick it ends.
    EXPECT_EQ(SpeedRaiseTrace(3.0, 0.0, 70), Expected({{70, true}}));
    // No usable divisor: the starting tick only, then silence to the period's end.
    EXPECT_EQ(SpeedRaiseTrace(3.0, -1.0, 35), Expected({{1, true}, {30, false}, {1, true}, {3, false}}));
    // The tick counter wrapping in mid-cycle changes nothing.
    EXPECT_EQ(SpeedRaiseTrace(3.0, 2.0, 35, 4294967290u), Expected({{11, true}, {20, false}, {4, true}}));
}

TEST(TqPulses, DroppingTheRequestEndsThePulseAtOnce)
{
    Plant p;
    p.TqParam.VoltagePulsePeriod = 2.0;
    p.TqParam.VoltagePulseFactor = 0.0;
    p.TqInternal.VoltageLowerRequest = true;
    GeneratePulses(p);
    ASSERT_TRUE(p.LcRun.Lower);
    // Period 2.0 with factor 0 gives a pulse of 20 ticks. Only 3 have passed, so nothing but the
    // dropped request can end it.
    p.SimTickCount += 3;
    p.TqInternal.VoltageLowerRequest = false;
    GeneratePulses(p);
    EXPECT_FALSE(p.LcRun.Lower);
    EXPECT_FALSE(p.TqInternal.Pulse[kVoltageLowerChannel].Active);
    p.TqInternal.VoltageLowerRequest = true;
    GeneratePulses(p);
    EXPECT_TRUE(p.LcRun.Lower) << "a new request starts a new cycle at once";
    // The cycle is timed from the new request, not from the one that was cut short.
    EXPECT_EQ(p.TqInternal.Pulse[kVoltageLowerChannel].StartTick, p.SimTickCount);
}

TEST(TqPulses, EachChannelDrivesItsOwnCommand)
{
    // Listed in channel order, like the flags below: speed raise, speed lower, voltage raise,
    // voltage lower. The pulse channel constants index the same order.
    bool TqInternalState::*requests[] = {&TqInternalState::SpeedRaiseRequest, &TqInternalState::SpeedLowerRequest,
                                         &TqInternalState::VoltageRaiseRequest,
                                         &TqInternalState::VoltageLowerRequest};
    for (int c = 0; c < kTqPulseChannelCount; ++c) {
        Plant p;
        // The two periods differ so that the width shows which one a channel used: 10 ticks for
        // the speed pair, 40 for the voltage pair.
        p.TqParam.SpeedPulsePeriod = 1.0;
        p.TqParam.VoltagePulsePeriod = 4.0;
        p.TqInternal.*requests[c] = true;
        GeneratePulses(p);
        const bool flags[] = {p.TsRun.Raise, p.TsRun.Lower, p.LcRun.Raise, p.LcRun.Lower};
        for (int f = 0; f < kTqPulseChannelCount; ++f) EXPECT_EQ(flags[f], f == c) << "channel " << c;
        EXPECT_EQ(p.TqInternal.Pulse[c].Width, c < 2 ? 10u : 40u);
    }
}

// --- measurements ----------------------------------------------------------------

TEST(TqMeasurements, ScalesAndPhaseAngleWrap)
{
    Plant p = ReadyPlant();
    EXPECT_DOUBLE_EQ(p.TqRun.US, kSystemPhaseVolts / 3.8);
    EXPECT_DOUBLE_EQ(p.TqRun.UD, p.TqRun.UG - p.TqRun.US);
    EXPECT_DOUBLE_EQ(p.TqRun.FD, 50.2 - 50.0);
    EXPECT_DOUBLE_EQ(p.TqRun.PhaseAngle, 100.0);

    struct Case {
        double Gen, Sys, Angle;
    };
    // The angle is generator minus system, with 360 added when negative: 10 - 350 = -340 becomes
    // 20. A difference of exactly 360 is kept and not folded to 0, so the range includes both
    // ends.
    const Case cases[] = {{10.0, 350.0, 20.0}, {350.0, 10.0, 340.0}, {0.0, 0.0, 0.0}, {360.0, 0.0, 360.0},
                          {359.0, 360.0, 359.0}};
    for (const Case& c : cases) {
        p.GeneratorAngle = c.Gen;
        p.GenBus.Angle = c.Sys;
        UpdateMeasurements(p);
        EXPECT_DOUBLE_EQ(p.TqRun.PhaseAngle, c.Angle) << c.Gen << " - " << c.Sys;
    }
}

TEST(TqMeasurements, GeneratorSideFromTheTerminals)
{
    Plant p;
    p.GeneratorVoltage = 396.0;
    p.GeneratorFrequency = 49.7;
    MeasureGeneratorSide(p);
    // Compared bit for bit. Multiplying in another order, or by one combined factor, may round
    // differently and fail here.
    EXPECT_EQ(p.TqRun.UG, 396.0 * 0.2631578947368421 * 0.57736720554);  // divider first, then to a phase voltage
    EXPECT_EQ(p.TqRun.FG, 49.7);
}

// SynchronizerTask measures the generator side, runs the control step and then updates the
// remaining measurements. A fault on the system side therefore blocks one sub-step later than one
// on the generator side.
TEST(TqMeasurements, GeneratorSideIsReadBeforeTheDecisionAndSystemSideAfterIt)
{
    // The generator voltage jumps above its blocking limit: the same
    // sub-step's decision sees it.
    Plant g = ReadyPlant();
    g.GeneratorVoltage = LineVoltsFor(70.0);
    SynchronizerTask(g);
    EXPECT_EQ(g.TqInternal.BlockingAlarm, kTqAlarmUgOverVoltage);

    // The system voltage jumps above its limit: the decision still sees the
    // previous measurement, the next sub-step's decision the new one.
    Plant s = ReadyPlant();
    s.GenBus.Phase[0].Magnitude = 70.0 * 3.8;
    SynchronizerTask(s);
    EXPECT_FALSE(s.TqInternal.Blocked);
    // The new voltage is already in TqRun although this sub-step's decision did not block on it.
    EXPECT_NEAR(s.TqRun.US, 70.0, 1e-9);
    SynchronizerTask(s);
    EXPECT_EQ(s.TqInternal.BlockingAlarm, kTqAlarmUsOverVoltage);
}

TEST(TqMeasurements, AngleFreezesAtLowFrequencyAndIsZeroWithTheBreakerClosed)
{
    Plant p = ReadyPlant();
    SetPhase(p, 123.0);
    p.GeneratorFrequency = 10.0;
    p.GeneratorAngle = 200.0;
    UpdateMeasurements(p);
    EXPECT_DOUBLE_EQ(p.TqRun.PhaseAngle, 123.0);
    // Back to normal so that the low system frequency is tested alone. Either side being too slow
    // freezes the angle, and a reading of exactly 10 still counts as too slow.
    p.GeneratorFrequency = 50.0;
    p.GenBus.Frequency = 9.0;
    UpdateMeasurements(p);
    EXPECT_DOUBLE_EQ(p.TqRun.PhaseAngle, 123.0);
    // The system frequency is still 9 here, so this also shows that the closed breaker takes
    // precedence over the freeze.
    p.QF1Closed = true;
    UpdateMeasurements(p);
    EXPECT_DOUBLE_EQ(p.TqRun.PhaseAngle, 0.0);
}

TEST(TqMeasurements, AngleRateAndAccelerationPerTickAcrossTheWrap)
{
    Plant p = ReadyPlant();
    p.SimTickCount += 5;  // after a gap the estimate starts from the next sample
    // Relative angle 350, 352.5, 355.5, 359, 3, 7.5 (rate 2.5, 3, 3.5, 4, 4.5:
    // acceleration 0.5 degrees per tick squared), sampled once per tick
    // however many sub-steps run.
    const double angles[] = {350.0, 352.5, 355.5, 359.0, 3.0, 7.5};
    // From 359 to 3 the plain difference is -356, which must count as +4. The first sample gives
    // no rate and the second no acceleration, since each needs an earlier value to compare with.
    const double rates[] = {0.0, 2.5, 3.0, 3.5, 4.0, 4.5};
    const double accelerations[] = {0.0, 0.0, 0.5, 0.5, 0.5, 0.5};
    for (int t = 0; t < 6; ++t) {
        // Repeats within one tick must not be taken as new samples, or the rate would drop to 0
        // while the angle stands still between ticks.
        for (int i = 0; i < 5; ++i) SetPhase(p, angles[t]);
        EXPECT_NEAR(p.TqRun.AngleRate, rates[t], 1e-9) << "tick " << t;
        EXPECT_NEAR(p.TqRun.AngleAcceleration, accelerations[t], 1e-9) << "tick " << t;
        ++p.SimTickCount;
    }
    // A generator falling behind gives a negative rate, across the wrap too.
    SetPhase(p, 1.0);
    EXPECT_NEAR(p.TqRun.AngleRate, -6.5, 1e-9);
}

TEST(TqMeasurements, AngleEstimateStartsAfreshWhenTheAngleIsNotMeasured)
{
    const char* reasons[] = {"breaker", "frequency", "gap"};
    for (const char* why : reasons) {
        Plant p = ReadyPlant();
        // Samples of 100, 102 and 104 degrees establish a rate of 2. The jump to 200 that follows
        // would read as 96 degrees per tick if the old sample were still used.
        for (int t = 0; t < 3; ++t) {
            SetPhase(p, 100.0 + 2.0 * t);
            ++p.SimTickCount;
        }
        ASSERT_NEAR(p.TqRun.AngleRate, 2.0, 1e-9);
        // Makes the comparisons below compare text; two const char pointers would be compared by
        // address.
        const std::string w = why;
        if (w == "breaker") p.QF1Closed = true;
        if (w == "frequency") p.GeneratorFrequency = 5.0;
        if (w == "gap") p.SimTickCount += 10;
        SetPhase(p, 200.0);
        EXPECT_EQ(p.TqRun.AngleRate, 0.0) << why;
        EXPECT_EQ(p.TqRun.AngleAcceleration, 0.0) << why;
        p.QF1Closed = false;
        p.GeneratorFrequency = 50.2;
        // The estimate takes one sample per tick, so the tick has to advance before each new
        // angle. Whether 200 or 201 was the first sample accepted, the step from 201 to 203 gives
        // a rate of 2.
        ++p.SimTickCount;
        SetPhase(p, 201.0);
        ++p.SimTickCount;
        SetPhase(p, 203.0);
        EXPECT_NEAR(p.TqRun.AngleRate, 2.0, 1e-9) << why;
    }
}

// --- closing -------------------------------------------------------------------

TEST(TqClosing, PhaseAngleRuleWindow)
{
    struct Case {
        double ClosingAngle, PhaseAngle;
        bool Closes;
    };
    // The window is 360 minus the closing angle, 5 degrees either side, ends excluded: 30 gives
    // 325 to 335. The angle is not wrapped into the window, so with a closing angle of 0 the
    // values just past in-phase, 0 and 5, do not close although 360 does.
    const Case cases[] = {
        {0.0, 355.0, false}, {0.0, 355.5, true}, {0.0, 360.0, true}, {0.0, 0.0, false},  {0.0, 5.0, false},
        {30.0, 325.0, false}, {30.0, 325.5, true}, {30.0, 334.9, true}, {30.0, 335.0, false},
    };
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        p.TqParam.ClosingAngle = c.ClosingAngle;
        SetPhase(p, c.PhaseAngle);
        TryClose(p);
        EXPECT_EQ(p.QF1Closed, c.Closes) << c.ClosingAngle << " at " << c.PhaseAngle;
    }
}

TEST(TqClosing, TimeLeadRuleWindowUsesRateAndAcceleration)
{
    struct Case {
        double Rate, Acceleration, ClosingTime, PhaseAngle;
        bool Closes;
    };
    // The lead is rate x time + 0.5 x acceleration x time squared, and the window is 360 minus the
    // lead, 15 degrees either side, ends excluded.
    const Case cases[] = {
        {0.0, 0.0, 5.0, 345.0, false},  // no motion: within 15 degrees below 360
        {0.0, 0.0, 5.0, 345.5, true},
        {2.0, 0.0, 5.0, 335.0, false},  // lead 10: window 335 .. 365
        {2.0, 0.0, 5.0, 335.5, true},
        {2.0, 0.0, 5.0, 360.0, true},
        {1.0, 0.4, 5.0, 335.5, true},   // lead 5 + 0.5 x 0.4 x 25 = 10
        {1.0, 0.4, 5.0, 335.0, false},
        {2.0, 0.0, 0.0, 340.0, false},  // no closing time: no lead
    };
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        p.TqParam.SyncMethod = 0;
        p.TqParam.ClosingTime = c.ClosingTime;
        SetPhase(p, c.PhaseAngle);
        // Set after SetPhase, which measures the angle and would overwrite both estimates.
        p.TqRun.AngleRate = c.Rate;
        p.TqRun.AngleAcceleration = c.Acceleration;
        TryClose(p);
        EXPECT_EQ(p.QF1Closed, c.Closes) << c.Rate << "/" << c.Acceleration << " at " << c.PhaseAngle;
    }
}

TEST(TqClosing, TimeLeadClosesAheadOfInPhaseByTheEstimatedLead)
{
    // The generator 0.2 Hz fast turns the phase angle 1.4 degrees per tick;
    // the estimate gives that rate, and with a closing time of 10 ticks the
    // lead is 14 degrees: the close comes as soon as the angle passes 331.
    Plant p = ReadyPlant();
    p.TqParam.SyncMethod = 0;
    p.TqParam.ClosingTime = 10.0;
    double angle = 250.0;
    int ticks = 0;
    // The close is due after about (331 - 250) / 1.4, or 58 ticks. The limit only ends the loop if
    // it never comes.
    while (!p.QF1Closed && ticks < 400) {
        p.GeneratorAngle = angle;
        p.GenBus.Angle = 0.0;
        double seen = 0.0;
        for (int i = 0; i < 5 && !p.QF1Closed; ++i) {
            // Saved before the call because the decision uses the angle measured in the previous
            // sub-step, and once the breaker has closed PhaseAngle reads 0.
            seen = p.TqRun.PhaseAngle;
            SynchronizerTask(p);
        }
        if (p.QF1Closed) {
            EXPECT_GT(seen, 331.0);
            // The angle moves 1.4 per tick, so the first value seen beyond 331 can exceed it by no
            // more than that, with a little room for rounding.
            EXPECT_LT(seen, 331.0 + 1.4 + 1e-9);
        }
        ++p.SimTickCount;
        angle += 1.4;
        ++ticks;
    }
    EXPECT_TRUE(p.QF1Closed);
    EXPECT_EQ(p.TqRun.AngleRate, 0.0) << "the estimate stops once the breaker is closed";
}

TEST(TqClosing, CloseActsLikeTheDeskButtonAndTheSynchronizerThenStandsStill)
{
    Plant p = ReadyPlant();
    SetPhase(p, 357.0);
    SynchronizerTask(p);
    ASSERT_TRUE(p.QF1Closed);
    EXPECT_EQ(p.Desk.CloseEllipse[0], DeskColour::Red);
    EXPECT_EQ(p.Desk.TripEllipse[0], DeskColour::MoneyGreen);
    EXPECT_TRUE(p.Wave.WaveRecording);
    EXPECT_TRUE(p.Wave.WaveFirstSample);
    EXPECT_EQ(p.TqRun.PhaseAngle, 0.0) << "the same sub-step's measurement sees the breaker closed";
    EXPECT_EQ(p.TqRun.BreakerClosed, 0) << "the display copy follows at the next sub-step";

    // Cleared by hand so that a second close, which would set it again, can be noticed.
    p.Wave.WaveFirstSample = false;
    SynchronizerTask(p);
    EXPECT_EQ(p.TqRun.BreakerClosed, 1);
    EXPECT_FALSE(p.Wave.WaveFirstSample) << "no second close";
    EXPECT_FALSE(AnyRequest(p));
}

TEST(TqClosing, PulsesInProgressEndWithTheSynchronizersOwnClose)
{
    // A speed-raise pulse is on when frequency matching is reached at the
    // closing point: the close releases the governor's raise instead of
    // leaving it held for good. Afterwards the synchronizer stands still and
    // leaves the commands to the operator.
    Plant p = ReadyPlant();
    // FG equal to the system frequency asks for a raise. The first step makes the request and the
    // second starts the pulse.
    p.TqRun.FG = 50.0;
    p.GeneratorFrequency = 50.0;
    ControlStep(p);
    ControlStep(p);
    ASSERT_TRUE(p.TsRun.Raise);
    p.GeneratorFrequency = 50.2;
    MeasureGeneratorSide(p);
    SetPhase(p, 357.0);
    ControlStep(p);
    ASSERT_TRUE(p.QF1Closed);
    EXPECT_FALSE(p.TsRun.Raise);
    for (const PULSECHANNEL& ch : p.TqInternal.Pulse) EXPECT_FALSE(ch.Active);
    // Stands for an operator's command given after the close. The sub-steps that follow must leave
    // it alone, since a synchronizer standing still does not write the commands.
    p.LcRun.Lower = true;
    for (int i = 0; i < 40; ++i) SynchronizerTask(p);
    EXPECT_TRUE(p.LcRun.Lower);
}

TEST(TqClosing, BlockAtTheClosingPointPreventsTheClose)
{
    Plant p = ReadyPlant();
    SetPhase(p, 357.0);
    // TryClose is called without the control step's own blocking check, so it has to repeat the
    // test on the latest measurements. The 53 Hz lies above the limit of 52.
    p.TqRun.FS = 53.0;  // system over-frequency, measured after the decision
    TryClose(p);
    EXPECT_FALSE(p.QF1Closed);
    EXPECT_EQ(p.TqInternal.TqAlarmList[2], "US超频");
}

TEST(TqClosing, MatchesAndClosesFromAStandingStart)
{
    // The synchronizer alone against an ideal plant that follows its pulses:
    // each tick a held speed raise adds 0.01 Hz, a held voltage raise 0.1.
    Plant p = ReadyPlant();
    // Reaching the band takes at least 30 ticks of held raise for the frequency, from 49.8 to
    // 50.1, and 30 for the voltage, 3.0 in steps of 0.1.
    p.GeneratorFrequency = 49.8;
    p.GeneratorVoltage = LineVoltsFor(kUs - 3.0);
    int ticks = 0;
    double phase = 200.0;
    while (!p.QF1Closed && ticks < 5000) {
        // Commands are read before the synchronizer runs, so the plant follows the flags left by
        // the previous tick.
        if (p.TsRun.Raise) p.GeneratorFrequency += 0.01;
        if (p.TsRun.Lower) p.GeneratorFrequency -= 0.01;
        if (p.LcRun.Raise) p.GeneratorVoltage += LineVoltsFor(0.1);
        if (p.LcRun.Lower) p.GeneratorVoltage -= LineVoltsFor(0.1);
        // 7 degrees per tick for each hertz of difference, which is 1.4 at 0.2 Hz. The step is far
        // below a full turn, so a single correction keeps the angle from 0 to 360.
        phase += 7.0 * (p.GeneratorFrequency - 50.0);
        if (phase > 360.0) phase -= 360.0;
        if (phase < 0.0) phase += 360.0;
        p.GeneratorAngle = phase;
        p.GenBus.Angle = 0.0;
        SyncTick(p);
        ++ticks;
    }
    ASSERT_TRUE(p.QF1Closed);
    EXPECT_GE(p.TqRun.FD, 0.1 - 1e-9);
    EXPECT_LE(p.TqRun.FD, 0.3);
    EXPECT_GE(p.TqRun.UD, 0.0);
    EXPECT_LE(p.TqRun.UD, 1.0);
    EXPECT_LT(ticks, 2000);
}

// --- degenerate settings -----------------------------------------------------------

TEST(TqDegenerate, NoSettingLeadsToNaNOrInfinity)
{
    struct Case {
        const char* Name;
        void (*Apply)(T_TQPARAM&);
    };
    // Clearing the whole structure also sets the mode to manual, so the first row selects
    // automatic again to keep the matching and closing code in use.
    const Case cases[] = {
        {"all zero", [](T_TQPARAM& s) { s = T_TQPARAM{}; s.WorkMode = 2; }},
        {"factor -1", [](T_TQPARAM& s) { s.SpeedPulseFactor = -1.0; s.VoltagePulseFactor = -1.0; }},
        {"factor -3", [](T_TQPARAM& s) { s.SpeedPulseFactor = -3.0; s.VoltagePulseFactor = -7.0; }},
        {"negative periods", [](T_TQPARAM& s) { s.SpeedPulsePeriod = -2.0; s.VoltagePulsePeriod = -1.0; }},
        {"huge periods", [](T_TQPARAM& s) { s.SpeedPulsePeriod = 1e300; s.VoltagePulseFactor = 1e-300; }},
        {"time lead, huge closing time", [](T_TQPARAM& s) { s.SyncMethod = 0; s.ClosingTime = 1e200; }},
        {"time lead, negative closing time", [](T_TQPARAM& s) { s.SyncMethod = 0; s.ClosingTime = -50.0; }},
    };
    for (const Case& c : cases) {
        Plant p = ReadyPlant();
        c.Apply(p.TqParam);
        // Below the system but inside the blocking limits, and nothing in the loop raises it. The
        // speed raise therefore stays requested, its pulse settings are used throughout, and the
        // breaker never closes to stop the test early.
        p.GeneratorFrequency = 49.0;
        for (int t = 0; t < 300; ++t) {
            // 300 steps of 7.3 degrees make about six turns, so the angle meets the wrap and the
            // closing region repeatedly.
            p.GeneratorAngle = std::fmod(p.GeneratorAngle + 7.3, 360.0);
            SyncTick(p);
        }
        const double values[] = {p.TqRun.US, p.TqRun.UD, p.TqRun.FG, p.TqRun.FS, p.TqRun.FD,
                                 p.TqRun.PhaseAngle, p.TqRun.AngleRate, p.TqRun.AngleAcceleration};
        for (double v : values) EXPECT_TRUE(std::isfinite(v)) << c.Name;
        EXPECT_GE(p.TqRun.PhaseAngle, 0.0) << c.Name;
        EXPECT_LE(p.TqRun.PhaseAngle, 360.0) << c.Name;
    }
}
