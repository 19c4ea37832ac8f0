/*
 * Builds each device's settings from its own table and can overwrite all four parameter structures
 * of a plant with factory or zero values.
 */
#include "sim/factory_settings.h"

#include "excitation/settings.h"
#include "governor/settings.h"
#include "protection/settings.h"
#include "synchronizer/settings.h"

namespace gl {

// The values and why they were chosen are in each device's settings table.
T_TSPARAM FactoryGovernorSettings() { return FactoryValues(TsSettings()); }
T_LCPARAM FactoryExcitationSettings() { return FactoryValues(LcSettings()); }
T_TQPARAM FactorySynchronizerSettings() { return FactoryValues(TqSettings()); }
T_BHPARAM FactoryProtectionSettings() { return FactoryValues(BhSettings()); }

// Replaces whole structures, so earlier edits to settings are lost. Run data and screen pages stay
// as they are.
void ApplyFactorySettings(Plant& p)
{
    p.TsParam = FactoryGovernorSettings();
    p.LcParam = FactoryExcitationSettings();
    p.TqParam = FactorySynchronizerSettings();
    p.BhParam = FactoryProtectionSettings();
}

// Relies on the parameter structures having no non-zero default member initialisers, as the empty
// braces would apply those.
void ApplyZeroSettings(Plant& p)
{
    p.TsParam = T_TSPARAM{};
    p.LcParam = T_LCPARAM{};
    p.TqParam = T_TQPARAM{};
    p.BhParam = T_BHPARAM{};
}

}  // namespace gl
