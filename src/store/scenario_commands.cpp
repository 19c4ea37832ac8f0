// The store commands of a scenario: the four settings stores and the data
// records of the data root, and the wave files written when a scenario
// closes 1QF. When the installation names a records server, the records
// go there (or wait in its queue) as the desk's do.
//   settings load | save | factory | zero
//   record ["TIME STAMP"]      without a stamp the local clock's time is used

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/scenario_commands.h"
#include "core/text.h"
#include "scenario/scenario_runner.h"
#include "sim/factory_settings.h"
#include "store/data_records.h"
#include "store/settings_store.h"
#include "store/installation.h"
#include "store/records_destination.h"
#include "store/records_settings.h"
#include "recorder/wave_recorder.h"
#include "store/wave_file.h"

namespace gl {

namespace {

[[noreturn]] void Malformed(const std::string& message) { throw ScenarioError{kScenarioMalformed, message}; }

// A store problem ends the scenario as failed; the runner puts the line in
// front of the message.
[[noreturn]] void StoreFailed(const std::string& message) { throw ScenarioError{kScenarioFailed, message}; }

std::string Unquoted(const std::string& word)
{
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

// Notes that are not failures (a store created, a table without a row) go
// to the error stream as warnings, one a line.
void Warn(ScenarioRunner& r, const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        r.Err() << FillText(GL_TEXT("%1: 警告：%2"), {r.Location(), std::string_view(text).substr(start, end - start)})
                << '\n';
        start = end + 1;
    }
}

void SettingsCommand(ScenarioRunner& r, const std::vector<std::string>& a, const std::filesystem::path& root)
{
    const std::string& action = a[0];
    if (action == "factory") {
        ApplyFactorySettings(r.State());
        return;
    }
    if (action == "zero") {
        ApplyZeroSettings(r.State());
        return;
    }
    const SettingsStoreResult result =
        action == "load" ? LoadAllSettings(r.State(), root) : SaveAllSettings(r.State(), root);
    if (!result.Ok())
        StoreFailed(FillText(action == "load" ? GL_TEXT("读取装置参数失败：\n%1") : GL_TEXT("保存装置参数失败：\n%1"),
                             {result.Message()}));
    if (const std::string notes = result.Message(); !notes.empty()) Warn(r, notes);
}

// The installation's records server, when its settings name one that can be
// used; nothing for the local files.
std::shared_ptr<RecordsDestination> ServerDestination(const std::filesystem::path& root)
{
    RecordsSettingsLoad settings = LoadRecordsSettings(root);
    if (settings.Settings.Driver != RecordsDriver::Postgresql) return nullptr;
    return std::make_shared<RecordsDestination>(std::move(settings));
}

// Wave records to the records server, one at a time as the scenario makes them.
class ServerStepServices : public StepServices {
public:
    ServerStepServices(std::shared_ptr<RecordsDestination> destination, ScenarioRunner& runner)
        : destination_(std::move(destination)), runner_(runner)
    {
    }
    void SaveWaveRecord(const Plant& p) override
    {
        const RecordWrite w = destination_->WriteWaveRecord(p);
        if (!w.Ok)
            runner_.Err() << FillText(GL_TEXT("%1: 警告：录波数据未写入：%2"), {runner_.Location(), w.Message}) << '\n';
    }

private:
    std::shared_ptr<RecordsDestination> destination_;
    ScenarioRunner& runner_;
};

}  // namespace

void AddStoreCommands(ScenarioRunner& runner, const DataRootOptions& options)
{
    const std::filesystem::path root = options.DataRoot;

    runner.AddCommand("settings", [root](ScenarioRunner&, const std::vector<std::string>& a) -> ScenarioAction {
        if (a.size() != 1 || (a[0] != "load" && a[0] != "save" && a[0] != "factory" && a[0] != "zero"))
            Malformed("usage: settings load|save|factory|zero");
        return [root, a](ScenarioRunner& r) { SettingsCommand(r, a, root); };
    });

    const std::shared_ptr<RecordsDestination> server = ServerDestination(root);
    runner.AddCommand("record", [root, server](ScenarioRunner&, const std::vector<std::string>& a) -> ScenarioAction {
        if (a.size() > 1) Malformed("usage: record [\"TIME STAMP\"]");
        return [root, server, a](ScenarioRunner& r) {
            const std::string stamp = a.empty() ? CurrentDataRecordTimeStamp() : Unquoted(a[0]);
            if (server) {
                DataRecord record = TakeDataRecord(r.State());
                record.TimeStamp = stamp;
                const RecordWrite result = server->WriteDataRecord(std::move(record));
                if (!result.Ok) StoreFailed(FillText(GL_TEXT("数据记录失败：%1"), {result.Message}));
                return;
            }
            const DataRecordAppend result = AppendDataRecord(root, r.State(), stamp);
            if (!result.Ok) StoreFailed(FillText(GL_TEXT("数据记录失败：%1"), {result.Message}));
        };
    });

    // Wave records go to <root>/录波数据/ (or the records server) only when a
    // data root was named, so a plain scenario run leaves no files beside
    // the executable.
    if (options.DataRootGiven && server) {
        runner.SetStepServices(std::make_unique<ServerStepServices>(server, runner));
    } else if (options.DataRootGiven) {
        runner.SetStepServices(std::make_unique<WaveFileStepServices>(root, [&runner](const WaveFileWrite& w) {
            if (!w.Ok)
                runner.Err() << FillText(GL_TEXT("%1: 警告：录波数据未写入：%2"), {runner.Location(), w.Message}) << '\n';
        }));
    }
}

}  // namespace gl
