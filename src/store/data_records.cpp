/*
 * Stores snapshots of the plant as rows of one SQLite table and reads them back. kRecordColumns
 * ties each value column's name to a DataRecord member; table creation, inserting, reading and the
 * accessors the export uses all go through it, while key and time stamp are handled apart.
 * Appending checks the values, makes the folder, opens its own connection and does the rest in one
 * write transaction; reading checks and fetches in one read transaction. No connection outlives a
 * call, so what calls share is the file under root.
 */
#include "store/data_records.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string_view>
#include <system_error>
#include <variant>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "core/text.h"
#include "store/connection.h"
#include "store/installation.h"
#include "store/store_table.h"

namespace gl {

namespace fs = std::filesystem;
using store::Column;

// The messages name the table and its columns as they are written in the file.
static_assert(std::string_view(kDataRecordTable) == "数据记录");
static_assert(std::string_view(kDataRecordKeyColumn) == "序号");
static_assert(std::string_view(kDataRecordTimeColumn) == "记录时间");

namespace {

// The 25 columns of a record, in the order they are set.
constexpr Column<DataRecord> kRecordColumns[] = {
    {"实际转速", &DataRecord::GeneratorSpeed},
    {"给定转速", &DataRecord::SpeedSetpoint},
    {"功角", &DataRecord::PowerAngle},
    {"调速运行方式", &DataRecord::GovernorRunMode},
    {"电枢电压", &DataRecord::MotorArmatureVoltage},
    {"电枢电流", &DataRecord::MotorArmatureCurrent},
    {"励磁运行方式", &DataRecord::ExcitationRunMode},
    {"机端电压", &DataRecord::GeneratorVoltage},
    {"机端给定电压", &DataRecord::VoltageSetpoint},
    {"励磁电压", &DataRecord::FieldVoltage},
    {"励磁电流", &DataRecord::FieldCurrent},
    {"给定励磁电流", &DataRecord::FieldCurrentSetpoint},
    {"定子电流", &DataRecord::StatorCurrent},
    {"有功功率", &DataRecord::ActivePower},
    {"无功功率", &DataRecord::ReactivePower},
    {"控制角", &DataRecord::ControlAngle},
    {"功率因数", &DataRecord::PowerFactor},
    {"频率", &DataRecord::GeneratorFrequency},
    {"CS", &DataRecord::ControlSignal},
    {"机端侧电压", &DataRecord::UG},
    {"机端侧频率", &DataRecord::FG},
    {"系统侧电压", &DataRecord::US},
    {"系统侧频率", &DataRecord::FS},
    {"频差", &DataRecord::FD},
    {"压差", &DataRecord::UD},
};
constexpr std::span<const Column<DataRecord>> kColumns{kRecordColumns};
// Callers loop up to kDataRecordColumnCount, so a column added to the list above needs that
// constant raised with it.
static_assert(std::size(kRecordColumns) == kDataRecordColumnCount);

// Truncation toward zero; a value beyond the integer range (or not a number)
// is pinned instead of being undefined.
int TruncatedSpeed(double v)
{
    // Must come first: every comparison with NaN is false, so it would pass both limits below and
    // reach the cast. Otherwise 1499.9 gives 1499, -0.5 gives 0 and 3e9 gives 2147483647.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string Text(const fs::path& file) { return file.string(); }

}  // namespace

std::span<const Column<DataRecord>> DataRecordValueColumns() { return kColumns; }

// column counts from 0 in the order of kRecordColumns and must stay below kDataRecordColumnCount;
// the span does not check it. The same holds for DataRecordValue.
const char* DataRecordColumnName(int column) { return kColumns[static_cast<std::size_t>(column)].Name; }

double DataRecordValue(const DataRecord& record, int column)
{
    // Field is a variant of member pointers; visit picks the one held, reads that member from the
    // record and widens it, so callers get a double whatever the member's type. An int converts
    // exactly.
    return std::visit([&](auto field) { return static_cast<double>(record.*field); },
                      kColumns[static_cast<std::size_t>(column)].Field);
}

// Copies the plant's present values; only the two speeds are truncated to whole numbers. Key and
// TimeStamp are not set here: the caller supplies the stamp, the table the key.
DataRecord TakeDataRecord(const Plant& p)
{
    DataRecord r;
    r.GeneratorSpeed = TruncatedSpeed(p.GeneratorSpeed);
    r.SpeedSetpoint = TruncatedSpeed(p.TsRun.SpeedSetpoint);
    r.PowerAngle = p.TsRun.PowerAngle;
    r.GovernorRunMode = p.TsParam.RunMode;
    r.MotorArmatureVoltage = p.MotorArmatureVoltage;
    r.MotorArmatureCurrent = p.MotorArmatureCurrent;
    r.ExcitationRunMode = p.LcParam.RunMode;
    r.GeneratorVoltage = p.GeneratorVoltage;
    r.VoltageSetpoint = p.LcRun.VoltageSetpoint;
    r.FieldVoltage = p.FieldVoltage;
    r.FieldCurrent = p.FieldCurrent;
    r.FieldCurrentSetpoint = p.LcRun.FieldCurrentSetpoint;
    r.StatorCurrent = p.StatorCurrent;
    r.ActivePower = p.ActivePower;
    r.ReactivePower = p.ReactivePower;
    r.ControlAngle = p.LcRun.ControlAngle;
    r.PowerFactor = p.PowerFactor;
    r.GeneratorFrequency = p.GeneratorFrequency;
    r.ControlSignal = p.LcRun.ControlSignal;
    r.UG = p.TqRun.UG;
    r.FG = p.TqRun.FG;
    r.US = p.TqRun.US;
    r.FS = p.TqRun.FS;
    r.FD = p.TqRun.FD;
    r.UD = p.TqRun.UD;
    return r;
}

// Zero-padded to fixed width, so for four-digit years the stamps sort as text in time order: 5
// March 2024, 9:07:02 and 45 ms gives "2024-03-05 09:07:02.045". CurrentDataRecordTimeStamp writes
// the same layout from the local clock.
std::string DataRecordTimeStamp(const DATETIME& c)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.Year, c.Month, c.Day, c.Hour, c.Minute,
                  c.Second, c.Millisecond);
    return text;
}

std::string CurrentDataRecordTimeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

fs::path DataRecordPath(const fs::path& root) { return DatabaseFolder(root) / kDataRecordFile; }

DataRecordAppend AppendDataRecord(const fs::path& root, const Plant& p, const std::string& timeStamp)
{
    DataRecord r = TakeDataRecord(p);
    r.TimeStamp = timeStamp;
    return AppendDataRecord(root, r);
}

namespace {

// Makes the table when it is missing and gives a table made elsewhere
// without a time stamp its time column; a table lacking one of the 25 columns
// is refused. The whole message, or Ok.
StoreResult PrepareTable(QSqlDatabase& db, const fs::path& file)
{
    // Runs inside the caller's write transaction, so no other writer can make or alter the table
    // between the lookup and the change, and a later failure undoes the change too.
    const QString table = store::Quoted(kDataRecordTable);
    const QString time = store::Quoted(kDataRecordTimeColumn);
    const store::TableLookup t = store::LookUpTable(db, kDataRecordTable);
    if (!t.Ok) return StoreResult::Failed(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), t.Message}));
    if (!t.Exists) {
        const StoreResult made = store::Exec(db, "CREATE TABLE " + table + " (" + store::Quoted(kDataRecordKeyColumn) +
                                                     " INTEGER PRIMARY KEY AUTOINCREMENT, " + time + " TEXT, " +
                                                     store::ColumnDefinitions(kColumns) + ")");
        if (!made.Ok)
            return StoreResult::Failed(FillText(GL_TEXT("无法在 %1 中创建表“数据记录”：%2"), {Text(file), made.Message}));
        return made;
    }
    // Checked before the ALTER below, so a table of another shape is refused without being
    // touched.
    if (const char* missing = store::FirstMissingColumn(t, kColumns))
        return StoreResult::Failed(
            FillText(GL_TEXT("%1：表“数据记录”中没有列“%2”"), {Text(file), missing}));
    if (!store::HasColumn(t, kDataRecordTimeColumn)) {
        // Its rows keep an empty stamp.
        const StoreResult added = store::Exec(db, "ALTER TABLE " + table + " ADD COLUMN " + time + " TEXT");
        if (!added.Ok)
            return StoreResult::Failed(FillText(GL_TEXT("无法在 %1 中添加列“记录时间”：%2"), {Text(file), added.Message}));
    }
    return StoreResult::Done();
}

// Whether the table's key has reached the largest integer, so that no row
// can be added whatever room the disk has (the engine then says "database
// or disk is full").
bool KeyExhausted(QSqlDatabase& db)
{
    constexpr qlonglong kLargest = std::numeric_limits<qlonglong>::max();
    auto isLargest = [&](QSqlQuery& q) {
        // max(rowid) of an empty table is one row holding NULL, hence the null test; a query that
        // fails or finds no row also counts as not exhausted.
        return q.exec() && q.next() && !q.value(0).isNull() && q.value(0).toLongLong() == kLargest;
    };
    QSqlQuery last(db);
    if (last.prepare("SELECT max(rowid) FROM " + store::Quoted(kDataRecordTable)) && isLargest(last)) return true;
    // The table's own key counter (AUTOINCREMENT) never gives a number
    // twice, even when the row that had it is gone.
    QSqlQuery counter(db);
    // sqlite_sequence exists only once some table in the file uses AUTOINCREMENT. Without it
    // prepare fails, and the key is not the reason the insert failed.
    if (!counter.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"))) return false;
    counter.addBindValue(QString::fromUtf8(kDataRecordTable));
    return isLargest(counter);
}

}  // namespace

// Each failure returns through fail before the commit, so leaving the scope rolls back the row
// along with any table or column PrepareTable made.
DataRecordAppend AppendDataRecord(const fs::path& root, const DataRecord& record)
{
    DataRecordAppend result;
    const fs::path file = DataRecordPath(root);
    auto fail = [&](const std::string& why) {
        result.Key = 0;
        result.Message = FillText(GL_TEXT("%1；未写入记录"), {why});
        return result;
    };
    // record.Key is left out of the row; the engine assigns the key and InsertRow hands it back.
    store::Row row{{kDataRecordTimeColumn, QString::fromStdString(record.TimeStamp)}};
    store::AppendFields(row, kColumns, record);
    // Tested before the folder or file is made, so a record with NaN or infinity leaves nothing on
    // disk.
    if (const store::ColumnValue* bad = store::FirstNonFinite(row))
        return fail(FillText(GL_TEXT("%1：%2"),
                             {Text(file), store::NotOfKind(bad->Name, bad->Value, store::ColumnKind::Float)}));

    std::error_code ec;
    // The engine creates a missing file but not its folder. A folder that is already there is no
    // error.
    fs::create_directories(file.parent_path(), ec);
    if (ec) return fail(FillText(GL_TEXT("无法创建文件夹 %1：%2"), {Text(file.parent_path()), ec.message()}));

    store::Connection c(file);
    if (!c.IsOpen()) return fail(FillText(GL_TEXT("无法打开 %1：%2"), {Text(file), c.OpenError()}));
    QSqlDatabase& db = c.Db();
    // Declared after the connection and so destroyed before it: a rollback still finds the
    // database open.
    store::Transaction t(db);   // waits its turn while another program writes
    if (!t.Started().Ok) return fail(FillText(GL_TEXT("无法写入 %1：%2"), {Text(file), t.Started().Message}));

    if (StoreResult prepared = PrepareTable(db, file); !prepared.Ok) return fail(prepared.Message);
    qlonglong key = 0;
    StoreResult written = store::InsertRow(db, kDataRecordTable, row, &key);
    // Asked only after a failed insert, to replace the engine's misleading "full" message with the
    // real cause; any other failure keeps the engine's words below.
    if (!written.Ok && KeyExhausted(db))
        return fail(FillText(GL_TEXT("%1：表“数据记录”的序号已到最大值 %2，不能再添加记录"),
                             {Text(file), std::to_string(std::numeric_limits<qlonglong>::max())}));
    if (written.Ok) written = t.Commit();
    if (!written.Ok) return fail(FillText(GL_TEXT("无法写入 %1：%2"), {Text(file), written.Message}));
    // The key is handed out only after the commit, since until then the row could still be rolled
    // back.
    result.Key = key;
    result.Ok = true;
    return result;
}

DataRecordRead ReadDataRecords(const fs::path& root)
{
    DataRecordRead result;
    const fs::path file = DataRecordPath(root);
    auto fail = [&](const std::string& why) {
        result.Message = why;
        return result;
    };
    auto done = [&] {
        result.Ok = true;
        return result;
    };
    std::error_code ec;
    // A file that is merely absent sets no error; ec means its state could not be found out, such
    // as a folder that may not be searched.
    const bool exists = fs::exists(file, ec);
    if (ec) return fail(FillText(GL_TEXT("无法查看 %1 是否存在：%2"), {Text(file), ec.message()}));
    // No file yet means no records, which is a success. Returning before the connection matters,
    // as opening read-write would create an empty file.
    if (!exists) return done();

    store::Connection c(file);
    if (!c.IsOpen()) return fail(FillText(GL_TEXT("无法打开 %1：%2"), {Text(file), c.OpenError()}));
    // The columns are checked and read in one transaction, so the table
    // cannot change in between.
    store::Transaction read(c.Db(), store::TransactionKind::Read);
    if (!read.Started().Ok) return fail(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), read.Started().Message}));
    const store::TableLookup t = store::LookUpTable(c.Db(), kDataRecordTable);
    if (!t.Ok) return fail(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), t.Message}));
    if (!t.Exists) return done();
    if (const char* missing = store::FirstMissingColumn(t, kColumns))
        return fail(FillText(GL_TEXT("%1：表“数据记录”中没有列“%2”"), {Text(file), missing}));

    // NULL takes the place of a missing time column, so the positions stay fixed: 0 the key, 1 the
    // stamp, 2 onward the values.
    const QString time = store::HasColumn(t, kDataRecordTimeColumn)
                             ? store::ColumnOf(kDataRecordTable, kDataRecordTimeColumn)
                             : QStringLiteral("NULL");
    QSqlQuery q(c.Db());
    q.setForwardOnly(true);
    if (!q.prepare("SELECT rowid, " + time + ", " + store::ColumnList(kDataRecordTable, kColumns) + " FROM " +
                   store::Quoted(kDataRecordTable) + " ORDER BY rowid") ||
        !q.exec())
        return fail(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), store::ErrorText(q)}));
    // Collected apart from result, so a failure halfway through returns no partial list.
    std::vector<DataRecord> rows;
    while (q.next()) {
        DataRecord r;
        r.Key = q.value(0).toLongLong();
        const QVariant stamp = q.value(1);
        if (!stamp.isNull()) r.TimeStamp = stamp.toString().toStdString();
        // Returns the index of the first value of the wrong kind, or a negative number when all
        // fit. Index 3 is 调速运行方式, found at query position 2 + 3 = 5.
        const int bad = store::ReadColumns(q, 2, kColumns, r);
        if (bad >= 0) {
            const store::Column<DataRecord>& col = kColumns[static_cast<std::size_t>(bad)];
            return fail(FillText(GL_TEXT("%1：第 %2 条记录的%3"),
                                 {Text(file), std::to_string(r.Key),
                                  store::NotOfKind(col.Name, q.value(2 + bad), col.Kind())}));
        }
        rows.push_back(std::move(r));
    }
    // next() returns false at the end and on an error alike; only lastError tells a complete read
    // from one cut short.
    if (q.lastError().isValid()) return fail(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), store::ErrorText(q)}));
    result.Rows = std::move(rows);
    return done();
}

}  // namespace gl
