#include "accounts/account_db.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

#include "store/connection.h"
#include "store/store_result.h"

namespace gl {

namespace {

const char* const kCreateTable =
    "CREATE TABLE \"账号密码\" ("
    "\"账号\" TEXT NOT NULL, "
    "\"密码\" TEXT NOT NULL, "
    "\"学校\" TEXT NOT NULL DEFAULT '', "
    "\"权限\" INTEGER NOT NULL DEFAULT 0)";

AccountDbResult Failed(const std::string& text) { return StoreResult::Failed(text); }

std::string Text(const QSqlError& error) { return error.text().toStdString(); }

// One connection for the length of one operation; the engine waits for a
// locked file as long as the driver does by default.
store::ConnectionOptions Options(bool readOnly) { return {.ReadOnly = readOnly, .BusyTimeoutMs = std::nullopt}; }

AccountDbResult Opened(store::Connection& c, const std::filesystem::path& file)
{
    if (!c.DriverAvailable()) return Failed(GL_TEXT("数据库驱动 QSQLITE 不可用"));
    if (!c.IsOpen()) return Failed(FillText(GL_TEXT("无法打开账号数据库 %1：%2"), {file.string(), Text(c.Db().lastError())}));
    return StoreResult::Done();
}

AccountDbResult RequireFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Failed(FillText(GL_TEXT("账号数据库不存在：%1"), {file.string()}));
    return StoreResult::Done();
}

// The statements below name their columns in double quotes, which SQLite
// reads as a string literal when the table lacks the column: a table without
// "密码" would give every row the password "密码". So the table is checked
// first.
AccountDbResult RequireColumns(store::Connection& c)
{
    QStringList missing;
    const StoreResult asked =
        store::MissingColumns(c.Db(), QStringLiteral("账号密码"),
                              {QStringLiteral("账号"), QStringLiteral("密码"), QStringLiteral("学校"), QStringLiteral("权限")},
                              missing);
    if (!asked.Ok) return Failed(FillText(GL_TEXT("无法读取账号表：%1"), {asked.Message}));
    if (missing.size() == 4) return Failed(GL_TEXT("账号数据库中没有账号表“账号密码”（或它没有账号、密码、学校、权限列）"));
    if (!missing.isEmpty())
        return Failed(FillText(GL_TEXT("账号表“账号密码”缺少列：%1"), {missing.join(QStringLiteral("、")).toStdString()}));
    return StoreResult::Done();
}

// The rights as the table holds them; nothing when the value is a number
// that does not fit 32 bits (it is refused rather than wrapped).
std::optional<int> Rights(const QVariant& v)
{
    if (v.isNull()) return 0;
    bool ok = false;
    const qlonglong whole = v.toLongLong(&ok);
    if (ok) {
        if (whole < INT_MIN || whole > INT_MAX) return std::nullopt;
        return static_cast<int>(whole);
    }
    const double real = v.toDouble(&ok);
    if (ok && !(real >= INT_MIN && real <= INT_MAX)) return std::nullopt;
    return v.toInt();  // what a value that is no number has always read as
}

}  // namespace

AccountDbResult CreateAccountDatabase(const std::filesystem::path& file)
{
    // O_EXCL makes "does it exist" and "create it" one step; an empty file is
    // an empty SQLite database, and the mode set here is the one it keeps.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return Failed(FillText(GL_TEXT("文件已存在，不会覆盖：%1"), {file.string()}));
        return Failed(FillText(GL_TEXT("无法创建 %1：%2"), {file.string(), std::strerror(errno)}));
    }
    ::close(fd);
    AccountDbResult result;
    {
        store::Connection c(file, Options(false));
        result = Opened(c, file);
        if (result.Ok) {
            QSqlQuery query(c.Db());
            if (!query.exec(QString::fromUtf8(kCreateTable)))
                result = Failed(FillText(GL_TEXT("无法建立账号表：%1"), {Text(query.lastError())}));
        }
    }
    if (!result.Ok) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    return result;
}

AccountDbResult ReadAccountRows(const std::filesystem::path& file, std::vector<T_LOGINUSER>& rows,
                                std::vector<std::string>* skipped)
{
    if (auto missing = RequireFile(file); !missing.Ok) return missing;
    store::Connection c(file, Options(true));
    if (auto opened = Opened(c, file); !opened.Ok) return opened;
    if (auto columns = RequireColumns(c); !columns.Ok) return columns;
    QSqlQuery query(c.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT \"账号\", \"密码\", \"学校\", \"权限\" FROM \"账号密码\" ORDER BY rowid")))
        return Failed(FillText(GL_TEXT("无法读取账号表：%1"), {Text(query.lastError())}));
    std::vector<T_LOGINUSER> read;
    std::vector<std::string> left;
    for (long long line = 1; query.next(); ++line) {
        T_LOGINUSER user;
        user.Account = query.value(0).toString().toStdString();
        // A nameless row would be the account "" (with the password "" when
        // the row is all NULL), which anybody could log in as.
        if (user.Account.empty()) {
            left.push_back(FillText(GL_TEXT("第 %1 行：账号为空，已跳过"), {std::to_string(line)}));
            continue;
        }
        const std::optional<int> rights = Rights(query.value(3));
        if (!rights) {
            left.push_back(FillText(GL_TEXT("第 %1 行（账号“%2”）：权限 %3 超出 32 位整数范围，已跳过"),
                                    {std::to_string(line), user.Account, query.value(3).toString().toStdString()}));
            continue;
        }
        user.Password = query.value(1).toString().toStdString();
        user.School = query.value(2).toString().toStdString();
        user.Rights = *rights;
        read.push_back(std::move(user));
    }
    if (query.lastError().isValid()) return Failed(FillText(GL_TEXT("无法读取账号表：%1"), {Text(query.lastError())}));
    rows = std::move(read);
    if (skipped) *skipped = std::move(left);
    return StoreResult::Done();
}

AccountDbResult AddAccountRow(const std::filesystem::path& file, const T_LOGINUSER& user)
{
    if (user.Account.empty()) return Failed(GL_TEXT("账号名为空"));
    if (auto missing = RequireFile(file); !missing.Ok) return missing;
    store::Connection c(file, Options(false));
    if (auto opened = Opened(c, file); !opened.Ok) return opened;
    if (auto columns = RequireColumns(c); !columns.Ok) return columns;
    QSqlQuery query(c.Db());
    query.prepare(QStringLiteral("INSERT INTO \"账号密码\" (\"账号\", \"密码\", \"学校\", \"权限\") VALUES (?, ?, ?, ?)"));
    query.addBindValue(QString::fromStdString(user.Account));
    query.addBindValue(QString::fromStdString(user.Password));
    query.addBindValue(QString::fromStdString(user.School));
    query.addBindValue(user.Rights);
    if (!query.exec()) return Failed(FillText(GL_TEXT("无法写入账号表：%1"), {Text(query.lastError())}));
    return StoreResult::Done();
}

AccountDbResult SetAccountPassword(const std::filesystem::path& file, const std::string& account,
                                   const std::string& storedPassword, int& changed)
{
    changed = 0;
    if (account.empty()) return Failed(GL_TEXT("账号名为空"));
    if (auto missing = RequireFile(file); !missing.Ok) return missing;
    store::Connection c(file, Options(false));
    if (auto opened = Opened(c, file); !opened.Ok) return opened;
    if (auto columns = RequireColumns(c); !columns.Ok) return columns;
    QSqlQuery query(c.Db());
    // COLLATE BINARY keeps the match exact even if a hand-made table declared
    // the name column case-insensitive.
    query.prepare(QStringLiteral("UPDATE \"账号密码\" SET \"密码\" = ? WHERE \"账号\" = ? COLLATE BINARY"));
    query.addBindValue(QString::fromStdString(storedPassword));
    query.addBindValue(QString::fromStdString(account));
    if (!query.exec()) return Failed(FillText(GL_TEXT("无法修改账号表：%1"), {Text(query.lastError())}));
    changed = query.numRowsAffected();
    return StoreResult::Done();
}

}  // namespace gl
