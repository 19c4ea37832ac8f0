/*
 * Enters the regulator's running state and control signal in the registry by name.
 */
#include "core/registry_all.h"

namespace gl {

void RegisterExcitationQuantities(QuantityRegistry& r, Plant& p)
{
    r.Add("T_LCRUNDATA.Running", p.LcRun.Running);
    r.Add("T_LCRUNDATA.ControlSignal", p.LcRun.ControlSignal);
}

}  // namespace gl
