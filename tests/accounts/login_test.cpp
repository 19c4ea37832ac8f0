// The login's logic over the embedded default source (a file:// URL into the
// data root's database folder).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "accounts/account_db.h"
#include "accounts/account_source.h"
#include "accounts/login.h"
#include "accounts/password_hash.h"
#include "test_support.h"

namespace gl {
namespace {

using test::FilesIn;

class LocalSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(serverFile.parent_path());
        ASSERT_TRUE(CreateAccountDatabase(serverFile).Ok);
        const T_LOGINUSER rows[] = {
            {"Wang", "plain1", "一中", 1},
            {"wang", HashPassword("lower"), "", 2},
            {"Wang", HashPassword("second"), "", 3},
            {"empty", "", "", 4},
            {"Wang", "plain1", "", 5},
        };
        for (const auto& row : rows) ASSERT_TRUE(AddAccountRow(serverFile, row).Ok);
        const AccountSourceResult source = ResolveAccountSource(LoadInstallation(root.Path()).Settings);
        ASSERT_TRUE(source.Ok) << source.Message;
        endpoint = source.Endpoint;
    }

    T_LOGINDATA LoadedLogin()
    {
        T_LOGINDATA login;
        AccountDownload download = DownloadAccountFile(endpoint);
        EXPECT_TRUE(download.Result.Ok()) << download.Result.Message;
        EXPECT_TRUE(LoadUserList(login, download.File).Ok());
        return login;
    }

    // Every private copy left anywhere it could go.
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> all = FilesIn(root.Path() / "tmp");
        for (const std::string& name : FilesIn(root.Path() / "run")) all.push_back(name);
        for (const std::string& name : FilesIn(root.Path()))
            if (name.starts_with("gensetlab-accounts-")) all.push_back(name);
        return all;
    }

    test::ScratchDir root;
    test::TempDirOverride tmp{root.Path() / "tmp"};
    test::RuntimeDirOverride runtime{root.Path() / "run"};
    std::filesystem::path serverFile = root.Path() / "数据库/Manage.db";
    TransferEndpoint endpoint;
};

TEST_F(LocalSourceTest, DownloadGoesToPrivateTempFileThatLoadingDeletes)
{
    EXPECT_TRUE(endpoint.Url.starts_with("file://")) << endpoint.Url;
    AccountDownload download = DownloadAccountFile(endpoint);
    ASSERT_TRUE(download.Result.Ok()) << download.Result.Message;
    EXPECT_EQ(download.Result.Message, kStatusDownloaded);
    ASSERT_FALSE(download.File.Empty());
    EXPECT_EQ(download.File.Path().parent_path(), root.Path() / "run");
    struct stat info {};
    ASSERT_EQ(::stat(download.File.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(test::ReadAll(download.File.Path()), test::ReadAll(serverFile));
    EXPECT_EQ(Copies().size(), 1u);
    EXPECT_TRUE(FilesIn(root.Path() / "图形").empty());

    T_LOGINDATA login;
    const AccountResult loaded = LoadUserList(login, download.File);
    ASSERT_TRUE(loaded.Ok()) << loaded.Message;
    EXPECT_TRUE(login.UserListLoaded);
    EXPECT_EQ(login.UserCount, 5);
    ASSERT_EQ(login.Users.size(), 5u);
    EXPECT_EQ(login.Users[0].School, "一中");
    EXPECT_TRUE(Copies().empty());
    EXPECT_FALSE(login.LoggedIn);
}

TEST_F(LocalSourceTest, CredentialsAreExactCaseSensitiveAndFirstMatchWins)
{
    T_LOGINDATA login = LoadedLogin();
    // A nameless row (the table leaves such rows out) matches nobody here either.
    login.Users.push_back({"", "", "", 9});
    struct Case {
        const char* name;
        const char* password;
        int rights;  // 0: no match
    };
    const Case cases[] = {
        {"Wang", "plain1", 1},  // a plain-text row still logs in
        {"Wang", "second", 3},  // a row with the right name and another password is passed over
        {"wang", "lower", 2},   {"wang", "plain1", 0}, {"WANG", "plain1", 0}, {"Wang", "lower", 0},
        {" Wang", "plain1", 0}, {"Wang", "plain1 ", 0}, {"empty", "", 4},     {"empty", " ", 0},
        {"nobody", "", 0},      {"", "", 0},
    };
    for (const Case& c : cases) {
        login.UserRights = -7;
        login.LoginAccount = "before";
        const AccountResult r = CheckCredentials(login, c.name, c.password);
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        if (c.rights != 0) {
            EXPECT_EQ(r.Outcome, AccountOutcome::Done);
            EXPECT_EQ(r.Message, kStatusLoggedIn);
            EXPECT_EQ(login.UserRights, c.rights);
            EXPECT_EQ(login.LoginAccount, c.name);
        } else {
            EXPECT_EQ(r.Outcome, AccountOutcome::Refused);
            EXPECT_EQ(r.Message, kTextWrongPassword);
            EXPECT_EQ(login.UserRights, -7);
            EXPECT_EQ(login.LoginAccount, "before");
        }
    }
}

// A read that fails keeps the downloaded copy (so a later attempt is not
// doomed) and the list as it was; a new download replaces the copy, and the
// read that succeeds deletes it.
TEST_F(LocalSourceTest, UnreadableDownloadIsKeptUntilAReadSucceeds)
{
    const std::string good = test::ReadAll(serverFile);
    T_LOGINDATA login;
    login.Users = {{"old", "x", "", 0}};
    login.UserCount = 1;
    for (const std::string& bytes : {std::string(), std::string(3000, 'z')}) {
        test::WriteAll(serverFile, bytes);
        AccountDownload download = DownloadAccountFile(endpoint);
        ASSERT_TRUE(download.Result.Ok());
        for (int attempt = 0; attempt < 2; ++attempt) {
            const AccountResult r = LoadUserList(login, download.File);
            EXPECT_EQ(r.Outcome, AccountOutcome::Failed);
            EXPECT_TRUE(r.Message.starts_with(kTextReadListFailed)) << r.Message;
            EXPECT_GT(r.Message.size(), std::string(kTextReadListFailed).size()) << "the reason follows";
            EXPECT_FALSE(download.File.Empty());
            EXPECT_TRUE(std::filesystem::exists(download.File.Path())) << "attempt " << attempt;
            EXPECT_FALSE(login.UserListLoaded);
            ASSERT_EQ(login.Users.size(), 1u);
            EXPECT_EQ(login.UserCount, 1);
        }
        // The server's file is mended; the download menu fetches it again.
        test::WriteAll(serverFile, good);
        download = DownloadAccountFile(endpoint);
        ASSERT_TRUE(download.Result.Ok()) << download.Result.Message;
        EXPECT_EQ(Copies().size(), 1u) << "the replaced copy is gone";
        ASSERT_TRUE(LoadUserList(login, download.File).Ok());
        EXPECT_TRUE(Copies().empty());
        EXPECT_EQ(login.UserCount, 5);
        login = T_LOGINDATA{};
        login.Users = {{"old", "x", "", 0}};
        login.UserCount = 1;
    }
    PrivateTempFile none;
    EXPECT_TRUE(LoadUserList(login, none).Message.starts_with(kTextReadListFailed));
}

TEST_F(LocalSourceTest, PasswordChangeWritesHashBackWholeAndKeepsTheFileMode)
{
    ::chmod(serverFile.c_str(), 0640);
    T_LOGINDATA login = LoadedLogin();
    const AccountResult r = ChangePassword(login, endpoint, "Wang", "新密码");
    ASSERT_EQ(r.Outcome, AccountOutcome::Done) << r.Message;
    EXPECT_EQ(r.Message, kTextPasswordChanged);

    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(serverFile, rows).Ok);
    ASSERT_EQ(rows.size(), 5u);
    for (int i : {0, 2, 4}) {
        EXPECT_TRUE(rows[static_cast<std::size_t>(i)].Password.starts_with("$argon2id$")) << rows[static_cast<std::size_t>(i)].Password;
        EXPECT_TRUE(PasswordMatches(rows[static_cast<std::size_t>(i)].Password, "新密码"));
    }
    EXPECT_TRUE(PasswordMatches(rows[1].Password, "lower"));
    EXPECT_EQ(rows[3].Password, "");
    struct stat info {};
    ASSERT_EQ(::stat(serverFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(serverFile.parent_path()), std::vector<std::string>{"Manage.db"});
    EXPECT_TRUE(Copies().empty());

    // This process's copy follows the change without another download.
    EXPECT_EQ(CheckCredentials(login, "Wang", "plain1").Outcome, AccountOutcome::Refused);
    EXPECT_EQ(CheckCredentials(login, "Wang", "新密码").Outcome, AccountOutcome::Done);
    EXPECT_EQ(login.UserRights, 1);
    EXPECT_EQ(CheckCredentials(login, "wang", "lower").Outcome, AccountOutcome::Done);
}

// The file that replaces the account file is the old one's in owner and
// group too (the superuser can give it away; others keep their group).
TEST_F(LocalSourceTest, PasswordChangeKeepsTheFilesOwnerAndGroup)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to hand the file to another user";
    ASSERT_EQ(::chown(serverFile.c_str(), 65534, 65534), 0);
    ::chmod(serverFile.c_str(), 0660);
    T_LOGINDATA login = LoadedLogin();
    const AccountResult r = ChangePassword(login, endpoint, "wang", "x");
    ASSERT_EQ(r.Outcome, AccountOutcome::Done) << r.Message;
    struct stat info {};
    ASSERT_EQ(::stat(serverFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 0777, 0660u);
    EXPECT_EQ(FilesIn(serverFile.parent_path()), std::vector<std::string>{"Manage.db"});
}

// A new account file is its owner's alone.
TEST_F(LocalSourceTest, UploadToANewFileIsPrivate)
{
    const auto copy = root.Path() / "copy.db";
    test::WriteAll(copy, test::ReadAll(serverFile));
    ::chmod(copy.c_str(), 0644);
    TransferEndpoint target = endpoint;
    target.Url = FileUrl(root.Path() / "数据库/New.db");
    ASSERT_TRUE(UploadFile(target, copy).Ok());
    struct stat info {};
    ASSERT_EQ(::stat((root.Path() / "数据库/New.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LocalSourceTest, PasswordChangeOfUnknownAccountLeavesTheServerFileAlone)
{
    T_LOGINDATA login = LoadedLogin();
    const std::string before = test::ReadAll(serverFile);
    const AccountResult r = ChangePassword(login, endpoint, "WANG", "x");
    EXPECT_EQ(r.Outcome, AccountOutcome::Refused);
    EXPECT_EQ(r.Message, kTextPasswordNotChanged);
    EXPECT_EQ(test::ReadAll(serverFile), before);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(CheckCredentials(login, "Wang", "plain1").Outcome, AccountOutcome::Done);
}

TEST_F(LocalSourceTest, MissingLocalFileIsAnError)
{
    std::filesystem::remove(serverFile);
    AccountDownload download = DownloadAccountFile(endpoint);
    EXPECT_EQ(download.Result.Outcome, AccountOutcome::Failed);
    EXPECT_EQ(download.Result.Transfer, TransferError::RemoteMissing);
    // A local file is not "on the server": the message names the file and why.
    EXPECT_EQ(download.Result.Message.find("服务器"), std::string::npos) << download.Result.Message;
    EXPECT_NE(download.Result.Message.find(serverFile.string()), std::string::npos) << download.Result.Message;
    EXPECT_NE(download.Result.Message.find(std::strerror(ENOENT)), std::string::npos) << download.Result.Message;
    EXPECT_TRUE(download.File.Empty());
    EXPECT_TRUE(Copies().empty());
}

InstallationSettings FtpSettings(const std::filesystem::path& root)
{
    InstallationSettings s;
    s.DataRoot = root;
    s.AccountUrl = "ftp://lab.example:2121/";
    s.AccountUser = "teacher";
    s.CredentialsFile = "ftp.pass";
    s.ServerPath = "/账号/Manage 1.mdb";
    return s;
}

TEST(AccountSource, EndpointJoinsUrlServerPathUserAndCredentials)
{
    test::ScratchDir root;
    test::WriteAll(root.Path() / "ftp.pass", "s3cr et\r\nsecond line\n");
    ::chmod((root.Path() / "ftp.pass").c_str(), 0600);
    const AccountSourceResult r = ResolveAccountSource(FtpSettings(root.Path()));
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Endpoint.Url, "ftp://lab.example:2121/%2F%E8%B4%A6%E5%8F%B7/Manage%201.mdb");
    EXPECT_EQ(r.Endpoint.User, "teacher");
    EXPECT_EQ(r.Endpoint.Password, "s3cr et");
}

TEST(AccountSource, UnusableSettingsGiveNoEndpoint)
{
    test::ScratchDir root;
    const auto pass = root.Path() / "ftp.pass";
    EXPECT_FALSE(ResolveAccountSource(FtpSettings(root.Path())).Ok);  // no credentials file
    test::WriteAll(pass, "pw\n");
    ::chmod(pass.c_str(), 0644);
    AccountSourceResult r = ResolveAccountSource(FtpSettings(root.Path()));
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(r.Endpoint.Password, "");
    ::chmod(pass.c_str(), 0600);
    InstallationSettings s = FtpSettings(root.Path());
    s.AccountUrl = "ftp://teacher:pw@lab.example/";
    r = ResolveAccountSource(s);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Endpoint.Url.empty());
    s.AccountUrl = "http://lab.example/";
    EXPECT_FALSE(ResolveAccountSource(s).Ok);
}

TEST(AccountTransfer, OnlyAccountSchemesAndNoPasswordInTheAddress)
{
    test::ScratchDir root;
    test::TempDirOverride tmp{root.Path() / "tmp"};
    test::RuntimeDirOverride runtime{""};
    for (const char* url : {"http://127.0.0.1:1/a.db", "ftp://lab:secret@127.0.0.1:1/a.db", "ftp://127.0.0.1:1/",
                            "not a url", "ftp://127.0.0.1:1/a%0d%0aDELE%20x.db"}) {
        AccountDownload d = DownloadAccountFile(TransferEndpoint{url, "", "", {}, false, false, {}, {}});
        EXPECT_EQ(d.Result.Transfer, TransferError::BadSource) << url << ": " << d.Result.Message;
        EXPECT_TRUE(FilesIn(root.Path() / "tmp").empty());
    }
}

}  // namespace
}  // namespace gl
