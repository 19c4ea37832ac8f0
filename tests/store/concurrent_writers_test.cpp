// Writers of one store file at the same time: in this process against a lock
// held elsewhere, and as many gensetlab-cli processes sharing a data root.
// Each writer must wait its turn, never give up while another one writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QSqlDatabase>

#include "sim/factory_settings.h"
#include "store/connection.h"
#include "store/data_records.h"
#include "store/installation.h"
#include "store/settings_store.h"
#include "store_test_util.h"

// Declared by the program itself, as POSIX asks; StartCli passes it on so that each child runs in
// this test's environment.
extern char** environ;

using namespace gl;
using gl::testing::QuerySql;
using gl::testing::ReadBytes;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;

namespace {

namespace fs = std::filesystem;

// Starts gensetlab-cli on a script with its output in files beside it.
pid_t StartCli(const fs::path& dataRoot, const fs::path& script)
{
    // Both names are the script's own path plus a suffix, so children with different scripts never
    // write into one file. RunTogether finds the .err file by the same rule.
    const std::string out = script.string() + ".out", err = script.string() + ".err";
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // With /dev/null as its input a child that reads stdin gets end of file at once, instead of
    // waiting on the test's terminal.
    posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {GENSETLAB_CLI, "--data-root", dataRoot.string(), "run", script.string()};
    // posix_spawn wants mutable strings and a null pointer at the end. The pointers lead into
    // args, so args must not change or go away before the call.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno, and pid has a meaning only when that
    // value is 0.
    const int started = posix_spawn(&pid, GENSETLAB_CLI, &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    EXPECT_EQ(started, 0) << GENSETLAB_CLI;
    // The failed start is already on the test's record; -1 tells RunTogether that there is nothing
    // to wait for.
    return started == 0 ? pid : -1;
}

// Code stays -1 unless the child was started, waited for and ended by a normal exit, so one killed
// by a signal cannot pass for a success.
struct CliRun {
    int Code = -1;
    std::string Err;
};

// Runs one gensetlab-cli per script, all at once on one data root, and
// waits for every one; the wall time of the whole goes to the test's record.
std::vector<CliRun> RunTogether(const fs::path& dataRoot, const std::vector<fs::path>& scripts, const char* what)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    // Every process is started before the first wait; waiting inside this loop would run them one
    // after another and nothing would compete.
    for (const fs::path& s : scripts) pids.push_back(StartCli(dataRoot, s));
    std::vector<CliRun> runs(scripts.size());
    // Waiting in the order of starting loses nothing: the system keeps the status of a child that
    // ended earlier until it is asked for. Index i means the same process in scripts, pids and
    // runs.
    for (std::size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        // The test for a positive pid comes first because waitpid(-1) would take the status of
        // some other child.
        if (pids[i] > 0 && ::waitpid(pids[i], &status, 0) == pids[i] && WIFEXITED(status)) runs[i].Code = WEXITSTATUS(status);
        runs[i].Err = ReadBytes(scripts[i].string() + ".err");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::testing::Test::RecordProperty(std::string(what) + "_seconds", std::to_string(seconds));
    std::cout << what << ": " << scripts.size() << " processes in " << seconds << " s\n";
    return runs;
}

constexpr int kProcesses = 20;
constexpr int kRecordsEach = 20;

}  // namespace

// Process n writes the stamps "n-0" to "n-19", so that each of the 20 * 20 = 400 rows tells who
// wrote it and when in its turn. A lost, doubled or reordered row shows up in the stamps.
TEST(ConcurrentWriters, TwentyProcessesRecordingTwentyTimesEachGiveEveryRow)
{
    TempRoot root;
    const fs::path data = root.Path() / "data";
    fs::create_directory(data);
    std::vector<fs::path> scripts;
    for (int n = 0; n < kProcesses; ++n) {
        std::string script;
        for (int k = 0; k < kRecordsEach; ++k) script += "record \"" + std::to_string(n) + "-" + std::to_string(k) + "\"\n";
        scripts.push_back(root.Path() / ("record-" + std::to_string(n) + ".scn"));
        WriteBytes(scripts.back(), script);
    }
    const std::vector<CliRun> runs = RunTogether(data, scripts, "record");
    for (std::size_t n = 0; n < runs.size(); ++n) EXPECT_EQ(runs[n].Code, 0) << "process " << n << ": " << runs[n].Err;

    const DataRecordRead read = ReadDataRecords(data);
    ASSERT_TRUE(read.Ok) << read.Message;
    EXPECT_EQ(read.Rows.size(), static_cast<std::size_t>(kProcesses * kRecordsEach));
    // Every record once, each process's in the order it wrote them.
    std::set<std::string> stamps;
    // next[n] is the number expected in process n's next row. Rows of different processes may mix:
    // 0-0, 3-0, 0-1 passes, while 0-1 ahead of 0-0 fails.
    std::vector<int> next(static_cast<std::size_t>(kProcesses), 0);
    for (const DataRecord& r : read.Rows) {
        EXPECT_TRUE(stamps.insert(r.TimeStamp).second) << r.TimeStamp;
        const std::size_t dash = r.TimeStamp.find('-');
        ASSERT_NE(dash, std::string::npos) << r.TimeStamp;
        const int n = std::stoi(r.TimeStamp.substr(0, dash));
        // Checked with ASSERT because n is about to index next.
        ASSERT_TRUE(n >= 0 && n < kProcesses) << r.TimeStamp;
        EXPECT_EQ(std::stoi(r.TimeStamp.substr(dash + 1)), next[static_cast<std::size_t>(n)]++) << r.TimeStamp;
    }
    for (std::size_t i = 1; i < read.Rows.size(); ++i) EXPECT_GT(read.Rows[i].Key, read.Rows[i - 1].Key);
}

// No store exists when the processes start, so they also compete to create the files and their
// first rows.
TEST(ConcurrentWriters, TwentyProcessesSavingSettingsOnAFreshRootAllSaveAndMakeEachStoreOnce)
{
    TempRoot root;
    const fs::path data = root.Path() / "data";
    fs::create_directory(data);
    std::vector<fs::path> scripts;
    for (int n = 0; n < kProcesses; ++n) {
        scripts.push_back(root.Path() / ("settings-" + std::to_string(n) + ".scn"));
        // Process 0 saves Kp 1 and process 19 saves Kp 20. The loads between the saves may bring
        // in a value that another process has saved.
        WriteBytes(scripts.back(), "set T_TSPARAM.Kp " + std::to_string(n + 1) +
                                       "\nsettings save\nsettings load\nsettings save\nsettings load\n");
    }
    const std::vector<CliRun> runs = RunTogether(data, scripts, "settings");
    for (std::size_t n = 0; n < runs.size(); ++n) EXPECT_EQ(runs[n].Code, 0) << "process " << n << ": " << runs[n].Err;

    // The whole folder is compared, so a file left over beside the four stores fails the test as
    // well.
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(DatabaseFolder(data))) files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"调速装置.db", "励磁装置.db", "同期装置.db", "保护装置.db"}));
    for (const std::string& f : files)
        EXPECT_EQ(QuerySql(DatabaseFolder(data) / f, "SELECT count(*) FROM 参数设定")[0][0].toInt(), 1) << f;
    Plant p;
    ASSERT_TRUE(LoadAllSettings(p, data).Ok());
    // Which process saves last is open, so any value that one of them wrote is right.
    EXPECT_TRUE(p.TsParam.Kp >= 1 && p.TsParam.Kp <= kProcesses) << p.TsParam.Kp;
}

TEST(ConcurrentWriters, WriterWaitsForTheLockAnotherConnectionHolds)
{
    struct Case {
        const char* What;
        const char* File;
        const char* Hold;   // what the other connection writes and keeps uncommitted for a while
        std::function<StoreResult(const fs::path&)> Write;
        const char* Check;  // after both: what the file holds
        double Expected;
    };
    // Each expected value tells waiting from losing: the count is 2 only if "later" was added to
    // "first", and KP is 4.5 only if the save came after the held KP = 1.
    const Case cases[] = {
        {"record", "数据记录.db", "UPDATE 数据记录 SET 频率 = 1",
         [](const fs::path& root) -> StoreResult { return AppendDataRecord(root, Plant{}, "later"); },
         "SELECT count(*) FROM 数据记录", 2},
        {"settings save", "调速装置.db", "UPDATE 参数设定 SET KP = 1",
         [](const fs::path& root) -> StoreResult {
             Plant p;
             ApplyFactorySettings(p);
             p.TsParam.Kp = 4.5;
             const SettingsStoreResult r = SaveAllSettings(p, root);
             return {r.Ok(), r.Message()};
         },
         "SELECT KP FROM 参数设定", 4.5},
    };
    for (const Case& c : cases) {
        TempRoot root;
        Plant p;
        ApplyFactorySettings(p);
        // Both stores are filled before the lock is taken, since the held UPDATE needs a table
        // with a row in it.
        ASSERT_TRUE(SaveAllSettings(p, root.Path()).Ok());
        ASSERT_TRUE(AppendDataRecord(root.Path(), p, "first").Ok);
        const fs::path file = DatabaseFolder(root.Path()) / c.File;

        StoreResult written;
        {
            store::Connection other(file);
            // BEGIN IMMEDIATE takes the write lock at once, so it is held before the writer thread
            // exists.
            ASSERT_TRUE(store::Exec(other.Db(), "BEGIN IMMEDIATE").Ok);
            ASSERT_TRUE(store::Exec(other.Db(), c.Hold).Ok);
            std::thread writer([&] { written = c.Write(root.Path()); });
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // EXPECT and not ASSERT: returning here would destroy a thread not yet joined, which
            // ends the whole program.
            EXPECT_TRUE(store::Exec(other.Db(), "COMMIT").Ok);
            // The join also orders the accesses to written, which the thread sets and the test
            // reads afterwards.
            writer.join();
        }
        EXPECT_TRUE(written.Ok) << c.What << ": " << written.Message;
        EXPECT_EQ(QuerySql(file, c.Check)[0][0].toDouble(), c.Expected) << c.What;
    }
    // Qt keeps its connections in one list for the whole process; an empty list shows that each
    // was removed again.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}
