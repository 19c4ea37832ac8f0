#include "excitation/limiters.h"

#include <climits>
#include <cmath>

namespace gl {

void ReportAlarm(Plant& p, int code, bool on)
{
    if (on) p.LcRun.Alarm = code;
    else if (p.LcRun.Alarm == code) p.LcRun.Alarm = 0;
}

// The voltage band during forcing is [Ugr / k, k x Ugr]. A ratio below 1
// would give k = 0 (a division by zero and a band turned inside out), so k
// never falls below 1: the band then shrinks to the setpoint itself, the
// narrowest band that still makes sense. A ratio too large for an int (or not
// a number at all) is held at the largest int or at 1 rather than converted
// out of range.
int BandMultiplier(double ratio)
{
    if (!(ratio >= 1.0)) return 1;
    if (ratio >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(ratio);
}

// Pulls of the voltage setpoint by a limiter or a protection stop at 0: the
// setpoint's range starts there, and a negative setpoint would turn the
// voltage band of the constant-UG channel inside out.
void PullVoltageSetpoint(Plant& p, double by) { StepSetpointDown(p.LcRun.VoltageSetpoint, by, 0.0); }

namespace {

// Per-unit voltage over per-unit frequency (50 Hz base). Without a rated
// voltage there is no per-unit base and the limiter stays out; a terminal
// voltage with no frequency is flux without bound, so it counts as above
// every limit instead of dividing by zero.
void VHzLimiter(Plant& p)
{
    const T_LCPARAM& s = p.LcParam;
    bool active = false;
    if (s.VHzLimitPlate && p.LcRun.Running == 1 && p.LcRun.BreakerClosed == 0 && s.RatedVoltage > 0.0 &&
        p.GeneratorVoltage > 0.4 * s.RatedVoltage) {
        if (p.GeneratorFrequency > 0.0) {
            const double ratio = (p.GeneratorVoltage / s.RatedVoltage) / (0.02 * p.GeneratorFrequency);
            active = ratio > s.VHzRatio;
        } else {
            active = true;
        }
    }
    p.LcInternal.VHzActive = active;
    ReportAlarm(p, kLcAlarmVHz, active);
}

void FieldForcing(Plant& p)
{
    const T_LCPARAM& s = p.LcParam;
    LcInternalState& in = p.LcInternal;
    T_LCRUNDATA& run = p.LcRun;
    const double fieldCurrent = p.FieldCurrent;
    const double rated = s.RatedFieldCurrent;

    if (!run.ForcingActive) {
        if (fieldCurrent > rated * s.ForcingRatio) {
            in.ForcingStartTick = p.SimTickCount;
            run.ForcingMultiplier = BandMultiplier(s.ForcingRatio);
            run.ForcingActive = true;
            ReportAlarm(p, kLcAlarmForcing, true);
        } else {
            ReportAlarm(p, kLcAlarmForcing, false);
        }
        return;
    }

    const uint32_t elapsed = p.SimTickCount - in.ForcingStartTick;
    if (elapsed <= s.ForcingMaxTime * 10) {
        if (fieldCurrent < rated * s.OverExcRatio) {
            run.ForcingActive = false;
            in.ForcingCooling = false;
            ReportAlarm(p, kLcAlarmForcing, false);
        }
    } else if (!in.ForcingCooling) {
        run.ForcingMultiplier = BandMultiplier(s.OverExcRatio);
        in.CoolingStartTick = p.SimTickCount;
        in.ForcingCooling = true;
    } else if (p.SimTickCount - in.CoolingStartTick > s.CoolingTime * 10) {
        // The alarm stays until the next sub-step decides whether forcing is over.
        run.ForcingActive = false;
        in.ForcingCooling = false;
    }
}

void OverExcitationLimiter(Plant& p)
{
    const T_LCPARAM& s = p.LcParam;
    if (!s.OverExcLimitPlate) return;
    LcInternalState& in = p.LcInternal;
    const double level = s.RatedFieldCurrent * s.OverExcRatio;

    if (in.OverExcLimiting) {
        PullVoltageSetpoint(p, 0.1);
        if (p.FieldCurrent < level) {
            in.OverExcLimiting = false;
            ReportAlarm(p, kLcAlarmOverExcitation, false);
        }
    } else if (in.OverExcTiming) {
        if (p.SimTickCount - in.OverExcStartTick > s.OverExcTime * 10) {
            in.OverExcLimiting = true;
            in.OverExcTiming = false;
            ReportAlarm(p, kLcAlarmOverExcitation, true);
        } else if (p.FieldCurrent < level) {
            in.OverExcTiming = false;
            ReportAlarm(p, kLcAlarmOverExcitation, false);
        }
    } else if (p.FieldCurrent > level) {
        in.OverExcTiming = true;
        in.OverExcStartTick = p.SimTickCount;
    }
}

// Limit line of the P-Q diagram: |Q1 + (Q2 - Q1) / 2 x P / 100|.
double QLimitLine(double q1, double q2, double activePower)
{
    const double slope = (q2 - q1) * 0.5;
    return std::fabs(q1 + slope * activePower * 0.01);
}

void UnderExcitationLimiter(Plant& p)
{
    const T_LCPARAM& s = p.LcParam;
    const double q = p.ReactivePower;
    const double limit = QLimitLine(s.UnderExcQ1, s.UnderExcQ2, p.ActivePower);
    const bool active = s.UnderExcLimitPlate && p.LcRun.BreakerClosed == 1 && q < 0.0 && std::fabs(q) > limit;
    p.LcRun.LowerBlocked = active;
    ReportAlarm(p, kLcAlarmUnderExcitation, active);
}

void StatorCurrentLimiter(Plant& p)
{
    const T_LCPARAM& s = p.LcParam;
    const double q = p.ReactivePower;
    const double limit = QLimitLine(s.StatorLimitQ1, s.StatorLimitQ2, p.ActivePower);
    const bool active = s.StatorLimitPlate && p.LcRun.BreakerClosed == 1 && q > 0.0 && std::fabs(q) > limit;
    if (active) PullVoltageSetpoint(p, 1.0);
    p.LcInternal.StatorActive = active;
    ReportAlarm(p, kLcAlarmStatorCurrent, active);
}

}  // namespace

void RunLimiters(Plant& p)
{
    VHzLimiter(p);
    FieldForcing(p);
    OverExcitationLimiter(p);
    UnderExcitationLimiter(p);
    StatorCurrentLimiter(p);
    p.LcRun.RaiseBlocked = p.LcInternal.VHzActive || p.LcRun.ForcingActive || p.LcInternal.StatorActive;
}

}  // namespace gl
