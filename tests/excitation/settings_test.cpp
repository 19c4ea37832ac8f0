/*
 * Holds the excitation settings table, LcSettings(), against the places that must agree with it:
 * the screen tables, the factory values and the quantity registry. Each test builds its tables or
 * registry over its own Plant and compares them with that plant's LcParam, so the plant has to
 * outlive what was built from it. The first two tests leave the comparison to shared checks, while
 * the last compares names, addresses and kinds with a list of its own.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/setting_table_checks.h"
#include "excitation/screen_tables.h"
#include "excitation/settings.h"
#include "sim/quantity_names.h"

using namespace gl;

// Tables and settings record must come from the same plant, because the screen's fields are bound
// to addresses inside it.
TEST(LcSettings, ScreenTablesAgreeWithTheSettingsTable)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    gl::testing::ExpectScreenMatchesSettings(t, p.LcParam, LcSettings());
}

// The plant is left untouched after construction, so LcParam still holds its initial values when
// the check reads them.
TEST(LcSettings, FactoryValuesAreWhatTheScreenShowsAndOffers)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    gl::testing::ExpectFactoryValuesFitTheScreen(t, p.LcParam, LcSettings());
}

// The registry's names of the settings, written out here on their own, with
// the field each must reach.
TEST(LcSettings, RegisteredUnderTheirNamesOnTheirFields)
{
    Plant p;
    const QuantityRegistry r = BuildRegistry(p);
    // A reference, not a copy: the addresses taken from s below must be those inside the plant the
    // registry was built over.
    const T_LCPARAM& s = p.LcParam;
    struct Case {
        const char* Name;
        // An untyped pointer lets double, int and bool fields share one list. The type is lost
        // that way, which is why Kind is checked beside it.
        const void* Field;
        QuantityKind Kind;
    };
    const Case cases[] = {
        {"T_LCPARAM.RatedVoltage", &s.RatedVoltage, QuantityKind::Double},
        {"T_LCPARAM.RatedStatorCurrent", &s.RatedStatorCurrent, QuantityKind::Double},
        {"T_LCPARAM.RatedFieldCurrent", &s.RatedFieldCurrent, QuantityKind::Double},
        {"T_LCPARAM.RatedFieldVoltage", &s.RatedFieldVoltage, QuantityKind::Double},
        {"T_LCPARAM.RatedPowerFactor", &s.RatedPowerFactor, QuantityKind::Double},
        {"T_LCPARAM.RunMode", &s.RunMode, QuantityKind::Int32},
        {"T_LCPARAM.ControlMode", &s.ControlMode, QuantityKind::Int32},
        {"T_LCPARAM.StartMode", &s.StartMode, QuantityKind::Int32},
        {"T_LCPARAM.AntiStickPlate", &s.AntiStickPlate, QuantityKind::Bool},
        {"T_LCPARAM.PtFailurePlate", &s.PtFailurePlate, QuantityKind::Bool},
        {"T_LCPARAM.VHzLimitPlate", &s.VHzLimitPlate, QuantityKind::Bool},
        {"T_LCPARAM.OverExcLimitPlate", &s.OverExcLimitPlate, QuantityKind::Bool},
        {"T_LCPARAM.UnderExcLimitPlate", &s.UnderExcLimitPlate, QuantityKind::Bool},
        {"T_LCPARAM.StatorLimitPlate", &s.StatorLimitPlate, QuantityKind::Bool},
        {"T_LCPARAM.AutoKp", &s.AutoKp, QuantityKind::Double},
        {"T_LCPARAM.AutoTi", &s.AutoTi, QuantityKind::Double},
        {"T_LCPARAM.AutoTd", &s.AutoTd, QuantityKind::Double},
        {"T_LCPARAM.ManualKp", &s.ManualKp, QuantityKind::Double},
        {"T_LCPARAM.ManualTi", &s.ManualTi, QuantityKind::Double},
        {"T_LCPARAM.ManualTd", &s.ManualTd, QuantityKind::Double},
        {"T_LCPARAM.VHzRatio", &s.VHzRatio, QuantityKind::Double},
        {"T_LCPARAM.VHzTime", &s.VHzTime, QuantityKind::Double},
        {"T_LCPARAM.OverExcRatio", &s.OverExcRatio, QuantityKind::Double},
        {"T_LCPARAM.OverExcTime", &s.OverExcTime, QuantityKind::Double},
        {"T_LCPARAM.StatorLimitQ1", &s.StatorLimitQ1, QuantityKind::Double},
        {"T_LCPARAM.StatorLimitQ2", &s.StatorLimitQ2, QuantityKind::Double},
        {"T_LCPARAM.UnderExcQ1", &s.UnderExcQ1, QuantityKind::Double},
        {"T_LCPARAM.UnderExcQ2", &s.UnderExcQ2, QuantityKind::Double},
        {"T_LCPARAM.ForcingRatio", &s.ForcingRatio, QuantityKind::Double},
        {"T_LCPARAM.ForcingMaxTime", &s.ForcingMaxTime, QuantityKind::Double},
        {"T_LCPARAM.CoolingTime", &s.CoolingTime, QuantityKind::Double},
        {"T_LCPARAM.Droop", &s.Droop, QuantityKind::Double},
        {"T_LCPARAM.LowFreqSetting", &s.LowFreqSetting, QuantityKind::Double},
        {"T_LCPARAM.NoLoadOvervoltSetting", &s.NoLoadOvervoltSetting, QuantityKind::Double},
    };
    // Ties the list to the table's length: a setting added to LcSettings() fails here until it
    // gets a row above.
    ASSERT_EQ(LcSettings().size(), std::size(cases));
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.Name);
        // Must stop the test on a missing name, since q is dereferenced next.
        ASSERT_NE(q, nullptr) << c.Name;
        // The address catches two names swapped between fields of one kind, such as AutoTi and
        // AutoTd, which the kind check would let through.
        EXPECT_EQ(q->Pointer, c.Field) << c.Name;
        EXPECT_EQ(q->Kind, c.Kind) << c.Name;
    }
}
