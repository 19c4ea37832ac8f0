#include "store/settings_store.h"

#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include <QSqlQuery>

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
    SettingsDevice Device;
    const char* File;
    const char* What;                  // for messages
    SettingsTable<Record> (*Table)();
    Record Plant::*Settings;
    Record (*Factory)();
};

constexpr DeviceStore<T_TSPARAM> kGovernorStore{
    SettingsDevice::Governor, "调速装置.db", "调速装置", TsSettings, &Plant::TsParam, FactoryGovernorSettings};
constexpr DeviceStore<T_LCPARAM> kExcitationStore{
    SettingsDevice::Excitation, "励磁装置.db", "励磁装置", LcSettings, &Plant::LcParam, FactoryExcitationSettings};
constexpr DeviceStore<T_TQPARAM> kSynchronizerStore{SettingsDevice::Synchronizer, "同期装置.db", "同期装置",
                                                    TqSettings, &Plant::TqParam, FactorySynchronizerSettings};
constexpr DeviceStore<T_BHPARAM> kProtectionStore{
    SettingsDevice::Protection, "保护装置.db", "保护装置", BhSettings, &Plant::BhParam, FactoryProtectionSettings};

std::string Text(const fs::path& file) { return file.string(); }

// Makes a new store holding record, whole or not at all: a failure leaves no
// file behind.
template <class Record>
StoreResult CreateStore(const fs::path& file, std::span<const Column<Record>> columns, const Record& record)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return StoreResult::Failed("无法创建文件夹 " + Text(file.parent_path()) + "：" + ec.message());

    StoreResult made;
    {
        store::Connection c(file);
        if (!c.IsOpen()) return StoreResult::Failed("无法创建 " + Text(file) + "：" + c.OpenError());
        store::Transaction t(c.Db());
        made = t.Started();
        if (made.Ok)
            made = store::Exec(c.Db(), "CREATE TABLE " + store::Quoted(kSettingsTable) + " (" +
                                           store::ColumnDefinitions(columns) + ")");
        if (made.Ok) made = store::InsertRow(c.Db(), kSettingsTable, store::RowOf(columns, record));
        if (made.Ok) made = t.Commit();
    }
    if (made.Ok) return made;
    fs::remove(file, ec);
    return StoreResult::Failed("无法创建 " + Text(file) + "：" + made.Message);
}

// Checks that an opened store's table has every column.
template <class Record>
StoreResult CheckTable(store::Connection& c, const fs::path& file, std::span<const Column<Record>> columns)
{
    if (!c.IsOpen()) return StoreResult::Failed("无法打开 " + Text(file) + "：" + c.OpenError());
    const store::TableLookup t = store::LookUpTable(c.Db(), kSettingsTable);
    if (!t.Ok) return StoreResult::Failed("无法读取 " + Text(file) + "：" + t.Message);
    if (!t.Exists) return StoreResult::Failed(Text(file) + " 中没有表“" + kSettingsTable + "”");
    if (const char* missing = store::FirstMissingColumn(columns, t.Columns))
        return StoreResult::Failed(Text(file) + "：表“" + kSettingsTable + "”中没有列“" + missing + "”");
    return StoreResult::Done();
}

// Writes record over the table's first row, or makes it the first row of an
// emptied table (which would otherwise swallow the save without a trace).
template <class Record>
StoreResult WriteFirstRow(QSqlDatabase& db, std::span<const Column<Record>> columns, const Record& record,
                          bool& appended)
{
    std::optional<qlonglong> first;
    {
        QSqlQuery q(db);
        if (!q.prepare("SELECT rowid FROM " + store::Quoted(kSettingsTable) + " ORDER BY rowid LIMIT 1") || !q.exec())
            return StoreResult::Failed(store::ErrorText(q));
        if (q.next()) first = q.value(0).toLongLong();
    }
    const store::Row row = store::RowOf(columns, record);
    if (first) return store::UpdateRow(db, kSettingsTable, row, *first);
    appended = true;
    return store::InsertRow(db, kSettingsTable, row);
}

template <class Record>
DeviceStoreResult LoadDevice(Plant& p, const fs::path& folder, const DeviceStore<Record>& d)
{
    DeviceStoreResult result;
    result.Device = d.Device;
    const fs::path file = folder / d.File;
    const std::vector<Column<Record>> columnList = store::ColumnsOf(d.Table());
    const std::span<const Column<Record>> columns{columnList};
    auto fail = [&](const std::string& why) {
        p.*d.Settings = d.Factory();
        result.Outcome = StoreOutcome::Failed;
        result.Message = why + "；" + d.What + "使用出厂参数运行";
        return result;
    };

    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) return fail("无法查看 " + Text(file) + " 是否存在：" + ec.message());
    if (!exists) {
        const Record factory = d.Factory();
        if (StoreResult made = CreateStore(file, columns, factory); !made.Ok) return fail(made.Message);
        p.*d.Settings = factory;
        result.Outcome = StoreOutcome::Created;
        result.Message = Text(file) + " 不存在，已按出厂参数新建";
        return result;
    }

    store::Connection c(file);
    if (StoreResult checked = CheckTable(c, file, columns); !checked.Ok) return fail(checked.Message);
    QSqlQuery q(c.Db());
    if (!q.prepare("SELECT " + store::ColumnList(columns) + " FROM " + store::Quoted(kSettingsTable) +
                   " ORDER BY rowid LIMIT 1") ||
        !q.exec())
        return fail("无法读取 " + Text(file) + "：" + store::ErrorText(q));
    if (!q.next()) {
        result.Outcome = StoreOutcome::NoRecord;
        result.Message = Text(file) + "：表“" + std::string(kSettingsTable) + "”中没有记录；" + d.What +
                         "保持现有参数";
        return result;
    }
    Record loaded = p.*d.Settings;
    const int bad = store::ReadColumns(q, 0, columns, loaded);
    if (bad >= 0) {
        const Column<Record>& col = columns[static_cast<std::size_t>(bad)];
        return fail(Text(file) + "：列“" + col.Name + "”的值为 " + store::DescribeValue(q.value(bad)) + "，不是" +
                    store::KindText(col.Kind()));
    }
    p.*d.Settings = loaded;
    result.Outcome = StoreOutcome::Loaded;
    return result;
}

template <class Record>
DeviceStoreResult SaveDevice(const Plant& p, const fs::path& folder, const DeviceStore<Record>& d)
{
    DeviceStoreResult result;
    result.Device = d.Device;
    const fs::path file = folder / d.File;
    const Record& record = p.*d.Settings;
    const std::vector<Column<Record>> columnList = store::ColumnsOf(d.Table());
    const std::span<const Column<Record>> columns{columnList};
    auto fail = [&](const std::string& why) {
        result.Outcome = StoreOutcome::Failed;
        result.Message = why + "；" + d.What + "参数未保存";
        return result;
    };

    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) return fail("无法查看 " + Text(file) + " 是否存在：" + ec.message());
    if (!exists) {
        if (StoreResult made = CreateStore(file, columns, record); !made.Ok) return fail(made.Message);
        result.Outcome = StoreOutcome::Created;
        result.Message = Text(file) + " 不存在，已按当前参数新建";
        return result;
    }

    store::Connection c(file);
    if (StoreResult checked = CheckTable(c, file, columns); !checked.Ok) return fail(checked.Message);
    store::Transaction t(c.Db());
    if (!t.Started().Ok) return fail("无法写入 " + Text(file) + "：" + t.Started().Message);
    bool appended = false;
    StoreResult written = WriteFirstRow(c.Db(), columns, record, appended);
    if (written.Ok) written = t.Commit();
    if (!written.Ok) return fail("无法写入 " + Text(file) + "：" + written.Message);
    result.Outcome = StoreOutcome::Saved;
    if (appended)
        result.Message = Text(file) + "：表“" + std::string(kSettingsTable) + "”中原无记录；参数已保存为第一条记录";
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
    return kGovernorStore.File;
}

fs::path SettingsStorePath(const fs::path& root, SettingsDevice device)
{
    return DatabaseFolder(root) / SettingsStoreFileName(device);
}

bool SettingsStoreResult::Ok() const
{
    for (const DeviceStoreResult& d : Devices)
        if (d.Outcome == StoreOutcome::Failed) return false;
    return true;
}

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
    p.SystemRatedFrequency = 50.0;
    const fs::path folder = DatabaseFolder(root);
    SettingsStoreResult result;
    result.Devices[0] = LoadDevice(p, folder, kGovernorStore);
    result.Devices[1] = LoadDevice(p, folder, kExcitationStore);
    result.Devices[2] = LoadDevice(p, folder, kSynchronizerStore);
    result.Devices[3] = LoadDevice(p, folder, kProtectionStore);
    return result;
}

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
