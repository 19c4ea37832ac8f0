/*
 * Puts breakers, angles, voltages and loads into a started Plant, runs the network step and checks
 * what it leaves behind: the mode, the line sections in service, the fault inputs, the bus values
 * and the swing trigger. Tests that call StepNetwork alone keep the generator values they wrote;
 * those that go through PlantStep let the generator step run first and change them. One step's
 * mode is carried to the next in PreviousNetworkMode, so the swing tests depend on the order of
 * steps as well as on the breakers. Table rows each get a fresh Plant, which keeps such state from
 * leaking between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "plant_fixture.h"

using namespace gl;
using namespace gl::test;

TEST(PathTest, SectionsInServiceAndFaultInputs)
{
    struct Case {
        std::initializer_list<int> closed;
        bool connected;
        // Line1 to Line4 in order. A section counts as in service when it lies on the through
        // path: with {2, 3, 5, 6} Line3 and Line4 stay false although circuit II is live from
        // GenBus.
        bool sections[4];
        // Not derivable from the section flags: {3, 4, 5} has Line3 in service and still expects
        // false here.
        bool lineEnergized;
        bool farEndClosed;
    };
    const Case cases[] = {
        // tie closed: circuit I's first half and circuit II's second half
        {{2, 4, 6, 7}, true, {true, false, false, true}, true, true},
        // circuit I only; 7QF copies the live system bus onto the far bus marker
        {{2, 5, 7}, true, {true, true, false, false}, true, true},
        {{2, 5}, true, {true, true, false, false}, false, false},
        // circuit II open at the system end: no path
        {{3, 6}, false, {false, false, false, false}, false, false},
        {{3, 6, 7}, true, {false, false, true, true}, true, true},
        // circuit I feeding, circuit II energised from GenBus and open at the far end
        {{2, 3, 5, 6}, true, {true, true, false, false}, true, false},
        {{2, 3, 4, 5, 6, 7}, true, {true, true, true, true}, true, true},
        // across the tie from circuit II's first half to circuit I's second half
        {{3, 4, 5}, true, {false, true, true, false}, false, false},
        {{1, 8, 9}, false, {false, false, false, false}, false, false},
        {{}, false, {false, false, false, false}, false, false},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        SetBreakers(p, k.closed);
        StepNetwork(p);
        const std::string what = BreakerText(k.closed);
        // The path has no flag of its own in these checks, so it is read from the mode: a through
        // path gives some mode other than Split, even with 1QF, 8QF and 9QF all open.
        EXPECT_EQ(p.NetworkMode != NetworkMode::Split, k.connected) << what;
        EXPECT_EQ(p.Line1.InService, k.sections[0]) << what;
        EXPECT_EQ(p.Line2.InService, k.sections[1]) << what;
        EXPECT_EQ(p.Line3.InService, k.sections[2]) << what;
        EXPECT_EQ(p.Line4.InService, k.sections[3]) << what;
        EXPECT_EQ(p.FaultLineEnergized, k.lineEnergized) << what;
        EXPECT_EQ(p.FaultFarEndClosed, k.farEndClosed) << what;
    }
}

TEST(ModeSelection, ByPathSourceGeneratorBreakerAndLoad)
{
    struct Case {
        const char* what;
        std::initializer_list<int> closed;
        double loadResistance;
        NetworkMode mode;
        bool powersCleared;
    };
    using enum NetworkMode;
    // The rows pin the order of decisions. Without a path the mode is Split even with 8QF and 9QF
    // closed. With a path and 8QF closed, 1QF chooses between Parallel and SystemOnly. On 9QF
    // alone, Island needs both 1QF and a load below 999999 ohms.
    const Case cases[] = {
        {"split", {1, 2, 8, 9}, 1500.0, Split, true},
        {"system energises the lines", {2, 5, 8}, 1500.0, SystemOnly, true},
        {"parallel", {1, 2, 5, 8}, 1500.0, Parallel, false},
        {"island with load", {1, 2, 5, 9}, 1500.0, Island, false},
        {"island, largest load value still a load", {1, 2, 5, 9}, 999998.0, Island, false},
        {"island, 999999 ohms is no load", {1, 2, 5, 9}, 999999.0, Unloaded, true},
        {"nothing switched on in the load dialog", {1, 2, 5, 9}, kNoLoad, Unloaded, true},
        {"load breaker open", {1, 2, 5}, 1500.0, Unloaded, true},
        {"generator breaker open", {2, 5, 9}, 1500.0, Unloaded, true},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        SetBreakers(p, k.closed);
        // Written straight into the Plant, past ApplyLoadSteps, so that the values on both sides
        // of the no-load limit can be set exactly.
        p.LoadResistance = k.loadResistance;
        p.LoadReactance = 0.0;
        // Nonzero starting values make the clearing visible; from zero, a step that forgot to
        // clear would pass as well.
        p.GeneratorActivePower = 1000.0;
        p.GeneratorReactivePower = 500.0;
        StepNetwork(p);
        EXPECT_EQ(p.NetworkMode, k.mode) << k.what;
        EXPECT_EQ(p.PreviousNetworkMode, k.mode) << k.what;
        // A row with false here passes as soon as one of the two powers is nonzero; their values
        // are not checked.
        EXPECT_EQ(p.GeneratorActivePower == 0.0 && p.GeneratorReactivePower == 0.0, k.powersCleared) << k.what;
    }
}

TEST(ModeSelection, SplitNetworkClearsTheFaultLocation)
{
    Plant p;
    StartUp(p);
    // A leftover location that the step has to reset once the path is gone.
    p.FaultLocation = 3;
    SetBreakers(p, {3, 6});
    StepNetwork(p);
    EXPECT_EQ(p.NetworkMode, NetworkMode::Split);
    EXPECT_EQ(p.FaultLocation, 0);
}

TEST(InfiniteSystem, TurnsAndHoldsTheSystemBus)
{
    Plant p;
    StartUp(p);
    p.SystemAngle = 20.0;
    SetBreakers(p, {8});
    StepNetwork(p);
    EXPECT_NEAR(p.SystemAngle, 10.0, 1e-12);  // 20 + 350 - 360
    EXPECT_TRUE(p.SystemSourceOn);
    const PHASOR& a = p.SystemBus.Phase[0];
    // 340 is the line voltage, so the phase value is about 196.3. The comparison is exact and
    // relies on the same two constants being multiplied.
    EXPECT_EQ(a.Magnitude, 340.0 * 0.57736720554);
    EXPECT_EQ(a.Angle, 0.0);
    EXPECT_EQ(a.Re, a.Magnitude);
    EXPECT_EQ(a.Im, 0.0);
    EXPECT_EQ(p.SystemBus.Frequency, 50.0);
    // The turning angle is kept on the bus, while phase A itself stays at 0.
    EXPECT_EQ(p.SystemBus.Angle, p.SystemAngle);
    // the completion at the end of the step turns B and C the other way
    EXPECT_EQ(p.SystemBus.Phase[1].Angle, 240.0);
    EXPECT_EQ(p.SystemBus.Phase[2].Angle, 120.0);
    EXPECT_EQ(p.SystemVoltage.Re, 340.0);
    EXPECT_EQ(p.SystemVoltage.Im, 0.0);

    // Same Plant again, so the zeros below show that a live bus is cleared when 8QF opens. The
    // angle turns on without the source: 5 + 350 = 355, with no wrap.
    p.SystemAngle = 5.0;
    SetBreakers(p, {});
    StepNetwork(p);
    EXPECT_NEAR(p.SystemAngle, 355.0, 1e-12);
    EXPECT_FALSE(p.SystemSourceOn);
    EXPECT_EQ(p.SystemBus.Phase[0].Magnitude, 0.0);
    EXPECT_EQ(p.SystemBus.Frequency, 0.0);
}

TEST(InfiniteSystem, SystemBusFrequencyIs50WheneverTheSourceIsOn)
{
    // Every breaker combination with 8QF closed, the generator running.
    for (int mask = 0; mask < 256; ++mask) {
        Plant p;
        StartPlant(p);
        PlantSteps(p, 60);
        for (int k = 1; k <= 9; ++k) Breaker(p, k) = false;
        // Bits 0 to 6 stand for 1QF to 7QF and bit 7 for 9QF, since 8QF is held closed. Mask 129,
        // for example, closes 1QF and 9QF.
        for (int k = 0; k < 8; ++k)
            if (mask & (1 << k)) Breaker(p, k < 7 ? k + 1 : 9) = true;
        p.QF8Closed = true;
        p.PLoadClosed[0] = true;
        ApplyLoadSteps(p);
        PlantStep(p);
        ASSERT_EQ(p.SystemBus.Frequency, 50.0) << "breaker mask " << mask << " mode " << static_cast<int>(p.NetworkMode);
        ASSERT_EQ(p.SystemBus.Phase[0].Magnitude, 340.0 * 0.57736720554) << "breaker mask " << mask;
    }
}

TEST(InfiniteSystem, SplitNetworkLeavesTheSystemSideLive)
{
    // 7QF and 8QF closed, circuit II open at 3QF: the system energises its
    // end of the line up to the open breakers.
    Plant p;
    StartPlant(p);
    PlantSteps(p, 60);
    SetBreakers(p, {1, 6, 7, 8});
    PlantStep(p);
    EXPECT_EQ(p.NetworkMode, NetworkMode::Split);
    const double us = 340.0 * 0.57736720554;
    EXPECT_EQ(p.SystemBus.Phase[0].Magnitude, us);
    EXPECT_EQ(p.FarBus.Phase[0].Magnitude, us);
    EXPECT_EQ(p.MidBus2.Phase[0].Magnitude, us);
    // 2QF, 4QF and 5QF are open, so nothing feeds this bus from either side.
    EXPECT_EQ(p.MidBus1.Phase[0].Magnitude, 0.0);
    EXPECT_EQ(p.GenBus.Phase[0].Magnitude, p.GeneratorPhase[0].Magnitude);
}

TEST(SwingTrigger, OutOfPhaseOrVoltageDifferenceStartsIt)
{
    struct Case {
        const char* what;
        double generatorAngle;  // against a system angle of 10 in the trigger step
        double generatorVoltage;
        bool starts;
        double amplitudeP;
        double amplitudeQ;
    };
    // Out of phase, the reactive amplitude is 1.5 times the active one. In phase, 10 V gives 60
    // and 100 whichever side is higher. The 350 degree row needs the difference taken through
    // zero: 20 degrees, not 340.
    const Case cases[] = {
        {"30 degrees out, generator above the projection", 40.0, 380.0, true, 386.26415259735967,
         579.3962288960395},
        {"20 degrees out through the wrap, generator below", 350.0, 300.0, true, 218.54825806486318,
         327.8223870972948},
        {"in phase, 10 V high", 15.0, 350.0, true, 60.0, 100.0},
        {"in phase, 10 V low", 5.0, 330.0, true, 60.0, 100.0},
        {"in phase, 3 V high", 15.0, 343.0, false, 0.0, 0.0},
        {"exactly 10 degrees counts as in phase", 20.0, 343.0, false, 0.0, 0.0},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        SetBreakers(p, {2, 5, 8});
        // Leaves SystemOnly as the previous mode, so that closing 1QF makes the second step an
        // entry into Parallel.
        StepNetwork(p);
        ASSERT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
        p.QF1Closed = true;
        p.SystemAngle = 20.0;  // 10 after this step's turn
        p.GeneratorAngle = k.generatorAngle;
        p.GeneratorVoltage = k.generatorVoltage;
        // A stale index, to show that a new swing rewinds to the start of its table.
        p.SyncTransientIndex = 77;
        StepNetwork(p);
        ASSERT_EQ(p.NetworkMode, NetworkMode::Parallel) << k.what;
        EXPECT_EQ(p.SyncTransientActive, k.starts) << k.what;
        if (!k.starts) continue;
        EXPECT_EQ(p.SyncTransientIndex, 0u) << k.what;
        EXPECT_NEAR(p.SyncTransientAmplitudeP, k.amplitudeP, 1e-6) << k.what;
        EXPECT_NEAR(p.SyncTransientAmplitudeQ, k.amplitudeQ, 1e-6) << k.what;
    }
}

TEST(SwingTrigger, OnlyOnEnteringParallelAndNeverOverARunningSwing)
{
    Plant p;
    StartUp(p);
    SetBreakers(p, {1, 2, 5, 8});
    p.GeneratorVoltage = 380.0;
    // 380 V against 340 V would start a swing on entry; the previous mode is what holds it back
    // here.
    p.PreviousNetworkMode = NetworkMode::Parallel;
    StepNetwork(p);
    EXPECT_FALSE(p.SyncTransientActive);  // already parallel last step

    Plant running;
    StartUp(running);
    SetBreakers(running, {1, 2, 5, 8});
    running.GeneratorVoltage = 380.0;
    running.SyncTransientActive = true;
    // The index and amplitude are markers: a restarted swing would overwrite both.
    running.SyncTransientIndex = 42;
    running.SyncTransientAmplitudeP = 1.0;
    StepNetwork(running);
    EXPECT_EQ(running.SyncTransientIndex, 42u);
    EXPECT_EQ(running.SyncTransientAmplitudeP, 1.0);
}

TEST(SwingTrigger, ClosingTheGeneratorBreakerInModeThreeSwingsInThatStep)
{
    Plant p;
    StartPlant(p);
    PlantSteps(p, 80);
    SetBreakers(p, {2, 5, 8});
    PlantStep(p);
    EXPECT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
    p.QF1Closed = true;
    PlantStep(p);
    EXPECT_EQ(p.NetworkMode, NetworkMode::Parallel);
    EXPECT_TRUE(p.SyncTransientActive);
    // The generator step ran before the trigger, so no table entry has been played yet.
    EXPECT_EQ(p.SyncTransientIndex, 0u);
}
