// Whole runs of the plant with the device outputs held constant: island
// operation, line charging from the infinite system, paralleling with its
// swing, an earth fault; then determinism, pinned values, and the promise
// that a plant step allocates nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "sim/quantity_names.h"
#include "plant_fixture.h"

namespace {
std::atomic<long> allocations{0};
}

// Out of line, so the compiler does not pair the inlined free with its own
// idea of operator new.
[[gnu::noinline]] void* operator new(std::size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace gl;
using namespace gl::test;

namespace {

// The set runs up alone for 100 steps: about 1559 r/min, 377 V.
Plant RunningAlone()
{
    Plant p;
    StartPlant(p);
    PlantSteps(p, 100);
    return p;
}

}  // namespace

TEST(IslandRun, GeneratorSuppliesTheLoadThroughCircuitOne)
{
    Plant p = RunningAlone();
    ASSERT_EQ(p.NetworkMode, NetworkMode::Split);
    const double unloadedSpeed = p.GeneratorSpeed;
    EXPECT_NEAR(unloadedSpeed, 1559.1, 0.1);
    EXPECT_NEAR(p.GeneratorVoltage, 376.9, 0.1);

    SetBreakers(p, {1, 2, 5, 9});
    ApplySmallLoad(p);
    PlantSteps(p, 200);
    EXPECT_EQ(p.NetworkMode, NetworkMode::Island);
    // The load brakes the set; the voltage sags with it.
    EXPECT_LT(p.GeneratorSpeed, unloadedSpeed - 100.0);
    EXPECT_GT(p.GeneratorSpeed, 1300.0);
    EXPECT_LT(p.GeneratorVoltage, 376.9);
    EXPECT_NEAR(p.GeneratorFrequency, p.GeneratorSpeed / 30.0, 1e-9);
    EXPECT_EQ(p.GenBus.Frequency, p.GeneratorFrequency);
    EXPECT_EQ(p.SystemBus.Frequency, p.GeneratorFrequency);

    // The generator settles on what the load takes 10 V below GenBus, where
    // the power search starts; the drop the line flows show is small.
    const double ug = p.GenBus.Phase[0].Magnitude;
    const double start = ug - 10.0;
    EXPECT_NEAR(p.GeneratorActivePower, 3.0 * start * start / 1500.0, 0.01 * p.GeneratorActivePower);
    // the reactive power carries the line's share too
    EXPECT_NEAR(p.GeneratorReactivePower, 3.0 * start * start / 15000.0, 0.15 * p.GeneratorReactivePower);
    EXPECT_NEAR(p.SystemBus.Phase[0].Magnitude, ug, 1.0);
    EXPECT_EQ(p.ActivePower, 0.001 * p.GeneratorActivePower);
    EXPECT_NEAR(p.PowerFactor, 0.9939, 1e-4);
    // One circuit, one current.
    EXPECT_TRUE(SameBits(p.Line1.Current[0], p.GeneratorCurrent[0]));
    EXPECT_TRUE(SameBits(p.Line2.Current[0], p.GeneratorCurrent[0]));
    EXPECT_EQ(p.Line3.Current[0].Magnitude, 0.0);
    EXPECT_NEAR(p.StatorCurrent,
                std::hypot(p.GeneratorActivePower, p.GeneratorReactivePower) / 3.0 / p.GenBus.Phase[0].Magnitude,
                1e-9);
    EXPECT_EQ(p.GeneratorCurrent[1].Magnitude, p.StatorCurrent);
    EXPECT_EQ(p.GeneratorCurrent[2].Angle, WrapAngle360(p.GeneratorCurrent[0].Angle + 120.0));

    // Steady: one more step changes nothing.
    Plant next = p;
    PlantStep(next);
    EXPECT_EQ(next.GeneratorSpeed, p.GeneratorSpeed);
    EXPECT_EQ(next.GeneratorActivePower, p.GeneratorActivePower);
}

TEST(LineChargingRun, InfiniteSystemEnergisesTheLinesUpToTheOpenGeneratorBreaker)
{
    Plant p = RunningAlone();
    Plant alone = p;
    SetBreakers(p, {2, 3, 4, 5, 6, 7, 8});
    PlantSteps(p, 20);
    PlantSteps(alone, 20);
    EXPECT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
    const double us = 340.0 * 0.57736720554;
    for (const BUSDATA* bus : {&p.GenBus, &p.MidBus1, &p.MidBus2, &p.FarBus, &p.SystemBus}) {
        EXPECT_EQ(bus->Phase[0].Magnitude, us);
        EXPECT_EQ(bus->Frequency, 50.0);
        EXPECT_EQ(bus->Angle, p.SystemAngle);
    }
    EXPECT_NEAR(p.GenBus.LineVoltage[0], 340.0, 0.001);
    for (const LINEDATA* line : {&p.Line1, &p.Line2, &p.Line3, &p.Line4})
        EXPECT_EQ(line->Current[0].Magnitude, 0.0);
    EXPECT_EQ(p.StatorCurrent, 0.0);
    EXPECT_EQ(p.GeneratorActivePower, 0.0);
    // The generator behind its open breaker runs on as if alone.
    EXPECT_EQ(p.GeneratorSpeed, alone.GeneratorSpeed);
    EXPECT_EQ(p.GeneratorVoltage, alone.GeneratorVoltage);
    EXPECT_EQ(p.GeneratorAngle, alone.GeneratorAngle);
}

TEST(ParallelRun, ClosingOntoTheSystemSwingsThenSettles)
{
    Plant p = RunningAlone();
    SetBreakers(p, {2, 3, 4, 5, 6, 7, 8});
    PlantSteps(p, 5);
    ASSERT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
    const double generatorVoltage = p.GeneratorVoltage;
    p.QF1Closed = true;
    PlantStep(p);
    ASSERT_EQ(p.NetworkMode, NetworkMode::Parallel);
    ASSERT_TRUE(p.SyncTransientActive);
    // Paralleled 37 V high at a random phase: a swing of at least 6 x 37 W.
    EXPECT_GT(p.SyncTransientAmplitudeP, 6.0 * (generatorVoltage - 340.0) - 1e-9);
    EXPECT_EQ(p.SyncTransientAmplitudeQ, 1.5 * p.SyncTransientAmplitudeP);

    std::vector<double> active;
    for (int i = 0; i < 100; ++i) {
        const double systemAngle = p.SystemAngle;
        PlantStep(p);
        active.push_back(p.GeneratorActivePower);
        EXPECT_EQ(p.GeneratorSpeed, 1500.0);
        EXPECT_NEAR(p.GeneratorFrequency, 50.0, 1e-12);
        // the generator runs first and takes the angle the system had then
        EXPECT_EQ(p.GeneratorAngle, systemAngle);
    }
    // Entries 0 .. 99 played; the next step ends the swing.
    EXPECT_TRUE(p.SyncTransientActive);
    EXPECT_EQ(p.SyncTransientIndex, 100u);
    PlantStep(p);
    EXPECT_FALSE(p.SyncTransientActive);
    // A decaying swing with a period of ten steps.
    const double early = std::fabs(active[2] - active[7]);
    const double late = std::fabs(active[82] - active[87]);
    EXPECT_GT(early, 100.0);
    EXPECT_LT(late, 0.05 * early);
    int signChanges = 0;
    for (std::size_t i = 1; i < 40; ++i)
        if ((active[i] - active.back()) * (active[i - 1] - active.back()) < 0.0) ++signChanges;
    EXPECT_GE(signChanges, 6);

    // Settled in parallel: the power flow puts GenBus near the system voltage
    // and the generator voltage follows it a step later.
    PlantSteps(p, 50);
    EXPECT_NEAR(p.GeneratorVoltage, p.GenBus.Phase[0].Magnitude * 1.732, 5.0);
    EXPECT_GT(p.GenBus.Phase[0].Magnitude, 50.0);
    EXPECT_LT(p.GenBus.Phase[0].Magnitude, 288.0);
    EXPECT_GT(p.StatorCurrent, 0.0);
    EXPECT_NEAR(p.ActivePower, 0.001 * p.GeneratorActivePower, 1e-15);
    // Both circuits in parallel with the tie: circuit II has the lower reactance.
    EXPECT_GT(p.Line3.Current[0].Magnitude, p.Line1.Current[0].Magnitude);
    EXPECT_EQ(p.SystemBus.Phase[0].Magnitude, 340.0 * 0.57736720554);
}

TEST(ParallelRun, SwingLeftUnfinishedIsEndedByTheNextParalleling)
{
    Plant p = RunningAlone();
    SetBreakers(p, {1, 2, 5, 8});
    PlantSteps(p, 3);
    ASSERT_TRUE(p.SyncTransientActive);
    p.QF1Closed = false;
    PlantSteps(p, 150);  // mode 3: the index runs on, the swing stays marked
    EXPECT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
    EXPECT_TRUE(p.SyncTransientActive);
    EXPECT_GT(p.SyncTransientIndex, 99u);
    p.QF1Closed = true;
    PlantStep(p);  // the trigger sees a running swing and starts none
    EXPECT_TRUE(p.SyncTransientActive);
    PlantStep(p);  // the first parallel generator step ends the old one
    EXPECT_FALSE(p.SyncTransientActive);
}

TEST(FaultRun, EarthFaultOnPhaseAForTheLengthOfTheWindow)
{
    Plant p = RunningAlone();
    SetBreakers(p, {1, 2, 3, 5, 6, 9});
    ApplySmallLoad(p);
    PlantSteps(p, 200);
    const double healthy = p.GenBus.Phase[0].Magnitude;
    const double healthyLoadEnd = p.SystemBus.Phase[0].Magnitude;
    p.FaultPhaseA = true;
    p.FaultEarth = true;
    p.FaultEnabled = true;
    for (int i = 0; i < 100; ++i) {
        PlantStep(p);
        EXPECT_EQ(p.FaultType, 1);
        EXPECT_EQ(p.FaultLocation, 1);
        EXPECT_LT(p.GenBus.Phase[0].Magnitude, 0.7 * healthy);
        EXPECT_LT(p.SystemBus.Phase[0].Magnitude, 0.4 * healthyLoadEnd);
        EXPECT_GT(p.Line3.Current[0].Magnitude, 3.0);
    }
    // The fault changes no generator quantity: the set stays where it was.
    EXPECT_NEAR(p.GeneratorVoltage, healthy * 1.732, 1e-6);
    p.FaultEnabled = false;
    PlantStep(p);
    EXPECT_NEAR(p.GenBus.Phase[0].Magnitude, healthy, 1e-9);
    EXPECT_NEAR(p.SystemBus.Phase[0].Magnitude, healthyLoadEnd, 1e-9);
    EXPECT_EQ(p.Line3.Current[0].Magnitude, 0.0);
}

namespace {

// A fixed session over every mode: island with load, an earth fault, line
// charging, paralleling, a system oscillation, a return to island.
void Session(Plant& p)
{
    StartPlant(p);
    PlantSteps(p, 100);
    SetBreakers(p, {1, 2, 3, 5, 6, 9});
    ApplySmallLoad(p);
    PlantSteps(p, 150);
    p.FaultPhaseA = p.FaultEarth = true;
    p.FaultEnabled = true;
    PlantSteps(p, 30);
    p.FaultEnabled = false;
    p.PLoadClosed[3] = true;
    ApplyLoadSteps(p);
    PlantSteps(p, 40);
    SetBreakers(p, {2, 3, 4, 5, 6, 7, 8});
    p.TsRun.ControlSignal = 4.4;
    PlantSteps(p, 30);
    p.QF1Closed = true;
    PlantSteps(p, 60);
    p.SystemOscillating = true;
    PlantSteps(p, 120);
    p.SystemOscillating = false;
    p.LcRun.ControlSignal = 3.1;
    PlantSteps(p, 40);
    SetBreakers(p, {1, 2, 5, 9});
    PlantSteps(p, 60);
}

}  // namespace

TEST(Determinism, SameSessionGivesBitIdenticalState)
{
    Plant a;
    Plant b;
    Session(a);
    Session(b);
    QuantityRegistry ra = BuildRegistry(a);
    QuantityRegistry rb = BuildRegistry(b);
    int compared = 0;
    for (const std::string& name : ra.Names()) {
        const auto x = ReadNumber(*ra.Find(name));
        const auto y = ReadNumber(*rb.Find(name));
        if (!x) continue;
        ASSERT_TRUE(y.has_value()) << name;
        EXPECT_TRUE(SameBits(*x, *y)) << name;
        ++compared;
    }
    EXPECT_GT(compared, 500);
}

TEST(GoldenValues, StateAfterTheFixedSession)
{
    // Pinned after the session above; a change here means the arithmetic of
    // the plant changed. The tolerance only admits last-digit differences of
    // another maths library.
    Plant p;
    Session(p);
    struct Pin {
        const char* name;
        double value;
    };
    const Pin pins[] = {
        {"GeneratorSpeed", 821.90969264762816},
        {"GeneratorVoltage", 379.13450447664945},
        {"GeneratorActivePower", 554.75490662947789},
        {"GeneratorReactivePower", 46.243716102834789},
        {"GenBus.Phase[A].Magnitude", 218.89982937347571},
        {"SystemBus.Phase[A].Angle", -3.5216046017781233},
        {"StatorCurrent", 0.84769211931743316},
        {"GeneratorAngle", 137.82177998182925},
        {"SystemAngle", 180},
        {"PowerFactor", 0.99654365572219217},
    };
    QuantityRegistry r = BuildRegistry(p);
    for (const Pin& pin : pins) {
        const QuantityRef* q = r.Find(pin.name);
        ASSERT_NE(q, nullptr) << pin.name;
        EXPECT_NEAR(*ReadNumber(*q), pin.value, 1e-9 * std::fabs(pin.value) + 1e-12) << pin.name;
    }
}

TEST(Allocation, PlantStepAllocatesNothing)
{
    struct Case {
        const char* what;
        std::initializer_list<int> closed;
        bool fault;
        bool oscillating;
    };
    const Case cases[] = {
        {"island", {1, 2, 5, 9}, false, false},
        {"parallel", {1, 2, 3, 4, 5, 6, 7, 8}, false, true},
        {"earth fault", {1, 2, 3, 5, 6, 9}, true, false},
        {"line charging", {2, 3, 5, 6, 7, 8}, false, false},
    };
    for (const Case& k : cases) {
        Plant p = RunningAlone();
        SetBreakers(p, k.closed);
        ApplySmallLoad(p);
        p.FaultEnabled = k.fault;
        p.FaultPhaseA = p.FaultEarth = k.fault;
        p.SystemOscillating = k.oscillating;
        PlantStep(p);
        const long before = allocations.load();
        PlantSteps(p, 1000);
        EXPECT_EQ(allocations.load() - before, 0) << k.what;
    }
}

TEST(Registry, PlantQuantitiesByTheirNames)
{
    Plant p;
    QuantityRegistry r = BuildRegistry(p);
    struct Name {
        const char* name;
        const void* field;
    };
    const Name names[] = {
        {"MotorArmatureVoltage", &p.MotorArmatureVoltage},
        {"FieldPower", &p.FieldPower},
        {"SurplusPower", &p.SurplusPower},
        {"GeneratorPhase[A].Magnitude", &p.GeneratorPhase[0].Magnitude},
        {"GeneratorPhase[C].Im", &p.GeneratorPhase[2].Im},
        {"OscillationIndex", &p.OscillationIndex},
        {"OscillationTable[5]", &p.OscillationTable[5]},
        {"SyncTransientTable[99]", &p.SyncTransientTable[99]},
        {"OscillationDeltaQ", &p.OscillationDeltaQ},
        {"QF7Closed", &p.QF7Closed},
        {"PreviousNetworkMode", &p.PreviousNetworkMode},
        {"SystemSourceOn", &p.SystemSourceOn},
        {"SystemAngle", &p.SystemAngle},
        {"FaultLineEnergized", &p.FaultLineEnergized},
        {"FaultFarEndClosed", &p.FaultFarEndClosed},
        {"SyncTransientAmplitudeQ", &p.SyncTransientAmplitudeQ},
        {"GenBus.Phase[A].Magnitude", &p.GenBus.Phase[0].Magnitude},
        {"SystemBus.Phase[B].Angle", &p.SystemBus.Phase[1].Angle},
        {"FarBus.Phase[A].Re", &p.FarBus.Phase[0].Re},
        {"GenBus.Frequency", &p.GenBus.Frequency},
        {"MidBus2.Angle", &p.MidBus2.Angle},
        {"GenBus.LineVoltage[0]", &p.GenBus.LineVoltage[0]},
        {"Line1.Current[B].Angle", &p.Line1.Current[1].Angle},
        {"Line4.Impedance.Re", &p.Line4.Impedance.Re},
        {"Line3.InService", &p.Line3.InService},
        {"NetworkImpedance.Im", &p.NetworkImpedance.Im},
        {"GeneratorCurrent[C].Angle", &p.GeneratorCurrent[2].Angle},
        {"StatorCurrent", &p.StatorCurrent},
        {"PowerFactor", &p.PowerFactor},
        {"LoadPhasePower.Re", &p.LoadPhasePower.Re},
        {"FaultSourceImpedance.Im", &p.FaultSourceImpedance.Im},
        {"FaultType", &p.FaultType},
        {"FaultLocation", &p.FaultLocation},
        {"FaultImpedance.Re", &p.FaultImpedance.Re},
        {"ZeroSequenceImpedance.Im", &p.ZeroSequenceImpedance.Im},
        {"NegativeSequenceImpedance.Angle", &p.NegativeSequenceImpedance.Angle},
        {"PLoadClosed[0]", &p.PLoadClosed[0]},
        {"QLoadOhms[3]", &p.QLoadOhms[3]},
        {"LoadReactance", &p.LoadReactance},
        {"SystemVoltage.Magnitude", &p.SystemVoltage.Magnitude},
    };
    for (const Name& n : names) {
        const QuantityRef* q = r.Find(n.name);
        ASSERT_NE(q, nullptr) << n.name;
        EXPECT_EQ(q->Pointer, n.field) << n.name;
    }
}
