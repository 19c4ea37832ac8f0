/*
 * Drives the plant model with a fault selection and checks how it is classified into a type and a
 * location, and what the fault then does to buses and lines. The classification tests set the
 * plant's flags by hand and call StepFault alone. The network tests settle a whole plant first,
 * copy it into a faulted and an unfaulted twin and step both once, so a difference between the
 * twins comes from the fault. Just one combination, a single phase to earth at location 1 in
 * island operation, is expected to alter the network; the remaining tests pin down that other
 * cases leave it as it was.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "plant/fault.h"
#include "plant_fixture.h"

using namespace gl;
using namespace gl::test;

namespace {

// The defaults are all false, so a case names just the flags it needs. Designated initialisers
// must keep the declaration order: a, b, c, earth, broken.
struct Selection {
    bool a = false, b = false, c = false, earth = false, broken = false;
};

// Writes all five flags, the false ones too, so no flag of an earlier selection survives. It does
// not open the fault window; callers set FaultEnabled themselves.
void Select(Plant& p, Selection s)
{
    p.FaultPhaseA = s.a;
    p.FaultPhaseB = s.b;
    p.FaultPhaseC = s.c;
    p.FaultEarth = s.earth;
    p.BrokenPhaseB = s.broken;
}

// Circuit I feeds the load; circuit II hangs on GenBus through 3QF and 6QF,
// open at 7QF; the tie is open unless asked for. Settled over 200 steps.
Plant FeedingTheLoad(std::initializer_list<int> closed = {1, 2, 3, 5, 6, 9})
{
    Plant p;
    StartPlant(p);
    // The set has to run up before it is loaded. Speed rises by at most 33 r/min per step, so 1500
    // r/min takes at least 46 of these 60 steps.
    PlantSteps(p, 60);
    SetBreakers(p, closed);
    ApplySmallLoad(p);
    PlantSteps(p, 200);
    return p;
}

// One step with the fault window open, and the same step of an unfaulted twin.
struct FaultStep {
    Plant faulted;
    Plant clean;
};

FaultStep StepWithFault(const Plant& settled, Selection s)
{
    // Both twins are copies of the settled plant, which stays unchanged, so one settled plant can
    // serve several selections.
    FaultStep r{settled, settled};
    r.faulted.FaultEnabled = true;
    Select(r.faulted, s);
    PlantStep(r.faulted);
    PlantStep(r.clean);
    return r;
}

// Compares the five buses and four line sections of the twins. Fault impedance and classification
// are left out, because they may differ even when the network does not; callers check those
// separately.
void ExpectNetworkUnchanged(const FaultStep& r, const std::string& what)
{
    for (auto bus : {&Plant::GenBus, &Plant::MidBus1, &Plant::MidBus2, &Plant::SystemBus, &Plant::FarBus})
        EXPECT_TRUE(SameBus(r.faulted.*bus, r.clean.*bus)) << what;
    for (auto line : {&Plant::Line1, &Plant::Line2, &Plant::Line3, &Plant::Line4})
        EXPECT_TRUE(SameCurrents(r.faulted.*line, r.clean.*line)) << what;
}

// Compares the rectangular parts alone. That matters for phase B, whose magnitude and angle can
// describe a different phasor from its Re and Im.
void ExpectNear(const PHASOR& x, double re, double im, const char* what)
{
    EXPECT_NEAR(x.Re, re, 1e-9) << what;
    EXPECT_NEAR(x.Im, im, 1e-9) << what;
}

}  // namespace

TEST(FaultClassification, TypesInTheirOrder)
{
    struct Case {
        Selection s;
        int type;
    };
    // The rows also fix the precedence: a broken phase wins over every other flag (the last row
    // gives 11, not 10), and three phases give 10 with or without earth.
    const Case cases[] = {
        {{}, 0},
        {{.earth = true}, 0},
        {{.a = true}, 0},  // one phase without earth is no fault
        {{.a = true, .earth = true}, 1},
        {{.b = true, .earth = true}, 2},
        {{.c = true, .earth = true}, 3},
        {{.a = true, .b = true}, 4},
        {{.b = true, .c = true}, 5},
        {{.a = true, .c = true}, 6},
        {{.a = true, .b = true, .earth = true}, 7},
        {{.b = true, .c = true, .earth = true}, 8},
        {{.a = true, .c = true, .earth = true}, 9},
        {{.a = true, .b = true, .c = true}, 10},
        {{.a = true, .b = true, .c = true, .earth = true}, 10},
        {{.broken = true}, 11},
        {{.a = true, .b = true, .c = true, .earth = true, .broken = true}, 11},
    };
    for (const Case& k : cases) {
        Plant p;
        p.FaultEnabled = true;
        // StepFault classifies when the window is open and the line is live. No network step runs
        // here to find the line live, so the test sets the flag.
        p.FaultLineEnergized = true;
        p.NetworkMode = NetworkMode::Parallel;
        Select(p, k.s);
        StepFault(p);
        EXPECT_EQ(p.FaultType, k.type) << k.s.a << k.s.b << k.s.c << k.s.earth << k.s.broken;
    }
}

TEST(FaultClassification, LocationByTheBreakersAroundCircuitTwo)
{
    struct Case {
        bool farEndClosed, qf6, qf4;
        int location;
    };
    // With the far end closed 6QF alone decides: closed gives 2, open gives 3, whatever 4QF does.
    // With the far end open, location 2 needs 6QF and 4QF both closed; 6QF without 4QF gives 1.
    const Case cases[] = {
        {true, true, false, 2}, {true, true, true, 2}, {true, false, false, 3}, {true, false, true, 3},
        {false, true, true, 2}, {false, true, false, 1}, {false, false, false, 1},
    };
    for (const Case& k : cases) {
        Plant p;
        p.FaultEnabled = true;
        p.FaultLineEnergized = true;
        p.FaultFarEndClosed = k.farEndClosed;
        p.QF6Closed = k.qf6;
        p.QF4Closed = k.qf4;
        p.NetworkMode = NetworkMode::Parallel;
        Select(p, {.a = true, .earth = true});
        StepFault(p);
        EXPECT_EQ(p.FaultLocation, k.location) << k.farEndClosed << k.qf6 << k.qf4;
    }
}

TEST(FaultClassification, ClosedWindowOrDeadLineKeepsTheLastClassification)
{
    // Each pass meets exactly one of the two conditions: first a closed window on a live line,
    // then an open window on a dead one. The selection would classify as type 1, so a 7 that
    // survives shows that nothing was reclassified.
    for (bool enabled : {false, true}) {
        Plant p;
        p.FaultEnabled = enabled;
        p.FaultLineEnergized = !enabled;
        p.FaultType = 7;
        p.FaultLocation = 3;
        p.NetworkMode = NetworkMode::Island;
        Select(p, {.a = true, .earth = true});
        StepFault(p);
        EXPECT_EQ(p.FaultType, 7);
        EXPECT_EQ(p.FaultLocation, 3);
    }
}

TEST(PhaseToEarthFault, AtLocationOneChangesPhaseAAroundTheFault)
{
    // The default breakers leave 4QF and 7QF open and 6QF closed, which is the far-end-open row
    // for location 1 above.
    const FaultStep r = StepWithFault(FeedingTheLoad(), {.a = true, .earth = true});
    const Plant& f = r.faulted;
    ASSERT_EQ(f.NetworkMode, NetworkMode::Island);
    EXPECT_EQ(f.FaultType, 1);
    EXPECT_EQ(f.FaultLocation, 1);

    // The symmetrical-component solution for E = 208.58 V at the fault, the
    // load 1500 + j15000 ohm behind circuit I and the source 2 + j8 ohm.
    ASSERT_NEAR(f.FarBus.Phase[0].Re, 208.58286832522629, 1e-9);
    // Slightly below the source's 2 + j8, because the load lies in parallel with it.
    ExpectNear(f.PositiveSequenceImpedance, 1.998286512717805, 7.99583506385814, "Z1");
    // The base value 1 + j10 plus section 3's 0.1 + j6.
    ExpectNear(f.FaultImpedance, 1.1, 16.0, "fault impedance with section 3");
    ExpectNear(f.GenBus.Phase[0], 138.00469522066976, 8.259945358174976, "GenBus");
    ExpectNear(f.MidBus1.Phase[0], 140.07732850118697, -7.977199196861005, "MidBus1");
    ExpectNear(f.SystemBus.Phase[0], 71.57178867714774, -15.95439839372201, "SystemBus");
    ExpectNear(f.MidBus2.Phase[0], 157.17611302462487, -5.769164591102782, "MidBus2");
    ExpectNear(f.Line1.Current[0], -2.0260880036281224, -0.28440526011000755, "Line1");
    ExpectNear(f.Line3.Current[0], -2.2842965263890873, -3.2333079094323356, "Line3");
    // Phase B keeps the rectangular parts of the solution, but the completion
    // turns phase A's magnitude and angle onto it.
    ExpectNear(f.GenBus.Phase[1], -104.30393274704454, -180.6347115853462, "GenBus B");
    // Phase A's magnitude is about 138.25, while the rectangular parts just checked amount to
    // about 208.59. For phase B neither form may be derived from the other.
    EXPECT_EQ(f.GenBus.Phase[1].Magnitude, f.GenBus.Phase[0].Magnitude);
    EXPECT_EQ(f.GenBus.Phase[1].Angle, WrapAngle360(f.GenBus.Phase[0].Angle - 120.0));

    EXPECT_FALSE(SameBits(f.Line2.Current[0], r.clean.Line2.Current[0]));
    EXPECT_TRUE(SameCurrents(f.Line4, r.clean.Line4));
    // FarBus is the fault point and keeps the voltage E from which the solution starts.
    EXPECT_TRUE(SameBus(f.FarBus, r.clean.FarBus));
    // The fault solution is laid over the network and does not reach the generator's own current,
    // powers or voltage within this step.
    EXPECT_TRUE(SameBits(f.GeneratorCurrent[0], r.clean.GeneratorCurrent[0]));
    EXPECT_EQ(f.GeneratorActivePower, r.clean.GeneratorActivePower);
    EXPECT_EQ(f.ActivePower, r.clean.ActivePower);
    EXPECT_EQ(f.GeneratorVoltage, r.clean.GeneratorVoltage);
}

TEST(PhaseToEarthFault, PhasesBAndCAreSolvedWithTheirOwnRotation)
{
    const Plant settled = FeedingTheLoad();
    const FaultStep a = StepWithFault(settled, {.a = true, .earth = true});
    for (Selection s : {Selection{.b = true, .earth = true}, Selection{.c = true, .earth = true}}) {
        const FaultStep r = StepWithFault(settled, s);
        EXPECT_EQ(r.faulted.FaultType, s.b ? 2 : 3);
        EXPECT_FALSE(SamePhaseA(r.faulted.GenBus, r.clean.GenBus));
        // Differing from the unfaulted twin shows that the fault acted; differing from the phase A
        // fault shows that phase A's solution was not simply reused.
        EXPECT_FALSE(SamePhaseA(r.faulted.GenBus, a.faulted.GenBus));
    }
}

TEST(PhaseToEarthFault, WindowClosingRestoresTheNetworkNextStep)
{
    FaultStep r = StepWithFault(FeedingTheLoad(), {.a = true, .earth = true});
    r.faulted.FaultEnabled = false;
    PlantStep(r.faulted);
    // The clean twin steps along, so both have taken two steps when they are compared.
    PlantStep(r.clean);
    ExpectNetworkUnchanged(r, "after the window");
    EXPECT_EQ(r.faulted.FaultType, 1);  // the classification stays
}

TEST(FaultWithoutEffect, OtherTypesLocationsAndModesLeaveTheNetwork)
{
    struct Case {
        const char* what;
        std::initializer_list<int> closed;
        Selection s;
        int type;
        int location;
        bool reduced;  // line impedance added to the fault impedance
    };
    // The line impedance is added at location 1 for the types 4, 9, 10 and 11 here, even though
    // the network stays untouched. Type 0 and the locations 2 and 3 keep the base impedance.
    const Case cases[] = {
        {"tie closed: location 2", {1, 2, 3, 4, 5, 6, 9}, {.a = true, .earth = true}, 1, 2, false},
        {"far end closed, 6QF open: location 3", {1, 2, 5, 7, 9}, {.a = true, .earth = true}, 1, 3, false},
        {"earth without a phase", {1, 2, 3, 5, 6, 9}, {.earth = true}, 0, 1, false},
        {"phase to phase", {1, 2, 3, 5, 6, 9}, {.a = true, .b = true}, 4, 1, true},
        {"two phases to earth", {1, 2, 3, 5, 6, 9}, {.a = true, .c = true, .earth = true}, 9, 1, true},
        {"three-phase", {1, 2, 3, 5, 6, 9}, {.a = true, .b = true, .c = true}, 10, 1, true},
        {"broken phase B", {1, 2, 3, 5, 6, 9}, {.a = true, .broken = true}, 11, 1, true},
    };
    for (const Case& k : cases) {
        const FaultStep r = StepWithFault(FeedingTheLoad(k.closed), k.s);
        // Island operation is where a type 1 fault at location 1 does change the network, so an
        // unchanged one must be due to the type or the location.
        ASSERT_EQ(r.faulted.NetworkMode, NetworkMode::Island) << k.what;
        EXPECT_EQ(r.faulted.FaultType, k.type) << k.what;
        EXPECT_EQ(r.faulted.FaultLocation, k.location) << k.what;
        ExpectNetworkUnchanged(r, k.what);
        EXPECT_EQ(r.faulted.FaultImpedance.Im, k.reduced ? 16.0 : 10.0) << k.what;
    }
}

TEST(FaultWithoutEffect, ParallelOperationClassifiesOnly)
{
    Plant p;
    StartPlant(p);
    PlantSteps(p, 60);
    // 8QF brings in the system in place of the load breaker 9QF. The rest matches the island
    // setup, so type 1 and location 1 come out again and the mode is the difference.
    SetBreakers(p, {1, 2, 3, 5, 6, 8});
    PlantSteps(p, 20);
    ASSERT_EQ(p.NetworkMode, NetworkMode::Parallel);
    const FaultStep r = StepWithFault(p, {.a = true, .earth = true});
    EXPECT_EQ(r.faulted.FaultType, 1);
    EXPECT_EQ(r.faulted.FaultLocation, 1);
    ExpectNetworkUnchanged(r, "parallel");
    EXPECT_EQ(r.faulted.FaultImpedance.Im, 10.0);
    // Still zero: in parallel operation the sequence solution is not started.
    EXPECT_EQ(r.faulted.PositiveSequenceImpedance.Re, 0.0);
}
