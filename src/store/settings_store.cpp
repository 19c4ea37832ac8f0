#include "store/settings_store.h"

#include <span>
#include <system_error>

#include <QSqlQuery>

#include "sim/factory_settings.h"
#include "store/installation.h"
#include "store/store_table.h"

namespace gl {

namespace fs = std::filesystem;
using store::Column;

namespace {

// The columns of each store, in the order they are read and written.
constexpr store::Column<T_TSPARAM> kGovernorColumns[] = {
    {"额定转速", &T_TSPARAM::RatedSpeed},
    {"KP", &T_TSPARAM::Kp},
    {"Ti", &T_TSPARAM::Ti},
    {"Td", &T_TSPARAM::Td},
    {"功角补偿", &T_TSPARAM::AngleCompensation},
    {"运行方式", &T_TSPARAM::RunMode},
    {"控制方式", &T_TSPARAM::ControlMode},
};

constexpr store::Column<T_LCPARAM> kExcitationColumns[] = {
    {"额定机端电压", &T_LCPARAM::RatedVoltage},
    {"额定定子电流", &T_LCPARAM::RatedStatorCurrent},
    {"额定励磁电流", &T_LCPARAM::RatedFieldCurrent},
    {"额定励磁电压", &T_LCPARAM::RatedFieldVoltage},
    {"额定功率因素", &T_LCPARAM::RatedPowerFactor},
    {"运行方式", &T_LCPARAM::RunMode},
    {"控制方式", &T_LCPARAM::ControlMode},
    {"启励方式", &T_LCPARAM::StartMode},
    {"按键防粘", &T_LCPARAM::AntiStickPlate},
    {"PT断线", &T_LCPARAM::PtFailurePlate},
    {"幅赫限制", &T_LCPARAM::VHzLimitPlate},
    {"过励限制", &T_LCPARAM::OverExcLimitPlate},
    {"欠励限制", &T_LCPARAM::UnderExcLimitPlate},
    {"定子电流限制", &T_LCPARAM::StatorLimitPlate},
    {"自动Kp", &T_LCPARAM::AutoKp},
    {"自动TI", &T_LCPARAM::AutoTi},
    {"自动TD", &T_LCPARAM::AutoTd},
    {"手动Kp", &T_LCPARAM::ManualKp},
    {"手动TI", &T_LCPARAM::ManualTi},
    {"手动TD", &T_LCPARAM::ManualTd},
    {"幅赫限制倍率", &T_LCPARAM::VHzRatio},
    {"幅赫限制时间", &T_LCPARAM::VHzTime},
    {"过励倍率", &T_LCPARAM::OverExcRatio},
    {"过励时间", &T_LCPARAM::OverExcTime},
    {"定子电流限制Q1", &T_LCPARAM::StatorLimitQ1},
    {"定子电流限制Q2", &T_LCPARAM::StatorLimitQ2},
    {"欠励限制Q1", &T_LCPARAM::UnderExcQ1},
    {"欠励限制Q2", &T_LCPARAM::UnderExcQ2},
    {"强励倍率", &T_LCPARAM::ForcingRatio},
    {"强励最大时间", &T_LCPARAM::ForcingMaxTime},
    {"冷却时间", &T_LCPARAM::CoolingTime},
    {"调差系数", &T_LCPARAM::Droop},
    {"低频定值", &T_LCPARAM::LowFreqSetting},
    {"空载过压定值", &T_LCPARAM::NoLoadOvervoltSetting},
};

constexpr store::Column<T_TQPARAM> kSynchronizerColumns[] = {
    {"手动合闸", &T_TQPARAM::ManualClosePlate},
    {"允许频差", &T_TQPARAM::AllowedFreqDiff},
    {"允许压差", &T_TQPARAM::AllowedVoltageDiff},
    {"合闸时间", &T_TQPARAM::ClosingTime},
    {"合闸压差", &T_TQPARAM::ClosingAngle},
    {"调速周期", &T_TQPARAM::SpeedPulsePeriod},
    {"调压周期", &T_TQPARAM::VoltagePulsePeriod},
    {"调速比例因子", &T_TQPARAM::SpeedPulseFactor},
    {"调压比例因子", &T_TQPARAM::VoltagePulseFactor},
    {"工作模式", &T_TQPARAM::WorkMode},
    {"控制方式", &T_TQPARAM::ControlMode},
    {"同期方式", &T_TQPARAM::SyncMethod},
    {"同期复归时间", &T_TQPARAM::ResetTime},
    {"UG过压", &T_TQPARAM::UgOverVoltage},
    {"UG低压", &T_TQPARAM::UgUnderVoltage},
    {"US过压", &T_TQPARAM::UsOverVoltage},
    {"US低压", &T_TQPARAM::UsUnderVoltage},
    {"UG超频", &T_TQPARAM::UgOverFrequency},
    {"UG低频", &T_TQPARAM::UgUnderFrequency},
    {"US超频", &T_TQPARAM::UsOverFrequency},
    {"US低频", &T_TQPARAM::UsUnderFrequency},
    {"PT断线", &T_TQPARAM::PtFailurePlate},
    {"自动复归", &T_TQPARAM::AutoResetPlate},
};

constexpr store::Column<T_BHPARAM> kProtectionColumns[] = {
    {"电流保护总压板", &T_BHPARAM::CurrentMasterPlate},
    {"电流I段压板", &T_BHPARAM::CurrentStage1Plate},
    {"电流II段压板", &T_BHPARAM::CurrentStage2Plate},
    {"电流III段压板", &T_BHPARAM::CurrentStage3Plate},
    {"反时限压板", &T_BHPARAM::InverseTimePlate},
    {"加速段压板", &T_BHPARAM::AccelerationPlate},
    {"过负荷总压板", &T_BHPARAM::OverloadMasterPlate},
    {"过负荷告警压板", &T_BHPARAM::OverloadAlarmPlate},
    {"过负荷跳闸压板", &T_BHPARAM::OverloadTripPlate},
    {"零序压板", &T_BHPARAM::ZeroSequencePlate},
    {"低电压压板", &T_BHPARAM::UnderVoltagePlate},
    {"低频减载压板", &T_BHPARAM::UnderFrequencyShedPlate},
    {"重合闸压板", &T_BHPARAM::ReclosePlate},
    {"TV断线闭锁压板", &T_BHPARAM::TvFailureBlockPlate},
    {"TV断线压板", &T_BHPARAM::TvFailurePlate},
    {"控制故障压板", &T_BHPARAM::ControlFailurePlate},
    {"电流I段定值", &T_BHPARAM::Stage1Current},
    {"电流I段延时", &T_BHPARAM::Stage1Delay},
    {"电流I段方向", &T_BHPARAM::Stage1Directional},
    {"电流II段定值", &T_BHPARAM::Stage2Current},
    {"电流II段延时", &T_BHPARAM::Stage2Delay},
    {"电流II段方向", &T_BHPARAM::Stage2Directional},
    {"电流III段定值", &T_BHPARAM::Stage3Current},
    {"电流III段延时", &T_BHPARAM::Stage3Delay},
    {"电流III段方向", &T_BHPARAM::Stage3Directional},
    {"加速段定值", &T_BHPARAM::AccelerationCurrent},
    {"加速段延时", &T_BHPARAM::AccelerationDelay},
    {"加速段", &T_BHPARAM::AccelerationMode},
    {"反时限定值", &T_BHPARAM::InverseTimeCurrent},
    {"反时限时间", &T_BHPARAM::InverseTimeSetting},
    {"反时限曲线", &T_BHPARAM::InverseTimeCurve},
    {"反时限方向", &T_BHPARAM::InverseTimeDirectional},
    {"过负荷告警定值", &T_BHPARAM::OverloadAlarmCurrent},
    {"过负荷告警延时", &T_BHPARAM::OverloadAlarmDelay},
    {"过负荷跳闸定值", &T_BHPARAM::OverloadTripCurrent},
    {"过负荷跳闸延时", &T_BHPARAM::OverloadTripDelay},
    {"检同期", &T_BHPARAM::RecloseSyncCheck},
    {"检无压", &T_BHPARAM::RecloseDeadCheck},
    {"重合闸延时", &T_BHPARAM::RecloseDelay},
    {"重合闸角度", &T_BHPARAM::RecloseAngle},
    {"重合闸无压", &T_BHPARAM::RecloseDeadVoltage},
    {"低电压定值", &T_BHPARAM::UnderVoltageSetting},
    {"低电压延时", &T_BHPARAM::UnderVoltageDelay},
    {"零序电压定值", &T_BHPARAM::ZeroSeqVoltageSetting},
    {"零序电压延时", &T_BHPARAM::ZeroSeqVoltageDelay},
    {"CT变比", &T_BHPARAM::CtRatio},
};

// One device's store: its file, its columns and where its record lives.
template <class Record>
struct DeviceStore {
    SettingsDevice Device;
    const char* File;
    const char* What;                  // for messages
    std::span<const Column<Record>> Columns;
    Record Plant::*Settings;
    Record (*Factory)();
};

constexpr DeviceStore<T_TSPARAM> kGovernorStore{
    SettingsDevice::Governor, "调速装置.db", "调速装置", kGovernorColumns, &Plant::TsParam, FactoryGovernorSettings};
constexpr DeviceStore<T_LCPARAM> kExcitationStore{SettingsDevice::Excitation, "励磁装置.db", "励磁装置",
                                                  kExcitationColumns, &Plant::LcParam, FactoryExcitationSettings};
constexpr DeviceStore<T_TQPARAM> kSynchronizerStore{SettingsDevice::Synchronizer, "同期装置.db", "同期装置",
                                                    kSynchronizerColumns, &Plant::TqParam,
                                                    FactorySynchronizerSettings};
constexpr DeviceStore<T_BHPARAM> kProtectionStore{SettingsDevice::Protection, "保护装置.db", "保护装置",
                                                  kProtectionColumns, &Plant::BhParam, FactoryProtectionSettings};

std::string Text(const fs::path& file) { return file.string(); }

// Makes a new store holding record, whole or not at all: a failure leaves no
// file behind.
template <class Record>
std::string CreateStore(const fs::path& file, const DeviceStore<Record>& d, const Record& record)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return "无法创建文件夹 " + Text(file.parent_path()) + "：" + ec.message();

    std::string error;
    {
        store::Connection c(file);
        if (!c.IsOpen()) return "无法创建 " + Text(file) + "：" + c.OpenError();
        QSqlDatabase& db = c.Db();
        if (!db.transaction()) {
            error = store::ErrorText(db);
        } else {
            QSqlQuery create(db);
            QSqlQuery insert(db);
            const QString table = store::Quoted(kSettingsTable);
            if (!create.prepare("CREATE TABLE " + table + " (" + store::ColumnDefinitions(d.Columns) + ")") ||
                !create.exec()) {
                error = store::ErrorText(create);
            } else {
                QString marks;
                for (std::size_t i = 0; i < d.Columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
                if (!insert.prepare("INSERT INTO " + table + " (" + store::ColumnList(d.Columns) + ") VALUES (" +
                                    marks + ")")) {
                    error = store::ErrorText(insert);
                } else {
                    store::BindColumns(insert, d.Columns, record);
                    if (!insert.exec()) error = store::ErrorText(insert);
                }
            }
            create.finish();
            insert.finish();
            if (error.empty() && !db.commit()) error = store::ErrorText(db);
            if (!error.empty()) db.rollback();
        }
    }
    if (error.empty()) return {};
    fs::remove(file, ec);
    return "无法创建 " + Text(file) + "：" + error;
}

// Opens an existing store and checks that its table has every column.
// Returns the problem, or an empty text.
template <class Record>
std::string CheckTable(store::Connection& c, const fs::path& file, const DeviceStore<Record>& d)
{
    if (!c.IsOpen()) return "无法打开 " + Text(file) + "：" + c.OpenError();
    const store::TableLookup t = store::LookUpTable(c.Db(), kSettingsTable);
    if (!t.Ok) return "无法读取 " + Text(file) + "：" + t.Error;
    if (!t.Exists) return Text(file) + " 中没有表“" + kSettingsTable + "”";
    if (const char* missing = store::FirstMissingColumn(d.Columns, t.Columns))
        return Text(file) + "：表“" + kSettingsTable + "”中没有列“" + missing + "”";
    return {};
}

template <class Record>
DeviceStoreResult LoadDevice(Plant& p, const fs::path& folder, const DeviceStore<Record>& d)
{
    DeviceStoreResult result;
    result.Device = d.Device;
    const fs::path file = folder / d.File;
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
        if (std::string e = CreateStore(file, d, factory); !e.empty()) return fail(e);
        p.*d.Settings = factory;
        result.Outcome = StoreOutcome::Created;
        result.Message = Text(file) + " 不存在，已按出厂参数新建";
        return result;
    }

    store::Connection c(file);
    if (std::string e = CheckTable(c, file, d); !e.empty()) return fail(e);
    QSqlQuery q(c.Db());
    if (!q.prepare("SELECT " + store::ColumnList(d.Columns) + " FROM " + store::Quoted(kSettingsTable) +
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
    const int bad = store::ReadColumns(q, 0, d.Columns, loaded);
    if (bad >= 0) {
        const Column<Record>& col = d.Columns[static_cast<std::size_t>(bad)];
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
    auto fail = [&](const std::string& why) {
        result.Outcome = StoreOutcome::Failed;
        result.Message = why + "；" + d.What + "参数未保存";
        return result;
    };

    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (ec) return fail("无法查看 " + Text(file) + " 是否存在：" + ec.message());
    if (!exists) {
        if (std::string e = CreateStore(file, d, record); !e.empty()) return fail(e);
        result.Outcome = StoreOutcome::Created;
        result.Message = Text(file) + " 不存在，已按当前参数新建";
        return result;
    }

    store::Connection c(file);
    if (std::string e = CheckTable(c, file, d); !e.empty()) return fail(e);
    QSqlDatabase& db = c.Db();
    if (!db.transaction()) return fail("无法写入 " + Text(file) + "：" + store::ErrorText(db));

    std::string error;
    bool appended = false;
    {
        const QString table = store::Quoted(kSettingsTable);
        QSqlQuery first(db);
        QSqlQuery write(db);
        if (!first.prepare("SELECT rowid FROM " + table + " ORDER BY rowid LIMIT 1") || !first.exec()) {
            error = store::ErrorText(first);
        } else if (first.next()) {
            const qlonglong row = first.value(0).toLongLong();
            QString assignments;
            for (const Column<Record>& col : d.Columns) {
                if (!assignments.isEmpty()) assignments += ", ";
                assignments += store::Quoted(col.Name) + " = ?";
            }
            if (!write.prepare("UPDATE " + table + " SET " + assignments + " WHERE rowid = ?")) {
                error = store::ErrorText(write);
            } else {
                store::BindColumns(write, d.Columns, record);
                write.addBindValue(row);
                if (!write.exec()) error = store::ErrorText(write);
            }
        } else {
            // An emptied table would otherwise swallow the save without a
            // trace: the settings become its first row.
            QString marks;
            for (std::size_t i = 0; i < d.Columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
            if (!write.prepare("INSERT INTO " + table + " (" + store::ColumnList(d.Columns) + ") VALUES (" + marks +
                               ")")) {
                error = store::ErrorText(write);
            } else {
                store::BindColumns(write, d.Columns, record);
                if (!write.exec()) error = store::ErrorText(write);
                appended = true;
            }
        }
        first.finish();
        write.finish();
    }
    if (error.empty() && !db.commit()) error = store::ErrorText(db);
    if (!error.empty()) {
        db.rollback();
        return fail("无法写入 " + Text(file) + "：" + error);
    }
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
