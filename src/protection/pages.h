#pragma once
// The pages of the protection relay's screen and the page switch itself.
// The relay measures nothing and raises no indication, so the page switch is
// all its screen changes in the plant.

#include "core/plant_state.h"

namespace gl {

inline constexpr int kBhPageCount = 12;     // 0 main .. 11 SOE report

// Named pages of the screen.
enum BhPage : int {
    kBhMainPage = 0,
    kBhSettingsMenuPage = 1,
    kBhCurrentPlatesPage = 2,
    kBhOverloadPlatesPage = 3,
    kBhOtherPlatesPage = 4,
    kBhCurrentSetpointsPage = 5,
    kBhOverloadSetpointsPage = 6,
    kBhRecloseSetpointsPage = 7,
    kBhOtherSetpointsPage = 8,
    kBhPrimaryValuesPage = 9,
    kBhProtectionReportPage = 10,
    kBhSoeReportPage = 11,
};

// Shows page n; a page number the screen does not have leaves the screen as it is.
void BhGoToPage(Plant& p, int n);

}  // namespace gl
