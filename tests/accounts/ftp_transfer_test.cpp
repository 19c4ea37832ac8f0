// The account source against a real FTP server on this machine.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "accounts/account_db.h"
#include "accounts/login.h"
#include "accounts/password_hash.h"
#include "test_support.h"

namespace gl {
namespace {

using test::FilesIn;
using Clock = std::chrono::steady_clock;

// Used both as the path in the URL and, without its leading slash, as the place on disk. The slash
// also separates it from the host and port in Endpoint.
constexpr const char* kServerPath = "/myfolder/yonghuguanli/KORVA/Manage.mdb";

// The fixture prepares the files but starts no server, since tests differ in the options they need
// or want none at all. Server state is read from disk through ServerFile, independently of the
// transfer code being tested.
class FtpAccountsTest : public ::testing::Test {
protected:
    // li comes first with a plain password and rights 2, zhao second with a hashed one and rights
    // 1. Tests rely on this order when they index rows.
    void SetUp() override
    {
        const auto file = ServerFile();
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(CreateAccountDatabase(file).Ok);
        ASSERT_TRUE(AddAccountRow(file, {"li", "plain-li", "二中", 2}).Ok);
        ASSERT_TRUE(AddAccountRow(file, {"zhao", HashPassword("zhao-pw"), "", 1}).Ok);
    }

    // A test that needs a second server resets the pointer first. The assignment alone would start
    // the new server while the old one was still running.
    void StartServer(bool writable = true, test::FtpServerOptions options = {})
    {
        server = std::make_unique<test::FtpServer>(ftpRoot, "labftp", "ftp-pass", writable, options);
        ASSERT_TRUE(server->Running()) << "pyftpdlib did not start";
    }

    std::filesystem::path ServerFile() const { return ftpRoot / std::string(kServerPath).substr(1); }
    // Needs StartServer to have run, as it reads the server's URL. Each call builds a fresh
    // endpoint, so a test can tighten the limits of its own copy.
    TransferEndpoint Endpoint(std::string password = "ftp-pass") const
    {
        return TransferEndpoint{server->Url() + kServerPath, "labftp", std::move(password), {}, false, false, {}, {}};
    }
    // Lists the folder that TMPDIR points to. Empty means that the client left no private copy of
    // the account file behind.
    std::vector<std::string> TempFiles() const { return FilesIn(scratch.Path() / "tmp"); }

    // The order of these members matters: tmp and ftpRoot are initialized from scratch. The server
    // is declared last and so is destroyed first, while its folder still exists.
    test::ScratchDir scratch;
    test::TempDirOverride tmp{scratch.Path() / "tmp"};
    test::RuntimeDirOverride runtime{""};  // no private runtime folder: copies go to TMPDIR
    std::filesystem::path ftpRoot = scratch.Path() / "ftp";
    std::unique_ptr<test::FtpServer> server;
};

TEST_F(FtpAccountsTest, DownloadThenLogin)
{
    StartServer();
    // Starts at -1, which no file size can equal, so a callback that was never called fails the
    // comparisons below.
    std::int64_t lastDone = -1, lastTotal = -1;
    TransferControl control;
    control.Progress = [&](std::int64_t done, std::int64_t total) {
        lastDone = done;
        lastTotal = total;
        return true;
    };
    // The callback writes to locals of this test, so get() has to return before they are read and
    // before they go out of scope.
    auto pending = DownloadAccountFileAsync(Endpoint(), control);
    AccountDownload download = pending.get();
    ASSERT_TRUE(download.Result.Ok()) << download.Result.Message;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(ServerFile()));
    EXPECT_EQ(lastDone, size);
    EXPECT_EQ(lastTotal, size);
    EXPECT_EQ(test::ReadAll(download.File.Path()), test::ReadAll(ServerFile()));

    T_LOGINDATA login;
    ASSERT_TRUE(LoadUserList(login, download.File).Ok());
    // The download object is still alive here, so it is the loading that removed the copy, not the
    // object's destructor.
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(CheckCredentials(login, "li", "plain-li").Outcome, AccountOutcome::Done);
    // Checked before zhao logs in, because that row carries rights 1 and not 2.
    EXPECT_EQ(login.UserRights, 2);
    EXPECT_EQ(CheckCredentials(login, "zhao", "zhao-pw").Outcome, AccountOutcome::Done);
    EXPECT_EQ(CheckCredentials(login, "zhao", "plain-li").Outcome, AccountOutcome::Refused);
}

TEST_F(FtpAccountsTest, PasswordChangeUploadsAHashAndTheNextDownloadSeesIt)
{
    StartServer();
    // Loaded before the change, so it still holds li's old password when the server's table is
    // rewritten.
    T_LOGINDATA login;
    {
        AccountDownload download = DownloadAccountFile(Endpoint());
        ASSERT_TRUE(download.Result.Ok());
        ASSERT_TRUE(LoadUserList(login, download.File).Ok());
    }
    const std::string before = test::ReadAll(ServerFile());

    auto pending = ChangeServerPasswordAsync(Endpoint(), "li", "li-新的");
    const PasswordChange change = pending.get();
    ASSERT_EQ(change.Result.Outcome, AccountOutcome::Done) << change.Result.Message;
    EXPECT_EQ(change.Result.Message, kTextPasswordChanged);
    EXPECT_EQ(change.RowsChanged, 1);
    // The change above was not given login and could not update it. This step carries the stored
    // password into memory, and the next check of li-新的 depends on it.
    ApplyPasswordChange(login, "li", change);

    EXPECT_NE(test::ReadAll(ServerFile()), before);
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(ServerFile(), rows).Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].Password.starts_with("$argon2id$"));
    // Hashing is salted, so hashing the same password twice gives different strings. Equality
    // shows that the returned string is the very one that was uploaded.
    EXPECT_EQ(rows[0].Password, change.StoredPassword);
    EXPECT_TRUE(PasswordMatches(rows[0].Password, "li-新的"));
    EXPECT_TRUE(PasswordMatches(rows[1].Password, "zhao-pw"));
    // The upload went through a temporary name that is gone again.
    EXPECT_EQ(FilesIn(ServerFile().parent_path()), std::vector<std::string>{"Manage.mdb"});
    EXPECT_TRUE(TempFiles().empty());

    EXPECT_EQ(CheckCredentials(login, "li", "li-新的").Outcome, AccountOutcome::Done);
    // A second list, read from the server again, shows that the change holds there and not just in
    // the list patched by ApplyPasswordChange.
    T_LOGINDATA fresh;
    AccountDownload again = DownloadAccountFile(Endpoint());
    ASSERT_TRUE(again.Result.Ok());
    ASSERT_TRUE(LoadUserList(fresh, again.File).Ok());
    EXPECT_EQ(CheckCredentials(fresh, "li", "plain-li").Outcome, AccountOutcome::Refused);
    EXPECT_EQ(CheckCredentials(fresh, "li", "li-新的").Outcome, AccountOutcome::Done);
}

TEST_F(FtpAccountsTest, RefusedUploadKeepsServerFileAndMemory)
{
    // Downloads still work on a read-only server, so the change gets as far as its first write
    // before it is refused.
    StartServer(/*writable=*/false);
    T_LOGINDATA login;
    AccountDownload download = DownloadAccountFile(Endpoint());
    ASSERT_TRUE(download.Result.Ok());
    ASSERT_TRUE(LoadUserList(login, download.File).Ok());
    const std::string before = test::ReadAll(ServerFile());

    // Unlike ChangeServerPassword, this call is given the list in memory as well, so the test has
    // to show that a failure leaves both sides alone.
    const AccountResult r = ChangePassword(login, Endpoint(), "li", "never");
    EXPECT_EQ(r.Outcome, AccountOutcome::Failed);
    EXPECT_NE(r.Message, kTextPasswordChanged);
    EXPECT_EQ(test::ReadAll(ServerFile()), before);
    EXPECT_TRUE(TempFiles().empty());
    // What this process believes stays what the server holds.
    EXPECT_EQ(CheckCredentials(login, "li", "plain-li").Outcome, AccountOutcome::Done);
    EXPECT_EQ(CheckCredentials(login, "li", "never").Outcome, AccountOutcome::Refused);
}

TEST_F(FtpAccountsTest, UploadCutOffMidwayLeavesTheTargetWholeAndNoLeftover)
{
    StartServer();
    const std::string before = test::ReadAll(ServerFile());
    const auto big = scratch.Path() / "big.db";
    // 8 << 20 is 8,388,608 bytes, large enough for progress to be reported between the first byte
    // and the last.
    test::WriteAll(big, std::string(8 << 20, 'b'));
    bool cutMidway = false;
    TransferControl control;
    // Returning false stops the transfer. Reports at 0 or at the full size do not count, so the
    // cut falls inside the data, and the flag stays set once it has.
    control.Progress = [&](std::int64_t done, std::int64_t total) {
        if (done > 0 && done < total) cutMidway = true;
        return !cutMidway;
    };
    const TransferResult r = UploadFile(Endpoint(), big, control);
    EXPECT_EQ(r.Error, TransferError::Cancelled) << r.Message;
    // Guards the test itself: an upload with no report in between would not have exercised the
    // cut.
    EXPECT_TRUE(cutMidway);
    EXPECT_EQ(test::ReadAll(ServerFile()), before);
    EXPECT_EQ(FilesIn(ServerFile().parent_path()), std::vector<std::string>{"Manage.mdb"});
}

TEST_F(FtpAccountsTest, WrongFtpPasswordIsLoginDenied)
{
    StartServer();
    // The server answers a wrong password only after 3 s, close to the 3.2 s
    // connect bound; a longer bound makes the answer, not the clock, decide.
    TransferControl patient;
    patient.ConnectTimeoutMs = 8000;
    AccountDownload d = DownloadAccountFile(Endpoint("not-it"), patient);
    EXPECT_EQ(d.Result.Outcome, AccountOutcome::Failed);
    EXPECT_EQ(d.Result.Transfer, TransferError::LoginDenied) << d.Result.Message;
    EXPECT_TRUE(d.File.Empty());
    EXPECT_TRUE(TempFiles().empty());

    T_LOGINDATA login;
    // The list is empty, yet the result is still the denied login: the server's refusal is what
    // gets reported.
    const AccountResult change = ChangePassword(login, Endpoint("not-it"), "li", "x", patient);
    EXPECT_EQ(change.Transfer, TransferError::LoginDenied);
    EXPECT_TRUE(TempFiles().empty());
}

// The message names the server's own reply to the command that failed, not
// an earlier warning the transfer recovered from (the active-mode EPRT).
TEST_F(FtpAccountsTest, MissingServerFile)
{
    StartServer();
    // The first path has an existing folder and a missing file, the second not even the folder.
    // Both must end as the same error.
    for (const char* path : {"/myfolder/yonghuguanli/KORVA/Other.mdb", "/no/such/folder/Manage.mdb"}) {
        AccountDownload d = DownloadAccountFile(TransferEndpoint{server->Url() + path, "labftp", "ftp-pass", {}, false, false, {}, {}});
        const std::string& m = d.Result.Message;
        EXPECT_EQ(d.Result.Transfer, TransferError::RemoteMissing) << path << ": " << m;
        EXPECT_TRUE(m.starts_with("服务器上没有账号数据文件")) << m;
        // 550 is FTP's reply code for a file that is unavailable, so its presence shows that the
        // server's own answer was passed on.
        EXPECT_NE(m.find("550"), std::string::npos) << m;
        EXPECT_EQ(m.find("inet_ntop"), std::string::npos) << m;
        // The message is meant for the user's screen, so the FTP password must not appear in it.
        EXPECT_EQ(m.find("ftp-pass"), std::string::npos) << m;
        EXPECT_TRUE(TempFiles().empty());
    }
}

TEST_F(FtpAccountsTest, FullLocalDiskIsReportedAsSuch)
{
    StartServer();
    // On Linux /dev/full opens normally and fails each write with ENOSPC, which imitates a full
    // disk without filling one.
    const TransferResult r = DownloadFile(Endpoint(), "/dev/full");
    EXPECT_EQ(r.Error, TransferError::LocalFile) << r.Message;
    EXPECT_NE(r.Message.find(std::strerror(ENOSPC)), std::string::npos) << r.Message;
    EXPECT_NE(r.Message.find("/dev/full"), std::string::npos) << r.Message;
    EXPECT_EQ(r.Message.find("inet_ntop"), std::string::npos) << r.Message;
}

// Cancels a transfer that is still going after 20 s, so that a transfer that
// ignores its own limits fails the test instead of hanging it.
struct Watchdog {
    // Shared with the TransferControl of the test, which copies this pointer. Setting the flag
    // here is what the running transfer sees.
    std::shared_ptr<std::atomic<bool>> Cancel = std::make_shared<std::atomic<bool>>(false);
    // Has to be declared before the thread, which starts as soon as it is initialized and reads
    // this flag at once.
    std::atomic<bool> done{false};
    std::thread thread{[this] {
        // 200 sleeps of 100 ms make the 20 s. The loop ends early once done is set; the flag is
        // then raised as well, but by that time the transfer is over.
        for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        *Cancel = true;
    }};
    ~Watchdog()
    {
        // Set before the join, so the wait is about one 100 ms sleep at most and not the rest of
        // the 20 s. A thread destroyed without being joined would end the program.
        done = true;
        thread.join();
    }
};

// A server that sends two bytes a second is never "under 1 byte/s", but the
// whole transfer has a time limit.
TEST_F(FtpAccountsTest, TricklingServerIsDroppedAtTheTimeLimit)
{
    StartServer(true, {.SendBytesPerSecond = 2});
    Watchdog watchdog;
    TransferControl control;
    control.Cancel = watchdog.Cancel;
    TransferEndpoint slow = Endpoint();
    // At two bytes a second about five bytes arrive in 2.5 s, far from a whole file. The message
    // must quote the same limit, as 2.5 秒.
    slow.Limits.TimeoutMs = 2500;
    const auto start = Clock::now();
    AccountDownload d = DownloadAccountFile(slow, control);
    const auto took = Clock::now() - start;
    EXPECT_EQ(d.Result.Transfer, TransferError::TooSlow) << d.Result.Message;
    EXPECT_NE(d.Result.Message.find("过慢"), std::string::npos) << d.Result.Message;
    EXPECT_NE(d.Result.Message.find("2.5 秒"), std::string::npos) << d.Result.Message;
    // The lower bound shows that the limit was waited out, with 100 ms of slack. The upper one
    // lies well under the watchdog's 20 s, whose cancel would also give a different error.
    EXPECT_GE(took, std::chrono::milliseconds(2400));
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_TRUE(d.File.Empty());
    EXPECT_TRUE(TempFiles().empty());
}

// A file beyond the size limit is refused, and not after it has been fetched
// whole: whether the server tells the size in advance or not.
TEST_F(FtpAccountsTest, FileBeyondTheSizeLimitIsRefusedEarly)
{
    // Replaces the account table with 3 MiB of filler. Its content does not matter, since the file
    // must be refused before anyone reads it as a table.
    test::WriteAll(ServerFile(), std::string(3 << 20, 'x'));
    for (const bool tellsSize : {true, false}) {
        SCOPED_TRACE(tellsSize ? "size known" : "size unknown");
        StartServer(true, {.NoSize = !tellsSize});
        TransferEndpoint limited = Endpoint();
        // 1 << 20 is 1,048,576 bytes, which the message must show as 1 MB.
        limited.Limits.MaxBytes = 1 << 20;
        // Keeps the highest byte count reported. If the server does not tell the size, some data
        // has to arrive before the limit is noticed, so the test allows less than 2 MiB of the 3.
        std::int64_t most = 0;
        TransferControl control;
        control.Progress = [&](std::int64_t done, std::int64_t) {
            most = std::max(most, done);
            return true;
        };
        AccountDownload d = DownloadAccountFile(limited, control);
        EXPECT_EQ(d.Result.Transfer, TransferError::TooLarge) << d.Result.Message;
        EXPECT_NE(d.Result.Message.find("过大"), std::string::npos) << d.Result.Message;
        EXPECT_NE(d.Result.Message.find("1 MB"), std::string::npos) << d.Result.Message;
        EXPECT_LT(most, std::int64_t{2} << 20);
        EXPECT_TRUE(d.File.Empty());
        EXPECT_TRUE(TempFiles().empty());
        // Stops this round's server before the next StartServer brings up another on the same
        // folder.
        server.reset();
    }

    // Nor is a file beyond the limit sent.
    StartServer();
    // At this point the server's file is the 3 MiB of filler, not an account table. It is enough
    // to show that the upload did not touch it.
    const std::string before = test::ReadAll(ServerFile());
    const auto big = scratch.Path() / "big.db";
    test::WriteAll(big, std::string(2000, 'b'));
    TransferEndpoint limited = Endpoint();
    // Half the size of the local file. A limit this small is expected in bytes in the message,
    // 1000 字节, and not in MB.
    limited.Limits.MaxBytes = 1000;
    const TransferResult r = UploadFile(limited, big);
    EXPECT_EQ(r.Error, TransferError::TooLarge) << r.Message;
    EXPECT_NE(r.Message.find("1000 字节"), std::string::npos) << r.Message;
    EXPECT_EQ(test::ReadAll(ServerFile()), before);
}

TEST_F(FtpAccountsTest, CancelStopsTheTransferAndLeavesNothing)
{
    StartServer();
    int calls = 0;
    TransferControl byCallback;
    // The first call makes calls 1, and 1 < 1 is false, so the transfer is told to stop at once. A
    // count still at 1 afterwards shows that the callback was not asked again.
    byCallback.Progress = [&](std::int64_t, std::int64_t) { return ++calls < 1; };
    AccountDownload d = DownloadAccountFile(Endpoint(), byCallback);
    EXPECT_EQ(d.Result.Transfer, TransferError::Cancelled) << d.Result.Message;
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(TempFiles().empty());

    TransferControl byFlag;
    // The flag is already set before the transfer begins, which covers a cancel that arrives
    // before any data has moved.
    byFlag.Cancel = std::make_shared<std::atomic<bool>>(true);
    EXPECT_EQ(DownloadAccountFile(Endpoint(), byFlag).Result.Transfer, TransferError::Cancelled);
    const std::string before = test::ReadAll(ServerFile());
    T_LOGINDATA login;
    EXPECT_EQ(ChangePassword(login, Endpoint(), "li", "x", byFlag).Transfer, TransferError::Cancelled);
    EXPECT_EQ(test::ReadAll(ServerFile()), before);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(FtpAccountsTest, NoServerListeningFailsAtOnce)
{
    // A free port number with nothing listening on it, so the system refuses the connection
    // immediately.
    const int port = test::FreePort();
    const auto start = Clock::now();
    AccountDownload d =
        DownloadAccountFile(TransferEndpoint{"ftp://127.0.0.1:" + std::to_string(port) + kServerPath, "u", "p", {}, false, false, {}, {}});
    EXPECT_EQ(d.Result.Transfer, TransferError::ConnectFailed) << d.Result.Message;
    EXPECT_TRUE(d.Result.Message.starts_with(kStatusConnectFailed));
    // The bound equals the connect timeout. Staying under it shows that the refusal itself was
    // reported and the timeout was not waited out.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3200));
    EXPECT_TRUE(TempFiles().empty());
}

// A peer that takes the connection and never greets: the connection dialog's
// 3.2 s bound holds, the caller is not left waiting on the server.
TEST_F(FtpAccountsTest, SilentServerFailsAfterTheConnectTimeout)
{
    // The socket listens but accept is not called. The kernel still completes the TCP connection
    // from the backlog, so the client gets through and then waits for a greeting that does not
    // come.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    // Binding to port 0 let the system choose a port; this reads back which one it was.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string url = "ftp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + kServerPath;

    const auto start = Clock::now();
    AccountDownload d = DownloadAccountFile(TransferEndpoint{url, "u", "p", {}, false, false, {}, {}});
    const auto took = Clock::now() - start;
    ::close(fd);
    EXPECT_EQ(d.Result.Transfer, TransferError::ConnectFailed) << d.Result.Message;
    // Brackets the 3.2 s bound. Less than 3 s would mean that something other than the timeout
    // ended the attempt.
    EXPECT_GE(took, std::chrono::milliseconds(3000));
    EXPECT_LT(took, std::chrono::milliseconds(10000));
    EXPECT_TRUE(TempFiles().empty());
}

// Two workstations changing passwords at the same moment: each change reads
// the table, changes one row and writes the whole table back, so without
// care the later write drops the earlier change while both say "done".
TEST_F(FtpAccountsTest, ConcurrentPasswordChangesBothSurvive)
{
    StartServer();
    // A race may not show at the first try, hence three rounds. The passwords carry the round
    // number, so a row left from an earlier round cannot pass for a new one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string li = "li-" + std::to_string(round), zhao = "zhao-" + std::to_string(round);
        // A starting gate: each thread counts itself in and spins until both are there, so that
        // the two changes overlap.
        std::atomic<int> ready{0};
        auto change = [&](const std::string& account, const std::string& password) {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            return ChangeServerPassword(Endpoint(), account, password);
        };
        // std::launch::async is needed. A deferred call would run inside a.get() and spin forever,
        // waiting for a second thread that had not started.
        auto a = std::async(std::launch::async, change, "li", li);
        auto b = std::async(std::launch::async, change, "zhao", zhao);
        const PasswordChange first = a.get(), second = b.get();
        // Whatever either says, it must be what the server holds.
        std::vector<T_LOGINUSER> rows;
        ASSERT_TRUE(ReadAccountRows(ServerFile(), rows).Ok);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(first.Result.Outcome, AccountOutcome::Done) << first.Result.Message;
        EXPECT_EQ(second.Result.Outcome, AccountOutcome::Done) << second.Result.Message;
        EXPECT_TRUE(PasswordMatches(rows[0].Password, li));
        EXPECT_TRUE(PasswordMatches(rows[1].Password, zhao));
        EXPECT_EQ(FilesIn(ServerFile().parent_path()), std::vector<std::string>{"Manage.mdb"});
    }
    EXPECT_TRUE(TempFiles().empty());
}

// A change is confirmed by reading the server's file back; one that another
// upload undid at once is made again, and one that never sticks is reported
// as failed, never as done.
TEST_F(FtpAccountsTest, PasswordChangeIsConfirmedOnTheServer)
{
    {
        // The first rename is undone and the second is left alone, so success here takes a second
        // attempt.
        StartServer(true, {.ClobberRenames = 1});
        const PasswordChange change = ChangeServerPassword(Endpoint(), "li", "once-undone");
        EXPECT_EQ(change.Result.Outcome, AccountOutcome::Done) << change.Result.Message;
        EXPECT_EQ(change.Result.Message, kTextPasswordChanged);
        std::vector<T_LOGINUSER> rows;
        ASSERT_TRUE(ReadAccountRows(ServerFile(), rows).Ok);
        EXPECT_TRUE(PasswordMatches(rows[0].Password, "once-undone"));
        EXPECT_EQ(rows[0].Password, change.StoredPassword);
        server.reset();
    }
    // Far more undone renames than the change has attempts, so it has to give up and say so.
    StartServer(true, {.ClobberRenames = 100});
    const std::string before = test::ReadAll(ServerFile());
    T_LOGINDATA login;
    // Filled by hand, so it differs from the server, where li now has once-undone. What counts is
    // that the failed change leaves this entry as it is.
    login.Users = {{"li", "plain-li", "二中", 2}};
    const AccountResult r = ChangePassword(login, Endpoint(), "li", "never-sticks");
    EXPECT_EQ(r.Outcome, AccountOutcome::Failed);
    EXPECT_TRUE(r.Message.starts_with(kTextPasswordNotChanged)) << r.Message;
    EXPECT_EQ(test::ReadAll(ServerFile()), before);
    EXPECT_EQ(login.Users[0].Password, "plain-li");
    EXPECT_EQ(FilesIn(ServerFile().parent_path()), std::vector<std::string>{"Manage.mdb"});
    EXPECT_TRUE(TempFiles().empty());
}

// The changes take turns through a lock beside the file; one left behind by
// a workstation that died is taken over after the wait.
TEST_F(FtpAccountsTest, LeftOverChangeLockIsTakenOverAfterTheWait)
{
    StartServer();
    // The lock is a directory named after the file, here Manage.mdb.lock. Creating it on disk
    // stands for a workstation that stopped before removing its own.
    std::filesystem::create_directory(ServerFile().string() + ".lock");
    TransferControl control;
    // Shortens the wait to one second to keep the test quick.
    control.LockWaitMs = 1000;
    const auto start = Clock::now();
    const PasswordChange change = ChangeServerPassword(Endpoint(), "li", "after-wait", control);
    EXPECT_EQ(change.Result.Outcome, AccountOutcome::Done) << change.Result.Message;
    // Shows that the lock was respected for about the whole wait. A change that ignored it would
    // finish sooner.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
    // The lock that was taken over must be gone too, or the next change would have to wait for it
    // again.
    EXPECT_EQ(FilesIn(ServerFile().parent_path()), std::vector<std::string>{"Manage.mdb"});
}

}  // namespace
}  // namespace gl
