// gensetlab-cli records: listing, exporting and sending the records of the
// installation's records destination.
//   records list [--account A] [--workstation W] [--day DATE] [--since DATE] [--waves]
//   records export --csv FILE [--account A] [--workstation W] [--day DATE] [--since DATE]
//   records push
//   records check

#include "app/cli_records.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

#include "scenario/scenario_runner.h"
#include "store/records_destination.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordsUsage =
    "usage: gensetlab-cli [--data-root DIR] records list [--account A] [--workstation W] [--day DATE] [--since DATE] "
    "[--waves]\n"
    "       gensetlab-cli [--data-root DIR] records export --csv FILE [--account A] [--workstation W] [--day DATE] "
    "[--since DATE]\n"
    "       gensetlab-cli [--data-root DIR] records push\n"
    "       gensetlab-cli [--data-root DIR] records check\n"
    "DATE: 2024-03-05 (local day). FILE - writes to standard output.\n";

// Exit code 2 is kept for a wrong command line, so a script can tell it from the 1 that Fail
// returns for a command that was understood but did not succeed.
int Usage()
{
    std::cerr << kRecordsUsage;
    return 2;
}

// Returns the exit code as well as printing, so that a caller can end with return Fail(...). The
// message goes to standard error and never mixes with records on standard output.
int Fail(const std::string& message)
{
    std::cerr << "gensetlab-cli: records: " << message << "\n";
    return 1;
}

struct Arguments {
    RecordsFilter Filter;
    // Empty until --csv is given, which Export treats as a usage error; the value "-" selects
    // standard output.
    std::optional<std::string> Csv;
    bool Waves = false;
};

// The options after the subcommand; the problem, or nothing.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, bool allowCsv, bool allowWaves,
                                        Arguments& out)
{
    // Starts at 1 because args[0] is the subcommand. An option given twice keeps its last value.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read the value as an
        // option. With {"list", "--day", "2024-03-05"}, i goes from 1 to 2 here and the loop then
        // ends at 3. The value is taken whatever it looks like, even when it begins with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--waves" && allowWaves) {
            out.Waves = true;
            continue;
        }
        // Runs before a value is taken, so an unknown option at the end of the line is reported as
        // unknown, not as lacking a value. Options of the other subcommand end here too: --csv
        // under list, --waves under export.
        if (a != "--account" && a != "--workstation" && a != "--day" && a != "--since" && !(a == "--csv" && allowCsv))
            return "unknown option " + QuotedWord(a);
        const std::optional<std::string> v = value();
        if (!v) return a + " needs a value";
        if (a == "--account") out.Filter.Account = *v;
        else if (a == "--workstation") out.Filter.Workstation = *v;
        else if (a == "--csv") out.Csv = *v;
        else {
            const std::optional<QDate> d = ParseRecordsDate(*v);
            if (!d) return a + " “" + *v + "”不是日期（例如 2024-03-05）";
            (a == "--day" ? out.Filter.Day : out.Filter.Since) = *d;
        }
    }
    return std::nullopt;
}

// Every subcommand gets its destination here, with the same options. A startup message is only
// passed on to standard error: the command carries on, and its own result decides the exit code.
std::unique_ptr<RecordsDestination> OpenDestination(const DataRootOptions& options)
{
    RecordsOptions o;
    o.ConnectAtStart = false;     // each command connects when it needs to
    o.SendInBackground = false;   // and sends only when told to (push)
    auto destination = RecordsDestination::ForInstallation(options.DataRoot, o);
    if (!destination->StartupMessage().empty())
        std::cerr << "gensetlab-cli: records: " << destination->StartupMessage() << "\n";
    return destination;
}

// Only a note: the query still runs with the account filter and the exit code does not change. It
// explains an empty result that could otherwise be taken for an account without records.
void NoteLocalAccounts(const RecordsDestination& d, const RecordsFilter& f)
{
    if (!d.UsesServer() && f.Account)
        std::cerr << "gensetlab-cli: records: 本机记录文件不记录账号，按账号筛选不会有记录\n";
}

void PrintTabbed(const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) std::cout << '\t';
        std::cout << fields[i];
    }
    std::cout << '\n';
}

int List(const Arguments& a, const DataRootOptions& options)
{
    auto d = OpenDestination(options);
    NoteLocalAccounts(*d, a.Filter);
    // Wave records are a separate query with their own columns; the filter is the same one the
    // data records use.
    if (a.Waves) {
        const WaveRecordList l = d->QueryWaveRecords(RecordsViewer::All(), a.Filter);
        if (!l.Ok) return Fail(l.Message);
        PrintTabbed({"序号", "记录键", "记录时刻", "账号", "工作站", "文件名", "COMTRADE"});
        for (const WaveRecordInfo& w : l.Rows)
            PrintTabbed({std::to_string(w.Number), w.Meta.Key, LocalTimeText(w.Meta.RecordedAtMs), w.Meta.Account,
                         w.Meta.Workstation, w.FileName, w.HasComtrade ? "有" : "无"});
        return 0;
    }
    const DataRecordList l = d->QueryDataRecords(RecordsViewer::All(), a.Filter);
    if (!l.Ok) return Fail(l.Message);
    PrintTabbed(DataRecordCsvHeader());
    for (const DataRecordEntry& e : l.Rows) PrintTabbed(DataRecordCsvFields(e));
    return 0;
}

int Export(const Arguments& a, const DataRootOptions& options)
{
    // Checked before the destination is opened, so a forgotten --csv costs no query.
    if (!a.Csv) return Usage();
    auto d = OpenDestination(options);
    NoteLocalAccounts(*d, a.Filter);
    const DataRecordList l = d->QueryDataRecords(RecordsViewer::All(), a.Filter);
    if (!l.Ok) return Fail(l.Message);
    if (*a.Csv == "-") {
        WriteDataRecordsCsv(std::cout, l.Rows);
        // Flushed before the stream is tested, so that a write error still held back by buffering
        // decides the exit code.
        std::cout.flush();
        return std::cout ? 0 : Fail("无法写入标准输出");
    }
    // Written beside the target and renamed over it: the file is whole or
    // not there.
    const fs::path target(*a.Csv);
    // The temporary name only extends the target's, so both lie in the same folder and the rename
    // does not have to cross file systems. The process id keeps two exports running at once to the
    // same target apart: out.csv becomes out.csv.part-4321 in process 4321.
    fs::path temp = target;
    temp += ".part-" + std::to_string(::getpid());
    {
        // Lives in its own block so that the file is closed before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Fail("无法写入 " + temp.string());
        WriteDataRecordsCsv(out, l.Rows);
        // Brings errors such as a full disk into the stream's state now, while the target is still
        // untouched and the partial file can be removed.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return Fail("无法写入 " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail("无法写入 " + target.string() + "：" + ec.message());
    }
    std::cout << "已导出 " << l.Rows.size() << " 条数据记录到 " << target.string() << "\n";
    return 0;
}

int Push(const DataRootOptions& options)
{
    auto d = OpenDestination(options);
    const RecordsPush p = d->Push();
    // Printed before the result is tested, so a push that fails partway still tells how many
    // records went out and how many wait.
    if (d->UsesServer())
        std::cout << "已发送 " << p.Sent << " 条记录，" << p.Left << " 条仍在等待\n";
    if (!p.Ok) return Fail(p.Message);
    // A successful push can carry a message too; it goes to standard error and the exit code stays
    // 0.
    if (!p.Message.empty()) std::cerr << "gensetlab-cli: records: " << p.Message << "\n";
    if (!d->UsesServer()) std::cout << "记录保存在本机文件中，没有待发送的记录\n";
    return 0;
}

// Prints all it found first and decides the exit code last, so a failed check still shows the
// place, the versions and the queue.
int Check(const DataRootOptions& options)
{
    auto d = OpenDestination(options);
    const RecordsCheck c = d->Check();
    if (c.Driver == RecordsDriver::Postgresql) {
        std::cout << "记录服务器：" << c.Where << "（工作站 " << d->Settings().Workstation << "）\n";
        if (c.SchemaVersion > 0) {
            std::cout << "记录表版本：" << c.SchemaVersion;
            // FoundVersion is what was there before this check. With SchemaVersion 3, a found 0
            // prints as newly created, 2 as upgraded from version 2, and 3 adds nothing.
            if (c.FoundVersion == 0) std::cout << "（已新建）";
            else if (c.FoundVersion < c.SchemaVersion) std::cout << "（已由第 " << c.FoundVersion << " 版升级）";
            std::cout << "\n";
        }
    } else {
        std::cout << "记录保存在本机：" << c.Where << "（" << c.LocalRecords << " 条数据记录）\n";
    }
    std::cout << "待发送记录：" << c.QueueLength << "\n";
    if (c.RefusedLength > 0) std::cout << "被服务器拒收的记录：" << c.RefusedLength << "\n";
    if (!c.Ok) return Fail(c.Message);
    // A records server that was asked for and cannot be used fails the
    // check, even though the local files work.
    if (d->Status().Text == kStatusRecordsLocalFallback) return Fail(kStatusRecordsLocalFallback);
    return 0;
}

}  // namespace

// Reads the options completely before anything is opened, so a mistyped command line ends with
// code 2 without touching the destination.
int RunRecordsCommand(const std::vector<std::string>& args, const DataRootOptions& options)
{
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    Arguments a;
    if (command == "list") {
        if (auto problem = ParseOptions(args, false, true, a)) {
            std::cerr << "gensetlab-cli: records list: " << *problem << "\n";
            return Usage();
        }
        return List(a, options);
    }
    if (command == "export") {
        if (auto problem = ParseOptions(args, true, false, a)) {
            std::cerr << "gensetlab-cli: records export: " << *problem << "\n";
            return Usage();
        }
        return Export(a, options);
    }
    if (command == "push" || command == "check") {
        // These two take no options, so "push --day 2024-03-05" gets the usage text instead of a
        // push that ignores the date.
        if (args.size() != 1) return Usage();
        return command == "push" ? Push(options) : Check(options);
    }
    if (command == "--help" || command == "-h") {
        std::cout << kRecordsUsage;
        return 0;
    }
    std::cerr << "gensetlab-cli: records: unknown command " << QuotedWord(command)
              << DidYouMean(command, {"list", "export", "push", "check"}) << "\n";
    return Usage();
}

}  // namespace gl
