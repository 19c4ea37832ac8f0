// The relay keeps and shows its settings only: whatever they hold, a whole
// run of the plant comes out the same, and the run touches none of the
// relay's records.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "sim/factory_settings.h"
#include "sim/quantity_names.h"
#include "sim/simulation.h"
#include "excitation/buttons.h"
#include "governor/buttons.h"
#include "desk/actions.h"
#include "protection/settings.h"

using namespace gl;

namespace {

bool IsRelayQuantity(const std::string& name)
{
    for (const char* prefix : {"T_BHPARAM.", "T_BHMEASURE.", "T_BHREPORT.", "BhScreen."})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Every named quantity as text, split into the relay's own and the rest.
void Snapshot(Plant& p, std::map<std::string, std::string>& relay, std::map<std::string, std::string>& rest)
{
    QuantityRegistry r = BuildRegistry(p);
    for (const std::string& name : r.Names())
        (IsRelayQuantity(name) ? relay : rest)[name] = FormatQuantity(*r.Find(name));
}

// Run up, build up, energise the lines from the grid, close 1QF by hand,
// then an A-to-earth fault and its clearing: breakers, faults and loads all move.
void LaboratoryRun(Plant& p, const T_BHPARAM& relay)
{
    ApplyFactorySettings(p);
    p.BhParam = relay;
    StartUp(p);
    ToggleGovernorStart(p);
    TsButtonAction(p, 1);
    for (int i = 0; i < 400; ++i) SimulationStep(p);
    ToggleExcitationStart(p);
    LcButtonAction(p, 1);
    for (int i = 0; i < 300; ++i) SimulationStep(p);
    for (int n : {2, 5, 8, 9}) CloseBreaker(p, n);
    for (int i = 0; i < 50; ++i) SimulationStep(p);
    CloseBreaker(p, 1);
    for (int i = 0; i < 100; ++i) SimulationStep(p);
    ToggleFaultSelector(p, 'A');
    ToggleFaultSelector(p, 'N');
    ToggleFaultEnable(p);
    for (int i = 0; i < 20; ++i) SimulationStep(p);
    TripBreaker(p, 2);
    TripBreaker(p, 1);
    for (int i = 0; i < 50; ++i) SimulationStep(p);
}

}  // namespace

TEST(BhIsolation, SettingsChangeNothingElseAndTheRunLeavesTheRelayAlone)
{
    // Every setting away from its default: plates in, set-points and
    // choices at values no run would produce.
    T_BHPARAM edited;
    for (const BhSetting& s : BhSettings()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(edited.*member)>;
                if constexpr (std::is_same_v<T, bool>) edited.*member = true;
                else if constexpr (std::is_same_v<T, int>) edited.*member = 2;
                else edited.*member = 7.25;
            },
            s.Member);
    }

    std::map<std::string, std::string> relay[2], rest[2], expected[2], ignored;
    const T_BHPARAM settings[2] = {T_BHPARAM{}, edited};
    for (int i = 0; i < 2; ++i) {
        Plant p;
        LaboratoryRun(p, settings[i]);
        ASSERT_EQ(p.SimTickCount, 920u);
        ASSERT_GT(p.GeneratorSpeed, 1400.0) << "the set ran up";
        Snapshot(p, relay[i], rest[i]);
        // The run wrote none of the relay's records: settings as set, lamps
        // off, measured and report values at 0, the screen on its main page.
        Plant untouched;
        untouched.BhParam = settings[i];
        Snapshot(untouched, expected[i], ignored);
        EXPECT_EQ(relay[i], expected[i]) << "run " << i;
    }
    EXPECT_EQ(rest[1], rest[0]) << "the relay's settings reached the plant";
}
