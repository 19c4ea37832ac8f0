#include "synchronizer/control.h"

#include <cmath>
#include <limits>

#include "desk/actions.h"
#include "core/text.h"

namespace gl {

// "合闸失败" and "同期超时" belong to the device's alarm table but nothing
// posts them: the modelled breaker closes in the very sub-step the command is
// given, so a close cannot fail, and the device has no synchronizing time
// limit among its settings ("同期复归时间" is a reset time, read by no rule).
const char* const kTqAlarmTexts[kTqAlarmTextCount] = {
    " ",         // blank entry
    GL_TEXT("合闸失败"),
    GL_TEXT("同期超时"),
    GL_TEXT("UG过压"),
    GL_TEXT("UG低压"),
    GL_TEXT("UG超频"),
    GL_TEXT("UG低频"),
    GL_TEXT("US过压"),
    GL_TEXT("US低压"),
    GL_TEXT("US超频"),
    GL_TEXT("US低频"),
};

namespace {

bool& Request(Plant& p, int channel)
{
    TqInternalState& s = p.TqInternal;
    switch (channel) {
    case kSpeedRaiseChannel: return s.SpeedRaiseRequest;
    case kSpeedLowerChannel: return s.SpeedLowerRequest;
    case kVoltageRaiseChannel: return s.VoltageRaiseRequest;
    default: return s.VoltageLowerRequest;
    }
}

bool& Command(Plant& p, int channel)
{
    switch (channel) {
    case kSpeedRaiseChannel: return p.TsRun.Raise;
    case kSpeedLowerChannel: return p.TsRun.Lower;
    case kVoltageRaiseChannel: return p.LcRun.Raise;
    default: return p.LcRun.Lower;
    }
}

// One matching decision: raise when the generator side is too low, else
// lower when it is too high, else matched. The result is the run data's
// matching flag: 1 while either request is set.
int Match(bool& raiseRequest, bool& lowerRequest, bool tooLow, bool tooHigh)
{
    raiseRequest = tooLow;
    lowerRequest = !tooLow && tooHigh;
    return raiseRequest || lowerRequest ? 1 : 0;
}

bool IsSpeedChannel(int channel) { return channel == kSpeedRaiseChannel || channel == kSpeedLowerChannel; }

void ClearMatching(Plant& p)
{
    for (int c = 0; c < kTqPulseChannelCount; ++c) Request(p, c) = false;
    p.TqRun.FreqMatching = 0;
    p.TqRun.VoltMatching = 0;
}

// When the synchronizer itself parallels the set, a pulse that happens to be
// on at that moment would otherwise stay on for good (a closed breaker stops
// all pulse timing) and keep driving the governor or the excitation set-point
// after the job is done. The pulses in progress therefore end with the close.
// A command the operator holds, or one already released, is left alone.
void EndPulsesInProgress(Plant& p)
{
    for (int c = 0; c < kTqPulseChannelCount; ++c) {
        PULSECHANNEL& ch = p.TqInternal.Pulse[c];
        if (ch.Active && !ch.PulseDone) Command(p, c) = false;
        ch.Active = false;
        ch.PulseDone = false;
    }
}

// The rate and acceleration of the phase angle for the time-lead rule. The
// generator's and the system's rotating angles advance once per tick, so the
// phase angle is sampled at the first sub-step of each tick and differenced
// against the previous tick's sample: rate in degrees per tick, acceleration
// in degrees per tick squared, the units ClosingTime (ticks) needs. A step
// across 360/0 is taken the short way round. The estimate starts afresh (and
// reads 0) whenever the angle is not being measured (breaker closed, either
// frequency at or below 10 Hz) and after any gap between samples, since
// samples more than one tick apart cannot be unwrapped reliably.
void EstimateAngleMotion(Plant& p, bool measured)
{
    TqAngleEstimate& e = p.TqInternal.Angle;
    T_TQRUNDATA& r = p.TqRun;
    const uint32_t tick = p.SimTickCount;
    if (!measured) {
        e = TqAngleEstimate{};
        r.AngleRate = 0.0;
        r.AngleAcceleration = 0.0;
        return;
    }
    if (e.Samples > 0 && e.LastTick == tick) return;
    if (e.Samples == 0 || tick - e.LastTick != 1u) {
        e.Samples = 1;
        e.LastTick = tick;
        e.LastAngle = r.PhaseAngle;
        e.LastRate = 0.0;
        r.AngleRate = 0.0;
        r.AngleAcceleration = 0.0;
        return;
    }
    double rate = r.PhaseAngle - e.LastAngle;
    if (rate > 180.0) rate -= 360.0;
    else if (rate < -180.0) rate += 360.0;
    r.AngleAcceleration = e.Samples >= 2 ? rate - e.LastRate : 0.0;
    r.AngleRate = rate;
    e.LastRate = rate;
    e.LastAngle = r.PhaseAngle;
    e.LastTick = tick;
    if (e.Samples < 3) ++e.Samples;
}

}  // namespace

// Width = period x 10 / (factor + 1), truncated toward zero. A divisor that
// is not positive (a factor of -1 or below, or a factor that is not a
// number) has no meaningful width; such a setting gives the shortest pulse,
// width 0: the command is on for the starting tick only, which the governor
// or the excitation regulator sees exactly once. A result that cannot be a
// tick count (negative or not a number) is 0 as well, and one beyond the
// counter's range is held at its largest value.
uint32_t PulseWidthTicks(double period, double factor)
{
    const double divisor = factor + 1.0;
    if (!(divisor > 0.0)) return 0;
    const double width = period * 10.0 / divisor;
    if (!(width >= 0.0)) return 0;
    constexpr double kMaxTicks = static_cast<double>(std::numeric_limits<uint32_t>::max());
    if (width >= kMaxTicks) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(width);
}

void SynchronizerTask(Plant& p)
{
    MeasureGeneratorSide(p);
    ControlStep(p);
    UpdateMeasurements(p);
}

void ControlStep(Plant& p)
{
    T_TQRUNDATA& r = p.TqRun;
    r.BreakerClosed = p.QF1Closed ? 1 : 0;
    if (r.Running == 0 || r.BreakerClosed == 1) {
        // Pulse channels and command flags are left as they are.
        ClearMatching(p);
        return;
    }
    GeneratePulses(p);
    if (CheckBlocking(p)) return;
    switch (p.TqParam.WorkMode) {
    case kTqSemiAutomatic:
        UpdateMatchingRequests(p);
        break;
    case kTqAutomatic:
        if (UpdateMatchingRequests(p)) TryClose(p);
        break;
    default:  // manual, or an unknown mode: nothing more
        break;
    }
}

void GeneratePulses(Plant& p)
{
    const T_TQPARAM& s = p.TqParam;
    for (int c = 0; c < kTqPulseChannelCount; ++c) {
        PULSECHANNEL& ch = p.TqInternal.Pulse[c];
        bool& command = Command(p, c);
        const double period = IsSpeedChannel(c) ? s.SpeedPulsePeriod : s.VoltagePulsePeriod;
        const double factor = IsSpeedChannel(c) ? s.SpeedPulseFactor : s.VoltagePulseFactor;
        const uint32_t elapsed = p.SimTickCount - ch.StartTick;
        if (!Request(p, c)) {
            ch.Active = false;
            command = false;
        } else if (!ch.Active) {
            ch.Active = true;
            ch.StartTick = p.SimTickCount;
            ch.Width = PulseWidthTicks(period, factor);
            ch.PulseDone = false;
            command = true;
        } else if (ch.PulseDone) {
            if (period * 10.0 < static_cast<double>(elapsed)) ch.Active = false;
        } else if (elapsed > ch.Width) {
            ch.PulseDone = true;
            command = false;
        }
    }
}

bool CheckBlocking(Plant& p)
{
    const T_TQRUNDATA& r = p.TqRun;
    const T_TQPARAM& s = p.TqParam;
    struct Limit {
        bool Exceeded;
        int Alarm;
    };
    const Limit limits[] = {
        {r.UG > s.UgOverVoltage, kTqAlarmUgOverVoltage},
        {r.UG < s.UgUnderVoltage, kTqAlarmUgUnderVoltage},
        {r.FG > s.UgOverFrequency, kTqAlarmUgOverFrequency},
        {r.FG < s.UgUnderFrequency, kTqAlarmUgUnderFrequency},
        {r.US > s.UsOverVoltage, kTqAlarmUsOverVoltage},
        {r.US < s.UsUnderVoltage, kTqAlarmUsUnderVoltage},
        {r.FS > s.UsOverFrequency, kTqAlarmUsOverFrequency},
        {r.FS < s.UsUnderFrequency, kTqAlarmUsUnderFrequency},
    };
    for (const Limit& l : limits) {
        if (l.Exceeded) {
            PostAlarm(p, l.Alarm);
            p.TqInternal.Blocked = true;
            p.TqInternal.BlockingAlarm = l.Alarm;
            return true;
        }
    }
    p.TqInternal.Blocked = false;
    p.TqInternal.BlockingAlarm = kTqAlarmBlank;
    return false;
}

void PostAlarm(Plant& p, int alarmIndex)
{
    if (alarmIndex < 0 || alarmIndex >= kTqAlarmTextCount) return;
    std::string (&slots)[kTqAlarmSlots] = p.TqInternal.TqAlarmList;
    const char* text = kTqAlarmTexts[alarmIndex];
    for (const std::string& s : slots)
        if (s == text) return;
    slots[0] = slots[1];
    slots[1] = slots[2];
    slots[2] = text;
}

bool UpdateMatchingRequests(Plant& p)
{
    TqInternalState& s = p.TqInternal;
    T_TQRUNDATA& r = p.TqRun;
    const T_TQPARAM& set = p.TqParam;

    // The generator is driven to run faster than the system by at least
    // 0.1 Hz, so that the phase angle always sweeps toward the closing point
    // from the same side.
    r.FreqMatching = Match(s.SpeedRaiseRequest, s.SpeedLowerRequest, r.FS > r.FG || std::fabs(r.FG - r.FS) < 0.1,
                           r.FG - r.FS > set.AllowedFreqDiff);
    r.VoltMatching =
        Match(s.VoltageRaiseRequest, s.VoltageLowerRequest, r.US > r.UG, r.UG - r.US > set.AllowedVoltageDiff);
    return r.FreqMatching == 0 && r.VoltMatching == 0;
}

void TryClose(Plant& p)
{
    if (CheckBlocking(p)) return;
    const T_TQRUNDATA& r = p.TqRun;
    const T_TQPARAM& s = p.TqParam;
    bool close = false;
    if (s.SyncMethod != kTqTimeLead) {
        close = std::fabs(360.0 - r.PhaseAngle - s.ClosingAngle) < 5.0;
    } else {
        const double t = s.ClosingTime;
        const double lead = r.AngleRate * t + 0.5 * r.AngleAcceleration * t * t;
        close = std::fabs(360.0 - lead - r.PhaseAngle) < 15.0;
    }
    if (!close) return;
    // The same close as the desk's 1QF button: flag, colours, wave record.
    CloseBreaker(p, 1);
    EndPulsesInProgress(p);
}

// The terminal line voltage as a phase voltage behind the input divider.
void MeasureGeneratorSide(Plant& p)
{
    p.TqRun.UG = p.GeneratorVoltage * kTqInputRatio * kInvSqrt3;
    p.TqRun.FG = p.GeneratorFrequency;
}

void UpdateMeasurements(Plant& p)
{
    T_TQRUNDATA& r = p.TqRun;
    r.US = p.GenBus.Phase[0].Magnitude * kTqInputRatio;
    r.UD = r.UG - r.US;
    r.FS = p.GenBus.Frequency;
    r.FD = r.FG - r.FS;

    bool measured = false;
    if (p.QF1Closed) {
        r.PhaseAngle = 0.0;
    } else if (p.GenBus.Frequency > 10.0 && p.GeneratorFrequency > 10.0) {
        r.PhaseAngle = p.GeneratorAngle - p.GenBus.Angle;
        measured = true;
    }
    if (r.PhaseAngle > 360.0) r.PhaseAngle -= 360.0;
    if (r.PhaseAngle < 0.0) r.PhaseAngle += 360.0;

    EstimateAngleMotion(p, measured);
}

void ResetAlarms(Plant& p)
{
    for (std::string& s : p.TqInternal.TqAlarmList) s = kTqBlankAlarm;
}

// The cursor walks 1, 2, 0, 1, ... Alarms enter at slot 2, so a blank slot 2
// means the list is empty and the line is blanked; a blank slot elsewhere
// keeps the text already shown, so a single alarm stays on the line.
void RotateAlarmText(Plant& p)
{
    TqInternalState& s = p.TqInternal;
    s.AlarmCursor = s.AlarmCursor == 0 ? 1 : s.AlarmCursor == 1 ? 2 : 0;
    const std::string& slot = s.TqAlarmList[s.AlarmCursor];
    if (s.AlarmCursor == 2 && slot == kTqBlankAlarm) p.TqRun.AlarmText = kTqBlankAlarm;
    if (slot != kTqBlankAlarm) p.TqRun.AlarmText = slot;
}

}  // namespace gl
