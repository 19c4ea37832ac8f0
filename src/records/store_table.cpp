/*
 * Shared groundwork for keeping records in SQLite tables through Qt SQL: it opens a connection,
 * looks up a table with its columns, and converts between column kinds, stored values and C++
 * types. SQLite lets a column hold values of another type than declared, so the To... readers test
 * the type each value really has and return nullopt for what doesn't fit. Failures come back as
 * text or empty results, and DescribeValue and KindText supply the wording for messages about a
 * rejected value.
 */
#include "records/store_table.h"

#include <atomic>
#include <cmath>
#include <limits>

#include <QMetaType>
#include <QSqlError>

namespace gl::store {

const char* SqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Float: return "REAL";
    case ColumnKind::Integer: return "INTEGER";
    case ColumnKind::Boolean: return "BOOLEAN";
    }
    // Reached only by a value outside the enumerators; it also gives every path a return.
    return "REAL";
}

const char* KindText(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Float: return "a number";
    case ColumnKind::Integer: return "a 32-bit integer";
    case ColumnKind::Boolean: return "a boolean (0 or 1)";
    }
    return "a value";
}

// Identifiers can't be bound as query parameters, so they go into the SQL text in double quotes,
// with inner quotes doubled: a"b becomes "a""b".
QString Quoted(const char* name)
{
    QString text = QString::fromUtf8(name);
    text.replace('"', "\"\"");
    return '"' + text + '"';
}

QString ToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::string ToStd(const QString& text) { return text.toStdString(); }

namespace {

bool IsText(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

bool IsInteger(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool IsReal(const QVariant& v) { return v.metaType().id() == QMetaType::Double; }

// A whole number of the stored value, for integer and boolean columns: an
// integer, a real without fraction (engines that keep 3 as 3.0) or a text
// that reads as an integer.
std::optional<long long> ToWholeNumber(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    if (IsInteger(v)) return v.toLongLong();
    if (IsReal(v)) {
        const double d = v.toDouble();
        // Doubles hold every whole number exactly up to 2^53, about 9.007e15, so the limit keeps
        // the cast exact and in range. 3.0 gives 3, while 3.5 gives nullopt.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<long long>(d);
    }
    if (IsText(v)) {
        bool ok = false;
        const long long n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ToDouble(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    if (IsReal(v) || IsInteger(v)) return v.toDouble();
    if (IsText(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // Qt also parses "inf" and "nan" successfully, so ok alone would let them through as
        // settings.
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

std::optional<int> ToInt32(const QVariant& v)
{
    const auto n = ToWholeNumber(v);
    // Refuses instead of wrapping: 2147483648 gives nullopt, not a negative number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<bool> ToBool(const QVariant& v)
{
    // Some desktop databases keep true as -1: any non-zero whole number is on.
    const auto n = ToWholeNumber(v);
    if (!n) return std::nullopt;
    return *n != 0;
}

std::string DescribeValue(const QVariant& v)
{
    if (v.isNull()) return "NULL";
    if (IsText(v)) {
        QString text = v.toString();
        // Keeps a long stored text from flooding the message: 50 characters become the first 40
        // and three dots.
        if (text.size() > 40) text = text.left(40) + QStringLiteral("...");
        return "'" + ToStd(text) + "'";
    }
    if (v.metaType().id() == QMetaType::QByteArray) return "a binary value";
    return ToStd(v.toString());
}

Connection::Connection(const std::filesystem::path& file)
{
    static std::atomic<unsigned long long> counter{0};
    // Qt keeps connections in a process-wide registry by name, and adding a name again replaces
    // the earlier connection. The atomic counter gives each object its own name, even when several
    // threads open stores.
    name_ = QStringLiteral("gensetlab-store-%1").arg(++counter);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!db_->isValid()) {
        openError_ = "the SQLite driver of Qt SQL is not available";
        return;
    }
    db_->setDatabaseName(ToQString(file));
    // Must be set before open() to take effect. A locked file is then retried for up to 2000 ms
    // before a statement fails as busy.
    db_->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    open_ = db_->open();
    if (!open_) openError_ = ErrorText(*db_);
}

Connection::~Connection()
{
    if (db_) {
        db_->close();
        db_.reset();   // the last handle must be gone before the name is removed
    }
    // Runs even when opening failed, because addDatabase has already registered the name. Queries
    // made on this connection must be destroyed before it.
    QSqlDatabase::removeDatabase(name_);
}

std::string ErrorText(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString db = e.databaseText();
    return ToStd(db.isEmpty() ? e.text() : db);
}

std::string ErrorText(const QSqlDatabase& db)
{
    const QSqlError e = db.lastError();
    const QString text = e.databaseText();
    return ToStd(text.isEmpty() ? e.text() : text);
}

TableLookup LookUpTable(QSqlDatabase& db, const char* table)
{
    TableLookup result;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"))) {
        result.Error = ErrorText(q);
        return result;
    }
    q.addBindValue(QString::fromUtf8(table));
    if (!q.exec()) {
        result.Error = ErrorText(q);
        return result;
    }
    // Ok says that the lookup worked, Exists that the table was found; a missing table is Ok with
    // no columns.
    result.Ok = true;
    result.Exists = q.next();
    if (!result.Exists) return result;

    QSqlQuery info(db);
    if (!info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"))) {
        result.Ok = false;
        result.Error = ErrorText(info);
        return result;
    }
    info.addBindValue(QString::fromUtf8(table));
    if (!info.exec()) {
        // Exists stays true here, so callers must test Ok first.
        result.Ok = false;
        result.Error = ErrorText(info);
        return result;
    }
    while (info.next()) result.Columns.push_back(ToStd(info.value(0).toString()));
    return result;
}

}  // namespace gl::store
