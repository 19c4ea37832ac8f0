#include "excitation/control.h"

#include <cmath>
#include <iterator>

#include "excitation/limiters.h"
#include "excitation/protections.h"

namespace gl {

namespace {

// A key held longer than this many ticks counts as stuck.
constexpr uint32_t kStuckAfterTicks = 40;

// ---- raise / lower --------------------------------------------------------

// The step of each setpoint at its present value.
double VoltageStep(double ugr, const T_LCPARAM& s)
{
    const double rated = s.RatedVoltage;
    if (ugr < 0.7 * rated) return 1.0;
    if (ugr < 0.8 * rated) return 0.7;
    if (ugr < 0.9 * rated) return 0.3;
    if (ugr < 0.95 * rated) return 0.1;
    return 0.05;
}

double FieldCurrentStep(double ifr, const T_LCPARAM&)
{
    if (ifr < 0.5) return 0.03;
    if (ifr < 1.0) return 0.01;
    return 0.005;
}

double AngleStep(double alpha, const T_LCPARAM&)
{
    if (alpha > 80.0) return 0.5;
    if (alpha > 60.0) return 0.2;
    if (alpha > 50.0) return 0.1;
    return 0.05;
}

double ReactiveStep(double, const T_LCPARAM&) { return 1.0; }

// What the raise and lower keys move in each run mode: the active channel's
// setpoint, its step at the present value and its range. Raising means more
// excitation, which for the angle channel is a smaller angle.
struct SetpointKeys {
    double T_LCRUNDATA::*Setpoint;
    double (*Step)(double setpoint, const T_LCPARAM& s);
    double Low;
    double High;
    bool RaiseDecreases;
};

const SetpointKeys kSetpointKeys[] = {  // indexed by LcRunMode
    {&T_LCRUNDATA::VoltageSetpoint, VoltageStep, 0.0, 450.0, false},
    {&T_LCRUNDATA::FieldCurrentSetpoint, FieldCurrentStep, 0.0, 50.0, false},
    {&T_LCRUNDATA::ControlAngle, AngleStep, 30.0, 90.0, true},
    {&T_LCRUNDATA::ReactiveSetpoint, ReactiveStep, 0.0, 100.0, false},
};
static_assert(std::size(kSetpointKeys) == kLcConstantReactive + 1, "one entry per run mode, in mode order");

// Moves the active mode's setpoint one step; up = more excitation. A run mode
// outside the four channels moves nothing.
void MoveSetpoint(Plant& p, bool up)
{
    T_LCRUNDATA& r = p.LcRun;
    if (up ? r.RaiseBlocked : r.LowerBlocked) return;
    r.SoftStartActive = false;
    r.SoftStartRamp = false;

    const int mode = p.LcParam.RunMode;
    if (mode < kLcConstantVoltage || mode > kLcConstantReactive) return;
    const SetpointKeys& keys = kSetpointKeys[mode];
    double& setpoint = r.*keys.Setpoint;
    const double step = keys.Step(setpoint, p.LcParam);
    if (up != keys.RaiseDecreases)
        StepSetpointUp(setpoint, step, keys.High);
    else
        StepSetpointDown(setpoint, step, keys.Low);
}

// One key under the anti-stick watch: honoured on the first tick and for 40
// ticks after it, then ignored until released.
void HandleKey(Plant& p, LcKeyWatch& key, bool up)
{
    if (!p.LcParam.AntiStickPlate) {
        MoveSetpoint(p, up);
        return;
    }
    if (key.Stuck) return;
    if (!key.Timing) {
        key.Timing = true;
        key.StartTick = p.SimTickCount;
        MoveSetpoint(p, up);
    } else if (p.SimTickCount - key.StartTick > kStuckAfterTicks) {
        key.Stuck = true;
    } else {
        MoveSetpoint(p, up);
    }
}

void RaiseLower(Plant& p)
{
    const T_LCRUNDATA& r = p.LcRun;
    LcInternalState& in = p.LcInternal;
    if (r.Running != 1 || p.LcParam.ControlMode != kLcLocal) return;
    if (r.Raise && r.Lower) return;
    if (!r.Raise && !r.Lower) {
        in.RaiseKey.Stuck = in.LowerKey.Stuck = false;
        in.RaiseKey.Timing = in.LowerKey.Timing = false;
        return;
    }
    if (r.Raise) HandleKey(p, in.RaiseKey, true);
    else HandleKey(p, in.LowerKey, false);
}

// ---- one-key excitation ---------------------------------------------------

// The build-up aims at the fixed 340 V of the laboratory's grid, whatever the
// rated voltage. The request stays set after the build-up, so it fires again
// whenever the open-breaker terminal voltage falls below 30 % of rated.
void OneKeyExcitation(Plant& p)
{
    T_LCRUNDATA& r = p.LcRun;
    if (!r.OneKeyStart) return;
    double& ugr = r.VoltageSetpoint;

    if (r.SoftStartActive) {
        if (r.SoftStartRamp) {
            if (ugr < 300.0) ugr += 1.0;
            else if (p.GeneratorVoltage > 150.0) ugr += 0.5;
        }
        if (ugr >= 340.0) r.SoftStartActive = false;
        return;
    }
    if (r.BreakerClosed == 0 && p.LcParam.RunMode == kLcConstantVoltage &&
        0.3 * p.LcParam.RatedVoltage > p.GeneratorVoltage) {
        r.SoftStartActive = true;
        if (p.LcParam.StartMode != kLcSoftStart) {
            ugr = 340.0;
        } else {
            if (ugr < 102.0) ugr = 102.0;
            r.SoftStartRamp = true;
        }
    }
}

// ---- channels -------------------------------------------------------------

// Incremental PID step: shifts the error history and returns the increment.
double PidIncrement(LcPidState& pid, double error, double kp, double ti, double td)
{
    double* e = pid.Error;
    e[0] = error;
    const double delta = 0.01 * kp * (e[0] - e[1]) + 0.01 * ti * e[0] + 0.01 * td * (e[0] - 2.0 * e[1] + e[2]);
    e[2] = e[1];
    e[1] = e[0];
    return delta;
}

// Upper bound first, then the lower one: with an inverted band the lower
// bound wins.
void ClampIntoBand(double& u, double low, double high)
{
    if (u > high) u = high;
    if (u < low) u = low;
}

void VoltageChannel(Plant& p)
{
    T_LCRUNDATA& r = p.LcRun;
    const T_LCPARAM& s = p.LcParam;
    LcPidState& pid = p.LcInternal.Voltage;
    const double ugr = r.VoltageSetpoint;
    const double e = ugr - p.GeneratorVoltage + s.Droop * p.ReactivePower;
    double& u = pid.Output;
    u += PidIncrement(pid, e, s.AutoKp, s.AutoTi, s.AutoTd);
    if (u < 0.0) u = 0.0;
    if (r.ForcingActive) {
        // The limiters never set a multiplier below 1; one written by other
        // means is read as 1 so that the division stays defined.
        const double k = r.ForcingMultiplier >= 1 ? r.ForcingMultiplier : 1;
        ClampIntoBand(u, ugr / k, k * ugr);
    } else {
        ClampIntoBand(u, 0.95 * ugr, 1.05 * ugr);
    }
    r.VoltageChannelSignal = u > 140.0 ? 1.389e-5 * u * u - 0.0018103 * u + 1.8209 : 0.011 * u + 0.3;
}

void FieldCurrentChannel(Plant& p)
{
    T_LCRUNDATA& r = p.LcRun;
    const T_LCPARAM& s = p.LcParam;
    LcPidState& pid = p.LcInternal.FieldCurrent;
    const double ifr = r.FieldCurrentSetpoint;
    double& u = pid.Output;
    u += PidIncrement(pid, ifr - p.FieldCurrent, s.ManualKp, s.ManualTi, s.ManualTd);
    if (u < 0.0) u = 0.0;
    ClampIntoBand(u, 0.9 * ifr, 1.1 * ifr);
    if (u > 1.2 * s.RatedFieldCurrent) u = 1.2 * s.RatedFieldCurrent;
    if (u > 2.1) r.FieldCurrentChannelSignal = 0.6762 * u + 1.78;
    else if (u > 0.3) r.FieldCurrentChannelSignal = -0.23323 * u * u + 1.2533 * u + 1.5785;
    else r.FieldCurrentChannelSignal = 5.4433 * u + 0.3;
}

void AngleChannel(Plant& p)
{
    T_LCRUNDATA& r = p.LcRun;
    const double x = 6000.0 * std::cos(r.ControlAngle * kPi / 180.0);
    r.AngleChannelSignal = x > 1400.0 ? 1.389e-7 * x * x - 0.00018103 * x + 1.8209 : 0.0011 * x + 0.3;
}

// Constant Q needs the grid: with the breaker open the channel is not
// computed and a regulator in constant Q falls back to constant voltage.
void ReactiveChannel(Plant& p)
{
    T_LCRUNDATA& r = p.LcRun;
    T_LCPARAM& s = p.LcParam;
    if (r.BreakerClosed != 1) {
        if (s.RunMode == kLcConstantReactive) s.RunMode = kLcConstantVoltage;
        return;
    }
    LcPidState& pid = p.LcInternal.Reactive;
    const double qr = r.ReactiveSetpoint;
    double& u = pid.Output;
    u += PidIncrement(pid, qr - p.ReactivePower, s.AutoKp, s.AutoTi, s.AutoTd);
    if (u < 0.0) u = 0.0;
    ClampIntoBand(u, 0.9 * qr, 1.1 * qr);
    r.ReactiveChannelSignal = 1.104 * u + 2.688;
}

double CandidateOf(const T_LCRUNDATA& r, int mode)
{
    switch (mode) {
    case kLcConstantFieldCurrent: return r.FieldCurrentChannelSignal;
    case kLcConstantAngle: return r.AngleChannelSignal;
    case kLcConstantReactive: return r.ReactiveChannelSignal;
    default: return r.VoltageChannelSignal;
    }
}

// Clamped into 0.2 .. 4.5 V; rises at most 0.5 V per sub-step, falls at once.
void DriveOutput(T_LCRUNDATA& r, double candidate)
{
    double s = candidate;
    if (s > 4.5) s = 4.5;
    if (s < 0.2) s = 0.2;
    if (s - r.ControlSignal > 0.5) s = r.ControlSignal + 0.5;
    r.ControlSignal = s;
}

// The inactive channels' setpoints follow the active channel's candidate so
// that a change of mode does not bump the output.
void TrackInactiveSetpoints(Plant& p, double active)
{
    T_LCRUNDATA& r = p.LcRun;
    const int mode = p.LcParam.RunMode;

    if (mode != kLcConstantVoltage) {
        const double d = r.VoltageChannelSignal - active;
        const double ad = std::fabs(d);
        const double step = ad > 0.3 ? 5.0 : ad > 0.1 ? 2.0 : 0.5;
        double& ugr = r.VoltageSetpoint;
        if (d < 0.0) ugr += step;
        if (d > 0.0) StepSetpointDown(ugr, step, 0.0);
    }
    if (mode != kLcConstantFieldCurrent) {
        double& ifr = r.FieldCurrentSetpoint;
        if (r.FieldCurrentChannelSignal < active && ifr < 3.0) ifr += 0.005;
        if (r.FieldCurrentChannelSignal > active && ifr > 0.005) ifr -= 0.005;
    }
    if (mode != kLcConstantAngle) {
        const double d = r.AngleChannelSignal - active;
        const double ad = std::fabs(d);
        const double step = ad > 0.1 ? 2.0 : ad > 0.05 ? 0.5 : 0.1;
        double& alpha = r.ControlAngle;
        if (d < 0.0) StepSetpointDown(alpha, step, 0.0);
        if (d > 0.0) StepSetpointUp(alpha, step, 90.0);
    }
    if (mode != kLcConstantReactive && r.BreakerClosed == 1) {
        if (r.ReactiveChannelSignal < active) r.ReactiveSetpoint += 0.01;
        if (r.ReactiveChannelSignal > active) r.ReactiveSetpoint -= 0.01;
    }
}

}  // namespace

void ExcitationSlowTask(Plant& p)
{
    RaiseLower(p);
    if (p.LcRun.Running == 1 && p.LcRun.FieldSuppression == 0) OneKeyExcitation(p);
}

void ExcitationFastTask(Plant& p)
{
    T_LCRUNDATA& r = p.LcRun;
    r.BreakerClosed = p.QF1Closed ? 1 : 0;

    if (r.Running != 1 || r.FieldSuppression != 0) {
        r.VoltageSetpoint = 0.0;
        r.FieldCurrentSetpoint = 0.0;
        r.ControlAngle = 90.0;
        r.ReactiveSetpoint = 0.0;
        r.ControlSignal = 0.0;
        return;
    }

    // A run mode outside the four channels (only a store written by other
    // means can hold one) would select no candidate and no tracking. The
    // regulator treats it as constant voltage, its safe default, and writes
    // that back so that the screen and a later save show what it does.
    if (p.LcParam.RunMode < kLcConstantVoltage || p.LcParam.RunMode > kLcConstantReactive)
        p.LcParam.RunMode = kLcConstantVoltage;

    SamplePtInputs(p);
    RunLimiters(p);
    RunProtections(p);

    VoltageChannel(p);
    FieldCurrentChannel(p);
    AngleChannel(p);
    ReactiveChannel(p);

    const double active = CandidateOf(r, p.LcParam.RunMode);
    DriveOutput(r, active);
    TrackInactiveSetpoints(p, active);
}

}  // namespace gl
