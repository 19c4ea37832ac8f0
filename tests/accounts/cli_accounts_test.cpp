// gensetlab-cli accounts, run as the built program.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "accounts/account_db.h"
#include "accounts/password_hash.h"
#include "test_support.h"

namespace gl {
namespace {

using test::ProcessResult;

// The tests start the executable from the build folder, so it has to be built before they run.
const std::string kCli = std::string(GENSETLAB_BINARY_DIR) + "/src/app/gensetlab-cli";

// Gives each test its own data root with separate folders for temporary and runtime files, and
// runs the program on it. Tests check exit code, output and error text, then often read the
// database directly.
class CliAccountsTest : public ::testing::Test {
protected:
    // Puts the program, the data root and "accounts" before the arguments, so a test writes just
    // the subcommand. The input carries the password line, which keeps passwords out of the
    // argument list.
    ProcessResult Cli(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), {kCli, "--data-root", scratch.Path().string(), "accounts"});
        return test::RunProcess(args, input);
    }
    std::string Db() const { return (scratch.Path() / "accounts.db").string(); }
    // Every private copy left anywhere the program could put one.
    std::vector<std::string> Leftovers() const
    {
        // The tmp and run folders count whole, but the scratch folder itself also holds databases
        // and settings, so there just the prefix counts. The result has bare names without their
        // folder.
        std::vector<std::string> all = test::FilesIn(scratch.Path() / "tmp");
        for (const std::string& name : test::FilesIn(scratch.Path() / "run")) all.push_back(name);
        for (const std::string& name : test::FilesIn(scratch.Path()))
            if (name.starts_with("gensetlab-accounts-")) all.push_back(name);
        return all;
    }

    // Has to stay the first member: the two overrides below build their paths from it, and members
    // are destroyed in reverse order, so the overrides end before the folder does.
    test::ScratchDir scratch;
    test::TempDirOverride tmp{scratch.Path() / "tmp"};
    test::RuntimeDirOverride runtime{scratch.Path() / "run"};
};

TEST_F(CliAccountsTest, InitAddListPasswd)
{
    ProcessResult r = Cli({"init", Db()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // A second init on the same path must fail, as the file is already there.
    EXPECT_NE(Cli({"init", Db()}).ExitCode, 0);

    r = Cli({"add", Db(), "Teacher", "--school", "电力学院", "--rights", "9"}, "pw-One\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Differs from "Teacher" in case only and is accepted as an account of its own.
    ASSERT_EQ(Cli({"add", Db(), "teacher"}, "pw-two").ExitCode, 0);  // last line without newline
    r = Cli({"add", Db(), "Teacher"}, "again\n");
    // Refusing a name already present is the command's work: AddAccountRow itself is used
    // elsewhere to add rows directly.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("账号“Teacher”已存在"), std::string::npos) << r.Err;
    // The whole text must be a number; "9a" may not pass as 9.
    EXPECT_NE(Cli({"add", Db(), "x", "--rights", "9a"}, "p\n").ExitCode, 0);
    EXPECT_NE(Cli({"add", Db(), "y"}, "").ExitCode, 0);  // no password given

    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    // Three adds were refused, and none of them left a row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Account, "Teacher");
    EXPECT_EQ(rows[0].School, "电力学院");
    EXPECT_EQ(rows[0].Rights, 9);
    // The add command stores a hash, so the entry can be checked with PasswordMatches but not
    // compared as text.
    EXPECT_TRUE(IsPasswordHash(rows[0].Password));
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "pw-One"));
    EXPECT_TRUE(PasswordMatches(rows[1].Password, "pw-two"));

    // Goes past the program and stores the password as given, which makes the one unhashed row
    // that list and passwd meet below.
    ASSERT_TRUE(AddAccountRow(Db(), {"old", "plain-secret", "", 0}).Ok);
    r = Cli({"list", Db()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("Teacher\t电力学院\t9"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("teacher\t"), std::string::npos);
    EXPECT_NE(r.Out.find("old\t"), std::string::npos);
    // Besides the passwords and the hash prefix, twelve characters from inside a stored hash are
    // searched for, so printing just a part of it would be noticed too.
    const std::vector<std::string> secrets = {"pw-One", "pw-two", "plain-secret", "$argon2", rows[0].Password.substr(30, 12)};
    for (const std::string& secret : secrets) {
        EXPECT_EQ(r.Out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(r.Err.find(secret), std::string::npos) << secret;
    }

    r = Cli({"passwd", Db(), "old"}, "hashed-now\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "修改密码成功！（修改了 1 条记录）\n");
    r = Cli({"passwd", Db(), "OLD"}, "x\n");
    // SetAccountPassword reports no match as Ok with a count of 0; the command turns that into
    // exit code 1 and a message.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("修改密码失败！没有账号“OLD”"), std::string::npos) << r.Err;
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    // The vector still held two rows from the earlier read; a size of 3 rather than 5 shows that a
    // read replaces its contents.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(PasswordMatches(rows[2].Password, "hashed-now"));
    // Changing the password also moves the row from unhashed text to a hash.
    EXPECT_TRUE(IsPasswordHash(rows[2].Password));
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "pw-One"));

    EXPECT_EQ(Cli({"list", (scratch.Path() / "none.db").string()}).ExitCode, 1);
    // An unknown subcommand exits with 2, while a known one that fails exits with 1.
    EXPECT_EQ(Cli({"frobnicate"}).ExitCode, 2);
}

// The account table lies on an FTP server here, so each check downloads a private copy, looks the
// account up in it and has to delete it again.
TEST_F(CliAccountsTest, CheckThroughTheConfiguredFtpSource)
{
    const auto ftpRoot = scratch.Path() / "ftp";
    const auto serverFile = ftpRoot / "lab/账号.db";
    std::filesystem::create_directories(serverFile.parent_path());
    ASSERT_EQ(Cli({"init", serverFile.string()}).ExitCode, 0);
    ASSERT_EQ(Cli({"add", serverFile.string(), "stu01"}, "学生pw\n").ExitCode, 0);
    // An unhashed row, so that the check has to accept both forms of stored password.
    ASSERT_TRUE(AddAccountRow(serverFile, {"plain", "abc", "", 0}).Ok);

    test::FtpServer server(ftpRoot, "labftp", "ftp-secret");
    ASSERT_TRUE(server.Running());
    // The credentials file is named without a folder and is written beside the settings in the
    // data root.
    test::WriteAll(scratch.Path() / "gensetlab.ini", "[accounts]\nurl=" + server.Url() +
                                                         "\nuser=labftp\ncredentials_file=ftp.pass\n"
                                                         "server_path=/lab/账号.db\n");
    const auto pass = scratch.Path() / "ftp.pass";
    test::WriteAll(pass, "ftp-secret\n");
    ::chmod(pass.c_str(), 0600);

    struct Case {
        const char* name;
        const char* password;
        int exit;
        const char* text;
    };
    // Names and passwords both compare with case. "STU01" does not exist, yet it gets the same
    // answer as a wrong password, so the reply does not tell which of the two was wrong.
    const Case cases[] = {
        {"stu01", "学生pw", 0, "软件已登陆"}, {"stu01", "学生PW", 1, "用户密码错误！"},
        {"STU01", "学生pw", 1, "用户密码错误！"}, {"plain", "abc", 0, "软件已登陆"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Cli({"check", c.name}, std::string(c.password) + "\n");
        EXPECT_EQ(r.ExitCode, c.exit) << c.name << " " << r.Err;
        // A verdict on the login, good or bad, goes to standard output; the failures further down
        // leave it empty.
        EXPECT_EQ(r.Out, std::string(c.text) + "\n");
        EXPECT_TRUE(Leftovers().empty());
    }

    // The FTP password is not taken from a file others can read.
    ::chmod(pass.c_str(), 0644);
    ProcessResult r = Cli({"check", "stu01"}, "学生pw\n");
    EXPECT_EQ(r.ExitCode, 1);
    // Exit code 1 alone does not tell a refused login from a check that could not be made; the
    // empty output does.
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("600"), std::string::npos) << r.Err;
    ::chmod(pass.c_str(), 0600);
    test::WriteAll(pass, "wrong\n");
    r = Cli({"check", "stu01"}, "学生pw\n");
    EXPECT_EQ(r.ExitCode, 1);
    // The FTP server refuses the program's own login here, which must not be reported as a wrong
    // user password.
    EXPECT_EQ(r.Out, "");
}

// Without gensetlab.ini the check reads 数据库/Manage.db under the data root.
TEST_F(CliAccountsTest, CheckWithoutSettingsUsesTheLocalDatabaseFolder)
{
    const auto file = scratch.Path() / "数据库/Manage.db";
    std::filesystem::create_directories(file.parent_path());
    ProcessResult r = Cli({"check", "a"}, "b\n");
    EXPECT_EQ(r.ExitCode, 1);  // nothing there yet
    // A missing database gives no verdict, just the exit code.
    EXPECT_EQ(r.Out, "");
    ASSERT_EQ(Cli({"init", file.string()}).ExitCode, 0);
    ASSERT_EQ(Cli({"add", file.string(), "a"}, "b\n").ExitCode, 0);
    r = Cli({"check", "a"}, "b\n");
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "软件已登陆\n");
    // Reading a local database must leave no private copy behind either.
    EXPECT_TRUE(Leftovers().empty());
}

// Plain SQL, as an account table kept by hand on the server is made.
void MakeTable(const std::filesystem::path& file, const std::vector<std::string>& statements)
{
    {
        // The connection name is fixed, so each call has to remove it before the next can make its
        // own.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cli-hand");
        db.setDatabaseName(QString::fromStdString(file.string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const std::string& s : statements) ASSERT_TRUE(q.exec(QString::fromStdString(s))) << s;
        db.close();
    }
    // Stands after the scope, when the query and the database handle are gone.
    QSqlDatabase::removeDatabase("cli-hand");
}

// A table without its password column gives no row the column's name for a
// password, locally or through the FTP source.
TEST_F(CliAccountsTest, TableWithoutThePasswordColumnLetsNobodyIn)
{
    const auto local = scratch.Path() / "数据库/Manage.db";
    std::filesystem::create_directories(local.parent_path());
    const std::vector<std::string> table = {"CREATE TABLE 账号密码 (账号 TEXT, 学校 TEXT, 权限 INTEGER)",
                                            "INSERT INTO 账号密码 VALUES ('teacher', '', 1)"};
    MakeTable(local, table);
    // The password entered is the column's own name, the text SQLite would give for every row if
    // it took the quoted name for a string.
    ProcessResult r = Cli({"check", "teacher"}, "密码\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
    // The error names the missing column, and the output holds no verdict.
    EXPECT_NE(r.Err.find("密码"), std::string::npos) << r.Err;
    r = Cli({"list", local.string()});
    EXPECT_EQ(r.ExitCode, 1);
    // Even the heading line is held back when the table cannot be read.
    EXPECT_EQ(r.Out, "");

    const auto ftpRoot = scratch.Path() / "ftp";
    std::filesystem::create_directories(ftpRoot);
    MakeTable(ftpRoot / "a.db", table);
    test::FtpServer server(ftpRoot, "labftp", "ftp-secret");
    ASSERT_TRUE(server.Running());
    // The local table is still in place; from here on the settings send the check to the server
    // instead.
    test::WriteAll(scratch.Path() / "gensetlab.ini",
                   "[accounts]\nurl=" + server.Url() + "\nuser=labftp\ncredentials_file=ftp.pass\nserver_path=/a.db\n");
    const auto pass = scratch.Path() / "ftp.pass";
    test::WriteAll(pass, "ftp-secret\n");
    ::chmod(pass.c_str(), 0600);
    r = Cli({"check", "teacher"}, "密码\n");
    EXPECT_EQ(r.ExitCode, 1) << r.Out;
    EXPECT_EQ(r.Out, "");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CliAccountsTest, EmptyNamesAndEmptyPasswords)
{
    ASSERT_EQ(Cli({"init", Db()}).ExitCode, 0);
    // No empty password unless asked for, in add and in passwd.
    ProcessResult r = Cli({"add", Db(), "a"}, "\n");
    // A lone newline is an empty password, which the message answers by naming the option that
    // permits it; no input at all is refused in the first test.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("--allow-empty-password"), std::string::npos) << r.Err;
    ASSERT_EQ(Cli({"add", Db(), "a"}, "pw\n").ExitCode, 0);
    r = Cli({"passwd", Db(), "a"}, "\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("--allow-empty-password"), std::string::npos) << r.Err;
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    ASSERT_EQ(rows.size(), 1u);
    // The refused passwd left the earlier password in force.
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "pw"));
    ASSERT_EQ(Cli({"add", Db(), "b", "--allow-empty-password"}, "\n").ExitCode, 0);
    ASSERT_EQ(Cli({"passwd", Db(), "a", "--allow-empty-password"}, "\n").ExitCode, 0);
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(PasswordMatches(rows[0].Password, ""));
    EXPECT_TRUE(PasswordMatches(rows[1].Password, ""));
    // An empty password matches an empty entry and nothing else; it does not open the account to
    // any password.
    EXPECT_FALSE(PasswordMatches(rows[1].Password, "x"));
    // Rights that do not fit 32 bits are refused, not wrapped.
    r = Cli({"add", Db(), "c", "--rights", "4294967297"}, "pw\n");
    // The value is 2^32 + 1, which would end up as rights 1 if it wrapped.
    EXPECT_EQ(r.ExitCode, 1);
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    EXPECT_EQ(rows.size(), 2u);

    // A row of NULLs is no account "" with the password "": it is skipped,
    // and list says so.
    const auto local = scratch.Path() / "数据库/Manage.db";
    std::filesystem::create_directories(local.parent_path());
    MakeTable(local, {"CREATE TABLE 账号密码 (账号 TEXT, 密码 TEXT, 学校 TEXT, 权限 INTEGER)",
                      "INSERT INTO 账号密码 VALUES ('x', 'px', '', 0)",
                      "INSERT INTO 账号密码 VALUES (NULL, NULL, NULL, NULL)",
                      "INSERT INTO 账号密码 VALUES ('', '', '', 0)", "INSERT INTO 账号密码 VALUES ('e', '', '', 0)"});
    r = Cli({"check", ""}, "\n");
    EXPECT_EQ(r.ExitCode, 1);
    // Both the NULL row and the row with empty texts would match this entry if they were read as
    // accounts. They are skipped, so the answer is the normal one for a failed login.
    EXPECT_EQ(r.Out, "用户密码错误！\n");
    r = Cli({"check", "e"}, "\n");  // a stored empty password still matches an empty entry
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    r = Cli({"list", local.string()});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // The last column tells how a password is kept, not what it is. An empty school leaves two
    // tabs side by side, so the columns keep their places.
    EXPECT_EQ(r.Out, "账号\t学校\t权限\t密码\nx\t\t0\t明文\ne\t\t0\t明文\n");
    // The skipped rows are reported on standard error with exit code 0, which keeps the listing
    // itself free of anything but accounts.
    EXPECT_NE(r.Err.find("第 2 行"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("第 3 行"), std::string::npos) << r.Err;
}

// One row is one line: control characters in a name or school are shown
// escaped, and so is the backslash that introduces them.
TEST_F(CliAccountsTest, ListEscapesControlCharacters)
{
    ASSERT_EQ(Cli({"init", Db()}).ExitCode, 0);
    // Printed raw, this name would break the line and make its second half look like another
    // account with its own columns.
    ASSERT_TRUE(AddAccountRow(Db(), {"evil\tname\nfake\t1\t2", "p", "a\\b\x01\x7f", 3}).Ok);
    ASSERT_TRUE(AddAccountRow(Db(), {"李\r", "p", "", 0}).Ok);
    const ProcessResult r = Cli({"list", Db()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Tab, newline and carriage return have short forms, other control characters become \x and
    // two capital hex digits, as \x7F. The doubled backslash keeps a real one apart from an
    // escape, and letters such as 李 stay as they are.
    EXPECT_EQ(r.Out, "账号\t学校\t权限\t密码\n"
                     "evil\\tname\\nfake\\t1\\t2\ta\\\\b\\x01\\x7F\t3\t明文\n"
                     "李\\r\t\t0\t明文\n");
}

// The transfer bounds come from gensetlab.ini: a server that trickles its
// data is dropped after transfer_timeout seconds, a file beyond max_size MB
// is refused.
TEST_F(CliAccountsTest, TransferLimitsFromTheSettings)
{
    const auto ftpRoot = scratch.Path() / "ftp";
    // init does not create the parent folder; the same command works once the folder exists.
    ASSERT_EQ(Cli({"init", (ftpRoot / "a.db").string()}).ExitCode, 1);  // no folder yet
    std::filesystem::create_directories(ftpRoot);
    ASSERT_EQ(Cli({"init", (ftpRoot / "a.db").string()}).ExitCode, 0);
    ASSERT_EQ(Cli({"add", (ftpRoot / "a.db").string(), "stu"}, "pw\n").ExitCode, 0);
    // 3 << 20 is 3145728 bytes, three times the limit of 1 MB set for it below.
    test::WriteAll(ftpRoot / "big.db", std::string(3 << 20, 'x'));
    const auto pass = scratch.Path() / "ftp.pass";
    test::WriteAll(pass, "ftp-secret\n");
    ::chmod(pass.c_str(), 0600);
    // Each server has its own address, so the settings are written anew for each one; the limits
    // are whole lines with their newline.
    auto settings = [&](const test::FtpServer& server, const std::string& file, const std::string& limits) {
        test::WriteAll(scratch.Path() / "gensetlab.ini", "[accounts]\nurl=" + server.Url() +
                                                             "\nuser=labftp\ncredentials_file=ftp.pass\nserver_path=/" +
                                                             file + "\n" + limits);
    };
    {
        // Data keeps arriving, so a timeout on silence alone would not end this transfer. At 2
        // bytes a second even the smallest SQLite page of 512 bytes takes over four minutes.
        test::FtpServer slow(ftpRoot, "labftp", "ftp-secret", true, {.SendBytesPerSecond = 2});
        ASSERT_TRUE(slow.Running());
        settings(slow, "a.db", "transfer_timeout=2\n");
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult r = Cli({"check", "stu"}, "pw\n");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("过慢"), std::string::npos) << r.Err;
        // Far above the 2 seconds set, to leave room for starting the program on a busy machine,
        // yet far below the time of a full download.
        EXPECT_LT(took, std::chrono::seconds(15));
    }
    test::FtpServer server(ftpRoot, "labftp", "ftp-secret");
    ASSERT_TRUE(server.Running());
    settings(server, "big.db", "max_size=1\n");
    ProcessResult r = Cli({"check", "stu"}, "pw\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("过大"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("1 MB"), std::string::npos) << r.Err;
    // The same kind of limits must let an ordinary small database through.
    settings(server, "a.db", "max_size=1\ntransfer_timeout=5\n");
    r = Cli({"check", "stu"}, "pw\n");
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // Covers all the checks above: the transfer that ran out of time, the refused file and the one
    // that worked.
    EXPECT_TRUE(Leftovers().empty());
}

// A download killed by a signal cannot delete its copy; the next run
// removes it.
TEST_F(CliAccountsTest, CopyLeftByAKilledDownloadIsRemovedAtTheNextStart)
{
    const auto ftpRoot = scratch.Path() / "ftp";
    std::filesystem::create_directories(ftpRoot);
    ASSERT_EQ(Cli({"init", (ftpRoot / "a.db").string()}).ExitCode, 0);
    ASSERT_EQ(Cli({"add", (ftpRoot / "a.db").string(), "stu"}, "pw\n").ExitCode, 0);
    const auto pass = scratch.Path() / "ftp.pass";
    test::WriteAll(pass, "ftp-secret\n");
    ::chmod(pass.c_str(), 0600);
    auto settings = [&](const test::FtpServer& server) {
        test::WriteAll(scratch.Path() / "gensetlab.ini", "[accounts]\nurl=" + server.Url() +
                                                             "\nuser=labftp\ncredentials_file=ftp.pass\nserver_path=/a.db\n");
    };
    // The second round also shows that the first left nothing behind, as it expects exactly one
    // copy again.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        {
            // Slow enough that the database, at least 512 bytes, needs more than ten seconds, so
            // the signal arrives while the download is still running.
            test::FtpServer slow(ftpRoot, "labftp", "ftp-secret", true, {.SendBytesPerSecond = 50});
            ASSERT_TRUE(slow.Running());
            settings(slow);
            // Returns while the program is still running. The loop after it looks for the copy
            // every 50 ms, 200 times at most, so it gives up after about ten seconds.
            const pid_t pid = test::StartProcess(
                {kCli, "--data-root", scratch.Path().string(), "accounts", "check", "stu"}, "pw\n");
            // The copy exists once the download has begun.
            for (int i = 0; i < 200 && Leftovers().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(pid, signal);
            int status = 0;
            ::waitpid(pid, &status, 0);
            // The program has to die of the signal itself; a handler that tidied up and exited
            // would give a normal exit status and no copy to find.
            EXPECT_TRUE(WIFSIGNALED(status));
            const std::vector<std::string> left = Leftovers();
            ASSERT_EQ(left.size(), 1u);
            EXPECT_TRUE(left[0].starts_with("gensetlab-accounts-"));
            // Leftovers gives bare names from three folders, so the folder is checked here.
            EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "run" / left[0]));  // in the private runtime folder
        }
        test::FtpServer server(ftpRoot, "labftp", "ftp-secret");
        ASSERT_TRUE(server.Running());
        settings(server);
        // An ordinary check at full speed: it has to remove the copy of the killed run as well as
        // its own.
        const ProcessResult r = Cli({"check", "stu"}, "pw\n");
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_TRUE(Leftovers().empty());
    }
}

}  // namespace
}  // namespace gl
