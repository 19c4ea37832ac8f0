#pragma once
// The page tables of a device screen as plain text, one line a widget, with
// every field a page's look and behaviour depend on: texts, rectangles, ids,
// tags, bindings (by their registry names), decimals, fonts, colours and
// flags. The golden files under tests/screen/golden/ hold these dumps, so a
// change to a table shows as a line diff in review.

#include <functional>
#include <string>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl::test {

// How a button's press is seen from outside: the page shown after pressing
// it on its own page of a fresh plant.
using PageAfterPress = std::function<int(int page, int id)>;

// The dump of t, whose bindings point into p.
std::string DumpTables(const ScreenTables& t, Plant& p, const PageAfterPress& pageAfterPress);

}  // namespace gl::test
