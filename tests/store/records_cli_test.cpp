// gensetlab-cli records: list, export, push and check, on the local files
// and on a records server, as a teacher's script runs them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "postgres_fixture.h"
#include "store/data_records.h"
#include "store/records_destination.h"
#include "store/records_queue.h"

namespace gl {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::SharedPostgres;

std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find(end, from);
        if (at == std::string::npos) {
            // Text after the last separator is still a line, while a separator at the very end
            // adds none: "a\nb" and "a\nb\n" both give two entries.
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, at - from));
        from = at + end.size();
    }
    return lines;
}

std::string ReadFile(const fs::path& file)
{
    // Binary, so the "\r\n" line ends of a CSV file reach Lines unchanged.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

test::CliRun Cli(const fs::path& root, std::vector<std::string> args)
{
    // The fixed arguments go in front, so {"check"} becomes the program, --data-root, the root,
    // records, check.
    args.insert(args.begin(), {GENSETLAB_CLI, "--data-root", root.string(), "records"});
    return RunProgram(args);
}

DataRecord Stamped(const std::string& stamp)
{
    DataRecord r;
    r.TimeStamp = stamp;
    // As a double this sum is not 0.3 but 0.30000000000000004, so a listing that rounds is
    // noticed.
    r.PowerAngle = 0.1 + 0.2;
    return r;
}

TEST(RecordsCli, WorksOnTheLocalFiles)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    {
        RecordsSettings s;
        s.DataRoot = root;
        RecordsDestination d(CheckRecordsSettings(s));
        ASSERT_TRUE(d.WriteDataRecord(Stamped("2024-03-05 09:00:00.000")).Ok);
        ASSERT_TRUE(d.WriteDataRecord(Stamped("2024-03-06 09:00:00.000")).Ok);
    }
    test::CliRun r = Cli(root, {"check"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("（2 条数据记录）"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("待发送记录：0"), std::string::npos) << r.Out;

    // The bound includes its own day: the record of 5 March drops out, that of 6 March 09:00
    // stays, which makes two lines with the heading.
    r = Cli(root, {"list", "--since", "2024-03-06"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> listed = Lines(r.Out);
    ASSERT_EQ(listed.size(), 2u) << r.Out;
    // rfind with position 0 can match only at the start, so this tests the beginning of the line.
    EXPECT_EQ(listed[0].rfind("序号\t记录键\t", 0), 0u);
    EXPECT_NE(listed[1].find("2024-03-06 09:00:00.000"), std::string::npos);
    EXPECT_NE(listed[1].find("\t0.30000000000000004\t"), std::string::npos) << listed[1];

    const fs::path csv = root / "out.csv";
    r = Cli(root, {"export", "--csv", csv.string()});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> rows = Lines(ReadFile(csv), "\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("序号,记录键,记录时刻,记录时间,账号,工作站,实际转速", 0), 0u) << rows[0];

    // An account filter on files without accounts is no error: the heading alone comes out, with
    // the explanation on the error stream.
    r = Cli(root, {"list", "--account", "alice"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(Lines(r.Out).size(), 1u) << "the local files hold no accounts";
    EXPECT_NE(r.Err.find("不记录账号"), std::string::npos) << r.Err;

    // With no server there is nothing to send, and push counts that as success.
    r = Cli(root, {"push"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // Exit code 2 stands for a command that cannot be understood: a bad date, an export without
    // its file, an unknown subcommand. A check that finds a problem gives 1 instead.
    EXPECT_EQ(Cli(root, {"list", "--since", "March"}).ExitCode, 2);
    EXPECT_EQ(Cli(root, {"export"}).ExitCode, 2);
    EXPECT_EQ(Cli(root, {"lst"}).ExitCode, 2);
}

TEST(RecordsCli, ABadServerSettingIsNamedAndTheLocalFilesServe)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    // The host is left out on purpose. The temporary stream closes at the end of the statement, so
    // the file is complete before the program reads it.
    std::ofstream(root / "gensetlab.ini") << "[records]\ndriver = postgresql\ndatabase = d\nuser = u\n";
    test::CliRun r = Cli(root, {"check"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("host"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(kStatusRecordsLocalFallback), std::string::npos) << r.Err;
    r = Cli(root, {"list"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Lines(r.Out).size(), 1u);
}

class RecordsCliServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping or failing here keeps the test body from running, so the bodies can rely on a
        // server and a lab.
        if (!SharedPostgres().Ready()) GTEST_SKIP() << "no PostgreSQL server: " << SharedPostgres().Reason();
        lab_ = SharedPostgres().CreateLab();
        ASSERT_FALSE(lab_.Database.empty());
    }
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }

    test::PostgresServer::Lab lab_;

private:
    QTemporaryDir dir_;
};

TEST_F(RecordsCliServer, ChecksPushesListsAndExportsEveryAccount)
{
    // Records taken while the password was wrong wait in the queue.
    {
        RecordsOptions options;
        // No connection at the start and an hour between retries keep background attempts out of
        // the queueing.
        options.ConnectAtStart = false;
        options.RetryInterval = std::chrono::hours(1);
        RecordsDestination d(CheckRecordsSettings(test::LabSettings(SharedPostgres(), lab_, Root(), "W1", "wrong")),
                             options);
        for (const char* account : {"alice", "bob", "alice"}) {
            d.SetAccount(account);
            // The time stamp is free text here and names the account, so each row can be
            // recognised in the listings below.
            ASSERT_EQ(d.WriteDataRecord(Stamped(std::string("by ") + account)).Place, RecordPlace::Queue);
        }
    }
    RecordsSettings s = test::LabSettings(SharedPostgres(), lab_, Root(), "W1", "wrong");
    test::WriteRecordsIni(s);
    test::CliRun r = Cli(Root(), {"check"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("拒绝了角色“" + lab_.User + "”的密码"), std::string::npos) << r.Err;
    EXPECT_NE(r.Out.find("待发送记录：3"), std::string::npos) << r.Out;

    s = test::LabSettings(SharedPostgres(), lab_, Root(), "W1");
    test::WriteRecordsIni(s);
    r = Cli(Root(), {"check"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // The first check that gets in creates the tables and says so, but sends nothing: the three
    // records are still waiting afterwards.
    EXPECT_NE(r.Out.find("记录表版本：2（已新建）"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("待发送记录：3"), std::string::npos) << r.Out;

    r = Cli(Root(), {"push"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("已发送 3 条记录，0 条仍在等待"), std::string::npos) << r.Out;
    EXPECT_EQ(RecordsQueue(Root()).Length().Count, 0);

    r = Cli(Root(), {"list", "--account", "alice"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> lines = Lines(r.Out);
    // The heading and two of the three records; bob's is filtered out.
    ASSERT_EQ(lines.size(), 3u) << r.Out;
    EXPECT_NE(lines[1].find("\tby alice\talice\tW1\t"), std::string::npos) << lines[1];

    const fs::path csv = Root() / "class.csv";
    r = Cli(Root(), {"export", "--csv", csv.string()});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    lines = Lines(ReadFile(csv), "\r\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2].find(",by bob,bob,W1,"), std::string::npos) << lines[2];

    r = Cli(Root(), {"check"});
    // The line now ends right after the version, because the tables were already there.
    EXPECT_NE(r.Out.find("记录表版本：2\n"), std::string::npos) << r.Out;
}

// A scenario run on a workstation of the class: its data records and its
// wave record go to the records server, none to the local files.
TEST_F(RecordsCliServer, AScenarioRecordsToTheServer)
{
    test::WriteRecordsIni(test::LabSettings(SharedPostgres(), lab_, Root(), "W7"));
    const fs::path script = Root() / "lab.scn";
    {
        std::ifstream typical(fs::path(GENSETLAB_SOURCE_DIR) / "examples" / "typical-run.scn", std::ios::binary);
        std::ofstream out(script, std::ios::binary);
        // One record command before and one after the example give two data records with known
        // time stamps around whatever the example itself does.
        out << "record \"2024-03-05 10:00:00.000\"\n" << typical.rdbuf() << "record \"2024-03-05 10:05:00.000\"\n";
    }
    // Cli would insert the records command, so run is started directly.
    const test::CliRun run = RunProgram({GENSETLAB_CLI, "--data-root", Root().string(), "run", script.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    test::CliRun r = Cli(Root(), {"list"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> rows = Lines(r.Out);
    ASSERT_EQ(rows.size(), 3u) << r.Out;
    // The two tabs in a row are an empty account: nobody is logged in when a script runs.
    EXPECT_NE(rows[1].find("\t2024-03-05 10:00:00.000\t\tW7\t"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("\t2024-03-05 10:05:00.000\t\tW7\t"), std::string::npos) << rows[2];
    r = Cli(Root(), {"list", "--waves"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Lines(r.Out).size(), 2u) << r.Out;

    EXPECT_FALSE(fs::exists(DataRecordPath(Root())));
    // The wave folder may have been created, but it must hold nothing.
    EXPECT_TRUE(!fs::exists(Root() / "录波数据") || fs::is_empty(Root() / "录波数据"));
}

}  // namespace
}  // namespace gl
