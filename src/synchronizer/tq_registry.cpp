#include "core/registry_all.h"

namespace gl {

void RegisterSynchronizerQuantities(QuantityRegistry& r, Plant& p)
{
    r.Add("T_TQRUNDATA.Running", p.TqRun.Running);
    r.Add("T_TQRUNDATA.UG", p.TqRun.UG);
    r.Add("T_TQRUNDATA.FG", p.TqRun.FG);
}

}  // namespace gl
