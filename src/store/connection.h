#pragma once
// The SQLite connection every store file is reached through (settings
// stores, data records, the account database), its transactions, and the
// user's words for the engine's errors.

#include <filesystem>
#include <optional>
#include <string>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "store/store_result.h"

namespace gl::store {

// How long a store operation waits for a file another connection is writing
// before it gives up: long enough for a queue of writers (a class of
// students recording into one data root) to take their turns.
inline constexpr int kStoreBusyTimeoutMs = 10000;

struct ConnectionOptions {
    bool ReadOnly = false;                                  // the file is only read (QSQLITE_OPEN_READONLY)
    std::optional<int> BusyTimeoutMs = kStoreBusyTimeoutMs; // how long a locked file is waited for; none: the driver's own
};

// A connection for one operation, opened at once and closed and removed again
// when it goes out of scope. Every instance has its own connection name, so
// two operations never share (or tear down) each other's connection. The
// stores open their files read-write even to load, so that the engine may
// roll back a journal that a save cut short left behind; a load writes
// nothing.
class Connection {
public:
    explicit Connection(const std::filesystem::path& file, ConnectionOptions options = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool DriverAvailable() const { return driver_; }
    bool IsOpen() const { return open_; }
    // Why it is not open: the missing driver, or ErrorText of the open.
    const std::string& OpenError() const { return openError_; }
    QSqlDatabase& Db() { return *db_; }

private:
    QString name_;
    std::optional<QSqlDatabase> db_;
    bool driver_ = false;
    bool open_ = false;
    std::string openError_;
};

enum class TransactionKind {
    // Takes the write lock as it begins (BEGIN IMMEDIATE), waiting for it up
    // to the busy timeout, so writers of one file queue up. (A transaction
    // that took the lock only at its first write, after reading, would be
    // refused at once while another connection writes.)
    Write,
    // Reads only: its statements see one state of the file, none of it
    // changed by others in between (BEGIN).
    Read,
};

// A transaction over the scope it lives in: begun on construction, rolled
// back on the way out unless Commit succeeded. Statements of the transaction
// must be finished (or gone) before Commit. Its statements are run as
// queries, so a failure to begin or commit keeps the engine's code and reads
// as ErrorText.
class Transaction {
public:
    explicit Transaction(QSqlDatabase& db, TransactionKind kind = TransactionKind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether it began; if not, the engine's error in Message.
    const StoreResult& Started() const { return started_; }
    // Ok, or the engine's error (the scope's end then rolls back).
    StoreResult Commit();

private:
    QSqlDatabase& db_;
    StoreResult started_;
    bool pending_ = false;
};

// The error text of a failed query or database operation: for the usual
// failures (not a database, damaged, locked, disk full ...) a Chinese
// description followed by the engine's own text in parentheses, otherwise
// the engine's text as it comes.
std::string ErrorText(const QSqlError& e);
std::string ErrorText(const QSqlQuery& q);
std::string ErrorText(const QSqlDatabase& db);

// Prepares and runs one statement without values; Ok, or ErrorText.
StoreResult Exec(QSqlDatabase& db, const QString& sql);

// Which of `columns` the table (or view) `table` lacks, in the order given;
// all of them when there is no such table. Names compare as the engine
// compares them (ASCII letters without regard to case). A double-quoted name
// the table lacks would be read as a string literal, so a statement naming
// columns is run only once this list is empty. Ok, or the engine's error.
StoreResult MissingColumns(QSqlDatabase& db, const QString& table, const QStringList& columns, QStringList& missing);

}  // namespace gl::store
