#include "plant/fault.h"

namespace gl {

namespace {

// Fault position on circuit II relative to the breakers: 1 = fed from
// GenBus through section 3 with the far end open and the tie open.
int LocateFault(const Plant& p)
{
    if (p.FaultFarEndClosed) return p.QF6Closed ? 2 : 3;
    return p.QF4Closed ? 2 : 1;
}

int ClassifyFault(const Plant& p)
{
    const bool a = p.FaultPhaseA;
    const bool b = p.FaultPhaseB;
    const bool c = p.FaultPhaseC;
    if (p.BrokenPhaseB) return 11;
    if (a && b && c) return 10;
    if (p.FaultEarth) {
        if (a && b) return 7;
        if (a && c) return 9;
        if (c && b) return 8;
        if (a) return 1;
        if (b) return 2;
        if (c) return 3;
        return 0;
    }
    if (a && b) return 4;
    if (a && c) return 6;
    if (c && b) return 5;
    return 0;
}

// Positive, negative and zero sequence values of one quantity.
struct Sequence {
    PHASOR Positive;
    PHASOR Negative;
    PHASOR Zero;
};

PHASOR Negate(PHASOR x) { return PhasorSub(PHASOR{}, x); }

// Sequence voltages at a point reached from the fault through impedance z
// on the positive, negative and zero sequence networks.
Sequence VoltageBehind(PHASOR e, const Sequence& i, PHASOR z1, PHASOR z2, PHASOR z0)
{
    return {PhasorSub(e, PhasorMul(i.Positive, z1)), Negate(PhasorMul(i.Negative, z2)),
            Negate(PhasorMul(i.Zero, z0))};
}

Sequence SectionCurrent(const Sequence& to, const Sequence& from, PHASOR z)
{
    return {PhasorDiv(PhasorSub(to.Positive, from.Positive), z),
            PhasorDiv(PhasorSub(to.Negative, from.Negative), z),
            PhasorDiv(PhasorSub(to.Zero, from.Zero), z)};
}

void ToPhases(const Sequence& s, PHASOR a, PHASOR a2, PHASOR (&ph)[3])
{
    ph[0] = PhasorAdd(PhasorAdd(s.Positive, s.Negative), s.Zero);
    ph[1] = PhasorAdd(PhasorAdd(PhasorMul(a2, s.Positive), PhasorMul(a, s.Negative)), s.Zero);
    ph[2] = PhasorAdd(PhasorAdd(PhasorMul(a, s.Positive), PhasorMul(a2, s.Negative)), s.Zero);
}

// The network seen from the fault: the generator's source branch in
// parallel with the load branch through circuit I.
void ReduceImpedances(Plant& p)
{
    const PHASOR source = p.FaultSourceImpedance;
    PHASOR load = MakeRect(p.LoadResistance, p.LoadReactance);
    load = PhasorAdd(PhasorAdd(load, p.Line1.Impedance), p.Line2.Impedance);
    p.FaultImpedance = PhasorAdd(p.FaultImpedance, p.Line3.Impedance);
    p.PositiveSequenceImpedance = PhasorDiv(PhasorMul(source, load), PhasorAdd(source, load));
    p.NegativeSequenceImpedance = p.PositiveSequenceImpedance;
    p.ZeroSequenceImpedance = source;
}

void SolvePhaseToEarth(Plant& p)
{
    PHASOR kb = MakeRect(1.0, 0.0);
    PHASOR kc = MakeRect(1.0, 0.0);
    const PHASOR kd = MakeRect(1.0, 0.0);
    if (p.FaultType == 2) {
        kb = MakeRect(-0.5, -0.866);
        kc = MakeRect(-0.5, 0.866);
    } else if (p.FaultType == 3) {
        kb = MakeRect(-0.5, 0.866);
        kc = MakeRect(-0.5, -0.866);
    }
    const PHASOR z1 = p.PositiveSequenceImpedance;
    const PHASOR z2 = p.NegativeSequenceImpedance;
    const PHASOR z0 = p.ZeroSequenceImpedance;
    const PHASOR zf = p.FaultImpedance;
    const PHASOR e = p.FarBus.Phase[0];

    const PHASOR loop = PhasorAdd(PhasorAdd(PhasorAdd(z1, z2), z0), MakeRect(3.0 * zf.Re, 3.0 * zf.Im));
    const PHASOR i = PhasorDiv(e, loop);
    const Sequence current{i, PhasorDiv(PhasorMul(kb, i), kc), PhasorDiv(PhasorMul(kb, i), kd)};

    const PHASOR f1 = p.Line1.Impedance;
    const PHASOR f2 = p.Line2.Impedance;
    const PHASOR f12 = PhasorAdd(f1, f2);
    const PHASOR z3 = p.Line3.Impedance;
    const Sequence atGenBus = VoltageBehind(e, current, z1, z2, z0);
    const Sequence atMidBus1 = VoltageBehind(e, current, f1, f1, f1);
    const Sequence atSystemBus = VoltageBehind(e, current, f12, f12, f12);
    const Sequence atMidBus2 = VoltageBehind(e, current, z3, z3, z3);

    const Sequence section1 = SectionCurrent(atMidBus1, atGenBus, f1);
    const Sequence section2 = SectionCurrent(atSystemBus, atMidBus1, f2);
    const Sequence section3 = SectionCurrent(atMidBus2, atGenBus, z3);

    const PHASOR a = MakeRect(-0.5, 0.8660254);
    const PHASOR a2 = PhasorMul(a, a);
    ToPhases(atGenBus, a, a2, p.GenBus.Phase);
    ToPhases(atSystemBus, a, a2, p.SystemBus.Phase);
    ToPhases(atMidBus1, a, a2, p.MidBus1.Phase);
    ToPhases(atMidBus2, a, a2, p.MidBus2.Phase);
    ToPhases(section1, a, a2, p.Line1.Current);
    ToPhases(section2, a, a2, p.Line2.Current);
    ToPhases(section3, a, a2, p.Line3.Current);
}

}  // namespace

void StepFault(Plant& p)
{
    if (!p.FaultEnabled || !p.FaultLineEnergized) return;
    p.FaultLocation = LocateFault(p);
    p.FaultType = ClassifyFault(p);
    if (p.FaultType == 0 || p.NetworkMode != NetworkMode::Island) return;
    // Only a fault fed from GenBus alone (location 1) is reduced and solved;
    // the other positions and the fault types other than one phase to earth
    // are classified and leave the network as the power flow left it.
    if (p.FaultLocation != 1) return;
    ReduceImpedances(p);
    if (p.FaultType >= 1 && p.FaultType <= 3) SolvePhaseToEarth(p);
}

}  // namespace gl
