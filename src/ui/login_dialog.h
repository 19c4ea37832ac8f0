#pragma once
// The login dialog "登录界面": account and password (and, while changing the
// password, its confirmation), "确定", "退出登陆" and "更改密码". A password
// change runs on a worker thread with the buttons disabled; they come back
// when it ends, whatever the outcome.

#include <QDialog>
#include <QImage>
#include <future>

#include "accounts/login.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace gl {

class AccountSession;

inline constexpr const char* kLoginCaption = QT_TRANSLATE_NOOP("gl::TLoadOn", "登录界面");

class TLoadOn : public QDialog {
    Q_OBJECT
public:
    TLoadOn(AccountSession* session, QWidget* parent = nullptr);
    ~TLoadOn() override;

    // N5Click's filling: the logged-in account or nothing, empty passwords.
    void Prepare();

    void Button1Click();  // "确定"
    void Button2Click();  // "退出登陆"
    void Button3Click();  // "更改密码"

    bool ChangeRunning() const { return pending_.valid(); }

    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edit2() const { return edit2_; }
    QLineEdit* Edit3() const { return edit3_; }
    QLabel* Label3() const { return label3_; }
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }
    QPushButton* Button3() const { return button3_; }

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetButtonsEnabled(bool enabled);
    void PollChange();

    AccountSession* session_;
    QLabel* title_;
    QLabel* label3_;
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
    QPushButton* button1_;
    QPushButton* button2_;
    QPushButton* button3_;
    QTimer* poll_;
    std::future<PasswordChange> pending_;
    std::string changingAccount_;
};

// The dialog as it first appears, drawn offscreen (for --snapshot login.png).
QImage LoginDialogSnapshot();

}  // namespace gl
