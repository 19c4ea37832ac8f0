#include "store/connection.h"

#include <atomic>

#include <QStringList>

#include "core/text.h"

namespace gl::store {

Connection::Connection(const std::filesystem::path& file, ConnectionOptions options)
{
    static std::atomic<unsigned long long> counter{0};
    name_ = QStringLiteral("gensetlab-store-%1").arg(++counter);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    driver_ = db_->isValid();
    if (!driver_) {
        openError_ = GL_TEXT("Qt SQL 的 SQLite 驱动不可用");
        return;
    }
    db_->setDatabaseName(QString::fromStdString(file.string()));
    QStringList connectOptions;
    if (options.BusyTimeoutMs) connectOptions << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(*options.BusyTimeoutMs);
    if (options.ReadOnly) connectOptions << QStringLiteral("QSQLITE_OPEN_READONLY");
    if (!connectOptions.isEmpty()) db_->setConnectOptions(connectOptions.join(';'));
    open_ = db_->open();
    if (!open_) openError_ = ErrorText(*db_);
}

Connection::~Connection()
{
    if (db_) {
        db_->close();
        db_.reset();   // the last handle must be gone before the name is removed
    }
    QSqlDatabase::removeDatabase(name_);
}

Transaction::Transaction(QSqlDatabase& db, TransactionKind kind) : db_(db)
{
    started_ = Exec(db_, kind == TransactionKind::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    pending_ = started_.Ok;
}

Transaction::~Transaction()
{
    // After some failures (a full disk) the engine has rolled back already
    // and this one fails harmlessly.
    if (pending_) Exec(db_, QStringLiteral("ROLLBACK"));
}

StoreResult Transaction::Commit()
{
    StoreResult committed = Exec(db_, QStringLiteral("COMMIT"));
    if (committed.Ok) pending_ = false;
    return committed;
}

namespace {

// What the user is most likely to meet, said in their language; the engine's
// own text follows in parentheses so nothing of it is lost.
struct EngineFailure {
    int Code;
    const char* Text;
    const char* WithEngine;   // Text with the engine's own text as %1
};
constexpr EngineFailure kEngineFailures[] = {
    {3, GL_TEXT("没有访问权限"), GL_TEXT("没有访问权限（%1）")},                  // SQLITE_PERM
    {5, GL_TEXT("数据库正被其他程序使用"), GL_TEXT("数据库正被其他程序使用（%1）")},  // SQLITE_BUSY
    {6, GL_TEXT("数据库已被锁定"), GL_TEXT("数据库已被锁定（%1）")},              // SQLITE_LOCKED
    {7, GL_TEXT("内存不足"), GL_TEXT("内存不足（%1）")},                          // SQLITE_NOMEM
    {8, GL_TEXT("数据库为只读"), GL_TEXT("数据库为只读（%1）")},                  // SQLITE_READONLY
    {10, GL_TEXT("磁盘读写出错"), GL_TEXT("磁盘读写出错（%1）")},                 // SQLITE_IOERR
    {11, GL_TEXT("数据库文件已损坏"), GL_TEXT("数据库文件已损坏（%1）")},          // SQLITE_CORRUPT
    {13, GL_TEXT("磁盘已满"), GL_TEXT("磁盘已满（%1）")},                         // SQLITE_FULL
    {14, GL_TEXT("无法打开数据库文件"), GL_TEXT("无法打开数据库文件（%1）")},      // SQLITE_CANTOPEN
    {18, GL_TEXT("数据过大"), GL_TEXT("数据过大（%1）")},                         // SQLITE_TOOBIG
    {19, GL_TEXT("违反数据约束"), GL_TEXT("违反数据约束（%1）")},                  // SQLITE_CONSTRAINT
    {22, GL_TEXT("文件过大"), GL_TEXT("文件过大（%1）")},                         // SQLITE_NOLFS
    {26, GL_TEXT("不是数据库文件"), GL_TEXT("不是数据库文件（%1）")},              // SQLITE_NOTADB
};

}  // namespace

std::string ErrorText(const QSqlError& e)
{
    const QString db = e.databaseText();
    const std::string engine = (db.isEmpty() ? e.text() : db).toStdString();
    bool numeric = false;
    const int code = e.nativeErrorCode().toInt(&numeric) & 0xff;   // extended codes share the primary's low byte
    if (numeric) {
        for (const EngineFailure& f : kEngineFailures)
            if (f.Code == code) return engine.empty() ? std::string(f.Text) : FillText(f.WithEngine, {engine});
    }
    return engine;
}

std::string ErrorText(const QSqlQuery& q) { return ErrorText(q.lastError()); }

std::string ErrorText(const QSqlDatabase& db) { return ErrorText(db.lastError()); }

StoreResult Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql) || !q.exec()) return StoreResult::Failed(ErrorText(q));
    return StoreResult::Done();
}

namespace {

// SQLite folds only the ASCII letters when it compares names.
QString FoldAscii(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

}  // namespace

StoreResult MissingColumns(QSqlDatabase& db, const QString& table, const QStringList& columns, QStringList& missing)
{
    missing.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"))) return StoreResult::Failed(ErrorText(q));
    q.addBindValue(table);
    if (!q.exec()) return StoreResult::Failed(ErrorText(q));
    QStringList present;
    while (q.next()) present << FoldAscii(q.value(0).toString());
    if (q.lastError().isValid()) return StoreResult::Failed(ErrorText(q));
    for (const QString& column : columns)
        if (!present.contains(FoldAscii(column))) missing << column;
    return StoreResult::Done();
}

}  // namespace gl::store
