#pragma once
// The rules of a device screen that need no widgets: which button a click
// hits, which text a field shows, how a choice field steps. The screen engine
// and the tests share them.

#include <string>

#include "screen/widgets.h"

namespace gl {

// Id of the first button of the page (table order) whose rectangle holds the
// point strictly inside; -1 when none does. A click on an edge misses.
int HitTest(const GRAPHICGROUP& page, int x, int y);

// Number of items a choice field can really show: its count, never more than
// the texts it carries.
int ChoiceItemCount(const COMBOBOXDATA& c);

// Whether index names one of the field's items.
bool ChoiceInRange(const COMBOBOXDATA& c, int index);

// Text of a choice field when its page is built: the bound item, or the
// first item when the bound value is out of range.
std::string ChoiceBuildText(const COMBOBOXDATA& c);

// A click on a choice field: advances the field's own counter (not the bound
// value), wrapping after the last item, and stores it into the bound
// quantity. Returns the new index, or -1 for a field without items.
int ChoiceClick(COMBOBOXDATA& c);

// Text of a value field for a number.
std::string ValueText(const VALUEDATA& v, double x);

// Text of a value field for its bound quantity.
std::string ValueBuildText(const VALUEDATA& v);

}  // namespace gl
