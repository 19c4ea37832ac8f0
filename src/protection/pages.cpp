#include "protection/pages.h"

#include <array>

namespace gl {

namespace {

// Indexed by button id. The primary-value page goes back to the main page;
// the report pages go back to the settings menu they are reached from.
constexpr std::array<int, kBhButtonCount> kButtonTarget{
    kBhPrimaryValuesPage,        // 0 "一次值"
    -1,                          // 1 "复归": the relay has nothing to reset
    kBhSettingsMenuPage,         // 2 "定值"
    kBhMainPage,                 // 3 "功能返回"
    kBhCurrentPlatesPage,        // 4 "电流保护压板"
    kBhOverloadPlatesPage,       // 5 "过负荷压板"
    kBhOtherPlatesPage,          // 6 "其他护压板"
    kBhCurrentSetpointsPage,     // 7 "电流保护定值"
    kBhOverloadSetpointsPage,    // 8 "过负荷定值"
    kBhRecloseSetpointsPage,     // 9 "重合定值"
    kBhOtherSetpointsPage,       // 10 "其他保护定值"
    kBhProtectionReportPage,     // 11 "保护报告"
    kBhSoeReportPage,            // 12 "SOE报告"
    kBhSettingsMenuPage,         // 13 return from the overcurrent plates
    kBhSettingsMenuPage,         // 14 return from the overload plates
    kBhSettingsMenuPage,         // 15 return from the other plates
    kBhSettingsMenuPage,         // 16 return from the overcurrent set-points
    kBhSettingsMenuPage,         // 17 return from the overload set-points
    kBhSettingsMenuPage,         // 18 return from the reclosing set-points
    kBhSettingsMenuPage,         // 19 return from the other set-points
    kBhMainPage,                 // 20 return from the primary values
    kBhSettingsMenuPage,         // 21 return from the protection report
    kBhSettingsMenuPage,         // 22 return from the SOE report
};

}  // namespace

int BhButtonTargetPage(int id)
{
    if (id < 0 || id >= kBhButtonCount) return -1;
    return kButtonTarget[static_cast<std::size_t>(id)];
}

void BhGoToPage(Plant& p, int n)
{
    if (n < 0 || n >= kBhPageCount) return;
    p.BhScreen.Page = n;
}

}  // namespace gl
