#pragma once
// Page tables of the protection relay's screen: twelve pages of pictures,
// value fields, choice fields and touch buttons bound into one Plant. Built
// once when the window is created; the tables point into p and must not
// outlive it.

#include "core/plant_state.h"
#include "panel/panel_data.h"

namespace gl {

ScreenTables BuildBhTables(Plant& p);

}  // namespace gl
