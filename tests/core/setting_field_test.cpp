/*
 * Checks the tables that describe a settings record, one row per field with its name, column,
 * decimals, member pointer and factory value. From such a table come a record filled with factory
 * values, the kind of each setting and the registry entries that point into a live record. All of
 * this relies on the table naming each field exactly once, which CoversRecordOnce decides, both at
 * compile time and in the last test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setting_field.h"

using namespace gl;

namespace {

// A small settings record whose store order differs from its declaration
// order, as the devices' do.
struct Rig {
    double Gain = 0.0;
    int Mode = 0;
    bool Plate = false;
    double Limit = 0.0;
};

// Row order is Limit, Mode, Gain, Plate, while Rig declares Gain, Mode, Plate, Limit; the ordering
// test below depends on the two being different.
constexpr SettingField<Rig> kRows[] = {
    {"Limit", "限值", "LIMIT", 1, &Rig::Limit, 2.5},
    {"Mode", "方式", "方式", kNoDecimals, &Rig::Mode, 2},
    {"Gain", "增益", "GAIN", 2, &Rig::Gain, 0.75},
    {"Plate", "压板", "压板", kNoDecimals, &Rig::Plate, true},
};
// Adding a field to Rig without a row here stops the build.
static_assert(CoversRecordOnce(kRows));

const SettingsTable<Rig> kTable{"RIG", kRows};

// Small and large members alternate so that alignment leaves gaps between them. A count worked out
// from the record's size would therefore be wrong; the expected answer is 5.
struct Padded {
    bool A = false;
    double B = 0.0;
    bool C = false;
    int D = 0;
    bool E = false;
};

}  // namespace

TEST(SettingField, CountsTheFieldsOfARecordWhateverItsPadding)
{
    EXPECT_EQ(FieldCountOf<Rig>(), 4u);
    EXPECT_EQ(FieldCountOf<Padded>(), 5u);
}

TEST(SettingField, FactoryValuesSetEveryFieldToItsRow)
{
    const Rig r = FactoryValues(kTable);
    EXPECT_EQ(r.Gain, 0.75);
    EXPECT_EQ(r.Mode, 2);
    EXPECT_TRUE(r.Plate);
    EXPECT_EQ(r.Limit, 2.5);
}

TEST(SettingField, KindsFollowTheMembers)
{
    // Indexes follow the rows, not the record: 0 is Limit, 1 is Mode and 3 is Plate.
    EXPECT_EQ(KindOf(kTable[0]), SettingKind::Double);
    EXPECT_EQ(KindOf(kTable[1]), SettingKind::Int);
    EXPECT_EQ(KindOf(kTable[3]), SettingKind::Bool);
}

TEST(SettingField, RegisteredByRecordAndFieldNameInDeclarationOrder)
{
    Rig rig;
    std::vector<std::string> order;
    for (const SettingField<Rig>* s : InRecordOrder(kTable, rig)) order.push_back(s->Field);
    EXPECT_EQ(order, (std::vector<std::string>{"Gain", "Mode", "Plate", "Limit"}));

    QuantityRegistry r;
    // Each name is the table's name, a point and the field name, as in RIG.Gain. The entries hold
    // addresses inside rig, so rig must outlive any use of them.
    RegisterSettings(r, kTable, rig);
    ASSERT_EQ(r.Size(), 4u);
    struct Case {
        const char* Name;
        const void* Field;
        QuantityKind Kind;
    };
    const Case cases[] = {
        {"RIG.Gain", &rig.Gain, QuantityKind::Double},
        {"RIG.Mode", &rig.Mode, QuantityKind::Int32},
        {"RIG.Plate", &rig.Plate, QuantityKind::Bool},
        {"RIG.Limit", &rig.Limit, QuantityKind::Double},
    };
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.Name);
        ASSERT_NE(q, nullptr) << c.Name;
        EXPECT_EQ(q->Pointer, c.Field) << c.Name;
        EXPECT_EQ(q->Kind, c.Kind) << c.Name;
    }
}

TEST(SettingField, ATableThatMissesOrRepeatsAFieldIsRefused)
{
    const SettingField<Rig> missing[] = {
        {"Limit", "限值", "LIMIT", 1, &Rig::Limit, 2.5},
        {"Mode", "方式", "方式", kNoDecimals, &Rig::Mode, 2},
        {"Gain", "增益", "GAIN", 2, &Rig::Gain, 0.75},
    };
    // There are four rows for four fields, so the count alone looks right, but Gain is bound twice
    // and Limit not at all.
    const SettingField<Rig> repeatedMember[] = {
        {"Limit", "限值", "LIMIT", 1, &Rig::Gain, 2.5},
        {"Mode", "方式", "方式", kNoDecimals, &Rig::Mode, 2},
        {"Gain", "增益", "GAIN", 2, &Rig::Gain, 0.75},
        {"Plate", "压板", "压板", kNoDecimals, &Rig::Plate, true},
    };
    // The members are all different here; only the second text, 增益, appears in two rows.
    const SettingField<Rig> repeatedColumn[] = {
        {"Limit", "增益", "LIMIT", 1, &Rig::Limit, 2.5},
        {"Mode", "方式", "方式", kNoDecimals, &Rig::Mode, 2},
        {"Gain", "增益", "GAIN", 2, &Rig::Gain, 0.75},
        {"Plate", "压板", "压板", kNoDecimals, &Rig::Plate, true},
    };
    const SettingField<Rig> repeatedName[] = {
        {"Limit", "限值", "LIMIT", 1, &Rig::Limit, 2.5},
        {"Mode", "方式", "方式", kNoDecimals, &Rig::Mode, 2},
        {"Limit", "增益", "GAIN", 2, &Rig::Gain, 0.75},
        {"Plate", "压板", "压板", kNoDecimals, &Rig::Plate, true},
    };
    // The sole change from the accepted table is 0 instead of kNoDecimals on the bool, so 0
    // decimals is not the same as having none.
    const SettingField<Rig> digitsOnAPlate[] = {
        {"Limit", "限值", "LIMIT", 1, &Rig::Limit, 2.5},
        {"Mode", "方式", "方式", kNoDecimals, &Rig::Mode, 2},
        {"Gain", "增益", "GAIN", 2, &Rig::Gain, 0.75},
        {"Plate", "压板", "压板", 0, &Rig::Plate, true},
    };
    EXPECT_TRUE(CoversRecordOnce(kRows));
    EXPECT_FALSE(CoversRecordOnce(missing));
    EXPECT_FALSE(CoversRecordOnce(repeatedMember));
    EXPECT_FALSE(CoversRecordOnce(repeatedColumn));
    EXPECT_FALSE(CoversRecordOnce(repeatedName));
    EXPECT_FALSE(CoversRecordOnce(digitsOnAPlate));
}
