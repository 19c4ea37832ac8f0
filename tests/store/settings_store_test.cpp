/*
 * Saves and loads a Plant's settings through four SQLite files and checks them from both sides, by
 * the store functions and by plain SQL on the files. The field tables pair a column with a getter
 * and a setter, and kDevices ties each table to its device and file name. The order of these
 * tables matters: it is the column order in the file and the order of Devices in the result.
 * SaveDistinct fills a data root with known values; a test then typically changes one store and
 * loads or saves again. One device's failure must not disturb the others, so tests on damaged
 * stores also look at a neighbour.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>
#include <type_traits>

#include <QSqlDatabase>

#include "sim/factory_settings.h"
#include "store/settings_store.h"
#include "store/installation.h"
#include "store_test_util.h"

using namespace gl;
using gl::testing::ExecSql;
using gl::testing::QuerySql;
using gl::testing::ReadBytes;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;

namespace {

enum Kind { F, I, B };

// Each store column with the field it must land in, written out here on its
// own so that a column wired to the wrong field shows.
struct FieldCase {
    const char* Column;
    Kind Type;
    // Reading and writing through double lets one loop handle all field types. A double holds the
    // small whole numbers and the 0 or 1 used here exactly.
    double (*Get)(const Plant&);
    void (*Set)(Plant&, double);
};

// The member is pasted into both lambdas, so Get and Set reach the same field. The cast turns the
// double back into the field's own type: 11.0 becomes 11 in a whole-number field and 1.0 becomes
// true in a plate. Without captures the lambdas convert to the plain function pointers of
// FieldCase.
#define FIELD(column, kind, member)                                                   \
    FieldCase                                                                         \
    {                                                                                 \
        column, kind, [](const Plant& p) { return static_cast<double>(p.member); },   \
            [](Plant& p, double v) { p.member = static_cast<std::remove_reference_t<decltype(p.member)>>(v); } \
    }

// Rows stand in the order of the file's columns, because the tests compare by position and
// Distinct derives a value from the index. Moving a row changes both.
const FieldCase kTsParamCases[] = {
    FIELD("额定转速", F, TsParam.RatedSpeed),
    FIELD("KP", F, TsParam.Kp),
    FIELD("Ti", F, TsParam.Ti),
    FIELD("Td", F, TsParam.Td),
    FIELD("功角补偿", F, TsParam.AngleCompensation),
    FIELD("运行方式", I, TsParam.RunMode),
    FIELD("控制方式", I, TsParam.ControlMode),
};

// Column names are unique within a device but not between devices: 运行方式, 控制方式 and PT断线 occur in
// other tables too, so a column is identified by its file and name together.
const FieldCase kLcParamCases[] = {
    FIELD("额定机端电压", F, LcParam.RatedVoltage),
    FIELD("额定定子电流", F, LcParam.RatedStatorCurrent),
    FIELD("额定励磁电流", F, LcParam.RatedFieldCurrent),
    FIELD("额定励磁电压", F, LcParam.RatedFieldVoltage),
    FIELD("额定功率因素", F, LcParam.RatedPowerFactor),
    FIELD("运行方式", I, LcParam.RunMode),
    FIELD("控制方式", I, LcParam.ControlMode),
    FIELD("启励方式", I, LcParam.StartMode),
    FIELD("按键防粘", B, LcParam.AntiStickPlate),
    FIELD("PT断线", B, LcParam.PtFailurePlate),
    FIELD("幅赫限制", B, LcParam.VHzLimitPlate),
    FIELD("过励限制", B, LcParam.OverExcLimitPlate),
    FIELD("欠励限制", B, LcParam.UnderExcLimitPlate),
    FIELD("定子电流限制", B, LcParam.StatorLimitPlate),
    FIELD("自动Kp", F, LcParam.AutoKp),
    FIELD("自动TI", F, LcParam.AutoTi),
    FIELD("自动TD", F, LcParam.AutoTd),
    FIELD("手动Kp", F, LcParam.ManualKp),
    FIELD("手动TI", F, LcParam.ManualTi),
    FIELD("手动TD", F, LcParam.ManualTd),
    FIELD("幅赫限制倍率", F, LcParam.VHzRatio),
    FIELD("幅赫限制时间", F, LcParam.VHzTime),
    FIELD("过励倍率", F, LcParam.OverExcRatio),
    FIELD("过励时间", F, LcParam.OverExcTime),
    FIELD("定子电流限制Q1", F, LcParam.StatorLimitQ1),
    FIELD("定子电流限制Q2", F, LcParam.StatorLimitQ2),
    FIELD("欠励限制Q1", F, LcParam.UnderExcQ1),
    FIELD("欠励限制Q2", F, LcParam.UnderExcQ2),
    FIELD("强励倍率", F, LcParam.ForcingRatio),
    FIELD("强励最大时间", F, LcParam.ForcingMaxTime),
    FIELD("冷却时间", F, LcParam.CoolingTime),
    FIELD("调差系数", F, LcParam.Droop),
    FIELD("低频定值", F, LcParam.LowFreqSetting),
    FIELD("空载过压定值", F, LcParam.NoLoadOvervoltSetting),
};

// 合闸压差 is paired with ClosingAngle, while the allowed voltage difference has its own column, 允许压差.
// Follow the pairs here rather than the column names.
const FieldCase kTqParamCases[] = {
    FIELD("手动合闸", B, TqParam.ManualClosePlate),
    FIELD("允许频差", F, TqParam.AllowedFreqDiff),
    FIELD("允许压差", F, TqParam.AllowedVoltageDiff),
    FIELD("合闸时间", F, TqParam.ClosingTime),
    FIELD("合闸压差", F, TqParam.ClosingAngle),
    FIELD("调速周期", F, TqParam.SpeedPulsePeriod),
    FIELD("调压周期", F, TqParam.VoltagePulsePeriod),
    FIELD("调速比例因子", F, TqParam.SpeedPulseFactor),
    FIELD("调压比例因子", F, TqParam.VoltagePulseFactor),
    FIELD("工作模式", I, TqParam.WorkMode),
    FIELD("控制方式", I, TqParam.ControlMode),
    FIELD("同期方式", I, TqParam.SyncMethod),
    FIELD("同期复归时间", F, TqParam.ResetTime),
    FIELD("UG过压", F, TqParam.UgOverVoltage),
    FIELD("UG低压", F, TqParam.UgUnderVoltage),
    FIELD("US过压", F, TqParam.UsOverVoltage),
    FIELD("US低压", F, TqParam.UsUnderVoltage),
    FIELD("UG超频", F, TqParam.UgOverFrequency),
    FIELD("UG低频", F, TqParam.UgUnderFrequency),
    FIELD("US超频", F, TqParam.UsOverFrequency),
    FIELD("US低频", F, TqParam.UsUnderFrequency),
    FIELD("PT断线", B, TqParam.PtFailurePlate),
    FIELD("自动复归", B, TqParam.AutoResetPlate),
};

// The longest table, with names that differ in a character or two, such as 电流II段定值 and 电流III段定值.
// 加速段 without a suffix is the INTEGER column that holds AccelerationMode.
const FieldCase kBhParamCases[] = {
    FIELD("电流保护总压板", B, BhParam.CurrentMasterPlate),
    FIELD("电流I段压板", B, BhParam.CurrentStage1Plate),
    FIELD("电流II段压板", B, BhParam.CurrentStage2Plate),
    FIELD("电流III段压板", B, BhParam.CurrentStage3Plate),
    FIELD("反时限压板", B, BhParam.InverseTimePlate),
    FIELD("加速段压板", B, BhParam.AccelerationPlate),
    FIELD("过负荷总压板", B, BhParam.OverloadMasterPlate),
    FIELD("过负荷告警压板", B, BhParam.OverloadAlarmPlate),
    FIELD("过负荷跳闸压板", B, BhParam.OverloadTripPlate),
    FIELD("零序压板", B, BhParam.ZeroSequencePlate),
    FIELD("低电压压板", B, BhParam.UnderVoltagePlate),
    FIELD("低频减载压板", B, BhParam.UnderFrequencyShedPlate),
    FIELD("重合闸压板", B, BhParam.ReclosePlate),
    FIELD("TV断线闭锁压板", B, BhParam.TvFailureBlockPlate),
    FIELD("TV断线压板", B, BhParam.TvFailurePlate),
    FIELD("控制故障压板", B, BhParam.ControlFailurePlate),
    FIELD("电流I段定值", F, BhParam.Stage1Current),
    FIELD("电流I段延时", F, BhParam.Stage1Delay),
    FIELD("电流I段方向", B, BhParam.Stage1Directional),
    FIELD("电流II段定值", F, BhParam.Stage2Current),
    FIELD("电流II段延时", F, BhParam.Stage2Delay),
    FIELD("电流II段方向", B, BhParam.Stage2Directional),
    FIELD("电流III段定值", F, BhParam.Stage3Current),
    FIELD("电流III段延时", F, BhParam.Stage3Delay),
    FIELD("电流III段方向", B, BhParam.Stage3Directional),
    FIELD("加速段定值", F, BhParam.AccelerationCurrent),
    FIELD("加速段延时", F, BhParam.AccelerationDelay),
    FIELD("加速段", I, BhParam.AccelerationMode),
    FIELD("反时限定值", F, BhParam.InverseTimeCurrent),
    FIELD("反时限时间", F, BhParam.InverseTimeSetting),
    FIELD("反时限曲线", I, BhParam.InverseTimeCurve),
    FIELD("反时限方向", B, BhParam.InverseTimeDirectional),
    FIELD("过负荷告警定值", F, BhParam.OverloadAlarmCurrent),
    FIELD("过负荷告警延时", F, BhParam.OverloadAlarmDelay),
    FIELD("过负荷跳闸定值", F, BhParam.OverloadTripCurrent),
    FIELD("过负荷跳闸延时", F, BhParam.OverloadTripDelay),
    FIELD("检同期", B, BhParam.RecloseSyncCheck),
    FIELD("检无压", B, BhParam.RecloseDeadCheck),
    FIELD("重合闸延时", F, BhParam.RecloseDelay),
    FIELD("重合闸角度", F, BhParam.RecloseAngle),
    FIELD("重合闸无压", F, BhParam.RecloseDeadVoltage),
    FIELD("低电压定值", F, BhParam.UnderVoltageSetting),
    FIELD("低电压延时", F, BhParam.UnderVoltageDelay),
    FIELD("零序电压定值", F, BhParam.ZeroSeqVoltageSetting),
    FIELD("零序电压延时", F, BhParam.ZeroSeqVoltageDelay),
    FIELD("CT变比", I, BhParam.CtRatio),
};

// Fields only refers to one of the arrays above and does not copy it. The arrays are static, so
// the span stays valid for the whole run.
struct DeviceCase {
    SettingsDevice Device;
    const char* File;
    std::span<const FieldCase> Fields;
};

// Tests use positions 0 to 3 both here and in the result's Devices, so the two orders must agree;
// the first test checks this.
const DeviceCase kDevices[] = {
    {SettingsDevice::Governor, "调速装置.db", kTsParamCases},
    {SettingsDevice::Excitation, "励磁装置.db", kLcParamCases},
    {SettingsDevice::Synchronizer, "同期装置.db", kTqParamCases},
    {SettingsDevice::Protection, "保护装置.db", kBhParamCases},
};

// These are the declared types letter for letter, since they are compared with the table's own
// text.
const char* SqlTypeOf(Kind k) { return k == F ? "REAL" : k == I ? "INTEGER" : "BOOLEAN"; }

// A value for column i that no other column of the device holds (choices
// beyond their lists on purpose: they must load unchanged).
double Distinct(const FieldCase& f, std::size_t i, double shift = 0.0)
{
    switch (f.Type) {
    // The fractions are multiples of 0.125, which binary floating point holds exactly, so the
    // tests can compare with plain equality. Index 0 gives 100.125, index 5 gives 105.75 and index
    // 7 gives 107.125.
    case F: return 100.0 + static_cast<double>(i) + 0.125 * static_cast<double>(i % 7 + 1) + shift;
    // Index 5 with shift 1 gives 5 + 5 + 1 = 11, the run mode checked in the round trip test.
    case I: return static_cast<double>(i) + 5.0 + shift;
    // A boolean has just two values, so neighbours alternate instead of being unique. A shift of 1
    // flips them, a shift of 2 leaves them as they were.
    case B: return (i + static_cast<std::size_t>(shift)) % 2 == 0 ? 1.0 : 0.0;
    }
    return 0.0;
}

// The index starts again at 0 for each device, so values differ within a device but may repeat
// between devices.
void SetDistinct(Plant& p, double shift = 0.0)
{
    for (const DeviceCase& d : kDevices)
        for (std::size_t i = 0; i < d.Fields.size(); ++i) d.Fields[i].Set(p, Distinct(d.Fields[i], i, shift));
}

// Compares just the fields listed for this device, so one plant can be checked against different
// references device by device.
void ExpectDeviceEquals(const DeviceCase& d, const Plant& actual, const Plant& expected)
{
    for (const FieldCase& f : d.Fields) EXPECT_EQ(f.Get(actual), f.Get(expected)) << d.File << " " << f.Column;
}

// The reference for a device that could not be loaded.
Plant Factory()
{
    Plant p;
    ApplyFactorySettings(p);
    return p;
}

// The path is put together from the file name in kDevices, independently of SettingsStorePath, so
// the first test can check one against the other.
std::filesystem::path StoreFile(const TempRoot& root, const DeviceCase& d) { return DatabaseFolder(root.Path()) / d.File; }

// A data root whose four stores hold the distinct values.
Plant SaveDistinct(const TempRoot& root, double shift = 0.0)
{
    // Starting from the factory settings gives ordinary values to plant fields that the tables do
    // not list.
    Plant p = Factory();
    SetDistinct(p, shift);
    const SettingsStoreResult r = SaveAllSettings(p, root.Path());
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks return without a value and
    // cannot be used in a function that returns a Plant.
    EXPECT_TRUE(r.Ok()) << r.Message();
    return p;
}

}  // namespace

TEST(SettingsStore, MissingStoresAreCreatedWithTheFactorySettings)
{
    TempRoot root;
    Plant p;
    const SettingsStoreResult r = LoadAllSettings(p, root.Path());
    ASSERT_TRUE(r.Ok()) << r.Message();
    // No column in the tables above carries this frequency, so the comparison by device would not
    // notice it.
    EXPECT_EQ(p.SystemRatedFrequency, 50.0);
    const Plant factory = Factory();
    for (std::size_t n = 0; n < std::size(kDevices); ++n) {
        const DeviceCase& d = kDevices[n];
        EXPECT_EQ(r.Devices[n].Device, d.Device);
        EXPECT_EQ(r.Devices[n].Outcome, StoreOutcome::Created) << d.File;
        EXPECT_EQ(SettingsStorePath(root.Path(), d.Device), StoreFile(root, d));
        // Reads the declared names and types from the file itself; ordering by cid gives the order
        // of declaration.
        const auto columns =
            QuerySql(StoreFile(root, d), "SELECT name, type FROM pragma_table_info('参数设定') ORDER BY cid");
        // A wrong count ends the test here, before the loop indexes both lists by the same
        // position.
        ASSERT_EQ(columns.size(), d.Fields.size()) << d.File;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i][0].toString().toStdString(), d.Fields[i].Column) << d.File << " column " << i;
            EXPECT_EQ(columns[i][1].toString().toStdString(), SqlTypeOf(d.Fields[i].Type)) << d.Fields[i].Column;
        }
        // The file keeps the statement that made the table; stores made by
        // earlier copies of the program hold exactly this text.
        std::string create = "CREATE TABLE \"参数设定\" (";
        // Builds the expected statement as "额定转速" REAL, "KP" REAL and so on: quoted names, with a
        // comma and one space between columns. Changing the spacing or quoting in the store code
        // fails this check.
        for (std::size_t i = 0; i < d.Fields.size(); ++i)
            create += std::string(i == 0 ? "" : ", ") + "\"" + d.Fields[i].Column + "\" " + SqlTypeOf(d.Fields[i].Type);
        create += ")";
        // SQLite keeps the text of CREATE TABLE in sqlite_master, and the settings table is the
        // first entry there.
        EXPECT_EQ(QuerySql(StoreFile(root, d), "SELECT sql FROM sqlite_master")[0][0].toString().toStdString(), create);
        // Creation also writes the factory row, so a new store is not left as an empty table.
        EXPECT_EQ(QuerySql(StoreFile(root, d), "SELECT count(*) FROM 参数设定")[0][0].toInt(), 1);
        ExpectDeviceEquals(d, p, factory);
    }
}

TEST(SettingsStore, EveryFieldRoundTripsThroughItsOwnColumn)
{
    TempRoot root;
    SaveDistinct(root, 0.0);                       // creates the stores
    // A different shift makes leftovers of the first save visible. Index 0 held 100.125 and must
    // now hold 101.125.
    const Plant saved = SaveDistinct(root, 1.0);   // writes over the existing row
    for (const DeviceCase& d : kDevices) {
        const auto rows = QuerySql(StoreFile(root, d), "SELECT * FROM 参数设定");
        // The second save has to update the row, not add another.
        ASSERT_EQ(rows.size(), 1u) << d.File;
        // The columns are read past the loader. A save and a load that swapped the same two
        // columns would cancel out in a plain round trip, but not here.
        for (std::size_t i = 0; i < d.Fields.size(); ++i)
            EXPECT_EQ(rows[0][i].toDouble(), Distinct(d.Fields[i], i, 1.0)) << d.File << " " << d.Fields[i].Column;
    }

    Plant loaded;
    const SettingsStoreResult r = LoadAllSettings(loaded, root.Path());
    ASSERT_TRUE(r.Ok()) << r.Message();
    for (std::size_t n = 0; n < std::size(kDevices); ++n) {
        EXPECT_EQ(r.Devices[n].Outcome, StoreOutcome::Loaded);
        ExpectDeviceEquals(kDevices[n], loaded, saved);
    }
    EXPECT_EQ(loaded.TsParam.RunMode, 11);   // a choice beyond its list comes back unchanged
    // Qt keeps named connections in a list for the whole process, so one that was not removed
    // after use would still appear here.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(SettingsStore, MissingColumnLeavesThatDeviceOnFactorySettingsAndNamesIt)
{
    TempRoot root;
    const Plant saved = SaveDistinct(root);
    // Only the governor's table loses a column; the file stays a valid database with its row.
    ExecSql(StoreFile(root, kDevices[0]), {"ALTER TABLE 参数设定 DROP COLUMN KP"});

    Plant p;
    SetDistinct(p, 3.0);   // whatever the governor held before must not survive either
    const SettingsStoreResult r = LoadAllSettings(p, root.Path());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Devices[0].Outcome, StoreOutcome::Failed);
    // The message must carry the full path and the column, as nothing else in it would tell which
    // file to mend.
    EXPECT_NE(r.Message().find(StoreFile(root, kDevices[0]).string()), std::string::npos) << r.Message();
    EXPECT_NE(r.Message().find("“KP”"), std::string::npos) << r.Message();
    EXPECT_NE(r.Devices[0].Message.find("调速装置使用出厂参数运行"), std::string::npos) << r.Message();
    // One missing column sends the whole governor back to factory settings. Mixing the six columns
    // that could be read with a factory Kp would give a set that nobody chose.
    ExpectDeviceEquals(kDevices[0], p, Factory());
    // The other three devices still load their saved values.
    for (std::size_t n = 1; n < std::size(kDevices); ++n) {
        EXPECT_EQ(r.Devices[n].Outcome, StoreOutcome::Loaded);
        ExpectDeviceEquals(kDevices[n], p, saved);
    }
}

TEST(SettingsStore, UnconvertibleValueRefusesTheWholeDevice)
{
    // Device is a position in kDevices, and Literal is SQL text with its own quotes.
    struct Case {
        std::size_t Device;
        const char* Column;
        const char* Literal;
    };
    // SQLite keeps a value that does not fit the column's type, so these all reach the loader. 2.5
    // and 0.5 are not whole numbers, NULL and '' hold no number, and x'00ff' is a blob. 4294967296
    // is 2 to the power 32: it fits SQLite's 64-bit integer, but cut to 32 bits it would turn into
    // 0.
    const Case cases[] = {
        {0, "额定转速", "'fifteen hundred'"},
        {0, "运行方式", "2.5"},
        {0, "控制方式", "NULL"},
        {1, "运行方式", "4294967296"},
        {1, "PT断线", "'on'"},
        {2, "允许频差", "x'00ff'"},
        {3, "CT变比", "''"},
        {3, "检同期", "0.5"},
    };
    for (const Case& c : cases) {
        // A new root for each case, so the damage of one does not carry over into the next.
        TempRoot root;
        const Plant saved = SaveDistinct(root);
        const DeviceCase& d = kDevices[c.Device];
        // The column name is quoted, while the literal goes in unchanged so that SQL gives it its
        // own type, be it text, NULL, blob or number.
        ExecSql(StoreFile(root, d), {std::string("UPDATE 参数设定 SET \"") + c.Column + "\" = " + c.Literal});

        Plant p;
        const SettingsStoreResult r = LoadAllSettings(p, root.Path());
        EXPECT_EQ(r.Devices[c.Device].Outcome, StoreOutcome::Failed) << c.Column << " = " << c.Literal;
        const std::string& m = r.Devices[c.Device].Message;
        EXPECT_NE(m.find(d.File), std::string::npos) << m;
        EXPECT_NE(m.find(std::string("列“") + c.Column + "”"), std::string::npos) << m;
        ExpectDeviceEquals(d, p, Factory());
        // The next device, with position 3 wrapping round to 0, shows that the damage stays in one
        // file.
        const std::size_t other = (c.Device + 1) % std::size(kDevices);
        EXPECT_EQ(r.Devices[other].Outcome, StoreOutcome::Loaded);
        ExpectDeviceEquals(kDevices[other], p, saved);
    }
}

TEST(SettingsStore, StoreMadeWithTextColumnsLoadsItsNumbersButNotItsWords)
{
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / "调速装置.db";
    // SQLite creates a missing file but not a missing folder.
    std::filesystem::create_directories(file.parent_path());
    // TEXT columns store the numbers as text, so the loader has to convert them. The leading blank
    // in ' 1480.5' is tolerated, and the extra column 备注 is ignored although it holds words.
    ExecSql(file, {"CREATE TABLE 参数设定 (额定转速 TEXT, KP TEXT, Ti TEXT, Td TEXT, 功角补偿 TEXT, 运行方式 TEXT, "
                   "控制方式 TEXT, 备注 TEXT)",
                   "INSERT INTO 参数设定 VALUES (' 1480.5', '2.25', '0.5', '0', '-1', '7', '1', 'lab copy')"});
    Plant p;
    SettingsStoreResult r = LoadAllSettings(p, root.Path());
    // Only the governor's store was prepared, so its result is checked instead of r.Ok() for all
    // four.
    ASSERT_EQ(r.Devices[0].Outcome, StoreOutcome::Loaded) << r.Message();
    EXPECT_EQ(p.TsParam.RatedSpeed, 1480.5);
    EXPECT_EQ(p.TsParam.Kp, 2.25);
    EXPECT_EQ(p.TsParam.AngleCompensation, -1.0);
    EXPECT_EQ(p.TsParam.RunMode, 7);
    EXPECT_EQ(p.TsParam.ControlMode, 1);

    // As text, '1.5' is a fine number but not a whole one, so it is refused for a run mode.
    ExecSql(file, {"UPDATE 参数设定 SET 运行方式 = '1.5'"});
    r = LoadAllSettings(p, root.Path());
    EXPECT_EQ(r.Devices[0].Outcome, StoreOutcome::Failed);
    EXPECT_NE(r.Devices[0].Message.find("'1.5'"), std::string::npos) << r.Devices[0].Message;
    // The values of the first, successful load are replaced as well; a failed load does not keep
    // the previous state.
    ExpectDeviceEquals(kDevices[0], p, Factory());
}

TEST(SettingsStore, TrueKeptAsMinusOneLoadsAsOn)
{
    TempRoot root;
    SaveDistinct(root);
    // Some programs store true as -1. It counts as on, while the 0 next to it stays off.
    ExecSql(StoreFile(root, kDevices[1]), {"UPDATE 参数设定 SET 按键防粘 = -1, PT断线 = 0"});
    Plant p;
    ASSERT_TRUE(LoadAllSettings(p, root.Path()).Ok());
    EXPECT_TRUE(p.LcParam.AntiStickPlate);
    EXPECT_FALSE(p.LcParam.PtFailurePlate);
}

TEST(SettingsStore, CorruptFileIsReportedAndNeverOverwritten)
{
    TempRoot root;
    const Plant saved = SaveDistinct(root);
    const auto file = StoreFile(root, kDevices[1]);
    std::string junk;
    // 200 lines of 36 bytes make 7200 bytes, far more than SQLite's 100-byte header, so the file
    // is judged by its content and not by being too short.
    for (int i = 0; i < 200; ++i) junk += "not a database but somebody's notes\n";
    WriteBytes(file, junk);

    Plant p;
    const SettingsStoreResult load = LoadAllSettings(p, root.Path());
    EXPECT_EQ(load.Devices[1].Outcome, StoreOutcome::Failed);
    EXPECT_NE(load.Devices[1].Message.find(file.string()), std::string::npos) << load.Devices[1].Message;
    EXPECT_NE(load.Devices[1].Message.find("不是数据库文件（file is not a database）"), std::string::npos)
        << load.Devices[1].Message;
    EXPECT_NE(load.Devices[1].Message.find("励磁装置使用出厂参数运行"), std::string::npos) << load.Devices[1].Message;
    ExpectDeviceEquals(kDevices[1], p, Factory());
    ExpectDeviceEquals(kDevices[0], p, saved);
    ExpectDeviceEquals(kDevices[3], p, saved);

    // After the failed load the plant holds factory values for this device. Saving them over the
    // file would destroy content that might still be recovered, so the save is refused too.
    const SettingsStoreResult save = SaveAllSettings(p, root.Path());
    EXPECT_FALSE(save.Ok());
    EXPECT_EQ(save.Devices[1].Outcome, StoreOutcome::Failed);
    EXPECT_NE(save.Devices[1].Message.find("励磁装置参数未保存"), std::string::npos) << save.Devices[1].Message;
    // The refusal concerns one file; the synchronizer's settings are written as usual.
    EXPECT_EQ(save.Devices[2].Outcome, StoreOutcome::Saved);
    EXPECT_EQ(ReadBytes(file), junk);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(SettingsStore, MissingTableIsNamed)
{
    TempRoot root;
    SaveDistinct(root);
    // The file remains a sound database with a table in it, so the message has to name the missing
    // table instead of calling the file damaged.
    ExecSql(StoreFile(root, kDevices[2]), {"DROP TABLE 参数设定", "CREATE TABLE 其他 (x INTEGER)"});
    Plant p;
    const SettingsStoreResult r = LoadAllSettings(p, root.Path());
    EXPECT_EQ(r.Devices[2].Outcome, StoreOutcome::Failed);
    EXPECT_NE(r.Devices[2].Message.find("没有表“参数设定”"), std::string::npos) << r.Devices[2].Message;
    ExpectDeviceEquals(kDevices[2], p, Factory());
}

TEST(SettingsStore, EmptyTableKeepsTheSettingsAndASaveGivesItItsRow)
{
    TempRoot root;
    SaveDistinct(root);
    // The table and its columns stay; just the row is gone.
    ExecSql(StoreFile(root, kDevices[0]), {"DELETE FROM 参数设定"});

    Plant p;
    // A value set before the load, to tell "left alone" from "set to factory".
    p.TsParam.Kp = 9.25;
    const SettingsStoreResult load = LoadAllSettings(p, root.Path());
    EXPECT_TRUE(load.Ok()) << load.Message();
    // An empty table is no failure: Ok() stays true, the message is still filled in, and the plant
    // keeps 9.25. A Failed outcome would have put the factory settings in place.
    EXPECT_EQ(load.Devices[0].Outcome, StoreOutcome::NoRecord);
    EXPECT_FALSE(load.Devices[0].Message.empty());
    EXPECT_EQ(p.TsParam.Kp, 9.25);

    // With no row to update, the save has to insert one; the new plant below reads it back.
    const SettingsStoreResult save = SaveAllSettings(p, root.Path());
    ASSERT_TRUE(save.Ok()) << save.Message();
    Plant again;
    ASSERT_TRUE(LoadAllSettings(again, root.Path()).Ok());
    EXPECT_EQ(again.TsParam.Kp, 9.25);
}

TEST(SettingsStore, OnlyTheFirstRowIsReadAndWritten)
{
    TempRoot root;
    SaveDistinct(root);
    const auto file = StoreFile(root, kDevices[0]);
    // The added row gets the higher rowid and holds 1 in all columns, so reading it by mistake
    // would show 1 instead of 100.125.
    ExecSql(file, {"INSERT INTO 参数设定 (额定转速, KP, Ti, Td, 功角补偿, 运行方式, 控制方式) VALUES (1, 1, 1, 1, 1, 1, 1)"});
    Plant p;
    ASSERT_TRUE(LoadAllSettings(p, root.Path()).Ok());
    EXPECT_EQ(p.TsParam.RatedSpeed, Distinct(kTsParamCases[0], 0));
    p.TsParam.RatedSpeed = 1234.5;
    ASSERT_TRUE(SaveAllSettings(p, root.Path()).Ok());
    // Reads both rows in rowid order: the first takes the new speed, the second keeps its 1.
    const auto rows = QuerySql(file, "SELECT 额定转速 FROM 参数设定 ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toDouble(), 1234.5);
    EXPECT_EQ(rows[1][0].toDouble(), 1.0);
}

TEST(SettingsStore, FailedSaveOfOneDeviceChangesNothingInItsFile)
{
    TempRoot root;
    const Plant saved = SaveDistinct(root);
    const auto file = StoreFile(root, kDevices[2]);
    // 自动复归 is the last column of this table, so a save that wrote column by column could have
    // changed the earlier ones before it failed.
    ExecSql(file, {"ALTER TABLE 参数设定 DROP COLUMN 自动复归"});

    Plant p = saved;
    // Shift 2 moves the numbers of p away from the stored ones; 允许频差, for example, goes from
    // 101.25 to 103.25.
    SetDistinct(p, 2.0);
    const SettingsStoreResult r = SaveAllSettings(p, root.Path());
    EXPECT_EQ(r.Devices[2].Outcome, StoreOutcome::Failed);
    EXPECT_NE(r.Devices[2].Message.find("“自动复归”"), std::string::npos) << r.Devices[2].Message;
    EXPECT_EQ(r.Devices[3].Outcome, StoreOutcome::Saved);
    // Still 101.25 in the file: the save is all or nothing for a device.
    EXPECT_EQ(QuerySql(file, "SELECT 允许频差 FROM 参数设定")[0][0].toDouble(), saved.TqParam.AllowedFreqDiff);

    Plant loaded;
    // The synchronizer's table still lacks its column, so the overall result is not checked, just
    // the device whose save went through.
    LoadAllSettings(loaded, root.Path());
    ExpectDeviceEquals(kDevices[3], loaded, p);
}

TEST(SettingsStore, UnwritableFolderFailsWithoutLeavingFiles)
{
    TempRoot root;
    // A plain file takes the folder's name, so the folder cannot be made. Unlike removed write
    // permission, this also stops a test run as root.
    WriteBytes(root.Path() / "数据库", "a file where the folder should be");
    Plant p;
    const SettingsStoreResult r = LoadAllSettings(p, root.Path());
    EXPECT_FALSE(r.Ok());
    for (std::size_t n = 0; n < std::size(kDevices); ++n) {
        EXPECT_EQ(r.Devices[n].Outcome, StoreOutcome::Failed);
        // Even when a store can be neither read nor created, the plant ends up with usable
        // settings.
        ExpectDeviceEquals(kDevices[n], p, Factory());
    }
    EXPECT_FALSE(SaveAllSettings(p, root.Path()).Ok());
}

TEST(SettingsStore, ColumnsAreFoundAsTheEngineFindsThem)
{
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / "调速装置.db";
    std::filesystem::create_directories(file.parent_path());
    // Made elsewhere: names in another case, one column generated.
    ExecSql(file, {"CREATE TABLE 参数设定 (额定转速 REAL, kp REAL, TI REAL, td REAL, 功角补偿 REAL, 运行方式 INTEGER, "
                   "控制方式 INTEGER GENERATED ALWAYS AS (运行方式 + 1))",
                   "INSERT INTO 参数设定 (额定转速, kp, TI, td, 功角补偿, 运行方式) VALUES (1480.5, 2.25, 0.5, 0.125, -1, 1)"});
    Plant p;
    const SettingsStoreResult r = LoadAllSettings(p, root.Path());
    ASSERT_EQ(r.Devices[0].Outcome, StoreOutcome::Loaded) << r.Message();
    // SQLite compares ASCII letters in column names without regard to case, so kp serves for KP,
    // and TI and td likewise for Ti and Td.
    EXPECT_EQ(p.TsParam.Kp, 2.25);
    EXPECT_EQ(p.TsParam.Ti, 0.5);
    EXPECT_EQ(p.TsParam.Td, 0.125);
    // The generated column yields 1 + 1 = 2. SQLite's table_info leaves generated columns out and
    // table_xinfo lists them, so a lookup through the former would report this column as missing.
    EXPECT_EQ(p.TsParam.ControlMode, 2);
}

TEST(SettingsStore, NonFiniteNumberIsRefusedLikeAnyDamagedValue)
{
    struct Case {
        std::size_t Device;
        const char* Column;
        const char* Literal;   // a text that reads as a number is kept as that number by a REAL column
        // How the value must read in the message.
        const char* Shown;
    };
    // A double ends near 1.8e308, so 9e999 and 1e400 become infinity, with the sign kept. The
    // column accepts that as a REAL, and the loader has to reject it.
    const Case cases[] = {
        {0, "KP", "9e999", "inf"},
        {0, "额定转速", "'1e400'", "inf"},
        {1, "自动Kp", "-9e999", "-inf"},
        {2, "允许频差", "'-1e400'", "-inf"},
        {3, "电流I段定值", "9e999", "inf"},
    };
    for (const Case& c : cases) {
        TempRoot root;
        const Plant saved = SaveDistinct(root);
        const DeviceCase& d = kDevices[c.Device];
        ExecSql(StoreFile(root, d), {std::string("UPDATE 参数设定 SET \"") + c.Column + "\" = " + c.Literal});

        Plant p;
        const SettingsStoreResult r = LoadAllSettings(p, root.Path());
        EXPECT_EQ(r.Devices[c.Device].Outcome, StoreOutcome::Failed) << c.Column << " = " << c.Literal;
        // Compares the whole message: path, column, value and consequence. stem() drops ".db",
        // which turns the file name into the device name at the start of the last part.
        EXPECT_EQ(r.Devices[c.Device].Message, StoreFile(root, d).string() + "：列“" + c.Column + "”的值为 " + c.Shown +
                                                   "，不是数值；" + std::filesystem::path(d.File).stem().string() + "使用出厂参数运行");
        ExpectDeviceEquals(d, p, Factory());
        const std::size_t other = (c.Device + 1) % std::size(kDevices);
        EXPECT_EQ(r.Devices[other].Outcome, StoreOutcome::Loaded);
        ExpectDeviceEquals(kDevices[other], p, saved);
    }
}

TEST(SettingsStore, NonFiniteNumberIsNeverSaved)
{
    TempRoot root;
    const Plant saved = SaveDistinct(root);
    // Taken before the failing save, to compare the file byte by byte afterwards.
    const std::string before = ReadBytes(StoreFile(root, kDevices[0]));
    Plant p = saved;
    // One infinity and one NaN in two devices, plus an ordinary change in a third that must still
    // be saved.
    p.TsParam.Ti = std::numeric_limits<double>::infinity();
    p.LcParam.ManualTd = std::numeric_limits<double>::quiet_NaN();
    p.BhParam.Stage1Current = 7.5;
    SettingsStoreResult r = SaveAllSettings(p, root.Path());
    EXPECT_EQ(r.Devices[0].Outcome, StoreOutcome::Failed);
    EXPECT_EQ(r.Devices[0].Message, StoreFile(root, kDevices[0]).string() + "：列“Ti”的值为 inf，不是数值；调速装置参数未保存");
    EXPECT_EQ(r.Devices[1].Outcome, StoreOutcome::Failed);
    EXPECT_NE(r.Devices[1].Message.find("列“手动TD”的值为 nan，不是数值"), std::string::npos) << r.Devices[1].Message;
    EXPECT_EQ(r.Devices[3].Outcome, StoreOutcome::Saved);
    // Identical bytes show that the file was not written at all, not even with the old values.
    EXPECT_EQ(ReadBytes(StoreFile(root, kDevices[0])), before);
    Plant loaded;
    // The load succeeds because both refused devices still have their earlier, finite values on
    // disk.
    ASSERT_TRUE(LoadAllSettings(loaded, root.Path()).Ok());
    ExpectDeviceEquals(kDevices[1], loaded, saved);
    EXPECT_EQ(loaded.BhParam.Stage1Current, 7.5);

    // Nor does such a setting make a new store.
    TempRoot fresh;
    // No file existed in this root, so the bad value must be noticed before one is created. The
    // synchronizer's values are finite, and its store is created by the same call.
    r = SaveAllSettings(p, fresh.Path());
    EXPECT_EQ(r.Devices[0].Outcome, StoreOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(StoreFile(fresh, kDevices[0])));
    EXPECT_EQ(r.Devices[2].Outcome, StoreOutcome::Created);
}

TEST(SettingsStore, FullDiskMakesNoStoreAndSaysSoInWords)
{
    gl::testing::FullDisk disk;
    // Where the full disk cannot be set up, the test is skipped with the reason instead of
    // failing.
    if (!disk.Ready()) GTEST_SKIP() << disk.Reason();
    Plant p;
    SettingsStoreResult r = LoadAllSettings(p, disk.Root());
    for (std::size_t n = 0; n < std::size(kDevices); ++n) {
        EXPECT_EQ(r.Devices[n].Outcome, StoreOutcome::Failed);
        // The expected text begins with the colon that follows the path, and it keeps SQLite's own
        // words in brackets after the translation.
        EXPECT_NE(r.Devices[n].Message.find("：磁盘已满（database or disk is full）"), std::string::npos)
            << r.Devices[n].Message;
        ExpectDeviceEquals(kDevices[n], p, Factory());
    }
    r = SaveAllSettings(p, disk.Root());
    EXPECT_NE(r.Devices[0].Message.find("：磁盘已满（database or disk is full）；调速装置参数未保存"), std::string::npos)
        << r.Devices[0].Message;
    // A store that was begun and could not be finished must not stay behind, since a later load
    // would find it instead of creating a new one. front() is evaluated only when the check fails,
    // and then the list is not empty.
    EXPECT_TRUE(disk.DatabaseFiles().empty()) << disk.DatabaseFiles().front();
}
