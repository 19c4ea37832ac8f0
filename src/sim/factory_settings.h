#pragma once
// The laboratory's factory settings of the four devices: what a new settings
// store is created with and what the scenario runner starts from.

#include "core/plant_state.h"

namespace gl {

T_TSPARAM FactoryGovernorSettings();
T_LCPARAM FactoryExcitationSettings();
T_TQPARAM FactorySynchronizerSettings();
T_BHPARAM FactoryProtectionSettings();

void ApplyFactorySettings(Plant& p);
// Every device setting 0 / false: the state an empty store leaves.
void ApplyZeroSettings(Plant& p);

}  // namespace gl
