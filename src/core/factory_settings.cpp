/*
 * Builds default setting records for the four devices and writes them into a Plant. Each builder
 * returns a fresh record, so applying one replaces the whole parameter record, operator edits
 * included. Run data, screen state and SystemRatedFrequency keep their values.
 */
#include "core/factory_settings.h"

namespace gl {

T_TSPARAM FactoryGovernorSettings()
{
    T_TSPARAM s;
    s.Kp = 2.0;
    // Ti is a gain on the present error, not a time, so a larger value integrates faster.
    s.Ti = 0.5;
    s.Td = 0.0;
    s.RatedSpeed = 1500.0;
    s.AngleCompensation = 0.0;
    s.RunMode = 1;       // closed loop
    s.ControlMode = 0;   // local
    return s;
}

T_LCPARAM FactoryExcitationSettings()
{
    // No field is assigned, so default construction of T_LCPARAM decides the values.
    T_LCPARAM s;
    return s;
}

T_TQPARAM FactorySynchronizerSettings()
{
    T_TQPARAM s;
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
    // At 300/5 the primary pick-ups are sixty times these: 1500 A at once, 720 A after 0.3 s, 450
    // A after 1 s.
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
    // An index, not a ratio: 1 selects 300 A / 5 A.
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

// Governor and relay records fall back to their member initialisers: gains 0, plates off.
void ApplyZeroSettings(Plant& p)
{
    p.TsParam = T_TSPARAM{};
    p.LcParam = T_LCPARAM{};
    p.TqParam = T_TQPARAM{};
    p.BhParam = T_BHPARAM{};
}

}  // namespace gl
