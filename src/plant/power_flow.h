#pragma once
// Power flows of island operation (mode 2) and parallel operation (mode 4).

#include "core/plant_state.h"

namespace gl {

void IslandPowerFlow(Plant& p, PHASOR z);
void GridPowerFlow(Plant& p, PHASOR z);

}  // namespace gl
