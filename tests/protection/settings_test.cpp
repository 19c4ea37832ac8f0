/*
 * Pins the table of the protection relay's settings and its agreement with what is built around
 * it. The first tests take the table by itself: count, kinds, order, names and decimals. The next
 * ones build a plant and its quantity registry and require each checked name to lead to the
 * address of the right field. The last two hand the screen tables, the settings record and the
 * table to shared checks. Registry and screen tables point into the plant they were built from, so
 * a test must compare against that same plant.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <variant>

#include "core/setting_table_checks.h"
#include "protection/screen_tables.h"
#include "protection/settings.h"
#include "sim/quantity_names.h"

using namespace gl;

TEST(BhSettings, FortySixRegisteredInRecordOrder)
{
    const auto list = BhSettings();
    ASSERT_EQ(list.size(), 46u);

    int bools = 0, doubles = 0, ints = 0;
    for (const BhSetting& e : list) {
        switch (BhSettingKindOf(e)) {
        case BhSettingKind::Bool: ++bools; break;
        case BhSettingKind::Double: ++doubles; break;
        case BhSettingKind::Int: ++ints; break;
        }
    }
    EXPECT_EQ(bools, 22);
    EXPECT_EQ(doubles, 21);
    EXPECT_EQ(ints, 3);

    // In the record's order each entry names the next member: addresses
    // strictly increase, so the list can neither skip, repeat nor reorder a
    // field. The table itself keeps the store's order, which puts the curve
    // before the direction of the inverse-time stage.
    T_BHPARAM s;
    // Addresses are turned into byte offsets from the start of the record, which gives members of
    // type bool, int and double one common measure.
    const auto* base = static_cast<const unsigned char*>(static_cast<const void*>(&s));
    // A signed type, starting below zero, so that a first member at offset 0 still counts as an
    // increase.
    std::ptrdiff_t last = -1;
    for (const BhSetting* e : InRecordOrder(list, s)) {
        const std::ptrdiff_t at = static_cast<const unsigned char*>(AddressIn(s, *e)) - base;
        EXPECT_GT(at, last) << e->Field;
        last = at;
    }
    EXPECT_LT(static_cast<std::size_t>(last), sizeof(T_BHPARAM));
    // Entry 30 is the curve and entry 31 the direction: the table lists them in that order while
    // the record holds the direction first, which is why the loop above walks InRecordOrder and
    // not the list itself.
    EXPECT_GT(AddressIn(s, list[30]), AddressIn(s, list[31]));
}

TEST(BhSettings, NamesAndColumnsAreUniqueAndSpelledAsStored)
{
    std::set<std::string> fields, columns;
    for (const BhSetting& e : BhSettings()) {
        // insert reports false in second for a text already present; the sets hold std::string, so
        // equal texts count as duplicates even when their pointers differ.
        EXPECT_TRUE(fields.insert(e.Field).second) << e.Field;
        EXPECT_TRUE(columns.insert(e.Column).second) << e.Column;
        // Only double entries have a number of decimals, 1 or 2; bool and int entries must carry
        // the kNoDecimals mark instead.
        if (BhSettingKindOf(e) == BhSettingKind::Double)
            EXPECT_TRUE(e.Decimals == 1 || e.Decimals == 2) << e.Field;
        else
            EXPECT_EQ(e.Decimals, kNoDecimals) << e.Field;
    }

    // One expected row per entry, with its position in the table. Column and panel name are
    // separate texts and can differ: entry 16 has the column 电流I段定值 but the panel name DLIDZ, and
    // entry 9 has 零序压板 against 零序保护压板. The one-decimal entries are the three voltages 40, 41 and
    // 43; the other doubles have two.
    struct Spot { std::size_t index; const char* field; const char* column; const char* panel; BhSettingKind kind; int decimals; };
    const Spot spots[] = {
        {0, "CurrentMasterPlate", "电流保护总压板", "电流总压板", BhSettingKind::Bool, kNoDecimals},
        {1, "CurrentStage1Plate", "电流I段压板", "电流I段压板", BhSettingKind::Bool, kNoDecimals},
        {2, "CurrentStage2Plate", "电流II段压板", "电流II段压板", BhSettingKind::Bool, kNoDecimals},
        {3, "CurrentStage3Plate", "电流III段压板", "电流III段压板", BhSettingKind::Bool, kNoDecimals},
        {4, "InverseTimePlate", "反时限压板", "反时限压板", BhSettingKind::Bool, kNoDecimals},
        {5, "AccelerationPlate", "加速段压板", "加速段压板", BhSettingKind::Bool, kNoDecimals},
        {6, "OverloadMasterPlate", "过负荷总压板", "过负荷总压板", BhSettingKind::Bool, kNoDecimals},
        {7, "OverloadAlarmPlate", "过负荷告警压板", "过负荷告警压板", BhSettingKind::Bool, kNoDecimals},
        {8, "OverloadTripPlate", "过负荷跳闸压板", "过负荷跳闸压板", BhSettingKind::Bool, kNoDecimals},
        {9, "ZeroSequencePlate", "零序压板", "零序保护压板", BhSettingKind::Bool, kNoDecimals},
        {10, "UnderVoltagePlate", "低电压压板", "低电压压板", BhSettingKind::Bool, kNoDecimals},
        {11, "UnderFrequencyShedPlate", "低频减载压板", "低频减载压板", BhSettingKind::Bool, kNoDecimals},
        {12, "ReclosePlate", "重合闸压板", "重合闸压板", BhSettingKind::Bool, kNoDecimals},
        {13, "TvFailureBlockPlate", "TV断线闭锁压板", "TV断线闭锁压板", BhSettingKind::Bool, kNoDecimals},
        {14, "TvFailurePlate", "TV断线压板", "TV断线压板", BhSettingKind::Bool, kNoDecimals},
        {15, "ControlFailurePlate", "控制故障压板", "控制故障压板", BhSettingKind::Bool, kNoDecimals},
        {16, "Stage1Current", "电流I段定值", "DLIDZ", BhSettingKind::Double, 2},
        {17, "Stage1Delay", "电流I段延时", "DLIYS", BhSettingKind::Double, 2},
        {18, "Stage1Directional", "电流I段方向", "电流I段方向", BhSettingKind::Bool, kNoDecimals},
        {19, "Stage2Current", "电流II段定值", "DLIIDZ", BhSettingKind::Double, 2},
        {20, "Stage2Delay", "电流II段延时", "DLIIYS", BhSettingKind::Double, 2},
        {21, "Stage2Directional", "电流II段方向", "电流II段方向", BhSettingKind::Bool, kNoDecimals},
        {22, "Stage3Current", "电流III段定值", "DLIIIDZ", BhSettingKind::Double, 2},
        {23, "Stage3Delay", "电流III段延时", "DLIIIYS", BhSettingKind::Double, 2},
        {24, "Stage3Directional", "电流III段方向", "电流III段方向", BhSettingKind::Bool, kNoDecimals},
        {25, "AccelerationCurrent", "加速段定值", "JSDZ", BhSettingKind::Double, 2},
        {26, "AccelerationDelay", "加速段延时", "JSYS", BhSettingKind::Double, 2},
        {27, "AccelerationMode", "加速段", "加速段", BhSettingKind::Int, kNoDecimals},
        {28, "InverseTimeCurrent", "反时限定值", "FSXD", BhSettingKind::Double, 2},
        {29, "InverseTimeSetting", "反时限时间", "FSXYS", BhSettingKind::Double, 2},
        {30, "InverseTimeCurve", "反时限曲线", "反时限曲线", BhSettingKind::Int, kNoDecimals},
        {31, "InverseTimeDirectional", "反时限方向", "反时限方向", BhSettingKind::Bool, kNoDecimals},
        {32, "OverloadAlarmCurrent", "过负荷告警定值", "GFHGJDZ", BhSettingKind::Double, 2},
        {33, "OverloadAlarmDelay", "过负荷告警延时", "BHSZ_GFHGJYS", BhSettingKind::Double, 2},
        {34, "OverloadTripCurrent", "过负荷跳闸定值", "BHSZ_GFHTZDZ", BhSettingKind::Double, 2},
        {35, "OverloadTripDelay", "过负荷跳闸延时", "BHSZ_GFHTZYS", BhSettingKind::Double, 2},
        {36, "RecloseSyncCheck", "检同期", "检同期", BhSettingKind::Bool, kNoDecimals},
        {37, "RecloseDeadCheck", "检无压", "检无压", BhSettingKind::Bool, kNoDecimals},
        {38, "RecloseDelay", "重合闸延时", "BHSZ_CHZYS", BhSettingKind::Double, 2},
        {39, "RecloseAngle", "重合闸角度", "BHSZ_CHZJD", BhSettingKind::Double, 2},
        {40, "RecloseDeadVoltage", "重合闸无压", "BHSZ_CHZWY", BhSettingKind::Double, 1},
        {41, "UnderVoltageSetting", "低电压定值", "BHSZ_DDYDZ", BhSettingKind::Double, 1},
        {42, "UnderVoltageDelay", "低电压延时", "BHSZ_DDYYS", BhSettingKind::Double, 2},
        {43, "ZeroSeqVoltageSetting", "零序电压定值", "BHSZ_LXDYDZ", BhSettingKind::Double, 1},
        {44, "ZeroSeqVoltageDelay", "零序电压延时", "BHSZ_LXDYYS", BhSettingKind::Double, 2},
        {45, "CtRatio", "CT变比", "CT", BhSettingKind::Int, kNoDecimals},
    };
    const auto list = BhSettings();
    // The sizes must match before the loop indexes the list; the rows number 0 to 45 without a
    // gap, so each entry is compared once.
    ASSERT_EQ(std::size(spots), list.size());
    for (const Spot& s : spots) {
        const BhSetting& e = list[s.index];
        EXPECT_STREQ(e.Field, s.field);
        EXPECT_STREQ(e.Column, s.column);
        EXPECT_STREQ(e.PanelName, s.panel);
        EXPECT_EQ(BhSettingKindOf(e), s.kind);
        EXPECT_EQ(e.Decimals, s.decimals);
    }
}

TEST(BhSettings, EverySettingIsRegisteredOnItsField)
{
    Plant p;
    QuantityRegistry r = BuildRegistry(p);
    for (const BhSetting& e : BhSettings()) {
        const QuantityRef* q = r.Find(std::string("T_BHPARAM.") + e.Field);
        ASSERT_NE(q, nullptr) << e.Field;
        // Equal addresses mean that reading or writing the quantity through its registered pointer
        // reaches the very field the table describes.
        EXPECT_EQ(q->Pointer, AddressIn(p.BhParam, e)) << e.Field;
        // The two enums are separate, so each kind is translated here; the table's Int corresponds
        // to the registry's Int32.
        const QuantityKind expected = BhSettingKindOf(e) == BhSettingKind::Bool     ? QuantityKind::Bool
                                      : BhSettingKindOf(e) == BhSettingKind::Double ? QuantityKind::Double
                                                                                    : QuantityKind::Int32;
        EXPECT_EQ(q->Kind, expected) << e.Field;
    }
}

TEST(BhSettings, MeasureReportAndScreenAreRegistered)
{
    Plant p;
    QuantityRegistry r = BuildRegistry(p);
    struct Case { const char* name; const void* field; };
    // UA to IC of the measurements are sampled with one component each, picked so that Magnitude,
    // Angle, Re and Im each occur at least once.
    const Case cases[] = {
        {"T_BHMEASURE.AlarmLamp", &p.BhMeasure.AlarmLamp},
        {"T_BHMEASURE.FaultLamp", &p.BhMeasure.FaultLamp},
        {"T_BHMEASURE.ChargeLamp", &p.BhMeasure.ChargeLamp},
        {"T_BHMEASURE.UA.Magnitude", &p.BhMeasure.UA.Magnitude},
        {"T_BHMEASURE.UB.Angle", &p.BhMeasure.UB.Angle},
        {"T_BHMEASURE.UC.Re", &p.BhMeasure.UC.Re},
        {"T_BHMEASURE.IA.Im", &p.BhMeasure.IA.Im},
        {"T_BHMEASURE.IB.Magnitude", &p.BhMeasure.IB.Magnitude},
        {"T_BHMEASURE.IC.Angle", &p.BhMeasure.IC.Angle},
        {"T_BHMEASURE.YCUAB", &p.BhMeasure.YCUAB},
        {"T_BHMEASURE.YCUBC", &p.BhMeasure.YCUBC},
        {"T_BHMEASURE.YCUAC", &p.BhMeasure.YCUAC},
        {"T_BHMEASURE.YCIA", &p.BhMeasure.YCIA},
        {"T_BHMEASURE.YCIB", &p.BhMeasure.YCIB},
        {"T_BHMEASURE.YCIC", &p.BhMeasure.YCIC},
        {"T_BHMEASURE.YCP", &p.BhMeasure.YCP},
        {"T_BHMEASURE.YCQ", &p.BhMeasure.YCQ},
        {"T_BHMEASURE.YCF", &p.BhMeasure.YCF},
        {"T_BHMEASURE.YCCOS", &p.BhMeasure.YCCOS},
        {"T_BHREPORT.UA", &p.BhReport.UA},
        {"T_BHREPORT.UB", &p.BhReport.UB},
        {"T_BHREPORT.UC", &p.BhReport.UC},
        {"T_BHREPORT.IA", &p.BhReport.IA},
        {"T_BHREPORT.IB", &p.BhReport.IB},
        {"T_BHREPORT.IC", &p.BhReport.IC},
        {"T_BHREPORT.U0", &p.BhReport.U0},
        {"T_BHREPORT.U2", &p.BhReport.U2},
        {"T_BHREPORT.I0", &p.BhReport.I0},
        {"T_BHREPORT.I2", &p.BhReport.I2},
        {"T_BHREPORT.Text", &p.BhReport.Text},
        {"BhScreen.Page", &p.BhScreen.Page},
    };
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.name);
        ASSERT_NE(q, nullptr) << c.name;
        // A name bound to a neighbouring number would still read as zero in a fresh plant, so the
        // address is compared, not the value.
        EXPECT_EQ(q->Pointer, c.field) << c.name;
    }
}

TEST(BhSettings, StartZeroedWithTheScreenOnTheMainPage)
{
    const Plant p;
    // The visitor is instantiated for bool, int and double members alike; a false bool compares
    // equal to 0, so one comparison serves the three kinds.
    for (const BhSetting& e : BhSettings())
        std::visit([&](auto member) { EXPECT_EQ(p.BhParam.*member, 0) << e.Field; }, e.Member);
    EXPECT_FALSE(p.BhMeasure.AlarmLamp || p.BhMeasure.FaultLamp || p.BhMeasure.ChargeLamp);
    EXPECT_EQ(p.BhMeasure.UA.Magnitude, 0.0);
    EXPECT_EQ(p.BhReport.I2, 0.0);
    EXPECT_TRUE(p.BhReport.Text.empty());
    EXPECT_EQ(p.BhScreen.Page, 0);
}

TEST(BhSettings, ScreenTablesAgreeWithTheSettingsTable)
{
    Plant p;
    const ScreenTables t = BuildBhTables(p);
    // gl::testing is spelled out because GoogleTest has a testing namespace of its own, and the
    // bare name would be ambiguous under using namespace gl. The record passed must belong to the
    // plant the tables were built from, as the widgets are bound to its addresses.
    gl::testing::ExpectScreenMatchesSettings(t, p.BhParam, BhSettings());
}

TEST(BhSettings, FactoryValuesAreWhatTheScreenShowsAndOffers)
{
    // This plant is used as constructed, with no call that applies factory settings, so the record
    // reaches the check with its own defaults, which the zero-start test above requires to be 0.
    Plant p;
    const ScreenTables t = BuildBhTables(p);
    gl::testing::ExpectFactoryValuesFitTheScreen(t, p.BhParam, BhSettings());
}
