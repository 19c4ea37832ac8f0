/*
 * Runs the two steps behind the account menu, fetching the account database and then logging in,
 * and keeps the state that joins them. N7Click resolves where the accounts come from and either
 * offers to create a first local account or goes straight to StartDownload; the finished transfer
 * arrives in DownloadFinished, which takes over the file and sets downloadDone_. N5Click opens no
 * login until that flag is set. The dialogs delete themselves on closing, so they are held in
 * QPointers that turn null, and both handlers look there for an open dialog before making a new
 * one.
 */
#include "ui/account_session.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include "accounts/account_source.h"
#include "ui/connect_dialog.h"
#include "ui/first_account_dialog.h"
#include "ui/language.h"
#include "ui/login_dialog.h"

namespace gl {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The status text of a failed download: the connection's own text where the
// server was not reached or would not let us in, else the download's.
QString FailureStatus(TransferError error)
{
    switch (error) {
    case TransferError::ConnectFailed:
    case TransferError::LoginDenied:
    case TransferError::BadSource:
        return UiText(kStatusConnectFailed);
    case TransferError::Cancelled:
        return QCoreApplication::translate("gl::AccountSession", "数据下载已取消");
    default:
        return QCoreApplication::translate("gl::AccountSession", "数据下载失败");
    }
}

}  // namespace

AccountSession::AccountSession(InstallationSettings settings, DeskSession desk, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), desk_(std::move(desk))
{
    // The static QMessageBox calls run their own event loop and return only when the box is
    // closed, so with these defaults the code after Tell waits for the user.
    ShowMessage = [](QWidget* owner, MessageKind kind, const QString& text) {
        if (kind == MessageKind::Error)
            QMessageBox::critical(owner, QCoreApplication::translate("gl::AccountSession", "错误"), text);
        else
            QMessageBox::information(owner, QCoreApplication::translate("gl::AccountSession", "提示"), text);
    };
    // Anything but Yes, closing the box included, counts as a refusal.
    Ask = [](QWidget* owner, const QString& text) {
        return QMessageBox::question(owner, QCoreApplication::translate("gl::AccountSession", "确认"), text) == QMessageBox::Yes;
    };
}

AccountSession::~AccountSession()
{
    // A dialog still open goes first: its transfer is cancelled and waited for.
    delete connect_.data();
    // A dialog that has already deleted itself leaves a null QPointer, and deleting null does
    // nothing. This happens in the destructor's body, while the members that the dialogs reach
    // through this session still exist.
    delete login_dialog_.data();
    delete first_.data();
}

TConnectH* AccountSession::ConnectDialog() const { return connect_.data(); }
TLoadOn* AccountSession::LoginDialog() const { return login_dialog_.data(); }
TFirstAccount* AccountSession::FirstAccountDialog() const { return first_.data(); }

void AccountSession::Tell(QWidget* parent, MessageKind kind, const QString& text)
{
    if (ShowMessage) ShowMessage(parent, kind, text);
}

void AccountSession::Status(int panel, const QString& text)
{
    if (desk_.SetStatusText) desk_.SetStatusText(panel, text);
}

QString AccountSession::FirstAccountQuestion(const std::filesystem::path& file)
{
    return QCoreApplication::translate("gl::AccountSession", "本机还没有账号数据库（%1），也没有配置账号服务器。\n现在创建第一个账号（教师账号）吗？")
        .arg(Q(file.string()));
}

void AccountSession::N7Click(QWidget* parent)
{
    // The open dialog, if one is: the download's before the first account's.
    QWidget* open = nullptr;
    if (TConnectH* const c = connect_.data(); c && c->isVisible())
        open = c;
    else if (TFirstAccount* const f = first_.data(); f && f->isVisible())
        open = f;
    // A click while a dialog is open only brings it forward; no second transfer is started.
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    const AccountSourceResult source = ResolveAccountSource(settings_);
    if (!source.Ok) {
        Status(0, UiText(kStatusConnectFailed));
        Tell(parent, MessageKind::Error, QCoreApplication::translate("gl::AccountSession", "账号数据源设置有误：%1").arg(UiText(source.Message)));
        return;
    }
    // Stored before the branch because StartDownload reads the member, also when it runs later
    // from the accepted signal.
    endpoint_ = source.Endpoint;
    std::error_code ec;
    if (source.Local && !std::filesystem::exists(source.LocalFile, ec)) {
        // A lab without a server, used for the first time: its first account.
        if (!Ask || !Ask(parent, FirstAccountQuestion(source.LocalFile))) return;
        first_ = new TFirstAccount(source.LocalFile, this, parent);
        first_->setAttribute(Qt::WA_DeleteOnClose);
        // The download follows only when the account dialog is accepted; rejecting it leaves the
        // state as it was.
        connect(first_, &QDialog::accepted, this, [this, parent] { StartDownload(parent); });
        first_->setWindowModality(Qt::ApplicationModal);
        first_->show();
        return;
    }
    StartDownload(parent);
}

void AccountSession::StartDownload(QWidget* parent)
{
    // Set at the first attempt and not cleared by a failure: it tells that a download was tried,
    // not that one is running.
    downloadStarted_ = true;
    connect_ = new TConnectH(parent);
    connect_->setAttribute(Qt::WA_DeleteOnClose);
    connect_->setWindowModality(Qt::ApplicationModal);
    // connect_ is assigned before Start because DownloadFinished finds the dialog, and through it
    // the parent for messages, in that member.
    connect_->Start(endpoint_, [this, parent](AccountDownload d) {
        DownloadFinished(std::move(d));
        (void)parent;
    });
    connect_->show();
}

void AccountSession::DownloadFinished(AccountDownload download)
{
    TConnectH* const finished = connect_.data();
    QWidget* parent = finished ? finished->parentWidget() : nullptr;
    if (download.Result.Ok()) {
        // The move makes the session the owner of the temporary file, which then outlives the
        // dialog that fetched it.
        downloaded_ = std::move(download.File);
        downloadDone_ = true;
        Status(0, UiText(kStatusDownloaded));
        if (desk_.SetAccountMenus) desk_.SetAccountMenus(false, true);
        emit DownloadEnded(true);
        return;
    }
    // The menus stay as they were: "下载数据" can be tried again.
    Status(0, FailureStatus(download.Result.Transfer));
    // A cancelled transfer gets the status text alone, since the user asked for it; other failures
    // also get a box.
    if (download.Result.Transfer != TransferError::Cancelled)
        Tell(parent, MessageKind::Error, UiText(download.Result.Message));
    emit DownloadEnded(false);
}

void AccountSession::ListReadFailed()
{
    // downloadDone_ stays set, so the login remains usable; the next successful download replaces
    // the copy.
    if (desk_.SetAccountMenus) desk_.SetAccountMenus(true, true);
}

void AccountSession::N5Click(QWidget* parent)
{
    if (!downloadDone_) {
        Tell(parent, MessageKind::Information, UiText(kTextNotDownloaded));
        return;
    }
    // One that has closed and waits for its deletion does not count.
    if (TLoadOn* const open = login_dialog_.data(); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    login_dialog_ = new TLoadOn(this, parent);
    login_dialog_->setAttribute(Qt::WA_DeleteOnClose);
    login_dialog_->setWindowModality(Qt::ApplicationModal);
    login_dialog_->Prepare();
    // finished is emitted for acceptance and rejection alike, so the controls are brought up to
    // date however the dialog ends.
    connect(login_dialog_, &QDialog::finished, this, [this] {
        if (desk_.SetControlsEnabled) desk_.SetControlsEnabled();
        emit LoginDialogClosed();
    });
    login_dialog_->show();
}

}  // namespace gl
