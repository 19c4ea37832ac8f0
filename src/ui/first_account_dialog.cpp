/*
 * Asks for an account name and a password typed twice, then has the account database created from
 * them. Create checks the entries in a fixed order and stops at the first one that fails, so the
 * user sees one message at a time and the dialog stays open with the entries kept. The session
 * shows these messages, so it must be non-null and outlive the dialog.
 */
#include "ui/first_account_dialog.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/login.h"
#include "ui/account_session.h"
#include "ui/language.h"

namespace gl {

TFirstAccount::TFirstAccount(std::filesystem::path file, AccountSession* session, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), session_(session), account_(new QLineEdit(this)),
      password_(new QLineEdit(this)), confirmation_(new QLineEdit(this))
{
    setWindowTitle(QCoreApplication::translate("gl::TFirstAccount", "创建第一个账号"));
    password_->setEchoMode(QLineEdit::Password);
    confirmation_->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QCoreApplication::translate("gl::TFirstAccount", "这是本机的第一个账号（教师账号），以后可用它登录，\n"
                                "再用 gensetlab-cli accounts add 为学生添加账号。"),
                             this);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("gl::TFirstAccount", "用户账号："), account_);
    form->addRow(QCoreApplication::translate("gl::TFirstAccount", "用户密码："), password_);
    form->addRow(QCoreApplication::translate("gl::TFirstAccount", "确认密码："), confirmation_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QCoreApplication::translate("gl::TFirstAccount", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("gl::TFirstAccount", "取消"));
    layout->addWidget(buttons);
    // OK leads to Create and not straight to accept(), so the dialog closes with success only
    // after the database was made.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFirstAccount::Create);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFirstAccount::Create()
{
    const std::string account = account_->text().toStdString();
    if (account.empty()) {
        session_->Tell(this, MessageKind::Error, QCoreApplication::translate("gl::TFirstAccount", "请输入账号名"));
        return;
    }
    if (password_->text().isEmpty()) {
        session_->Tell(this, MessageKind::Error, QCoreApplication::translate("gl::TFirstAccount", "教师账号的密码不能为空"));
        return;
    }
    // Compared only once the password is known to be non-empty, so two empty fields get the
    // message about the empty password and never count as a match.
    if (password_->text() != confirmation_->text()) {
        session_->Tell(this, MessageKind::Error, UiText(kTextMismatch));
        return;
    }
    // The call below runs in the interface thread and the window does not respond meanwhile, hence
    // the wait cursor. It is restored before the result is looked at, so an error message appears
    // with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AccountResult made = CreateFirstAccount(file_, account, password_->text().toStdString());
    QApplication::restoreOverrideCursor();
    if (!made.Ok()) {
        session_->Tell(this, MessageKind::Error, QCoreApplication::translate("gl::TFirstAccount", "无法创建账号数据库：%1").arg(UiText(made.Message)));
        return;
    }
    accept();
}

}  // namespace gl
