#include "plant/linepowercalu.h"

namespace gl {

// placeholders until the unit lands
void IslandPowerFlow(Plant&, PHASOR) {}
void GridPowerFlow(Plant&, PHASOR) {}

}  // namespace gl
