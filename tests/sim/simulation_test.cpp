#include <gtest/gtest.h>

#include <vector>

#include "sim/simulation.h"
#include "desk/actions.h"
#include "plant/loads.h"

using namespace gl;

TEST(ClockTexts, NoLeadingZeros)
{
    Plant p;
    DATETIME now;
    now.Year = 2021; now.Month = 4; now.Day = 16;
    now.Hour = 9; now.Minute = 5; now.Second = 3; now.Millisecond = 7;
    DisplayTick(p, now);
    EXPECT_EQ(p.ClockNow.DateText, "2021/4/16");
    EXPECT_EQ(p.ClockNow.TimeText, "9:5:3");
    EXPECT_EQ(p.ClockNow.TimeMsText, "9:5:3:7");
}

TEST(TimeScale, BothTimersFollowThePosition)
{
    EXPECT_EQ(TimerIntervalMs(1), 30);
    EXPECT_EQ(TimerIntervalMs(10), 300);
}

TEST(FaultWindow, ExpiresAfterMoreThanTheWindow)
{
    struct Case { uint32_t openedAt; uint32_t now; bool stillOpen; };
    const Case cases[] = {
        {1000, 1100, true}, {1000, 1101, false},
        {4294967290u, 94, true}, {4294967290u, 95, false},  // across the wrap
    };
    for (const Case& c : cases) {
        Plant p;
        StartUp(p);
        p.SimTickCount = c.openedAt;
        ToggleFaultEnable(p);
        p.SimTickCount = c.now;
        DisplayTick(p, {});
        EXPECT_EQ(p.FaultEnabled, c.stillOpen) << c.openedAt << " -> " << c.now;
        EXPECT_EQ(p.Desk.FaultEnable, c.stillOpen ? DeskColour::Red : DeskColour::Lime);
    }
}

TEST(FaultWindow, ClosedByTheOperatorIsNotClosedAgain)
{
    Plant p;
    StartUp(p);
    p.SimTickCount = 10;
    ToggleFaultEnable(p);
    ToggleFaultEnable(p);
    p.SimTickCount = 500;
    p.FaultEnabled = true;  // something else set it meanwhile: the expired timer must not touch it
    DisplayTick(p, {});
    EXPECT_TRUE(p.FaultEnabled);
}

TEST(StartUp, StartValuesOfTheCreatedWindows)
{
    Plant p;
    p.GeneratorAngle = 77.0;
    StartUp(p);
    EXPECT_EQ(p.FaultEnableTicks, 100u);
    EXPECT_EQ(p.GeneratorAngle, 0.0);
    EXPECT_EQ(p.LoadResistance, kNoLoad);
    EXPECT_EQ(p.LoadReactance, kNoLoad);
    EXPECT_EQ(p.SystemVoltage.Magnitude, 340.0);
    EXPECT_EQ(p.SystemVoltage.Re, 340.0);
    EXPECT_EQ(p.Line1.Impedance.Im, 8.0);
    EXPECT_NE(p.OscillationTable[25], 0.0);  // the tables are filled
    EXPECT_EQ(p.SimTickCount, 0u);
    EXPECT_FALSE(p.FaultEnabled);
}

TEST(SimulationStep, OneTickPerStepWrappingAtTwoToTheThirtySecond)
{
    Plant p;
    StartUp(p);
    SimulationStep(p);
    EXPECT_EQ(p.SimTickCount, 1u);
    p.SimTickCount = 4294967295u;
    SimulationStep(p);
    EXPECT_EQ(p.SimTickCount, 0u);
}

TEST(SimulationStep, TheGeneratorSeesThePreviousStepsNetwork)
{
    // A stopped set switched onto the live system: the step that first finds
    // the parallel mode still computes the generator as standing alone; only
    // the next step holds it at 1500 r/min.
    Plant p;
    StartUp(p);
    for (int n : {2, 5, 8}) CloseBreaker(p, n);
    SimulationStep(p);
    ASSERT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
    CloseBreaker(p, 1);
    SimulationStep(p);
    EXPECT_EQ(p.NetworkMode, NetworkMode::Parallel);
    EXPECT_NE(p.GeneratorSpeed, 1500.0);
    SimulationStep(p);
    EXPECT_EQ(p.GeneratorSpeed, 1500.0);
}

namespace {

// Notes what the step hands its services, and what the plant showed then.
class RecordingServices : public StepServices {
public:
    void UpdateMeters(const Plant& p) override { meterTicks.push_back(p.SimTickCount); }
    void SaveWaveRecord(const Plant& p) override
    {
        savedAtTick.push_back(p.SimTickCount);
        markWhenSaved = p.Wave.WaveRecordComplete;
    }
    std::vector<uint32_t> meterTicks;
    std::vector<uint32_t> savedAtTick;
    bool markWhenSaved = true;
};

}  // namespace

// The meters follow every step after the plant's tick has advanced; a record
// frozen around a 1QF close reaches the services once, on the step that
// completes it (ten steps from the close), with the mark already taken.
TEST(RunStep, MetersEveryStepAndEachWaveRecordOnce)
{
    Plant p;
    StartUp(p);
    RecordingServices services;
    for (int i = 0; i < 12; ++i) RunStep(p, services);
    CloseBreaker(p, 1);
    for (int i = 0; i < 30; ++i) RunStep(p, services);
    ASSERT_EQ(services.meterTicks.size(), 42u);
    for (uint32_t i = 0; i < 42; ++i) EXPECT_EQ(services.meterTicks[i], i + 1);
    ASSERT_EQ(services.savedAtTick.size(), 1u);
    EXPECT_EQ(services.savedAtTick[0], 22u);
    EXPECT_FALSE(services.markWhenSaved);
    EXPECT_FALSE(p.Wave.WaveRecordComplete);
}
