/*
 * Holds the governor's settings table, TsSettings(), against its screen tables, its factory values
 * and the names in the quantity registry, each over a fresh plant whose TsParam is the common
 * reference.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/setting_table_checks.h"
#include "governor/screen_tables.h"
#include "governor/settings.h"
#include "sim/quantity_names.h"

using namespace gl;

TEST(TsSettings, ScreenTablesAgreeWithTheSettingsTable)
{
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    gl::testing::ExpectScreenMatchesSettings(t, p.TsParam, TsSettings());
}

TEST(TsSettings, FactoryValuesAreWhatTheScreenShowsAndOffers)
{
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    gl::testing::ExpectFactoryValuesFitTheScreen(t, p.TsParam, TsSettings());
}

// The registry's names of the settings, written out here on their own, with
// the field each must reach.
TEST(TsSettings, RegisteredUnderTheirNamesOnTheirFields)
{
    Plant p;
    const QuantityRegistry r = BuildRegistry(p);
    // Refers to the plant's own record, so the addresses listed below can equal the registry's
    // pointers.
    const T_TSPARAM& s = p.TsParam;
    struct Case {
        const char* Name;
        const void* Field;
        QuantityKind Kind;
    };
    const Case cases[] = {
        {"T_TSPARAM.Kp", &s.Kp, QuantityKind::Double},
        {"T_TSPARAM.Ti", &s.Ti, QuantityKind::Double},
        {"T_TSPARAM.Td", &s.Td, QuantityKind::Double},
        {"T_TSPARAM.RatedSpeed", &s.RatedSpeed, QuantityKind::Double},
        {"T_TSPARAM.AngleCompensation", &s.AngleCompensation, QuantityKind::Double},
        {"T_TSPARAM.RunMode", &s.RunMode, QuantityKind::Int32},
        {"T_TSPARAM.ControlMode", &s.ControlMode, QuantityKind::Int32},
    };
    // A setting added to TsSettings() fails here until it is listed above.
    ASSERT_EQ(TsSettings().size(), std::size(cases));
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.Name);
        // Ends the test on an unknown name before q is dereferenced.
        ASSERT_NE(q, nullptr) << c.Name;
        // Kp, Ti and Td share one kind, so only the address tells whether a name reaches the right
        // one.
        EXPECT_EQ(q->Pointer, c.Field) << c.Name;
        EXPECT_EQ(q->Kind, c.Kind) << c.Name;
    }
}
