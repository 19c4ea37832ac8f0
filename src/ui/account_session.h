#pragma once
// The desk's side of the account menu: the download ("下载数据", N7) and the
// login ("软件登录", N5), their state for the life of the process, and the
// few things they ask of the main window, given as callbacks so that the
// window wires them in a few lines.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "accounts/login.h"
#include "store/installation.h"

class QWidget;

namespace gl {

class TConnectH;
class TLoadOn;
class TFirstAccount;

// What the login and the download need of the main window. Every member may
// be left empty.
struct DeskSession {
    std::function<void(bool running)> SetSimulationRunning;
    // Enables or disables the desk's plant controls by AccountSession::Login().LoggedIn.
    std::function<void()> SetControlsEnabled;
    // Writes a status bar panel: 0 system state and download messages, 1 login state.
    std::function<void(int panel, const QString& text)> SetStatusText;
    // Shows or hides the menu items "下载数据" (N7) and "软件登录" (N5).
    std::function<void(bool downloadVisible, bool loginVisible)> SetAccountMenus;
};

enum class MessageKind { Information, Error };

class AccountSession : public QObject {
    Q_OBJECT
public:
    AccountSession(InstallationSettings settings, DeskSession desk, QObject* parent = nullptr);
    ~AccountSession() override;

    // The menu handlers. Both return at once: their dialogs are shown
    // application-modal and do their work while the event loop runs.
    void N7Click(QWidget* parent);
    void N5Click(QWidget* parent);

    T_LOGINDATA& Login() { return login_; }
    const T_LOGINDATA& Login() const { return login_; }
    bool DownloadStarted() const { return downloadStarted_; }
    bool DownloadDone() const { return downloadDone_; }
    const InstallationSettings& Settings() const { return settings_; }
    const TransferEndpoint& Endpoint() const { return endpoint_; }
    PrivateTempFile& DownloadedFile() { return downloaded_; }
    DeskSession& Desk() { return desk_; }

    // The dialogs open now, if any.
    TConnectH* ConnectDialog() const;
    TLoadOn* LoginDialog() const;
    TFirstAccount* FirstAccountDialog() const;

    // How messages and questions reach the user: message boxes unless
    // replaced (the tests record them).
    std::function<void(QWidget* parent, MessageKind kind, const QString& text)> ShowMessage;
    std::function<bool(QWidget* parent, const QString& text)> Ask;

    // Used by the dialogs; the texts are in the user's language already
    // (tr, or UiText for the account source's own texts).
    void Tell(QWidget* parent, MessageKind kind, const QString& text);
    void Status(int panel, const QString& text);
    // The account list could not be read from the downloaded copy: the
    // download item comes back, so that the copy can be fetched again.
    void ListReadFailed();

    // The first-use question when no server is configured and the local
    // account database does not exist yet.
    static QString FirstAccountQuestion(const std::filesystem::path& file);

signals:
    void DownloadEnded(bool ok);
    void LoginDialogClosed();

private:
    void StartDownload(QWidget* parent);
    void DownloadFinished(AccountDownload download);

    InstallationSettings settings_;
    DeskSession desk_;
    T_LOGINDATA login_;
    TransferEndpoint endpoint_;
    PrivateTempFile downloaded_;
    bool downloadStarted_ = false;
    bool downloadDone_ = false;
    QPointer<TConnectH> connect_;
    QPointer<TLoadOn> login_dialog_;
    QPointer<TFirstAccount> first_;
};

}  // namespace gl
