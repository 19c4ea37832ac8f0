/*
 * Loads and saves the settings of the four devices, each in an SQLite file of its own under the
 * database folder. A DeviceStore constant describes each device, and the templates LoadDevice and
 * SaveDevice do the same work for all four from it. Both look for the file first, have CreateStore
 * make it when it is absent, and otherwise open it and work on the table's first row inside a
 * transaction. A load writes its result into the Plant, while a save reads the Plant and leaves it
 * alone. Outcomes and messages are gathered per device, so one device's failure does not stop the
 * others.
 */
#include "store/settings_store.h"

#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/text.h"
#include "excitation/settings.h"
#include "governor/settings.h"
#include "protection/settings.h"
#include "sim/factory_settings.h"
#include "store/connection.h"
#include "store/installation.h"
#include "store/store_table.h"
#include "synchronizer/settings.h"

namespace gl {

namespace fs = std::filesystem;
using store::Column;

namespace {

// One device's store: its file, its settings table (which gives the columns,
// in their order) and where its record lives.
template <class Record>
struct DeviceStore {
    // Copied into the result, so a caller can tell which device an outcome belongs to.
    SettingsDevice Device;
    // File name only; the load and save join it to the database folder they are given.
    const char* File;
    // The device's own sentences: the reason (%1) with what became of its
    // settings.
    const char* RunsOnFactory;         // loading failed: the factory settings are in use
    const char* KeepsSettings;         // the store holds no row (%1 the file)
    const char* NotSaved;              // saving failed
    // Kept as a function and called at each load or save, so the constants below can be constexpr
    // without building a table.
    SettingsTable<Record> (*Table)();
    // Pointer to the Plant member holding this device's settings: p.*d.Settings reads or replaces
    // the whole record, which is how one template serves four record types.
    Record Plant::*Settings;
    // Supplies the values for a missing store and the fallback when a load fails.
    Record (*Factory)();
};

// A further device needs a constant like this one, a case in SettingsStoreFileName, and a slot in
// both LoadAllSettings and SaveAllSettings.
constexpr DeviceStore<T_TSPARAM> kGovernorStore{SettingsDevice::Governor,
                                                "调速装置.db",
                                                GL_TEXT("%1；调速装置使用出厂参数运行"),
                                                GL_TEXT("%1：表“参数设定”中没有记录；调速装置保持现有参数"),
                                                GL_TEXT("%1；调速装置参数未保存"),
                                                TsSettings,
                                                &Plant::TsParam,
                                                FactoryGovernorSettings};
constexpr DeviceStore<T_LCPARAM> kExcitationStore{SettingsDevice::Excitation,
                                                  "励磁装置.db",
                                                  GL_TEXT("%1；励磁装置使用出厂参数运行"),
                                                  GL_TEXT("%1：表“参数设定”中没有记录；励磁装置保持现有参数"),
                                                  GL_TEXT("%1；励磁装置参数未保存"),
                                                  LcSettings,
                                                  &Plant::LcParam,
                                                  FactoryExcitationSettings};
constexpr DeviceStore<T_TQPARAM> kSynchronizerStore{SettingsDevice::Synchronizer,
                                                    "同期装置.db",
                                                    GL_TEXT("%1；同期装置使用出厂参数运行"),
                                                    GL_TEXT("%1：表“参数设定”中没有记录；同期装置保持现有参数"),
                                                    GL_TEXT("%1；同期装置参数未保存"),
                                                    TqSettings,
                                                    &Plant::TqParam,
                                                    FactorySynchronizerSettings};
constexpr DeviceStore<T_BHPARAM> kProtectionStore{SettingsDevice::Protection,
                                                  "保护装置.db",
                                                  GL_TEXT("%1；保护装置使用出厂参数运行"),
                                                  GL_TEXT("%1：表“参数设定”中没有记录；保护装置保持现有参数"),
                                                  GL_TEXT("%1；保护装置参数未保存"),
                                                  BhSettings,
                                                  &Plant::BhParam,
                                                  FactoryProtectionSettings};

// The messages name the table as it is written in the file.
static_assert(std::string_view(kSettingsTable) == "参数设定");

std::string Text(const fs::path& file) { return file.string(); }

// Created and AlreadyThere are kept apart because a store made by another program may hold other
// values, so the caller has to open it and go on as usual.
enum class Creation {
    Created,        // the store is there now, holding the row
    AlreadyThere,   // another program made it meanwhile: use it as any existing store
    Failed,         // nothing was made
};

// Starts as Failed, so success has to be stated explicitly.
struct CreateResult {
    Creation Outcome = Creation::Failed;
    std::string Message;   // Failed: why, naming the file
};

// Makes a missing store holding row, whole or not at all: it is written
// under a name of its own beside the store and then linked in under the
// store's name, which fails if that name is taken. So nobody ever finds a
// store half made, a failure leaves no file behind, and of two programs
// making the same store at once one makes it and the other finds it there.
template <class Record>
CreateResult CreateStore(const fs::path& file, std::span<const Column<Record>> columns, const store::Row& row)
{
    auto failed = [&](const std::string& why) {
        return CreateResult{Creation::Failed, FillText(GL_TEXT("无法创建 %1：%2"), {Text(file), why})};
    };
    // A folder that already exists sets no error here, so this is harmless on every later call.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return {Creation::Failed,
                FillText(GL_TEXT("无法创建文件夹 %1：%2"), {Text(file.parent_path()), ec.message()})};

    // The Id128 form is 32 hexadecimal digits without braces or dashes, so it can go into a file
    // name as it is. The name comes out as the store's file name, a dash, the digits and ".new",
    // and two programs at work together do not write to the same file.
    const std::string unique = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    const fs::path made = file.parent_path() / (file.filename().string() + "-" + unique + ".new");
    // Also removes the rollback journal SQLite may leave beside the database. Errors are dropped
    // because a leftover must not hide the real reason or turn a finished store into a failure.
    auto removeMade = [&] {
        std::error_code ignored;
        fs::remove(made, ignored);
        fs::remove(made.string() + "-journal", ignored);
    };
    StoreResult written;
    {
        // The block ends the transaction and then the connection before the file is linked,
        // renamed or removed below; the finished file must not be given its final name while it is
        // still being written.
        store::Connection c(made);
        if (!c.IsOpen()) {
            removeMade();
            return failed(c.OpenError());
        }
        store::Transaction t(c.Db());
        // Each later step runs only if the one before it succeeded, so written ends up holding the
        // first error or the result of the commit.
        written = t.Started();
        if (written.Ok)
            written = store::Exec(c.Db(), "CREATE TABLE " + store::Quoted(kSettingsTable) + " (" +
                                              store::ColumnDefinitions(columns) + ")");
        if (written.Ok) written = store::InsertRow(c.Db(), kSettingsTable, row);
        if (written.Ok) written = t.Commit();
    }
    if (!written.Ok) {
        removeMade();
        return failed(written.Message);
    }

    // The link fails when the name is taken: the store was made meanwhile.
    std::error_code linked;
    // After this the file has two names for the same content, so removing the temporary name below
    // leaves the store in place.
    fs::create_hard_link(made, file, linked);
    if (linked && linked != std::errc::file_exists) {
        // A file system without hard links: what is left is a rename, which
        // would replace a store made in the instant since the look.
        std::error_code look;
        const bool there = fs::exists(file, look);
        // Three cases meet here. If the look itself failed, its error is reported and no rename is
        // tried. If the name is free, the rename decides. If the name is taken, control falls
        // through with linked still set, which gives AlreadyThere.
        if (look || !there) {
            std::error_code renamed = look;
            if (!look) fs::rename(made, file, renamed);
            if (!renamed) return {Creation::Created, {}};
            removeMade();
            return failed(renamed.message());
        }
    }
    removeMade();
    // An error still held in linked at this point means the store's name was found taken, either
    // by the link or by the look after it.
    return {linked ? Creation::AlreadyThere : Creation::Created, {}};
}

// Checks, in the connection's transaction, that the store's table has
// every column.
template <class Record>
StoreResult CheckTable(QSqlDatabase& db, const fs::path& file, std::span<const Column<Record>> columns)
{
    // A lookup that fails and a table that is absent are separate cases with separate messages, so
    // the first must be tested before Exists means anything.
    const store::TableLookup t = store::LookUpTable(db, kSettingsTable);
    if (!t.Ok) return StoreResult::Failed(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), t.Message}));
    if (!t.Exists) return StoreResult::Failed(FillText(GL_TEXT("%1 中没有表“参数设定”"), {Text(file)}));
    if (const char* missing = store::FirstMissingColumn(t, columns))
        return StoreResult::Failed(FillText(GL_TEXT("%1：表“参数设定”中没有列“%2”"), {Text(file), missing}));
    return StoreResult::Done();
}

// Writes row over the table's first row, or makes it the first row of an
// emptied table (which would otherwise swallow the save without a trace).
StoreResult WriteFirstRow(QSqlDatabase& db, const store::Row& row, bool& appended)
{
    // Stays empty when the table has no row, which no rowid value could signal.
    std::optional<qlonglong> first;
    {
        // The query lives in its own block so that its SELECT is finished before the same
        // connection writes.
        QSqlQuery q(db);
        if (!q.prepare("SELECT rowid FROM " + store::Quoted(kSettingsTable) + " ORDER BY rowid LIMIT 1") || !q.exec())
            return StoreResult::Failed(store::ErrorText(q));
        if (q.next()) first = q.value(0).toLongLong();
    }
    if (first) return store::UpdateRow(db, kSettingsTable, row, *first);
    // Set only on this path; the caller starts it as false and uses it to tell the user that a row
    // was added.
    appended = true;
    return store::InsertRow(db, kSettingsTable, row);
}

// What reading a store's first row gives.
template <class Record>
struct FirstRow {
    // Test this before Found: a row with a value of the wrong kind gives Found true but a failed
    // Read. Ok with Found false means an empty table.
    StoreResult Read;        // Ok, or the whole message
    bool Found = false;      // the table has a row
    Record Values{};
};

// Reads the first row in one transaction with the check of its columns.
template <class Record>
FirstRow<Record> ReadFirstRow(store::Connection& c, const fs::path& file, std::span<const Column<Record>> columns,
                              const Record& start)
{
    FirstRow<Record> result;
    // Begins from the caller's record, so a field that no column fills keeps its present value.
    result.Values = start;
    // Nothing is written, so there is no commit; the transaction ends when the function returns.
    // Holding it over both steps means the columns checked are those of the table the row is then
    // read from.
    store::Transaction read(c.Db(), store::TransactionKind::Read);
    if (!read.Started().Ok) {
        result.Read = StoreResult::Failed(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), read.Started().Message}));
        return result;
    }
    result.Read = CheckTable(c.Db(), file, columns);
    if (!result.Read.Ok) return result;
    QSqlQuery q(c.Db());
    if (!q.prepare("SELECT " + store::ColumnList(kSettingsTable, columns) + " FROM " + store::Quoted(kSettingsTable) +
                   " ORDER BY rowid LIMIT 1") ||
        !q.exec()) {
        result.Read = StoreResult::Failed(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), store::ErrorText(q)}));
        return result;
    }
    if (!q.next()) {
        // next() returns false both at the end of the rows and on an error, and lastError tells
        // them apart. Without an error, Read keeps the Ok from CheckTable and Found stays false.
        if (q.lastError().isValid())
            result.Read = StoreResult::Failed(FillText(GL_TEXT("无法读取 %1：%2"), {Text(file), store::ErrorText(q)}));
        return result;
    }
    result.Found = true;
    // Gives the index of the first column whose value does not fit, or a negative number when all
    // fit. The SELECT lists the columns in the order of the span and reading starts at 0, so the
    // same index serves for columns and for q.value.
    const int bad = store::ReadColumns(q, 0, columns, result.Values);
    if (bad >= 0) {
        const Column<Record>& col = columns[static_cast<std::size_t>(bad)];
        result.Read = StoreResult::Failed(
            FillText(GL_TEXT("%1：%2"), {Text(file), store::NotOfKind(col.Name, q.value(bad), col.Kind())}));
    }
    return result;
}

// Leaves the Plant with one of three things: the stored row, the factory settings (after a failure
// or when the store was just created), or its present settings when the table is empty.
template <class Record>
DeviceStoreResult LoadDevice(Plant& p, const fs::path& folder, const DeviceStore<Record>& d)
{
    DeviceStoreResult result;
    result.Device = d.Device;
    const fs::path file = folder / d.File;
    const std::vector<Column<Record>> columnList = store::ColumnsOf(d.Table());
    const std::span<const Column<Record>> columns{columnList};
    auto fail = [&](const std::string& why) {
        // Replaces the whole record, so a failed load does not leave a mix of stored and earlier
        // values.
        p.*d.Settings = d.Factory();
        result.Outcome = StoreOutcome::Failed;
        result.Message = FillText(d.RunsOnFactory, {why});
        return result;
    };

    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    // Being unable to tell whether the file exists counts as a failure; taking it for missing
    // would lead to an attempt to create a store that may be there.
    if (ec) return fail(FillText(GL_TEXT("无法查看 %1 是否存在：%2"), {Text(file), ec.message()}));
    if (!exists) {
        const Record factory = d.Factory();
        const CreateResult made = CreateStore(file, columns, store::RowOf(columns, factory));
        if (made.Outcome == Creation::Failed) return fail(made.Message);
        // AlreadyThere passes on to the code below, which reads the other program's store like any
        // existing one.
        if (made.Outcome == Creation::Created) {
            p.*d.Settings = factory;
            result.Outcome = StoreOutcome::Created;
            result.Message = FillText(GL_TEXT("%1 不存在，已按出厂参数新建"), {Text(file)});
            return result;
        }
    }

    store::Connection c(file);
    if (!c.IsOpen()) return fail(FillText(GL_TEXT("无法打开 %1：%2"), {Text(file), c.OpenError()}));
    const FirstRow<Record> row = ReadFirstRow(c, file, columns, p.*d.Settings);
    if (!row.Read.Ok) return fail(row.Read.Message);
    // An empty table is not a failure: the Plant is not touched, and Ok() still holds for this
    // device.
    if (!row.Found) {
        result.Outcome = StoreOutcome::NoRecord;
        result.Message = FillText(d.KeepsSettings, {Text(file)});
        return result;
    }
    // Assigned only once the whole row has been read and checked.
    p.*d.Settings = row.Values;
    result.Outcome = StoreOutcome::Loaded;
    return result;
}

// Writes the device's present settings over the first row, or into a new store. The Plant is
// const, so a failed save changes nothing in memory.
template <class Record>
DeviceStoreResult SaveDevice(const Plant& p, const fs::path& folder, const DeviceStore<Record>& d)
{
    DeviceStoreResult result;
    result.Device = d.Device;
    const fs::path file = folder / d.File;
    const std::vector<Column<Record>> columnList = store::ColumnsOf(d.Table());
    const std::span<const Column<Record>> columns{columnList};
    auto fail = [&](const std::string& why) {
        result.Outcome = StoreOutcome::Failed;
        result.Message = FillText(d.NotSaved, {why});
        return result;
    };

    const store::Row row = store::RowOf(columns, p.*d.Settings);
    // Checked before the disk is touched: with a NaN in one field the save fails naming that
    // column, and neither creates a missing store nor alters an existing one.
    if (const store::ColumnValue* bad = store::FirstNonFinite(row))
        return fail(FillText(GL_TEXT("%1：%2"),
                             {Text(file), store::NotOfKind(bad->Name, bad->Value, store::ColumnKind::Float)}));

    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) return fail(FillText(GL_TEXT("无法查看 %1 是否存在：%2"), {Text(file), ec.message()}));
    if (!exists) {
        const CreateResult made = CreateStore(file, columns, row);
        if (made.Outcome == Creation::Failed) return fail(made.Message);
        // A new store already holds the row to be saved, so the work is done. If another program
        // made the store first, its row still has to be overwritten below.
        if (made.Outcome == Creation::Created) {
            result.Outcome = StoreOutcome::Created;
            result.Message = FillText(GL_TEXT("%1 不存在，已按当前参数新建"), {Text(file)});
            return result;
        }
    }

    store::Connection c(file);
    if (!c.IsOpen()) return fail(FillText(GL_TEXT("无法打开 %1：%2"), {Text(file), c.OpenError()}));
    // The check of the columns, the search for the first row and the write share this transaction,
    // so the rowid found is still the right one when it is updated. A return before the commit
    // leaves the change uncommitted.
    store::Transaction t(c.Db());
    if (!t.Started().Ok) return fail(FillText(GL_TEXT("无法写入 %1：%2"), {Text(file), t.Started().Message}));
    if (StoreResult checked = CheckTable(c.Db(), file, columns); !checked.Ok) return fail(checked.Message);
    bool appended = false;
    StoreResult written = WriteFirstRow(c.Db(), row, appended);
    if (written.Ok) written = t.Commit();
    if (!written.Ok) return fail(FillText(GL_TEXT("无法写入 %1：%2"), {Text(file), written.Message}));
    result.Outcome = StoreOutcome::Saved;
    if (appended)
        result.Message = FillText(GL_TEXT("%1：表“参数设定”中原无记录；参数已保存为第一条记录"), {Text(file)});
    return result;
}

}  // namespace

const char* SettingsStoreFileName(SettingsDevice device)
{
    switch (device) {
    case SettingsDevice::Governor: return kGovernorStore.File;
    case SettingsDevice::Excitation: return kExcitationStore.File;
    case SettingsDevice::Synchronizer: return kSynchronizerStore.File;
    case SettingsDevice::Protection: return kProtectionStore.File;
    }
    // Reached only for a value outside the four enumerators; the function then still returns a
    // usable name.
    return kGovernorStore.File;
}

// Builds the path from the same folder and file name that the load and save use.
fs::path SettingsStorePath(const fs::path& root, SettingsDevice device)
{
    return DatabaseFolder(root) / SettingsStoreFileName(device);
}

// Only Failed counts against the result. Created and NoRecord pass, and their notes are still in
// Message(), which is why the settings command prints a non-empty message as warnings after a
// success.
bool SettingsStoreResult::Ok() const
{
    for (const DeviceStoreResult& d : Devices)
        if (d.Outcome == StoreOutcome::Failed) return false;
    return true;
}

// Joins the non-empty messages in device order with a line break between them and none at the end:
// notes from the first and last devices alone give two lines, with no blank ones for the two
// between.
std::string SettingsStoreResult::Message() const
{
    std::string text;
    for (const DeviceStoreResult& d : Devices) {
        if (d.Message.empty()) continue;
        if (!text.empty()) text += '\n';
        text += d.Message;
    }
    return text;
}

SettingsStoreResult LoadAllSettings(Plant& p, const fs::path& root)
{
    // None of the four device records supplies this value, so each load sets it here, whatever
    // becomes of the stores.
    p.SystemRatedFrequency = 50.0;
    const fs::path folder = DatabaseFolder(root);
    SettingsStoreResult result;
    // The slots follow the order of the calls, and that order is also the order of the lines in
    // Message().
    result.Devices[0] = LoadDevice(p, folder, kGovernorStore);
    result.Devices[1] = LoadDevice(p, folder, kExcitationStore);
    result.Devices[2] = LoadDevice(p, folder, kSynchronizerStore);
    result.Devices[3] = LoadDevice(p, folder, kProtectionStore);
    return result;
}

// Each device is saved to its own file in its own transaction, so a failure at one leaves the
// others saved; the caller learns which from Devices.
SettingsStoreResult SaveAllSettings(const Plant& p, const fs::path& root)
{
    const fs::path folder = DatabaseFolder(root);
    SettingsStoreResult result;
    result.Devices[0] = SaveDevice(p, folder, kGovernorStore);
    result.Devices[1] = SaveDevice(p, folder, kExcitationStore);
    result.Devices[2] = SaveDevice(p, folder, kSynchronizerStore);
    result.Devices[3] = SaveDevice(p, folder, kProtectionStore);
    return result;
}

}  // namespace gl
