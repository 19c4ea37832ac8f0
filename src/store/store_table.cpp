/*
 * Moves stored values and settings fields across the boundary with one SQL table. The converters
 * answer std::nullopt for a value they refuse, and NotOfKind puts such a value into words through
 * DescribeValue. LookUpTable gathers the column names that HasColumn then searches. InsertRow and
 * UpdateRow build their SQL from a Row, names quoted and values as placeholders, and both bind
 * through PrepareAndBind. Nothing is remembered between calls and no transaction is opened here,
 * so grouping several calls is up to the caller.
 */
#include "store/store_table.h"

#include <cmath>
#include <limits>

#include <QMetaType>
#include <QSqlError>
#include <QStringList>

#include "core/text.h"
#include "store/connection.h"

namespace gl::store {

const char* SqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Float: return "REAL";
    case ColumnKind::Integer: return "INTEGER";
    case ColumnKind::Boolean: return "BOOLEAN";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "REAL";
}

const char* KindText(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Float: return GL_TEXT("数值");
    case ColumnKind::Integer: return GL_TEXT("32 位整数");
    case ColumnKind::Boolean: return GL_TEXT("布尔值（0 或 1）");
    }
    return GL_TEXT("值");
}

QString Quoted(const char* name)
{
    QString text = QString::fromUtf8(name);
    // A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
    // "a""b".
    text.replace('"', "\"\"");
    return '"' + text + '"';
}

namespace {

bool IsText(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

bool IsInteger(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // A bool counts as an integer, so true converts to 1.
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
        // The finite test is needed because infinity equals its own trunc. The limit lies just
        // below 2^53, where a double still holds every whole number exactly, and keeps the cast in
        // range: 3.0 gives 3, 3.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<long long>(d);
    }
    if (IsText(v)) {
        bool ok = false;
        // Surrounding blanks are dropped, so " 12 " gives 12, but the text "3.0" is refused
        // although the real 3.0 passes.
        const long long n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ToDouble(const QVariant& v)
{
    // Tested first because a null QVariant may still carry a number type, and would then read as
    // 0.
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    double d = 0.0;
    if (IsReal(v) || IsInteger(v)) {
        d = v.toDouble();
        ok = true;
    } else if (IsText(v)) {
        d = v.toString().trimmed().toDouble(&ok);
    }
    // Covers texts as well as reals: Qt parses "inf" as a number.
    if (ok && std::isfinite(d)) return d;
    return std::nullopt;
}

std::optional<int> ToInt32(const QVariant& v)
{
    const auto n = ToWholeNumber(v);
    // The range is checked in 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative number.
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
        return "'" + text.toStdString() + "'";
    }
    // Blobs are named, not shown: toString would decode their bytes as text.
    if (v.metaType().id() == QMetaType::QByteArray) return GL_TEXT("二进制数据");
    return v.toString().toStdString();
}

std::string NotOfKind(const char* column, const QVariant& v, ColumnKind kind)
{
    // One sentence for each kind, so that it reads whole in every language.
    const char* pattern = GL_TEXT("列“%1”的值为 %2，不是数值");
    switch (kind) {
    case ColumnKind::Float: break;
    case ColumnKind::Integer: pattern = GL_TEXT("列“%1”的值为 %2，不是32 位整数"); break;
    case ColumnKind::Boolean: pattern = GL_TEXT("列“%1”的值为 %2，不是布尔值（0 或 1）"); break;
    }
    return FillText(pattern, {column, DescribeValue(v)});
}

QString ColumnOf(const char* table, const char* column) { return Quoted(table) + '.' + Quoted(column); }

bool HasColumn(const TableLookup& table, std::string_view name)
{
    // Bytes outside A to Z stay as they are, so "KP" matches "kp" while the UTF-8 bytes of Chinese
    // names must be equal.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const std::string& present : table.Columns) {
        if (present.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i) same = fold(present[i]) == fold(name[i]);
        if (same) return true;
    }
    return false;
}

// The result points into row and holds only while row is unchanged.
const ColumnValue* FirstNonFinite(const Row& row)
{
    for (const ColumnValue& v : row)
        if (IsReal(v.Value) && !std::isfinite(v.Value.toDouble())) return &v;
    return nullptr;
}

TableLookup LookUpTable(QSqlDatabase& db, const char* table)
{
    TableLookup result;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"))) {
        result.Message = ErrorText(q);
        return result;
    }
    q.addBindValue(QString::fromUtf8(table));
    if (!q.exec()) {
        result.Message = ErrorText(q);
        return result;
    }
    // A missing table is still a successful lookup: Ok is true, Exists false and Columns empty.
    result.Ok = true;
    result.Exists = q.next();
    if (!result.Exists) return result;

    QSqlQuery info(db);
    // table_xinfo, unlike table_info, lists generated columns as well.
    if (!info.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?) ORDER BY cid"))) {
        // Takes back the success set above. Exists stays true here, so callers must test Ok first.
        result.Ok = false;
        result.Message = ErrorText(info);
        return result;
    }
    info.addBindValue(QString::fromUtf8(table));
    if (!info.exec()) {
        result.Ok = false;
        result.Message = ErrorText(info);
        return result;
    }
    while (info.next()) result.Columns.push_back(info.value(0).toString().toStdString());
    return result;
}

namespace {

// Binding is by position and must follow prepare. Values fill the placeholders from the left, so a
// caller may add further ones after the row's.
StoreResult PrepareAndBind(QSqlQuery& q, const QString& sql, const Row& row)
{
    if (!q.prepare(sql)) return StoreResult::Failed(ErrorText(q));
    for (const ColumnValue& v : row) q.addBindValue(v.Value);
    return StoreResult::Done();
}

}  // namespace

// For columns KP and KI the statement ends in ("KP", "KI") VALUES (?, ?). The row needs at least
// one column, since SQLite rejects empty lists. On failure newRowId keeps its old value.
StoreResult InsertRow(QSqlDatabase& db, const char* table, const Row& row, qlonglong* newRowId)
{
    QStringList columns;
    QStringList marks;
    for (const ColumnValue& v : row) {
        columns << Quoted(v.Name);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    const QString sql = "INSERT INTO " + Quoted(table) + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    if (StoreResult prepared = PrepareAndBind(q, sql, row); !prepared.Ok) return prepared;
    if (!q.exec()) return StoreResult::Failed(ErrorText(q));
    if (newRowId) *newRowId = q.lastInsertId().toLongLong();
    return StoreResult::Done();
}

StoreResult UpdateRow(QSqlDatabase& db, const char* table, const Row& row, qlonglong rowId)
{
    QStringList assignments;
    for (const ColumnValue& v : row) assignments << Quoted(v.Name) + " = ?";
    QSqlQuery q(db);
    const QString sql = "UPDATE " + Quoted(table) + " SET " + assignments.join(", ") + " WHERE rowid = ?";
    if (StoreResult prepared = PrepareAndBind(q, sql, row); !prepared.Ok) return prepared;
    // Bound last because its placeholder stands after the assignments: with two columns it is the
    // third.
    q.addBindValue(rowId);
    if (!q.exec()) return StoreResult::Failed(ErrorText(q));
    // Also the answer when no row has this rowId, as SQLite does not treat an update of zero rows
    // as an error.
    return StoreResult::Done();
}

}  // namespace gl::store
