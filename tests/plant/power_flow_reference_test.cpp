// The power flows run on rectangular parts only, for speed. Here they are
// checked bit for bit against the same flows written plainly with the
// phasor operations, over every line configuration and a spread of powers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plant/power_flow.h"
#include "plant/network_propagation.h"
#include "plant_fixture.h"

using namespace gl;
using namespace gl::test;

namespace {

// Resistance and reactance are paralleled separately, not as a complex product over sum: Re 2 and
// 3 give 1.2, Im 4 and 12 give 3. The expected results depend on this rule and on this order of
// arithmetic, down to the last bit.
PHASOR Par(PHASOR a, PHASOR b) { return MakeRect(a.Re * b.Re / (a.Re + b.Re), a.Im * b.Im / (a.Im + b.Im)); }

PHASOR Polar0(double m)
{
    PHASOR r;
    r.Magnitude = m;
    r.Re = m;
    return r;
}

// Phase power of a constant load, m squared over resistance or reactance. A zero there stands for
// no load of that kind and gives zero power instead of a division by zero. At m = 200 a resistance
// of 400 gives 100.
void LoadPower(Plant& p, double m)
{
    p.LoadPhasePower.Re = p.LoadResistance == 0.0 ? 0.0 : m * m / p.LoadResistance;
    p.LoadPhasePower.Im = p.LoadReactance == 0.0 ? 0.0 : m * m / p.LoadReactance;
}

// Takes the generator bus as given and works towards the load. The load draws by the system bus
// voltage, which itself depends on the drop over z, so the two are iterated until demand plus
// losses meets the generator power. Only then is the current spread over the lines.
void ReferenceIsland(Plant& p, PHASOR z)
{
    PHASOR& ug = p.GenBus.Phase[0];
    PHASOR& us = p.SystemBus.Phase[0];
    // The first guess lies 10 below the generator voltage, so a smaller one would start from a
    // negative magnitude. Nothing in the plant is changed then.
    if (ug.Magnitude < 10.0) return;
    us = Polar0(ug.Magnitude - 10.0);
    LoadPower(p, us.Magnitude);
    PHASOR i = PhasorDiv(p.LoadPhasePower, us);
    PHASOR du = PhasorMul(i, z);
    PHASOR l = PhasorMul(i, du);
    PHASOR sg = PhasorAdd(l, p.LoadPhasePower);
    // sg is per phase, the generator powers are three-phase totals. A positive error means that
    // load and losses ask for more than is generated.
    double ep = 3.0 * sg.Re - p.GeneratorActivePower;
    double eq = 3.0 * sg.Im - p.GeneratorReactivePower;
    int passes = 0;
    while ((std::fabs(ep) > 0.3 || std::fabs(eq) > 0.3) && passes < 20) {
        ++passes;
        i = PhasorDiv(sg, ug);
        du = PhasorMul(i, z);
        us = PhasorSub(ug, du);
        LoadPower(p, us.Magnitude);
        i = PhasorDiv(p.LoadPhasePower, us);
        du = PhasorMul(i, z);
        l = PhasorMul(i, du);
        sg = PhasorAdd(l, p.LoadPhasePower);
        ep = 3.0 * sg.Re - p.GeneratorActivePower;
        eq = 3.0 * sg.Im - p.GeneratorReactivePower;
    }
    // An error left after the loop moves the generator power by a tenth of it. With 100 generated
    // and 200 demanded, ep is 100 and the new value is 200 - 90 = 110. Adding 0.1 * ep to the old
    // power is equal on paper but could round differently.
    if (std::fabs(ep) > 0.3) p.GeneratorActivePower = 3.0 * sg.Re - 0.9 * ep;
    if (std::fabs(eq) > 0.3) p.GeneratorReactivePower = 3.0 * sg.Im - 0.9 * eq;
    p.ActivePower = 0.001 * p.GeneratorActivePower;
    p.ReactivePower = 0.001 * p.GeneratorReactivePower;

    const PHASOR s = MakeRect(p.GeneratorActivePower / 3.0, p.GeneratorReactivePower / 3.0);
    i = PhasorDiv(s, ug);
    p.GeneratorCurrent[0] = PhasorDiv(s, ug);
    du = PhasorMul(i, z);
    us = PhasorSub(ug, du);
    const PHASOR z1 = p.Line1.Impedance, z2 = p.Line2.Impedance, z3 = p.Line3.Impedance, z4 = p.Line4.Impedance;
    const bool s1 = p.Line1.InService, s2 = p.Line2.InService, s3 = p.Line3.InService, s4 = p.Line4.InService;
    PHASOR& m1 = p.MidBus1.Phase[0];
    PHASOR& m2 = p.MidBus2.Phase[0];
    if (p.QF4Closed) {
        if (s1 && s3) {
            const PHASOR du1 = PhasorMul(i, Par(z1, z3));
            m1 = m2 = PhasorSub(ug, du1);
            p.Line1.Current[0] = PhasorDiv(du1, z1);
            p.Line3.Current[0] = PhasorDiv(du1, z3);
        } else if (s1) {
            // A lone line carries the whole current. The line that is out is not written and keeps
            // the current it came in with.
            p.Line1.Current[0] = i;
            const PHASOR du1 = PhasorMul(i, z1);
            m1 = m2 = PhasorSub(ug, du1);
        } else if (s3) {
            p.Line3.Current[0] = i;
            const PHASOR du1 = PhasorMul(i, z3);
            m1 = m2 = PhasorSub(ug, du1);
        }
        if (s2 && s4) {
            const PHASOR du2 = PhasorMul(i, Par(z2, z4));
            us = PhasorSub(m1, du2);
            p.Line2.Current[0] = PhasorDiv(du2, z2);
            p.Line4.Current[0] = PhasorDiv(du2, z4);
        } else if (s2) {
            p.Line2.Current[0] = i;
            us = PhasorSub(m1, PhasorMul(i, z2));
        } else if (s4) {
            p.Line4.Current[0] = i;
            us = PhasorSub(m1, PhasorMul(i, z4));
        }
    } else if (s1 && s2 && s3 && s4) {
        // With QF4 open there are two separate paths of two lines in series. Both lines of a path
        // carry one current, and each middle bus has its own voltage.
        const PHASOR zI = PhasorAdd(z1, z2), zII = PhasorAdd(z3, z4);
        du = PhasorMul(i, Par(zI, zII));
        us = PhasorSub(ug, du);
        p.Line1.Current[0] = p.Line2.Current[0] = PhasorDiv(du, zI);
        p.Line3.Current[0] = p.Line4.Current[0] = PhasorDiv(du, zII);
        m1 = PhasorSub(ug, PhasorMul(p.Line1.Current[0], z1));
        m2 = PhasorSub(ug, PhasorMul(p.Line3.Current[0], z3));
    } else if (s1 && s2) {
        p.Line1.Current[0] = p.Line2.Current[0] = i;
        us = PhasorSub(ug, PhasorMul(i, PhasorAdd(z1, z2)));
        m1 = PhasorSub(ug, PhasorMul(i, z1));
        // The middle bus of the idle path can still be fed from one end: through QF3 from the
        // generator bus, or through QF6 and QF7 together from the system bus. QF3 is looked at
        // first. With neither route closed m2 keeps its value.
        if (p.QF3Closed)
            m2 = ug;
        else if (p.QF6Closed && p.QF7Closed)
            m2 = us;
    } else if (s3 && s4) {
        p.Line3.Current[0] = p.Line4.Current[0] = i;
        us = PhasorSub(ug, PhasorMul(i, PhasorAdd(z3, z4)));
        m2 = PhasorSub(ug, PhasorMul(i, z3));
        if (p.QF2Closed)
            m1 = ug;
        else if (p.QF5Closed)
            m1 = us;
    }
    // Only phase 0 of the buses and currents has been set so far, so this has to come last.
    CompletePhases(p);
}

// Here the system bus is fixed and the generator voltage is the unknown, so the search runs the
// other way. The oscillation terms count in the power that drives the flow, but not in the
// reported ActivePower and ReactivePower.
void ReferenceGrid(Plant& p, PHASOR z)
{
    const PHASOR us = p.SystemBus.Phase[0];
    const PHASOR s = MakeRect((p.GeneratorActivePower + p.OscillationDeltaP) / 3.0,
                              (p.GeneratorReactivePower + p.OscillationDeltaQ) / 3.0);
    // Clamped so that a system voltage under 10 cannot give a negative magnitude.
    PHASOR u = Polar0(std::fmax(us.Magnitude - 10.0, 0.0));
    PHASOR i = PhasorDiv(s, u);
    p.GeneratorCurrent[0] = PhasorDiv(s, u);
    PHASOR du = PhasorMul(i, z);
    PHASOR l = PhasorMul(du, i);
    PHASOR sr = PhasorSub(s, l);
    // Always five passes, with no test for convergence. The last i is taken at the generator end
    // and is used again for the lines below.
    for (int k = 0; k < 5; ++k) {
        i = PhasorDiv(sr, us);
        du = PhasorMul(i, z);
        u = PhasorSub(us, du);
        i = PhasorDiv(s, u);
        du = PhasorMul(i, z);
        l = PhasorMul(du, i);
        sr = PhasorSub(s, l);
    }
    // A voltage outside 50 to 288, or one that is not a number, is discarded: the generator bus
    // stays as it was and the current from the first guess stands.
    if (u.Magnitude > 50.0 && u.Magnitude < 288.0) {
        p.GenBus.Phase[0].Magnitude = u.Magnitude;
        p.GenBus.Phase[0].Angle = u.Angle;
        p.GeneratorCurrent[0] = PhasorDiv(s, u);
    }
    p.ActivePower = 0.001 * p.GeneratorActivePower;
    p.ReactivePower = 0.001 * p.GeneratorReactivePower;

    const PHASOR ug = p.GenBus.Phase[0];
    const PHASOR z1 = p.Line1.Impedance, z2 = p.Line2.Impedance, z3 = p.Line3.Impedance, z4 = p.Line4.Impedance;
    const bool s1 = p.Line1.InService, s2 = p.Line2.InService, s3 = p.Line3.InService, s4 = p.Line4.InService;
    PHASOR& m1 = p.MidBus1.Phase[0];
    PHASOR& m2 = p.MidBus2.Phase[0];
    if (p.QF4Closed) {
        if (s1 && s3) {
            // The drop is added, where the island flow subtracts it, because u was found as us
            // minus i times z. Going back through the lines then leads towards us.
            const PHASOR du1 = PhasorMul(i, Par(z1, z3));
            m1 = m2 = PhasorAdd(ug, du1);
            p.Line1.Current[0] = PhasorDiv(du1, z1);
            p.Line3.Current[0] = PhasorDiv(du1, z3);
        } else if (s1) {
            p.Line1.Current[0] = i;
            m1 = m2 = PhasorAdd(ug, PhasorMul(i, z1));
        } else if (s3) {
            p.Line3.Current[0] = i;
            m1 = m2 = PhasorAdd(ug, PhasorMul(i, z3));
        }
        if (s2 && s4) {
            const PHASOR du2 = PhasorMul(i, Par(z2, z4));
            p.Line2.Current[0] = PhasorDiv(du2, z2);
            p.Line4.Current[0] = PhasorDiv(du2, z4);
        } else if (s2) {
            p.Line2.Current[0] = i;
        } else if (s4) {
            p.Line4.Current[0] = i;
        }
    } else if (s1 && s2 && s3 && s4) {
        const PHASOR zI = PhasorAdd(z1, z2), zII = PhasorAdd(z3, z4);
        du = PhasorMul(i, Par(zI, zII));
        p.Line1.Current[0] = p.Line2.Current[0] = PhasorDiv(du, zI);
        p.Line3.Current[0] = p.Line4.Current[0] = PhasorDiv(du, zII);
        m1 = PhasorAdd(ug, PhasorMul(p.Line1.Current[0], z1));
        m2 = PhasorAdd(ug, PhasorMul(p.Line3.Current[0], z3));
    } else if (s1 && s2) {
        p.Line1.Current[0] = p.Line2.Current[0] = i;
        m1 = PhasorAdd(ug, PhasorMul(i, z1));
        if (p.QF3Closed)
            m2 = ug;
        else if (p.QF6Closed && p.QF7Closed)
            m2 = us;
    } else if (s3 && s4) {
        p.Line3.Current[0] = p.Line4.Current[0] = i;
        m2 = PhasorAdd(ug, PhasorMul(i, z3));
        if (p.QF2Closed)
            m1 = ug;
        else if (p.QF5Closed)
            m1 = us;
    }
    CompletePhases(p);
}

// Everything a flow writes, compared bit for bit.
void ExpectSameFlowResults(const Plant& a, const Plant& b, const std::string& what)
{
    for (auto bus : {&Plant::GenBus, &Plant::MidBus1, &Plant::MidBus2, &Plant::SystemBus, &Plant::FarBus})
        EXPECT_TRUE(SameBus(a.*bus, b.*bus)) << what;
    for (auto line : {&Plant::Line1, &Plant::Line2, &Plant::Line3, &Plant::Line4})
        EXPECT_TRUE(SameCurrents(a.*line, b.*line)) << what;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(a.GeneratorCurrent[k], b.GeneratorCurrent[k])) << what;
    EXPECT_TRUE(SameBits(a.LoadPhasePower, b.LoadPhasePower)) << what;
    EXPECT_TRUE(SameBits(a.GeneratorActivePower, b.GeneratorActivePower)) << what;
    EXPECT_TRUE(SameBits(a.GeneratorReactivePower, b.GeneratorReactivePower)) << what;
    EXPECT_TRUE(SameBits(a.ActivePower, b.ActivePower)) << what;
    EXPECT_TRUE(SameBits(a.StatorCurrent, b.StatorCurrent)) << what;
    EXPECT_TRUE(SameBits(a.PowerFactor, b.PowerFactor)) << what;
}

// Line breakers 2 .. 7 from a six-bit mask.
void SetLineBreakers(Plant& p, int mask)
{
    // Bit k drives breaker k + 2, so mask 5 closes breakers 2 and 4 and opens the other four.
    for (int k = 0; k < 6; ++k) Breaker(p, k + 2) = (mask >> k) & 1;
}

}  // namespace

// Each case starts a fresh plant, lets StepNetwork settle the mode and impedance for the breakers,
// and only then sets the powers, so that both flows begin from exactly these numbers.
TEST(PowerFlowReference, IslandMatchesThePhasorFormulationBitForBit)
{
    int compared = 0;
    for (int mask = 0; mask < 64; ++mask) {
        for (double active : {0.0, 60.0, 95.0, 4000.0}) {
            for (int load = 0; load < 3; ++load) {
                Plant p;
                StartPlant(p);
                PlantSteps(p, 70);
                SetBreakers(p, {1, 9});
                SetLineBreakers(p, mask);
                // Load 0 closes only the active step, load 1 only the reactive step, load 2 both.
                p.PLoadClosed[3] = load != 1;
                p.QLoadClosed[2] = load != 0;
                ApplyLoadSteps(p);
                StepNetwork(p);
                if (p.NetworkMode != NetworkMode::Island) continue;
                p.GeneratorActivePower = active;
                p.GeneratorReactivePower = 0.2 * active;
                Plant fast = p;
                Plant reference = p;
                IslandPowerFlow(fast, fast.NetworkImpedance);
                ReferenceIsland(reference, reference.NetworkImpedance);
                ExpectSameFlowResults(fast, reference,
                                      "mask " + std::to_string(mask) + " P " + std::to_string(active));
                ++compared;
            }
        }
    }
    // At most 768 cases can count, and those that give no island are skipped. The floor keeps the
    // test from passing with almost nothing compared.
    EXPECT_GT(compared, 100);
}

TEST(PowerFlowReference, GridMatchesThePhasorFormulationBitForBit)
{
    int compared = 0;
    for (int mask = 0; mask < 64; ++mask) {
        for (double systemVoltage : {60.0, 340.0, 450.0}) {
            for (double active : {-400.0, 0.0, 700.0, 9000.0}) {
                Plant p;
                StartPlant(p);
                PlantSteps(p, 70);
                SetBreakers(p, {1, 8});
                SetLineBreakers(p, mask);
                p.SystemVoltage.Magnitude = systemVoltage;
                StepNetwork(p);
                if (p.NetworkMode != NetworkMode::Parallel) continue;
                p.GeneratorActivePower = active;
                p.GeneratorReactivePower = 300.0 - 0.5 * active;
                p.OscillationDeltaP = 0.1 * active;
                p.OscillationDeltaQ = -20.0;
                Plant fast = p;
                Plant reference = p;
                GridPowerFlow(fast, fast.NetworkImpedance);
                ReferenceGrid(reference, reference.NetworkImpedance);
                ExpectSameFlowResults(fast, reference,
                                      "mask " + std::to_string(mask) + " U " + std::to_string(systemVoltage) +
                                          " P " + std::to_string(active));
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);
}

TEST(PowerFlowReference, SourcePhasorsMatchTheRectangularRule)
{
    // The generator terminal and the infinite system take their cosines and
    // sines from a table of three angles.
    for (double line : {0.0, 17.3, 340.0, 376.91, 450.0}) {
        Plant p;
        StartUp(p);
        SetBreakers(p, {8});
        p.SystemVoltage.Magnitude = line;
        StepNetwork(p);
        PHASOR a;
        // These exact digits matter: 1 / sqrt(3) is 0.57735..., which would differ long before the
        // last bit.
        a.Magnitude = line * 0.57736720554;
        SetRectangular(a);
        EXPECT_TRUE(SameBits(p.SystemBus.Phase[0].Re, a.Re));
        EXPECT_TRUE(SameBits(p.SystemBus.Phase[0].Im, a.Im));
        for (int k = 1; k < 3; ++k) {
            PHASOR b;
            b.Magnitude = a.Magnitude;
            // Phase 2 is taken at 240 degrees and not at -120, since the two can round
            // differently.
            b.Angle = 120.0 * k;
            SetRectangular(b);
            EXPECT_TRUE(SameBits(p.SystemBus.Phase[k].Re, b.Re)) << line << " phase " << k;
            EXPECT_TRUE(SameBits(p.SystemBus.Phase[k].Im, b.Im)) << line << " phase " << k;
        }
    }
}
