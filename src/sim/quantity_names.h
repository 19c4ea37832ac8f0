#pragma once
// One registry over the whole plant state.

#include "core/plant_state.h"
#include "core/registry.h"

namespace gl {

// Names every quantity of p; the registry points into p and lives no longer.
QuantityRegistry BuildRegistry(Plant& p);

// Per-unit registrations, each in its unit's directory.
void RegisterCoreQuantities(QuantityRegistry& r, Plant& p);
void RegisterPlantQuantities(QuantityRegistry& r, Plant& p);
void RegisterGovernorQuantities(QuantityRegistry& r, Plant& p);
void RegisterExcitationQuantities(QuantityRegistry& r, Plant& p);
void RegisterSynchronizerQuantities(QuantityRegistry& r, Plant& p);
void RegisterProtectionQuantities(QuantityRegistry& r, Plant& p);
void RegisterDeskQuantities(QuantityRegistry& r, Plant& p);
void RegisterWaveQuantities(QuantityRegistry& r, Plant& p);

}  // namespace gl
