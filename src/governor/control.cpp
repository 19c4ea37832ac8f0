#include "governor/control.h"

#include <cmath>

namespace gl {

namespace {

constexpr double kSetpointMax = 1800.0;     // r/min, ceiling of raise commands
constexpr double kRampStep = 5.0;           // r/min per tick of the one-key start
constexpr double kSignalRiseLimit = 0.2;    // V per sub-step the drive signal may rise
constexpr double kSignalMax = 5.5;          // V, ceiling of the drive signal
constexpr double kDemandDeadZone = 50.0;    // r/min, below this the drive gets no signal
constexpr double kOscillationAngle = 65.0;  // degrees of power angle that start the swing
constexpr double kOverspeedFactor = 1.1;    // alarm above 110 % of rated speed

// The raise/lower step follows the measured speed, not the setpoint, so the
// operator gets coarse steps while running up and fine ones near rated speed.
double RaiseLowerStep(double speed)
{
    if (speed < 800.0) return 5.0;
    if (speed < 1200.0) return 3.0;
    if (speed < 1350.0) return 2.0;
    if (speed < 1490.0) return 1.0;
    if (speed < 1600.0) return 0.3;
    return 0.1;
}

void ApplyRaiseLower(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    if (d.Raise && d.Lower) return;  // contradictory commands cancel out
    if (d.Running == 0 || p.TsParam.ControlMode == kTsRemote) return;  // every source is ignored

    const double step = RaiseLowerStep(p.GeneratorSpeed);
    if (d.Raise) {
        d.SpeedSetpoint += step;
        if (d.SpeedSetpoint > kSetpointMax) d.SpeedSetpoint = kSetpointMax;
    }
    if (d.Lower) {
        d.SpeedSetpoint -= step;
        if (d.SpeedSetpoint < 0.0) d.SpeedSetpoint = 0.0;
    }
}

// The ramp runs only in closed loop and local control; a request in any
// other mode is dropped at once rather than kept for later.
void AdvanceOneKeyStart(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    const T_TSPARAM& s = p.TsParam;
    if (d.OneKeyStart && s.RunMode == kTsClosedLoop && s.ControlMode == kTsLocal) {
        d.SpeedSetpoint += kRampStep;
        if (d.SpeedSetpoint > s.RatedSpeed) {
            d.SpeedSetpoint = s.RatedSpeed;
            d.OneKeyStart = false;
        }
    } else {
        d.OneKeyStart = false;
    }
}

// A level alarm on the measured speed: raised while the set runs more than
// 10 % above its rated speed (e.g. a setpoint raised to the 1800 r/min ceiling
// in island operation) and dropped as soon as it is back. Without a rated
// speed there is nothing to compare against, so it stays off.
void UpdateOverspeedAlarm(Plant& p)
{
    const double rated = p.TsParam.RatedSpeed;
    p.TsRun.OverspeedAlarm = (rated > 0.0 && p.GeneratorSpeed > kOverspeedFactor * rated) ? 1 : 0;
}

// Speed demand (r/min) to drive signal (V). The signal may drop at once but
// rises by a limited amount per sub-step so the prime mover is not kicked.
// A demand that is not a number (a gain entered out of all proportion) is
// treated like one in the dead zone: the drive gets no signal.
void ApplyCharacteristic(T_TSRUNDATA& d, double demand)
{
    if (!(demand >= kDemandDeadZone)) {
        d.ControlSignal = 0.0;
        return;
    }
    double s = 9e-7 * demand * demand + 0.0003023 * demand + 1.7;
    if (s - d.ControlSignal > kSignalRiseLimit) s = d.ControlSignal + kSignalRiseLimit;
    if (s > kSignalMax) s = kSignalMax;
    d.ControlSignal = s;
}

void UpdatePid(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    const T_TSPARAM& s = p.TsParam;
    const double e = d.SpeedSetpoint - p.GeneratorSpeed;
    const double e1 = d.PidError[0];
    const double e2 = d.PidError[1];
    const double delta = 0.5 * (s.Kp * (e - e1) + s.Ti * e + s.Td * (e - 2.0 * e1 + e2));
    d.PidError[2] = e2;
    d.PidError[1] = e1;
    d.PidError[0] = e;
    d.PidOutput += 0.01 * delta;
}

// Keeps the PID's speed demand near the setpoint; the band is narrower above
// rated speed so the controller cannot push the set far into overspeed.
void ClampPidIntoBand(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    const double S = d.SpeedSetpoint;
    const double R = p.TsParam.RatedSpeed;
    double lower, upper;
    if (S > R) {
        lower = 0.95 * S;
        upper = 1.01 * S;
    } else if (S <= R * 0.9523809523809523) {
        lower = 0.90 * S;
        upper = 1.05 * S;
    } else {
        lower = 0.92 * S;
        upper = 1.03 * S;
    }
    if (d.PidOutput > upper) d.PidOutput = upper;
    // Written so that an output that is not a number lands on the band too.
    if (!(d.PidOutput >= lower)) d.PidOutput = lower;
}

void UpdatePowerAngle(Plant& p)
{
    const double xNet = p.NetworkImpedance.Im;
    const double iA = p.GeneratorCurrent[0].Magnitude;
    const double delta = WrapAngle360((xNet + 223.0) * iA * 0.1);
    p.TsRun.PowerAngle = delta;
    p.SystemOscillating = delta > kOscillationAngle;
}

}  // namespace

void GovernorSlowTask(Plant& p)
{
    ApplyRaiseLower(p);
    AdvanceOneKeyStart(p);
    UpdateOverspeedAlarm(p);
}

void GovernorFastTask(Plant& p)
{
    T_TSRUNDATA& d = p.TsRun;
    if (d.Running == 0) {
        // A stopped governor forgets everything but the oscillation flag,
        // which the plant keeps acting on until the governor computes a new angle.
        d.SpeedSetpoint = 0.0;
        ApplyCharacteristic(d, 0.0);
        d.PidError[0] = d.PidError[1] = d.PidError[2] = 0.0;
        d.PidOutput = 0.0;
        d.PowerAngle = 0.0;
        return;
    }

    if (p.TsParam.RunMode == kTsOpenLoop) {
        // The PID keeps integrating in open loop; the band catches it up on
        // the first closed-loop sub-step after a switch.
        ApplyCharacteristic(d, d.SpeedSetpoint);
        UpdatePid(p);
    } else {
        UpdatePid(p);
        ClampPidIntoBand(p);
        ApplyCharacteristic(d, d.PidOutput);
    }
    UpdatePowerAngle(p);
}

}  // namespace gl
