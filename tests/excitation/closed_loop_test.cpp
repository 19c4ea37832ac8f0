#include <gtest/gtest.h>

#include <algorithm>

#include "sim/simulation.h"
#include "excitation/control.h"
#include "plant/generator.h"
#include "plant/network_step.h"

using namespace gl;

namespace {

// A laboratory set for the regulator on this generator: rated voltage of the
// 340 V grid, gains that settle within a few seconds, ratios of at least 1,
// every plate in.
T_LCPARAM LaboratorySettings()
{
    T_LCPARAM s;
    s.RatedVoltage = 340.0;
    s.RatedStatorCurrent = 5.0;
    s.RatedFieldCurrent = 2.0;
    s.RatedFieldVoltage = 60.0;
    s.RatedPowerFactor = 0.8;
    s.AntiStickPlate = s.PtFailurePlate = s.VHzLimitPlate = true;
    s.OverExcLimitPlate = s.UnderExcLimitPlate = s.StatorLimitPlate = true;
    s.AutoKp = 10.0;
    s.AutoTi = 1.0;
    s.ManualKp = 10.0;
    s.ManualTi = 2.0;
    s.VHzRatio = 1.1;
    s.VHzTime = 5.0;
    s.OverExcRatio = 1.5;
    s.OverExcTime = 5.0;
    s.StatorLimitQ1 = 5.0;
    s.StatorLimitQ2 = 5.0;
    s.UnderExcQ1 = 0.5;
    s.UnderExcQ2 = 0.5;
    s.ForcingRatio = 2.0;
    s.ForcingMaxTime = 1.0;
    s.CoolingTime = 30.0;
    s.LowFreqSetting = 45.0;
    s.NoLoadOvervoltSetting = 235.0;  // phase volts, 1.2 x 340 / 1.732
    return s;
}

struct StartResult {
    double FinalVoltage = 0.0;
    double PeakVoltage = 0.0;
    bool AnyAlarm = false;
    bool AnyProtection = false;
    bool StartDone = false;
};

// The generator at a fixed prime-mover drive, the excitation regulator
// closing the loop, one-key build-up from standstill with the breaker open.
StartResult OneKeyBuildUp(int startMode, int steps)
{
    Plant p;
    StartUp(p);
    p.LcParam = LaboratorySettings();
    p.LcParam.StartMode = startMode;
    p.LcRun.Running = 1;
    p.LcRun.OneKeyStart = true;
    StartResult r;
    for (int i = 0; i < steps; ++i) {
        p.TsRun.ControlSignal = 4.18;
        StepGenerator(p);
        StepNetwork(p);
        ExcitationSlowTask(p);
        for (int k = 0; k < 5; ++k) ExcitationFastTask(p);
        ++p.SimTickCount;
        r.PeakVoltage = std::max(r.PeakVoltage, p.GeneratorVoltage);
        r.AnyAlarm = r.AnyAlarm || p.LcRun.Alarm != 0;
        r.AnyProtection = r.AnyProtection || p.LcRun.Protection != 0;
    }
    r.FinalVoltage = p.GeneratorVoltage;
    r.StartDone = !p.LcRun.SoftStartActive && p.LcRun.VoltageSetpoint == 340.0;
    return r;
}

}  // namespace

TEST(ClosedLoop, SoftBuildUpSettlesAtTheGridVoltageWithoutTrips)
{
    const StartResult r = OneKeyBuildUp(0, 500);
    EXPECT_TRUE(r.StartDone);
    EXPECT_NEAR(r.FinalVoltage, 340.0, 1.0);
    EXPECT_LT(r.PeakVoltage, 345.0);
    EXPECT_FALSE(r.AnyAlarm);
    EXPECT_FALSE(r.AnyProtection);
}

TEST(ClosedLoop, HardBuildUpOvershootsAndSettlesWithoutTrips)
{
    const StartResult r = OneKeyBuildUp(1, 500);
    EXPECT_TRUE(r.StartDone);
    EXPECT_NEAR(r.FinalVoltage, 340.0, 1.0);
    EXPECT_LT(r.PeakVoltage, 370.0);
    EXPECT_FALSE(r.AnyAlarm);
    EXPECT_FALSE(r.AnyProtection);
}
