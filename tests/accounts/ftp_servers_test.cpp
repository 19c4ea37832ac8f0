// The account source against the FTP servers a lab runs: pyftpdlib and
// vsftpd, plain and with explicit TLS, with active and passive data
// connections, configured through gensetlab.ini's settings as a lab would.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "accounts/account_db.h"
#include "accounts/account_source.h"
#include "accounts/login.h"
#include "accounts/password_hash.h"
#include "test_support.h"

namespace gl {
namespace {

// Which helper LabServer starts. Start also reads it, to ask for vsftpd's availability before
// building a server.
enum class Server { Pyftpdlib, Vsftpd };

// One row of the tables further down. Name becomes the suffix of the test's name through CaseName,
// Kind picks the server program, Tls shapes both the server and the client's settings, and Passive
// reaches the client's settings alone.
struct ServerCase {
    const char* Name;
    Server Kind;
    bool Tls;
    bool Passive;
};

// googletest finds this by argument-dependent lookup and prints the case by its name. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const ServerCase& c, std::ostream* out) { *out << c.Name; }

// One running server of either kind, holding the lab's account file.
class LabServer {
public:
    // A constructor has no return value for a failure, so the reason is left in problem_ and the
    // early returns leave later members such as url_ unset. Check Problem() before using anything
    // else, as Start does.
    LabServer(const ServerCase& c, const std::filesystem::path& folder, bool refuseRenames)
    {
        if (c.Kind == Server::Pyftpdlib) {
            root_ = folder / "ftp";
            std::filesystem::create_directories(root_);
            test::FtpServerOptions options;
            options.RefuseOverwritingRename = refuseRenames;
            if (c.Tls) {
                // The certificate has to exist before the server is built, because the options
                // passed to its constructor name the combined file.
                certificate_ = test::MakeCertificate(folder / "tls");
                if (!certificate_.Ok) {
                    problem_ = "openssl req failed";
                    return;
                }
                options.TlsCertificate = certificate_.Combined;
            }
            user_ = "labftp";
            password_ = "ftp-pass";
            // The fourth argument makes the server writable, which the password changes need: they
            // upload into this folder.
            py_ = std::make_unique<test::FtpServer>(root_, user_, password_, true, options);
            if (!py_->Running()) problem_ = "pyftpdlib did not start";
            url_ = py_->Url();
        } else {
            vs_ = std::make_unique<test::Vsftpd>(folder / "vsftpd", test::VsftpdOptions{c.Tls, true, refuseRenames});
            if (!vs_->Running()) {
                problem_ = vs_->Problem();
                return;
            }
            root_ = vs_->Home();
            user_ = vs_->User();
            password_ = vs_->Password();
            url_ = vs_->Url();
            // Filled in without looking at c.Tls. Settings reads it for TLS cases alone, so a
            // plain server's value is not used.
            certificate_.Certificate = vs_->CertificateFile();
        }
    }
    const std::string& Problem() const { return problem_; }
    // Maps a server path to the same file on this machine's disk. The leading slash has to go,
    // since joining an absolute path with operator/ would discard root_: "/a/b.mdb" gives
    // root_/a/b.mdb. An empty serverPath makes substr throw.
    std::filesystem::path File(const std::string& serverPath) const { return root_ / serverPath.substr(1); }
    const std::string& Url() const { return url_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    std::filesystem::path Certificate() const { return certificate_.Certificate; }
    // Call this after the test has put its files in place, as Start does with the account file. It
    // does nothing for pyftpdlib.
    void Settle() const
    {
        if (vs_) vs_->GiveHomeToUser();
    }
    std::string Log() const { return vs_ ? vs_->Log() : std::string(); }

private:
    // One of these two is set, according to Kind. Settle and Log test vs_ to tell which server is
    // running.
    std::unique_ptr<test::FtpServer> py_;
    std::unique_ptr<test::Vsftpd> vs_;
    test::TestCertificate certificate_;
    std::filesystem::path root_;
    std::string url_, user_, password_, problem_;
};

class FtpServersTest : public ::testing::TestWithParam<ServerCase> {
protected:
    // The lab's settings for the server, as gensetlab.ini would give them.
    InstallationSettings Settings(const LabServer& server, const std::string& ftpPassword, bool withCa = true)
    {
        InstallationSettings s;
        s.DataRoot = scratch.Path() / "lab";
        s.AccountUrl = server.Url();
        s.AccountUser = server.User();
        s.CredentialsFile = scratch.Path() / "ftp.pass";
        // The newline at the end is not part of the password. The test for absolute paths writes
        // its file without one, so both forms are covered.
        test::WriteAll(s.CredentialsFile, ftpPassword + "\n");
        ::chmod(s.CredentialsFile.c_str(), 0600);
        s.PassiveDataConnection = GetParam().Passive;
        s.RequireTls = GetParam().Tls;
        // The server's own certificate file serves as the authority to check it against. With
        // withCa false the setting stays at its default while RequireTls stays on.
        if (GetParam().Tls && withCa) s.CaFile = server.Certificate();
        s.TransferTimeoutSeconds = 30;
        return s;
    }

    // Returns a server whose account file is already in place, or null if none could be started.
    // Tests assert the pointer before they use it.
    std::unique_ptr<LabServer> Start(bool refuseRenames = false)
    {
        if (GetParam().Kind == Server::Vsftpd)
            if (std::string why = test::Vsftpd::Unavailable(); !why.empty()) return nullptr;
        auto server = std::make_unique<LabServer>(GetParam(), scratch.Path(), refuseRenames);
        if (!server->Problem().empty()) {
            ADD_FAILURE() << server->Problem();
            return nullptr;
        }
        // The file is written straight to disk, not through FTP, so a fault in the transfer code
        // cannot spoil the starting state.
        const auto file = server->File(kDefaultServerPath);
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(CreateAccountDatabase(file).Ok);
        // One password is stored as a hash and the next as plain text, so a login test covers both
        // forms. The order matters too: tests expect li in rows[0] and zhao in rows[1].
        EXPECT_TRUE(AddAccountRow(file, {"li", HashPassword("li-pw"), "二中", 2}).Ok);
        EXPECT_TRUE(AddAccountRow(file, {"zhao", "plain-zhao", "", 1}).Ok);
        server->Settle();
        return server;
    }

    // Uses EXPECT because the fatal ASSERT macros work only in functions that return void. After a
    // failure the endpoint is still returned and the test goes on with it.
    TransferEndpoint Endpoint(const InstallationSettings& s)
    {
        const AccountSourceResult source = ResolveAccountSource(s);
        EXPECT_TRUE(source.Ok) << source.Message;
        return source.Endpoint;
    }

    void SkipWithoutVsftpd()
    {
        if (GetParam().Kind == Server::Vsftpd)
            if (std::string why = test::Vsftpd::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    }

    // Keep scratch first: members are initialized in the order of declaration, and tmp asks it for
    // its path. Destruction runs the other way, so the override ends before the folder goes.
    test::ScratchDir scratch;
    test::TempDirOverride tmp{scratch.Path() / "tmp"};
    test::RuntimeDirOverride runtime{""};
};

TEST_P(FtpServersTest, DownloadThenLogin)
{
    SkipWithoutVsftpd();
    auto server = Start();
    ASSERT_TRUE(server);
    AccountDownload d = DownloadAccountFile(Endpoint(Settings(*server, server->Password())));
    ASSERT_TRUE(d.Result.Ok()) << d.Result.Message << "\n" << server->Log();
    T_LOGINDATA login;
    ASSERT_TRUE(LoadUserList(login, d.File).Ok());
    EXPECT_EQ(login.UserCount, 2);
    EXPECT_TRUE(CheckCredentials(login, "li", "li-pw").Ok());
    EXPECT_TRUE(CheckCredentials(login, "zhao", "plain-zhao").Ok());
    // This is zhao's valid password under li's name. It must fail, which shows that a password is
    // matched against its own account's row and not against the whole list.
    EXPECT_FALSE(CheckCredentials(login, "li", "plain-zhao").Ok());
}

TEST_P(FtpServersTest, WrongFtpPasswordIsLoginDenied)
{
    SkipWithoutVsftpd();
    auto server = Start();
    ASSERT_TRUE(server);
    // The server still expects its real password; the wrong one goes into the client's credentials
    // file alone.
    AccountDownload d = DownloadAccountFile(Endpoint(Settings(*server, "not-the-password")));
    EXPECT_EQ(d.Result.Transfer, TransferError::LoginDenied) << d.Result.Message;
    EXPECT_TRUE(d.File.Empty());
}

TEST_P(FtpServersTest, PasswordChangeUploadsAndIsOnTheServer)
{
    SkipWithoutVsftpd();
    auto server = Start();
    ASSERT_TRUE(server);
    const PasswordChange change = ChangeServerPassword(Endpoint(Settings(*server, server->Password())), "zhao", "new-zhao");
    ASSERT_TRUE(change.Result.Ok()) << change.Result.Message << "\n" << server->Log();
    // The text is compared whole. The fallback upload adds words to it, so an exact match shows
    // that the ordinary path was taken.
    EXPECT_EQ(change.Result.Message, kTextPasswordChanged) << "the usual rename replaced the file";
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(server->File(kDefaultServerPath), rows).Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(PasswordMatches(rows[1].Password, "new-zhao"));
    // The whole table is written back for one changed row, so the untouched row is checked as
    // well.
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "li-pw"));
    // Listing the whole folder catches both kinds of leftover at once: a temporary upload and the
    // lock beside the file.
    EXPECT_EQ(test::FilesIn(server->File(kDefaultServerPath).parent_path()), std::vector<std::string>{"Manage.mdb"})
        << "no upload leftover, no lock left";
}

// A server that never renames onto an existing file: the change goes up
// directly instead, is read back, and the message says so.
TEST_P(FtpServersTest, RefusedRenameFallsBackToADirectUploadThatIsReadBack)
{
    SkipWithoutVsftpd();
    auto server = Start(true);
    ASSERT_TRUE(server);
    const PasswordChange change = ChangeServerPassword(Endpoint(Settings(*server, server->Password())), "li", "li-new");
    ASSERT_TRUE(change.Result.Ok()) << change.Result.Message << "\n" << server->Log();
    // Only the start is compared here, because the note about the direct upload is added to the
    // usual text.
    EXPECT_TRUE(change.Result.Message.starts_with(kTextPasswordChanged)) << change.Result.Message;
    EXPECT_NE(change.Result.Message.find("直接上传"), std::string::npos) << change.Result.Message;
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(server->File(kDefaultServerPath), rows).Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "li-new"));
    EXPECT_EQ(test::FilesIn(server->File(kDefaultServerPath).parent_path()), std::vector<std::string>{"Manage.mdb"})
        << "the refused temporary file is removed";
}

// The server's certificate is checked: without the lab's authority the
// connection is refused, never made unverified.
class FtpTlsServersTest : public FtpServersTest {};
// The derived fixture adds nothing but a second suite name, so this test can have its own list of
// TLS servers. On a plain server it would have no certificate to check.
TEST_P(FtpTlsServersTest, ServerCertificateIsVerified)
{
    SkipWithoutVsftpd();
    auto server = Start();
    ASSERT_TRUE(server);
    // The FTP password is the right one and the authority is left out, so the certificate is the
    // one thing that can stop the connection.
    AccountDownload d = DownloadAccountFile(Endpoint(Settings(*server, server->Password(), false)));
    EXPECT_EQ(d.Result.Transfer, TransferError::ConnectFailed) << d.Result.Message;
    EXPECT_NE(d.Result.Message.find("证书"), std::string::npos) << d.Result.Message;
}

// TLS runs with passive data connections only: an active one hangs with
// both servers (the installation makes TLS passive by default).
const ServerCase kServers[] = {
    {"PyftpdlibActive", Server::Pyftpdlib, false, false},
    {"PyftpdlibPassive", Server::Pyftpdlib, false, true},
    {"PyftpdlibTlsPassive", Server::Pyftpdlib, true, true},
    {"VsftpdActive", Server::Vsftpd, false, false},
    {"VsftpdPassive", Server::Vsftpd, false, true},
    {"VsftpdTlsPassive", Server::Vsftpd, true, true},
};
// googletest accepts only letters, digits and underscores here, and names must be unique within a
// suite. A full name reads Servers/FtpServersTest.DownloadThenLogin/VsftpdActive.
std::string CaseName(const ::testing::TestParamInfo<ServerCase>& info) { return info.param.Name; }
// Six servers by four tests gives 24 cases.
INSTANTIATE_TEST_SUITE_P(Servers, FtpServersTest, ::testing::ValuesIn(kServers), CaseName);
// These repeat the TLS rows of kServers. A TLS server added there needs a row here too, or its
// certificate check is not run.
const ServerCase kTlsServers[] = {
    {"PyftpdlibTlsPassive", Server::Pyftpdlib, true, true},
    {"VsftpdTlsPassive", Server::Vsftpd, true, true},
};
INSTANTIATE_TEST_SUITE_P(Servers, FtpTlsServersTest, ::testing::ValuesIn(kTlsServers), CaseName);

// tls = required against a server without TLS: refused, nothing sent in the clear.
TEST(FtpServers, RequiredTlsIsNotDroppedForAPlainServer)
{
    test::ScratchDir scratch;
    test::TempDirOverride tmp{scratch.Path() / "tmp"};
    const auto root = scratch.Path() / "ftp";
    std::filesystem::create_directories(root / "x");
    ASSERT_TRUE(CreateAccountDatabase(root / "x/Manage.mdb").Ok);
    // Started without options, so it has no certificate to offer TLS with.
    test::FtpServer server(root, "labftp", "ftp-pass");
    ASSERT_TRUE(server.Running());
    TransferEndpoint e{server.Url() + "/x/Manage.mdb", "labftp", "ftp-pass", {}, true, true, {}, {}};
    AccountDownload d = DownloadAccountFile(e);
    // The failure is a refused connection and not a denied login, although the user name and
    // password are right.
    EXPECT_EQ(d.Result.Transfer, TransferError::ConnectFailed) << d.Result.Message;
    EXPECT_NE(d.Result.Message.find("TLS"), std::string::npos) << d.Result.Message;
}

// A server whose accounts log in to their home folder: a server path from
// "/" names the file from the server's root, one without from the home.
TEST(FtpServers, AbsoluteServerPathStartsAtTheServersRoot)
{
    if (std::string why = test::Vsftpd::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    test::ScratchDir scratch;
    test::TempDirOverride tmp{scratch.Path() / "tmp"};
    test::RuntimeDirOverride runtime{""};
    test::Vsftpd server(scratch.Path() / "vsftpd", {false, false, false});
    ASSERT_TRUE(server.Running()) << server.Problem();
    const auto file = server.Home() / "lab/Manage.mdb";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(CreateAccountDatabase(file).Ok);
    ASSERT_TRUE(AddAccountRow(file, {"li", "pw", "", 0}).Ok);
    server.GiveHomeToUser();
    test::WriteAll(scratch.Path() / "ftp.pass", server.Password());
    ::chmod((scratch.Path() / "ftp.pass").c_str(), 0600);
    // Both spellings must reach the same file. With a home of /h they are /h/lab/Manage.mdb and
    // lab/Manage.mdb.
    for (const std::string& path : {(server.Home() / "lab/Manage.mdb").string(), std::string("lab/Manage.mdb")}) {
        SCOPED_TRACE(path);
        InstallationSettings s;
        s.DataRoot = scratch.Path();
        s.AccountUrl = server.Url();
        s.AccountUser = server.User();
        s.CredentialsFile = scratch.Path() / "ftp.pass";
        s.ServerPath = path;
        const AccountSourceResult source = ResolveAccountSource(s);
        ASSERT_TRUE(source.Ok) << source.Message;
        AccountDownload d = DownloadAccountFile(source.Endpoint);
        ASSERT_TRUE(d.Result.Ok()) << d.Result.Message << "\n" << server.Log();
        // The second pass sets pw2 where it already stands, so the row read after the loop cannot
        // tell the passes apart. The checks inside the loop do that.
        const PasswordChange change = ChangeServerPassword(source.Endpoint, "li", "pw2");
        EXPECT_TRUE(change.Result.Ok()) << change.Result.Message;
    }
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    // at() throws on an empty table, which fails the test; plain indexing would be undefined
    // behaviour, and the size is not checked first.
    EXPECT_TRUE(PasswordMatches(rows.at(0).Password, "pw2"));
    EXPECT_EQ(test::FilesIn(file.parent_path()), std::vector<std::string>{"Manage.mdb"});
}

}  // namespace
}  // namespace gl
