#pragma once
// A plant standing just before paralleling: generator and system side both
// live, inside every blocking limit, frequency and voltage matched, the
// synchronizer running in automatic mode with the phase-angle rule. Tests
// change what they are about.

#include "core/plant_state.h"
#include "synchronizer/control.h"

namespace gl::test {

inline constexpr double kSystemPhaseVolts = 196.3;              // 340 V line
inline constexpr double kUs = kSystemPhaseVolts / 3.8;          // about 51.66

// The generator's terminal line voltage that the synchronizer measures as ug.
inline double LineVoltsFor(double ug) { return ug / (kTqInputRatio * kInvSqrt3); }

// The settings recommended for the laboratory set: automatic mode with the
// phase-angle rule, a frequency band of 0.1 .. 0.3 Hz, a voltage band of one
// unit (about 6.6 V line), pulses of 10 ticks every 31 (speed) and 21
// (voltage) ticks, blocking at 65 / 40 units and 52 / 48 Hz.
inline T_TQPARAM SyncSettings()
{
    T_TQPARAM s;
    s.WorkMode = 2;
    s.SyncMethod = 1;
    s.AllowedFreqDiff = 0.3;
    s.AllowedVoltageDiff = 1.0;
    s.ClosingTime = 3.0;
    s.ClosingAngle = 3.0;
    s.SpeedPulsePeriod = 3.0;
    s.SpeedPulseFactor = 2.0;
    s.VoltagePulsePeriod = 2.0;
    s.VoltagePulseFactor = 1.0;
    s.UgOverVoltage = 65.0;
    s.UgUnderVoltage = 40.0;
    s.UsOverVoltage = 65.0;
    s.UsUnderVoltage = 40.0;
    s.UgOverFrequency = 52.0;
    s.UgUnderFrequency = 48.0;
    s.UsOverFrequency = 52.0;
    s.UsUnderFrequency = 48.0;
    return s;
}

// Generator 0.2 Hz fast and 0.5 units above the system; phase angle 100.
inline Plant ReadyPlant()
{
    Plant p;
    p.TqParam = SyncSettings();
    p.TqRun.Running = 1;
    p.GeneratorVoltage = LineVoltsFor(kUs + 0.5);
    p.GeneratorFrequency = 50.2;
    p.GenBus.Phase[0].Magnitude = kSystemPhaseVolts;
    p.GenBus.Frequency = 50.0;
    p.GeneratorAngle = 150.0;
    p.GenBus.Angle = 50.0;
    p.SimTickCount = 1000;
    ResetAlarms(p);
    MeasureGeneratorSide(p);
    UpdateMeasurements(p);
    return p;
}

// Sets the measured phase angle (generator ahead of the system by angle).
inline void SetPhase(Plant& p, double angle)
{
    p.GenBus.Angle = 0.0;
    p.GeneratorAngle = angle;
    UpdateMeasurements(p);
}

}  // namespace gl::test
