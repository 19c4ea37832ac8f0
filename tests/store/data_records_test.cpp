/*
 * Checks the store of data records from the plant's values to the table, back into rows, and out
 * to a CSV file. The expected side is a table of columns and getters kept here, together with
 * numbered plants whose values are known, so an error in the store's own mapping cannot hide
 * itself. Tests look at the file by direct SQL as well as through the store, and damage it the
 * same way to see what append and read report. A refused append must leave the rows already there
 * untouched, and a failed read gives an error instead of part of the data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <QSqlDatabase>

#include "store/data_export.h"
#include "store/data_records.h"
#include "store/installation.h"
#include "store_test_util.h"

using namespace gl;
using gl::testing::ExecSql;
using gl::testing::QuerySql;
using gl::testing::TempRoot;

namespace {

// The 25 columns in their order with the plant quantity each one takes,
// written out here on its own.
struct Source {
    // Must be spelled exactly as in the table, since it is compared with the column names, the
    // CREATE statement and the CSV header.
    const char* Column;
    // A plain function pointer is enough because the lambdas capture nothing; the run modes are
    // cast so that all sources share the type double.
    double (*Get)(const Plant&);
};
// The order is part of the check: entry i belongs to table column i + 2, after the key and the
// time stamp. Inserting or moving an entry also shifts the places 0, 1, 3 and 6, which the tests
// treat as the integer columns.
const Source kSources[] = {
    {"实际转速", [](const Plant& p) { return p.GeneratorSpeed; }},
    {"给定转速", [](const Plant& p) { return p.TsRun.SpeedSetpoint; }},
    {"功角", [](const Plant& p) { return p.TsRun.PowerAngle; }},
    {"调速运行方式", [](const Plant& p) { return static_cast<double>(p.TsParam.RunMode); }},
    {"电枢电压", [](const Plant& p) { return p.MotorArmatureVoltage; }},
    {"电枢电流", [](const Plant& p) { return p.MotorArmatureCurrent; }},
    {"励磁运行方式", [](const Plant& p) { return static_cast<double>(p.LcParam.RunMode); }},
    {"机端电压", [](const Plant& p) { return p.GeneratorVoltage; }},
    {"机端给定电压", [](const Plant& p) { return p.LcRun.VoltageSetpoint; }},
    {"励磁电压", [](const Plant& p) { return p.FieldVoltage; }},
    {"励磁电流", [](const Plant& p) { return p.FieldCurrent; }},
    {"给定励磁电流", [](const Plant& p) { return p.LcRun.FieldCurrentSetpoint; }},
    {"定子电流", [](const Plant& p) { return p.StatorCurrent; }},
    {"有功功率", [](const Plant& p) { return p.ActivePower; }},
    {"无功功率", [](const Plant& p) { return p.ReactivePower; }},
    {"控制角", [](const Plant& p) { return p.LcRun.ControlAngle; }},
    {"功率因数", [](const Plant& p) { return p.PowerFactor; }},
    {"频率", [](const Plant& p) { return p.GeneratorFrequency; }},
    {"CS", [](const Plant& p) { return p.LcRun.ControlSignal; }},
    {"机端侧电压", [](const Plant& p) { return p.TqRun.UG; }},
    {"机端侧频率", [](const Plant& p) { return p.TqRun.FG; }},
    {"系统侧电压", [](const Plant& p) { return p.TqRun.US; }},
    {"系统侧频率", [](const Plant& p) { return p.TqRun.FS; }},
    {"频差", [](const Plant& p) { return p.TqRun.FD; }},
    {"压差", [](const Plant& p) { return p.TqRun.UD; }},
};

// A plant whose 25 sources all differ; n makes one snapshot differ from the next.
Plant Snapshot(int n)
{
    Plant p;
    // Steps of 1000 keep the snapshots far apart: GeneratorSpeed is 1499.75, 2499.75 and 3499.75
    // for n = 0, 1 and 2.
    const double k = n * 1000.0;
    p.GeneratorSpeed = 1499.75 + k;
    // Still differs from the speed above once both are cut to integers, 1500 against 1499, so
    // swapped columns would be noticed.
    p.TsRun.SpeedSetpoint = 1500.5 + k;
    p.TsRun.PowerAngle = 3.25 + k;
    p.TsParam.RunMode = 1 + n;
    p.MotorArmatureVoltage = 5.125 + k;
    p.MotorArmatureCurrent = 6.0625 + k;
    p.LcParam.RunMode = 2 + n;
    p.GeneratorVoltage = 8.5 + k;
    p.LcRun.VoltageSetpoint = 9.5 + k;
    p.FieldVoltage = 10.25 + k;
    p.FieldCurrent = 11.25 + k;
    p.LcRun.FieldCurrentSetpoint = 12.75 + k;
    p.StatorCurrent = 13.125 + k;
    p.ActivePower = 14.1 + k;
    // The one negative source; k is subtracted so that it moves away from zero, from -15.2 to
    // -1015.2.
    p.ReactivePower = -15.2 - k;
    p.LcRun.ControlAngle = 16.3 + k;
    p.PowerFactor = 0.17 + k;
    p.GeneratorFrequency = 18.01 + k;
    p.LcRun.ControlSignal = 19.02 + k;
    p.TqRun.UG = 20.03 + k;
    p.TqRun.FG = 21.04 + k;
    p.TqRun.US = 22.05 + k;
    p.TqRun.FS = 23.06 + k;
    p.TqRun.FD = 24.07 + k;
    p.TqRun.UD = 25.08 + k;
    return p;
}

// Gives the value a column should hold for a source value v. Just the two speeds lose their
// fraction, 1499.75 becoming 1499; the run modes are whole numbers already. The cast needs v to
// fit an int, which holds for the snapshots.
double Truncated(const char* column, double v)
{
    const std::string c = column;
    return (c == "实际转速" || c == "给定转速") ? static_cast<double>(static_cast<int>(v)) : v;
}

}  // namespace

// Appends three snapshots and checks them at three levels: the table's definition, the raw values
// by SQL, and the rows the store reads back.
TEST(DataRecords, AppendedRowsComeBackInOrderWithEveryColumnFromItsSource)
{
    TempRoot root;
    for (int n = 0; n < 3; ++n) {
        const DataRecordAppend a = AppendDataRecord(root.Path(), Snapshot(n), "2021-04-16 09:05:0" + std::to_string(n));
        ASSERT_TRUE(a.Ok) << a.Message;
        EXPECT_GT(a.Key, 0);
    }

    const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
    // cid is the column's place in the table, so the result comes in the order of declaration.
    const auto columns = QuerySql(file, "SELECT name, type FROM pragma_table_info('数据记录') ORDER BY cid");
    ASSERT_EQ(columns.size(), 2u + std::size(kSources));
    EXPECT_EQ(columns[0][0].toString().toStdString(), "序号");
    EXPECT_EQ(columns[0][1].toString().toStdString(), "INTEGER");
    EXPECT_EQ(columns[1][0].toString().toStdString(), "记录时间");
    for (std::size_t i = 0; i < std::size(kSources); ++i) {
        EXPECT_EQ(columns[i + 2][0].toString().toStdString(), kSources[i].Column);
        // The places of the two speeds and the two run modes in kSources.
        const bool integer = i == 0 || i == 1 || i == 3 || i == 6;
        EXPECT_EQ(columns[i + 2][1].toString().toStdString(), integer ? "INTEGER" : "REAL") << kSources[i].Column;
    }

    // The statement that made the table, as files of earlier copies of the
    // program hold it.
    std::string create = "CREATE TABLE \"数据记录\" (\"序号\" INTEGER PRIMARY KEY AUTOINCREMENT, \"记录时间\" TEXT";
    for (std::size_t i = 0; i < std::size(kSources); ++i) {
        const bool integer = i == 0 || i == 1 || i == 3 || i == 6;
        create += std::string(", \"") + kSources[i].Column + "\" " + (integer ? "INTEGER" : "REAL");
    }
    create += ")";
    // SQLite keeps the text of the statement as it was given, so even a change in quoting or
    // spacing fails here.
    EXPECT_EQ(QuerySql(file, "SELECT sql FROM sqlite_master WHERE name = '数据记录'")[0][0].toString().toStdString(),
              create);

    // Behind the store's back: each stored value is its source's.
    const auto raw = QuerySql(file, "SELECT * FROM 数据记录 ORDER BY 序号");
    ASSERT_EQ(raw.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const Plant p = Snapshot(n);
        EXPECT_EQ(raw[static_cast<std::size_t>(n)][1].toString().toStdString(), "2021-04-16 09:05:0" + std::to_string(n));
        // The comparison is exact: a double kept in a REAL column comes back with the same bits.
        for (std::size_t i = 0; i < std::size(kSources); ++i)
            EXPECT_EQ(raw[static_cast<std::size_t>(n)][i + 2].toDouble(), Truncated(kSources[i].Column, kSources[i].Get(p)))
                << n << " " << kSources[i].Column;
    }

    const DataRecordRead read = ReadDataRecords(root.Path());
    ASSERT_TRUE(read.Ok) << read.Message;
    ASSERT_EQ(read.Rows.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const DataRecord& r = read.Rows[static_cast<std::size_t>(n)];
        // Taken afresh from the same plant, so it carries the same truncation as the stored row;
        // key and time stamp are compared on their own.
        const DataRecord expected = TakeDataRecord(Snapshot(n));
        if (n > 0) {
            EXPECT_GT(r.Key, read.Rows[static_cast<std::size_t>(n - 1)].Key);
        }
        EXPECT_EQ(r.TimeStamp, "2021-04-16 09:05:0" + std::to_string(n));
        // Written as a number and not taken from expected, so that a wrong truncation in
        // TakeDataRecord cannot confirm itself.
        EXPECT_EQ(r.GeneratorSpeed, 1499 + n * 1000);
        EXPECT_EQ(r.SpeedSetpoint, expected.SpeedSetpoint);
        EXPECT_EQ(r.GovernorRunMode, 1 + n);
        EXPECT_EQ(r.ExcitationRunMode, 2 + n);
        EXPECT_EQ(r.ReactivePower, expected.ReactivePower);
        EXPECT_EQ(r.UD, expected.UD);
        EXPECT_EQ(r.ControlSignal, expected.ControlSignal);
    }
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// Rounding down would turn -3.7 into -4, and rounding to nearest would turn 1499.999 into 1500.
// The last two cases have no defined result under a plain C++ cast: 1e12 must stop at the largest
// int, and NaN must give 0.
TEST(DataRecords, SpeedsAreTruncatedTowardZero)
{
    Plant p;
    const struct {
        double Speed;
        int Stored;
    } cases[] = {{1499.999, 1499}, {-3.7, -3}, {0.4, 0}, {1e12, 2147483647}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        p.GeneratorSpeed = c.Speed;
        p.TsRun.SpeedSetpoint = c.Speed;
        const DataRecord r = TakeDataRecord(p);
        EXPECT_EQ(r.GeneratorSpeed, c.Stored) << c.Speed;
        EXPECT_EQ(r.SpeedSetpoint, c.Stored) << c.Speed;
    }
}

// A store that is not there yet counts as empty and not as an error, and reading must not create
// it.
TEST(DataRecords, NothingRecordedReadsAsNoRowsAndCreatesNothing)
{
    TempRoot root;
    const DataRecordRead read = ReadDataRecords(root.Path());
    EXPECT_TRUE(read.Ok) << read.Message;
    EXPECT_TRUE(read.Rows.empty());
    EXPECT_FALSE(std::filesystem::exists(DatabaseFolder(root.Path()) / "数据记录.db"));
}

TEST(DataRecords, TableLackingAColumnTakesNoRowAndNamesTheColumn)
{
    TempRoot root;
    ASSERT_TRUE(AppendDataRecord(root.Path(), Snapshot(0), "a").Ok);
    const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
    // Only this column goes; the table and its first row stay, so the failures below come from the
    // missing column alone.
    ExecSql(file, {"ALTER TABLE 数据记录 DROP COLUMN 频差"});

    const DataRecordAppend a = AppendDataRecord(root.Path(), Snapshot(1), "b");
    EXPECT_FALSE(a.Ok);
    EXPECT_NE(a.Message.find("列“频差”"), std::string::npos) << a.Message;
    EXPECT_NE(a.Message.find("未写入记录"), std::string::npos) << a.Message;
    EXPECT_NE(a.Message.find(file.string()), std::string::npos) << a.Message;
    // Still the one row from before: the append is refused whole and not written without the
    // missing value.
    EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM 数据记录")[0][0].toInt(), 1);

    const DataRecordRead read = ReadDataRecords(root.Path());
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Message.find("列“频差”"), std::string::npos) << read.Message;
}

TEST(DataRecords, UnconvertibleValueFailsTheReadAndNamesRowAndColumn)
{
    TempRoot root;
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(AppendDataRecord(root.Path(), Snapshot(n), "").Ok);
    // A column type in SQLite is a preference and not a rule, so the INTEGER column accepts 'x'
    // and keeps it as text. The fresh table's second row has the key 2.
    ExecSql(DatabaseFolder(root.Path()) / "数据记录.db", {"UPDATE 数据记录 SET 励磁运行方式 = 'x' WHERE 序号 = 2"});
    const DataRecordRead read = ReadDataRecords(root.Path());
    EXPECT_FALSE(read.Ok);
    // The first row is sound, yet it is not handed out either: a read gives the whole table or
    // nothing.
    EXPECT_TRUE(read.Rows.empty());
    EXPECT_NE(read.Message.find("第 2 条记录"), std::string::npos) << read.Message;
    EXPECT_NE(read.Message.find("列“励磁运行方式”的值为 'x'"), std::string::npos) << read.Message;
}

// The table has just the 25 value columns. An append must still succeed and keep its stamp, while
// the row that was there before reads back with an empty one.
TEST(DataRecords, TableMadeElsewhereWithoutKeyOrTimeStampGetsAStamp)
{
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
    std::filesystem::create_directories(file.parent_path());
    std::string create = "CREATE TABLE 数据记录 (";
    std::string values = "INSERT INTO 数据记录 VALUES (";
    for (std::size_t i = 0; i < std::size(kSources); ++i) {
        create += std::string(i ? ", " : "") + kSources[i].Column;
        // Column i gets the value i + 1, so the first holds 1 and the last, UD, holds 25.
        values += std::string(i ? ", " : "") + std::to_string(i + 1);
    }
    ExecSql(file, {create + ")", values + ")"});

    ASSERT_TRUE(AppendDataRecord(root.Path(), Snapshot(0), "stamped").Ok);
    const DataRecordRead read = ReadDataRecords(root.Path());
    ASSERT_TRUE(read.Ok) << read.Message;
    ASSERT_EQ(read.Rows.size(), 2u);
    EXPECT_EQ(read.Rows[0].TimeStamp, "");
    EXPECT_EQ(read.Rows[0].GeneratorSpeed, 1);
    EXPECT_EQ(read.Rows[0].UD, 25.0);
    EXPECT_EQ(read.Rows[1].TimeStamp, "stamped");
    EXPECT_EQ(read.Rows[1].GeneratorSpeed, 1499);
}

TEST(DataRecords, CorruptFileIsReportedAndKept)
{
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
    // Filled with one letter, the file lacks the header by which SQLite knows a database.
    const std::string junk(4096, 'x');
    gl::testing::WriteBytes(file, junk);
    const DataRecordAppend a = AppendDataRecord(root.Path(), Snapshot(0), "");
    EXPECT_FALSE(a.Ok);
    EXPECT_NE(a.Message.find(file.string()), std::string::npos) << a.Message;
    EXPECT_FALSE(ReadDataRecords(root.Path()).Ok);
    // The file must be the same byte for byte: neither append nor read may replace it with a fresh
    // store.
    EXPECT_EQ(gl::testing::ReadBytes(file), junk);
}

TEST(DataRecords, TimeStampTexts)
{
    DATETIME c;
    c.Year = 2021;
    c.Month = 4;
    c.Day = 16;
    c.Hour = 9;
    c.Minute = 5;
    c.Second = 3;
    c.Millisecond = 12;
    // Each part is padded with zeros to its full width, so 12 milliseconds read ".012" and the
    // stamps sort as text in order of time.
    EXPECT_EQ(DataRecordTimeStamp(c), "2021-04-16 09:05:03.012");
    const std::string now = CurrentDataRecordTimeStamp();
    // Ten characters of date, a space and twelve of time make 23. The clock's value cannot be
    // foretold, so only the length and some separators are checked.
    ASSERT_EQ(now.size(), 23u) << now;
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[19], '.');
}

// Tries the refusal on the way in, with the plant's values, and then on the way out, with an
// infinity put into the table by SQL.
TEST(DataRecords, NonFiniteValueIsNeitherRecordedNorRead)
{
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
    ASSERT_TRUE(AppendDataRecord(root.Path(), Snapshot(0), "a").Ok);
    const struct {
        // A pointer to a member lets one loop spoil a different field of a fresh snapshot in each
        // case.
        double Plant::*Field;
        double Value;
        const char* Column;
        const char* Shown;
    } cases[] = {
        {&Plant::PowerFactor, std::nan(""), "功率因数", "nan"},   // would be kept as NULL
        {&Plant::ActivePower, HUGE_VAL, "有功功率", "inf"},
        {&Plant::FieldVoltage, -HUGE_VAL, "励磁电压", "-inf"},
    };
    for (const auto& c : cases) {
        Plant p = Snapshot(1);
        p.*c.Field = c.Value;
        const DataRecordAppend a = AppendDataRecord(root.Path(), p, "b");
        EXPECT_FALSE(a.Ok) << c.Column;
        EXPECT_EQ(a.Message, file.string() + "：列“" + c.Column + "”的值为 " + c.Shown + "，不是数值；未写入记录");
    }
    // None of the three refused appends left a row behind.
    EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM 数据记录")[0][0].toInt(), 1);
    ASSERT_TRUE(ReadDataRecords(root.Path()).Ok);

    // The number is beyond the range of a double, so SQLite reads it as minus infinity. That gets
    // a non-finite value into the file without going through the append.
    ExecSql(file, {"UPDATE 数据记录 SET 频率 = -9e999"});
    const DataRecordRead read = ReadDataRecords(root.Path());
    EXPECT_FALSE(read.Ok);
    EXPECT_EQ(read.Message, file.string() + "：第 1 条记录的列“频率”的值为 -inf，不是数值");
}

// The largest key is 2^63 - 1. With AUTOINCREMENT the next key is one more than the larger of the
// highest key in the table and the counter in sqlite_sequence, so either one at the limit blocks
// the insert. SQLite reports this with the same error as a full disk, which is why the exact
// message matters.
TEST(DataRecords, KeyAtItsLargestValueIsReportedAsSuch)
{
    // The first statement moves the counter and leaves the row's key alone; the second moves the
    // row's key and leaves the counter.
    const char* const damages[] = {
        "UPDATE sqlite_sequence SET seq = 9223372036854775807",
        "UPDATE 数据记录 SET 序号 = 9223372036854775807",
    };
    for (const char* damage : damages) {
        TempRoot root;
        const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
        ASSERT_TRUE(AppendDataRecord(root.Path(), Snapshot(0), "a").Ok);
        ExecSql(file, {damage});
        const DataRecordAppend a = AppendDataRecord(root.Path(), Snapshot(1), "b");
        EXPECT_FALSE(a.Ok) << damage;
        EXPECT_EQ(a.Message, file.string() + "：表“数据记录”的序号已到最大值 9223372036854775807，不能再添加记录；未写入记录")
            << damage;
        EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM 数据记录")[0][0].toInt(), 1);
    }
}

TEST(DataRecords, FullDiskSaysSoInWords)
{
    gl::testing::FullDisk disk;
    // Where the full disk cannot be set up, the test is skipped with the reason and not failed.
    if (!disk.Ready()) GTEST_SKIP() << disk.Reason();
    const DataRecordAppend a = AppendDataRecord(disk.Root(), Snapshot(0), "a");
    EXPECT_FALSE(a.Ok);
    EXPECT_NE(a.Message.find("：磁盘已满（database or disk is full）；未写入记录"), std::string::npos) << a.Message;
    // The failed append must leave something that still reads as an empty store.
    const DataRecordRead read = ReadDataRecords(disk.Root());
    EXPECT_TRUE(read.Ok) << read.Message;
    EXPECT_TRUE(read.Rows.empty());
}

TEST(DataRecordExport, CsvHasAHeaderRowAndEveryStoredValueAtFullPrecision)
{
    TempRoot root;
    // The second stamp holds quotes and a comma, which CSV can carry only inside a quoted field
    // with its quotes doubled; the first needs no quoting.
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(AppendDataRecord(root.Path(), Snapshot(n), n ? "say \"b\", then c" : "2021-04-16 09:05:03.120").Ok);
    const DataRecordRead read = ReadDataRecords(root.Path());
    ASSERT_TRUE(read.Ok) << read.Message;
    const std::filesystem::path file = root.Path() / "导出" / "记录.csv";
    std::filesystem::create_directories(file.parent_path());
    const StoreResult written = ExportDataRecordsCsv(file, read.Rows);
    ASSERT_TRUE(written.Ok) << written.Message;

    const std::string text = gl::testing::ReadBytes(file);
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 byte-order mark first";
    std::vector<std::string> lines;
    // Starts behind the three bytes of the mark. Text after the last CR LF would fail the check
    // below, so the final line must be ended too.
    for (std::size_t at = 3; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u);
    std::string header = "序号,记录时间";
    for (const Source& s : kSources) header += std::string(",") + s.Column;
    EXPECT_EQ(lines[0], header);

    // Each value reads back as the stored double; the speeds as integers.
    for (int n = 0; n < 2; ++n) {
        std::vector<std::string> fields;
        std::string line = lines[static_cast<std::size_t>(n + 1)];
        std::string stamp;
        // The key is digits only and never quoted, so it ends at the first comma.
        const std::string key = line.substr(0, line.find(','));
        line.erase(0, key.size() + 1);
        if (line[0] == '"') {
            std::size_t close = 1;   // the quote that ends the field: not one of a doubled pair
            while (!(line[close] == '"' && line[close + 1] != '"')) close += line[close] == '"' ? 2u : 1u;
            // The stamp keeps its quotes here, to be compared in its written form.
            stamp = line.substr(0, close + 1);
            // Takes away the field and the comma behind it, leaving the 25 values.
            line.erase(0, close + 2);
        } else {
            stamp = line.substr(0, line.find(','));
            line.erase(0, stamp.size() + 1);
        }
        EXPECT_EQ(key, std::to_string(read.Rows[static_cast<std::size_t>(n)].Key));
        EXPECT_EQ(stamp, n ? "\"say \"\"b\"\", then c\"" : "2021-04-16 09:05:03.120");
        std::istringstream values(line);
        std::string v;
        std::size_t column = 0;
        const Plant p = Snapshot(n);
        // Splitting at commas is enough from here on, because the remaining fields are plain
        // numbers.
        while (std::getline(values, v, ',')) {
            // Stops a line with too many fields before kSources is read past its end.
            ASSERT_LT(column, std::size(kSources));
            // Exact equality needs enough digits in the text: up to 17 significant ones for a
            // double to read back unchanged.
            EXPECT_EQ(std::stod(v), Truncated(kSources[column].Column, kSources[column].Get(p)))
                << kSources[column].Column << " " << v;
            ++column;
        }
        // Catches a line that is too short, which the loop alone would accept.
        EXPECT_EQ(column, std::size(kSources));
        // Compared as text, since "1499.0" would pass the numeric check above though the speed is
        // an integer.
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(1499 + n * 1000));
    }
}

TEST(DataRecordExport, AFileThatCannotBeWrittenIsNamedAndAnEarlierOneKept)
{
    TempRoot root;
    const std::vector<DataRecord> rows{TakeDataRecord(Snapshot(0))};
    // The folder is never created, so the file cannot be opened for writing.
    const std::filesystem::path missing = root.Path() / "no such folder" / "x.csv";
    StoreResult r = ExportDataRecordsCsv(missing, rows);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(missing.string()), std::string::npos) << r.Message;
    EXPECT_NE(r.Message.find("未导出数据"), std::string::npos) << r.Message;

    // An empty export still has its header; an export over an earlier file
    // replaces it whole.
    const std::filesystem::path file = root.Path() / "x.csv";
    ASSERT_TRUE(ExportDataRecordsCsv(file, rows).Ok);
    // The second export is shorter than the first, so any rest of the earlier file would stay
    // visible behind it.
    ASSERT_TRUE(ExportDataRecordsCsv(file, {}).Ok);
    const std::string text = gl::testing::ReadBytes(file);
    // The first line end is also the last thing in the file, so no row follows the header.
    EXPECT_EQ(text.find("\r\n"), text.size() - 2) << "only the header row";
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF序号,记录时间,实际转速,", 0), 0u);

    // A folder already bears the name asked for; the export must fail and leave it standing.
    const std::filesystem::path folder = root.Path() / "a folder.csv";
    std::filesystem::create_directories(folder);
    r = ExportDataRecordsCsv(folder, rows);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find(folder.string()), std::string::npos) << r.Message;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
