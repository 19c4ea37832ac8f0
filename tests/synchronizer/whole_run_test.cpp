// A whole laboratory run through the plant models, the governor, the
// excitation regulator and the synchronizer: run up, build up voltage,
// energise the line from the grid, let the synchronizer match and close 1QF.

#include <gtest/gtest.h>

#include <string>

#include "sim/factory_settings.h"
#include "core/phasor.h"
#include "sim/simulation.h"
#include "excitation/buttons.h"
#include "governor/buttons.h"
#include "desk/actions.h"
#include "plant/loads.h"
#include "synchronizer/test_support.h"

using namespace gl;

namespace {

constexpr int kGovernorOneKeyStart = 1;
constexpr int kExcitationOneKeyStart = 1;

int StepUntil(Plant& p, bool (*done)(const Plant&), int maxSteps)
{
    for (int i = 0; i < maxSteps; ++i) {
        if (done(p)) return i;
        SimulationStep(p);
    }
    return maxSteps;
}

// Generator at rated speed and about 340 V (governor and excitation on their
// factory settings), lines energised from the grid at systemVolts, the
// synchronizer on the given settings, not started.
Plant SetReadyForParalleling(double systemVolts, const T_TQPARAM& sync)
{
    Plant p;
    ApplyFactorySettings(p);
    p.TqParam = sync;
    StartUp(p);
    ResetAlarms(p);
    p.SystemVoltage.Magnitude = systemVolts;

    ToggleGovernorStart(p);
    TsButtonAction(p, kGovernorOneKeyStart);
    StepUntil(p, [](const Plant& q) { return q.GeneratorSpeed >= 1499.0; }, 2000);
    ToggleExcitationStart(p);
    LcButtonAction(p, kExcitationOneKeyStart);
    StepUntil(p, [](const Plant& q) { return q.GeneratorVoltage >= 339.9; }, 2000);
    for (int i = 0; i < 100; ++i) SimulationStep(p);
    CloseBreaker(p, 2);
    CloseBreaker(p, 5);
    CloseBreaker(p, 8);
    for (int i = 0; i < 5; ++i) SimulationStep(p);
    return p;
}

}  // namespace

TEST(TqWholeRun, MatchesAndClosesOneQfNearInPhase)
{
    struct Case {
        const char* Name;
        T_TQPARAM Settings;
    };
    const Case settings[] = {
        {"factory", FactorySynchronizerSettings()},
        {"recommended", test::SyncSettings()},
    };
    for (const Case& c : settings) {
        for (const double systemVolts : {340.0, 320.0, 370.0}) {
            SCOPED_TRACE(std::string(c.Name) + ", grid at " + std::to_string(systemVolts) + " V");
            Plant p = SetReadyForParalleling(systemVolts, c.Settings);
            ASSERT_NEAR(p.GeneratorSpeed, 1500.0, 5.0);
            ASSERT_NEAR(p.GeneratorVoltage, 340.0, 10.0);
            ASSERT_EQ(p.NetworkMode, NetworkMode::SystemOnly) << "lines energised from the grid, generator apart";

            ToggleSynchronizerStart(p);
            const int steps = StepUntil(p, [](const Plant& q) { return q.QF1Closed; }, 6000);
            ASSERT_LT(steps, 6000);
            // Still the angles of the closing step: how far apart the two sides were.
            const double delta = WrapAngle360(p.GeneratorAngle - p.GenBus.Angle);
            EXPECT_GT(delta, 355.0 - c.Settings.ClosingAngle);
            EXPECT_LT(delta, 365.0 - c.Settings.ClosingAngle);
            EXPECT_GE(p.TqRun.FD, 0.1 - 1e-9);
            EXPECT_LE(p.TqRun.FD, c.Settings.AllowedFreqDiff);
            EXPECT_GE(p.TqRun.UD, 0.0);
            EXPECT_LE(p.TqRun.UD, c.Settings.AllowedVoltageDiff);
            EXPECT_TRUE(p.Wave.WaveRecording);
            EXPECT_EQ(p.Desk.CloseEllipse[0], DeskColour::Red);
            for (const std::string& s : p.TqInternal.TqAlarmList) EXPECT_EQ(s, " ") << "no limit was hit";

            SimulationStep(p);
            EXPECT_EQ(p.NetworkMode, NetworkMode::Parallel) << "parallel operation";
            EXPECT_FALSE(p.TsRun.Raise || p.TsRun.Lower || p.LcRun.Raise || p.LcRun.Lower)
                << "no command left held after the close";
        }
    }
}
