#pragma once
// The first account of a lab without a server ("创建第一个账号"): name,
// password and its confirmation; the account database is made with the one
// row, the password kept as an argon2id hash.

#include <QDialog>
#include <filesystem>

class QLineEdit;
class QPushButton;

namespace gl {

class AccountSession;

class TFirstAccount : public QDialog {
    Q_OBJECT
public:
    TFirstAccount(std::filesystem::path file, AccountSession* session, QWidget* parent = nullptr);

    QLineEdit* Account() const { return account_; }
    QLineEdit* Password() const { return password_; }
    QLineEdit* Confirmation() const { return confirmation_; }
    QPushButton* OkButton() const { return ok_; }

    // "确定": checks the entries, creates the database, closes on success.
    void Create();

private:
    std::filesystem::path file_;
    AccountSession* session_;
    QLineEdit* account_;
    QLineEdit* password_;
    QLineEdit* confirmation_;
    QPushButton* ok_;
};

}  // namespace gl
