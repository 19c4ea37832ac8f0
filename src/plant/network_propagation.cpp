#include "plant/network_propagation.h"

#include <cmath>

namespace gl {

namespace {

// Voltages are copied across a closed breaker with no impedance in between:
// the three phases and the feeding source's frequency and angle.
void CopyBus(BUSDATA& to, const BUSDATA& from)
{
    for (int k = 0; k < 3; ++k) to.Phase[k] = from.Phase[k];
    to.Frequency = from.Frequency;
    to.Angle = from.Angle;
}

void ClearBus(BUSDATA& bus)
{
    for (PHASOR& ph : bus.Phase) ph = PHASOR{};
    bus.Frequency = 0.0;
    bus.Angle = 0.0;
}

// WrapAngle360 (one correction each way), inlined here because the
// completion runs it twenty times per call, twice per step.
inline double Wrap360Once(double a)
{
    if (a > 360.0) a -= 360.0;
    if (a < 0.0) a += 360.0;
    return a;
}

// Phases B and C follow phase A, turned by -120 and +120 degrees. Only the
// polar parts are written: the rectangular parts of B and C are not kept.
void CompleteFromA(PHASOR (&ph)[3])
{
    ph[1].Magnitude = ph[0].Magnitude;
    ph[1].Angle = Wrap360Once(ph[0].Angle - 120.0);
    ph[2].Magnitude = ph[0].Magnitude;
    ph[2].Angle = Wrap360Once(ph[0].Angle + 120.0);
}

double Parallel(double a, double b) { return a * b / (a + b); }

}  // namespace

void InitNetwork(Plant& p)
{
    p.Line1.Impedance = MakeRect(0.1, 8.0);
    p.Line2.Impedance = MakeRect(0.1, 8.0);
    p.Line3.Impedance = MakeRect(0.1, 6.0);
    p.Line4.Impedance = MakeRect(0.1, 6.0);
    p.FaultSourceImpedance = MakeRect(2.0, 8.0);
    p.GeneratorActivePower = 0.0;
    p.GeneratorReactivePower = 0.0;
    for (int i = 0; i < 100; ++i) {
        const double x = static_cast<double>(i);
        // One full period over the table; the swing: a period of ten steps, decaying.
        p.OscillationTable[i] = 0.5 * std::sin(x * 6.2831852 * 0.01);
        p.SyncTransientTable[i] = std::exp(-0.08 * x) * std::sin(x * 62.831852 * 0.01);
    }
}

void ResetNetwork(Plant& p)
{
    ClearBus(p.GenBus);
    ClearBus(p.SystemBus);
    ClearBus(p.MidBus1);
    ClearBus(p.MidBus2);
    ClearBus(p.FarBus);
    for (LINEDATA* line : {&p.Line1, &p.Line2, &p.Line3, &p.Line4})
        for (PHASOR& ph : line->Current) ph = PHASOR{};
    // Only the polar parts of the stator currents are cleared; the
    // rectangular parts carry over from the last power flow.
    for (PHASOR& ph : p.GeneratorCurrent) {
        ph.Magnitude = 0.0;
        ph.Angle = 0.0;
    }
    p.StatorCurrent = 0.0;
    p.ActivePower = 0.0;
    p.ReactivePower = 0.0;
    // The polar parts follow the rectangular ones; they only need
    // recomputing after a step that added line impedance.
    if (p.FaultImpedance.Re != 1.0 || p.FaultImpedance.Im != 10.0) p.FaultImpedance = MakeRect(1.0, 10.0);
}

void PropagateFromGenerator(Plant& p)
{
    if (p.QF1Closed) {
        for (int k = 0; k < 3; ++k) p.GenBus.Phase[k] = p.GeneratorPhase[k];
        p.GenBus.Frequency = p.GeneratorFrequency;
        p.GenBus.Angle = p.GeneratorAngle;
    }
    if (p.QF2Closed) CopyBus(p.MidBus1, p.GenBus);
    if (p.QF3Closed) CopyBus(p.MidBus2, p.GenBus);
    if (p.QF4Closed) {
        if (p.MidBus2.Phase[0].Magnitude > p.MidBus1.Phase[0].Magnitude)
            CopyBus(p.MidBus1, p.MidBus2);
        else
            CopyBus(p.MidBus2, p.MidBus1);
    }
    // With 8QF closed the infinite system holds SystemBus. The generator side
    // only propagates while the network is split then, so all it could copy
    // onto SystemBus is a dead section, which would blank the system voltage.
    const bool systemHeld = p.SystemSourceOn;
    if (p.QF5Closed && !systemHeld) CopyBus(p.SystemBus, p.MidBus1);
    if (p.QF6Closed) CopyBus(p.FarBus, p.MidBus2);
    // With 5QF and 7QF both closed the far side is copied last and wins.
    if (p.QF7Closed && !systemHeld) CopyBus(p.SystemBus, p.FarBus);
}

void PropagateFromSystem(Plant& p)
{
    if (p.QF5Closed) CopyBus(p.MidBus1, p.SystemBus);
    if (p.QF7Closed) CopyBus(p.FarBus, p.SystemBus);
    if (p.QF6Closed) CopyBus(p.MidBus2, p.FarBus);
    if (p.QF4Closed) {
        if (p.MidBus2.Phase[0].Magnitude > p.MidBus1.Phase[0].Magnitude)
            CopyBus(p.MidBus1, p.MidBus2);
        else
            CopyBus(p.MidBus2, p.MidBus1);
    }
    if (p.QF2Closed && !p.QF3Closed) {
        CopyBus(p.GenBus, p.MidBus1);
    } else if (p.QF3Closed && !p.QF2Closed) {
        CopyBus(p.GenBus, p.MidBus2);
    } else if (p.QF2Closed && p.QF3Closed) {
        if (p.MidBus2.Phase[0].Magnitude > p.MidBus1.Phase[0].Magnitude)
            CopyBus(p.GenBus, p.MidBus2);
        else
            CopyBus(p.GenBus, p.MidBus1);
    }
}

void ComputeNetworkImpedance(Plant& p)
{
    // Resistance and reactance are combined in parallel separately, whatever
    // the state of the tie breaker.
    const PHASOR& z1 = p.Line1.Impedance;
    const PHASOR& z2 = p.Line2.Impedance;
    const PHASOR& z3 = p.Line3.Impedance;
    const PHASOR& z4 = p.Line4.Impedance;
    double re = 0.0;
    double im = 0.0;
    if (p.Line1.InService && p.Line3.InService) {
        re = Parallel(z1.Re, z3.Re);
        im = Parallel(z1.Im, z3.Im);
    } else if (p.Line1.InService) {
        re = z1.Re;
        im = z1.Im;
    } else if (p.Line3.InService) {
        re = z3.Re;
        im = z3.Im;
    }
    if (p.Line2.InService && p.Line4.InService) {
        re = re + Parallel(z2.Re, z4.Re);
        im = im + Parallel(z2.Im, z4.Im);
    } else if (p.Line2.InService) {
        re = re + z2.Re;
        im = im + z2.Im;
    } else if (p.Line4.InService) {
        re = re + z4.Re;
        im = im + z4.Im;
    }
    // Polar parts recomputed only when the combination changed.
    if (re != p.NetworkImpedance.Re || im != p.NetworkImpedance.Im) p.NetworkImpedance = MakeRect(re, im);
}

void CompletePhases(Plant& p)
{
    // FarBus is the fault point and keeps only its phase A.
    for (BUSDATA* bus : {&p.GenBus, &p.MidBus1, &p.MidBus2, &p.SystemBus}) CompleteFromA(bus->Phase);
    const double lineVoltage = p.GenBus.Phase[0].Magnitude * kSqrt3;
    for (double& v : p.GenBus.LineVoltage) v = lineVoltage;
    for (LINEDATA* line : {&p.Line1, &p.Line2, &p.Line3, &p.Line4}) CompleteFromA(line->Current);
    CompleteFromA(p.GeneratorCurrent);
    CompleteFromA(p.GeneratorPhase);
    p.StatorCurrent = p.GeneratorCurrent[0].Magnitude;
    const double apparent = std::sqrt(p.ActivePower * p.ActivePower + p.ReactivePower * p.ReactivePower);
    if (apparent > 0.0001) p.PowerFactor = std::fabs(p.ActivePower / apparent);
}

}  // namespace gl
