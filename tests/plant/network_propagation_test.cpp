/*
 * Tests the network part of the plant, at first stage by stage and later through StepNetwork as a
 * whole. Breakers decide the mode, bus voltages are copied outward from the generator or the
 * system, the power flow then corrects voltages and sets currents and powers, and CompletePhases
 * derives phases B and C from phase A. The stages pass their results on through one Plant, mostly
 * in phase A at index 0. Several tests fix that the polar and rectangular parts of a phasor may
 * differ after a stage, so code reading a phasor must know which form that stage wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>

#include "plant/power_flow.h"
#include "plant/network_propagation.h"
#include "plant_fixture.h"

using namespace gl;
using namespace gl::test;

TEST(InitNetwork, ConstantsAndTables)
{
    Plant p;
    // Set beforehand so that the zero checked below must come from InitNetwork.
    p.GeneratorActivePower = 5.0;
    InitNetwork(p);
    EXPECT_EQ(p.Line1.Impedance.Re, 0.1);
    EXPECT_EQ(p.Line2.Impedance.Im, 8.0);
    EXPECT_EQ(p.Line3.Impedance.Im, 6.0);
    EXPECT_EQ(p.Line4.Impedance.Re, 0.1);
    EXPECT_EQ(p.FaultSourceImpedance.Re, 2.0);
    EXPECT_EQ(p.FaultSourceImpedance.Im, 8.0);
    EXPECT_EQ(p.GeneratorActivePower, 0.0);

    struct Entry {
        int i;
        double oscillation;
        double swing;
    };
    // The oscillation values fit 0.5 x sin(2 pi i / 100), one full period over the table. The
    // swing values fit exp(-0.08 i) x sin(2 pi i / 10): for i = 2 that is 0.852 x 0.951 = 0.810.
    const Entry entries[] = {
        {0, 0.0, 0.0},
        {2, 0.06266661571880769, 0.8104368976721034},
        {25, 0.49999999999999983, 3.6262949306507414e-08},
        {75, -0.4999999999999984, 1.9925372536151993e-09},
        {99, -0.03139531271386221, -0.0002136028401179243},
    };
    for (const Entry& e : entries) {
        EXPECT_NEAR(p.OscillationTable[e.i], e.oscillation, 1e-15) << e.i;
        EXPECT_NEAR(p.SyncTransientTable[e.i], e.swing, 1e-15) << e.i;
    }
    // A swing with a period of ten steps: every fifth entry is (nearly) a zero.
    EXPECT_NEAR(p.SyncTransientTable[5], 0.0, 1e-7);
    EXPECT_NEAR(p.SyncTransientTable[10], 0.0, 1e-7);
}

TEST(ResetNetwork, ClearsResultsButKeepsStatorCurrentRectangularParts)
{
    Plant p;
    StartUp(p);
    p.GenBus.Phase[1] = MakeRect(3.0, 4.0);
    p.GenBus.Frequency = 50.0;
    p.FarBus.Angle = 12.0;
    p.Line4.Current[2] = MakeRect(1.0, 1.0);
    p.GeneratorCurrent[0] = MakeRect(3.0, -4.0);
    p.StatorCurrent = 5.0;
    p.ActivePower = 1.0;
    p.ReactivePower = 1.0;
    p.FaultImpedance = MakeRect(1.1, 16.0);
    ResetNetwork(p);
    EXPECT_EQ(p.GenBus.Phase[1].Magnitude, 0.0);
    EXPECT_EQ(p.GenBus.Phase[1].Re, 0.0);
    EXPECT_EQ(p.GenBus.Frequency, 0.0);
    EXPECT_EQ(p.FarBus.Angle, 0.0);
    EXPECT_EQ(p.Line4.Current[2].Im, 0.0);
    EXPECT_EQ(p.GeneratorCurrent[0].Magnitude, 0.0);
    EXPECT_EQ(p.GeneratorCurrent[0].Angle, 0.0);
    // Just the polar parts of the generator current are cleared. The rectangular parts outlive a
    // reset, so they can still hold an earlier step's current.
    EXPECT_EQ(p.GeneratorCurrent[0].Re, 3.0);
    EXPECT_EQ(p.GeneratorCurrent[0].Im, -4.0);
    EXPECT_EQ(p.StatorCurrent, 0.0);
    EXPECT_EQ(p.ActivePower, 0.0);
    EXPECT_EQ(p.ReactivePower, 0.0);
    // Back from 1.1 + j16, the value with section 3 added, to the base 1 + j10.
    EXPECT_TRUE(SameBits(p.FaultImpedance, MakeRect(1.0, 10.0)));
    // A second reset must give the same value, which it would not if the reset took the line
    // impedance off each time.
    ResetNetwork(p);
    EXPECT_TRUE(SameBits(p.FaultImpedance, MakeRect(1.0, 10.0)));
}

namespace {

// Buses marked by their phase A magnitude so the tests can see where each
// copy came from.
void MarkBuses(Plant& p, double gen, double mid1, double mid2, double far, double sys)
{
    // The parameters run gen, mid1, mid2, far, sys, so with the marks 1 to 5 FarBus is 4 and
    // SystemBus is 5.
    p.GenBus.Phase[0].Magnitude = gen;
    p.MidBus1.Phase[0].Magnitude = mid1;
    p.MidBus2.Phase[0].Magnitude = mid2;
    p.FarBus.Phase[0].Magnitude = far;
    p.SystemBus.Phase[0].Magnitude = sys;
}

struct Marks {
    double gen, mid1, mid2, far, sys;
};

Marks ReadMarks(const Plant& p)
{
    // Filled by position, so this order has to match the members of Marks.
    return {p.GenBus.Phase[0].Magnitude, p.MidBus1.Phase[0].Magnitude, p.MidBus2.Phase[0].Magnitude,
            p.FarBus.Phase[0].Magnitude, p.SystemBus.Phase[0].Magnitude};
}

}  // namespace

TEST(Propagation, FromTheGenerator)
{
    struct Case {
        std::initializer_list<int> closed;
        Marks after;  // generator phase A marked 100; buses start at 1 .. 5
    };
    // The copies run in a fixed order, each seeing the one before. In {2, 4} GenBus's 1 first
    // reaches MidBus1, then the tie brings the larger 3 over from MidBus2. In {3, 4} MidBus2 first
    // becomes 1, then the tie gives it MidBus1's 2. In {1, 2, 5, 7} SystemBus first gets 100
    // through 5QF and is then overwritten by FarBus's 4 through 7QF.
    const Case cases[] = {
        {{1}, {100, 2, 3, 4, 5}},
        {{1, 2, 5}, {100, 100, 3, 4, 100}},
        {{1, 3, 6}, {100, 2, 100, 100, 5}},
        {{2, 4}, {1, 3, 3, 4, 5}},  // tie: the larger midpoint is copied onto the other
        {{3, 4}, {1, 2, 2, 4, 5}},  // equal: MidBus1 onto MidBus2
        {{4}, {1, 3, 3, 4, 5}},
        {{1, 2, 5, 7}, {100, 100, 3, 4, 4}},  // the far side is copied last
        {{1, 3, 6, 5, 7}, {100, 2, 100, 100, 100}},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        SetBreakers(p, k.closed);
        p.GeneratorPhase[0].Magnitude = 100.0;
        p.GeneratorFrequency = 49.0;
        p.GeneratorAngle = 33.0;
        MarkBuses(p, 1, 2, 3, 4, 5);
        // Called directly, so the mode that StepNetwork would derive from these breakers plays no
        // part.
        PropagateFromGenerator(p);
        const Marks m = ReadMarks(p);
        const std::string what = BreakerText(k.closed);
        EXPECT_EQ(m.gen, k.after.gen) << what;
        EXPECT_EQ(m.mid1, k.after.mid1) << what;
        EXPECT_EQ(m.mid2, k.after.mid2) << what;
        EXPECT_EQ(m.far, k.after.far) << what;
        EXPECT_EQ(m.sys, k.after.sys) << what;
    }
    // With 8QF holding SystemBus nothing from the generator side is copied onto it.
    Plant held;
    StartUp(held);
    SetBreakers(held, {5, 6, 7, 8});
    // The source flag is set together with 8QF, because no StepNetwork runs here.
    held.SystemSourceOn = true;
    MarkBuses(held, 1, 2, 3, 4, 5);
    PropagateFromGenerator(held);
    EXPECT_EQ(held.SystemBus.Phase[0].Magnitude, 5.0);
    // FarBus still takes MidBus2's 3 through 6QF, so the hold concerns SystemBus alone.
    EXPECT_EQ(held.FarBus.Phase[0].Magnitude, 3.0);

    Plant p;
    StartUp(p);
    SetBreakers(p, {1, 2});
    p.GeneratorFrequency = 49.0;
    p.GeneratorAngle = 33.0;
    PropagateFromGenerator(p);
    // Frequency and angle travel with the voltage, here over two copies: generator to GenBus, then
    // GenBus to MidBus1.
    EXPECT_EQ(p.MidBus1.Frequency, 49.0);
    EXPECT_EQ(p.MidBus1.Angle, 33.0);
}

TEST(Propagation, FromTheSystem)
{
    struct Case {
        std::initializer_list<int> closed;
        Marks after;  // buses start at 1 .. 5, SystemBus 5
    };
    // The path runs backwards from SystemBus, which keeps its 5 in each row. In {5, 4, 3} the 5
    // reaches MidBus1, crosses the tie to MidBus2 and enters GenBus through 3QF. In {6, 2, 3}
    // MidBus2 first takes FarBus's 4, which then beats MidBus1's 2.
    const Case cases[] = {
        {{5, 2}, {5, 5, 3, 4, 5}},
        {{7, 6, 3}, {5, 2, 5, 5, 5}},
        {{5, 4, 3}, {5, 5, 5, 4, 5}},
        {{2, 3}, {3, 2, 3, 4, 5}},         // both first halves: the larger midpoint (strictly) feeds GenBus
        {{5, 2, 3}, {5, 5, 3, 4, 5}},
        {{6, 2, 3}, {4, 2, 4, 4, 5}},
        {{}, {1, 2, 3, 4, 5}},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        SetBreakers(p, k.closed);
        MarkBuses(p, 1, 2, 3, 4, 5);
        PropagateFromSystem(p);
        const Marks m = ReadMarks(p);
        const std::string what = BreakerText(k.closed);
        EXPECT_EQ(m.gen, k.after.gen) << what;
        EXPECT_EQ(m.mid1, k.after.mid1) << what;
        EXPECT_EQ(m.mid2, k.after.mid2) << what;
        EXPECT_EQ(m.far, k.after.far) << what;
        EXPECT_EQ(m.sys, k.after.sys) << what;
    }
    Plant tie;
    StartUp(tie);
    SetBreakers(tie, {2, 3});
    MarkBuses(tie, 1, 7, 7, 4, 5);
    // With equal magnitudes the marks cannot tell the midpoints apart, so an angle identifies
    // MidBus1.
    tie.MidBus1.Phase[0].Angle = 11.0;
    PropagateFromSystem(tie);
    EXPECT_EQ(tie.GenBus.Phase[0].Angle, 11.0);  // equal midpoints: MidBus1
}

TEST(NetworkImpedance, ParallelPartsBySections)
{
    struct Case {
        bool s1, s2, s3, s4;
        double re, im;
    };
    // Sections 1 and 3 are combined in parallel, sections 2 and 4 likewise, and the two results
    // are added. Resistance and reactance are combined separately. With section 4 out, the
    // reactance is 8 x 6 / 14 = 3.43 plus section 2's 8. A pair with one section out contributes
    // the other section whole, and a pair with none contributes 0, not a division by zero.
    const Case cases[] = {
        {true, true, true, true, 0.10000000000000001, 6.857142857142857},
        {true, true, false, false, 0.2, 16.0},
        {false, false, true, true, 0.2, 12.0},
        {true, true, true, false, 0.05000000000000001 + 0.1, 3.4285714285714284 + 8.0},
        {true, false, false, true, 0.2, 14.0},
        {false, false, false, false, 0.0, 0.0},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        p.Line1.InService = k.s1;
        p.Line2.InService = k.s2;
        p.Line3.InService = k.s3;
        p.Line4.InService = k.s4;
        ComputeNetworkImpedance(p);
        EXPECT_NEAR(p.NetworkImpedance.Re, k.re, 1e-15) << k.s1 << k.s2 << k.s3 << k.s4;
        EXPECT_NEAR(p.NetworkImpedance.Im, k.im, 1e-13) << k.s1 << k.s2 << k.s3 << k.s4;
        // Rebuilding the phasor from its own Re and Im must give the same value, so magnitude and
        // angle have been brought up to date as well.
        EXPECT_TRUE(SameBits(p.NetworkImpedance, MakeRect(p.NetworkImpedance.Re, p.NetworkImpedance.Im)));
    }
}

TEST(CompletePhases, TurnsPhaseAWithSingleWraps)
{
    struct Case {
        double angleA, angleB, angleC;
    };
    // Phase B is A - 120 and phase C is A + 120, each corrected by 360 at most once. For A = -170,
    // B is -290 + 360 = 70 and C is -50 + 360 = 310; for A = 300, C is 420 - 360 = 60.
    const Case cases[] = {
        {0.0, 240.0, 120.0},
        {100.0, 340.0, 220.0},
        {-170.0, 70.0, 310.0},
        {300.0, 180.0, 60.0},
        {-175.0, 65.0, 305.0},
    };
    for (const Case& k : cases) {
        Plant p;
        for (BUSDATA* b : {&p.GenBus, &p.MidBus1, &p.MidBus2, &p.SystemBus, &p.FarBus}) {
            b->Phase[0].Magnitude = 7.0;
            b->Phase[0].Angle = k.angleA;
            // A marker: it must still be there afterwards, which shows that the rectangular parts
            // are not recomputed.
            b->Phase[1].Re = 9.0;
        }
        for (PHASOR* ph : {p.Line1.Current, p.Line4.Current, p.GeneratorCurrent, p.GeneratorPhase}) {
            ph[0].Magnitude = 2.0;
            ph[0].Angle = k.angleA;
        }
        CompletePhases(p);
        for (const BUSDATA* b : {&p.GenBus, &p.MidBus1, &p.MidBus2, &p.SystemBus}) {
            EXPECT_EQ(b->Phase[1].Magnitude, 7.0);
            EXPECT_NEAR(b->Phase[1].Angle, k.angleB, 1e-12) << k.angleA;
            EXPECT_NEAR(b->Phase[2].Angle, k.angleC, 1e-12) << k.angleA;
            EXPECT_EQ(b->Phase[1].Re, 9.0);  // only the polar parts are completed
        }
        for (const PHASOR* ph : {p.Line1.Current, p.Line4.Current, p.GeneratorCurrent, p.GeneratorPhase}) {
            EXPECT_EQ(ph[2].Magnitude, 2.0);
            EXPECT_NEAR(ph[1].Angle, k.angleB, 1e-12);
            EXPECT_NEAR(ph[2].Angle, k.angleC, 1e-12);
        }
        EXPECT_EQ(p.FarBus.Phase[1].Magnitude, 0.0);  // the fault point keeps phase A only
        EXPECT_EQ(p.FarBus.Phase[2].Angle, 0.0);
        // The line voltage is the phase magnitude x 1.732, here about 12.12.
        EXPECT_EQ(p.GenBus.LineVoltage[2], 7.0 * 1.732);
        // The stator current is taken from the magnitude of the generator current.
        EXPECT_EQ(p.StatorCurrent, 2.0);
    }
}

TEST(CompletePhases, PowerFactorKeepsItsValueWithoutPower)
{
    Plant p;
    p.ActivePower = 0.3;
    p.ReactivePower = -0.4;
    CompletePhases(p);
    // 0.3 / 0.5: the negative reactive power does not affect the sign.
    EXPECT_NEAR(p.PowerFactor, 0.6, 1e-12);
    // These powers would give a factor of 0.707 if it were computed, but they are too small to
    // count, so the old 0.6 stays.
    p.ActivePower = 0.00005;
    p.ReactivePower = 0.00005;
    CompletePhases(p);
    EXPECT_NEAR(p.PowerFactor, 0.6, 1e-12);
}

namespace {

// Island operation at a steady generator voltage with the given lines.
Plant IslandAt(std::initializer_list<int> closed, double phaseVoltage)
{
    Plant p;
    StartUp(p);
    SetBreakers(p, closed);
    ApplySmallLoad(p);
    // Put in by hand without running StepGenerator, so the voltage stays constant over repeated
    // network steps while the powers settle.
    p.GeneratorPhase[0] = MakeRect(phaseVoltage, 0.0);
    p.GeneratorFrequency = 50.0;
    return p;
}

}  // namespace

TEST(IslandFlow, BelowTenVoltsNothingFlows)
{
    // Just under the 10 V limit; the mode is still Island, so it is the voltage that stops the
    // flow.
    Plant p = IslandAt({1, 2, 5, 9}, 9.5);
    p.GeneratorActivePower = 40.0;
    StepNetwork(p);
    ASSERT_EQ(p.NetworkMode, NetworkMode::Island);
    EXPECT_EQ(p.GeneratorActivePower, 40.0);
    EXPECT_EQ(p.SystemBus.Phase[0].Magnitude, 9.5);  // the propagated voltage
    EXPECT_EQ(p.Line1.Current[0].Magnitude, 0.0);
    EXPECT_EQ(p.StatorCurrent, 0.0);
    EXPECT_EQ(p.ActivePower, 0.0);
}

TEST(IslandFlow, ApproachesTheDemandAndThenStops)
{
    Plant p = IslandAt({1, 2, 5, 9}, 220.0);
    p.GeneratorActivePower = 0.0;
    // At 220 V the load would take about 96.8 W, a tenth of which is 9.7. The search starts 10 V
    // lower, where the load takes 88.2 W, hence the tolerance of 1 W.
    StepNetwork(p);
    // A tenth of the way to the demand: about 3 x 220^2 / 1500 W.
    EXPECT_NEAR(p.GeneratorActivePower, 0.1 * 3.0 * 220.0 * 220.0 / 1500.0, 1.0);
    // If each step closes a tenth of the gap, about 55 steps bring 88 W to within 0.3 W, so 200
    // are ample.
    for (int i = 0; i < 200; ++i) StepNetwork(p);
    const double active = p.GeneratorActivePower;
    const double reactive = p.GeneratorReactivePower;
    StepNetwork(p);
    // Once the demand at the search's start value (10 V below GenBus) is met
    // within 0.3 W and var, the search no longer runs and the generator's
    // powers stay exactly as they are.
    EXPECT_EQ(p.GeneratorActivePower, active);
    EXPECT_EQ(p.GeneratorReactivePower, reactive);
    // The load at 210 V plus the line term I x I x Z (I = S / U, the
    // models' product without conjugation).
    const std::complex<double> load(210.0 * 210.0 / 1500.0, 210.0 * 210.0 / 15000.0);
    const std::complex<double> i = load / 210.0;
    // Per phase the load is 29.4 + j2.94 and the current 0.14 + j0.014. The line term is -0.059 +
    // j0.311, so the demand is about 88.0 + j9.75 for three phases. Without conjugation the line
    // reactance lowers the active demand slightly, so a textbook loss formula would not give these
    // numbers.
    const std::complex<double> demand = 3.0 * (load + i * i * std::complex<double>(0.2, 16.0));
    EXPECT_NEAR(active, demand.real(), 0.3);
    EXPECT_NEAR(reactive, demand.imag(), 0.3);
    EXPECT_NEAR(p.ActivePower, 0.001 * active, 1e-15);
    EXPECT_GT(p.PowerFactor, 0.99);
    // Divides by the generator's 220 V, not by the 210 V of the search.
    EXPECT_NEAR(p.StatorCurrent, std::hypot(active, reactive) / 3.0 / 220.0, 1e-9);
}

TEST(GridFlow, TerminalVoltageOutsideTheBandKeepsTheSystemVoltage)
{
    // Phase voltages are 34.6 V for a system voltage of 60 and 288.7 V for 500, both outside the
    // band from 50 to 288. At 340 it is 196.3 V, well inside, so there the 30 kW have to push the
    // search out.
    struct Case {
        double systemVoltage;
        double active;
    };
    // below 50 V, above 288 V, and an overload that drives the search off
    for (const Case& k : {Case{60.0, 3000.0}, Case{500.0, 300.0}, Case{340.0, 30000.0}}) {
        Plant p;
        StartUp(p);
        SetBreakers(p, {1, 2, 5, 8});
        p.SystemVoltage.Magnitude = k.systemVoltage;
        // Marks parallel operation as already running, so this step does not count as entering it.
        p.PreviousNetworkMode = NetworkMode::Parallel;
        p.GeneratorActivePower = k.active;
        StepNetwork(p);
        ASSERT_EQ(p.NetworkMode, NetworkMode::Parallel);
        const double us = k.systemVoltage * 0.57736720554;
        // Exact equality: GenBus still holds the voltage copied from the system.
        EXPECT_EQ(p.GenBus.Phase[0].Magnitude, us) << k.systemVoltage;
        EXPECT_EQ(p.GenBus.Phase[0].Angle, 0.0);
        // The current of the first estimate, at the system voltage less 10 V.
        const PHASOR s = MakeRect(k.active / 3.0, 0.0);
        PHASOR u;
        // Both forms are filled in and the angle stays 0, so the division gets a consistent
        // phasor. For 60 V and 3000 W this is 24.6 V and 1000 W per phase, about 40.6 A.
        u.Magnitude = u.Re = us - 10.0;
        EXPECT_TRUE(SameBits(p.GeneratorCurrent[0], PhasorDiv(s, u))) << k.systemVoltage;
    }
}

TEST(GridFlow, InsideTheBandGenBusTakesTheTerminalVoltage)
{
    Plant p;
    StartUp(p);
    SetBreakers(p, {1, 2, 5, 8});
    p.PreviousNetworkMode = NetworkMode::Parallel;
    p.GeneratorActivePower = 600.0;
    p.GeneratorReactivePower = 300.0;
    StepNetwork(p);
    const PHASOR& ug = p.GenBus.Phase[0];
    const double us = 340.0 * 0.57736720554;
    // The terminal voltage from the flow has replaced the copied system voltage.
    EXPECT_NE(ug.Magnitude, us);
    EXPECT_GT(ug.Magnitude, 50.0);
    EXPECT_LT(ug.Magnitude, 288.0);
    // Polar parts from the iteration, rectangular parts still the system's.
    EXPECT_EQ(ug.Re, us);
    EXPECT_EQ(ug.Im, 0.0);
    EXPECT_NE(ug.Angle, 0.0);
    EXPECT_DOUBLE_EQ(p.ActivePower, 0.6);
    EXPECT_DOUBLE_EQ(p.ReactivePower, 0.3);
    EXPECT_EQ(p.SystemBus.Phase[0].Magnitude, us);  // never written by the flow
    // Computed from the magnitude after the flow, so the phases are completed once the flow has
    // finished.
    EXPECT_EQ(p.GenBus.LineVoltage[0], ug.Magnitude * 1.732);
}

TEST(LineFlows, OpenTieSplitsTheCurrentByTheCircuitImpedances)
{
    struct Case {
        const char* what;
        bool grid;
    };
    for (const Case& k : {Case{"island", false}, Case{"grid", true}}) {
        Plant p;
        StartUp(p);
        if (k.grid) {
            // 8QF connects the system where the other branch uses 9QF for the load. Both branches
            // close the two circuits end to end and leave the tie 4QF open.
            SetBreakers(p, {1, 2, 3, 5, 6, 7, 8});
            p.PreviousNetworkMode = NetworkMode::Parallel;
            p.GeneratorActivePower = 600.0;
            p.GeneratorReactivePower = 300.0;
        } else {
            SetBreakers(p, {1, 2, 3, 5, 6, 7, 9});
            ApplySmallLoad(p);
            p.GeneratorPhase[0] = MakeRect(220.0, 0.0);
            // Close to the demand of this load, so the flow has real current to split in its first
            // step.
            p.GeneratorActivePower = 90.0;
            p.GeneratorReactivePower = 9.0;
        }
        StepNetwork(p);
        const PHASOR i1 = p.Line1.Current[0];
        const PHASOR i3 = p.Line3.Current[0];
        // With the tie open, current cannot cross between the circuits at the midpoints, so both
        // sections of a circuit carry the same.
        EXPECT_TRUE(SameBits(i1, p.Line2.Current[0])) << k.what;
        EXPECT_TRUE(SameBits(i3, p.Line4.Current[0])) << k.what;
        ASSERT_GT(i1.Magnitude, 0.0) << k.what;
        // The same drop across 0.2 + j16 and 0.2 + j12.
        const PHASOR d1 = PhasorMul(i1, MakeRect(0.2, 16.0));
        const PHASOR d3 = PhasorMul(i3, MakeRect(0.2, 12.0));
        EXPECT_NEAR(d1.Re, d3.Re, 1e-9) << k.what;
        EXPECT_NEAR(d1.Im, d3.Im, 1e-9) << k.what;
        EXPECT_NEAR(i1.Magnitude / i3.Magnitude, std::hypot(0.2, 12.0) / std::hypot(0.2, 16.0), 1e-12);
    }
}

TEST(LineFlows, IdleCircuitShowsItsConnectedEnd)
{
    // Circuit I carries the load; circuit II hangs on GenBus through 3QF.
    Plant p = IslandAt({1, 2, 3, 5, 9}, 220.0);
    p.GeneratorActivePower = 90.0;
    StepNetwork(p);
    // 6QF is open, so circuit II carries no current and has no drop along it; its midpoint shows
    // the full GenBus voltage.
    EXPECT_TRUE(SameBits(p.MidBus2.Phase[0], p.GenBus.Phase[0]));
    EXPECT_EQ(p.Line3.Current[0].Magnitude, 0.0);
    // ... or on SystemBus through 6QF and 7QF.
    Plant q = IslandAt({1, 2, 5, 6, 7, 9}, 220.0);
    q.GeneratorActivePower = 90.0;
    StepNetwork(q);
    EXPECT_EQ(q.NetworkMode, NetworkMode::Island);
    EXPECT_TRUE(SameBits(q.MidBus2.Phase[0], q.SystemBus.Phase[0]));
    // The flow has lowered SystemBus from the 220 V copied to it, so the equality above means that
    // MidBus2 was set from the corrected voltage.
    EXPECT_NE(q.SystemBus.Phase[0].Magnitude, 220.0);
}
