#include "store/store_table.h"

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
    return "REAL";
}

const char* KindText(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Float: return "数值";
    case ColumnKind::Integer: return "32 位整数";
    case ColumnKind::Boolean: return "布尔值（0 或 1）";
    }
    return "值";
}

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
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

std::optional<int> ToInt32(const QVariant& v)
{
    const auto n = ToWholeNumber(v);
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
        if (text.size() > 40) text = text.left(40) + QStringLiteral("...");
        return "'" + ToStd(text) + "'";
    }
    if (v.metaType().id() == QMetaType::QByteArray) return "二进制数据";
    return ToStd(v.toString());
}

Connection::Connection(const std::filesystem::path& file)
{
    static std::atomic<unsigned long long> counter{0};
    name_ = QStringLiteral("gensetlab-store-%1").arg(++counter);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!db_->isValid()) {
        openError_ = "Qt SQL 的 SQLite 驱动不可用";
        return;
    }
    db_->setDatabaseName(ToQString(file));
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
    QSqlDatabase::removeDatabase(name_);
}

namespace {

// What the user is most likely to meet, said in their language; the engine's
// own text follows in parentheses so nothing of it is lost.
struct EngineFailure {
    int Code;
    const char* Text;
};
constexpr EngineFailure kEngineFailures[] = {
    {3, "没有访问权限"},          // SQLITE_PERM
    {5, "数据库正被其他程序使用"},  // SQLITE_BUSY
    {6, "数据库已被锁定"},        // SQLITE_LOCKED
    {8, "数据库为只读"},          // SQLITE_READONLY
    {10, "磁盘读写出错"},         // SQLITE_IOERR
    {11, "数据库文件已损坏"},      // SQLITE_CORRUPT
    {13, "磁盘已满"},             // SQLITE_FULL
    {14, "无法打开数据库文件"},    // SQLITE_CANTOPEN
    {26, "不是数据库文件"},        // SQLITE_NOTADB
};

std::string ErrorText(const QSqlError& e)
{
    const QString db = e.databaseText();
    const std::string engine = ToStd(db.isEmpty() ? e.text() : db);
    bool numeric = false;
    const int code = e.nativeErrorCode().toInt(&numeric) & 0xff;   // extended codes share the primary's low byte
    if (numeric) {
        for (const EngineFailure& f : kEngineFailures)
            if (f.Code == code) return engine.empty() ? std::string(f.Text) : std::string(f.Text) + "（" + engine + "）";
    }
    return engine;
}

}  // namespace

std::string ErrorText(const QSqlQuery& q) { return ErrorText(q.lastError()); }

std::string ErrorText(const QSqlDatabase& db) { return ErrorText(db.lastError()); }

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
        result.Ok = false;
        result.Error = ErrorText(info);
        return result;
    }
    while (info.next()) result.Columns.push_back(ToStd(info.value(0).toString()));
    return result;
}

}  // namespace gl::store
