#pragma once
// Excitation regulator control: four channels, tracking, anti-stick, one-key start, field suppression.

#include "core/plant_state.h"

namespace gl {

void ExcitationSlowTask(Plant& p);
void ExcitationFastTask(Plant& p);

}  // namespace gl
