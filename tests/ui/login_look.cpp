// Not a test: a bare window with the account menu and a three-panel status
// bar, wired to the login and download dialogs the way the desk wires them,
// for looking at the first-use path in a real display. With --walk FOLDER it
// walks that path by itself (first account, download, login, password
// change, logout) and saves a screenshot of the screen after each step.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <vector>

#include "store/installation.h"
#include "ui/account_session.h"
#include "ui/connect_dialog.h"
#include "ui/first_account_dialog.h"
#include "ui/fonts.h"
#include "ui/login_dialog.h"

using namespace gl;

// Both modes build the same window and session. Without a walk folder the event loop starts at
// once and the window waits for clicks; with one, a timer presses the same entry points.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const QStringList args = app.arguments();
    const qsizetype walkAt = args.indexOf("--walk");
    // The folder is taken from the argument after the flag. A trailing --walk with nothing behind
    // it gives an empty string, which falls back to the interactive mode below. The folder has to
    // exist beforehand, because saving a picture does not create directories.
    const QString shots = walkAt >= 0 && walkAt + 1 < args.size() ? args[walkAt + 1] : QString();
    const std::filesystem::path root = std::filesystem::current_path() / "login-look-root";

    QMainWindow window;
    window.resize(900, 500);
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("软件登录"));
    QAction* n7 = menu->addAction(QStringLiteral("下载数据"));
    QAction* n5 = menu->addAction(QStringLiteral("软件登录"));
    n5->setVisible(false);
    QLabel* panels[3] = {new QLabel, new QLabel(QStringLiteral("软件未登陆")), new QLabel};
    const int widths[3] = {300, 150, 500};
    for (int i = 0; i < 3; ++i) {
        panels[i]->setMinimumWidth(widths[i]);
        window.statusBar()->addWidget(panels[i]);
    }
    auto* desk = new QLabel(QStringLiteral("（操作台）"));
    desk->setAlignment(Qt::AlignCenter);
    desk->setEnabled(false);
    window.setCentralWidget(desk);

    // The wiring the desk does.
    DeskSession hooks;
    // The session takes the hooks in its constructor, so they must exist first, yet one of them
    // needs the session. The lambda therefore captures this pointer by reference and reads it when
    // called. It is null until the assignment after the construction, so SetControlsEnabled must
    // not run before then.
    AccountSession* sessionPtr = nullptr;
    hooks.SetSimulationRunning = [&](bool on) { panels[2]->setText(on ? "仿真运行中" : "仿真已停止"); };
    hooks.SetControlsEnabled = [&] { desk->setEnabled(sessionPtr->Login().LoggedIn); };
    // The panel number indexes the array unchecked and must be 0, 1 or 2.
    hooks.SetStatusText = [&](int panel, const QString& text) { panels[panel]->setText(text); };
    hooks.SetAccountMenus = [&](bool download, bool login) {
        n7->setVisible(download);
        n5->setVisible(login);
    };
    AccountSession session(LoadInstallation(root).Settings, hooks);
    sessionPtr = &session;
    QObject::connect(n7, &QAction::triggered, [&] { session.N7Click(&window); });
    QObject::connect(n5, &QAction::triggered, [&] { session.N5Click(&window); });
    window.show();
    if (shots.isEmpty()) return app.exec();

    // The walk: each step acts, then the screen is saved a moment later.
    session.Ask = [](QWidget*, const QString&) { return true; };
    // Message texts are collected here, because their boxes close by themselves, and are logged
    // when the walk ends.
    std::vector<QString> told;
    session.ShowMessage = [&](QWidget* parent, MessageKind, const QString& text) {
        told.push_back(text);
        auto* box = new QLabel(text, parent);  // shown, not modal, so the walk goes on
        box->setWindowFlags(Qt::Dialog);
        box->setWindowTitle(QStringLiteral("提示"));
        box->setMargin(20);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        // A box shown directly by a step is gone 600 ms before the tick that saves that step's
        // picture. With the box as context object, the timer is dropped if the box is deleted
        // earlier.
        QTimer::singleShot(900, box, &QWidget::close);
    };
    int shot = 0;
    auto save = [&](const char* name) {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window 0 grabs the whole screen, dialogs included. The counter is padded to two digits
        // so that files sort in walk order, from 01-start.png to 12-closed.png.
        screen->grabWindow(0).save(shots + QString("/%1-%2.png").arg(++shot, 2, 10, QChar('0')).arg(name));
    };
    // The order matters: later steps use the account, dialog and password that earlier ones left
    // behind.
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"start", [] {}},
        {"first-account", [&] { session.N7Click(&window); }},
        {"first-account-filled",
         [&] {
             TFirstAccount* f = session.FirstAccountDialog();
             f->Account()->setText("teacher");
             f->Password()->setText("t-pw");
             f->Confirmation()->setText("t-pw");
         }},
        {"downloaded", [&] { session.FirstAccountDialog()->Create(); }},
        {"login-dialog", [&] { session.N5Click(&window); }},
        {"login-filled",
         [&] {
             session.LoginDialog()->Edit1()->setText("teacher");
             session.LoginDialog()->Edit2()->setText("t-pw");
         }},
        {"logged-in", [&] { session.LoginDialog()->Button1Click(); }},
        {"change-mode",
         [&] {
             session.N5Click(&window);
             // The button is pressed 100 ms after the dialog is requested, long before the 1500 ms
             // tick that takes the picture.
             QTimer::singleShot(100, [&] { session.LoginDialog()->Button3Click(); });
         }},
        {"change-filled",
         [&] {
             session.LoginDialog()->Edit2()->setText("t-new");
             session.LoginDialog()->Edit3()->setText("t-new");
         }},
        {"changed", [&] { session.LoginDialog()->Button1Click(); }},
        {"logged-out", [&] { session.LoginDialog()->Button2Click(); }},
        {"closed", [&] { session.LoginDialog()->close(); }},
    };
    std::size_t next = 0;
    QTimer walker;
    QObject::connect(&walker, &QTimer::timeout, [&] {
        // Each tick first saves the result of the previous step, then runs the next one. Tick 1
        // runs "start" without saving, tick 2 saves "start" and runs "first-account", and tick 13
        // saves "closed" and quits.
        if (next > 0) save(steps[next - 1].first);
        if (next == steps.size()) {
            for (const QString& t : told) qInfo("%s", qPrintable(t));
            app.quit();
            return;
        }
        // The index moves on before the step is called, so a tick arriving in a nested event loop
        // would take the following step and not repeat this one.
        steps[next++].second();
    });
    walker.start(1500);
    return app.exec();
}
