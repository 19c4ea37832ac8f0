#pragma once
// The operating system's local time as the plant's clock record.

#include "core/plant_state.h"

namespace gl {

// Numeric fields only; the texts are the simulation core's to format.
DATETIME LocalClockNow();

}  // namespace gl
