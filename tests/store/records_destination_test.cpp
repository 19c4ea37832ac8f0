// The records destination: the local files exactly as before with driver =
// sqlite; with a records server (a real PostgreSQL) workstations writing at
// once, the server stopped in the middle of a lab, a wrong password and an
// unreachable server, the teacher's view, and completions that never make
// the interface wait.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "postgres_fixture.h"
#include "store/installation.h"
#include "store/records_destination.h"
#include "store/records_queue.h"
#include "store/records_server.h"
#include "store/wave_file.h"

namespace gl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SharedPostgres;

// Follows records through RecordsDestination to the place where they land: the local files, the
// server's tables or the queue in the data root. The tests write with blocking or asynchronous
// calls, then compare the returned place and the status with what the files or the database really
// hold. Flush waits for the work handed over, while a completion tied to a context object also
// needs the event loop to run. The server tests share one PostgreSQL server but get a database
// each, and one of them stops and restarts that server.
DataRecord Stamped(const std::string& stamp, double angle = 12.5)
{
    DataRecord r;
    r.TimeStamp = stamp;
    r.PowerAngle = angle;
    r.GeneratorSpeed = 1500;
    return r;
}

std::string ReadFile(const fs::path& file)
{
    // Binary, so comparing two files compares their bytes, line ends included.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = 60s)
{
    // A steady clock, so a change of the system time neither shortens nor stretches the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Completions with a context object are delivered by the event loop, so waiting without
        // running it would time out. Tests that create no application simply poll.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A temporary folder that is removed with the object. Declare it before the destination that uses
// it: locals are destroyed in reverse order, so the destination closes before its folder goes.
class Folder {
public:
    fs::path Path() const { return fs::path(dir_.path().toStdString()); }

private:
    QTemporaryDir dir_;
};

// Settings that name no driver or server, which leaves the destination on the local files of the
// root.
RecordsSettingsLoad Local(const fs::path& root)
{
    RecordsSettings s;
    s.DataRoot = root;
    s.Workstation = "W1";
    return CheckRecordsSettings(s);
}

// --- the local files ---------------------------------------------------------

TEST(RecordsLocalFiles, AreWrittenExactlyAsBefore)
{
    // The same record and the same plant are written twice, once through the destination and once
    // with the plain writers, and the results are compared.
    Folder viaDestination, direct;
    const Plant p = test::WavePlant();
    {
        RecordsDestination d(Local(viaDestination.Path()));
        EXPECT_FALSE(d.UsesServer());
        const RecordWrite a = d.WriteDataRecord(Stamped("2024-03-05 09:05:03.120"));
        ASSERT_TRUE(a.Ok) << a.Message;
        EXPECT_EQ(a.Place, RecordPlace::LocalFile);
        EXPECT_EQ(a.LocalKey, 1);
        const RecordWrite w = d.WriteWaveRecord(p);
        ASSERT_TRUE(w.Ok) << w.Message;
        // The name comes from the plant's clock, 2024-03-05 09:05:03, with no leading zeros.
        EXPECT_EQ(w.WaveFile, WaveFolder(viaDestination.Path()) / "2024-3-5-9-5-3.txt");
        // With local files there is no connection to report, so the status text stays empty.
        EXPECT_EQ(d.Status().Text, "");
    }
    ASSERT_TRUE(AppendDataRecord(direct.Path(), Stamped("2024-03-05 09:05:03.120")).Ok);
    const WaveFileWrite w = WriteWaveRecord(p, direct.Path());
    ASSERT_TRUE(w.Ok);
    EXPECT_EQ(ReadFile(WaveFolder(viaDestination.Path()) / "2024-3-5-9-5-3.txt"), ReadFile(w.Path));

    // The data records are compared by the values read back, while the wave files above are
    // compared byte for byte.
    const DataRecordRead a = ReadDataRecords(viaDestination.Path());
    const DataRecordRead b = ReadDataRecords(direct.Path());
    ASSERT_EQ(a.Rows.size(), 1u);
    ASSERT_EQ(b.Rows.size(), 1u);
    EXPECT_EQ(a.Rows[0].TimeStamp, b.Rows[0].TimeStamp);
    EXPECT_EQ(a.Rows[0].PowerAngle, b.Rows[0].PowerAngle);
    EXPECT_EQ(a.Rows[0].GeneratorSpeed, b.Rows[0].GeneratorSpeed);
    EXPECT_FALSE(fs::exists(RecordsQueuePath(viaDestination.Path()))) << "no queue without a server";
}

TEST(RecordsLocalFiles, AreReadBackWithTheirCompanionFilesAndFiltered)
{
    Folder root;
    RecordsDestination d(Local(root.Path()));
    // The two records lie one millisecond apart on either side of midnight, which pins down where
    // the day filter cuts.
    ASSERT_TRUE(d.WriteDataRecord(Stamped("2024-03-05 23:59:59.999")).Ok);
    ASSERT_TRUE(d.WriteDataRecord(Stamped("2024-03-06 00:00:00.000")).Ok);
    ASSERT_TRUE(d.WriteWaveRecord(test::WavePlant()).Ok);
    // Companion files are found by the shared stem of the name; with both .cfg and .dat present
    // the entry reports HasComtrade.
    std::ofstream(WaveFolder(root.Path()) / "2024-3-5-9-5-3.cfg") << "cfg";
    std::ofstream(WaveFolder(root.Path()) / "2024-3-5-9-5-3.dat") << "dat";

    RecordsFilter onDay;
    onDay.Day = QDate(2024, 3, 5);
    // A student sees the workstation's own files whole: they hold no accounts.
    const DataRecordList l = d.QueryDataRecords({"alice", 1, false}, onDay);
    ASSERT_TRUE(l.Ok) << l.Message;
    ASSERT_EQ(l.Rows.size(), 1u);
    EXPECT_EQ(l.Rows[0].Record.TimeStamp, "2024-03-05 23:59:59.999");
    // W1 is the workstation name that Local puts into the settings.
    EXPECT_EQ(l.Rows[0].Meta.Workstation, "W1");
    EXPECT_EQ(d.QueryDataRecords({"alice", 1, false}, {}).Rows.size(), 2u);

    const WaveRecordList waves = d.QueryWaveRecords(RecordsViewer::All(), onDay);
    ASSERT_TRUE(waves.Ok) << waves.Message;
    ASSERT_EQ(waves.Rows.size(), 1u);
    EXPECT_TRUE(waves.Rows[0].HasComtrade);
    const WaveRecordLoad load = d.LoadWaveRecord(waves.Rows[0].Meta.Key);
    ASSERT_TRUE(load.Ok) << load.Message;
    EXPECT_EQ(load.Content.Cfg, std::optional<std::string>("cfg"));
    EXPECT_EQ(load.Content.Text, ReadFile(WaveFolder(root.Path()) / "2024-3-5-9-5-3.txt"));
    // The key of a local wave record leads to a file in the wave folder. One that climbs out of it
    // is refused, even if it points into the same data root.
    EXPECT_FALSE(d.LoadWaveRecord("../数据库/数据记录.db").Ok);
}

// Records handed over just before the destination goes are still written.
TEST(RecordsLocalFiles, NothingGivenIsDroppedWhenTheDestinationCloses)
{
    Folder root;
    {
        RecordsDestination d(Local(root.Path()));
        // Nothing waits for these writes: no context, no completion and no Flush. Only the
        // destructor at the end of the block can finish them, so the read below must stay outside
        // it.
        for (int i = 0; i < 30; ++i) d.WriteDataRecordAsync(Stamped(std::to_string(i)), nullptr, {});
    }
    const DataRecordRead r = ReadDataRecords(root.Path());
    ASSERT_EQ(r.Rows.size(), 30u);
    // The stamps equal the row numbers, so this checks the order as well as the count.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(r.Rows[static_cast<std::size_t>(i)].TimeStamp, std::to_string(i));
}

// Completions arrive on the application's thread, and not at all for a
// window closed in between (the record is written all the same).
TEST(RecordsCompletions, ArriveOnTheApplicationsThreadWhileTheirContextLives)
{
    // QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
    int argc = 1;
    char name[] = "records_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Folder root;
    RecordsDestination d(Local(root.Path()));
    QObject window;
    std::thread::id ranOn;
    RecordWrite got;
    d.WriteDataRecordAsync(Stamped("a"), &window, [&](const RecordWrite& w) {
        ranOn = std::this_thread::get_id();
        got = w;
    });
    // got.Ok turns true only inside the completion, which runs while WaitFor processes events.
    ASSERT_TRUE(WaitFor([&] { return got.Ok; }, 30s)) << got.Message;
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // On the heap, so that it can be deleted at a chosen moment: after the write is finished but
    // before its completion is delivered.
    auto* closed = new QObject;
    bool called = false;
    d.WriteDataRecordAsync(Stamped("b"), closed, [&](const RecordWrite&) { called = true; });
    d.Flush();   // done, its completion waiting for the event loop
    delete closed;
    // The completion would run here if its context were still alive.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    // Both "a" and "b" are in the file; losing the context cancels the completion, not the write.
    EXPECT_EQ(ReadDataRecords(root.Path()).Rows.size(), 2u);
}

// --- the records server -------------------------------------------------------

class RecordsDestinationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SharedPostgres().Ready()) GTEST_SKIP() << "no PostgreSQL server: " << SharedPostgres().Reason();
        lab_ = SharedPostgres().CreateLab();
        ASSERT_FALSE(lab_.Database.empty());
    }
    void TearDown() override
    {
        // The server serves the whole test program, so a test that breaks off between Stop and
        // Start must not leave it down for the next ones. TearDown also runs after a skip, hence
        // the test of Ready.
        if (SharedPostgres().Ready() && !SharedPostgres().Running()) SharedPostgres().Start();
    }
    // teacherRights is the level from which a viewer sees every account; the tests use 9 unless
    // they pass another.
    RecordsSettingsLoad Lab(const fs::path& root, const std::string& workstation, int teacherRights = 9) const
    {
        RecordsSettings s = test::LabSettings(SharedPostgres(), lab_, root, workstation);
        s.TeacherRights = teacherRights;
        return CheckRecordsSettings(s);
    }
    // Asks the database directly, past the destination, for the first column of each row as text.
    // A failing query fails the test, and the call still returns.
    std::vector<std::string> Sql(const std::string& query)
    {
        std::string error;
        auto rows = SharedPostgres().Column(lab_.Database, query, &error);
        EXPECT_EQ(error, "") << query;
        return rows;
    }

    test::PostgresServer::Lab lab_;
};

TEST_F(RecordsDestinationTest, ARecordGoesToTheServerWithWhoMadeItWhereAndWhen)
{
    Folder root;
    // Workstation and account hold Chinese characters, so the way to the server and back must keep
    // them intact.
    RecordsDestination d(Lab(root.Path(), "工位-7"));
    d.SetAccount("李明");
    // RecordedAtMs is the real time of recording, not the 2024 time stamp of the record. Clock
    // readings before and after the write enclose it.
    const int64_t before = QDateTime::currentMSecsSinceEpoch();
    const RecordWrite w = d.WriteDataRecord(Stamped("2024-03-05 09:05:03.120", 0.1 + 0.2));
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(w.Place, RecordPlace::Server);
    EXPECT_EQ(d.Status().Text, kStatusRecordsServerUp);
    EXPECT_EQ(d.Status().Pending, 0);
    const DataRecordList l = d.QueryDataRecords(RecordsViewer::All(), {});
    ASSERT_TRUE(l.Ok) << l.Message;
    ASSERT_EQ(l.Rows.size(), 1u);
    EXPECT_EQ(l.Rows[0].Meta.Key, w.RecordKey);
    EXPECT_EQ(l.Rows[0].Meta.Account, "李明");
    EXPECT_EQ(l.Rows[0].Meta.Workstation, "工位-7");
    EXPECT_GE(l.Rows[0].Meta.RecordedAtMs, before);
    EXPECT_LE(l.Rows[0].Meta.RecordedAtMs, QDateTime::currentMSecsSinceEpoch());
    // Exact equality on purpose: the double must come back from the database without rounding.
    EXPECT_EQ(l.Rows[0].Record.PowerAngle, 0.1 + 0.2);
    EXPECT_EQ(RecordsQueue(root.Path()).Length().Count, 0);
    EXPECT_FALSE(fs::exists(DataRecordPath(root.Path()))) << "the server instead of the local file";
}

// A wave record is stored as the local writer would have written it.
TEST_F(RecordsDestinationTest, AWaveRecordIsStoredAsTheLocalFileWouldBe)
{
    Folder root, local;
    RecordsDestination d(Lab(root.Path(), "W1"));
    d.SetAccount("alice");
    const Plant p = test::WavePlant();
    const RecordWrite w = d.WriteWaveRecord(p);
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(w.Place, RecordPlace::Server);
    EXPECT_FALSE(fs::exists(WaveFolder(root.Path()) / "2024-3-5-9-5-3.txt"));
    const WaveFileWrite file = WriteWaveRecord(p, local.Path());
    ASSERT_TRUE(file.Ok);
    // The key returned by the write is enough to fetch the content again.
    const WaveRecordLoad load = d.LoadWaveRecord(w.RecordKey);
    ASSERT_TRUE(load.Ok) << load.Message;
    EXPECT_EQ(load.Info.FileName, "2024-3-5-9-5-3.txt");
    EXPECT_EQ(load.Info.Meta.Account, "alice");
    // The text from the server must equal, byte for byte, what the local writer produces for the
    // same plant.
    EXPECT_EQ(load.Content.Text, ReadFile(file.Path));
    WaveSamples samples;
    EXPECT_EQ(ParseWaveFile(load.Content.Text, samples).Status, WaveParseStatus::Loaded);
}

// Two workstations recording at the same moment: no row lost, none doubled,
// each workstation's records in the order it took them.
TEST_F(RecordsDestinationTest, TwoWorkstationsWritingAtOnceLoseAndDoubleNothing)
{
    constexpr int kEach = 40;
    Folder rootA, rootB;
    RecordsDestination a(Lab(rootA.Path(), "A"));
    RecordsDestination b(Lab(rootB.Path(), "B"));
    std::mutex m;
    std::vector<std::string> failures;
    auto record = [&](RecordsDestination& d) {
        for (int i = 0; i < kEach; ++i)
            d.WriteDataRecordAsync(Stamped(std::to_string(i)), nullptr, [&](const RecordWrite& w) {
                // A record that went to the queue is a failure here too, although Ok is true for
                // it.
                if (!w.Ok || w.Place != RecordPlace::Server) {
                    // Completions of the two destinations may overlap, so the shared list is
                    // locked.
                    std::lock_guard l(m);
                    failures.push_back(w.Message);
                }
            });
    };
    std::thread ta([&] { record(a); });
    std::thread tb([&] { record(b); });
    ta.join();
    tb.join();
    // Joining the threads only means that all records were handed over. Flush waits until they are
    // written, and only then may failures be read without the lock.
    a.Flush();
    b.Flush();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    // Two workstations with 40 records each make 80 rows; 80 distinct keys as well mean that none
    // was stored twice.
    EXPECT_EQ(Sql("SELECT count(*) FROM \"数据记录\""), std::vector<std::string>{"80"});
    EXPECT_EQ(Sql("SELECT count(DISTINCT \"记录键\") FROM \"数据记录\""), std::vector<std::string>{"80"});
    std::vector<std::string> expected;
    for (int i = 0; i < kEach; ++i) expected.push_back(std::to_string(i));
    // Order is checked within each workstation only; how the rows of A and B interleave is left
    // open.
    for (const char* ws : {"A", "B"})
        EXPECT_EQ(Sql(std::string("SELECT \"记录时间\" FROM \"数据记录\" WHERE \"工作站\" = '") + ws +
                      "' ORDER BY \"序号\""),
                  expected)
            << ws;
}

// The server stops in the middle of a lab: the records wait locally, the
// status bar says so, and once it is back they arrive by themselves, once
// each and in order.
TEST_F(RecordsDestinationTest, AServerStoppedMidLabGetsTheQueueInOrderOnceItIsBack)
{
    Folder root;
    RecordsOptions options;
    // Short, so the queue is sent soon after the restart without a call to Push.
    options.RetryInterval = 200ms;
    RecordsDestination d(Lab(root.Path(), "W1"), options);
    std::mutex m;
    std::vector<std::string> shown;
    d.SetStatusObserver(nullptr, [&](const RecordsStatus& s) {
        std::lock_guard l(m);
        // Repeated reports with the same text are folded into one entry, so shown lists the
        // changes: up, up, down becomes up, down.
        if (shown.empty() || shown.back() != s.Text) shown.push_back(s.Text);
    });
    for (int i = 1; i <= 3; ++i) {
        const RecordWrite w = d.WriteDataRecord(Stamped(std::to_string(i)));
        ASSERT_EQ(w.Place, RecordPlace::Server) << w.Message;
    }
    // Stopping cuts the open session, so the next write meets a connection that was good a moment
    // ago.
    ASSERT_EQ(SharedPostgres().Stop(), "");
    for (int i = 4; i <= 6; ++i) {
        const RecordWrite w = d.WriteDataRecord(Stamped(std::to_string(i)));
        // Ok means the record is kept, not that it reached the server; Place tells the two apart.
        EXPECT_TRUE(w.Ok) << w.Message;
        EXPECT_EQ(w.Place, RecordPlace::Queue);
        EXPECT_NE(w.Message.find(kStatusRecordsServerDown), std::string::npos) << w.Message;
    }
    EXPECT_EQ(d.Status().Text, kStatusRecordsServerDown);
    EXPECT_EQ(d.Status().Pending, 3);
    // Read from the queue in the data root, so the count does not rest on the destination's own
    // status.
    EXPECT_EQ(RecordsQueue(root.Path()).Length().Count, 3);

    ASSERT_EQ(SharedPostgres().Start(), "");
    // Only the retries can bring Pending down from 3 to 0 here, as the test neither writes nor
    // pushes meanwhile.
    ASSERT_TRUE(WaitFor([&] { return d.Status().Pending == 0; })) << d.Status().Detail;
    EXPECT_EQ(d.Status().Text, kStatusRecordsServerUp);
    // Written once the queue is empty, so it goes straight to the server and must come after 4, 5
    // and 6.
    const RecordWrite after = d.WriteDataRecord(Stamped("7"));
    EXPECT_EQ(after.Place, RecordPlace::Server) << after.Message;
    EXPECT_EQ(Sql("SELECT \"记录时间\" FROM \"数据记录\" ORDER BY \"序号\""),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    // Seven keys for seven rows: no record was sent again under the same key.
    EXPECT_EQ(Sql("SELECT count(DISTINCT \"记录键\") FROM \"数据记录\""), std::vector<std::string>{"7"});
    // The status bar said so while the queue held records, and says it is
    // connected again now.
    std::lock_guard l(m);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), kStatusRecordsServerUp);
    const auto down = std::find(shown.begin(), shown.end(), kStatusRecordsServerDown);
    EXPECT_NE(down, shown.end());
    // One entry for the whole outage; failed retries in between must not make the text flicker.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kStatusRecordsServerDown), 1);
}

// A wrong password or a server nobody answers: a clear message at once,
// every record kept locally, and sent later with the right settings.
TEST_F(RecordsDestinationTest, AWrongPasswordOrAnUnreachableServerKeepTheRecordsLocally)
{
    struct Case {
        std::string Name;
        // A function rather than finished settings, because each case gets a data root of its own.
        std::function<RecordsSettings(const fs::path&)> Settings;
        std::string Expected;
    };
    const int closedPort = test::FreeLoopbackPort();
    const Case cases[] = {
        {"wrong password",
         [&](const fs::path& root) { return test::LabSettings(SharedPostgres(), lab_, root, "W1", "wrong"); },
         "拒绝了角色“" + lab_.User + "”的密码"},
        {"unreachable",
         [&](const fs::path& root) {
             RecordsSettings s = test::LabSettings(SharedPostgres(), lab_, root, "W1");
             s.Port = closedPort;
             return s;
         },
         "无法连接记录服务器 127.0.0.1:" + std::to_string(closedPort)},
    };
    for (const Case& c : cases) {
        Folder root;
        std::string key;
        {
            RecordsOptions options;
            // An hour between retries leaves only the attempts the test itself causes, so the
            // counts below stay put.
            options.RetryInterval = std::chrono::hours(1);
            RecordsDestination d(CheckRecordsSettings(c.Settings(root.Path())), options);
            d.SetAccount("alice");
            d.Flush();   // the connection tried at start
            EXPECT_EQ(d.Status().Text, kStatusRecordsServerDown) << c.Name;
            EXPECT_NE(d.Status().Detail.find(c.Expected), std::string::npos) << c.Name << ": " << d.Status().Detail;
            const RecordWrite w = d.WriteDataRecord(Stamped("kept"));
            EXPECT_TRUE(w.Ok) << c.Name << ": " << w.Message;
            EXPECT_EQ(w.Place, RecordPlace::Queue) << c.Name;
            EXPECT_NE(w.Message.find(c.Expected), std::string::npos) << c.Name << ": " << w.Message;
            const RecordWrite wave = d.WriteWaveRecord(test::WavePlant());
            EXPECT_EQ(wave.Place, RecordPlace::Queue) << c.Name << ": " << wave.Message;
            EXPECT_EQ(d.Status().Pending, 2) << c.Name;
            // Push tries at once and reports the failure; both the data record and the wave record
            // stay in the queue.
            const RecordsPush p = d.Push();
            EXPECT_FALSE(p.Ok) << c.Name;
            EXPECT_EQ(p.Left, 2) << c.Name;
            // The key outlives the destination and is how the record is recognised on the server
            // later.
            key = w.RecordKey;
        }
        // The next start of the program, with the lab's settings put right.
        RecordsDestination fixed(CheckRecordsSettings(test::LabSettings(SharedPostgres(), lab_, root.Path(), "W1")));
        // The same data root brings the same queue, so the records left by the closed destination
        // are sent now.
        const RecordsPush p = fixed.Push();
        ASSERT_TRUE(p.Ok) << c.Name << ": " << p.Message;
        EXPECT_EQ(p.Sent, 2) << c.Name;
        const DataRecordList l = fixed.QueryDataRecords(RecordsViewer::All(), {});
        bool found = false;
        // Both cases write to one lab database, so the second also sees the row of the first. The
        // search goes by key, not by position or count.
        for (const DataRecordEntry& e : l.Rows)
            if (e.Meta.Key == key) {
                found = true;
                // The account was stored with the record when it was taken; the destination that
                // sends it has none set.
                EXPECT_EQ(e.Meta.Account, "alice");
                EXPECT_EQ(e.Record.TimeStamp, "kept");
            }
        EXPECT_TRUE(found) << c.Name;
    }
    // One wave record from each of the two cases.
    EXPECT_EQ(Sql("SELECT count(*) FROM \"录波记录\""), std::vector<std::string>{"2"});
}

// The interface is never held up by the network: the call returns while the
// server has not answered, and the completion comes once it fails.
TEST_F(RecordsDestinationTest, AWriteReturnsAtOnceWhileTheServerDoesNotAnswer)
{
    int argc = 1;
    char name[] = "records_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // Takes connections (the system completes them) and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one at bind and getsockname reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Listening is enough for the system to complete connections up to the backlog; accept is not
    // called, so the client connects and then waits for an answer.
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);

    Folder root;
    RecordsSettings s = test::LabSettings(SharedPostgres(), lab_, root.Path(), "W1");
    s.Port = ntohs(addr.sin_port);
    // Longer than the 60 seconds WaitFor allows, so the test can pass only if closing the listener
    // ends the wait, not the timeout.
    s.ConnectTimeoutSeconds = 120;
    RecordsOptions options;
    // Without this a connection would already be tried at the start; here the write itself causes
    // the first one.
    options.ConnectAtStart = false;
    RecordsDestination d(CheckRecordsSettings(s), options);
    QObject window;
    bool done = false;
    RecordWrite got;
    d.WriteDataRecordAsync(Stamped("x"), &window, [&](const RecordWrite& w) {
        done = true;
        got = w;
    });
    // About 200 ms of running the event loop, so a completion that came too early would be
    // delivered and seen.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(done) << "the server has not answered yet";
    ::close(listener);   // the waiting connection is reset
    ASSERT_TRUE(WaitFor([&] { return done; }));
    // The failed connection still ends in success for the caller, because the record is in the
    // queue.
    EXPECT_TRUE(got.Ok) << got.Message;
    EXPECT_EQ(got.Place, RecordPlace::Queue);
    EXPECT_NE(got.Message.find("无法连接记录服务器"), std::string::npos) << got.Message;
    EXPECT_EQ(RecordsQueue(root.Path()).Length().Count, 1);
}

// The teacher sees every account and workstation, filtered as asked; a
// student sees their own records, whatever they ask for.
TEST_F(RecordsDestinationTest, TheTeachersViewAndTheStudentsOwn)
{
    Folder root;
    const QDate day(2024, 3, 5);
    {
        // Sends straight through RecordsServer, because a destination would stamp the records with
        // its own account, workstation and time.
        RecordsServer seed(test::LabSettings(SharedPostgres(), lab_, root.Path(), "seed"), lab_.Password);
        auto at = [&](const std::string& account, const std::string& ws, const QDate& d, const std::string& label) {
            PendingRecord r{NewRecordMeta(account, ws), Stamped(label)};
            // The day filter goes by this time of recording, 10:00 local time on the given day;
            // the time stamp only carries the label.
            r.Meta.RecordedAtMs = QDateTime(d, QTime(10, 0)).toMSecsSinceEpoch();
            return r;
        };
        const std::vector<PendingRecord> records = {
            at("alice", "W1", day, "a1"),          at("alice", "W2", day, "a2"), at("bob", "W1", day, "b1"),
            at("bob", "W2", day.addDays(1), "b2"), at("tina", "W9", day, "t1"),
        };
        ASSERT_TRUE(seed.Send(records).Ok);
        PendingRecord wave{NewRecordMeta("bob", "W1"), WaveRecordContent{"1-1-1-1-1-1.txt", "x", {}, {}}};
        // Send takes a span, so the single record is passed as a span of length one.
        ASSERT_TRUE(seed.Send(std::span<const PendingRecord>(&wave, 1)).Ok);
    }
    RecordsFilter bob;
    bob.Account = "bob";
    RecordsFilter w2;
    w2.Workstation = "W2";
    RecordsFilter onDay;
    onDay.Day = day;
    // Starts from the day filter and adds to it. Conditions set together must all hold, which
    // leaves b1 alone: a1 has another account, b2 another day and workstation.
    RecordsFilter bobOnDayW1 = onDay;
    bobOnDayW1.Account = "bob";
    bobOnDayW1.Workstation = "W1";
    struct Case {
        // The level is part of the case because the same viewer changes sides with it: alice with
        // rights 5 sees only her own records at level 9, but bob's at level 5.
        int TeacherRights;
        RecordsViewer Viewer;
        RecordsFilter Filter;
        std::vector<std::string> Labels;
    };
    // Below the level an account filter is overridden by the viewer's own account: alice asking
    // for bob gets a1 and a2. Other filters still narrow her records, so W2 leaves a2. A viewer
    // without account or rights gets an empty list, not an error.
    const Case cases[] = {
        {9, {"tina", 9, false}, {}, {"a1", "a2", "b1", "b2", "t1"}},
        {9, {"tina", 9, false}, bob, {"b1", "b2"}},
        {9, {"tina", 9, false}, w2, {"a2", "b2"}},
        {9, {"tina", 9, false}, onDay, {"a1", "a2", "b1", "t1"}},
        {9, {"tina", 9, false}, bobOnDayW1, {"b1"}},
        {9, {"alice", 1, false}, {}, {"a1", "a2"}},
        {9, {"alice", 1, false}, bob, {"a1", "a2"}},
        {9, {"alice", 1, false}, w2, {"a2"}},
        {9, {"alice", 5, false}, {}, {"a1", "a2"}},
        {5, {"alice", 5, false}, bob, {"b1", "b2"}},
        {9, {"", 0, false}, {}, {}},
        {9, RecordsViewer::All(), {}, {"a1", "a2", "b1", "b2", "t1"}},
    };
    for (const Case& c : cases) {
        // The level belongs to the settings, so each case opens a destination of its own on the
        // same database.
        RecordsDestination d(Lab(root.Path(), "W1", c.TeacherRights));
        const DataRecordList l = d.QueryDataRecords(c.Viewer, c.Filter);
        ASSERT_TRUE(l.Ok) << l.Message;
        std::vector<std::string> labels;
        for (const DataRecordEntry& e : l.Rows) labels.push_back(e.Record.TimeStamp);
        // The labels are compared as a sequence, so the list must also come in the order the
        // records were sent.
        EXPECT_EQ(labels, c.Labels) << c.Viewer.Account << " rights " << c.Viewer.Rights << " level " << c.TeacherRights;
    }
    RecordsDestination d(Lab(root.Path(), "W1"));
    // Wave records follow the same rule: the one stored belongs to bob, so alice gets none, while
    // bob and the teacher each get one.
    EXPECT_EQ(d.QueryWaveRecords({"alice", 1, false}, {}).Rows.size(), 0u);
    EXPECT_EQ(d.QueryWaveRecords({"bob", 1, false}, {}).Rows.size(), 1u);
    EXPECT_EQ(d.QueryWaveRecords({"tina", 9, false}, {}).Rows.size(), 1u);
}

}  // namespace
}  // namespace gl
