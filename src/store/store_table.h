#pragma once
// What the settings stores and the data records share: a record's columns as
// a table of data (name, kind, field), one SQLite connection per operation,
// and strict conversion of stored values back into fields.
//
// Column and table names come only from the tables of this layer, never from
// outside input, so they may be spelled into the SQL text (quoted); values
// always travel through bound parameters.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace gl::store {

enum class ColumnKind { Float, Integer, Boolean };

// One column of a stored record: its name in the table and the field of the
// record it holds. The kind follows from the field's type.
template <class Record>
struct Column {
    const char* Name;
    std::variant<double Record::*, int Record::*, bool Record::*> Field;

    ColumnKind Kind() const { return static_cast<ColumnKind>(Field.index()); }
};

// SQL type a new table declares for a kind: REAL, INTEGER, BOOLEAN.
const char* SqlType(ColumnKind kind);

// "数值", "32 位整数", "布尔值（0 或 1）" for messages.
const char* KindText(ColumnKind kind);

// "name" as an SQL identifier.
QString Quoted(const char* name);

QString ToQString(const std::filesystem::path& path);
std::string ToStd(const QString& text);

// Strict conversions of a stored value. NULL, blobs, texts that are not a
// number, fractions where an integer is due and integers beyond 32 bits are
// refused (std::nullopt), so a damaged store is reported instead of loading
// a made-up value.
std::optional<double> ToDouble(const QVariant& v);
std::optional<int> ToInt32(const QVariant& v);
std::optional<bool> ToBool(const QVariant& v);

// A connection for one load, save or record, closed and removed again when
// it goes out of scope. Loads open read-write too, so that the engine may
// roll back a journal that a save cut short left behind; they write nothing. Every instance has its own connection name, so two
// operations never share (or tear down) each other's connection.
class Connection {
public:
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return open_; }
    const std::string& OpenError() const { return openError_; }
    QSqlDatabase& Db() { return *db_; }

private:
    QString name_;
    std::optional<QSqlDatabase> db_;
    bool open_ = false;
    std::string openError_;
};

// The error text of a failed query or database operation: for the usual
// failures (not a database, damaged, locked, disk full ...) a Chinese
// description followed by the engine's own text in parentheses, otherwise
// the engine's text as it comes.
std::string ErrorText(const QSqlQuery& q);
std::string ErrorText(const QSqlDatabase& db);

// Whether the table exists. A file that is not a database fails here with
// the engine's message.
struct TableLookup {
    bool Ok = false;
    bool Exists = false;
    std::vector<std::string> Columns;   // in table order, when it exists
    std::string Error;
};
TableLookup LookUpTable(QSqlDatabase& db, const char* table);

// The first of the record's columns that the table lacks, if any.
template <class Record>
const char* FirstMissingColumn(std::span<const Column<Record>> columns, const std::vector<std::string>& present)
{
    for (const Column<Record>& c : columns) {
        bool found = false;
        for (const std::string& name : present) found = found || name == c.Name;
        if (!found) return c.Name;
    }
    return nullptr;
}

// "a", "b", ... of the columns (quoted) for a SELECT or INSERT.
template <class Record>
QString ColumnList(std::span<const Column<Record>> columns)
{
    QString list;
    for (const Column<Record>& c : columns) {
        if (!list.isEmpty()) list += ", ";
        list += Quoted(c.Name);
    }
    return list;
}

// Column definitions for CREATE TABLE.
template <class Record>
QString ColumnDefinitions(std::span<const Column<Record>> columns)
{
    QString list;
    for (const Column<Record>& c : columns) {
        if (!list.isEmpty()) list += ", ";
        list += Quoted(c.Name) + " " + SqlType(c.Kind());
    }
    return list;
}

// Binds the record's fields in column order.
template <class Record>
void BindColumns(QSqlQuery& q, std::span<const Column<Record>> columns, const Record& record)
{
    for (const Column<Record>& c : columns) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_cvref_t<decltype(record.*field)>;
                if constexpr (std::is_same_v<Value, bool>) q.addBindValue(QVariant(record.*field ? 1 : 0));
                else q.addBindValue(QVariant(record.*field));
            },
            c.Field);
    }
}

// Reads the query's current row, starting at value index first, into record.
// Returns the position in columns of the first value that cannot be
// converted, or -1 when all could (after a failure record holds a partial mix
// and must be thrown away).
template <class Record>
int ReadColumns(const QSqlQuery& q, int first, std::span<const Column<Record>> columns, Record& record)
{
    int position = 0;
    for (const Column<Record>& c : columns) {
        const QVariant v = q.value(first + position);
        bool ok = false;
        std::visit(
            [&](auto field) {
                using Value = std::remove_cvref_t<decltype(record.*field)>;
                std::optional<Value> converted;
                if constexpr (std::is_same_v<Value, double>) converted = ToDouble(v);
                else if constexpr (std::is_same_v<Value, int>) converted = ToInt32(v);
                else converted = ToBool(v);
                if (converted) {
                    record.*field = *converted;
                    ok = true;
                }
            },
            c.Field);
        if (!ok) return position;
        ++position;
    }
    return -1;
}

// Describes a stored value for a message: 'abc', NULL, 3.5, 二进制数据 ...
std::string DescribeValue(const QVariant& v);

}  // namespace gl::store
