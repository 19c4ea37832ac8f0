/*
 * Solves the voltages and currents of phase 0 between GenBus and SystemBus, with one entry point
 * for island operation and one for parallel operation. Each first iterates on the total impedance
 * z to find the voltage at the unknown end: SystemBus in an island, GenBus in parallel. The
 * resulting current then goes to the matching line-flow helper, which divides it among the
 * sections by breaker position and sets the midpoint voltages. CompletePhases comes last because
 * only phase 0 is written before it. Results pass through Plant, so the generator powers and
 * GenBus or SystemBus voltage must be set beforehand.
 */
#include "plant/linepowercalu.h"

#include <cmath>

#include "plant/systeminitcalu.h"

namespace gl {

namespace {

// Serves both as the exit test of the island search and as a dead band: within it the generator
// power is left exactly as it was.
constexpr double kMismatch = 0.3;  // W and var per three phases: close enough to the demand
constexpr int kIslandPasses = 20;
constexpr int kGridPasses = 5;

// Resistance and reactance combined in parallel separately.
PHASOR ParallelParts(const PHASOR& a, const PHASOR& b)
{
    // This equals the true complex parallel value only when both branches have the same ratio of
    // resistance to reactance. For 1+j2 and 3+j6 it gives 0.75+j1.5. Neither the two resistances
    // nor the two reactances may add up to zero.
    return MakeRect(a.Re * b.Re / (a.Re + b.Re), a.Im * b.Im / (a.Im + b.Im));
}

PHASOR PolarZeroAngle(double magnitude)
{
    PHASOR r;
    r.Magnitude = magnitude;
    r.Angle = 0.0;
    // Both forms are filled in so that polar and rectangular readers see the same value.
    r.Re = magnitude;
    r.Im = 0.0;
    return r;
}

// Per-phase power of the local load at a bus voltage of the given magnitude;
// an ohm value of 0 stands for no load of that kind.
void UpdateLoadPower(Plant& p, double busMagnitude)
{
    // At 200 V a resistance of 300 ohms takes 40000 / 300 = 133.3 W in this phase.
    const double u2 = busMagnitude * busMagnitude;
    p.LoadPhasePower.Re = p.LoadResistance == 0.0 ? 0.0 : u2 / p.LoadResistance;
    p.LoadPhasePower.Im = p.LoadReactance == 0.0 ? 0.0 : u2 / p.LoadReactance;
}

// Island operation: the current I flows from GenBus (Ug) to the load at
// SystemBus; every section's share of it drops the voltage on the way.
void IslandLineFlows(Plant& p, PHASOR z)
{
    const PHASOR& ug = p.GenBus.Phase[0];
    PHASOR& us = p.SystemBus.Phase[0];
    PHASOR& mid1 = p.MidBus1.Phase[0];
    PHASOR& mid2 = p.MidBus2.Phase[0];
    const PHASOR& z1 = p.Line1.Impedance;
    const PHASOR& z2 = p.Line2.Impedance;
    const PHASOR& z3 = p.Line3.Impedance;
    const PHASOR& z4 = p.Line4.Impedance;
    const bool s1 = p.Line1.InService;
    const bool s2 = p.Line2.InService;
    const bool s3 = p.Line3.InService;
    const bool s4 = p.Line4.InService;

    // The generator powers are three-phase totals, while everything below works on one phase.
    const PHASOR s = MakeRect(p.GeneratorActivePower / 3.0, p.GeneratorReactivePower / 3.0);
    const PHASOR i = PhasorDiv(s, ug);
    p.GeneratorCurrent[0] = PhasorDiv(s, ug);
    // This value stands only where no branch below works out SystemBus from the individual
    // sections.
    us = PhasorSub(ug, PhasorMul(i, z));

    // A closed tie makes both midpoints one node, so the near half (sections 1 and 3) and the far
    // half (2 and 4) are solved one after the other. The near half must come first, since the far
    // half starts from mid1.
    if (p.QF4Closed) {
        if (s1 && s3) {
            const PHASOR du1 = PhasorMul(i, ParallelParts(z1, z3));
            mid1 = PhasorSub(ug, du1);
            mid2 = mid1;
            p.Line1.Current[0] = PhasorDiv(du1, z1);
            p.Line3.Current[0] = PhasorDiv(du1, z3);
        } else if (s1) {
            p.Line1.Current[0] = i;
            mid1 = PhasorSub(ug, PhasorMul(i, z1));
            mid2 = mid1;
        } else if (s3) {
            p.Line3.Current[0] = i;
            mid1 = PhasorSub(ug, PhasorMul(i, z3));
            mid2 = mid1;
        }
        if (s2 && s4) {
            const PHASOR du2 = PhasorMul(i, ParallelParts(z2, z4));
            us = PhasorSub(mid1, du2);
            p.Line2.Current[0] = PhasorDiv(du2, z2);
            p.Line4.Current[0] = PhasorDiv(du2, z4);
        } else if (s2) {
            p.Line2.Current[0] = i;
            us = PhasorSub(mid1, PhasorMul(i, z2));
        } else if (s4) {
            p.Line4.Current[0] = i;
            us = PhasorSub(mid1, PhasorMul(i, z4));
        }
    } else if (s1 && s2 && s3 && s4) {
        // With the tie open each circuit is one series path, so its two sections carry the same
        // current and the two midpoints can differ in voltage.
        const PHASOR zI = PhasorAdd(z1, z2);
        const PHASOR zII = PhasorAdd(z3, z4);
        const PHASOR du = PhasorMul(i, ParallelParts(zI, zII));
        us = PhasorSub(ug, du);
        p.Line1.Current[0] = PhasorDiv(du, zI);
        p.Line2.Current[0] = p.Line1.Current[0];
        p.Line3.Current[0] = PhasorDiv(du, zII);
        p.Line4.Current[0] = p.Line3.Current[0];
        mid1 = PhasorSub(ug, PhasorMul(p.Line1.Current[0], z1));
        mid2 = PhasorSub(ug, PhasorMul(p.Line3.Current[0], z3));
    } else if (s1 && s2) {
        p.Line1.Current[0] = i;
        p.Line2.Current[0] = i;
        us = PhasorSub(ug, PhasorMul(i, PhasorAdd(z1, z2)));
        mid1 = PhasorSub(ug, PhasorMul(i, z1));
        // The idle circuit II shows whatever end of it is connected.
        if (p.QF3Closed)
            mid2 = ug;
        else if (p.QF6Closed && p.QF7Closed)
            mid2 = us;
    } else if (s3 && s4) {
        p.Line3.Current[0] = i;
        p.Line4.Current[0] = i;
        us = PhasorSub(ug, PhasorMul(i, PhasorAdd(z3, z4)));
        mid2 = PhasorSub(ug, PhasorMul(i, z3));
        if (p.QF2Closed)
            mid1 = ug;
        else if (p.QF5Closed)
            mid1 = us;
    }
}

// Parallel operation: SystemBus is held by the infinite system and the
// voltage rises from GenBus toward it. SystemBus is not written here.
void GridLineFlows(Plant& p, PHASOR i)
{
    const PHASOR& ug = p.GenBus.Phase[0];
    const PHASOR& us = p.SystemBus.Phase[0];
    PHASOR& mid1 = p.MidBus1.Phase[0];
    PHASOR& mid2 = p.MidBus2.Phase[0];
    const PHASOR& z1 = p.Line1.Impedance;
    const PHASOR& z2 = p.Line2.Impedance;
    const PHASOR& z3 = p.Line3.Impedance;
    const PHASOR& z4 = p.Line4.Impedance;
    const bool s1 = p.Line1.InService;
    const bool s2 = p.Line2.InService;
    const bool s3 = p.Line3.InService;
    const bool s4 = p.Line4.InService;

    if (p.QF4Closed) {
        if (s1 && s3) {
            const PHASOR du1 = PhasorMul(i, ParallelParts(z1, z3));
            mid1 = PhasorAdd(ug, du1);
            mid2 = mid1;
            p.Line1.Current[0] = PhasorDiv(du1, z1);
            p.Line3.Current[0] = PhasorDiv(du1, z3);
        } else if (s1) {
            p.Line1.Current[0] = i;
            mid1 = PhasorAdd(ug, PhasorMul(i, z1));
            mid2 = mid1;
        } else if (s3) {
            p.Line3.Current[0] = i;
            mid1 = PhasorAdd(ug, PhasorMul(i, z3));
            mid2 = mid1;
        }
        // The far half yields currents only, because the voltage at its end is already fixed.
        if (s2 && s4) {
            const PHASOR du2 = PhasorMul(i, ParallelParts(z2, z4));
            p.Line2.Current[0] = PhasorDiv(du2, z2);
            p.Line4.Current[0] = PhasorDiv(du2, z4);
        } else if (s2) {
            p.Line2.Current[0] = i;
        } else if (s4) {
            p.Line4.Current[0] = i;
        }
    } else if (s1 && s2 && s3 && s4) {
        const PHASOR zI = PhasorAdd(z1, z2);
        const PHASOR zII = PhasorAdd(z3, z4);
        const PHASOR du = PhasorMul(i, ParallelParts(zI, zII));
        p.Line1.Current[0] = PhasorDiv(du, zI);
        p.Line2.Current[0] = p.Line1.Current[0];
        p.Line3.Current[0] = PhasorDiv(du, zII);
        p.Line4.Current[0] = p.Line3.Current[0];
        mid1 = PhasorAdd(ug, PhasorMul(p.Line1.Current[0], z1));
        mid2 = PhasorAdd(ug, PhasorMul(p.Line3.Current[0], z3));
    } else if (s1 && s2) {
        p.Line1.Current[0] = i;
        p.Line2.Current[0] = i;
        mid1 = PhasorAdd(ug, PhasorMul(i, z1));
        if (p.QF3Closed)
            mid2 = ug;
        else if (p.QF6Closed && p.QF7Closed)
            mid2 = us;
    } else if (s3 && s4) {
        p.Line3.Current[0] = i;
        p.Line4.Current[0] = i;
        mid2 = PhasorAdd(ug, PhasorMul(i, z3));
        if (p.QF2Closed)
            mid1 = ug;
        else if (p.QF5Closed)
            mid1 = us;
    }
}

}  // namespace

void IslandPowerFlow(Plant& p, PHASOR z)
{
    const PHASOR& ug = p.GenBus.Phase[0];
    PHASOR& us = p.SystemBus.Phase[0];
    // Returning here leaves powers, currents and voltages from before untouched, and keeps the
    // starting guess below from going negative.
    if (ug.Magnitude < 10.0) return;

    // Fixed-point search for the load-end voltage: the load's demand at that
    // voltage plus the line losses is what the generator must deliver.
    us = PolarZeroAngle(ug.Magnitude - 10.0);
    UpdateLoadPower(p, us.Magnitude);
    PHASOR i = PhasorDiv(p.LoadPhasePower, us);
    PHASOR du = PhasorMul(i, z);
    PHASOR loss = PhasorMul(i, du);
    PHASOR sg = PhasorAdd(loss, p.LoadPhasePower);
    double ep = 3.0 * sg.Re - p.GeneratorActivePower;
    double eq = 3.0 * sg.Im - p.GeneratorReactivePower;
    for (int pass = 0; (std::fabs(ep) > kMismatch || std::fabs(eq) > kMismatch) && pass < kIslandPasses; ++pass) {
        // Each pass goes from GenBus to the load and back: the current for demand plus losses
        // gives a new load voltage, which gives a new load power and new losses. The generator
        // powers stay fixed meanwhile, so a demand that differs from them uses up all the passes
        // and the last result is taken.
        i = PhasorDiv(sg, ug);
        du = PhasorMul(i, z);
        us = PhasorSub(ug, du);
        UpdateLoadPower(p, us.Magnitude);
        i = PhasorDiv(p.LoadPhasePower, us);
        du = PhasorMul(i, z);
        loss = PhasorMul(i, du);
        sg = PhasorAdd(loss, p.LoadPhasePower);
        ep = 3.0 * sg.Re - p.GeneratorActivePower;
        eq = 3.0 * sg.Im - p.GeneratorReactivePower;
    }
    // The generator moves a tenth of the way to the demand each step.
    if (std::fabs(ep) > kMismatch) p.GeneratorActivePower = 3.0 * sg.Re - 0.9 * ep;
    // With 1500 var demanded and 1000 var delivered, eq is 500 and the new value is 1500 - 450 =
    // 1050 var.
    if (std::fabs(eq) > kMismatch) p.GeneratorReactivePower = 3.0 * sg.Im - 0.9 * eq;
    p.ActivePower = 0.001 * p.GeneratorActivePower;
    p.ReactivePower = 0.001 * p.GeneratorReactivePower;
    // This must follow the power update, as the current is derived from the generator's new
    // powers. It also replaces the SystemBus voltage left by the search.
    IslandLineFlows(p, z);
    CompletePhases(p);
}

void GridPowerFlow(Plant& p, PHASOR z)
{
    const PHASOR& us = p.SystemBus.Phase[0];
    // The swing is added to the power sent through the lines but not stored in the generator
    // powers, so it does not build up from step to step.
    const PHASOR s = MakeRect((p.GeneratorActivePower + p.OscillationDeltaP) / 3.0,
                              (p.GeneratorReactivePower + p.OscillationDeltaQ) / 3.0);
    double start = us.Magnitude - 10.0;
    if (start < 0.0) start = 0.0;
    PHASOR u = PolarZeroAngle(start);
    PHASOR i = PhasorDiv(s, u);
    // This current at the guessed voltage remains in place if the iteration ends outside the
    // accepted band.
    p.GeneratorCurrent[0] = PhasorDiv(s, u);
    PHASOR du = PhasorMul(i, z);
    PHASOR loss = PhasorMul(du, i);
    PHASOR sr = PhasorSub(s, loss);
    // The current is found from the power arriving at SystemBus, then GenBus voltage and losses
    // follow from it. The number of passes is fixed, with no convergence test.
    for (int pass = 0; pass < kGridPasses; ++pass) {
        i = PhasorDiv(sr, us);
        du = PhasorMul(i, z);
        u = PhasorSub(us, du);
        i = PhasorDiv(s, u);
        du = PhasorMul(i, z);
        loss = PhasorMul(du, i);
        sr = PhasorSub(s, loss);
    }
    // Outside this band the iteration has not found a usable terminal
    // voltage; GenBus then keeps the system's voltage.
    if (u.Magnitude > 50.0 && u.Magnitude < 288.0) {
        p.GenBus.Phase[0].Magnitude = u.Magnitude;
        p.GenBus.Phase[0].Angle = u.Angle;
        p.GeneratorCurrent[0] = PhasorDiv(s, u);
    }
    // These kilowatt and kilovar values leave out the oscillation terms that the line flows
    // include.
    p.ActivePower = 0.001 * p.GeneratorActivePower;
    p.ReactivePower = 0.001 * p.GeneratorReactivePower;
    GridLineFlows(p, i);
    CompletePhases(p);
}

}  // namespace gl
