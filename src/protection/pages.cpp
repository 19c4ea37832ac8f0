/*
 * Switches the relay's page, ignoring numbers outside 0 to 11.
 */
#include "protection/pages.h"

namespace gl {

void BhGoToPage(Plant& p, int n)
{
    if (n < 0 || n >= kBhPageCount) return;
    p.BhScreen.Page = n;
}

}  // namespace gl
