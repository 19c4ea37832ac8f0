/*
 * Decides what a touch hits and what a field shows, and carries out edits and clicks on a device's
 * tables. Each of the OnScreen actions first asks its Use function whether the field exists and
 * takes the action, then checks that the field's page is the shown one, and writes through Bound
 * last. A refused action therefore changes nothing. A field with a null Bound still answers Done;
 * there is just no quantity to store into.
 */
#include "screen/screen_rules.h"

#include <algorithm>

#include "core/format_value.h"
#include "screen/keypad_rules.h"

namespace gl {

int HitTest(const GRAPHICGROUP& page, int x, int y)
{
    for (const BUTTONDATA& b : page.Buttons) {
        // With Left 10 and Width 100, x hits from 11 to 109.
        if (b.Left < x && x < b.Left + b.Width && b.Top < y && y < b.Top + b.Height) return b.Id;
    }
    return -1;
}

const ButtonRow* FindButtonRow(std::span<const ButtonRow> rows, int id)
{
    for (const ButtonRow& r : rows)
        if (r.Button.Id == id) return &r;
    return nullptr;
}

void PlaceButtons(ScreenTables& t, std::span<const ButtonRow> rows)
{
    // Rows naming a page the tables lack are skipped, so Pages must be filled first. Buttons are
    // appended: placing the same rows twice doubles them.
    for (const ButtonRow& r : rows)
        if (r.Page >= 0 && r.Page < static_cast<int>(t.Pages.size()))
            t.Pages[static_cast<std::size_t>(r.Page)].Buttons.push_back(r.Button);
}

int ChoiceItemCount(const COMBOBOXDATA& c)
{
    // A count of 5 with 3 texts gives 3, and a negative count gives 0, so an index below this
    // result can safely subscript Items.
    return std::clamp(c.ItemCount, 0, static_cast<int>(c.Items.size()));
}

bool ChoiceInRange(const COMBOBOXDATA& c, int index)
{
    return index >= 0 && index < ChoiceItemCount(c);
}

std::string ChoiceBuildText(const COMBOBOXDATA& c)
{
    const int shown = ChoiceShownIndex(c);
    return shown < 0 ? std::string() : c.Items[static_cast<size_t>(shown)];
}

std::string ValueText(const VALUEDATA& v, double x)
{
    // The clamp comes before the cast, since a negative Decimals would turn into a huge unsigned
    // number.
    return FormatValue(x, static_cast<unsigned>(std::clamp(v.Decimals, 0, 4)));
}

std::string ValueBuildText(const VALUEDATA& v)
{
    return ValueText(v, v.Bound ? *v.Bound : 0.0);
}

int ChoiceShownIndex(const COMBOBOXDATA& c)
{
    if (ChoiceItemCount(c) == 0) return -1;
    const int v = c.Bound ? *c.Bound : 0;
    return ChoiceInRange(c, v) ? v : 0;
}

int ChoiceClick(const COMBOBOXDATA& c, int& cursor)
{
    const int shown = ChoiceShownIndex(c);
    if (shown < 0) return -1;
    // A field without a bound value has nothing to show but its own counter.
    const int from = c.Bound ? shown : (ChoiceInRange(c, cursor) ? cursor : 0);
    // With three items, a bound 2 steps to 3 and wraps to 0. A bound 7 shows item 0, so the click
    // moves to 1.
    int next = from + 1;
    if (next > ChoiceItemCount(c) - 1) next = 0;
    cursor = next;
    if (c.Bound) *c.Bound = next;
    return next;
}

namespace {

// The member pointer picks which widget list of each page is searched. The first match in page
// order wins. The returned pointer leads into that vector, so it must not be kept while widgets
// are added.
template <class W>
FieldAt<W> FindField(ScreenTables& t, std::vector<W> GRAPHICGROUP::*list, int tag)
{
    for (std::size_t n = 0; n < t.Pages.size(); ++n)
        for (W& w : t.Pages[n].*list)
            if (w.Tag == tag) return {static_cast<int>(n), &w};
    return {};
}

}  // namespace

FieldAt<VALUEDATA> FindValueField(ScreenTables& t, int tag) { return FindField(t, &GRAPHICGROUP::Values, tag); }
FieldAt<COMBOBOXDATA> FindChoiceField(ScreenTables& t, int tag) { return FindField(t, &GRAPHICGROUP::Choices, tag); }
FieldAt<IMAGEDATA> FindPictureField(ScreenTables& t, int tag) { return FindField(t, &GRAPHICGROUP::Images, tag); }

FieldAction ValueEditUse(ScreenTables& t, int tag, double value)
{
    const FieldAt<VALUEDATA> f = FindValueField(t, tag);
    if (!f.Widget) return FieldAction::NoSuchField;
    // Editable is tested before the number, so a display-only field answers NotEditable even for a
    // number out of reach.
    if (!f.Widget->Editable) return FieldAction::NotEditable;
    if (!KeypadCanEnter(value)) return FieldAction::OutOfReach;
    return FieldAction::Done;
}

FieldAction ChoiceClickUse(ScreenTables& t, int tag)
{
    const FieldAt<COMBOBOXDATA> f = FindChoiceField(t, tag);
    if (!f.Widget) return FieldAction::NoSuchField;
    return f.Widget->Clickable ? FieldAction::Done : FieldAction::NotEditable;
}

FieldAction PictureClickUse(ScreenTables& t, int tag)
{
    const FieldAt<IMAGEDATA> f = FindPictureField(t, tag);
    if (!f.Widget) return FieldAction::NoSuchField;
    return f.Widget->Clickable ? FieldAction::Done : FieldAction::NotEditable;
}

FieldAction EditValueOnScreen(ScreenTables& t, int shownPage, int tag, double value)
{
    const FieldAction use = ValueEditUse(t, tag, value);
    if (use != FieldAction::Done) return use;
    const FieldAt<VALUEDATA> f = FindValueField(t, tag);
    if (f.Page != shownPage) return FieldAction::NotOnPage;
    if (f.Widget->Bound) *f.Widget->Bound = value;
    return FieldAction::Done;
}

FieldAction ClickChoiceOnScreen(ScreenTables& t, int shownPage, int tag, std::span<int> cursors)
{
    const FieldAction use = ChoiceClickUse(t, tag);
    if (use != FieldAction::Done) return use;
    // The tag doubles as the index into cursors. The negative test must precede the cast, and the
    // whole check must precede the subscript below.
    if (tag < 0 || static_cast<std::size_t>(tag) >= cursors.size()) return FieldAction::NoSuchField;
    const FieldAt<COMBOBOXDATA> f = FindChoiceField(t, tag);
    if (f.Page != shownPage) return FieldAction::NotOnPage;
    ChoiceClick(*f.Widget, cursors[static_cast<std::size_t>(tag)]);
    return FieldAction::Done;
}

FieldAction TogglePictureOnScreen(ScreenTables& t, int shownPage, int tag)
{
    const FieldAction use = PictureClickUse(t, tag);
    if (use != FieldAction::Done) return use;
    const FieldAt<IMAGEDATA> f = FindPictureField(t, tag);
    if (f.Page != shownPage) return FieldAction::NotOnPage;
    if (f.Widget->Bound) *f.Widget->Bound = !*f.Widget->Bound;
    return FieldAction::Done;
}

}  // namespace gl
