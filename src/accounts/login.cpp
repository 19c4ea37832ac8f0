/*
 * Fetches the account table from its source into a private temporary file, reads it into memory,
 * checks logins against it and writes password changes back. Errors come back as AccountResult
 * values whose text is ready for the dialog. For a login, DownloadAccountFile has to succeed
 * before LoadUserList, which fills login.Users for CheckCredentials to search. A password change
 * works on its own fresh copy instead: under a lock it downloads, edits, uploads and reads back,
 * and only ApplyPasswordChange carries the outcome into the rows in memory. The Async forms run
 * the same functions on a worker thread and touch no login state.
 */
#include "accounts/login.h"

#include <chrono>
#include <random>
#include <string_view>
#include <thread>

#include "accounts/account_db.h"
#include "accounts/password_hash.h"
#include "store/store_result.h"

namespace gl {

// Sentences that begin with one of the dialog's texts, written out whole.
static_assert(std::string_view(kTextReadListFailed) == "读取用户列表失败！");
// If this text changes in the header, the build stops here until the longer sentences below that
// repeat it are changed too.
static_assert(std::string_view(kTextPasswordChanged) == "修改密码成功！");
static_assert(std::string_view(kTextPasswordNotChanged) == "修改密码失败！");

namespace {

constexpr const char* kAccountCopyStem = "gensetlab-accounts";

AccountResult Failed(const std::string& message, TransferError transfer = TransferError::None)
{
    return AccountResult{AccountOutcome::Failed, message, transfer};
}

AccountResult FromTransfer(const TransferResult& t)
{
    // Success leaves Message empty; DownloadAccountFile and UploadAccountFile then put their own
    // text there.
    return t.Ok() ? AccountResult{} : Failed(t.Message, t.Error);
}

}  // namespace

AccountDownload DownloadAccountFile(const TransferEndpoint& source, const TransferControl& control)
{
    AccountDownload download;
    std::string error;
    PrivateTempFile file = PrivateTempFile::Create(kAccountCopyStem, error, source.PrivateFolder);
    if (file.Empty()) {
        download.Result = Failed(error, TransferError::LocalFile);
        return download;
    }
    download.Result = FromTransfer(DownloadFile(source, file.Path(), control));
    if (download.Result.Ok()) {
        download.Result.Message = kStatusDownloaded;
        // Ownership passes to the caller only on success, which keeps File empty whenever Result
        // is not Ok.
        download.File = std::move(file);
    }
    return download;  // on failure `file` goes here, and with it the partial copy
}

std::future<AccountDownload> DownloadAccountFileAsync(TransferEndpoint source, TransferControl control)
{
    return std::async(std::launch::async, [source = std::move(source), control = std::move(control)] {
        return DownloadAccountFile(source, control);
    });
}

AccountResult LoadUserList(T_LOGINDATA& login, PrivateTempFile& file)
{
    if (file.Empty())
        return AccountResult{AccountOutcome::Failed,
                             GL_TEXT("读取用户列表失败！\n没有已下载的账号数据，请重新下载数据")};
    // The rows are read into a local vector, so a failed read leaves login.Users and its count
    // untouched.
    std::vector<T_LOGINUSER> rows;
    const AccountDbResult read = ReadAccountRows(file.Path(), rows);
    if (!read.Ok) return AccountResult{AccountOutcome::Failed, FillText(GL_TEXT("读取用户列表失败！\n%1"), {read.Message})};
    DeleteLocalAccountFile(file);
    login.Users = std::move(rows);
    // Counted from login.Users, because `rows` has just been moved from.
    login.UserCount = static_cast<int>(login.Users.size());
    login.UserListLoaded = true;
    return {};
}

AccountResult CheckCredentials(T_LOGINDATA& login, const std::string& account, const std::string& password)
{
    for (const T_LOGINUSER& user : login.Users) {
        // Nameless rows are left out when the table is read; none is an account here either.
        if (user.Account.empty() || user.Account != account) continue;
        // The name is compared first, so the deliberately slow argon2 check runs only for rows of
        // this account.
        if (!PasswordMatches(user.Password, password)) continue;
        login.UserRights = user.Rights;
        login.LoginAccount = user.Account;
        return AccountResult{AccountOutcome::Done, kStatusLoggedIn};
    }
    return AccountResult{AccountOutcome::Refused, kTextWrongPassword};
}

namespace {

// How often a change that another upload undid is made again.
constexpr int kChangeAttempts = 3;

// The source's change lock for the length of one change. A lock still there
// after the wait is taken for one a dead workstation left and is taken
// over; a server that allows no lock leaves the change to its read-back.
class ChangeLock {
public:
    // Returns holding the lock only after SourceLock::Taken. On the other ways out held_ stays
    // false, so the destructor leaves a folder made by another workstation alone.
    ChangeLock(const TransferEndpoint& source, const TransferControl& control) : source_(source), control_(control)
    {
        using Clock = std::chrono::steady_clock;
        std::minstd_rand jitter(std::random_device{}());
        auto deadline = Clock::now() + std::chrono::milliseconds(control.LockWaitMs);
        for (int takeovers = 0;;) {
            const SourceLock lock = LockSource(source, control);
            if (lock == SourceLock::Taken) {
                held_ = true;
                return;
            }
            if (lock == SourceLock::Unavailable) return;
            if (control.Cancel && control.Cancel->load()) return;
            if (Clock::now() >= deadline) {
                // Allows two takeovers. With LockWaitMs at 15000, the waits ending near 15 s and
                // 30 s each remove the folder and start a new deadline; the one ending near 45 s
                // finds takeovers at 2 and gives up. After a removal the loop tries at once,
                // without sleeping, and may still lose the folder to another workstation.
                if (takeovers++ == 2 || !UnlockSource(source, control)) return;
                deadline = Clock::now() + std::chrono::milliseconds(control.LockWaitMs);
                continue;
            }
            // Sleeps 100 to 249 ms, at random, so that waiting workstations do not keep asking in
            // step.
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + jitter() % 150));
        }
    }
    // A copy would remove the same lock folder a second time, perhaps after another workstation
    // had taken it.
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;
    ~ChangeLock()
    {
        if (held_) UnlockSource(source_, control_);
    }

private:
    // Held by reference: the endpoint and control passed in must outlive the lock, since the
    // destructor still uses them.
    const TransferEndpoint& source_;
    const TransferControl& control_;
    bool held_ = false;
};

// Whether the server's file now holds `hash` in every row of `account`.
AccountResult Confirmed(const TransferEndpoint& source, const std::string& account, const std::string& hash,
                        const TransferControl& control, bool& confirmed)
{
    // Two answers are kept apart: the returned result tells whether the check could be made,
    // `confirmed` what it found.
    confirmed = false;
    AccountDownload check = DownloadAccountFile(source, control);
    if (!check.Result.Ok()) return check.Result;
    std::vector<T_LOGINUSER> rows;
    const AccountDbResult read = ReadAccountRows(check.File.Path(), rows);
    if (!read.Ok) return Failed(read.Message);
    int mine = 0;
    bool others = false;
    for (const T_LOGINUSER& row : rows) {
        if (row.Account != account) continue;
        ++mine;
        others = others || row.Password != hash;
    }
    // An account whose row has vanished gives mine == 0 and is not confirmed; nor is one with two
    // rows of which only one holds the new hash.
    confirmed = mine > 0 && !others;
    return {};
}

}  // namespace

PasswordChange ChangeServerPassword(const TransferEndpoint& source, const std::string& account,
                                    const std::string& newPassword, const TransferControl& control)
{
    PasswordChange change;
    // Hashed once, ahead of the lock and the loop. Each hash has its own random salt, so finding
    // this exact string on the server proves this change is there, even if another workstation set
    // the same password.
    const std::string hash = HashPassword(newPassword);
    if (hash.empty()) {
        change.Result = Failed(GL_TEXT("无法计算密码散列（内存不足）"));
        return change;
    }
    // Download, change, upload: a change made meanwhile by another
    // workstation would be overwritten, so changes take turns through the
    // lock, and each one is read back from the server before it counts.
    const ChangeLock lock(source, control);
    // Each attempt starts from a new download, so a repeat builds on the other workstation's
    // upload instead of overwriting it. Only an unconfirmed read-back leads to another attempt;
    // errors return at once. The lock is held until the function returns.
    for (int attempt = 0; attempt < kChangeAttempts; ++attempt) {
        AccountDownload download = DownloadAccountFile(source, control);
        if (!download.Result.Ok()) {
            change.Result = download.Result;
            return change;
        }
        const AccountDbResult set = SetAccountPassword(download.File.Path(), account, hash, change.RowsChanged);
        if (!set.Ok) {
            change.Result = Failed(set.Message);
            return change;
        }
        // Nothing changed, so the server's file is left alone.
        if (change.RowsChanged == 0) {
            change.Result = AccountResult{AccountOutcome::Refused, kTextPasswordNotChanged};
            return change;
        }
        change.Result = UploadAccountFile(source, download.File, control);
        if (!change.Result.Ok()) return change;
        const std::string note = change.Result.Message;  // how the upload went, when not the usual way
        DeleteLocalAccountFile(download.File);
        bool confirmed = false;
        if (AccountResult check = Confirmed(source, account, hash, control, confirmed); !check.Ok()) {
            // The upload had already succeeded, so the server may hold the new password although
            // Failed is reported. Copying the whole result keeps the transfer cause; only the text
            // is replaced.
            change.Result = check;
            change.Result.Message = FillText(GL_TEXT("修改密码失败！无法确认服务器上的修改：%1"), {check.Message});
            return change;
        }
        if (confirmed) {
            change.Result = AccountResult{AccountOutcome::Done, kTextPasswordChanged};
            if (!note.empty()) change.Result.Message = FillText(GL_TEXT("修改密码成功！\n%1"), {note});
            // Set only on this path, together with Done, which is what ApplyPasswordChange relies
            // on.
            change.StoredPassword = hash;
            return change;
        }
    }
    change.Result = Failed(FillText(GL_TEXT("修改密码失败！服务器上的账号数据同时被其他程序改写，%1 次修改都未能保留，请稍后再试"),
                                    {std::to_string(kChangeAttempts)}));
    return change;
}

std::future<PasswordChange> ChangeServerPasswordAsync(TransferEndpoint source, std::string account,
                                                      std::string newPassword, TransferControl control)
{
    // The lambda owns its arguments, so the caller's may go away while the thread runs.
    // std::launch::async rules out a deferred run inside get().
    return std::async(std::launch::async, [source = std::move(source), account = std::move(account),
                                           newPassword = std::move(newPassword), control = std::move(control)] {
        return ChangeServerPassword(source, account, newPassword, control);
    });
}

void ApplyPasswordChange(T_LOGINDATA& login, const std::string& account, const PasswordChange& change)
{
    // After a failure StoredPassword is empty, and without this check it would overwrite the
    // passwords in memory.
    if (!change.Result.Ok()) return;
    for (T_LOGINUSER& user : login.Users)
        if (user.Account == account) user.Password = change.StoredPassword;
}

AccountResult ChangePassword(T_LOGINDATA& login, const TransferEndpoint& source, const std::string& account,
                             const std::string& newPassword, const TransferControl& control)
{
    const PasswordChange change = ChangeServerPassword(source, account, newPassword, control);
    ApplyPasswordChange(login, account, change);
    return change.Result;
}

AccountResult UploadAccountFile(const TransferEndpoint& source, const PrivateTempFile& file,
                                const TransferControl& control)
{
    if (file.Empty()) return Failed(GL_TEXT("没有可上传的账号数据文件"), TransferError::LocalFile);
    const TransferResult sent = UploadFile(source, file.Path(), control);
    AccountResult result = FromTransfer(sent);
    // ChangeServerPassword picks this note up from Message and adds it to its confirmation.
    if (result.Ok()) result.Message = sent.Note;
    return result;
}

AccountResult CreateFirstAccount(const std::filesystem::path& file, const std::string& account,
                                 const std::string& password)
{
    if (account.empty()) return AccountResult{AccountOutcome::Refused, GL_TEXT("请输入账号名")};
    const std::string hash = HashPassword(password);
    if (hash.empty()) return Failed(GL_TEXT("无法计算密码散列（内存不足）"));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A failure here returns without removing anything, because a file already at that path may
    // hold existing accounts.
    if (const AccountDbResult made = CreateAccountDatabase(file); !made.Ok) return Failed(made.Message);
    if (const AccountDbResult added = AddAccountRow(file, {account, hash, "", kTeacherRights}); !added.Ok) {
        std::filesystem::remove(file, ec);  // an empty table would lock everybody out
        return Failed(added.Message);
    }
    return AccountResult{AccountOutcome::Done, FillText(GL_TEXT("已创建账号“%1”"), {account})};
}

void DeleteLocalAccountFile(PrivateTempFile& file) { file.Remove(); }

}  // namespace gl
