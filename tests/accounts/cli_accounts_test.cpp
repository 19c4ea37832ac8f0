// gensetlab-cli accounts, run as the built program.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "accounts/account_db.h"
#include "accounts/password_hash.h"
#include "test_support.h"

namespace gl {
namespace {

using test::ProcessResult;

const std::string kCli = std::string(GENSETLAB_BINARY_DIR) + "/src/app/gensetlab-cli";

class CliAccountsTest : public ::testing::Test {
protected:
    ProcessResult Cli(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), {kCli, "--data-root", scratch.Path().string(), "accounts"});
        return test::RunProcess(args, input);
    }
    std::string Db() const { return (scratch.Path() / "accounts.db").string(); }

    test::ScratchDir scratch;
    test::TempDirOverride tmp{scratch.Path() / "tmp"};
};

TEST_F(CliAccountsTest, InitAddListPasswd)
{
    ProcessResult r = Cli({"init", Db()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(Cli({"init", Db()}).ExitCode, 0);

    r = Cli({"add", Db(), "Teacher", "--school", "电力学院", "--rights", "9"}, "pw-One\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    ASSERT_EQ(Cli({"add", Db(), "teacher"}, "pw-two").ExitCode, 0);  // last line without newline
    r = Cli({"add", Db(), "Teacher"}, "again\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("账号“Teacher”已存在"), std::string::npos) << r.Err;
    EXPECT_NE(Cli({"add", Db(), "x", "--rights", "9a"}, "p\n").ExitCode, 0);
    EXPECT_NE(Cli({"add", Db(), "y"}, "").ExitCode, 0);  // no password given

    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Account, "Teacher");
    EXPECT_EQ(rows[0].School, "电力学院");
    EXPECT_EQ(rows[0].Rights, 9);
    EXPECT_TRUE(IsPasswordHash(rows[0].Password));
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "pw-One"));
    EXPECT_TRUE(PasswordMatches(rows[1].Password, "pw-two"));

    ASSERT_TRUE(AddAccountRow(Db(), {"old", "plain-secret", "", 0}).Ok);
    r = Cli({"list", Db()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("Teacher\t电力学院\t9"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("teacher\t"), std::string::npos);
    EXPECT_NE(r.Out.find("old\t"), std::string::npos);
    const std::vector<std::string> secrets = {"pw-One", "pw-two", "plain-secret", "$argon2", rows[0].Password.substr(30, 12)};
    for (const std::string& secret : secrets) {
        EXPECT_EQ(r.Out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(r.Err.find(secret), std::string::npos) << secret;
    }

    r = Cli({"passwd", Db(), "old"}, "hashed-now\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "修改密码成功！（修改了 1 条记录）\n");
    r = Cli({"passwd", Db(), "OLD"}, "x\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("修改密码失败！没有账号“OLD”"), std::string::npos) << r.Err;
    ASSERT_TRUE(ReadAccountRows(Db(), rows).Ok);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(PasswordMatches(rows[2].Password, "hashed-now"));
    EXPECT_TRUE(IsPasswordHash(rows[2].Password));
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "pw-One"));

    EXPECT_EQ(Cli({"list", (scratch.Path() / "none.db").string()}).ExitCode, 1);
    EXPECT_EQ(Cli({"frobnicate"}).ExitCode, 2);
}

TEST_F(CliAccountsTest, CheckThroughTheConfiguredFtpSource)
{
    const auto ftpRoot = scratch.Path() / "ftp";
    const auto serverFile = ftpRoot / "lab/账号.db";
    std::filesystem::create_directories(serverFile.parent_path());
    ASSERT_EQ(Cli({"init", serverFile.string()}).ExitCode, 0);
    ASSERT_EQ(Cli({"add", serverFile.string(), "stu01"}, "学生pw\n").ExitCode, 0);
    ASSERT_TRUE(AddAccountRow(serverFile, {"plain", "abc", "", 0}).Ok);

    test::FtpServer server(ftpRoot, "labftp", "ftp-secret");
    ASSERT_TRUE(server.Running());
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
    const Case cases[] = {
        {"stu01", "学生pw", 0, "软件已登陆"}, {"stu01", "学生PW", 1, "用户密码错误！"},
        {"STU01", "学生pw", 1, "用户密码错误！"}, {"plain", "abc", 0, "软件已登陆"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Cli({"check", c.name}, std::string(c.password) + "\n");
        EXPECT_EQ(r.ExitCode, c.exit) << c.name << " " << r.Err;
        EXPECT_EQ(r.Out, std::string(c.text) + "\n");
        EXPECT_TRUE(test::FilesIn(scratch.Path() / "tmp").empty());
    }

    // The FTP password is not taken from a file others can read.
    ::chmod(pass.c_str(), 0644);
    ProcessResult r = Cli({"check", "stu01"}, "学生pw\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("600"), std::string::npos) << r.Err;
    ::chmod(pass.c_str(), 0600);
    test::WriteAll(pass, "wrong\n");
    r = Cli({"check", "stu01"}, "学生pw\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
}

TEST_F(CliAccountsTest, CheckWithoutSettingsUsesTheLocalDatabaseFolder)
{
    const auto file = scratch.Path() / "数据库/Manage.db";
    std::filesystem::create_directories(file.parent_path());
    ProcessResult r = Cli({"check", "a"}, "b\n");
    EXPECT_EQ(r.ExitCode, 1);  // nothing there yet
    EXPECT_EQ(r.Out, "");
    ASSERT_EQ(Cli({"init", file.string()}).ExitCode, 0);
    ASSERT_EQ(Cli({"add", file.string(), "a"}, "b\n").ExitCode, 0);
    r = Cli({"check", "a"}, "b\n");
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "软件已登陆\n");
    EXPECT_TRUE(test::FilesIn(scratch.Path() / "tmp").empty());
}

}  // namespace
}  // namespace gl
