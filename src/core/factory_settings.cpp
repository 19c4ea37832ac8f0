#include "core/factory_settings.h"

namespace gl {

T_TSPARAM FactoryGovernorSettings()
{
    T_TSPARAM s;
    s.Kp = 2.0;
    s.Ti = 0.5;
    s.Td = 0.0;
    s.RatedSpeed = 1500.0;
    s.AngleCompensation = 0.0;
    s.RunMode = 1;       // closed loop
    s.ControlMode = 0;   // local
    return s;
}

T_LCPARAM FactoryExcitationSettings()
{
    T_LCPARAM s;
    return s;
}

T_TQPARAM FactorySynchronizerSettings()
{
    T_TQPARAM s;
    return s;
}

T_BHPARAM FactoryProtectionSettings()
{
    T_BHPARAM s;
    return s;
}

void ApplyFactorySettings(Plant& p)
{
    p.TsParam = FactoryGovernorSettings();
    p.LcParam = FactoryExcitationSettings();
    p.TqParam = FactorySynchronizerSettings();
    p.BhParam = FactoryProtectionSettings();
}

void ApplyZeroSettings(Plant& p)
{
    p.TsParam = T_TSPARAM{};
    p.LcParam = T_LCPARAM{};
    p.TqParam = T_TQPARAM{};
    p.BhParam = T_BHPARAM{};
}

}  // namespace gl
