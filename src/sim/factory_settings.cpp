#include "sim/factory_settings.h"

namespace gl {

// Closed loop, local: a one-key start runs the set up to 1500 r/min in about
// 330 steps without overshoot.
T_TSPARAM FactoryGovernorSettings()
{
    T_TSPARAM s;
    s.Kp = 2.0;
    s.Ti = 5.0;
    s.Td = 0.0;
    s.RatedSpeed = 1500.0;
    s.AngleCompensation = 0.0;
    s.RunMode = 1;       // closed loop
    s.ControlMode = 0;   // local
    return s;
}

// Constant terminal voltage, local, soft start: a one-key build-up at rated
// speed settles at the grid's 340 V. Ratings are those of the laboratory set
// (380 V line, about 1.7 A field current at 340 V no-load). Limits sit above
// the normal operating range so that only a deliberate push reaches them.
T_LCPARAM FactoryExcitationSettings()
{
    T_LCPARAM s;
    s.RatedVoltage = 380.0;
    s.RatedStatorCurrent = 5.0;
    s.RatedFieldCurrent = 2.0;
    s.RatedFieldVoltage = 60.0;
    s.RatedPowerFactor = 0.8;
    s.RunMode = 0;
    s.ControlMode = 0;
    s.StartMode = 0;
    s.AntiStickPlate = false;
    s.PtFailurePlate = true;
    s.VHzLimitPlate = true;
    s.OverExcLimitPlate = true;
    s.UnderExcLimitPlate = true;
    s.StatorLimitPlate = true;
    s.AutoKp = 1.0;
    s.AutoTi = 1.0;
    s.AutoTd = 0.0;
    s.ManualKp = 1.0;
    s.ManualTi = 1.0;
    s.ManualTd = 0.0;
    s.VHzRatio = 1.1;
    s.VHzTime = 5.0;
    s.OverExcRatio = 1.1;
    s.OverExcTime = 5.0;
    s.StatorLimitQ1 = 30.0;
    s.StatorLimitQ2 = 20.0;
    s.UnderExcQ1 = 10.0;
    s.UnderExcQ2 = 20.0;
    s.ForcingRatio = 1.8;
    s.ForcingMaxTime = 10.0;
    s.CoolingTime = 30.0;
    s.Droop = 0.0;
    s.LowFreqSetting = 45.0;
    s.NoLoadOvervoltSetting = 250.0;
    return s;
}

// Automatic paralleling by the phase-angle rule at 0 degrees. Voltages are
// on the synchronizer's scale (phase volts / 3.8: 340 V line is about 51.7).
T_TQPARAM FactorySynchronizerSettings()
{
    T_TQPARAM s;
    s.WorkMode = 2;
    s.ControlMode = 0;
    s.SyncMethod = 1;
    s.AllowedVoltageDiff = 0.5;
    s.AllowedFreqDiff = 0.3;
    s.ClosingTime = 3.0;
    s.ClosingAngle = 0.0;
    s.ManualClosePlate = false;
    s.SpeedPulsePeriod = 3.0;
    s.VoltagePulsePeriod = 3.0;
    s.SpeedPulseFactor = 2.0;
    s.VoltagePulseFactor = 2.0;
    s.ResetTime = 5.0;
    s.UgOverVoltage = 65.0;
    s.UgUnderVoltage = 40.0;
    s.UsOverVoltage = 65.0;
    s.UsUnderVoltage = 40.0;
    s.UgOverFrequency = 52.0;
    s.UgUnderFrequency = 48.0;
    s.UsOverFrequency = 52.0;
    s.UsUnderFrequency = 48.0;
    s.PtFailurePlate = false;
    s.AutoResetPlate = false;
    return s;
}

// A 10 kV feeder relay with a 300 A / 5 A CT: currents in secondary amperes,
// delays in seconds, voltages in secondary volts.
T_BHPARAM FactoryProtectionSettings()
{
    T_BHPARAM s;
    s.CurrentMasterPlate = true;
    s.CurrentStage1Plate = true;
    s.CurrentStage2Plate = true;
    s.CurrentStage3Plate = true;
    s.InverseTimePlate = false;
    s.AccelerationPlate = true;
    s.OverloadMasterPlate = true;
    s.OverloadAlarmPlate = true;
    s.OverloadTripPlate = false;
    s.ZeroSequencePlate = true;
    s.UnderVoltagePlate = false;
    s.UnderFrequencyShedPlate = false;
    s.ReclosePlate = true;
    s.TvFailureBlockPlate = true;
    s.TvFailurePlate = true;
    s.ControlFailurePlate = true;
    s.Stage1Current = 25.00;
    s.Stage1Delay = 0.00;
    s.Stage1Directional = false;
    s.Stage2Current = 12.00;
    s.Stage2Delay = 0.30;
    s.Stage2Directional = false;
    s.Stage3Current = 7.50;
    s.Stage3Delay = 1.00;
    s.Stage3Directional = false;
    s.AccelerationCurrent = 12.00;
    s.AccelerationDelay = 0.10;
    s.AccelerationMode = 1;
    s.InverseTimeCurrent = 5.00;
    s.InverseTimeSetting = 0.50;
    s.InverseTimeDirectional = false;
    s.InverseTimeCurve = 0;
    s.OverloadAlarmCurrent = 5.50;
    s.OverloadAlarmDelay = 9.00;
    s.OverloadTripCurrent = 6.00;
    s.OverloadTripDelay = 20.00;
    s.RecloseSyncCheck = false;
    s.RecloseDeadCheck = false;
    s.RecloseDelay = 1.00;
    s.RecloseAngle = 30.00;
    s.RecloseDeadVoltage = 30.0;
    s.UnderVoltageSetting = 70.0;
    s.UnderVoltageDelay = 0.50;
    s.ZeroSeqVoltageSetting = 20.0;
    s.ZeroSeqVoltageDelay = 5.00;
    s.CtRatio = 1;
    return s;
}

void ApplyFactorySettings(Plant& p)
{
    p.TsParam = FactoryGovernorSettings();
    p.LcParam = FactoryExcitationSettings();
    p.TqParam = FactorySynchronizerSettings();
    p.BhParam = FactoryProtectionSettings();
}

void ApplyZeroSettings(Plant& p)
{
    p.TsParam = T_TSPARAM{};
    p.LcParam = T_LCPARAM{};
    p.TqParam = T_TQPARAM{};
    p.BhParam = T_BHPARAM{};
}

}  // namespace gl
