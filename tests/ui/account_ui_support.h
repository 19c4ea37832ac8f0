#pragma once
// What the login and download dialog tests share: a lab folder with its
// account database, a desk that records what the dialogs asked of it, and a
// session whose message boxes are recorded instead of shown.

#include <QApplication>
#include <QString>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "accounts/account_db.h"
#include "accounts/password_hash.h"
#include "test_support.h"
#include "ui/account_session.h"
#include "ui/connect_dialog.h"
#include "qt_app.h"

namespace gl::test {

struct RecordedMessage {
    MessageKind Kind;
    std::string Text;
};

// The main window's side, recorded.
struct RecordingDesk {
    std::vector<int> Running;            // SetSimulationRunning calls
    std::vector<bool> ControlsEnabled;   // LoggedIn at each SetControlsEnabled call
    QString Status[2];
    int DownloadMenuVisible = -1;        // last SetAccountMenus, -1: never called
    int LoginMenuVisible = -1;
    AccountSession* Session = nullptr;

    DeskSession Hooks()
    {
        DeskSession d;
        d.SetSimulationRunning = [this](bool on) { Running.push_back(on ? 1 : 0); };
        d.SetControlsEnabled = [this] { ControlsEnabled.push_back(Session->Login().LoggedIn); };
        d.SetStatusText = [this](int panel, const QString& text) {
            if (panel == 0 || panel == 1) Status[panel] = text;
        };
        d.SetAccountMenus = [this](bool download, bool login) {
            DownloadMenuVisible = download;
            LoginMenuVisible = login;
        };
        return d;
    }
};

// A lab installation in a scratch folder: gensetlab.ini as given, the
// session over it, messages recorded, questions answered by `Answer`.
struct Lab {
    ScratchDir Scratch;
    TempDirOverride Tmp{Scratch.Path() / "tmp"};
    RuntimeDirOverride Runtime{Scratch.Path() / "run"};
    std::filesystem::path Root = Scratch.Path() / "lab";
    RecordingDesk Desk;
    std::unique_ptr<AccountSession> Session;
    std::vector<RecordedMessage> Messages;
    std::vector<std::string> Questions;
    bool Answer = true;

    std::filesystem::path LocalFile() const { return Root / "数据库" / "Manage.db"; }

    // The embedded default source holding `rows`.
    void WriteLocalAccounts(const std::vector<T_LOGINUSER>& rows)
    {
        std::filesystem::create_directories(LocalFile().parent_path());
        ASSERT_TRUE(CreateAccountDatabase(LocalFile()).Ok);
        for (const auto& row : rows) ASSERT_TRUE(AddAccountRow(LocalFile(), row).Ok);
    }

    void Open(const InstallationSettings& settings)
    {
        EnsureApplication();
        Session = std::make_unique<AccountSession>(settings, DeskSession{});
        Desk.Session = Session.get();
        Session->Desk() = Desk.Hooks();
        Session->ShowMessage = [this](QWidget*, MessageKind kind, const QString& text) {
            Messages.push_back({kind, text.toStdString()});
        };
        Session->Ask = [this](QWidget*, const QString& text) {
            Questions.push_back(text.toStdString());
            return Answer;
        };
    }

    InstallationSettings LocalSettings() const
    {
        InstallationSettings s;
        s.DataRoot = Root;
        return s;
    }

    // N7Click and the event loop until its dialog has gone.
    bool Download(int timeoutMs = 20000)
    {
        Session->N7Click(nullptr);
        return QTest::qWaitFor([this] { return Session->ConnectDialog() == nullptr && Session->FirstAccountDialog() == nullptr; },
                               timeoutMs);
    }
};

}  // namespace gl::test
