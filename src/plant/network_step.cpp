/*
 * Runs the network part of a simulation step on one Plant. Breaker flags become a connection test
 * and service flags for the line sections; the test, the source flag and the load then give an
 * operating mode, which picks the propagation and power flow that fill the buses. Each stage reads
 * what earlier ones left in the Plant, so the order of calls in StepNetwork is part of the logic.
 */
#include "plant/network_step.h"

#include <cmath>

#include "plant/fault.h"
#include "plant/power_flow.h"
#include "plant/source_phasors.h"
#include "plant/network_propagation.h"

namespace gl {

namespace {

constexpr double kEnergised = 20.0;  // path-test marker: fed from GenBus
constexpr double kNoLoadLimit = 999999.0;  // LoadResistance from here up means no load at all

// The infinite system turns 350 degrees per step (7 degrees per hertz at
// 50 Hz, like the generator) and, with 8QF closed, holds SystemBus.
void StepInfiniteSystem(Plant& p)
{
    // From 340 the sum is 690, wrapped to 330. One subtraction is enough while the angle starts
    // within 0 to 360.
    p.SystemAngle = p.SystemAngle + 350.0;
    if (p.SystemAngle > 360.0) p.SystemAngle -= 360.0;
    p.SystemVoltage.Angle = 0.0;
    SetSourceRectangular(p.SystemVoltage);
    // With 8QF open SystemBus stays as ResetNetwork cleared it, and the false flag lets
    // PropagateFromGenerator write to it.
    if (!p.QF8Closed) {
        p.SystemSourceOn = false;
        return;
    }
    PHASOR* ph = p.SystemBus.Phase;
    ph[0].Magnitude = p.SystemVoltage.Magnitude * kInvSqrt3;
    ph[0].Angle = p.SystemVoltage.Angle;
    SetSourceRectangular(ph[0]);
    for (int k = 1; k < 3; ++k) {
        ph[k].Magnitude = ph[0].Magnitude;
        ph[k].Angle = ph[k - 1].Angle + 120.0;
        SetSourceRectangular(ph[k]);
    }
    p.SystemBus.Frequency = 50.0;
    p.SystemBus.Angle = p.SystemAngle;
    p.SystemSourceOn = true;
}

// Whether closed breakers join GenBus to SystemBus through the lines; also
// decides which line sections carry current and where a fault on circuit II
// would be fed from. 1QF, 8QF and 9QF play no part.
bool TestPath(Plant& p)
{
    double m1 = 0.0;
    double m2 = 0.0;
    double s = 0.0;
    double f = 0.0;
    // m1, m2, s and f mark MidBus1, MidBus2, SystemBus and FarBus. With only 3QF, 4QF and 5QF
    // closed, m2 becomes 20, the tie copies it to m1, and s takes 20: connected.
    if (p.QF2Closed) m1 = kEnergised;
    if (p.QF3Closed) m2 = kEnergised;
    if (p.QF4Closed) {
        if (m1 > m2)
            m2 = m1;
        else
            m1 = m2;
    }
    if (p.QF5Closed) s = m1;
    if (p.QF6Closed) f = m2;
    if (p.QF7Closed) {
        if (s == 0.0)
            s = f;
        else
            f = s;
    }
    const bool connected = s == kEnergised;

    if (!connected) {
        p.Line1.InService = p.Line2.InService = p.Line3.InService = p.Line4.InService = false;
    } else if (p.QF4Closed) {
        // With the tie closed each half needs only its own breakers; with it open a circuit
        // carries current only when closed from end to end.
        p.Line1.InService = p.QF2Closed;
        p.Line3.InService = p.QF3Closed;
        p.Line2.InService = p.QF5Closed;
        p.Line4.InService = p.QF6Closed && p.QF7Closed;
    } else {
        p.Line1.InService = p.Line2.InService = p.QF2Closed && p.QF5Closed;
        p.Line3.InService = p.Line4.InService = p.QF3Closed && p.QF6Closed && p.QF7Closed;
    }
    p.FaultFarEndClosed = connected && p.QF7Closed;
    p.FaultLineEnergized = connected && f == kEnergised;
    return connected;
}

// Needs the flag set by StepInfiniteSystem and the result of TestPath. Power setpoints survive
// only in Parallel and Island; the other modes zero them, so no stale power is left when the
// generator connects again.
void SelectMode(Plant& p, bool connected)
{
    if (!p.QF1Closed) {
        p.GeneratorActivePower = 0.0;
        p.GeneratorReactivePower = 0.0;
    }
    if (!connected) {
        p.NetworkMode = NetworkMode::Split;
        p.GeneratorActivePower = 0.0;
        p.GeneratorReactivePower = 0.0;
        p.FaultLocation = 0;
    } else if (p.SystemSourceOn) {
        p.NetworkMode = p.QF1Closed ? NetworkMode::Parallel : NetworkMode::SystemOnly;
    } else if (p.QF1Closed && p.QF9Closed && p.LoadResistance < kNoLoadLimit) {
        p.NetworkMode = NetworkMode::Island;
    } else {
        p.GeneratorActivePower = 0.0;
        p.GeneratorReactivePower = 0.0;
        p.NetworkMode = NetworkMode::Unloaded;
    }
}

void SolveOperatingPoint(Plant& p)
{
    switch (p.NetworkMode) {
    case NetworkMode::Split:
        // The system side runs second, so buses joined to SystemBus end with its voltage.
        PropagateFromGenerator(p);
        PropagateFromSystem(p);
        break;
    case NetworkMode::Island:
        PropagateFromGenerator(p);
        ComputeNetworkImpedance(p);
        IslandPowerFlow(p, p.NetworkImpedance);
        break;
    case NetworkMode::SystemOnly:
        PropagateFromSystem(p);
        break;
    case NetworkMode::Parallel:
        // This puts the system voltage on GenBus first, which GridPowerFlow keeps if its search
        // fails.
        PropagateFromSystem(p);
        ComputeNetworkImpedance(p);
        GridPowerFlow(p, p.NetworkImpedance);
        break;
    case NetworkMode::Unloaded:
        PropagateFromGenerator(p);
        break;
    case NetworkMode::None:
        break;
    }
}

void StartSwing(Plant& p, double amplitudeP, double amplitudeQ)
{
    p.SyncTransientActive = true;
    p.SyncTransientIndex = 0;
    p.SyncTransientAmplitudeP = amplitudeP;
    p.SyncTransientAmplitudeQ = amplitudeQ;
}

// A paralleling out of phase or with a voltage difference starts a decaying
// power swing, sized by the voltage across the breaker at the closing.
void TriggerSwing(Plant& p)
{
    // Fires only on the step that enters Parallel, and a swing already running is not restarted.
    if (p.NetworkMode == p.PreviousNetworkMode || p.NetworkMode != NetworkMode::Parallel || p.SyncTransientActive) return;
    const double delta = std::fabs(WrapAngle180(p.GeneratorAngle - p.SystemAngle));
    const double u = p.GeneratorVoltage;
    const double us = p.SystemVoltage.Magnitude;
    if (delta > 10.0) {
        const double rad = delta * kPi / 180.0;
        const double cosd = std::cos(rad);
        const double sind = std::sin(rad);
        const double k = std::fabs(cosd * us);
        double a;
        double b;
        if (u > k) {
            a = std::fabs(sind * k);
            b = u - cosd * k;
        } else {
            a = std::fabs(sind * u);
            b = k - cosd * u;
        }
        const double m = std::sqrt(a * a + b * b);
        StartSwing(p, 2.0 * m, 3.0 * m);
    } else if (std::fabs(u - us) > 5.0) {
        // Reached only when the angle is 10 degrees or less. A difference of 10 gives amplitudes
        // of 60 and 100; exactly 5 starts nothing.
        const double du = std::fabs(u - us);
        StartSwing(p, 6.0 * du, 10.0 * du);
    }
}

}  // namespace

void StepNetwork(Plant& p)
{
    // The reset comes first because it would blank the SystemBus voltage set next.
    // PreviousNetworkMode is updated only after TriggerSwing has compared it, and CompletePhases
    // runs last to derive phases B and C from the final phase A.
    ResetNetwork(p);
    StepInfiniteSystem(p);
    SelectMode(p, TestPath(p));
    SolveOperatingPoint(p);
    TriggerSwing(p);
    p.PreviousNetworkMode = p.NetworkMode;
    StepFault(p);
    CompletePhases(p);
}

}  // namespace gl
