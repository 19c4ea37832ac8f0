/*
 * Puts the synchronizer's settings, run data, shown page and internal state into the registry,
 * with a helper for each group except the settings, which RegisterSettings takes from the
 * TqSettings() table. The helpers take their part of the plant by reference, because the registry
 * keeps pointing into it after they return.
 */
#include "sim/quantity_names.h"

#include "synchronizer/settings.h"

namespace gl {

namespace {

void RegisterRunData(QuantityRegistry& r, T_TQRUNDATA& d)
{
    r.Add("T_TQRUNDATA.Running", d.Running);
    r.Add("T_TQRUNDATA.FreqMatching", d.FreqMatching);
    r.Add("T_TQRUNDATA.VoltMatching", d.VoltMatching);
    r.Add("T_TQRUNDATA.MeasuredClosingTime", d.MeasuredClosingTime);
    r.Add("T_TQRUNDATA.UG", d.UG);
    r.Add("T_TQRUNDATA.US", d.US);
    r.Add("T_TQRUNDATA.UD", d.UD);
    r.Add("T_TQRUNDATA.FG", d.FG);
    r.Add("T_TQRUNDATA.FS", d.FS);
    r.Add("T_TQRUNDATA.FD", d.FD);
    r.Add("T_TQRUNDATA.BreakerClosed", d.BreakerClosed);
    r.Add("T_TQRUNDATA.PhaseAngle", d.PhaseAngle);
    r.Add("T_TQRUNDATA.AngleRate", d.AngleRate);
    r.Add("T_TQRUNDATA.AngleAcceleration", d.AngleAcceleration);
    r.Add("T_TQRUNDATA.AlarmText", d.AlarmText);
}

void RegisterScreen(QuantityRegistry& r, TqScreenState& s)
{
    r.Add("TqScreen.Page", s.Page);
}

void RegisterInternal(QuantityRegistry& r, TqInternalState& s)
{
    r.AddArray("TqAlarmList", s.TqAlarmList);
    // Here and at TqBlocked the registered name has a Tq prefix that the field lacks, so a search
    // for the field name alone misses part of the match.
    r.Add("TqAlarmCursor", s.AlarmCursor);
    r.Add("SpeedRaiseRequest", s.SpeedRaiseRequest);
    r.Add("SpeedLowerRequest", s.SpeedLowerRequest);
    r.Add("VoltageRaiseRequest", s.VoltageRaiseRequest);
    r.Add("VoltageLowerRequest", s.VoltageLowerRequest);
    // Name c labels channel s.Pulse[c], so this order must follow the channel numbering. If the
    // channel count grows without a new name, the last pointers are null and building a string
    // from them below is undefined.
    static const char* const kChannelNames[kTqPulseChannelCount] = {
        "SpeedRaisePulse", "SpeedLowerPulse", "VoltageRaisePulse", "VoltageLowerPulse"};
    for (int c = 0; c < kTqPulseChannelCount; ++c) {
        // Channel 0 thus gives "SpeedRaisePulse.Active" and its three companions.
        const std::string n = kChannelNames[c];
        PULSECHANNEL& ch = s.Pulse[c];
        r.Add(n + ".Active", ch.Active);
        r.Add(n + ".PulseDone", ch.PulseDone);
        r.Add(n + ".StartTick", ch.StartTick);
        r.Add(n + ".Width", ch.Width);
    }
    r.Add("TqBlocked", s.Blocked);
    r.Add("TqBlockingAlarm", s.BlockingAlarm);
    r.Add("TqAngleSamples", s.Angle.Samples);
}

}  // namespace

void RegisterSynchronizerQuantities(QuantityRegistry& r, Plant& p)
{
    RegisterSettings(r, TqSettings(), p.TqParam);
    RegisterRunData(r, p.TqRun);
    RegisterScreen(r, p.TqScreen);
    RegisterInternal(r, p.TqInternal);
}

}  // namespace gl
