/*
 * Registers the excitation device's quantities in four parts: settings, run data, internal state
 * and screen page. The settings go through the shared settings table, while the other names are
 * spelled out here. Helpers add the repeated PID and key groups, and the prefixes keep names such
 * as "Running" from clashing with those of another device.
 */
#include "sim/quantity_names.h"

#include "excitation/settings.h"

namespace gl {

namespace {

// Each field has its own line, so a field added to T_LCRUNDATA gets no name from this function
// until a line is added.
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
    // PtPhaseVoltage is an array and goes through AddArray, unlike its scalar neighbours.
    r.AddArray(k + "PtPhaseVoltage", d.PtPhaseVoltage);
    r.Add(k + "PtCheckVoltage", d.PtCheckVoltage);
}

// The caller passes the full name without a trailing dot. "LcInternal.Voltage" gives
// "LcInternal.Voltage.Error" and "LcInternal.Voltage.Output".
void RegisterPid(QuantityRegistry& r, const std::string& name, LcPidState& pid)
{
    r.AddArray(name + ".Error", pid.Error);
    r.Add(name + ".Output", pid.Output);
}

// Follows the same naming rule as RegisterPid, so "LcInternal.RaiseKey" gives
// "LcInternal.RaiseKey.Stuck".
void RegisterKey(QuantityRegistry& r, const std::string& name, LcKeyWatch& key)
{
    r.Add(name + ".Timing", key.Timing);
    r.Add(name + ".StartTick", key.StartTick);
    r.Add(name + ".Stuck", key.Stuck);
}

// The prefix is the variable's name, LcInternal, whereas the run data use their type name.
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
    // Table and structure must belong to the same device: LcSettings describes the fields of
    // LcParam.
    RegisterSettings(r, LcSettings(), p.LcParam);
    RegisterRunData(r, p.LcRun);
    RegisterInternal(r, p.LcInternal);
    r.Add("LcScreen.Page", p.LcScreen.Page);
}

}  // namespace gl
