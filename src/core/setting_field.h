#pragma once
// A device's settings as one table of data: per field of its settings record
// the member, its name in the registry, its column in the settings store,
// the name of the widget that edits it on the device screen, the decimals
// its value field shows and its factory value. The registry, the settings
// store and the factory settings are all read off this one table, so a
// setting is described in one place.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/registry.h"

namespace gl {

// The kinds a setting can be, in this order everywhere: number, integer
// (choices), flag (plates).
template <class Record>
using SettingMember = std::variant<double Record::*, int Record::*, bool Record::*>;
using SettingValue = std::variant<double, int, bool>;

enum class SettingKind { Double, Int, Bool };

// Decimals of a setting that no value field shows (choices, plates).
inline constexpr int kNoDecimals = -1;

template <class Record>
struct SettingField {
    const char* Field;       // member name; the registry names it "<record>.<Field>"
    const char* Column;      // store column, e.g. "额定转速"
    const char* PanelName;   // caption of the widget that edits it on the device screen
    int Decimals;            // digits its value field shows, kNoDecimals when none does
    SettingMember<Record> Member;
    SettingValue Factory;    // of the member's own type

    // The factory value has the member's type exactly: a flag cannot be
    // given as 1, nor a number as 2.
    template <class T>
    constexpr SettingField(const char* field, const char* column, const char* panelName, int decimals,
                           T Record::*member, T factory)
        : Field(field), Column(column), PanelName(panelName), Decimals(decimals), Member(member), Factory(factory)
    {
    }
};

// One device's table: the record's name and its settings, in the order of
// the store's columns.
template <class Record>
struct SettingsTable {
    const char* RecordName;   // "T_TSPARAM"
    std::span<const SettingField<Record>> Fields;

    auto begin() const { return Fields.begin(); }
    auto end() const { return Fields.end(); }
    std::size_t size() const { return Fields.size(); }
    const SettingField<Record>& operator[](std::size_t i) const { return Fields[i]; }
};

template <class Record>
SettingKind KindOf(const SettingField<Record>& s)
{
    return static_cast<SettingKind>(s.Member.index());
}

// "T_TSPARAM.RatedSpeed"
template <class Record>
std::string RegistryName(const SettingsTable<Record>& table, const SettingField<Record>& s)
{
    return std::string(table.RecordName) + "." + s.Field;
}

// The address of the setting's field in record.
template <class Record>
const void* AddressIn(const Record& record, const SettingField<Record>& s)
{
    return std::visit([&](auto member) -> const void* { return &(record.*member); }, s.Member);
}

// The record with every field at its factory value.
template <class Record>
Record FactoryValues(const SettingsTable<Record>& table)
{
    Record r{};
    for (const SettingField<Record>& s : table)
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(r.*member)>;
                r.*member = std::get<T>(s.Factory);
            },
            s.Member);
    return r;
}

// The rows in the record's declaration order (the order of their fields'
// addresses), whatever order the store keeps its columns in.
template <class Record>
std::vector<const SettingField<Record>*> InRecordOrder(const SettingsTable<Record>& table, const Record& record)
{
    std::vector<const SettingField<Record>*> rows;
    for (const SettingField<Record>& s : table) rows.push_back(&s);
    std::sort(rows.begin(), rows.end(), [&](const auto* a, const auto* b) {
        return std::less<const void*>()(AddressIn(record, *a), AddressIn(record, *b));
    });
    return rows;
}

// Names every setting of record, in the record's declaration order.
template <class Record>
void RegisterSettings(QuantityRegistry& registry, const SettingsTable<Record>& table, Record& record)
{
    for (const SettingField<Record>* s : InRecordOrder(table, record))
        std::visit([&](auto member) { registry.Add(RegistryName(table, *s), record.*member); }, s->Member);
}

namespace setting_field_detail {

// Converts to any field type; only ever named in unevaluated checks.
struct AnyField {
    template <class T>
    operator T() const;
};

template <class Record, class... Fields>
consteval std::size_t CountFields()
{
    if constexpr (requires { Record{Fields{}..., AnyField{}}; }) return CountFields<Record, Fields..., AnyField>();
    else return sizeof...(Fields);
}

constexpr bool SameText(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

}  // namespace setting_field_detail

// Number of fields of a record of plain scalars.
template <class Record>
consteval std::size_t FieldCountOf()
{
    return setting_field_detail::CountFields<Record>();
}

// True when the rows name every field of Record exactly once and no two rows
// share a name or a store column: checked where each table is written, so a
// field added to a record without its row does not build.
template <class Record, std::size_t N>
constexpr bool CoversRecordOnce(const SettingField<Record> (&rows)[N])
{
    if (N != FieldCountOf<Record>()) return false;
    using setting_field_detail::SameText;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].Decimals < kNoDecimals) return false;
        if (rows[i].Decimals != kNoDecimals && rows[i].Member.index() != 0) return false;   // only numbers have digits
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].Member == rows[j].Member) return false;
            if (SameText(rows[i].Field, rows[j].Field) || SameText(rows[i].Column, rows[j].Column)) return false;
        }
    }
    return true;
}

}  // namespace gl
