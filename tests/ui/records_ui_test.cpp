// The desk and the record windows over a records destination: the local
// files as always without a records server, and with a real PostgreSQL the
// desk's "数据记录" tagged with the logged-in account, the status bar's
// records label while the server is away and after it is back, and the
// teacher's and the student's view in "历史数据" and "同期波形".

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "postgres_fixture.h"
#include "qt_app.h"
#include "store/data_records.h"
#include "store/installation.h"
#include "store/records_destination.h"
#include "ui/account_session.h"
#include "ui/history_window.h"
#include "ui/laboratory.h"
#include "ui/main_window.h"
#include "ui/wave_window.h"

namespace gl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SharedPostgres;

// A limit, not a delay: a wait ends as soon as its condition holds.
constexpr int kWaitMs = 60000;

// Keeps the event loop running while it waits, which the windows' timers and answers need; a plain
// sleep would hold them up. The condition is called again and again, so it must change nothing,
// and one that uses Sql() sends a query at each try.
template <class Condition>
bool WaitFor(Condition done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// Records that differ only in their speed, so a test can tell them apart by it. The filter test
// finds them under today's date, so the day there is not taken from this TimeStamp.
DataRecord Stamped(int speed)
{
    DataRecord r;
    r.TimeStamp = "2024-03-05 09:05:03.120";
    r.GeneratorSpeed = speed;
    return r;
}

// The laboratory as the program makes it over a data root of its own.
class RecordsLab {
public:
    // Qt needs the application object before the first widget; the windows themselves are made
    // later, in Open().
    RecordsLab() { test::EnsureApplication(); }
    fs::path Root() const { return dir_.path().toStdString(); }
    // The accessors below may be used only after this call, since lab_ is null until then. Files
    // that the laboratory should find at its start, such as the settings, have to be in Root()
    // beforehand.
    void Open()
    {
        // A laboratory from an earlier call is destroyed before the new one is made, so that two
        // do not work on the same data root.
        lab_.reset();
        LaboratoryOptions o;
        o.DataRoot = Root();
        // A lost server is tried again soon, so the tests need not wait long.
        o.Records.RetryInterval = 200ms;
        lab_ = std::make_unique<Laboratory>(o);
        lab_->Show();
    }
    Laboratory& Lab() { return *lab_; }
    TMainForm& Desk() { return lab_->MainForm(); }
    THistoryF& History() { return lab_->HistoryF(); }
    TWaveDisp& Wave() { return lab_->WaveDisp(); }
    // As the login dialog leaves the session, then the desk's callback.
    void LogIn(const std::string& account, int rights)
    {
        T_LOGINDATA& l = lab_->Accounts().Login();
        l.LoggedIn = true;
        l.LoginAccount = account;
        l.UserRights = rights;
        // Filling in the login data is not enough: this call makes the desk and the records take
        // over the account, so it has to come last.
        lab_->Accounts().Desk().SetControlsEnabled();
    }
    // Goes the same way as LogIn with the account emptied and the rights at 0, and again tells the
    // desk at the end.
    void LogOut()
    {
        T_LOGINDATA& l = lab_->Accounts().Login();
        l.LoggedIn = false;
        l.LoginAccount.clear();
        l.UserRights = 0;
        lab_->Accounts().Desk().SetControlsEnabled();
    }
    // Clicks the real button, found by its object name. A failed ASSERT leaves only this helper;
    // the calling test is marked as failed but runs on.
    void RecordFromDesk()
    {
        auto* b = Desk().findChild<QToolButton*>("SpeedButton10");
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A hidden label counts as empty whatever text it holds. isVisible() also needs the window
    // around the label to be shown, which Open() sees to.
    QString StatusLabel() { return Desk().RecordsStatusLabel()->isVisible() ? Desk().RecordsStatusLabel()->text() : QString(); }

private:
    // Declared before lab_ and therefore destroyed after it: the folder still exists while the
    // laboratory shuts down.
    QTemporaryDir dir_;
    std::unique_ptr<Laboratory> lab_;
};

// --- without a records server ---------------------------------------------------

TEST(RecordsWindowsLocal, TheLocalFilesAreUsedAsAlwaysAndTheLabelSaysNothing)
{
    RecordsLab l;
    l.Open();
    EXPECT_FALSE(l.Lab().Records().UsesServer());
    EXPECT_FALSE(l.History().UsesServer());
    EXPECT_FALSE(l.Wave().UsesServer());
    // isHidden() tells the filters' own state; isVisible() would also be false just because the
    // window around them is not open.
    EXPECT_TRUE(l.History().Filters().isHidden());
    l.LogIn("2021001", 1);
    l.Lab().State().GeneratorSpeed = 1321.5;
    l.RecordFromDesk();
    // Brings the record to the file before the test reads it.
    l.Lab().Records().Flush();
    const DataRecordRead read = ReadDataRecords(l.Root());
    ASSERT_TRUE(read.Ok) << read.Message;
    ASSERT_EQ(read.Rows.size(), 1u);
    // The speed is stored as a whole number by cutting, not rounding: 1321.5 gives 1321.
    EXPECT_EQ(read.Rows[0].GeneratorSpeed, 1321);
    // The history window reads the file at once, as always.
    ASSERT_TRUE(l.History().ReadBack());
    ASSERT_EQ(l.History().ShownRows().size(), 1u);
    EXPECT_EQ(l.StatusLabel(), "");
}

TEST(RecordsWindowsLocal, BadServerSettingsAreToldAndTheRecordsStayLocal)
{
    RecordsLab l;
    // Written before Open(), as the settings are read when the laboratory is made. The temporary
    // stream is closed at the end of the statement, so the file is complete by then. Port 70000 is
    // beyond the highest port, 65535.
    std::ofstream(l.Root() / kInstallationFile) << "[records]\ndriver = postgresql\nport = 70000\n";
    l.Open();
    EXPECT_NE(l.Lab().StartUpProblems(), "");
    EXPECT_FALSE(l.Lab().Records().UsesServer());
    // The label may be set only after Open() has returned, so the test waits for a text before
    // comparing it.
    ASSERT_TRUE(WaitFor([&] { return !l.StatusLabel().isEmpty(); }));
    EXPECT_EQ(l.StatusLabel(), QString::fromUtf8(kStatusRecordsLocalFallback));
    l.LogIn("2021001", 1);
    l.RecordFromDesk();
    l.Lab().Records().Flush();
    // The bad settings cost no record: it is in the local file as if no server had been named.
    EXPECT_EQ(ReadDataRecords(l.Root()).Rows.size(), 1u);
}

// --- with a records server ---------------------------------------------------------

class RecordsWindows : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still runs. Each test gets a
    // database of its own, and the settings that name it are written before the desk is opened.
    void SetUp() override
    {
        test::EnsureApplication();
        if (!SharedPostgres().Ready()) GTEST_SKIP() << "no PostgreSQL server: " << SharedPostgres().Reason();
        lab_ = SharedPostgres().CreateLab();
        ASSERT_FALSE(lab_.Database.empty());
        test::WriteRecordsIni(test::LabSettings(SharedPostgres(), lab_, desk_.Root(), "W1"));
    }
    void TearDown() override
    {
        // A test that stops the shared server and then fails would leave it down for the tests
        // after it. Ready() is asked first because this also runs after a skip.
        if (SharedPostgres().Ready() && !SharedPostgres().Running()) SharedPostgres().Start();
    }
    // Gives one column as texts. An SQL error fails the test but still returns, so the function
    // can be used inside a wait.
    std::vector<std::string> Sql(const std::string& query)
    {
        std::string error;
        auto rows = SharedPostgres().Column(lab_.Database, query, &error);
        EXPECT_EQ(error, "") << query;
        return rows;
    }
    // Records of other students made at another workstation.
    void OtherWorkstation(const std::vector<std::pair<std::string, int>>& records, bool wave = false)
    {
        // A second destination on the same database, with its own data root and the workstation
        // name W2, so its records differ from the desk's in both account and workstation.
        RecordsDestination d(CheckRecordsSettings(test::LabSettings(SharedPostgres(), lab_, other_.path().toStdString(), "W2")));
        for (const auto& [account, speed] : records) {
            d.SetAccount(account);
            // For wave records the speed of the pair is not used.
            const RecordWrite w = wave ? d.WriteWaveRecord(test::WavePlant()) : d.WriteDataRecord(Stamped(speed));
            ASSERT_TRUE(w.Ok) << w.Message;
            // Ok alone does not tell where the record went; the tests read it back from the
            // server, so it has to be there already.
            ASSERT_EQ(w.Place, RecordPlace::Server);
        }
    }
    // "查看数据", waiting for its answer.
    std::multiset<std::string> ReadHistory()
    {
        // ReadBack() only starts the query. Its answer comes in through the event loop, so the
        // "reading" state can be checked safely before the wait.
        THistoryF& h = desk_.History();
        EXPECT_TRUE(h.ReadBack());
        EXPECT_TRUE(h.Querying());
        EXPECT_EQ(h.QueryStatus().text(), "正在读取…");
        EXPECT_TRUE(WaitFor([&] { return !h.Querying(); }));
        // The order of the rows does not matter here but their number does: two records of bob
        // have to appear twice.
        std::multiset<std::string> accounts;
        for (const RecordMeta& m : h.ShownMeta()) accounts.insert(m.Account);
        // The two lists run in parallel, one entry of meta data for each row shown.
        EXPECT_EQ(h.ShownMeta().size(), h.ShownRows().size());
        return accounts;
    }

    // Not opened by SetUp, so a test can first fill the database or stop the server.
    RecordsLab desk_;
    QTemporaryDir other_;
    test::PostgresServer::Lab lab_;
};

TEST_F(RecordsWindows, TheDesksDataRecordReachesTheServerWithTheLoggedInAccount)
{
    desk_.Open();
    ASSERT_TRUE(desk_.Lab().Records().UsesServer());
    desk_.LogIn("2021001", 1);
    EXPECT_EQ(desk_.Lab().Records().Account(), "2021001");
    desk_.Lab().State().GeneratorSpeed = 1432.7;
    desk_.RecordFromDesk();
    const std::string count = "SELECT count(*) FROM \"数据记录\"";
    // The click does not wait for the server, so the table is asked until the row is there.
    ASSERT_TRUE(WaitFor([&] { return Sql(count) == std::vector<std::string>{"1"}; }));
    // Column() gives a single column, so the three values are joined into one text. The speed is
    // cut as in the local file: 1432.7 gives 1432.
    EXPECT_EQ(Sql("SELECT \"账号\" || '/' || \"工作站\" || '/' || \"实际转速\" FROM \"数据记录\""),
              std::vector<std::string>{"2021001/W1/1432"});
    EXPECT_FALSE(fs::exists(DataRecordPath(desk_.Root()))) << "nothing went to the local file";

    EXPECT_TRUE(WaitFor([&] { return desk_.StatusLabel() == QString::fromUtf8(kStatusRecordsServerUp); }));

    // Logged out, the records made from now on belong to nobody; the next
    // login's records are that account's.
    desk_.LogOut();
    EXPECT_EQ(desk_.Lab().Records().Account(), "");
    desk_.LogIn("2021002", 1);
    desk_.RecordFromDesk();
    ASSERT_TRUE(WaitFor([&] { return Sql(count) == std::vector<std::string>{"2"}; }));
    // Without ORDER BY the server may return the rows in any order, and the comparison depends on
    // it.
    EXPECT_EQ(Sql("SELECT \"账号\" FROM \"数据记录\" ORDER BY \"序号\""), (std::vector<std::string>{"2021001", "2021002"}));
}

TEST_F(RecordsWindows, TheLabelTellsOfAnUnreachableServerUntilTheQueueHasGoneOut)
{
    // Stopped before the desk opens, so the laboratory has to start without its server. Stop() and
    // Start() return an empty text on success.
    ASSERT_EQ(SharedPostgres().Stop(), "");
    desk_.Open();
    desk_.LogIn("2021001", 1);
    ASSERT_TRUE(WaitFor([&] { return desk_.StatusLabel() == QString::fromUtf8(kStatusRecordsServerDown); }));
    desk_.RecordFromDesk();
    desk_.RecordFromDesk();
    // Both wait in the local queue; the label says so.
    ASSERT_TRUE(WaitFor([&] { return desk_.Lab().Records().Status().Pending == 2; }));
    EXPECT_EQ(desk_.StatusLabel(), QString::fromUtf8(kStatusRecordsServerDown));
    // The tooltip carries the number of waiting records, here 2.
    EXPECT_TRUE(desk_.Desk().RecordsStatusLabel()->toolTip().contains("2")) << desk_.Desk().RecordsStatusLabel()->toolTip().toStdString();

    ASSERT_EQ(SharedPostgres().Start(), "");
    ASSERT_TRUE(WaitFor([&] { return desk_.StatusLabel() == QString::fromUtf8(kStatusRecordsServerUp); }));
    // Needs no wait of its own: the label changes back only once the queue is empty.
    EXPECT_EQ(desk_.Lab().Records().Status().Pending, 0);
    // Queued records keep the account they were made under.
    EXPECT_EQ(Sql("SELECT \"账号\" FROM \"数据记录\""), (std::vector<std::string>{"2021001", "2021001"}));
}

TEST_F(RecordsWindows, ATeacherSeesEveryAccountInTheHistoryAndFiltersThem)
{
    OtherWorkstation({{"alice", 1401}, {"bob", 1402}, {"bob", 1403}});
    desk_.Open();
    // Rights of 9 open the filters and all accounts; the students in these tests log in with 1.
    desk_.LogIn("teacher", 9);
    desk_.RecordFromDesk();
    // Three records from W2 and the teacher's own make four; reading sooner could miss the last
    // one.
    ASSERT_TRUE(WaitFor([&] { return Sql("SELECT count(*) FROM \"数据记录\"") == std::vector<std::string>{"4"}; }));
    THistoryF& h = desk_.History();
    ASSERT_TRUE(h.UsesServer());
    EXPECT_FALSE(h.Filters().isHidden());

    EXPECT_EQ(ReadHistory(), (std::multiset<std::string>{"alice", "bob", "bob", "teacher"}));
    // The choices offered are the accounts and workstations seen.
    EXPECT_GE(h.AccountFilter().findText("bob"), 1);
    EXPECT_GE(h.WorkstationFilter().findText("W2"), 1);

    struct Case {
        const char* Account;
        const char* Workstation;
        // Null stands for today, which is known only at run time. An empty text and "全部" both
        // leave the day open.
        const char* Day;
        std::multiset<std::string> Seen;
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const std::vector<Case> cases = {
        {"bob", "全部", "全部", {"bob", "bob"}},
        {"全部", "W1", "全部", {"teacher"}},
        {"alice", "W2", "", {"alice"}},
        {"全部", "全部", "2000-01-01", {}},
        {"全部", "全部", nullptr, {"alice", "bob", "bob", "teacher"}},   // today
    };
    // All three filters are set in each round because they keep their text from the round before.
    for (const Case& c : cases) {
        h.AccountFilter().setEditText(QString::fromUtf8(c.Account));
        h.WorkstationFilter().setEditText(QString::fromUtf8(c.Workstation));
        h.DayFilter().setEditText(c.Day ? QString::fromUtf8(c.Day) : today);
        EXPECT_EQ(ReadHistory(), c.Seen) << c.Account << " " << c.Workstation << " " << (c.Day ? c.Day : "today");
    }
    // The speeds shown are the records' own.
    h.AccountFilter().setEditText("bob");
    // The workstation filter still holds "全部" from the last case, so only the account narrows this
    // reading.
    h.DayFilter().setEditText("全部");
    ReadHistory();
    ASSERT_EQ(h.ShownRows().size(), 2u);
    EXPECT_EQ(h.ShownRows()[0].GeneratorSpeed, 1402);
    EXPECT_EQ(h.ShownRows()[1].GeneratorSpeed, 1403);

    // A day that is not one is said, and nothing is read.
    h.DayFilter().setEditText("5 March");
    // Refused before a query starts, so there is nothing to wait for and the reason is in the
    // status text at once.
    EXPECT_FALSE(h.ReadBack());
    EXPECT_FALSE(h.Querying());
    EXPECT_TRUE(h.QueryStatus().text().contains("不是日期")) << h.QueryStatus().text().toStdString();
}

TEST_F(RecordsWindows, AStudentSeesOnlyTheirOwnRecordsAndNoFilters)
{
    OtherWorkstation({{"alice", 1401}, {"bob", 1402}});
    desk_.Open();
    desk_.LogIn("bob", 1);
    desk_.RecordFromDesk();
    // Two records from W2 and bob's own from the desk.
    ASSERT_TRUE(WaitFor([&] { return Sql("SELECT count(*) FROM \"数据记录\"") == std::vector<std::string>{"3"}; }));
    THistoryF& h = desk_.History();
    EXPECT_TRUE(h.Filters().isHidden());
    // A filter left from somebody else does not widen the view.
    h.AccountFilter().setEditText("alice");
    // One of the two was made at W2 and one at this desk: a student's view goes by account, not by
    // workstation.
    EXPECT_EQ(ReadHistory(), (std::multiset<std::string>{"bob", "bob"}));

    // The next student does not see bob's rows.
    desk_.LogOut();
    // Logging out empties the window by itself, without a new reading.
    EXPECT_TRUE(h.ShownRows().empty());
    desk_.LogIn("alice", 1);
    EXPECT_EQ(ReadHistory(), (std::multiset<std::string>{"alice"}));
}

TEST_F(RecordsWindows, TheWaveWindowListsAndOpensTheServersRecordsAsTheViewerMaySee)
{
    OtherWorkstation({{"alice", 0}, {"bob", 0}}, true);
    desk_.Open();
    TWaveDisp& w = desk_.Wave();
    ASSERT_TRUE(w.UsesServer());
    ServerWaveRecordPicker* picker = w.ServerPicker();
    ASSERT_NE(picker, nullptr);
    // Starts the listing, which returns before the answer is there, waits for it and gives the
    // number of records listed. It uses EXPECT because ASSERT cannot stand in a function that
    // returns a value.
    auto list = [&] {
        w.ChooseAndOpen();
        EXPECT_TRUE(picker->Querying());
        EXPECT_EQ(picker->Status().text(), "正在读取…");
        EXPECT_TRUE(WaitFor([&] { return !picker->Querying(); }));
        return picker->List().count();
    };

    desk_.LogIn("alice", 1);
    EXPECT_TRUE(picker->Filters().isHidden());
    EXPECT_EQ(list(), 1);
    EXPECT_TRUE(picker->List().item(0)->toolTip().contains("alice"));

    desk_.LogIn("teacher", 9);
    // Checked before list() is called, since a new listing would replace the old entries anyway.
    EXPECT_EQ(picker->List().count(), 0) << "alice's list is not left for the next account";
    EXPECT_FALSE(picker->Filters().isHidden());
    EXPECT_EQ(list(), 2);
    picker->AccountFilter().setEditText("bob");
    EXPECT_EQ(list(), 1);
    ASSERT_TRUE(picker->List().item(0)->toolTip().contains("bob"));

    // Opening it loads the record from the server and plots it.
    picker->List().setCurrentRow(0);
    QTest::keyClick(&picker->List(), Qt::Key_Return);
    EXPECT_TRUE(w.Loading());
    EXPECT_TRUE(w.LoadStatus().text().startsWith("正在读取"));
    ASSERT_TRUE(WaitFor([&] { return !w.Loading(); }));
    // An empty status text means that the load succeeded; a failure would be told here.
    EXPECT_EQ(w.LoadStatus().text(), "") << w.LoadStatus().text().toStdString();
    EXPECT_FALSE(w.OpenKey().isEmpty());
    // The name is made from the record's time without leading zeros: 09:05:03 on 5 March 2024
    // gives 2024-3-5-9-5-3.
    EXPECT_EQ(w.OpenRecord(), "2024-3-5-9-5-3.txt");
    EXPECT_GT(w.Series(0).count(), 0);

    // A key the server does not have is said.
    w.OpenServerRecord("00000000-0000-0000-0000-000000000000");
    ASSERT_TRUE(WaitFor([&] { return !w.Loading(); }));
    EXPECT_TRUE(w.LoadStatus().text().startsWith("读取失败")) << w.LoadStatus().text().toStdString();
    // A failed load does not clear the window: the key of the record opened before is still set.
    EXPECT_FALSE(w.OpenKey().isEmpty()) << "the open record stays";
}

}  // namespace
}  // namespace gl
