/*
 * Keeps records in a SQLite file until a caller's send function reports that the server has them.
 * Add writes a record as one row of the waiting table, with either the data values or the wave
 * files filled in; ReadRecord turns such a row back into a PendingRecord for Waiting and Drain.
 * Drain reads, sends and deletes inside one transaction per batch, and moves a record refused on
 * its own into the second table. The object holds only the file path and opens connections per
 * operation. AllColumnList fixes the column order that ReadRecord's numeric indexes rely on.
 */
#include "store/records_queue.h"

#include <string_view>
#include <system_error>

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "core/text.h"
#include "store/connection.h"
#include "store/installation.h"
#include "store/store_table.h"

namespace gl {

namespace fs = std::filesystem;
using store::Column;

namespace {

// Both strings are stored in 种类 and compared again by ReadRecord, so changing either makes rows
// already in a queue file unreadable.
constexpr const char* kKindData = "数据记录";
constexpr const char* kKindWave = "录波记录";

// The columns every queued record has, before its values.
constexpr const char* kMetaColumns[] = {"种类", "记录键", "账号", "工作站", "记录时刻", "记录时间",
                                        "文件名", "波形", "cfg", "dat"};
// Ten names plus the key in column 0 put the first data value at index 11. Adding or reordering a
// name also shifts the fixed indexes in ReadRecord.
constexpr int kValuesFrom = 1 + static_cast<int>(std::size(kMetaColumns));   // after "序号"

QString Id(const char* name) { return store::Quoted(name); }

// Every column after "序号", in order.
QString AllColumnList()
{
    // Drain's INSERT ... SELECT uses this list on both sides, so each value lands in the column of
    // the same name.
    QStringList names;
    for (const char* c : kMetaColumns) names << Id(c);
    for (const Column<DataRecord>& c : DataRecordValueColumns()) names << Id(c.Name);
    return names.join(", ");
}

// AUTOINCREMENT keeps SQLite from reusing a deleted number, so a record added after the queue was
// emptied still sorts behind earlier ones. extra must bring its own leading comma. An existing
// table is left as it is: a new column here does not reach queue files already made.
QString TableDefinition(const char* table, const QString& extra)
{
    return "CREATE TABLE IF NOT EXISTS " + Id(table) + " (" + Id(kDataRecordKeyColumn) +
           " INTEGER PRIMARY KEY AUTOINCREMENT, \"种类\" TEXT NOT NULL, \"记录键\" TEXT NOT NULL, \"账号\" TEXT NOT NULL, "
           "\"工作站\" TEXT NOT NULL, \"记录时刻\" INTEGER NOT NULL, \"记录时间\" TEXT, \"文件名\" TEXT, "
           "\"波形\" BLOB, \"cfg\" BLOB, \"dat\" BLOB, " +
           store::ColumnDefinitions(DataRecordValueColumns()) + extra + ")";
}

// A missing file becomes a typed null, whereas an empty string becomes a zero-length blob;
// ReadRecord's isNull() tests need that difference.
QVariant Blob(const std::optional<std::string>& bytes)
{
    if (!bytes) return QVariant(QMetaType::fromType<QByteArray>());
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

std::string Text(const fs::path& p) { return p.string(); }

// Reads the row the query stands on (序号 first, then every column).
bool ReadRecord(const QSqlQuery& q, PendingRecord& r, std::string& why)
{
    const std::string kind = q.value(1).toString().toStdString();
    r.Meta.Key = q.value(2).toString().toStdString();
    r.Meta.Account = q.value(3).toString().toStdString();
    r.Meta.Workstation = q.value(4).toString().toStdString();
    r.Meta.RecordedAtMs = q.value(5).toLongLong();
    if (kind == kKindData) {
        DataRecord d;
        d.TimeStamp = q.value(6).toString().toStdString();
        // ReadColumns gives the index of a column it could not read, or a negative number if there
        // is none; index 2, for example, is query column 13.
        const int bad = store::ReadColumns(q, kValuesFrom, DataRecordValueColumns(), d);
        if (bad >= 0) {
            const Column<DataRecord>& col = DataRecordValueColumns()[static_cast<std::size_t>(bad)];
            why = FillText(GL_TEXT("第 %1 条待发送记录的%2"),
                           {q.value(0).toString().toStdString(),
                            store::NotOfKind(col.Name, q.value(kValuesFrom + bad), col.Kind())});
            return false;
        }
        r.Content = std::move(d);
        return true;
    }
    if (kind == kKindWave) {
        WaveRecordContent w;
        w.FileName = q.value(7).toString().toStdString();
        w.Text = q.value(8).toByteArray().toStdString();
        if (!q.value(9).isNull()) w.Cfg = q.value(9).toByteArray().toStdString();
        if (!q.value(10).isNull()) w.Dat = q.value(10).toByteArray().toStdString();
        r.Content = std::move(w);
        return true;
    }
    why = FillText(GL_TEXT("第 %1 条待发送记录的种类“%2”无法识别"), {q.value(0).toString().toStdString(), kind});
    return false;
}

// A missing file or table counts as zero with Ok set. That differs from a file that cannot be
// looked at, opened or read, where Message says why.
QueueLength Count(const fs::path& file, const char* table)
{
    QueueLength result;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        result.Ok = !ec;
        if (ec) result.Message = FillText(GL_TEXT("无法查看 %1：%2"), {Text(file), ec.message()});
        return result;
    }
    store::Connection c(file);
    if (!c.IsOpen()) {
        result.Message = FillText(GL_TEXT("无法打开 %1：%2"), {Text(file), c.OpenError()});
        return result;
    }
    // Keeps the table look-up and the count on one state of the file.
    store::Transaction read(c.Db(), store::TransactionKind::Read);
    const store::TableLookup t = store::LookUpTable(c.Db(), table);
    if (!t.Ok) {
        result.Message = FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), t.Message});
        return result;
    }
    if (t.Exists) {
        QSqlQuery q(c.Db());
        if (!q.prepare("SELECT count(*) FROM " + Id(table)) || !q.exec() || !q.next()) {
            result.Message = FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), store::ErrorText(q)});
            return result;
        }
        result.Count = q.value(0).toLongLong();
    }
    result.Ok = true;
    return result;
}

}  // namespace

fs::path RecordsQueuePath(const fs::path& dataRoot) { return DatabaseFolder(dataRoot) / kRecordsQueueFile; }

RecordsQueue::RecordsQueue(fs::path dataRoot) : file_(RecordsQueuePath(dataRoot)) {}

// Turns the record into a row before touching the disk, so a record with unusable values leaves no
// trace there. The folder and both tables are made on demand. Table creation and insert share one
// transaction, and success is returned only after its commit.
StoreResult RecordsQueue::Add(const PendingRecord& record)
{
    auto fail = [&](const std::string& why) { return StoreResult::Failed(why); };
    store::Row row{{"记录键", QString::fromStdString(record.Meta.Key)},
                   {"账号", QString::fromStdString(record.Meta.Account)},
                   {"工作站", QString::fromStdString(record.Meta.Workstation)},
                   {"记录时刻", QVariant::fromValue<qlonglong>(record.Meta.RecordedAtMs)}};
    if (const DataRecord* d = std::get_if<DataRecord>(&record.Content)) {
        row.push_back({"种类", QString::fromUtf8(kKindData)});
        row.push_back({"记录时间", QString::fromStdString(d->TimeStamp)});
        store::AppendFields(row, DataRecordValueColumns(), *d);
        // SQLite turns a NaN into NULL, which could not be read back as the value that was queued;
        // the record is refused here, naming the column.
        if (const store::ColumnValue* bad = store::FirstNonFinite(row))
            return fail(store::NotOfKind(bad->Name, bad->Value, store::ColumnKind::Float));
    } else {
        const WaveRecordContent& w = std::get<WaveRecordContent>(record.Content);
        row.push_back({"种类", QString::fromUtf8(kKindWave)});
        row.push_back({"文件名", QString::fromStdString(w.FileName)});
        row.push_back({"波形", Blob(w.Text)});
        row.push_back({"cfg", Blob(w.Cfg)});
        row.push_back({"dat", Blob(w.Dat)});
    }

    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (ec) return fail(FillText(GL_TEXT("无法创建文件夹 %1：%2"), {Text(file_.parent_path()), ec.message()}));
    store::Connection c(file_);
    if (!c.IsOpen()) return fail(FillText(GL_TEXT("无法打开 %1：%2"), {Text(file_), c.OpenError()}));
    store::Transaction t(c.Db());
    if (!t.Started().Ok) return fail(FillText(GL_TEXT("无法写入 %1：%2"), {Text(file_), t.Started().Message}));
    struct Table {
        const char* Name;
        QString Extra;
        const char* CannotCreate;   // the file, the reason
    };
    // The refused table is made along with the waiting one, since Drain inserts into it without
    // checking that it exists. Its two extra columns hold the server's message and the time of the
    // move.
    for (const Table& table :
         {Table{kRecordsQueueTable, QString(), GL_TEXT("无法在 %1 中创建表“待发送”：%2")},
          Table{kRecordsRefusedTable, QStringLiteral(", \"原因\" TEXT, \"移出时刻\" INTEGER"),
                GL_TEXT("无法在 %1 中创建表“未能发送”：%2")}}) {
        if (StoreResult made = store::Exec(c.Db(), TableDefinition(table.Name, table.Extra)); !made.Ok)
            return fail(FillText(table.CannotCreate, {Text(file_), made.Message}));
    }
    StoreResult written = store::InsertRow(c.Db(), kRecordsQueueTable, row);
    if (written.Ok) written = t.Commit();
    if (!written.Ok) return fail(FillText(GL_TEXT("无法写入 %1：%2"), {Text(file_), written.Message}));
    return StoreResult::Done();
}

QueueLength RecordsQueue::Length() const { return Count(file_, kRecordsQueueTable); }

QueueLength RecordsQueue::RefusedLength() const { return Count(file_, kRecordsRefusedTable); }

RecordsQueue::Peek RecordsQueue::Waiting() const
{
    Peek result;
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        result.Ok = true;
        return result;
    }
    store::Connection c(file_);
    if (!c.IsOpen()) {
        result.Message = FillText(GL_TEXT("无法打开 %1：%2"), {Text(file_), c.OpenError()});
        return result;
    }
    store::Transaction read(c.Db(), store::TransactionKind::Read);
    const store::TableLookup t = store::LookUpTable(c.Db(), kRecordsQueueTable);
    if (!t.Ok || !t.Exists) {
        result.Ok = t.Ok;
        result.Message = t.Message;
        return result;
    }
    QSqlQuery q(c.Db());
    q.setForwardOnly(true);
    if (!q.prepare("SELECT " + Id(kDataRecordKeyColumn) + ", " + AllColumnList() + " FROM " + Id(kRecordsQueueTable) +
                   " ORDER BY " + Id(kDataRecordKeyColumn)) ||
        !q.exec()) {
        result.Message = FillText(GL_TEXT("无法读取 %1：%2"), {Text(file_), store::ErrorText(q)});
        return result;
    }
    while (q.next()) {
        PendingRecord r;
        std::string why;
        if (!ReadRecord(q, r, why)) {
            result.Message = Text(file_) + "：" + why;
            // An unreadable row fails the whole call, so the rows read before it are dropped
            // instead of passing for the full list.
            result.Records.clear();
            return result;
        }
        result.Records.push_back(std::move(r));
    }
    result.Ok = true;
    return result;
}

// Works through batches, each in its own transaction that covers the read, the send and the
// delete. Take batchSize 50 and three records of which the second is bad: all three are refused
// together, the first goes alone, the second is refused alone and moved aside, then the size
// returns to 50 and the third goes. The result is Sent 2, Refused 1.
QueueDrain RecordsQueue::Drain(const Sender& send, int batchSize)
{
    QueueDrain result;
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        result.Ok = !ec;
        return result;
    }
    // Ok follows from the message alone: an empty text means the queue was worked off, so a
    // failure has to pass one. Sent and Refused keep what earlier batches committed.
    auto finish = [&](std::string message) {
        result.Message = std::move(message);
        const QueueLength left = Length();
        result.Left = left.Count;
        result.Ok = result.Message.empty();
        return result;
    };
    // In SQLite LIMIT 0 selects nothing and a negative LIMIT everything, so the size is at least
    // 1.
    int batch = std::max(batchSize, 1);
    store::Connection c(file_);
    if (!c.IsOpen()) return finish(FillText(GL_TEXT("无法打开 %1：%2"), {Text(file_), c.OpenError()}));
    QSqlDatabase& db = c.Db();
    for (;;) {
        store::Transaction t(db);   // the queue's write lock, for this batch
        if (!t.Started().Ok) return finish(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file_), t.Started().Message}));
        const store::TableLookup table = store::LookUpTable(db, kRecordsQueueTable);
        if (!table.Ok) return finish(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file_), table.Message}));
        if (!table.Exists) return finish({});

        std::vector<PendingRecord> records;
        // Key of the last row read. With ascending keys and the write lock held, the rows up to it
        // are exactly this batch, which is what the delete relies on.
        qlonglong last = 0;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare("SELECT " + Id(kDataRecordKeyColumn) + ", " + AllColumnList() + " FROM " +
                           Id(kRecordsQueueTable) + " ORDER BY " + Id(kDataRecordKeyColumn) + " LIMIT ?"))
                return finish(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file_), store::ErrorText(q)}));
            q.addBindValue(batch);
            if (!q.exec()) return finish(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file_), store::ErrorText(q)}));
            while (q.next()) {
                PendingRecord r;
                std::string why;
                if (!ReadRecord(q, r, why)) return finish(Text(file_) + "：" + why);
                last = q.value(0).toLongLong();
                records.push_back(std::move(r));
            }
        }
        if (records.empty()) return finish({});

        const ServerSend sent = send(records);
        if (sent.Ok) {
            QSqlQuery remove(db);
            if (!remove.prepare("DELETE FROM " + Id(kRecordsQueueTable) + " WHERE " + Id(kDataRecordKeyColumn) + " <= ?"))
                return finish(FillText(GL_TEXT("无法更新 %1：%2"), {Text(file_), store::ErrorText(remove)}));
            remove.addBindValue(last);
            if (!remove.exec()) return finish(FillText(GL_TEXT("无法更新 %1：%2"), {Text(file_), store::ErrorText(remove)}));
            remove.finish();
            // Should this fail, the records stay and go again: the server
            // keeps one row per key.
            if (StoreResult done = t.Commit(); !done.Ok)
                return finish(FillText(GL_TEXT("无法更新 %1：%2"), {Text(file_), done.Message}));
            result.Sent += static_cast<int64_t>(records.size());
            continue;
        }
        if (!sent.RecordRefused) return finish(sent.Message);
        // A refused batch does not say which record was at fault. The transaction ends
        // uncommitted, and the next rounds take one record each until the bad one is refused
        // alone.
        if (records.size() > 1) {
            batch = 1;   // find the record at fault
            continue;
        }
        // One record the server will never take: aside with the reason.
        QSqlQuery move(db);
        // The copy gets a number of its own in the refused table. Insert and delete share a
        // transaction, so the record ends up in exactly one of the two tables.
        if (!move.prepare("INSERT INTO " + Id(kRecordsRefusedTable) + " (" + AllColumnList() +
                          ", \"原因\", \"移出时刻\") SELECT " + AllColumnList() + ", ?, ? FROM " +
                          Id(kRecordsQueueTable) + " WHERE " + Id(kDataRecordKeyColumn) + " = ?"))
            return finish(FillText(GL_TEXT("无法更新 %1：%2"), {Text(file_), store::ErrorText(move)}));
        move.addBindValue(QString::fromStdString(sent.Message));
        move.addBindValue(QDateTime::currentMSecsSinceEpoch());
        move.addBindValue(last);
        QSqlQuery remove(db);
        if (!move.exec() ||
            !remove.prepare("DELETE FROM " + Id(kRecordsQueueTable) + " WHERE " + Id(kDataRecordKeyColumn) + " = ?"))
            return finish(FillText(GL_TEXT("无法更新 %1：%2"),
                                   {Text(file_), store::ErrorText(move.lastError().isValid() ? move : remove)}));
        remove.addBindValue(last);
        if (!remove.exec()) return finish(FillText(GL_TEXT("无法更新 %1：%2"), {Text(file_), store::ErrorText(remove)}));
        move.finish();
        remove.finish();
        if (StoreResult done = t.Commit(); !done.Ok)
            return finish(FillText(GL_TEXT("无法更新 %1：%2"), {Text(file_), done.Message}));
        ++result.Refused;
        result.RefusedKeys.push_back(records.front().Meta.Key);
        result.RefusedWhy = sent.Message;
        batch = std::max(batchSize, 1);
    }
}

}  // namespace gl
