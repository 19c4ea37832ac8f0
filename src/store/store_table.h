#pragma once
// What the settings stores and the data records share: a record's columns as
// a table of data (name, kind, field), rows to insert or update built from
// them, and strict conversion of stored values back into fields.
//
// Column and table names come only from the tables of this layer, never from
// outside input, so they may be spelled into the SQL text (quoted); values
// always travel through bound parameters.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "core/setting_field.h"
#include "store/store_result.h"

namespace gl::store {

enum class ColumnKind { Float, Integer, Boolean };

// One column of a stored record: its name in the table and the field of the
// record it holds. The kind follows from the field's type.
template <class Record>
struct Column {
    const char* Name;
    SettingMember<Record> Field;

    ColumnKind Kind() const { return static_cast<ColumnKind>(Field.index()); }
};

// The store's columns of a device's settings table, in its order.
template <class Record>
std::vector<Column<Record>> ColumnsOf(const SettingsTable<Record>& settings)
{
    std::vector<Column<Record>> columns;
    for (const SettingField<Record>& s : settings) columns.push_back({s.Column, s.Member});
    return columns;
}

// SQL type a new table declares for a kind: REAL, INTEGER, BOOLEAN.
const char* SqlType(ColumnKind kind);

// "数值", "32 位整数", "布尔值（0 或 1）" for messages.
const char* KindText(ColumnKind kind);

// "name" as an SQL identifier.
QString Quoted(const char* name);

// Strict conversions of a stored value. NULL, blobs, texts that are not a
// number, numbers that are not finite (a REAL column keeps 9e999 and the
// text '1e400' as infinity), fractions where an integer is due and integers
// beyond 32 bits are refused (std::nullopt), so a damaged store is reported
// instead of loading a made-up value.
std::optional<double> ToDouble(const QVariant& v);
std::optional<int> ToInt32(const QVariant& v);
std::optional<bool> ToBool(const QVariant& v);

// Whether the table exists (Ok is false when that cannot be found out: a file
// that is not a database fails here with the engine's message), and its
// columns. A reader checks the columns it reads here first, in the same
// transaction as the reading, so the table cannot change in between.
struct TableLookup : StoreResult {
    bool Exists = false;
    std::vector<std::string> Columns;   // in table order, when it exists; generated columns too
};
TableLookup LookUpTable(QSqlDatabase& db, const char* table);

// Whether the looked-up table has the column, its name compared as the
// engine compares names (ASCII letters in either case).
bool HasColumn(const TableLookup& table, std::string_view name);

// The first of the record's columns that the table lacks, if any.
template <class Record>
const char* FirstMissingColumn(const TableLookup& table, std::span<const Column<Record>> columns)
{
    for (const Column<Record>& c : columns)
        if (!HasColumn(table, c.Name)) return c.Name;
    return nullptr;
}

// "table"."column" as an SQL expression. Named with its table, a column the
// table lacks is an error of the statement ("no such column"); a quoted name
// alone would be read as a text instead.
QString ColumnOf(const char* table, const char* column);

// "table"."a", "table"."b", ... of the columns for a SELECT from table.
template <class Record>
QString ColumnList(const char* table, std::span<const Column<Record>> columns)
{
    QString list;
    for (const Column<Record>& c : columns) {
        if (!list.isEmpty()) list += ", ";
        list += ColumnOf(table, c.Name);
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

// One row to write: values by column, in the order they are written.
struct ColumnValue {
    const char* Name;
    QVariant Value;
};
using Row = std::vector<ColumnValue>;

// The first value of the row that is a number but not a finite one, if any:
// the engine keeps NaN as NULL and the readers refuse infinities, so such a
// value would damage the store it went into.
const ColumnValue* FirstNonFinite(const Row& row);

// The record's fields in column order appended to row (flags as 1 and 0).
template <class Record>
void AppendFields(Row& row, std::span<const Column<Record>> columns, const Record& record)
{
    for (const Column<Record>& c : columns) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_cvref_t<decltype(record.*field)>;
                if constexpr (std::is_same_v<Value, bool>) row.push_back({c.Name, QVariant(record.*field ? 1 : 0)});
                else row.push_back({c.Name, QVariant(record.*field)});
            },
            c.Field);
    }
}

template <class Record>
Row RowOf(std::span<const Column<Record>> columns, const Record& record)
{
    Row row;
    AppendFields(row, columns, record);
    return row;
}

// INSERT INTO table (row's columns) VALUES (row's values). Ok, or the
// engine's error (ErrorText); newRowId, when given, receives the new row's id.
StoreResult InsertRow(QSqlDatabase& db, const char* table, const Row& row, qlonglong* newRowId = nullptr);

// UPDATE table SET (row's columns) WHERE rowid = rowId. Ok, or ErrorText.
StoreResult UpdateRow(QSqlDatabase& db, const char* table, const Row& row, qlonglong rowId);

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

// Describes a stored value for a message: 'abc', NULL, 3.5, inf, 二进制数据 ...
std::string DescribeValue(const QVariant& v);

// 列“KP”的值为 inf，不是数值: why a value cannot be read or kept.
std::string NotOfKind(const char* column, const QVariant& v, ColumnKind kind);

}  // namespace gl::store
