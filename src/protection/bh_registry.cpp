/*
 * Registers the relay's current page number as a named quantity.
 */
#include "core/registry_all.h"

namespace gl {

void RegisterProtectionQuantities(QuantityRegistry& r, Plant& p)
{
    r.Add("BhScreen.Page", p.BhScreen.Page);
}

}  // namespace gl
