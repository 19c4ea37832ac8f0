#pragma once
// Page tables of the excitation regulator's screen: seven pages (main page,
// parameter menu, five setting pages) with their buttons, value and choice
// fields, plates and the clock of the main page, bound into the plant state.

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr int kLcPageCount = 7;

// The tables point into p, which must outlive them.
ScreenTables BuildLcTables(Plant& p);

// The page that carries button id, or -1 for no such button.
int LcButtonPage(int id);

}  // namespace gl
