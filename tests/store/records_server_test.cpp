// The records server against a real PostgreSQL: its tables made, upgraded
// and refused, records kept exactly and once, and the messages of a
// connection that fails.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QTemporaryDir>

#include "postgres_fixture.h"
#include "store/records_server.h"

namespace gl {
namespace {

namespace fs = std::filesystem;
using test::PostgresServer;
using test::SharedPostgres;

// Each test works in a database of its own, so versions and row counts start from nothing. Sql and
// Exec reach that database without going through RecordsServer, to prepare a state or to check
// what was really stored.
class RecordsServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, so a machine without PostgreSQL reports
        // skipped tests instead of failures.
        if (!SharedPostgres().Ready()) GTEST_SKIP() << "no PostgreSQL server: " << SharedPostgres().Reason();
        lab_ = SharedPostgres().CreateLab();
        ASSERT_FALSE(lab_.Database.empty());
    }
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }
    // The workstation can be chosen so that one test can act as several stations on the same
    // database.
    RecordsSettings Settings(const std::string& workstation = "W1") const
    {
        return test::LabSettings(SharedPostgres(), lab_, Root(), workstation);
    }
    // Values arrive as strings, so counts are compared with texts such as "2". A failing statement
    // is reported here, which keeps it from passing as an empty result.
    std::vector<std::string> Sql(const std::string& query)
    {
        std::string error;
        std::vector<std::string> rows = SharedPostgres().Column(lab_.Database, query, &error);
        EXPECT_EQ(error, "");
        return rows;
    }
    // Returns the error text, empty on success; callers compare it with "" so that a failure
    // prints its reason.
    std::string Exec(const std::vector<std::string>& statements)
    {
        return SharedPostgres().Exec(lab_.Database, statements);
    }

    PostgresServer::Lab lab_;

private:
    QTemporaryDir dir_;
};

// The stamp serves as a label to recognise the record by in query results; the measured values
// keep their defaults.
PendingRecord Data(const std::string& account, const std::string& workstation, const std::string& stamp)
{
    PendingRecord r{NewRecordMeta(account, workstation), DataRecord{}};
    std::get<DataRecord>(r.Content).TimeStamp = stamp;
    return r;
}

TEST_F(RecordsServerTest, AnEmptyDatabaseGetsTheTablesOfThePresentVersion)
{
    RecordsServer server(Settings(), lab_.Password);
    const ServerOpen o = server.Open();
    ASSERT_TRUE(o.Ok) << o.Message;
    // FoundVersion tells what the database held before Open, with 0 for no tables; SchemaVersion
    // tells what it holds afterwards.
    EXPECT_EQ(o.FoundVersion, 0);
    EXPECT_EQ(o.SchemaVersion, kRecordsSchemaVersion);
    // Each schema step leaves its own row, so a new database shows versions 1 and 2, just as an
    // upgraded one does.
    EXPECT_EQ(Sql("SELECT \"版本\" FROM \"记录库版本\" ORDER BY 1"), (std::vector<std::string>{"1", "2"}));
    // The 25 value columns keep doubles as doubles (not 4-byte reals) and
    // integers as integers, under the local file's names.
    std::vector<std::string> expected;
    // Builds entries such as "功角:double precision" from the program's own column table, so a
    // column added there is checked here too.
    for (const auto& c : DataRecordValueColumns())
        expected.push_back(std::string(c.Name) + ":" +
                           (c.Kind() == store::ColumnKind::Float ? "double precision" : "integer"));
    // The first six columns describe the record rather than hold its values, so they are passed
    // over; the rest must match in name, type and order.
    const std::vector<std::string> columns =
        Sql("SELECT column_name || ':' || data_type FROM information_schema.columns WHERE table_name = '数据记录' "
            "AND ordinal_position > 6 ORDER BY ordinal_position");
    EXPECT_EQ(columns, expected);
    // Opening again changes nothing.
    RecordsServer again(Settings(), lab_.Password);
    const ServerOpen o2 = again.Open();
    ASSERT_TRUE(o2.Ok) << o2.Message;
    EXPECT_EQ(o2.FoundVersion, kRecordsSchemaVersion);
    EXPECT_EQ(Sql("SELECT count(*) FROM \"记录库版本\""), std::vector<std::string>{"2"});
}

TEST_F(RecordsServerTest, AnOlderSchemaIsUpgradedKeepingItsRecords)
{
    {
        RecordsServer old(Settings(), lab_.Password);
        // Stops at version 1, so the older schema comes from the program's own first step and not
        // from a copy of its SQL kept in this test. The block ends this connection before the
        // upgrade begins.
        const ServerOpen o = old.Open(1);
        ASSERT_TRUE(o.Ok) << o.Message;
        EXPECT_EQ(o.SchemaVersion, 1);
    }
    // The table of wave records belongs to version 2; its absence proves that the starting point
    // really is the older schema.
    EXPECT_EQ(Sql("SELECT count(*) FROM pg_tables WHERE tablename = '录波记录'"), std::vector<std::string>{"0"});
    // A record of those days, written behind the program's back.
    std::string names;
    // Both lists start each entry with a comma, so they can follow the fixed columns directly, one
    // 0 for each name.
    std::string zeros;
    for (const auto& c : DataRecordValueColumns()) {
        names += ", \"" + std::string(c.Name) + "\"";
        zeros += ", 0";
    }
    ASSERT_EQ(Exec({"INSERT INTO \"数据记录\" (\"记录键\", \"记录时刻\", \"工作站\"" + names +
                    ") VALUES (gen_random_uuid(), now(), 'old'" + zeros + ")"}),
              "");

    RecordsServer server(Settings(), lab_.Password);
    const ServerOpen o = server.Open();
    ASSERT_TRUE(o.Ok) << o.Message;
    EXPECT_EQ(o.FoundVersion, 1);
    EXPECT_EQ(o.SchemaVersion, 2);
    EXPECT_EQ(Sql("SELECT \"版本\" FROM \"记录库版本\" ORDER BY 1"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Sql("SELECT \"工作站\" FROM \"数据记录\""), std::vector<std::string>{"old"});
    // A wave record can be stored only if the upgrade has made its table, so this send tests the
    // new part of the schema, while the row "old" above shows that the earlier part was kept.
    PendingRecord wave{NewRecordMeta("a", "W1"), WaveRecordContent{"1-1-1-1-1-1.txt", "0,\r\n", {}, {}}};
    const ServerSend sent = server.Send(std::span<const PendingRecord>(&wave, 1));
    ASSERT_TRUE(sent.Ok) << sent.Message;
    EXPECT_EQ(sent.Inserted, 1);
}

// An upgrade that fails part way leaves the old version whole: the steps
// that worked are undone.
TEST_F(RecordsServerTest, AFailedUpgradeLeavesTheOlderSchemaAsItWas)
{
    {
        RecordsServer old(Settings(), lab_.Password);
        ASSERT_TRUE(old.Open(1).Ok);
    }
    // The last statement of the upgrade will find its index name taken.
    ASSERT_EQ(Exec({"CREATE TABLE other (x integer)", "CREATE INDEX \"数据记录_工作站_记录时刻\" ON other (x)",
                    "ALTER TABLE other OWNER TO \"" + lab_.User + "\""}),
              "");
    // Index names are unique within a PostgreSQL schema, whichever table they belong to, so the
    // index on the other table makes the step fail at its end, after the wave table was made.
    RecordsServer server(Settings(), lab_.Password);
    const ServerOpen o = server.Open();
    EXPECT_FALSE(o.Ok);
    EXPECT_NE(o.Message.find("无法把记录表升级到第 2 版，记录表保持原样"), std::string::npos) << o.Message;
    EXPECT_EQ(Sql("SELECT max(\"版本\") FROM \"记录库版本\""), std::vector<std::string>{"1"});
    // PostgreSQL can roll back CREATE TABLE inside a transaction, so the wave table must be gone
    // again, in keeping with the version, which still reads 1.
    EXPECT_EQ(Sql("SELECT count(*) FROM pg_tables WHERE tablename = '录波记录'"), std::vector<std::string>{"0"});
    // The table for data records exists in version 1 already, yet the send has to fail: records
    // are not written into a schema that the program could not bring up to date.
    const ServerSend sent = server.Send(std::vector<PendingRecord>{Data("a", "W1", "x")});
    EXPECT_FALSE(sent.Ok);
    EXPECT_EQ(Sql("SELECT count(*) FROM \"数据记录\""), std::vector<std::string>{"0"});
}

TEST_F(RecordsServerTest, ANewerSchemaIsRefusedAndNothingIsWritten)
{
    {
        RecordsServer s(Settings(), lab_.Password);
        ASSERT_TRUE(s.Open().Ok);
    }
    // This row alone makes the database newer; the tables themselves are unchanged. The decision
    // therefore has to come from the recorded version and not from the look of the columns.
    ASSERT_EQ(Exec({"INSERT INTO \"记录库版本\" (\"版本\", \"程序\") VALUES (3, 'later')"}), "");
    RecordsServer server(Settings(), lab_.Password);
    const ServerOpen o = server.Open();
    EXPECT_FALSE(o.Ok);
    // The version found is reported even though Open fails, and the message repeats it for the
    // user.
    EXPECT_EQ(o.FoundVersion, 3);
    EXPECT_NE(o.Message.find("第 3 版"), std::string::npos) << o.Message;
    EXPECT_NE(o.Message.find("较新的程序"), std::string::npos) << o.Message;
    const ServerSend sent = server.Send(std::vector<PendingRecord>{Data("a", "W1", "x")});
    EXPECT_FALSE(sent.Ok);
    // The database is at fault, not the record. Marked as refused, a good record would be taken
    // for one that can never be stored.
    EXPECT_FALSE(sent.RecordRefused);
    EXPECT_EQ(Sql("SELECT count(*) FROM \"数据记录\""), std::vector<std::string>{"0"});
    EXPECT_FALSE(server.QueryDataRecords({}).Ok);
}

TEST_F(RecordsServerTest, TablesOfTheSameNameMadeElsewhereAreNotTakenOver)
{
    // The table is handed to the lab's own role, so it is not a lack of rights that stops the
    // program. There is a table of the right name but no version table beside it.
    ASSERT_EQ(Exec({"CREATE TABLE \"数据记录\" (x integer)", "ALTER TABLE \"数据记录\" OWNER TO \"" + lab_.User + "\""}),
              "");
    RecordsServer server(Settings(), lab_.Password);
    const ServerOpen o = server.Open();
    EXPECT_FALSE(o.Ok);
    EXPECT_NE(o.Message.find("不是本程序建立的"), std::string::npos) << o.Message;
    // The refusal must leave no trace: a version table made before the check would let the next
    // start take the foreign table for its own.
    EXPECT_EQ(Sql("SELECT count(*) FROM pg_tables WHERE tablename = '记录库版本'"), std::vector<std::string>{"0"});
}

// Workstations starting together: the tables are made once, nobody fails.
TEST_F(RecordsServerTest, WorkstationsStartingTogetherMakeTheTablesOnce)
{
    constexpr int kStations = 8;
    // One slot per thread, so the threads need no lock. A slot that stays empty means that its
    // station opened without error.
    std::vector<std::string> messages(kStations);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kStations; ++i) {
        threads.emplace_back([&, i] {
            RecordsServer s(Settings("W" + std::to_string(i)), lab_.Password);
            // Each thread reports in and then spins until all eight have done so, which makes the
            // calls of Open overlap. Without this the first could finish the tables before the
            // last had started, and the test would pass without a race.
            ++ready;
            while (ready < kStations) std::this_thread::yield();
            const ServerOpen o = s.Open();
            if (!o.Ok) messages[static_cast<std::size_t>(i)] = o.Message;
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& m : messages) EXPECT_EQ(m, "");
    // One row per version shows that each step ran once, though eight stations found the database
    // empty or half made.
    EXPECT_EQ(Sql("SELECT \"版本\" FROM \"记录库版本\" ORDER BY 1"), (std::vector<std::string>{"1", "2"}));
}

// Every value comes back bit for bit, texts in any script, times to the
// millisecond; a record sent twice is kept once.
TEST_F(RecordsServerTest, RecordsComeBackExactlyAndASecondSendKeepsOneRow)
{
    RecordsServer server(Settings(), lab_.Password);
    // Both kinds of quote and a non-Latin script: a statement put together by pasting texts would
    // break on them, and a wrong encoding would change them.
    PendingRecord r = Data("李明's \"desk\"", "工位-1", "2024-03-05 09:05:03.120");
    // Replaces the time set by NewRecordMeta with a fixed local time whose 120 ms would be lost if
    // only whole seconds were stored.
    r.Meta.RecordedAtMs = QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3, 120)).toMSecsSinceEpoch();
    DataRecord& d = std::get<DataRecord>(r.Content);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written directly as an int literal.
    d.GeneratorSpeed = -2147483647 - 1;
    d.SpeedSetpoint = 2147483647;
    d.PowerAngle = 0.1 + 0.2;
    d.MotorArmatureVoltage = 1.0 / 3.0;
    d.FieldCurrent = 4.9406564584124654e-324;
    d.StatorCurrent = -1.7976931348623157e308;
    // Negative zero equals 0.0 under ==, so only the comparison of bytes further down can tell
    // whether the sign was kept.
    d.ControlAngle = -0.0;
    d.UD = 123456.78901234567;
    // Open was not called: Send connects and makes the tables by itself when needed.
    ServerSend s = server.Send(std::span<const PendingRecord>(&r, 1));
    ASSERT_TRUE(s.Ok) << s.Message;
    EXPECT_EQ(s.Inserted, 1);
    // The first record travels again beside a new one. A key that is already stored must not fail
    // the batch, so one record is inserted and one is counted as already there.
    s = server.Send(std::vector<PendingRecord>{r, Data("b", "W1", "second")});
    ASSERT_TRUE(s.Ok) << s.Message;
    EXPECT_EQ(s.Inserted, 1);
    EXPECT_EQ(s.AlreadyThere, 1);

    const DataRecordList l = server.QueryDataRecords({});
    ASSERT_TRUE(l.Ok) << l.Message;
    ASSERT_EQ(l.Rows.size(), 2u);
    const DataRecordEntry& e = l.Rows[0];
    EXPECT_EQ(e.Meta.Key, r.Meta.Key);
    EXPECT_EQ(e.Meta.Account, r.Meta.Account);
    EXPECT_EQ(e.Meta.Workstation, "工位-1");
    EXPECT_EQ(e.Meta.RecordedAtMs, r.Meta.RecordedAtMs);
    EXPECT_EQ(e.Record.TimeStamp, d.TimeStamp);
    for (const auto& c : DataRecordValueColumns()) {
        // Field is a variant of pointers to int and double members, so the visitor works out the
        // type of each column and compares exactly that many bytes of the sent and the returned
        // value.
        std::visit(
            [&](auto field) {
                using V = std::remove_cvref_t<decltype(d.*field)>;
                const V sent = d.*field;
                const V got = e.Record.*field;
                EXPECT_EQ(std::memcmp(&sent, &got, sizeof(V)), 0) << c.Name;
            },
            c.Field);
    }
    EXPECT_EQ(l.Rows[1].Record.TimeStamp, "second");
    // Only growing numbers are asked for, not adjacent ones, since numbers from a PostgreSQL
    // sequence may have gaps.
    EXPECT_LT(l.Rows[0].Number, l.Rows[1].Number);
}

TEST_F(RecordsServerTest, AWaveRecordIsKeptWholeWithItsComtradePair)
{
    RecordsServer server(Settings(), lab_.Password);
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    PendingRecord with{NewRecordMeta("alice", "W1"),
                       WaveRecordContent{"2024-3-5-9-5-3.txt", "1,2,3,\r\n4,5,6,\r\n", "station,1999\r\n", binary}};
    // The 256 byte values serve as the text this time. A PostgreSQL text column cannot hold the
    // zero byte, so this passes only if the file's text is stored as raw bytes.
    PendingRecord without{NewRecordMeta("alice", "W1"), WaveRecordContent{"2024-3-5-9-5-3_2.txt", binary, {}, {}}};
    ASSERT_TRUE(server.Send(std::vector<PendingRecord>{with, without}).Ok);

    // The list tells which records have a COMTRADE pair; the contents are fetched one record at a
    // time by key.
    const WaveRecordList l = server.QueryWaveRecords({});
    ASSERT_TRUE(l.Ok) << l.Message;
    ASSERT_EQ(l.Rows.size(), 2u);
    EXPECT_EQ(l.Rows[0].FileName, "2024-3-5-9-5-3.txt");
    EXPECT_TRUE(l.Rows[0].HasComtrade);
    EXPECT_FALSE(l.Rows[1].HasComtrade);

    const WaveRecordLoad a = server.LoadWaveRecord(with.Meta.Key);
    ASSERT_TRUE(a.Ok) << a.Message;
    const auto& w = std::get<WaveRecordContent>(with.Content);
    EXPECT_EQ(a.Content.Text, w.Text);
    EXPECT_EQ(a.Content.Cfg, w.Cfg);
    EXPECT_EQ(a.Content.Dat, w.Dat);
    const WaveRecordLoad b = server.LoadWaveRecord(without.Meta.Key);
    ASSERT_TRUE(b.Ok) << b.Message;
    EXPECT_EQ(b.Content.Text, binary);
    EXPECT_FALSE(b.Content.Cfg);
    EXPECT_FALSE(b.Content.Dat);
    // A well-formed key that no record has must give an error, not an empty record that looks like
    // a real one.
    EXPECT_FALSE(server.LoadWaveRecord("00000000-0000-4000-8000-000000000000").Ok);
    // Not a key at all: the text closes a quote and carries a statement of its own. The count of 2
    // afterwards shows that it was not run as SQL.
    const WaveRecordLoad notKey = server.LoadWaveRecord("x'; DROP TABLE \"录波记录\"; --");
    EXPECT_FALSE(notKey.Ok);
    EXPECT_EQ(Sql("SELECT count(*) FROM \"录波记录\""), std::vector<std::string>{"2"});
}

// The filter's account, workstation and day, applied by the server.
TEST_F(RecordsServerTest, TheFilterSelectsByAccountWorkstationAndLocalDay)
{
    RecordsServer server(Settings(), lab_.Password);
    const QDate day(2024, 3, 5);
    // Times end in 59.999 seconds, so 23:59 gives the last millisecond of the day. They are built
    // in local time, hence a day in the filter has to mean the local day, not the one in UTC.
    auto at = [&](const std::string& account, const std::string& ws, const QDate& d, int hour, int minute,
                  const std::string& label) {
        PendingRecord r = Data(account, ws, label);
        r.Meta.RecordedAtMs = QDateTime(d, QTime(hour, minute, 59, 999)).toMSecsSinceEpoch();
        return r;
    };
    // "a0" is the earliest in time but sent last, and it comes last in the expected lists too:
    // rows are returned in the order of storing, not of recording.
    const std::vector<PendingRecord> records = {
        at("alice", "W1", day, 0, 0, "a1"),          at("alice", "W2", day, 23, 59, "a2"),
        at("bob", "W1", day, 12, 0, "b1"),           at("bob", "W1", day.addDays(1), 0, 0, "b2"),
        at("alice", "W1", day.addDays(-1), 23, 59, "a0"),
    };
    ASSERT_TRUE(server.Send(records).Ok);
    struct Case {
        RecordsFilter Filter;
        std::vector<std::string> Labels;
    };
    RecordsFilter alice;
    alice.Account = "alice";
    RecordsFilter onDay;
    onDay.Day = day;
    // Conditions add up: of the three records of the day, "a2" drops out because it comes from W2,
    // which leaves "a1" and "b1".
    RecordsFilter w1OnDay = onDay;
    w1OnDay.Workstation = "W1";
    // Since has no upper end: "b2" of the next day is included and only "a0" of the day before is
    // left out.
    RecordsFilter since;
    since.Since = day;
    // An empty account is a condition of its own and matches only records without an account, none
    // here; an account that is not set selects everyone's.
    RecordsFilter nobody;
    nobody.Account = "";
    const Case cases[] = {
        {{}, {"a1", "a2", "b1", "b2", "a0"}},
        {alice, {"a1", "a2", "a0"}},
        {onDay, {"a1", "a2", "b1"}},
        {w1OnDay, {"a1", "b1"}},
        {since, {"a1", "a2", "b1", "b2"}},
        {nobody, {}},
    };
    for (const Case& c : cases) {
        const DataRecordList l = server.QueryDataRecords(c.Filter);
        ASSERT_TRUE(l.Ok) << l.Message;
        std::vector<std::string> labels;
        for (const DataRecordEntry& e : l.Rows) labels.push_back(e.Record.TimeStamp);
        EXPECT_EQ(labels, c.Labels);
    }
}

TEST_F(RecordsServerTest, AFailedConnectionSaysWhatIsWrong)
{
    struct Case {
        std::string Name;
        RecordsSettings Settings;
        std::string Password;
        std::string Expected;
    };
    RecordsSettings noDatabase = Settings();
    noDatabase.Database = "no_such_db";
    RecordsSettings closed = Settings();
    closed.Port = test::FreeLoopbackPort();
    RecordsSettings ssl = Settings();
    ssl.SslMode = "require";
    // Expected is a fragment of the message, enough to tell the causes apart. A missing password
    // must read like a wrong one, with the role named in both cases.
    const Case cases[] = {
        {"wrong password", Settings(), "not-the-password", "拒绝了角色“" + lab_.User + "”的密码"},
        {"no password", Settings(), "", "拒绝了角色“" + lab_.User + "”的密码"},
        {"no database", noDatabase, lab_.Password, "上没有数据库“no_such_db”"},
        {"nobody listening", closed, lab_.Password, "无法连接记录服务器 127.0.0.1:" + std::to_string(closed.Port)},
        {"ssl required", ssl, lab_.Password, "SSL"},
    };
    for (const Case& c : cases) {
        RecordsServer server(c.Settings, c.Password);
        const ServerOpen o = server.Open();
        EXPECT_FALSE(o.Ok) << c.Name;
        EXPECT_NE(o.Message.find(c.Expected), std::string::npos) << c.Name << ": " << o.Message;
        EXPECT_FALSE(server.IsOpen()) << c.Name;
        // Sending after the failed Open must fail too, without blaming the record, so that it can
        // be sent again once the connection works.
        const ServerSend s = server.Send(std::vector<PendingRecord>{Data("a", "W1", "x")});
        EXPECT_FALSE(s.Ok) << c.Name;
        EXPECT_FALSE(s.RecordRefused) << c.Name;
    }
}

// A server that went away and came back is connected to anew.
TEST_F(RecordsServerTest, AConnectionLostToARestartIsMadeAgain)
{
    RecordsServer server(Settings(), lab_.Password);
    ASSERT_TRUE(server.Send(std::vector<PendingRecord>{Data("a", "W1", "1")}).Ok);
    ASSERT_EQ(SharedPostgres().Stop(), "");
    // The same object still holds the connection made before the stop. It has to notice the loss,
    // and its attempt to connect anew fails as well, which is the error checked below.
    const ServerSend down = server.Send(std::vector<PendingRecord>{Data("a", "W1", "2")});
    // Started again before the results are checked, because the other tests share this server.
    ASSERT_EQ(SharedPostgres().Start(), "");
    EXPECT_FALSE(down.Ok);
    EXPECT_NE(down.Message.find("无法连接记录服务器"), std::string::npos) << down.Message;
    const ServerSend up = server.Send(std::vector<PendingRecord>{Data("a", "W1", "3")});
    ASSERT_TRUE(up.Ok) << up.Message;
    // "2" is missing because RecordsServer does not hold on to a record it could not send; keeping
    // it for another attempt is left to the queue.
    EXPECT_EQ(Sql("SELECT \"记录时间\" FROM \"数据记录\" ORDER BY \"序号\""), (std::vector<std::string>{"1", "3"}));
}

// verify-full with the lab's authority in ca_file (a path with a space and
// a quote, as a lab may name it): connected; with another authority: refused.
TEST(RecordsServerSsl, VerifyFullChecksTheServerAgainstTheCaFile)
{
    // A server of its own, since the shared one is set up without TLS. Fsync is off because the
    // data need not outlive the test.
    test::PostgresServer tls(test::PostgresOptions{.Fsync = false, .Ssl = true});
    if (!tls.Ready()) GTEST_SKIP() << "no PostgreSQL server with TLS: " << tls.Reason();
    const PostgresServer::Lab lab = tls.CreateLab();
    ASSERT_FALSE(lab.Database.empty());
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    fs::copy_file(tls.CaCertificate(), root / "lab's ca.crt");
    // A real certificate that did not sign the server's own, so the second connection fails in the
    // verification and not because the file cannot be read. Needs the openssl program at this
    // path.
    const test::CliRun other =
        test::RunProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                          (root / "other.key").string(), "-out", (root / "other.crt").string(), "-days", "2", "-subj",
                          "/CN=Another authority"});
    ASSERT_EQ(other.ExitCode, 0) << other.Err;

    RecordsSettings s = test::LabSettings(tls, lab, root, "W1");
    // Checks both that the certificate comes from the given authority and that it names the host
    // connected to.
    s.SslMode = "verify-full";
    // A bare file name: it has to be found in the root directory, where both certificates lie, and
    // not in the directory the test was started from.
    s.CaFile = "lab's ca.crt";
    const RecordsSettingsLoad good = CheckRecordsSettings(s);
    ASSERT_TRUE(good.Ok) << good.Message;
    RecordsServer server(good.Settings, good.Password);
    const ServerOpen o = server.Open();
    EXPECT_TRUE(o.Ok) << o.Message;

    s.CaFile = "other.crt";
    const RecordsSettingsLoad wrong = CheckRecordsSettings(s);
    // The settings pass with the other authority too, as the file exists; that it does not fit
    // this server only comes out while connecting.
    ASSERT_TRUE(wrong.Ok) << wrong.Message;
    RecordsServer refused(wrong.Settings, wrong.Password);
    const ServerOpen r = refused.Open();
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message.find("加密连接（SSL）未能建立"), std::string::npos) << r.Message;
}

}  // namespace
}  // namespace gl
