#include "accounts/login.h"

#include "accounts/account_db.h"
#include "accounts/password_hash.h"

namespace gl {

namespace {

constexpr const char* kAccountCopyStem = "gensetlab-accounts";

AccountResult Failed(const std::string& message, TransferError transfer = TransferError::None)
{
    return AccountResult{AccountOutcome::Failed, message, transfer};
}

AccountResult FromTransfer(const TransferResult& t)
{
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

AccountResult LoadUserList(T_LOGINDATA& login, PrivateTempFile file)
{
    if (file.Empty()) return AccountResult{AccountOutcome::Failed, kTextReadListFailed};
    std::vector<T_LOGINUSER> rows;
    const AccountDbResult read = ReadAccountRows(file.Path(), rows);
    DeleteLocalAccountFile(file);
    if (!read.Ok) return AccountResult{AccountOutcome::Failed, std::string(kTextReadListFailed) + "\n" + read.Message};
    login.Users = std::move(rows);
    login.UserCount = static_cast<int>(login.Users.size());
    login.UserListLoaded = true;
    return {};
}

AccountResult CheckCredentials(T_LOGINDATA& login, const std::string& account, const std::string& password)
{
    for (const T_LOGINUSER& user : login.Users) {
        // Nameless rows are left out when the table is read; none is an account here either.
        if (user.Account.empty() || user.Account != account) continue;
        if (!PasswordMatches(user.Password, password)) continue;
        login.UserRights = user.Rights;
        login.LoginAccount = user.Account;
        return AccountResult{AccountOutcome::Done, kStatusLoggedIn};
    }
    return AccountResult{AccountOutcome::Refused, kTextWrongPassword};
}

PasswordChange ChangeServerPassword(const TransferEndpoint& source, const std::string& account,
                                    const std::string& newPassword, const TransferControl& control)
{
    PasswordChange change;
    AccountDownload download = DownloadAccountFile(source, control);
    if (!download.Result.Ok()) {
        change.Result = download.Result;
        return change;
    }
    const std::string hash = HashPassword(newPassword);
    if (hash.empty()) {
        change.Result = Failed("无法计算密码散列（内存不足）");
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
    DeleteLocalAccountFile(download.File);
    change.Result.Message = kTextPasswordChanged;
    change.StoredPassword = hash;
    return change;
}

std::future<PasswordChange> ChangeServerPasswordAsync(TransferEndpoint source, std::string account,
                                                      std::string newPassword, TransferControl control)
{
    return std::async(std::launch::async, [source = std::move(source), account = std::move(account),
                                           newPassword = std::move(newPassword), control = std::move(control)] {
        return ChangeServerPassword(source, account, newPassword, control);
    });
}

void ApplyPasswordChange(T_LOGINDATA& login, const std::string& account, const PasswordChange& change)
{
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
    if (file.Empty()) return Failed("没有可上传的账号数据文件", TransferError::LocalFile);
    return FromTransfer(UploadFile(source, file.Path(), control));
}

void DeleteLocalAccountFile(PrivateTempFile& file) { file.Remove(); }

}  // namespace gl
