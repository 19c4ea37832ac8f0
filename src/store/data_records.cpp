#include "store/data_records.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <system_error>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "store/installation.h"
#include "store/store_table.h"

namespace gl {

namespace fs = std::filesystem;
using store::Column;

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

// Truncation toward zero; a value beyond the integer range (or not a number)
// is pinned instead of being undefined.
int TruncatedSpeed(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool Has(const std::vector<std::string>& columns, const char* name)
{
    for (const std::string& c : columns)
        if (c == name) return true;
    return false;
}

std::string Text(const fs::path& file) { return file.string(); }

}  // namespace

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

DataRecordAppend AppendDataRecord(const fs::path& root, const DataRecord& record)
{
    DataRecordAppend result;
    const fs::path file = DataRecordPath(root);
    auto fail = [&](const std::string& why) {
        result.Message = why + "；未写入记录";
        return result;
    };
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return fail("无法创建文件夹 " + Text(file.parent_path()) + "：" + ec.message());

    store::Connection c(file);
    if (!c.IsOpen()) return fail("无法打开 " + Text(file) + "：" + c.OpenError());
    QSqlDatabase& db = c.Db();
    if (!db.transaction()) return fail("无法写入 " + Text(file) + "：" + store::ErrorText(db));

    std::string error;
    {
        const QString table = store::Quoted(kDataRecordTable);
        const QString time = store::Quoted(kDataRecordTimeColumn);
        QSqlQuery schema(db);
        QSqlQuery insert(db);
        const store::TableLookup t = store::LookUpTable(db, kDataRecordTable);
        if (!t.Ok) {
            error = "无法读取 " + Text(file) + "：" + t.Error;
        } else if (!t.Exists) {
            if (!schema.prepare("CREATE TABLE " + table + " (" + store::Quoted(kDataRecordKeyColumn) +
                                " INTEGER PRIMARY KEY AUTOINCREMENT, " + time + " TEXT, " +
                                store::ColumnDefinitions(kColumns) + ")") ||
                !schema.exec())
                error = "无法在 " + Text(file) + " 中创建表“" + std::string(kDataRecordTable) + "”：" + store::ErrorText(schema);
        } else if (const char* missing = store::FirstMissingColumn(kColumns, t.Columns)) {
            error = Text(file) + "：表“" + kDataRecordTable + "”中没有列“" + missing + "”";
        } else if (!Has(t.Columns, kDataRecordTimeColumn)) {
            // A table made elsewhere without a time stamp gets one; its rows keep an empty stamp.
            if (!schema.prepare("ALTER TABLE " + table + " ADD COLUMN " + time + " TEXT") || !schema.exec())
                error = "无法在 " + Text(file) + " 中添加列“" + std::string(kDataRecordTimeColumn) +
                        "”：" + store::ErrorText(schema);
        }

        if (error.empty()) {
            QString marks = "?";
            for (std::size_t i = 0; i < kColumns.size(); ++i) marks += ", ?";
            if (!insert.prepare("INSERT INTO " + table + " (" + time + ", " + store::ColumnList(kColumns) +
                                ") VALUES (" + marks + ")")) {
                error = "无法写入 " + Text(file) + "：" + store::ErrorText(insert);
            } else {
                insert.addBindValue(QString::fromStdString(record.TimeStamp));
                store::BindColumns(insert, kColumns, record);
                if (!insert.exec()) error = "无法写入 " + Text(file) + "：" + store::ErrorText(insert);
                else result.Key = insert.lastInsertId().toLongLong();
            }
        }
        schema.finish();
        insert.finish();
    }
    if (error.empty() && !db.commit()) error = "无法写入 " + Text(file) + "：" + store::ErrorText(db);
    if (!error.empty()) {
        db.rollback();
        result.Key = 0;
        return fail(error);
    }
    result.Ok = true;
    return result;
}

DataRecordRead ReadDataRecords(const fs::path& root)
{
    DataRecordRead result;
    const fs::path file = DataRecordPath(root);
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) {
        result.Message = "无法查看 " + Text(file) + " 是否存在：" + ec.message();
        return result;
    }
    if (!exists) {
        result.Ok = true;
        return result;
    }

    store::Connection c(file);
    if (!c.IsOpen()) {
        result.Message = "无法打开 " + Text(file) + "：" + c.OpenError();
        return result;
    }
    const store::TableLookup t = store::LookUpTable(c.Db(), kDataRecordTable);
    if (!t.Ok) {
        result.Message = "无法读取 " + Text(file) + "：" + t.Error;
        return result;
    }
    if (!t.Exists) {
        result.Ok = true;
        return result;
    }
    if (const char* missing = store::FirstMissingColumn(kColumns, t.Columns)) {
        result.Message = Text(file) + "：表“" + kDataRecordTable + "”中没有列“" + missing + "”";
        return result;
    }

    const QString time = Has(t.Columns, kDataRecordTimeColumn) ? store::Quoted(kDataRecordTimeColumn) : "NULL";
    QSqlQuery q(c.Db());
    q.setForwardOnly(true);
    if (!q.prepare("SELECT rowid, " + time + ", " + store::ColumnList(kColumns) + " FROM " +
                   store::Quoted(kDataRecordTable) + " ORDER BY rowid") ||
        !q.exec()) {
        result.Message = "无法读取 " + Text(file) + "：" + store::ErrorText(q);
        return result;
    }
    std::vector<DataRecord> rows;
    while (q.next()) {
        DataRecord r;
        r.Key = q.value(0).toLongLong();
        const QVariant stamp = q.value(1);
        if (!stamp.isNull()) r.TimeStamp = stamp.toString().toStdString();
        const int bad = store::ReadColumns(q, 2, kColumns, r);
        if (bad >= 0) {
            result.Message = Text(file) + "：第 " + std::to_string(r.Key) + " 条记录的列“" +
                             kColumns[static_cast<std::size_t>(bad)].Name + "”的值为 " +
                             store::DescribeValue(q.value(2 + bad)) + "，不是" +
                             store::KindText(kColumns[static_cast<std::size_t>(bad)].Kind());
            return result;
        }
        rows.push_back(std::move(r));
    }
    if (q.lastError().isValid()) {
        result.Message = "无法读取 " + Text(file) + "：" + store::ErrorText(q);
        return result;
    }
    result.Ok = true;
    result.Rows = std::move(rows);
    return result;
}

}  // namespace gl
