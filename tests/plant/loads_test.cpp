/*
 * Covers the two operator inputs, the load switches and the system voltage box. Both work in
 * stages: a switch or a typed text has no effect until ApplyLoadSteps or ApplySystemVoltage takes
 * it into the plant, and the network sees it at the next step. For the text there are two further
 * checks before that, one on each keypress and one on leaving the box.
 */
#include <gtest/gtest.h>

#include <string>

#include "plant_fixture.h"

using namespace gl;
using namespace gl::test;

TEST(LoadSteps, ParallelCombinationPerKind)
{
    struct Case {
        const char* what;
        // Index 0 is step 1. Missing initialisers are false, so {true} closes step 1 alone.
        bool p[4];
        bool q[4];
        double resistance;
        double reactance;
    };
    // Closed steps of one kind combine in parallel: 900 and 300 ohm give 225, 15000 and 6000 give
    // 4285.7. If just one kind is switched on, the other becomes 0.0, not kNoLoad; kNoLoad stands
    // in both when nothing is closed at all.
    const Case cases[] = {
        {"nothing", {}, {}, kNoLoad, kNoLoad},
        {"all four resistive", {true, true, true, true}, {}, 147.54098360655738, 0.0},
        {"inductive step 4 only", {}, {false, false, false, true}, 0.0, 3000.0},
        {"resistive 1, inductive 1", {true}, {true}, 1500.0, 15000.0},
        {"resistive 2 and 4, inductive 1 and 3", {false, true, false, true}, {true, false, true}, 225.0, 4285.714285714285},
        {"everything", {true, true, true, true}, {true, true, true, true}, 147.54098360655738, 1475.4098360655737},
    };
    for (const Case& k : cases) {
        Plant p;
        StartUp(p);
        for (int i = 0; i < 4; ++i) {
            p.PLoadClosed[i] = k.p[i];
            p.QLoadClosed[i] = k.q[i];
        }
        ApplyLoadSteps(p);
        EXPECT_NEAR(p.LoadResistance, k.resistance, 1e-9) << k.what;
        EXPECT_NEAR(p.LoadReactance, k.reactance, 1e-9) << k.what;
    }
}

TEST(LoadSteps, StartValuesAndOhmsAsTheDialogHoldsThem)
{
    Plant p;
    StartUp(p);
    // So large that it stands for no load: at 220 V it would draw about 22 nA.
    EXPECT_EQ(p.LoadResistance, 9999999999.0);
    EXPECT_EQ(p.LoadReactance, 9999999999.0);
    const double pOhms[4] = {1500, 900, 600, 300};
    const double qOhms[4] = {15000, 9000, 6000, 3000};  // three times the labels
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.PLoadOhms[i], pOhms[i]);
        EXPECT_EQ(p.QLoadOhms[i], qOhms[i]);
    }
}

TEST(LoadSteps, SwitchesActOnlyThroughApply)
{
    Plant p;
    StartPlant(p);
    PlantSteps(p, 60);
    SetBreakers(p, {1, 2, 5, 9});
    p.PLoadClosed[2] = true;  // switched in the dialog, not yet applied
    PlantStep(p);
    EXPECT_EQ(p.LoadResistance, kNoLoad);
    // The breakers are already those of island operation; the load value alone decides between
    // Unloaded and Island, as the second half shows.
    EXPECT_EQ(p.NetworkMode, NetworkMode::Unloaded);  // nothing to supply
    EXPECT_EQ(p.GeneratorActivePower, 0.0);
    ApplyLoadSteps(p);
    PlantStep(p);
    // Index 2 is the 600 ohm step. One network step after applying, the mode has changed and the
    // generator starts to deliver.
    EXPECT_EQ(p.LoadResistance, 600.0);
    EXPECT_EQ(p.NetworkMode, NetworkMode::Island);
    EXPECT_GT(p.GeneratorActivePower, 0.0);
}

TEST(SystemVoltageEntry, KeypressFilter)
{
    struct Case {
        const char* text;
        char key;
        bool accepted;
    };
    // Digits pass, and so does a point unless the text already holds one. Signs, exponents and
    // blanks are refused.
    const Case cases[] = {
        {"", '3', true}, {"34", '0', true}, {"34", '.', true}, {"34.", '.', false}, {"3.4", '5', true},
        {"34", '-', false}, {"34", 'e', false}, {"", ' ', false}, {"", '+', false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SystemVoltageKeyAccepted(k.text, k.key), k.accepted) << k.text << " + " << k.key;
}

TEST(SystemVoltageEntry, LeavingTheBoxNarrowsFormatsAndChecksTheRange)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool warned;
    };
    // The number is narrowed to single precision and rounded to one decimal before the test, and
    // the limits 200.0 and 450.0 belong to the range. A rejected number is replaced by 340,
    // without a decimal, while an accepted one is shown with exactly one.
    const Case cases[] = {
        {"340", "340.0", false},
        {"340.1", "340.1", false},
        {"199.96", "200.0", false},  // shows as 200.0: inside
        {"450.04", "450.0", false},
        {"450.05", "450.0", false},  // single precision: 450.04998...
        {"450.06", "340", true},     // shows as 450.1
        {"199.95", "340", true},     // single precision: 199.94999... shows as 199.9
        {"100", "340", true},
        {"0", "340", true},
        {"200", "200.0", false},
        {"450", "450.0", false},
        {".5", "340", true},
        // beyond single precision: out of range, not an undefined conversion
        {"1000000000000000000000000000000000000000000", "340", true},
    };
    for (const Case& k : cases) {
        const SystemVoltageEntry e = SystemVoltageEditExit(k.typed);
        EXPECT_EQ(e.Text, k.shown) << k.typed;
        EXPECT_EQ(e.Message, k.warned ? std::string(kSystemVoltageRangeMessage) : std::string()) << k.typed;
    }
}

TEST(SystemVoltageEntry, TextThatIsNoNumber)
{
    // The whole text has to be a number: 3.4.5 is not read as 3.4, and a minus sign is refused
    // too. Unlike an out-of-range number, the text stays as typed.
    for (const char* text : {"", ".", "abc", "3.4.5", "-340"}) {
        const SystemVoltageEntry e = SystemVoltageEditExit(text);
        EXPECT_EQ(e.Text, text);
        EXPECT_EQ(e.Message, kSystemVoltageNotNumberMessage) << text;

        Plant p;
        StartUp(p);
        EXPECT_EQ(ApplySystemVoltage(p, text), kSystemVoltageNotNumberMessage) << text;
        // A refused text leaves the start voltage in the plant.
        EXPECT_EQ(p.SystemVoltage.Magnitude, 340.0);
    }
}

TEST(SystemVoltageEntry, ApplyTakesTheNumberInTheBox)
{
    Plant p;
    StartUp(p);
    EXPECT_EQ(p.SystemVoltage.Magnitude, 340.0);
    EXPECT_EQ(p.SystemVoltage.Re, 340.0);
    EXPECT_EQ(ApplySystemVoltage(p, "380.5"), "");
    // All four parts of the phasor are set together, so the polar and rectangular forms agree.
    EXPECT_EQ(p.SystemVoltage.Magnitude, 380.5);
    EXPECT_EQ(p.SystemVoltage.Angle, 0.0);
    EXPECT_EQ(p.SystemVoltage.Re, 380.5);
    EXPECT_EQ(p.SystemVoltage.Im, 0.0);
    // No range test on applying: only leaving the box checks it.
    EXPECT_EQ(ApplySystemVoltage(p, "500"), "");
    EXPECT_EQ(p.SystemVoltage.Magnitude, 500.0);
}

TEST(SystemVoltageEntry, NewVoltageReachesTheSystemBus)
{
    Plant p;
    StartUp(p);
    // 8QF, 5QF and 2QF form a path from the system to GenBus, while 1QF keeps the generator off.
    SetBreakers(p, {2, 5, 8});
    ASSERT_EQ(ApplySystemVoltage(p, "400.0"), "");
    StepNetwork(p);
    EXPECT_EQ(p.NetworkMode, NetworkMode::SystemOnly);
    // The entry is a line voltage and the bus holds phase voltage: 400 x 0.57737 is about 230.9 V.
    EXPECT_EQ(p.SystemBus.Phase[0].Magnitude, 400.0 * 0.57736720554);
    EXPECT_EQ(p.GenBus.Phase[0].Magnitude, 400.0 * 0.57736720554);
}
