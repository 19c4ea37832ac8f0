#pragma once
// The rules of a device screen that need no widgets: which button a click
// hits, which text a field shows, how a choice field steps, and what an edit,
// a choice click or a plate click does to a device's tables. The screen
// engine, the device actions and the tests share them.

#include <span>
#include <string>

#include "screen/widgets.h"

namespace gl {

// Id of the first button of the page (table order) whose rectangle holds the
// point strictly inside; -1 when none does. A click on an edge misses.
int HitTest(const GRAPHICGROUP& page, int x, int y);

// --- button tables ------------------------------------------------------------

// The row of button id, or nullptr for an id the table does not have.
const ButtonRow* FindButtonRow(std::span<const ButtonRow> rows, int id);

// Puts every row's button on its page, in row order.
void PlaceButtons(ScreenTables& t, std::span<const ButtonRow> rows);

// --- field texts --------------------------------------------------------------

// Number of items a choice field can really show: its count, never more than
// the texts it carries.
int ChoiceItemCount(const COMBOBOXDATA& c);

// Whether index names one of the field's items.
bool ChoiceInRange(const COMBOBOXDATA& c, int index);

// Text of a choice field when its page is built: the bound item, or the
// first item when the bound value is out of range.
std::string ChoiceBuildText(const COMBOBOXDATA& c);

// Text of a value field for a number.
std::string ValueText(const VALUEDATA& v, double x);

// Text of a value field for its bound quantity.
std::string ValueBuildText(const VALUEDATA& v);

// --- field actions --------------------------------------------------------------

// The item a choice field shows for its bound value: the bound item, or the
// first item (as a page build shows it) when the value is out of range; -1
// for a field without items.
int ChoiceShownIndex(const COMBOBOXDATA& c);

// A click on a choice field: steps from the item the field shows to the next
// one, wrapping after the last, stores it into the bound quantity and notes
// it in the field's click counter. So every click changes the field, however
// its value was set before. Returns the new index, or -1 for a field without
// items.
int ChoiceClick(const COMBOBOXDATA& c, int& cursor);

enum class FieldAction {
    Done,         // the field took the action
    NoSuchField,  // the screen has no field of that kind with the tag
    NotEditable,  // a field that only shows: no keypad, no click
    OutOfReach,   // a number the keypad cannot enter
    NotOnPage,    // the field is on a page that is not shown
};

// A field of the tables by its tag (tags are unique per kind over all
// pages): the page that carries it and the widget, or page -1 and nullptr.
template <class W>
struct FieldAt {
    int Page = -1;
    W* Widget = nullptr;
};
FieldAt<VALUEDATA> FindValueField(ScreenTables& t, int tag);
FieldAt<COMBOBOXDATA> FindChoiceField(ScreenTables& t, int tag);
FieldAt<IMAGEDATA> FindPictureField(ScreenTables& t, int tag);

// Whether a field can take the action at all, on whatever page is shown:
// Done, NoSuchField, NotEditable or (for a number) OutOfReach.
FieldAction ValueEditUse(ScreenTables& t, int tag, double value);
FieldAction ChoiceClickUse(ScreenTables& t, int tag);
FieldAction PictureClickUse(ScreenTables& t, int tag);

// The actions themselves, taken only when the field is on shownPage, as a
// touch can only reach the fields of the page on the glass:
// a number confirmed on the keypad of value field tag, stored as it is;
FieldAction EditValueOnScreen(ScreenTables& t, int shownPage, int tag, double value);
// a click on choice field tag, stepping cursors[tag];
FieldAction ClickChoiceOnScreen(ScreenTables& t, int shownPage, int tag, std::span<int> cursors);
// a click on picture tag, flipping its flag.
FieldAction TogglePictureOnScreen(ScreenTables& t, int shownPage, int tag);

}  // namespace gl
