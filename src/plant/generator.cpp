#include "plant/generator.h"

#include <cmath>

#include "core/root_finder.h"
#include "plant/source_phasors.h"

namespace gl {

namespace {

constexpr double kRatedSpeed = 1500.0;       // r/min, held by the infinite system in parallel
constexpr double kSpeedStep = 33.0;          // r/min per step, largest speed change
constexpr double kVoltageStep = 5.0;         // V per step, largest island voltage change
constexpr double kRpmToHz = 1.0 / 30.0;      // two pole pairs: 1500 r/min is 50 Hz

// Fits of the laboratory's DC motor over the governor signal c (volts).
void DriveMotor(Plant& p, double c)
{
    if (c > 2.0 && c <= 4.0) {
        p.MotorArmatureVoltage = -19.554 * c * c + 200.7 * c - 310.06;
        p.MotorPower = 180.0 * c - 360.0;
        p.MotorArmatureCurrent =
            p.MotorArmatureVoltage > 10.0 ? p.MotorPower / p.MotorArmatureVoltage : 0.0;
    } else if (c > 4.0 && c <= 4.5) {
        p.MotorArmatureVoltage = 21.732 * c * c - 178.92 * c + 560.86;
        p.MotorPower = 400.0 * c * c - 2520.0 * c + 4040.0;
        // This curve stays above 190 V over the whole band, so the division is safe.
        p.MotorArmatureCurrent = p.MotorPower / p.MotorArmatureVoltage;
    } else if (c > 4.5) {
        p.MotorArmatureVoltage = 21.732 * c * c - 178.92 * c + 560.86;
        p.MotorPower = 500.0 * c * c - 3150.0 * c + 4850.0;
        p.MotorArmatureCurrent = p.MotorPower / p.MotorArmatureVoltage;
    } else {
        p.MotorArmatureVoltage = 0.0;
        p.MotorArmatureCurrent = 0.0;
        p.MotorPower = 0.0;
    }
}

// Fits of the generator's field over the excitation signal e (volts).
void DriveField(Plant& p, double e)
{
    if (e > 2.0) {
        p.FieldCurrent = (72.0 * e * e - 193.0 * e + 134.9) * 0.01;
        p.FieldVoltage = 17.0 * e * e - 40.0 * e + 25.0;
    } else {
        p.FieldCurrent = 0.0;
        p.FieldVoltage = 0.0;
    }
    p.FieldPower = p.FieldCurrent * p.FieldVoltage;
}

// The oscillation table is read with the index brought back to 0 once it has
// run past the table's end. The power terms of parallel operation do so
// anyway; the meters' swing reads the table in every mode, and in island
// operation nothing else would bring the index back inside the table.
double OscillationFactor(Plant& p)
{
    if (p.OscillationIndex > 99) p.OscillationIndex = 0;
    return p.OscillationTable[p.OscillationIndex];
}

// The paralleling swing: true while it still adds to the powers this step.
// Past the table's end the swing is over.
bool SyncTransientRunning(Plant& p)
{
    if (!p.SyncTransientActive) return false;
    if (p.SyncTransientIndex > 99) {
        p.SyncTransientIndex = 0;
        p.SyncTransientActive = false;
        return false;
    }
    return true;
}

void BalancePower(Plant& p, double e, bool parallel)
{
    double loss = e > 2.0 ? 30.0 * e - 46.0 : 0.0;
    if (!parallel) {
        p.SurplusPower = p.MotorPower - p.GeneratorActivePower - loss;
        return;
    }
    if (p.ReactivePower > 0.0) loss = loss + 300.0 * p.ReactivePower;
    p.GeneratorActivePower = p.MotorPower - loss - 360.0;
    p.OscillationDeltaP = 0.0;
    if (p.SystemOscillating) {
        p.OscillationDeltaP = p.GeneratorActivePower * OscillationFactor(p);
    } else if (SyncTransientRunning(p)) {
        p.GeneratorActivePower = p.GeneratorActivePower +
                                 p.SyncTransientAmplitudeP * p.SyncTransientTable[p.SyncTransientIndex];
    }
}

void UpdateSpeed(Plant& p, double c, bool parallel)
{
    if (parallel) {
        p.GeneratorSpeed = kRatedSpeed;
        return;
    }
    if (c < 2.0) {
        p.GeneratorSpeed = 0.0;
        return;
    }
    // Static speed curve 0.15 n^2 + 40 n = 37500 + 1000 x surplus. With a
    // non-negative constant term both roots are negative or complex; the root
    // finder then wanders off to arbitrary values (even large positive ones),
    // so such a surplus is taken as standstill without asking it.
    const double constant = -37500.0 - 1000.0 * p.SurplusPower;
    double n = 0.0;
    if (constant < 0.0) {
        n = 800.0;
        SolveByContinuedFraction(n, 1.0, 0.15, 40.0, constant);
    }
    if (!(n > 0.0)) {
        p.GeneratorSpeed = 0.0;
    } else if (std::fabs(n - p.GeneratorSpeed) > kSpeedStep) {
        p.GeneratorSpeed += n > p.GeneratorSpeed ? kSpeedStep : -kSpeedStep;
    } else {
        p.GeneratorSpeed = n;
    }
}

void UpdateParallelVoltage(Plant& p)
{
    p.OscillationDeltaQ = 0.0;
    p.GeneratorVoltage = p.GenBus.Phase[0].Magnitude * kSqrt3;
    double magnetising = 20.0;
    if (p.GeneratorVoltage > 200.0 && p.GeneratorVoltage < 500.0)
        magnetising = std::exp(0.0155 * p.GeneratorVoltage) * 0.3493;
    if (p.ActivePower > 0.0) magnetising = magnetising + 350.0 * p.ActivePower;
    p.GeneratorReactivePower = (p.FieldPower - magnetising) +
                               10.0 * (p.FieldPower - (p.SystemVoltage.Magnitude - 222.0) * 0.5988023952);
    if (p.SystemOscillating) {
        p.OscillationDeltaQ = p.GeneratorReactivePower * OscillationFactor(p);
    } else if (SyncTransientRunning(p)) {
        p.GeneratorReactivePower = p.GeneratorReactivePower +
                                   p.SyncTransientAmplitudeQ * p.SyncTransientTable[p.SyncTransientIndex];
    }
    p.GeneratorAngle = p.SystemAngle;
}

void UpdateIslandVoltage(Plant& p, double c, double e)
{
    const double loss = c >= 2.0 ? 5.0 * c * c - 62.5 * c + 185.0 : 80.0;
    const double surplus = p.FieldPower - p.GeneratorReactivePower - loss;
    if (surplus < 0.0) {
        p.GeneratorVoltage = p.GeneratorVoltage - kVoltageStep;
        if (p.GeneratorVoltage < 0.0) p.GeneratorVoltage = 0.0;
    } else if (e > 2.0 && p.GeneratorSpeed > 30.0) {
        const double target = 1.67 * surplus + 222.0;
        if (std::fabs(target - p.GeneratorVoltage) > kVoltageStep)
            p.GeneratorVoltage += target > p.GeneratorVoltage ? kVoltageStep : -kVoltageStep;
        else
            p.GeneratorVoltage = target;
    } else {
        p.GeneratorVoltage = 0.0;
    }
    // 350 x 0.02 = 7 degrees per hertz per step, the rate the infinite system
    // turns at too, so only a frequency difference moves one against the other.
    p.GeneratorAngle = p.GeneratorAngle + 350.0 * p.GeneratorFrequency * 0.02;
    if (p.GeneratorAngle > 360.0) p.GeneratorAngle -= 360.0;
}

void UpdateTerminal(Plant& p)
{
    PHASOR& a = p.GeneratorPhase[0];
    a.Magnitude = p.GeneratorVoltage * kInvSqrt3;
    a.Angle = 0.0;
    SetSourceRectangular(a);
    p.GeneratorFrequency =
        (p.GeneratorSpeed > 30.0 && p.GeneratorVoltage > 20.0) ? p.GeneratorSpeed * kRpmToHz : 0.0;
    for (int k = 1; k < 3; ++k) {
        PHASOR& ph = p.GeneratorPhase[k];
        ph.Magnitude = a.Magnitude;
        ph.Angle = p.GeneratorPhase[k - 1].Angle + 120.0;
        SetSourceRectangular(ph);
    }
}

}  // namespace

void StepGenerator(Plant& p)
{
    const double c = p.TsRun.ControlSignal;
    const double e = p.LcRun.ControlSignal;
    const bool parallel = p.NetworkMode == NetworkMode::Parallel;

    DriveMotor(p, c);
    DriveField(p, e);
    BalancePower(p, e, parallel);
    UpdateSpeed(p, c, parallel);
    if (parallel)
        UpdateParallelVoltage(p);
    else
        UpdateIslandVoltage(p, c, e);
    UpdateTerminal(p);

    // The meters swing with the system; FieldPower keeps its unmodulated value.
    if (p.SystemOscillating) {
        const double swing = 1.0 + OscillationFactor(p);
        p.MotorArmatureVoltage *= swing;
        p.MotorArmatureCurrent *= swing;
        p.FieldCurrent *= swing;
        p.FieldVoltage *= swing;
    }
    ++p.SyncTransientIndex;
    ++p.OscillationIndex;
}

}  // namespace gl
