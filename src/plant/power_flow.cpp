#include "plant/power_flow.h"

#include <cmath>

#include "plant/network_propagation.h"

namespace gl {

namespace {

constexpr double kMismatch = 0.3;  // W and var per three phases: close enough to the demand
constexpr int kIslandPasses = 20;
constexpr int kGridPasses = 5;

// The power flows run dozens of phasor products and quotients per step, and
// the polar parts of their intermediates are never read. They therefore work
// on the rectangular parts alone, with exactly the arithmetic of the phasor
// operations (same expressions, same 999999 guard); every phasor that is
// kept in the plant state gets its polar parts by the usual rule.
struct Rect {
    double Re = 0.0;
    double Im = 0.0;
};

Rect R(const PHASOR& p) { return {p.Re, p.Im}; }

Rect Mul(Rect x, Rect y) { return {x.Re * y.Re - x.Im * y.Im, x.Im * y.Re + x.Re * y.Im}; }

Rect Div(Rect x, Rect y)
{
    const double d = y.Re * y.Re + y.Im * y.Im;
    if (d > 0.0001) return {(x.Re * y.Re + x.Im * y.Im) / d, (x.Im * y.Re - x.Re * y.Im) / d};
    return {999999.0, 999999.0};
}

Rect Add(Rect x, Rect y) { return {x.Re + y.Re, x.Im + y.Im}; }

Rect Sub(Rect x, Rect y) { return {x.Re - y.Re, x.Im - y.Im}; }

double Modulus(Rect x) { return std::sqrt(x.Re * x.Re + x.Im * x.Im); }

PHASOR Polar(Rect x) { return MakeRect(x.Re, x.Im); }

// Resistance and reactance combined in parallel separately.
Rect ParallelParts(Rect a, Rect b) { return {a.Re * b.Re / (a.Re + b.Re), a.Im * b.Im / (a.Im + b.Im)}; }

// Per-phase power of the local load at a bus voltage of the given magnitude;
// an ohm value of 0 stands for no load of that kind.
void UpdateLoadPower(Plant& p, double busMagnitude)
{
    const double u2 = busMagnitude * busMagnitude;
    p.LoadPhasePower.Re = p.LoadResistance == 0.0 ? 0.0 : u2 / p.LoadResistance;
    p.LoadPhasePower.Im = p.LoadReactance == 0.0 ? 0.0 : u2 / p.LoadReactance;
}

// The line sections as the flows see them: impedances and service flags.
struct Sections {
    Rect Z1, Z2, Z3, Z4;
    bool S1, S2, S3, S4;
    explicit Sections(const Plant& p)
        : Z1(R(p.Line1.Impedance)), Z2(R(p.Line2.Impedance)), Z3(R(p.Line3.Impedance)),
          Z4(R(p.Line4.Impedance)), S1(p.Line1.InService), S2(p.Line2.InService),
          S3(p.Line3.InService), S4(p.Line4.InService)
    {
    }
};

// The line flows follow the current I from GenBus (Ug) section by section;
// Along gives a bus voltage from the one before it and the voltage across the
// section between them. In island operation the voltage drops toward the load
// at SystemBus (Sub), and SystemBus follows from the drops. In parallel
// operation the infinite system holds SystemBus, which is not written, and
// the voltage rises from GenBus toward it (Add); GenBus A then keeps the
// rectangular parts propagated from the system side, so those are what the
// rises start from.
struct Operation {
    Rect (*Along)(Rect, Rect);
    bool SetsSystemBus;
};

constexpr Operation kIsland{Sub, true};
constexpr Operation kParallel{Add, false};

// With the tie closed both midpoints are one node. The first half carries the
// current from GenBus to it through sections 1 and 3 (in parallel when both
// are in service).
void FirstHalfWithTie(Plant& p, const Sections& n, Rect ug, Rect i, Operation op)
{
    PHASOR& mid1 = p.MidBus1.Phase[0];
    if (n.S1 && n.S3) {
        const Rect du1 = Mul(i, ParallelParts(n.Z1, n.Z3));
        mid1 = Polar(op.Along(ug, du1));
        p.Line1.Current[0] = Polar(Div(du1, n.Z1));
        p.Line3.Current[0] = Polar(Div(du1, n.Z3));
    } else if (n.S1) {
        p.Line1.Current[0] = Polar(i);
        mid1 = Polar(op.Along(ug, Mul(i, n.Z1)));
    } else if (n.S3) {
        p.Line3.Current[0] = Polar(i);
        mid1 = Polar(op.Along(ug, Mul(i, n.Z3)));
    } else {
        return;
    }
    p.MidBus2.Phase[0] = mid1;
}

// The second half, from the joined midpoints to SystemBus through sections 2
// and 4.
void SecondHalfWithTie(Plant& p, const Sections& n, Rect i, Operation op)
{
    const Rect mid = R(p.MidBus1.Phase[0]);
    PHASOR& us = p.SystemBus.Phase[0];
    if (n.S2 && n.S4) {
        const Rect du2 = Mul(i, ParallelParts(n.Z2, n.Z4));
        if (op.SetsSystemBus) us = Polar(Sub(mid, du2));
        p.Line2.Current[0] = Polar(Div(du2, n.Z2));
        p.Line4.Current[0] = Polar(Div(du2, n.Z4));
    } else if (n.S2) {
        p.Line2.Current[0] = Polar(i);
        if (op.SetsSystemBus) us = Polar(Sub(mid, Mul(i, n.Z2)));
    } else if (n.S4) {
        p.Line4.Current[0] = Polar(i);
        if (op.SetsSystemBus) us = Polar(Sub(mid, Mul(i, n.Z4)));
    }
}

// With the tie open, both circuits in service: they share the current by
// their impedances.
void BothCircuits(Plant& p, const Sections& n, Rect ug, Rect i, Operation op)
{
    const Rect zI = Add(n.Z1, n.Z2);
    const Rect zII = Add(n.Z3, n.Z4);
    const Rect du = Mul(i, ParallelParts(zI, zII));
    if (op.SetsSystemBus) p.SystemBus.Phase[0] = Polar(Sub(ug, du));
    const Rect i1 = Div(du, zI);
    const Rect i2 = Div(du, zII);
    p.Line1.Current[0] = p.Line2.Current[0] = Polar(i1);
    p.Line3.Current[0] = p.Line4.Current[0] = Polar(i2);
    p.MidBus1.Phase[0] = Polar(op.Along(ug, Mul(i1, n.Z1)));
    p.MidBus2.Phase[0] = Polar(op.Along(ug, Mul(i2, n.Z3)));
}

// One circuit of the double line: its two sections and its midpoint; for the
// idle circuit, whether its midpoint is joined to GenBus or to SystemBus.
struct Circuit {
    LINEDATA& First;
    LINEDATA& Second;
    Rect ZFirst;
    Rect ZSecond;
    PHASOR& Mid;
    bool JoinedToGenBus;
    bool JoinedToSystemBus;
};

// With the tie open, one circuit carries the whole current; the idle one
// shows whichever end of it is connected.
void OneCircuit(Plant& p, Rect ug, Rect i, Operation op, const Circuit& carrying, const Circuit& idle)
{
    PHASOR& us = p.SystemBus.Phase[0];
    carrying.First.Current[0] = carrying.Second.Current[0] = Polar(i);
    if (op.SetsSystemBus) us = Polar(Sub(ug, Mul(i, Add(carrying.ZFirst, carrying.ZSecond))));
    carrying.Mid = Polar(op.Along(ug, Mul(i, carrying.ZFirst)));
    if (idle.JoinedToGenBus)
        idle.Mid = p.GenBus.Phase[0];
    else if (idle.JoinedToSystemBus)
        idle.Mid = us;
}

void LineFlows(Plant& p, Rect i, Operation op)
{
    const Sections n(p);
    const Rect ug = R(p.GenBus.Phase[0]);
    const Circuit circuitI{p.Line1, p.Line2, n.Z1, n.Z2, p.MidBus1.Phase[0], p.QF2Closed, p.QF5Closed};
    const Circuit circuitII{p.Line3, p.Line4, n.Z3, n.Z4, p.MidBus2.Phase[0], p.QF3Closed,
                            p.QF6Closed && p.QF7Closed};

    if (p.QF4Closed) {
        FirstHalfWithTie(p, n, ug, i, op);
        SecondHalfWithTie(p, n, i, op);
    } else if (n.S1 && n.S2 && n.S3 && n.S4) {
        BothCircuits(p, n, ug, i, op);
    } else if (n.S1 && n.S2) {
        OneCircuit(p, ug, i, op, circuitI, circuitII);
    } else if (n.S3 && n.S4) {
        OneCircuit(p, ug, i, op, circuitII, circuitI);
    }
}

// Island operation: the generator's current, and SystemBus first from the
// equivalent impedance; the line flows then set it from the sections' drops.
void IslandLineFlows(Plant& p, Rect z)
{
    const Rect ug = R(p.GenBus.Phase[0]);
    const Rect s{p.GeneratorActivePower / 3.0, p.GeneratorReactivePower / 3.0};
    const Rect i = Div(s, ug);
    p.GeneratorCurrent[0] = Polar(i);
    p.SystemBus.Phase[0] = Polar(Sub(ug, Mul(i, z)));
    LineFlows(p, i, kIsland);
}

}  // namespace

void IslandPowerFlow(Plant& p, PHASOR zPhasor)
{
    const PHASOR& ugPhasor = p.GenBus.Phase[0];
    if (ugPhasor.Magnitude < 10.0) return;
    const Rect ug = R(ugPhasor);
    const Rect z = R(zPhasor);

    // Fixed-point search for the load-end voltage: the load's demand at that
    // voltage plus the line losses is what the generator must deliver. The
    // line flows below then set the load-end voltage from the new power.
    double usMagnitude = ugPhasor.Magnitude - 10.0;
    Rect us{usMagnitude, 0.0};
    UpdateLoadPower(p, usMagnitude);
    Rect i = Div(R(p.LoadPhasePower), us);
    Rect du = Mul(i, z);
    Rect loss = Mul(i, du);
    Rect sg = Add(loss, R(p.LoadPhasePower));
    double ep = 3.0 * sg.Re - p.GeneratorActivePower;
    double eq = 3.0 * sg.Im - p.GeneratorReactivePower;
    for (int pass = 0; (std::fabs(ep) > kMismatch || std::fabs(eq) > kMismatch) && pass < kIslandPasses;
         ++pass) {
        i = Div(sg, ug);
        du = Mul(i, z);
        us = Sub(ug, du);
        usMagnitude = Modulus(us);
        UpdateLoadPower(p, usMagnitude);
        i = Div(R(p.LoadPhasePower), us);
        du = Mul(i, z);
        loss = Mul(i, du);
        sg = Add(loss, R(p.LoadPhasePower));
        ep = 3.0 * sg.Re - p.GeneratorActivePower;
        eq = 3.0 * sg.Im - p.GeneratorReactivePower;
    }
    // The generator moves a tenth of the way to the demand each step.
    if (std::fabs(ep) > kMismatch) p.GeneratorActivePower = 3.0 * sg.Re - 0.9 * ep;
    if (std::fabs(eq) > kMismatch) p.GeneratorReactivePower = 3.0 * sg.Im - 0.9 * eq;
    p.ActivePower = 0.001 * p.GeneratorActivePower;
    p.ReactivePower = 0.001 * p.GeneratorReactivePower;
    IslandLineFlows(p, z);
    CompletePhases(p);
}

void GridPowerFlow(Plant& p, PHASOR zPhasor)
{
    const Rect us = R(p.SystemBus.Phase[0]);
    const Rect z = R(zPhasor);
    const Rect s{(p.GeneratorActivePower + p.OscillationDeltaP) / 3.0,
                 (p.GeneratorReactivePower + p.OscillationDeltaQ) / 3.0};
    double start = p.SystemBus.Phase[0].Magnitude - 10.0;
    if (start < 0.0) start = 0.0;

    // Fixed-point search for the terminal voltage U that, with the line drop,
    // delivers S into the system.
    Rect u{start, 0.0};
    Rect i = Div(s, u);
    const Rect firstCurrent = i;
    Rect du = Mul(i, z);
    Rect loss = Mul(du, i);
    Rect sr = Sub(s, loss);
    for (int pass = 0; pass < kGridPasses; ++pass) {
        i = Div(sr, us);
        du = Mul(i, z);
        u = Sub(us, du);
        i = Div(s, u);
        du = Mul(i, z);
        loss = Mul(du, i);
        sr = Sub(s, loss);
    }
    // Outside this band the iteration has not found a usable terminal
    // voltage; GenBus then keeps the system's voltage.
    const PHASOR terminal = Polar(u);
    if (terminal.Magnitude > 50.0 && terminal.Magnitude < 288.0) {
        p.GenBus.Phase[0].Magnitude = terminal.Magnitude;
        p.GenBus.Phase[0].Angle = terminal.Angle;
        p.GeneratorCurrent[0] = Polar(Div(s, u));
    } else {
        p.GeneratorCurrent[0] = Polar(firstCurrent);
    }
    p.ActivePower = 0.001 * p.GeneratorActivePower;
    p.ReactivePower = 0.001 * p.GeneratorReactivePower;
    LineFlows(p, i, kParallel);
    CompletePhases(p);
}

}  // namespace gl
