/*
 * Logs a user in and out and changes the password, working on the T_LOGINDATA that the
 * AccountSession holds. Button1Click either checks the credentials or, when ChangePasswordMode is
 * set, starts the change on a worker and returns. PollChange, run by a timer, collects the result
 * on the GUI thread. While pending_ is valid a change is running, and the buttons, Escape and
 * closing are all refused. Prepare is to be called before each showing to match the entries to the
 * login state.
 */
#include "ui/login_dialog.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "ui/account_session.h"
#include "ui/language.h"

namespace gl {

namespace {

// Sized in pixels because the constructor places everything at pixel positions.
QFont Kai(int pixels, bool bold)
{
    QFont font(QStringLiteral("华文楷体"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

// The widgets and the timer are children of the dialog and are deleted with it; the session is
// only borrowed and must outlive it.
TLoadOn::TLoadOn(AccountSession* session, QWidget* parent)
    : QDialog(parent), session_(session), title_(new QLabel(QCoreApplication::translate("gl::TLoadOn", "登 录 界 面"), this)),
      label3_(new QLabel(QCoreApplication::translate("gl::TLoadOn", "确认密码："), this)), edit1_(new QLineEdit(this)), edit2_(new QLineEdit(this)),
      edit3_(new QLineEdit(this)), button1_(new QPushButton(QCoreApplication::translate("gl::TLoadOn", "确定"), this)),
      button2_(new QPushButton(QCoreApplication::translate("gl::TLoadOn", "退出登陆"), this)),
      button3_(new QPushButton(QCoreApplication::translate("gl::TLoadOn", "更改密码"), this)), poll_(new QTimer(this))
{
    setWindowTitle(QCoreApplication::translate("gl::TLoadOn", kLoginCaption));
    title_->setFont(Kai(29, true));
    title_->adjustSize();
    auto* label1 = new QLabel(QCoreApplication::translate("gl::TLoadOn", "用户账号："), this);
    auto* label2 = new QLabel(QCoreApplication::translate("gl::TLoadOn", "用户密码："), this);
    // The captions' column, the entries right of the widest caption and the
    // buttons side by side, each as wide as its text needs (the English
    // texts are longer): the dialog grows to hold them.
    int top = 84;
    int captions = 0;
    for (QLabel* l : {label1, label2, label3_}) {
        l->setFont(Kai(19, true));
        l->adjustSize();
        l->move(70, top);
        captions = std::max(captions, l->width());
        top += 40;
    }
    // 182 is the least left edge. A widest caption of 100 gives 178 and leaves it at 182; one of
    // 160 moves the entries to 238.
    const int editLeft = std::max(182, 70 + captions + 8);
    top = 84;
    for (QLineEdit* e : {edit1_, edit2_, edit3_}) {
        e->setFont(Kai(16, false));
        e->setGeometry(editLeft, top, 145, 26);
        top += 40;
    }
    edit2_->setEchoMode(QLineEdit::Password);
    edit3_->setEchoMode(QLineEdit::Password);
    label3_->hide();
    edit3_->hide();
    const int buttonWidths[3] = {97, 89, 89};
    int left = 54;
    int i = 0;
    for (QPushButton* b : {button1_, button2_, button3_}) {
        b->setFont(Kai(16, false));
        // Without this, Enter in an entry would press one of the buttons, as QDialog does with
        // auto-default buttons.
        b->setAutoDefault(false);
        const int w = std::max(buttonWidths[i++], b->sizeHint().width());
        b->setGeometry(left, 220, w, 41);
        left += w + 15;
    }
    // Takes the further right edge of entries and buttons; left has already moved past a last gap
    // of 15. At the least widths left ends at 374, so right is 359, and 359 + 70 stays below the
    // minimum width of 448.
    const int right = std::max(editLeft + 145, left - 15);
    setFixedSize(std::max(448, right + 70), 336);
    title_->move((width() - title_->width()) / 2, 24);
    connect(button1_, &QPushButton::clicked, this, &TLoadOn::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TLoadOn::Button2Click);
    connect(button3_, &QPushButton::clicked, this, &TLoadOn::Button3Click);
    // Only the interval is set here; the timer runs just while a change is pending.
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &TLoadOn::PollChange);
}

TLoadOn::~TLoadOn() = default;  // a change still running is waited for by its future

// The confirmation row follows the mode stored in the login data, so a dialog opened again in the
// middle of a password change still shows it.
void TLoadOn::Prepare()
{
    const T_LOGINDATA& login = session_->Login();
    edit1_->setText(login.LoggedIn ? QString::fromStdString(login.LoginAccount) : QString());
    edit2_->clear();
    edit3_->clear();
    const bool change = login.ChangePasswordMode;
    label3_->setVisible(change);
    edit3_->setVisible(change);
}

void TLoadOn::SetButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {button1_, button2_, button3_}) b->setEnabled(enabled);
}

// The change mode is handled first and always returns, so the login steps below run only outside
// it. A failed check leaves the dialog open for another try.
void TLoadOn::Button1Click()
{
    if (ChangeRunning()) return;
    T_LOGINDATA& login = session_->Login();
    const std::string account = edit1_->text().toStdString();
    const std::string password = edit2_->text().toStdString();
    if (login.ChangePasswordMode) {
        // Only the logged-in account's password can be changed, so the account typed must still be
        // that one.
        if (account != login.LoginAccount) {
            session_->Tell(this, MessageKind::Information, UiText(kTextChangeOwnPassword));
            return;
        }
        if (edit2_->text() != edit3_->text()) {
            session_->Tell(this, MessageKind::Error, UiText(kTextMismatch));
            return;
        }
        // Download, change, upload and read back: off this thread, with the
        // buttons disabled until it ends.
        SetButtonsEnabled(false);
        // The entries stay editable while the worker runs, so the account sent is kept for
        // PollChange instead of being read again.
        changingAccount_ = account;
        // From here pending_ is valid and ChangeRunning() holds until PollChange takes the result.
        pending_ = ChangeServerPasswordAsync(session_->Endpoint(), account, password);
        poll_->start();
        return;
    }
    // The list is read when it is first needed. If that fails, the session is told and no
    // credentials are checked.
    if (!login.UserListLoaded) {
        const AccountResult loaded = LoadUserList(login, session_->DownloadedFile());
        if (!loaded.Ok()) {
            session_->Tell(this, MessageKind::Error, UiText(loaded.Message));
            session_->ListReadFailed();
            return;
        }
        button1_->setText(QCoreApplication::translate("gl::TLoadOn", "确定"));
        SetButtonsEnabled(true);
    }
    // Checked before the credentials, so a second account cannot replace the first without a
    // logout.
    if (login.LoggedIn) {
        session_->Tell(this, MessageKind::Information, UiText(kTextAlreadyLoggedIn));
        return;
    }
    const AccountResult checked = CheckCredentials(login, account, password);
    if (checked.Ok()) {
        session_->Status(1, UiText(kStatusLoggedIn));
        // The desk's hook is optional and may be empty, as in LoginDialogSnapshot, so it is tested
        // before the call.
        if (session_->Desk().SetSimulationRunning) session_->Desk().SetSimulationRunning(true);
        login.LoggedIn = true;
        accept();
        return;
    }
    session_->Tell(this, MessageKind::Information, UiText(kTextWrongPassword));
    session_->Status(1, UiText(kStatusLoggedOut));
    if (session_->Desk().SetSimulationRunning) session_->Desk().SetSimulationRunning(false);
}

void TLoadOn::PollChange()
{
    // A wait of zero seconds only asks whether the result is there, so the GUI thread never blocks
    // here.
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    poll_->stop();
    // get() empties the future, which ends ChangeRunning(). That has to come before the messages
    // below, or the dialog would still refuse clicks and closing.
    const PasswordChange change = pending_.get();
    ApplyPasswordChange(session_->Login(), changingAccount_, change);
    SetButtonsEnabled(true);
    if (change.Result.Ok()) {
        button1_->setText(QCoreApplication::translate("gl::TLoadOn", "确定"));
        session_->Tell(this, MessageKind::Information, UiText(change.Result.Message));
        return;
    }
    // The reason follows the failure text.
    const std::string& text = change.Result.Message;
    // Some failures already begin with the general text and are shown as they are; to the others
    // it is added as a first line, so that it appears once in either case.
    if (text.starts_with(kTextPasswordNotChanged))
        session_->Tell(this, MessageKind::Error, UiText(text));
    else
        session_->Tell(this, MessageKind::Error, UiText(kTextPasswordNotChanged) + QLatin1Char('\n') + UiText(text));
}

// Clears the account and its rights and leaves the change mode, but keeps the dialog open so that
// another user can log in.
void TLoadOn::Button2Click()
{
    if (ChangeRunning()) return;
    T_LOGINDATA& login = session_->Login();
    login.LoggedIn = false;
    login.UserRights = 0;
    login.LoginAccount.clear();
    session_->Status(1, UiText(kStatusLoggedOut));
    login.ChangePasswordMode = false;
    label3_->hide();
    edit3_->hide();
}

// Only opens the change mode and empties the password entries; the change itself starts with the
// next press of button1_.
void TLoadOn::Button3Click()
{
    if (ChangeRunning()) return;
    T_LOGINDATA& login = session_->Login();
    if (!login.LoggedIn) {
        session_->Tell(this, MessageKind::Information, UiText(kTextLoginFirst));
        return;
    }
    login.ChangePasswordMode = true;
    label3_->show();
    edit3_->show();
    edit2_->clear();
    edit3_->clear();
}

void TLoadOn::reject()
{
    // A change on its way to the server is let finish: closing now would
    // leave its outcome unknown.
    if (ChangeRunning()) return;
    QDialog::reject();
}

// Closing from the title bar follows the same rule as reject(); ignoring the event keeps the
// window open.
void TLoadOn::closeEvent(QCloseEvent* event)
{
    if (ChangeRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TLoadOn::paintEvent(QPaintEvent*)
{
    // The background over the whole client area.
    QPainter p(this);
    // The gradient runs from top to bottom over the actual height. The child widgets are painted
    // after this and lie above it.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(196, 222, 246));
    g.setColorAt(1, QColor(236, 244, 252));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(120, 160, 205), 2));
    p.drawRoundedRect(rect().adjusted(10, 10, -10, -10), 8, 8);
}

// Works on a session of its own with default settings and an empty desk, so the user's login is
// not touched. The session is declared first and so outlives the dialog that points to it.
QImage LoginDialogSnapshot()
{
    AccountSession session(InstallationSettings{}, DeskSession{});
    TLoadOn dialog(&session);
    dialog.Prepare();
    dialog.ensurePolished();
    return dialog.grab().toImage();
}

}  // namespace gl
