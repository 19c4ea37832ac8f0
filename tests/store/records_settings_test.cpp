// The [records] settings, who sees which records, and the CSV form: no
// server needed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "store/connection.h"
#include "store/data_records.h"
#include "store/records_entry.h"
#include "store/records_settings.h"
#include "store/store_table.h"

namespace gl {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the tests get separate directories, and the
// QTemporaryDir member deletes its directory when the fixture is destroyed.
class RecordsIni : public ::testing::Test {
protected:
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }
    // Truncating lets one test call this again in a loop and leave nothing of the previous text.
    // The stream closes on return, so the text is on disk before the settings are loaded.
    void Ini(const std::string& text)
    {
        std::ofstream out(Root() / "gensetlab.ini", std::ios::trunc);
        out << text;
    }
    // The permissions are part of the input here: the same password file is accepted with 0600 and
    // refused with 0644.
    void Password(const std::string& name, const std::string& text, mode_t mode)
    {
        const fs::path file = Root() / name;
        {
            // The inner block closes the stream before chmod runs. Setting the mode explicitly
            // makes the result independent of the umask under which the file was created.
            std::ofstream out(file, std::ios::trunc);
            out << text;
        }
        ::chmod(file.c_str(), mode);
    }

private:
    QTemporaryDir dir_;
};

// A usable server without optional keys. It ends with a newline and has no later section, so a
// test can append further "key = value" lines and they still belong to [records].
constexpr const char* kServer =
    "[records]\ndriver = postgresql\nhost = records.lab\ndatabase = gensetlab\nuser = desk\n";

TEST_F(RecordsIni, WithoutTheSectionTheLocalFilesAreUsedAndNothingIsShown)
{
    // Three ways to ask for no server: an empty file, a file with another section only, and the
    // local driver named outright.
    for (const char* text : {"", "[desk]\nbanner = x\n", "[records]\ndriver = sqlite\n"}) {
        Ini(text);
        const RecordsSettingsLoad l = LoadRecordsSettings(Root());
        EXPECT_TRUE(l.Ok) << text << l.Message;
        EXPECT_EQ(l.Settings.Driver, RecordsDriver::Sqlite) << text;
        EXPECT_FALSE(l.FellBack) << text;
        EXPECT_EQ(l.StatusText, "") << text;
        EXPECT_EQ(l.Settings.Workstation, DefaultWorkstationName()) << text;
        EXPECT_EQ(l.Settings.TeacherRights, kDefaultTeacherRights) << text;
    }
    // A missing ini file counts as success too, not as a read error.
    fs::remove(Root() / "gensetlab.ini");
    EXPECT_TRUE(LoadRecordsSettings(Root()).Ok);
}

TEST_F(RecordsIni, AServerIsReadWholeWithItsPasswordFromAnOwnerOnlyFile)
{
    // Only the first line of the file is the password: the comma must survive, and the second line
    // and the line end must not.
    Password("records.pw", "s3cret, with comma\nsecond line ignored\n", 0600);
    // The unnamed stream is destroyed at the end of this statement, so the file exists when the
    // settings are read. One byte of content is enough for this load.
    std::ofstream(Root() / "ca.crt") << "x";
    // Both file keys are relative names. They are resolved against the data root, not the working
    // directory, as the CaFile check below shows.
    Ini(std::string(kServer) +
        "port = 6543\ncredentials_file = records.pw\nsslmode = verify-full\nca_file = ca.crt\nworkstation = 工位 3, 东\n"
        "teacher_rights = 5\nconnect_timeout = 2\n");
    const RecordsSettingsLoad l = LoadRecordsSettings(Root());
    ASSERT_TRUE(l.Ok) << l.Message;
    EXPECT_EQ(l.Settings.Driver, RecordsDriver::Postgresql);
    EXPECT_EQ(l.Settings.Host, "records.lab");
    EXPECT_EQ(l.Settings.Port, 6543);
    EXPECT_EQ(l.Settings.Database, "gensetlab");
    EXPECT_EQ(l.Settings.User, "desk");
    EXPECT_EQ(l.Password, "s3cret, with comma");
    EXPECT_EQ(l.Settings.SslMode, "verify-full");
    EXPECT_EQ(l.Settings.CaFile, Root() / "ca.crt");
    EXPECT_EQ(l.Settings.Workstation, "工位 3, 东");   // a comma does not split it
    EXPECT_EQ(l.Settings.TeacherRights, 5);
    EXPECT_EQ(l.Settings.ConnectTimeoutSeconds, 2);
    EXPECT_FALSE(l.FellBack);
    EXPECT_EQ(DescribeRecordsServer(l.Settings), "records.lab:6543/gensetlab");
}

// Each wrong or missing server setting is named, and the records stay in the
// local files, which the status bar says.
TEST_F(RecordsIni, AServerThatCannotBeUsedFallsBackToTheLocalFilesWithAClearMessage)
{
    // The owner may read this file, but so may group and others, and that alone makes the server
    // settings unusable.
    Password("open.pw", "pw\n", 0644);
    Password("good.pw", "pw\n", 0600);
    struct Case {
        std::string Lines;
        std::vector<std::string> Named;   // parts of the message
    };
    // The first three cases leave out one required key each. Port 70000 is a number but lies above
    // 65535, the highest TCP port. The sslmode and driver cases also expect an accepted value in
    // the message, and the misspelt "hots" must be reported together with "host".
    const Case cases[] = {
        {"[records]\ndriver = postgresql\ndatabase = d\nuser = u\n", {"host", "没有设置"}},
        {"[records]\ndriver = postgresql\nhost = h\nuser = u\n", {"database"}},
        {"[records]\ndriver = postgresql\nhost = h\ndatabase = d\n", {"user"}},
        {std::string(kServer) + "port = abc\n", {"port", "abc"}},
        {std::string(kServer) + "port = 70000\n", {"port", "70000"}},
        {std::string(kServer) + "sslmode = maybe\n", {"sslmode", "maybe", "verify-full"}},
        {std::string(kServer) + "ca_file = none.crt\n", {"ca_file", "none.crt"}},
        {std::string(kServer) + "credentials_file = open.pw\n", {"credentials_file", "chmod 600"}},
        {std::string(kServer) + "credentials_file = missing.pw\n", {"credentials_file", "missing.pw"}},
        {"[records]\ndriver = mysql\nhost = h\n", {"driver", "mysql", "postgresql"}},
        {"[records]\ndriver = postgresql\nhots = h\ndatabase = d\nuser = u\n", {"hots", "host"}},
    };
    for (const Case& c : cases) {
        Ini(c.Lines);
        const RecordsSettingsLoad l = LoadRecordsSettings(Root());
        EXPECT_FALSE(l.Ok) << c.Lines;
        // Ok and FellBack are separate answers. Here both say that the server was given up; in the
        // next test Ok is false while the server stays in use.
        EXPECT_TRUE(l.FellBack) << c.Lines;
        EXPECT_EQ(l.Settings.Driver, RecordsDriver::Sqlite) << c.Lines;
        EXPECT_EQ(l.StatusText, kStatusRecordsLocalFallback) << c.Lines;
        // A load that fell back hands out no password, even in cases where other server keys were
        // valid.
        EXPECT_EQ(l.Password, "") << c.Lines;
        for (const std::string& part : c.Named)
            EXPECT_NE(l.Message.find(part), std::string::npos) << c.Lines << " -> " << l.Message;
    }
}

TEST_F(RecordsIni, APasswordInTheIniAndAWrongLevelAreNamedButDoNotStopTheServer)
{
    Password("good.pw", "from-file\n", 0600);
    // Two mistakes that can be worked around: the password in the ini is ignored in favour of the
    // file's, and "lots" is not a number, so the default level applies.
    Ini(std::string(kServer) + "credentials_file = good.pw\npassword = in-ini\nteacher_rights = lots\n");
    const RecordsSettingsLoad l = LoadRecordsSettings(Root());
    // Ok turns false because there is something to report, so a caller must look at FellBack to
    // learn which store is used.
    EXPECT_FALSE(l.Ok);
    EXPECT_FALSE(l.FellBack);
    EXPECT_EQ(l.Settings.Driver, RecordsDriver::Postgresql);
    EXPECT_EQ(l.Password, "from-file");
    EXPECT_EQ(l.Settings.TeacherRights, kDefaultTeacherRights);
    EXPECT_NE(l.Message.find("password 不会被读取"), std::string::npos) << l.Message;
    EXPECT_NE(l.Message.find("teacher_rights"), std::string::npos) << l.Message;
}

// Rights reach the configured level: everything as asked; below it: one's own
// account only, whatever was asked; the command line: everything.
TEST(RecordsViewers, OnlyTeachersSeeOtherAccounts)
{
    // All three filters are set, so the loop can show that narrowing the account leaves
    // workstation and day alone.
    RecordsFilter asked;
    asked.Account = "bob";
    asked.Workstation = "W2";
    asked.Day = QDate(2024, 3, 5);
    struct Case {
        RecordsViewer Viewer;
        int TeacherRights;
        std::string Account;
    };
    // Reaching the level is enough: rights 9 against level 9 keep "bob", rights 8 fall back to
    // "alice". With the level at 5, rights 5 suffice. Negative numbers compare the same way, so -3
    // is below -2. The nameless viewer is held to the account "", which is still a filter and not
    // the absence of one.
    const Case cases[] = {
        {{"tina", 9, false}, 9, "bob"},  {{"tina", 12, false}, 9, "bob"}, {{"alice", 8, false}, 9, "alice"},
        {{"alice", 5, false}, 5, "bob"}, {{"", 0, false}, 9, ""},         {RecordsViewer::All(), 9, "bob"},
        {{"alice", -3, false}, -2, "alice"},
    };
    for (const Case& c : cases) {
        const RecordsFilter f = EffectiveFilter(c.Viewer, asked, c.TeacherRights);
        // Account is optional and is dereferenced on the next line, so an empty one has to end the
        // test here.
        ASSERT_TRUE(f.Account) << c.Viewer.Account;
        EXPECT_EQ(*f.Account, c.Account) << c.Viewer.Account << " rights " << c.Viewer.Rights;
        EXPECT_EQ(f.Workstation, asked.Workstation);
        EXPECT_EQ(f.Day, asked.Day);
    }
    // A student asking for nothing in particular still gets only their own.
    const RecordsFilter own = EffectiveFilter({"alice", 1, false}, {}, 9);
    EXPECT_EQ(own.Account, std::optional<std::string>("alice"));
    // At the level an unset account stays unset, which means records of every account.
    EXPECT_FALSE(EffectiveFilter({"tina", 9, false}, {}, 9).Account);
}

TEST(RecordsViewers, ADayRunsFromLocalMidnightToTheNext)
{
    const QDate day(2024, 3, 5);
    const int64_t midnight = day.startOfDay().toMSecsSinceEpoch();
    // The end is taken from the next calendar day rather than by adding 24 hours, because a day on
    // which the clocks change is 23 or 25 hours long.
    const int64_t next = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    RecordsFilter onDay;
    onDay.Day = day;
    RecordsFilter since;
    since.Since = day;
    auto at = [](int64_t ms) {
        RecordMeta m;
        m.RecordedAtMs = ms;
        return m;
    };
    // The day includes its first millisecond and excludes the next midnight, so no record belongs
    // to two days.
    EXPECT_FALSE(Matches(onDay, at(midnight - 1)));
    EXPECT_TRUE(Matches(onDay, at(midnight)));
    EXPECT_TRUE(Matches(onDay, at(next - 1)));
    EXPECT_FALSE(Matches(onDay, at(next)));
    EXPECT_FALSE(Matches(since, at(midnight - 1)));
    // Since has no upper end: 400 days of 86400000 ms after the next midnight still match.
    EXPECT_TRUE(Matches(since, at(next + 86400000LL * 400)));
    // Zero stands for an unknown time. It fails a date filter but passes an empty one, so such
    // records vanish only when a date is asked for.
    EXPECT_FALSE(Matches(since, at(0)));   // no time known
    EXPECT_TRUE(Matches(RecordsFilter{}, at(0)));

    EXPECT_EQ(ParseRecordsDate("2024-03-05"), day);
    EXPECT_EQ(ParseRecordsDate("2024-3-5"), day);
    // The date must exist in the calendar and fill the whole text: 30 February, a trailing "x" and
    // an empty string are refused.
    for (const char* bad : {"2024-02-30", "05.03.2024", "2024-03-05x", "", "yesterday"})
        EXPECT_FALSE(ParseRecordsDate(bad)) << bad;
}

// The server's value columns are the local file's, by name and in order.
TEST(RecordsColumns, AreTheLocalFilesColumns)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    // Appending a default record creates the local file and its table, whose real columns are then
    // read back.
    ASSERT_TRUE(AppendDataRecord(root, DataRecord{}).Ok);
    store::Connection c(DataRecordPath(root));
    ASSERT_TRUE(c.IsOpen());
    const store::TableLookup t = store::LookUpTable(c.Db(), kDataRecordTable);
    ASSERT_TRUE(t.Ok && t.Exists);
    std::vector<std::string> local;
    // The key and time columns are left out because the comparison covers value columns only. The
    // remaining names keep the table's order, which the vector comparison below also checks.
    for (const std::string& name : t.Columns)
        if (name != kDataRecordKeyColumn && name != kDataRecordTimeColumn) local.push_back(name);
    std::vector<std::string> ours;
    for (const auto& col : DataRecordValueColumns()) ours.emplace_back(col.Name);
    EXPECT_EQ(ours, local);
}

TEST(RecordsCsv, QuotesWhatNeedsItAndKeepsEveryDigit)
{
    DataRecordEntry e;
    e.Number = 7;
    e.Meta.Key = "k";
    // A comma, quotes and a line feed in one field, the characters that force CSV quoting.
    e.Meta.Account = "li, \"xiao\"\nming";
    e.Meta.Workstation = "W1";
    e.Record.TimeStamp = "2024-03-05 09:05:03.120";
    e.Record.GeneratorSpeed = -1500;
    // In doubles this sum is 0.30000000000000004, which needs 17 significant digits. Output cut to
    // 15 digits would print 0.3 and lose the difference.
    e.Record.PowerAngle = 0.1 + 0.2;
    e.Record.UD = 1.0 / 3.0;
    std::ostringstream out;
    WriteDataRecordsCsv(out, std::span<const DataRecordEntry>(&e, 1));
    const std::string text = out.str();
    // Rows end with CR LF, while the account holds a bare LF. Searching for the pair finds the
    // true end of the header.
    const std::size_t firstEnd = text.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string header = text.substr(0, firstEnd);
    // A match at position 0 makes this a prefix test, so nothing may come before the first column
    // name.
    EXPECT_EQ(header.rfind("序号,记录键,记录时刻,记录时间,账号,工作站,实际转速,", 0), 0u) << header;
    // 30 commas separate 31 columns; a column added to the records changes this number.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 30);
    const std::string row = text.substr(firstEnd + 2);
    // The field is wrapped in quotes, its inner quotes are doubled, and the line feed stays as it
    // is inside them.
    EXPECT_NE(row.find(",\"li, \"\"xiao\"\"\nming\",W1,-1500,"), std::string::npos) << row;
    EXPECT_NE(row.find(",0.30000000000000004,"), std::string::npos) << row;
    EXPECT_TRUE(row.ends_with(",0.3333333333333333\r\n")) << row;
    // Sixteen digits are enough here, since they read back as the identical double.
    EXPECT_EQ(std::stod("0.3333333333333333"), 1.0 / 3.0);
}

}  // namespace
}  // namespace gl
