/*
 * Holds the synchronizer's settings table against the screen tables and the quantity registry. The
 * two screen tests build the tables on a fresh Plant and pass them, with that plant's T_TQPARAM
 * and TqSettings(), to shared checks. The registry test looks up each name from a list kept here
 * and compares the address and the kind it finds.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/setting_table_checks.h"
#include "synchronizer/screen_tables.h"
#include "synchronizer/settings.h"
#include "sim/quantity_names.h"

using namespace gl;

TEST(TqSettings, ScreenTablesAgreeWithTheSettingsTable)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    gl::testing::ExpectScreenMatchesSettings(t, p.TqParam, TqSettings());
}

TEST(TqSettings, FactoryValuesAreWhatTheScreenShowsAndOffers)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    gl::testing::ExpectFactoryValuesFitTheScreen(t, p.TqParam, TqSettings());
}

// The registry's names of the settings, written out here on their own, with
// the field each must reach.
TEST(TqSettings, RegisteredUnderTheirNamesOnTheirFields)
{
    Plant p;
    const QuantityRegistry r = BuildRegistry(p);
    const T_TQPARAM& s = p.TqParam;
    struct Case {
        const char* Name;
        const void* Field;
        // The address alone does not settle how a field is read: a double registered as Int32
        // would have the right pointer and still give a wrong value, so the kind is compared too.
        QuantityKind Kind;
    };
    const Case cases[] = {
        {"T_TQPARAM.WorkMode", &s.WorkMode, QuantityKind::Int32},
        {"T_TQPARAM.ControlMode", &s.ControlMode, QuantityKind::Int32},
        {"T_TQPARAM.SyncMethod", &s.SyncMethod, QuantityKind::Int32},
        {"T_TQPARAM.AllowedVoltageDiff", &s.AllowedVoltageDiff, QuantityKind::Double},
        {"T_TQPARAM.AllowedFreqDiff", &s.AllowedFreqDiff, QuantityKind::Double},
        {"T_TQPARAM.ClosingTime", &s.ClosingTime, QuantityKind::Double},
        {"T_TQPARAM.ClosingAngle", &s.ClosingAngle, QuantityKind::Double},
        {"T_TQPARAM.ManualClosePlate", &s.ManualClosePlate, QuantityKind::Bool},
        {"T_TQPARAM.SpeedPulsePeriod", &s.SpeedPulsePeriod, QuantityKind::Double},
        {"T_TQPARAM.VoltagePulsePeriod", &s.VoltagePulsePeriod, QuantityKind::Double},
        {"T_TQPARAM.SpeedPulseFactor", &s.SpeedPulseFactor, QuantityKind::Double},
        {"T_TQPARAM.VoltagePulseFactor", &s.VoltagePulseFactor, QuantityKind::Double},
        {"T_TQPARAM.ResetTime", &s.ResetTime, QuantityKind::Double},
        {"T_TQPARAM.UgOverVoltage", &s.UgOverVoltage, QuantityKind::Double},
        {"T_TQPARAM.UgUnderVoltage", &s.UgUnderVoltage, QuantityKind::Double},
        {"T_TQPARAM.UsOverVoltage", &s.UsOverVoltage, QuantityKind::Double},
        {"T_TQPARAM.UsUnderVoltage", &s.UsUnderVoltage, QuantityKind::Double},
        {"T_TQPARAM.UgOverFrequency", &s.UgOverFrequency, QuantityKind::Double},
        {"T_TQPARAM.UgUnderFrequency", &s.UgUnderFrequency, QuantityKind::Double},
        {"T_TQPARAM.UsOverFrequency", &s.UsOverFrequency, QuantityKind::Double},
        {"T_TQPARAM.UsUnderFrequency", &s.UsUnderFrequency, QuantityKind::Double},
        {"T_TQPARAM.PtFailurePlate", &s.PtFailurePlate, QuantityKind::Bool},
        {"T_TQPARAM.AutoResetPlate", &s.AutoResetPlate, QuantityKind::Bool},
    };
    // The settings table and this list must have the same length, 23. A setting added to
    // TqSettings() without a row here stops the test before the loop, so it cannot go unnoticed.
    ASSERT_EQ(TqSettings().size(), std::size(cases));
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.Name);
        // An unknown name comes back as null; ASSERT ends the test there, before q is dereferenced
        // below.
        ASSERT_NE(q, nullptr) << c.Name;
        EXPECT_EQ(q->Pointer, c.Field) << c.Name;
        EXPECT_EQ(q->Kind, c.Kind) << c.Name;
    }
}
