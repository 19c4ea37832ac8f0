#pragma once
// Page tables of the protection relay's screen: twelve pages of pictures,
// value fields, choice fields and touch buttons bound into one Plant. Built
// once when the window is created; the tables point into p and must not
// outlive it.

#include "core/plant_state.h"
#include "screen/widgets.h"
#include "protection/pages.h"

namespace gl {

struct BhButtonRow {
    int Page;
    BUTTONDATA Button;
};
// Every touch button of the screen with its page, in table order.
extern const BhButtonRow kBhButtons[kBhButtonCount];
// Page carrying button id, or -1 for an id the screen does not have.
int BhButtonPage(int id);

ScreenTables BuildBhTables(Plant& p);

}  // namespace gl
