#pragma once
// The login's logic without its dialog: fetching the account table, reading
// it into memory, checking a name and password, changing a password on the
// server. Results are values carrying the text the dialog shows.

#include <filesystem>
#include <future>
#include <string>

#include "accounts/account_transfer.h"
#include "accounts/login_data.h"
#include "accounts/private_temp_file.h"
#include "store/store_result.h"

namespace gl {

// The login dialog's texts.
inline constexpr const char* kTextNotDownloaded = GL_TEXT("请先连接服务器并下载数据！！！");
inline constexpr const char* kTextReadListFailed = GL_TEXT("读取用户列表失败！");
inline constexpr const char* kTextWrongPassword = GL_TEXT("用户密码错误！");
inline constexpr const char* kTextAlreadyLoggedIn = GL_TEXT("软件已登陆，请先退出登陆");
inline constexpr const char* kTextLoginFirst = GL_TEXT("请先登陆账号！");
inline constexpr const char* kTextChangeOwnPassword = GL_TEXT("请修改当前登录账号密码！");
inline constexpr const char* kTextMismatch = GL_TEXT("两次输入不相同");
inline constexpr const char* kTextPasswordChanged = GL_TEXT("修改密码成功！");
inline constexpr const char* kTextPasswordNotChanged = GL_TEXT("修改密码失败！");
inline constexpr const char* kStatusLoggedIn = GL_TEXT("软件已登陆");
inline constexpr const char* kStatusLoggedOut = GL_TEXT("软件未登陆");
inline constexpr const char* kStatusConnectFailed = GL_TEXT("服务器连接失败");
inline constexpr const char* kStatusDownloaded = GL_TEXT("数据下载完成");

enum class AccountOutcome {
    Done,     // it worked; Message is the confirmation (or status text)
    Refused,  // the answer is no; Message is the dialog's text for it
    Failed,   // a transfer or database error; Message is for an error box
};

struct AccountResult {
    AccountOutcome Outcome = AccountOutcome::Done;
    std::string Message;
    TransferError Transfer = TransferError::None;  // the cause, when a transfer failed
    bool Ok() const { return Outcome == AccountOutcome::Done; }
};

// The account file fetched by the download menu item, held until the first
// login attempt reads it. Dropping it deletes the file.
struct AccountDownload {
    AccountResult Result;
    PrivateTempFile File;  // empty unless Result.Ok()
};

AccountDownload DownloadAccountFile(const TransferEndpoint& source, const TransferControl& control = {});
std::future<AccountDownload> DownloadAccountFileAsync(TransferEndpoint source, TransferControl control = {});

// Reads every row of the downloaded file into login.Users (UserCount,
// UserListLoaded follow) and deletes the file. On failure Message is the read
// failure text with the reason, the rows stay as they were, and the file is
// kept, so that the next attempt reads it again (or a new download replaces
// it): a copy deleted here would make every later attempt fail until the
// program is restarted.
AccountResult LoadUserList(T_LOGINDATA& login, PrivateTempFile& file);

// The embedded default account source's first account: creates the account
// database `file` (which must not exist yet) holding one row, `account` with
// the argon2id hash of `password`, rights kTeacherRights. Used when a lab
// without a server starts for the first time.
inline constexpr int kTeacherRights = 1;
AccountResult CreateFirstAccount(const std::filesystem::path& file, const std::string& account,
                                 const std::string& password);

// Looks for the first account whose name equals `account` exactly and whose
// password matches; a row with the right name and another password is passed
// over, and a row without a name never matches. On a match sets UserRights
// and LoginAccount (LoggedIn is the dialog's to set) and answers with the
// logged-in status text.
AccountResult CheckCredentials(T_LOGINDATA& login, const std::string& account, const std::string& password);

// The server side of a password change: download, set the argon2id hash of
// `newPassword` in every row named `account`, upload, delete the local copy,
// then read the server's file back. Changes from several workstations take
// turns through the source's lock (LockSource; one left behind is taken over
// after control.LockWaitMs); a change that another upload undid all the same
// is made again, up to 3 times, and otherwise reported as failed: Done means
// the change was on the server when it was read back. Touches no login
// state, so it may run on a worker thread.
struct PasswordChange {
    AccountResult Result;
    std::string StoredPassword;  // the hash now on the server
    int RowsChanged = 0;
};
PasswordChange ChangeServerPassword(const TransferEndpoint& source, const std::string& account,
                                    const std::string& newPassword, const TransferControl& control = {});
std::future<PasswordChange> ChangeServerPasswordAsync(TransferEndpoint source, std::string account,
                                                      std::string newPassword, TransferControl control = {});

// After a successful server change: the in-memory rows of that account take
// the new stored password, so the next login in this process uses it.
void ApplyPasswordChange(T_LOGINDATA& login, const std::string& account, const PasswordChange& change);

// ChangeServerPassword followed by ApplyPasswordChange, on the calling thread.
AccountResult ChangePassword(T_LOGINDATA& login, const TransferEndpoint& source, const std::string& account,
                             const std::string& newPassword, const TransferControl& control = {});

// Sends a local account file back to the source.
AccountResult UploadAccountFile(const TransferEndpoint& source, const PrivateTempFile& file,
                                const TransferControl& control = {});

// Deletes the local account file now; an already deleted file is no error.
void DeleteLocalAccountFile(PrivateTempFile& file);

}  // namespace gl
