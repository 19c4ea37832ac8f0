#include "sim/quantity_names.h"

namespace gl {

namespace {

void RegisterSettings(QuantityRegistry& r, T_LCPARAM& s)
{
    const std::string k = "T_LCPARAM.";
    r.Add(k + "RatedVoltage", s.RatedVoltage);
    r.Add(k + "RatedStatorCurrent", s.RatedStatorCurrent);
    r.Add(k + "RatedFieldCurrent", s.RatedFieldCurrent);
    r.Add(k + "RatedFieldVoltage", s.RatedFieldVoltage);
    r.Add(k + "RatedPowerFactor", s.RatedPowerFactor);
    r.Add(k + "RunMode", s.RunMode);
    r.Add(k + "ControlMode", s.ControlMode);
    r.Add(k + "StartMode", s.StartMode);
    r.Add(k + "AntiStickPlate", s.AntiStickPlate);
    r.Add(k + "PtFailurePlate", s.PtFailurePlate);
    r.Add(k + "VHzLimitPlate", s.VHzLimitPlate);
    r.Add(k + "OverExcLimitPlate", s.OverExcLimitPlate);
    r.Add(k + "UnderExcLimitPlate", s.UnderExcLimitPlate);
    r.Add(k + "StatorLimitPlate", s.StatorLimitPlate);
    r.Add(k + "AutoKp", s.AutoKp);
    r.Add(k + "AutoTi", s.AutoTi);
    r.Add(k + "AutoTd", s.AutoTd);
    r.Add(k + "ManualKp", s.ManualKp);
    r.Add(k + "ManualTi", s.ManualTi);
    r.Add(k + "ManualTd", s.ManualTd);
    r.Add(k + "VHzRatio", s.VHzRatio);
    r.Add(k + "VHzTime", s.VHzTime);
    r.Add(k + "OverExcRatio", s.OverExcRatio);
    r.Add(k + "OverExcTime", s.OverExcTime);
    r.Add(k + "StatorLimitQ1", s.StatorLimitQ1);
    r.Add(k + "StatorLimitQ2", s.StatorLimitQ2);
    r.Add(k + "UnderExcQ1", s.UnderExcQ1);
    r.Add(k + "UnderExcQ2", s.UnderExcQ2);
    r.Add(k + "ForcingRatio", s.ForcingRatio);
    r.Add(k + "ForcingMaxTime", s.ForcingMaxTime);
    r.Add(k + "CoolingTime", s.CoolingTime);
    r.Add(k + "Droop", s.Droop);
    r.Add(k + "LowFreqSetting", s.LowFreqSetting);
    r.Add(k + "NoLoadOvervoltSetting", s.NoLoadOvervoltSetting);
}

void RegisterRunData(QuantityRegistry& r, T_LCRUNDATA& d)
{
    const std::string k = "T_LCRUNDATA.";
    r.Add(k + "Running", d.Running);
    r.Add(k + "FieldSuppression", d.FieldSuppression);
    r.Add(k + "BreakerClosed", d.BreakerClosed);
    r.Add(k + "OneKeyStart", d.OneKeyStart);
    r.Add(k + "Raise", d.Raise);
    r.Add(k + "Lower", d.Lower);
    r.Add(k + "VoltageSetpoint", d.VoltageSetpoint);
    r.Add(k + "FieldCurrentSetpoint", d.FieldCurrentSetpoint);
    r.Add(k + "ControlAngle", d.ControlAngle);
    r.Add(k + "ReactiveSetpoint", d.ReactiveSetpoint);
    r.Add(k + "ControlSignal", d.ControlSignal);
    r.Add(k + "VoltageChannelSignal", d.VoltageChannelSignal);
    r.Add(k + "FieldCurrentChannelSignal", d.FieldCurrentChannelSignal);
    r.Add(k + "AngleChannelSignal", d.AngleChannelSignal);
    r.Add(k + "ReactiveChannelSignal", d.ReactiveChannelSignal);
    r.Add(k + "SoftStartActive", d.SoftStartActive);
    r.Add(k + "SoftStartRamp", d.SoftStartRamp);
    r.Add(k + "RaiseBlocked", d.RaiseBlocked);
    r.Add(k + "LowerBlocked", d.LowerBlocked);
    r.Add(k + "ForcingActive", d.ForcingActive);
    r.Add(k + "ForcingMultiplier", d.ForcingMultiplier);
    r.Add(k + "Alarm", d.Alarm);
    r.Add(k + "Protection", d.Protection);
    r.AddArray(k + "PtPhaseVoltage", d.PtPhaseVoltage);
    r.Add(k + "PtCheckVoltage", d.PtCheckVoltage);
}

void RegisterPid(QuantityRegistry& r, const std::string& name, LcPidState& pid)
{
    r.AddArray(name + ".Error", pid.Error);
    r.Add(name + ".Output", pid.Output);
}

void RegisterKey(QuantityRegistry& r, const std::string& name, LcKeyWatch& key)
{
    r.Add(name + ".Timing", key.Timing);
    r.Add(name + ".StartTick", key.StartTick);
    r.Add(name + ".Stuck", key.Stuck);
}

void RegisterInternal(QuantityRegistry& r, LcInternalState& in)
{
    const std::string k = "LcInternal.";
    RegisterPid(r, k + "Voltage", in.Voltage);
    RegisterPid(r, k + "FieldCurrent", in.FieldCurrent);
    RegisterPid(r, k + "Reactive", in.Reactive);
    RegisterKey(r, k + "RaiseKey", in.RaiseKey);
    RegisterKey(r, k + "LowerKey", in.LowerKey);
    r.Add(k + "VHzActive", in.VHzActive);
    r.Add(k + "ForcingStartTick", in.ForcingStartTick);
    r.Add(k + "ForcingCooling", in.ForcingCooling);
    r.Add(k + "CoolingStartTick", in.CoolingStartTick);
    r.Add(k + "OverExcTiming", in.OverExcTiming);
    r.Add(k + "OverExcStartTick", in.OverExcStartTick);
    r.Add(k + "OverExcLimiting", in.OverExcLimiting);
    r.Add(k + "StatorActive", in.StatorActive);
    r.Add(k + "PtLatched", in.PtLatched);
    r.Add(k + "PtReleaseTiming", in.PtReleaseTiming);
    r.Add(k + "PtReleaseStartTick", in.PtReleaseStartTick);
    r.Add(k + "PtFailureActive", in.PtFailureActive);
    r.Add(k + "NoLoadOvervoltActive", in.NoLoadOvervoltActive);
}

}  // namespace

void RegisterExcitationQuantities(QuantityRegistry& r, Plant& p)
{
    RegisterSettings(r, p.LcParam);
    RegisterRunData(r, p.LcRun);
    RegisterInternal(r, p.LcInternal);
    r.Add("LcScreen.Page", p.LcScreen.Page);
}

}  // namespace gl
