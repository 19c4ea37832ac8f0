// The download dialog against real sources: the embedded default, a
// pyftpdlib server on this machine (quick, throttled, missing file), a peer
// that never answers and a port nobody listens on; and the first account of
// a lab without a server. The event loop is never blocked: timers keep
// firing while the dialog is open.

#include "ui/connect_dialog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "account_ui_support.h"
#include "accounts/login.h"
#include "ui/first_account_dialog.h"
#include "ui/login_dialog.h"

namespace gl {
namespace {

constexpr const char* kPath = "/myfolder/yonghuguanli/KORVA/Manage.mdb";

// Counts the ticks of a 20 ms timer while the dialog is open, and what the
// dialog showed on the way.
struct Watch {
    // Ticks is the measure of a free event loop: a blocked loop delivers no timer signals, so the
    // count falls behind the time that passed.
    int Ticks = 0;
    int MaxMiddleBar = -1;  // the highest bar value strictly between 0 and 100 seen
    bool SawDownloadingLabel = false;
    QTimer Timer;
    explicit Watch(AccountSession& session)
    {
        // The lambda holds the session by reference, so a Watch must not outlive it. The timer is
        // a member, so the connection ends with the Watch.
        QObject::connect(&Timer, &QTimer::timeout, [this, &session] {
            ++Ticks;
            // Null while no dialog is open; such ticks are still counted.
            if (TConnectH* d = session.ConnectDialog()) {
                const int v = d->ProgressBar1()->value();
                if (v > 0 && v < 100) MaxMiddleBar = std::max(MaxMiddleBar, v);
                if (d->Label1()->text() == kDownloadingLabel) SawDownloadingLabel = true;
            }
        });
        Timer.start(20);
    }
};

// Each test gets its own lab with a scratch folder, a session and a desk that records status
// texts, menu changes and messages.
class ConnectDialogTest : public ::testing::Test {
protected:
    // An FTP source with the lab's account file on a pyftpdlib server.
    InstallationSettings FtpSettings(const std::string& url)
    {
        // The password goes into a file that only its owner may read or write; the settings carry
        // the file's path, not the password.
        test::WriteAll(lab.Scratch.Path() / "ftp.pass", "ftp-pass\n");
        ::chmod((lab.Scratch.Path() / "ftp.pass").c_str(), 0600);
        InstallationSettings s = lab.LocalSettings();
        s.AccountUrl = url;
        s.AccountUser = "labftp";
        s.CredentialsFile = lab.Scratch.Path() / "ftp.pass";
        return s;
    }
    // The leading slash is cut off because joining a path with an absolute one drops the left
    // side, and the file would land outside the scratch folder.
    std::filesystem::path ServerFile() const { return lab.Scratch.Path() / "ftp" / std::string(kPath).substr(1); }
    // padRows makes the file larger, so that a throttled transfer lasts long enough to be watched.
    // The folders must exist before the database is created.
    void WriteServerFile(int padRows = 0)
    {
        std::filesystem::create_directories(ServerFile().parent_path());
        ASSERT_TRUE(CreateAccountDatabase(ServerFile()).Ok);
        ASSERT_TRUE(AddAccountRow(ServerFile(), {"li", "li-pw", "", 0}).Ok);
        for (int i = 0; i < padRows; ++i)
            ASSERT_TRUE(AddAccountRow(ServerFile(), {"pad" + std::to_string(i), std::string(200, 'p'), "", 0}).Ok);
    }
    // Checks a download that was tried and failed: started but not done, one error message, menus
    // untouched. DownloadMenuVisible is -1 until the session sets it, then 0 for hidden or 1 for
    // shown.
    void ExpectFailedDownload(const char* status, const char* messageStart)
    {
        EXPECT_FALSE(lab.Session->DownloadDone());
        EXPECT_TRUE(lab.Session->DownloadStarted());
        EXPECT_EQ(lab.Desk.Status[0].toStdString(), status);
        EXPECT_EQ(lab.Desk.DownloadMenuVisible, -1) << "the menus stay as they were";
        ASSERT_EQ(lab.Messages.size(), 1u);
        EXPECT_EQ(lab.Messages[0].Kind, MessageKind::Error);
        EXPECT_TRUE(lab.Messages[0].Text.starts_with(messageStart)) << lab.Messages[0].Text;
    }
    test::Lab lab;
};

TEST_F(ConnectDialogTest, LayoutAndSnapshot)
{
    test::EnsureApplication();
    TConnectH dialog;
    EXPECT_EQ(dialog.windowTitle(), "连接服务器");
    EXPECT_EQ(dialog.size(), QSize(336, 96));
    // The result is zero only when none of the four title bar buttons is requested.
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.Label1()->text(), "连接服务器......");
    EXPECT_EQ(dialog.Label1()->geometry(), QRect(35, 8, 257, 19));
    EXPECT_EQ(dialog.Label1()->font().pixelSize(), 19);
    EXPECT_EQ(dialog.ProgressBar1()->geometry(), QRect(35, 35, 273, 25));
    EXPECT_EQ(dialog.ProgressBar1()->minimum(), 0);
    EXPECT_EQ(dialog.ProgressBar1()->maximum(), 100);
    EXPECT_EQ(dialog.Timer1()->interval(), 200);
    EXPECT_EQ(ConnectDialogSnapshot().size(), QSize(336, 96));
}

TEST_F(ConnectDialogTest, DownloadFromTheEmbeddedDefaultSwapsTheMenus)
{
    // The account file has to be there before the download; without it the session would offer to
    // make a first account instead.
    lab.WriteLocalAccounts({{"li", "li-pw", "", 0}});
    lab.Open(lab.LocalSettings());
    ASSERT_TRUE(lab.Download());
    // The text after << is evaluated only when the check fails, and then there is a first message
    // to read.
    EXPECT_TRUE(lab.Messages.empty()) << lab.Messages[0].Text;
    EXPECT_TRUE(lab.Session->DownloadDone());
    EXPECT_EQ(lab.Desk.Status[0], "数据下载完成");
    EXPECT_EQ(lab.Desk.DownloadMenuVisible, 0);
    EXPECT_EQ(lab.Desk.LoginMenuVisible, 1);
    EXPECT_FALSE(lab.Session->DownloadedFile().Empty());
    EXPECT_TRUE(lab.Questions.empty()) << "no first-account offer when the database exists";
}

// A server that sends slowly: the dialog shows the real share moved, says it
// is downloading, and the event loop runs all along.
TEST_F(ConnectDialogTest, SlowServerShowsRealProgressWithoutBlocking)
{
    // Sixty rows with passwords of 200 characters hold 12000 characters, against a limit of 8192
    // bytes a second, so the transfer cannot be over at once.
    WriteServerFile(60);
    test::FtpServer server(lab.Scratch.Path() / "ftp", "labftp", "ftp-pass", true, {.SendBytesPerSecond = 8192});
    ASSERT_TRUE(server.Running());
    lab.Open(FtpSettings(server.Url()));
    Watch watch(*lab.Session);
    QElapsedTimer clock;
    clock.start();
    // True means the attempt ended within the time given, not that it succeeded; DownloadDone()
    // tells that.
    ASSERT_TRUE(lab.Download(60000));
    const qint64 ms = clock.elapsed();
    ASSERT_TRUE(lab.Session->DownloadDone()) << (lab.Messages.empty() ? "" : lab.Messages[0].Text);
    EXPECT_GT(ms, 1000) << "the throttled transfer takes a while (" << std::filesystem::file_size(ServerFile()) << " bytes)";
    // Half the ideal number of ticks is enough, to allow for a busy machine: in 2000 ms a 20 ms
    // timer could fire 100 times, and more than 50 are asked for.
    EXPECT_GT(watch.Ticks, ms / 20 / 2) << "a 20 ms timer kept firing during " << ms << " ms";
    EXPECT_GT(watch.MaxMiddleBar, 0) << "the bar showed the transfer's share";
    EXPECT_TRUE(watch.SawDownloadingLabel);
    EXPECT_EQ(lab.Desk.Status[0], "数据下载完成");
}

// A peer that takes the connection and never says a word: the dialog stays
// for the connection's bound, timers keep firing, then the failure shows and
// the download item stays for another try.
TEST_F(ConnectDialogTest, SilentServerFailsWithoutBlockingTheWindow)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one; getsockname() below tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The system completes connections to a listening socket by itself. As the test never calls
    // accept() or writes, the client is connected but waits in vain for the server's greeting.
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    lab.Open(FtpSettings("ftp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port))));
    Watch watch(*lab.Session);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(lab.Download());
    const qint64 ms = clock.elapsed();
    ::close(fd);
    // A shorter time would mean the connection was refused at once and the waiting was not tested.
    EXPECT_GE(ms, 3000);
    EXPECT_GT(watch.Ticks, ms / 20 / 2) << "a 20 ms timer kept firing during " << ms << " ms";
    ExpectFailedDownload("服务器连接失败", "服务器连接失败");
}

TEST_F(ConnectDialogTest, FailuresSayWhatFailed)
{
    // Server says whether a server runs at all, File whether the account file exists on it.
    // Password is what the client sends; the server itself always expects "ftp-pass".
    struct Case {
        const char* Name;
        bool Server;
        const char* Password;
        long MaxSizeMb;
        bool File;
        const char* Status;
        const char* Message;
    };
    // The first two cases share a status and the messages tell them apart: nobody answered, or the
    // login was refused.
    const Case cases[] = {
        {"unreachable", false, "ftp-pass", 64, true, "服务器连接失败", "服务器连接失败"},
        {"refused login", true, "wrong", 64, true, "服务器连接失败", "服务器拒绝登录"},
        {"no file", true, "ftp-pass", 64, false, "数据下载失败", "服务器上没有账号数据文件"},
        {"too large", true, "ftp-pass", 1, true, "数据下载失败", "账号数据文件过大"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new lab for each case, as status texts and messages of the previous one would
        // otherwise still be there.
        test::Lab fresh;
        const auto ftp = fresh.Scratch.Path() / "ftp";
        const auto file = ftp / "a/Manage.mdb";
        std::filesystem::create_directories(file.parent_path());
        if (c.File) {
            ASSERT_TRUE(CreateAccountDatabase(file).Ok);
            // Ten bytes over the limit: 1 MB is 1048576 bytes and the file has 1048586. Its
            // content is no database, so the expected message shows that the size is what was
            // objected to.
            if (c.MaxSizeMb == 1) test::WriteAll(file, std::string((1 << 20) + 10, 'x'));
        }
        std::unique_ptr<test::FtpServer> server;
        // Nobody listens on this port; cases with a server replace the address below.
        std::string url = "ftp://127.0.0.1:" + std::to_string(test::FreePort());
        if (c.Server) {
            server = std::make_unique<test::FtpServer>(ftp, "labftp", "ftp-pass");
            ASSERT_TRUE(server->Running());
            url = server->Url();
        }
        // For the refused login this holds "wrong", while the server was started with "ftp-pass".
        test::WriteAll(fresh.Scratch.Path() / "ftp.pass", std::string(c.Password) + "\n");
        ::chmod((fresh.Scratch.Path() / "ftp.pass").c_str(), 0600);
        InstallationSettings s = fresh.LocalSettings();
        s.AccountUrl = url;
        s.AccountUser = "labftp";
        s.CredentialsFile = fresh.Scratch.Path() / "ftp.pass";
        s.ServerPath = "/a/Manage.mdb";
        s.MaxSizeMb = c.MaxSizeMb;
        fresh.Open(s);
        ASSERT_TRUE(fresh.Download());
        EXPECT_FALSE(fresh.Session->DownloadDone());
        EXPECT_EQ(fresh.Desk.Status[0].toStdString(), c.Status);
        EXPECT_EQ(fresh.Desk.DownloadMenuVisible, -1);
        ASSERT_EQ(fresh.Messages.size(), 1u);
        EXPECT_TRUE(fresh.Messages[0].Text.starts_with(c.Message)) << fresh.Messages[0].Text;
    }
}

// A lab without a server and without an account database: the download
// offers the first account; it is made with an argon2id hash, downloaded,
// and logs in.
TEST_F(ConnectDialogTest, FirstAccountOfALabWithoutAServer)
{
    // No account file is written before opening, which is what leads to the offer.
    lab.Open(lab.LocalSettings());
    // The lab's reply to the yes-or-no question: first a refusal, which must leave no file, no
    // dialog and no started download.
    lab.Answer = false;
    lab.Session->N7Click(nullptr);
    ASSERT_EQ(lab.Questions.size(), 1u);
    EXPECT_NE(lab.Questions[0].find("第一个账号"), std::string::npos);
    EXPECT_EQ(lab.Session->FirstAccountDialog(), nullptr) << "declined: nothing opens";
    EXPECT_FALSE(std::filesystem::exists(lab.LocalFile()));
    EXPECT_FALSE(lab.Session->DownloadStarted());

    lab.Answer = true;
    lab.Session->N7Click(nullptr);
    TFirstAccount* first = lab.Session->FirstAccountDialog();
    ASSERT_NE(first, nullptr);
    first->Account()->setText("teacher");
    first->Password()->setText("t-pw");
    // Differs from the password in its last letter, so the first click must be turned down with a
    // message and nothing written.
    first->Confirmation()->setText("t-pX");
    QTest::mouseClick(first->OkButton(), Qt::LeftButton);
    ASSERT_EQ(lab.Messages.size(), 1u);
    EXPECT_EQ(lab.Messages[0].Text, kTextMismatch);
    EXPECT_FALSE(std::filesystem::exists(lab.LocalFile()));
    // The same dialog is used again: the mismatch left it open with its other entries, so only the
    // confirmation is corrected.
    first->Confirmation()->setText("t-pw");
    QTest::mouseClick(first->OkButton(), Qt::LeftButton);
    // Accepting the account also starts the download, without another menu click. It finishes
    // through the event loop, which qWaitFor keeps running for up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lab.Session->DownloadDone(); }, 10000));
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(lab.LocalFile(), rows).Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Account, "teacher");
    // The stored password is the argon2id hash in its usual text form, not the text typed in.
    EXPECT_TRUE(rows[0].Password.starts_with("$argon2id$")) << rows[0].Password;
    EXPECT_EQ(lab.Desk.LoginMenuVisible, 1);

    lab.Session->N5Click(nullptr);
    TLoadOn* login = lab.Session->LoginDialog();
    ASSERT_NE(login, nullptr);
    login->Edit1()->setText("teacher");
    // The plain password is typed here, so a login proves that it is checked against the stored
    // hash.
    login->Edit2()->setText("t-pw");
    QTest::mouseClick(login->Button1(), Qt::LeftButton);
    EXPECT_TRUE(lab.Session->Login().LoggedIn);
    // The desk recorded a single change to running, so the login switched it on exactly once.
    EXPECT_EQ(lab.Desk.Running, std::vector<int>{1});
    EXPECT_EQ(lab.Desk.Status[1], "软件已登陆");
}

}  // namespace
}  // namespace gl
