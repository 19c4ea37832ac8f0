// The synchronizer inside the whole simulation step: its pulses are written
// during the sub-steps, after the governor has sampled its commands for the
// tick, so they act one tick later.

#include <gtest/gtest.h>

#include "sim/factory_settings.h"
#include "sim/simulation.h"
#include "synchronizer/test_support.h"

using namespace gl;

namespace {

// Governor running at standstill (setpoint below its dead zone, so the set
// stays at rest and every raise step is 5 r/min); the synchronizer running in
// manual mode, so the speed-raise request set by the test stands.
Plant CyclePlant(double factor)
{
    Plant p;
    ApplyFactorySettings(p);
    StartUp(p);
    p.TsRun.Running = 1;
    p.TqRun.Running = 1;
    p.TqParam = test::SyncSettings();
    p.TqParam.WorkMode = 0;
    p.TqParam.SpeedPulsePeriod = 3.0;
    p.TqParam.SpeedPulseFactor = factor;
    ResetAlarms(p);
    p.TqInternal.SpeedRaiseRequest = true;
    return p;
}

}  // namespace

TEST(TqCycle, GovernorSeesAPulseOnlyAtTheNextTick)
{
    Plant p = CyclePlant(2.0);
    SimulationStep(p);
    EXPECT_TRUE(p.TsRun.Raise) << "the pulse starts in the first sub-step";
    EXPECT_EQ(p.TsRun.SpeedSetpoint, 0.0) << "the governor sampled its commands before it";
    SimulationStep(p);
    EXPECT_EQ(p.TsRun.SpeedSetpoint, 5.0);
}

TEST(TqCycle, AShortestPulseMovesTheGovernorExactlyOncePerPeriod)
{
    // Width 0: on in the starting tick, off from the next tick's sub-steps,
    // which run after that tick's slow task: one raise per 31-tick cycle.
    Plant p = CyclePlant(-1.0);
    SimulationStep(p);
    EXPECT_EQ(p.TsRun.SpeedSetpoint, 0.0);
    SimulationStep(p);
    EXPECT_EQ(p.TsRun.SpeedSetpoint, 5.0);
    EXPECT_FALSE(p.TsRun.Raise);
    for (int t = 2; t < 32; ++t) SimulationStep(p);
    EXPECT_EQ(p.TsRun.SpeedSetpoint, 5.0);
    EXPECT_TRUE(p.TsRun.Raise) << "the next cycle starts once 30 ticks have passed";
    SimulationStep(p);
    EXPECT_EQ(p.TsRun.SpeedSetpoint, 10.0);
}
