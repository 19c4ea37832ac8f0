// The local queue of records for the records server: kept whole and in
// order, sent once each even when a removal was lost or two senders drain it
// together, refused records moved aside.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "postgres_fixture.h"
#include "store/connection.h"
#include "store/records_queue.h"

namespace gl {
namespace {

namespace fs = std::filesystem;
using test::SharedPostgres;

// The stamp need not be a real time: tests pass labels such as "1" or "third" and read them back
// to tell which records arrived and in what order. Values other than the stamp and the angle keep
// the defaults of DataRecord.
PendingRecord Data(const std::string& stamp, double angle = 0.0)
{
    PendingRecord r{NewRecordMeta("alice", "W1"), DataRecord{}};
    std::get<DataRecord>(r.Content).TimeStamp = stamp;
    std::get<DataRecord>(r.Content).PowerAngle = angle;
    return r;
}

// "实际转速", "给定转速", ... for SQL of the tests.
std::string ValueNames()
{
    // The separator goes in front of every name but the first, so the list neither starts nor ends
    // with a comma and can be pasted behind other columns.
    std::string names;
    for (const auto& c : DataRecordValueColumns()) names += std::string(names.empty() ? "" : ", ") + "\"" + c.Name + "\"";
    return names;
}

// Every test has its own temporary directory, so queues of different tests do not meet. Within a
// test, Root() stays the same, so several RecordsQueue objects share one file.
class RecordsQueueTest : public ::testing::Test {
protected:
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }
    // Changes the queue's file through a second connection, to set up states that adding records
    // would not produce. A failed ASSERT here only leaves this helper: the test is marked as
    // failed but runs on.
    void QueueSql(const std::string& statement)
    {
        store::Connection c(RecordsQueuePath(Root()));
        ASSERT_TRUE(c.IsOpen());
        // Declared after the connection and so destroyed before it; Qt wants no query alive when
        // its connection goes.
        QSqlQuery q(c.Db());
        ASSERT_TRUE(q.exec(QString::fromStdString(statement))) << statement << q.lastError().text().toStdString();
    }

private:
    QTemporaryDir dir_;
};

TEST_F(RecordsQueueTest, KeepsRecordsWholeAndInOrder)
{
    RecordsQueue queue(Root());
    // Asked before the first Add: a file that is not there yet must read as an empty queue, not as
    // an error.
    const QueueLength none = queue.Length();
    EXPECT_TRUE(none.Ok);
    EXPECT_EQ(none.Count, 0);
    EXPECT_FALSE(fs::exists(queue.File())) << "looking does not create the file";

    // As doubles, 0.1 + 0.2 gives 0.30000000000000004, not 0.3, so a value shortened to fewer
    // digits on its way through the file fails the exact comparison below.
    PendingRecord data = Data("2024-03-05 09:05:03.120", 0.1 + 0.2);
    // The smallest positive double; any rounding on the way would turn it into 0.
    std::get<DataRecord>(data.Content).UD = 4.9406564584124654e-324;
    std::get<DataRecord>(data.Content).GeneratorSpeed = std::numeric_limits<int>::min();
    // Holds each byte value once, starting with the zero byte: handled as a C string it would come
    // back empty, handled as UTF-8 it would be altered.
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    // Dat is set while Cfg is not, and the account is empty, so an absent part and an empty text
    // must both survive as what they are.
    PendingRecord wave{NewRecordMeta("", "工位 2"), WaveRecordContent{"2024-3-5-9-5-3.txt", "1,\r\n", {}, binary}};
    ASSERT_TRUE(queue.Add(data).Ok);
    ASSERT_TRUE(queue.Add(wave).Ok);
    ASSERT_TRUE(queue.Add(Data("third")).Ok);
    EXPECT_EQ(queue.Length().Count, 3);

    // Both kinds of record share one queue: the wave must come back between the two data records,
    // where it was added, not grouped by kind.
    const RecordsQueue::Peek p = queue.Waiting();
    ASSERT_TRUE(p.Ok) << p.Message;
    ASSERT_EQ(p.Records.size(), 3u);
    const PendingRecord& d = p.Records[0];
    EXPECT_EQ(d.Meta.Key, data.Meta.Key);
    EXPECT_EQ(d.Meta.RecordedAtMs, data.Meta.RecordedAtMs);
    const DataRecord& dr = std::get<DataRecord>(d.Content);
    EXPECT_EQ(dr.TimeStamp, "2024-03-05 09:05:03.120");
    EXPECT_EQ(dr.PowerAngle, 0.1 + 0.2);
    EXPECT_EQ(dr.UD, 4.9406564584124654e-324);
    EXPECT_EQ(dr.GeneratorSpeed, std::numeric_limits<int>::min());
    const auto& w = std::get<WaveRecordContent>(p.Records[1].Content);
    EXPECT_EQ(p.Records[1].Meta.Workstation, "工位 2");
    EXPECT_EQ(p.Records[1].Meta.Account, "");
    EXPECT_EQ(w.FileName, "2024-3-5-9-5-3.txt");
    EXPECT_EQ(w.Text, "1,\r\n");
    EXPECT_FALSE(w.Cfg);
    EXPECT_EQ(w.Dat, binary);
    EXPECT_EQ(std::get<DataRecord>(p.Records[2].Content).TimeStamp, "third");
}

TEST_F(RecordsQueueTest, AValueThatIsNotANumberIsRefusedAtOnce)
{
    RecordsQueue queue(Root());
    PendingRecord r = Data("x", std::numeric_limits<double>::quiet_NaN());
    const StoreResult added = queue.Add(r);
    EXPECT_FALSE(added.Ok);
    // Data puts the NaN into PowerAngle, so the message has to name that value's column, and the
    // length of 0 shows that no part of the record was queued.
    EXPECT_NE(added.Message.find("功角"), std::string::npos) << added.Message;
    EXPECT_EQ(queue.Length().Count, 0);
}

class RecordsQueueServerTest : public RecordsQueueTest {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so without PostgreSQL
    // these tests count as skipped, not as failed.
    void SetUp() override
    {
        if (!SharedPostgres().Ready()) GTEST_SKIP() << "no PostgreSQL server: " << SharedPostgres().Reason();
        lab_ = SharedPostgres().CreateLab();
        ASSERT_FALSE(lab_.Database.empty());
    }
    RecordsSettings Settings() const { return test::LabSettings(SharedPostgres(), lab_, Root(), "W1"); }
    // Sorted by the server's own row number, the stamps show the order in which the rows were
    // stored. A query that fails is reported as a test failure and not mistaken for an empty
    // table.
    std::vector<std::string> ServerStamps()
    {
        std::string error;
        auto rows = SharedPostgres().Column(lab_.Database, "SELECT \"记录时间\" FROM \"数据记录\" ORDER BY \"序号\"", &error);
        EXPECT_EQ(error, "");
        return rows;
    }

    test::PostgresServer::Lab lab_;
};

// The server committed a batch but its removal from the queue was lost (the
// program ended in between): the records go again and are kept once.
TEST_F(RecordsQueueServerTest, ARecordSentAgainIsKeptOnce)
{
    RecordsQueue queue(Root());
    for (const char* s : {"1", "2", "3"}) ASSERT_TRUE(queue.Add(Data(s)).Ok);
    // Copies the rows "1" and "2" together with their keys to the end of the queue, which then
    // reads 1, 2, 3, 1, 2. The server can recognise the copies by the keys it has already stored.
    QueueSql("INSERT INTO \"待发送\" (\"种类\", \"记录键\", \"账号\", \"工作站\", \"记录时刻\", \"记录时间\", " +
             ValueNames() +
             ") SELECT \"种类\", \"记录键\", \"账号\", \"工作站\", \"记录时刻\", \"记录时间\", " +
             ValueNames() +
             " FROM \"待发送\" WHERE \"记录时间\" IN ('1', '2') ORDER BY \"序号\"");
    ASSERT_EQ(queue.Length().Count, 5);
    RecordsServer server(Settings(), lab_.Password);
    const QueueDrain d = queue.Drain([&](std::span<const PendingRecord> r) { return server.Send(r); }, 2);
    ASSERT_TRUE(d.Ok) << d.Message;
    // Sent counts the records that the server has dealt with, not new rows: 5 were sent, though
    // only 3 rows exist afterwards.
    EXPECT_EQ(d.Sent, 5);
    EXPECT_EQ(d.Left, 0);
    EXPECT_EQ(ServerStamps(), (std::vector<std::string>{"1", "2", "3"}));
}

// A record whose values the server will never take does not hold up the
// ones behind it: it is moved aside with the server's reason.
TEST_F(RecordsQueueServerTest, ARefusedRecordIsMovedAsideAndTheRestGoOn)
{
    RecordsQueue queue(Root());
    for (const char* s : {"1", "2", "3", "4"}) ASSERT_TRUE(queue.Add(Data(s)).Ok);
    // Keys are UUIDs, so this text would fail however often it was sent. The row is the third of
    // four, with good records on both sides of it.
    QueueSql("UPDATE \"待发送\" SET \"记录键\" = 'not-a-key' WHERE \"记录时间\" = '3'");
    RecordsServer server(Settings(), lab_.Password);
    const QueueDrain d = queue.Drain([&](std::span<const PendingRecord> r) { return server.Send(r); });
    ASSERT_TRUE(d.Ok) << d.Message;
    // The four records split into 3 sent and 1 refused, with none left waiting. The refused one is
    // not thrown away: RefusedLength still counts it.
    EXPECT_EQ(d.Sent, 3);
    EXPECT_EQ(d.Refused, 1);
    EXPECT_EQ(d.RefusedKeys, std::vector<std::string>{"not-a-key"});
    EXPECT_NE(d.RefusedWhy.find("not-a-key"), std::string::npos) << d.RefusedWhy;
    EXPECT_EQ(d.Left, 0);
    EXPECT_EQ(ServerStamps(), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(queue.RefusedLength().Count, 1);
}

TEST_F(RecordsQueueServerTest, AFailedSendKeepsEveryRecord)
{
    RecordsQueue queue(Root());
    for (const char* s : {"1", "2"}) ASSERT_TRUE(queue.Add(Data(s)).Ok);
    RecordsSettings closed = Settings();
    // Nobody listens on this port, so the send fails because of the connection and says nothing
    // about the records; both must stay in the queue.
    closed.Port = test::FreeLoopbackPort();
    RecordsServer server(closed, lab_.Password);
    const QueueDrain d = queue.Drain([&](std::span<const PendingRecord> r) { return server.Send(r); });
    EXPECT_FALSE(d.Ok);
    EXPECT_NE(d.Message.find("无法连接记录服务器"), std::string::npos) << d.Message;
    EXPECT_EQ(d.Sent, 0);
    EXPECT_EQ(d.Left, 2);
    EXPECT_EQ(queue.Waiting().Records.size(), 2u);
}

// The program and "records push" sending one queue at the same time: each
// record reaches the server once, in the queue's order.
TEST_F(RecordsQueueServerTest, TwoSendersOfOneQueueSendEachRecordOnceInOrder)
{
    RecordsQueue queue(Root());
    std::vector<std::string> stamps;
    for (int i = 0; i < 120; ++i) {
        // The stamps run from 1000 to 1119 without repeats, so a lost, doubled or misplaced record
        // shows when the whole list is compared.
        stamps.push_back(std::to_string(1000 + i));
        ASSERT_TRUE(queue.Add(Data(stamps.back())).Ok);
    }
    {
        RecordsServer first(Settings(), lab_.Password);
        ASSERT_TRUE(first.Open().Ok);   // tables made before the race
    }
    QueueDrain drains[2];
    std::vector<std::thread> senders;
    for (int i = 0; i < 2; ++i) {
        senders.emplace_back([&, i] {
            // A Qt database connection belongs to the thread that made it, so each sender builds
            // its own queue and server objects. They meet only in the queue's file and in the
            // database.
            RecordsQueue mine(Root());
            RecordsServer server(Settings(), lab_.Password);
            // Each thread writes only its own element, chosen by its copy of i, and the results
            // are read after join, so no lock is needed.
            drains[i] = mine.Drain([&](std::span<const PendingRecord> r) { return server.Send(r); }, 7);
        });
    }
    for (std::thread& t : senders) t.join();
    for (const QueueDrain& d : drains) EXPECT_TRUE(d.Ok) << d.Message;
    // How the two share the work is left open; one may send nearly everything. As Sent also counts
    // records the server already had, a record sent by both would push the sum above 120.
    EXPECT_EQ(drains[0].Sent + drains[1].Sent, 120);
    EXPECT_EQ(ServerStamps(), stamps);
    EXPECT_EQ(queue.Length().Count, 0);
}

}  // namespace
}  // namespace gl
