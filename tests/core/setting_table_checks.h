#pragma once
// Checks of a device's settings table against the device's own screen
// tables, shared by the four devices' settings tests. The screens are read
// through the tables their builders return; a table and its screen agree
// when every widget bound into the settings record belongs to a row, every
// setting is edited by exactly one widget carrying the row's screen name,
// and every value field showing a setting shows the row's decimals.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/format_value.h"
#include "core/setting_field.h"
#include "screen/keypad_rules.h"
#include "screen/widgets.h"

namespace gl::testing {

struct FieldUse {
    int Editors = 0;                     // editable value fields, clickable choices and plates
    std::string EditorCaption;
    std::vector<int> ValueDecimals;      // of every value field showing it, editable or not
    const COMBOBOXDATA* Choice = nullptr;   // the clickable choice editing it
    std::string AnyCaption;              // for messages
};

template <class Record>
bool InsideRecord(const void* at, const Record& record)
{
    const void* begin = &record;
    const void* end = &record + 1;
    return !std::less<const void*>()(at, begin) && std::less<const void*>()(at, end);
}

// Every widget of the screen bound into record, by the address it is bound to.
template <class Record>
std::map<const void*, FieldUse> UsesOf(const ScreenTables& screen, const Record& record)
{
    std::map<const void*, FieldUse> uses;
    for (const GRAPHICGROUP& page : screen.Pages) {
        for (const VALUEDATA& v : page.Values) {
            if (!InsideRecord(v.Bound, record)) continue;
            FieldUse& u = uses[v.Bound];
            u.AnyCaption = v.Caption;
            u.ValueDecimals.push_back(v.Decimals);
            if (v.Editable) {
                ++u.Editors;
                u.EditorCaption = v.Caption;
            }
        }
        for (const COMBOBOXDATA& c : page.Choices) {
            if (!InsideRecord(c.Bound, record)) continue;
            FieldUse& u = uses[c.Bound];
            u.AnyCaption = c.Caption;
            if (c.Clickable) {
                ++u.Editors;
                u.EditorCaption = c.Caption;
                u.Choice = &c;
            }
        }
        for (const IMAGEDATA& i : page.Images) {
            if (!InsideRecord(i.Bound, record)) continue;
            FieldUse& u = uses[i.Bound];
            u.AnyCaption = i.Caption;
            if (i.Clickable) {
                ++u.Editors;
                u.EditorCaption = i.Caption;
            }
        }
    }
    return uses;
}

template <class Record>
void ExpectScreenMatchesSettings(const ScreenTables& screen, const Record& record, const SettingsTable<Record>& settings)
{
    std::map<const void*, FieldUse> uses = UsesOf(screen, record);
    ASSERT_FALSE(uses.empty()) << "no widget of the screen is bound into the settings record";

    std::set<const void*> rows;
    for (const SettingField<Record>& s : settings) rows.insert(AddressIn(record, s));
    for (const auto& [at, use] : uses)
        EXPECT_TRUE(rows.count(at)) << "“" << use.AnyCaption << "” is bound to a field the settings table lacks";

    for (const SettingField<Record>& s : settings) {
        const FieldUse& u = uses[AddressIn(record, s)];
        EXPECT_EQ(u.Editors, 1) << s.Field << ": widgets that edit it";
        EXPECT_EQ(u.EditorCaption, s.PanelName) << s.Field;
        for (int decimals : u.ValueDecimals) EXPECT_EQ(decimals, s.Decimals) << s.Field;
        if (s.Decimals != kNoDecimals) {
            EXPECT_FALSE(u.ValueDecimals.empty()) << s.Field << " has decimals but no value field shows it";
        }
    }
}

// A factory number reads back unchanged from its field's display, so that
// typing in what the screen shows keeps the setting; a factory choice is one
// of its field's items.
template <class Record>
void ExpectFactoryValuesFitTheScreen(const ScreenTables& screen, const Record& record,
                                     const SettingsTable<Record>& settings)
{
    std::map<const void*, FieldUse> uses = UsesOf(screen, record);
    for (const SettingField<Record>& s : settings) {
        const FieldUse& u = uses[AddressIn(record, s)];
        switch (KindOf(s)) {
        case SettingKind::Double: {
            ASSERT_NE(s.Decimals, kNoDecimals) << s.Field;
            const double factory = std::get<double>(s.Factory);
            const std::string shown = FormatValue(factory, static_cast<unsigned>(s.Decimals));
            EXPECT_EQ(ParseEntry(shown), factory) << s.Field << " shows as " << shown;
            break;
        }
        case SettingKind::Int: {
            ASSERT_NE(u.Choice, nullptr) << s.Field << " has no choice field";
            const int factory = std::get<int>(s.Factory);
            EXPECT_GE(factory, 0) << s.Field;
            EXPECT_LT(factory, static_cast<int>(u.Choice->Items.size())) << s.Field;
            break;
        }
        case SettingKind::Bool:
            break;
        }
    }
}

}  // namespace gl::testing
