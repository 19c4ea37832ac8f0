#pragma once
// Page tables of the protection relay's screen: twelve pages of pictures,
// value fields, choice fields and touch buttons bound into one Plant. Built
// once when the window is created; the tables point into p and must not
// outlive it.

#include <span>

#include "core/plant_state.h"
#include "screen/widgets.h"
#include "protection/pages.h"

namespace gl {

// The touch buttons, by the id their press hands to the actions.
enum BhButton : int {
    kBhToPrimaryValues = 0,         // "一次值"
    kBhReset = 1,                   // "复归": the relay has nothing to reset
    kBhToSettingsMenu = 2,          // "定值"
    kBhSettingsMenuBack = 3,        // "功能返回"
    kBhToCurrentPlates = 4,         // "电流保护压板"
    kBhToOverloadPlates = 5,        // "过负荷压板"
    kBhToOtherPlates = 6,           // "其他护压板"
    kBhToCurrentSetpoints = 7,      // "电流保护定值"
    kBhToOverloadSetpoints = 8,     // "过负荷定值"
    kBhToRecloseSetpoints = 9,      // "重合定值"
    kBhToOtherSetpoints = 10,       // "其他保护定值"
    kBhToProtectionReport = 11,     // "保护报告"
    kBhToSoeReport = 12,            // "SOE报告"
    kBhCurrentPlatesBack = 13,      // "电流压板返回"
    kBhOverloadPlatesBack = 14,     // "过负荷压板返回"
    kBhOtherPlatesBack = 15,        // "其他压板返回"
    kBhCurrentSetpointsBack = 16,   // "电流定值返回"
    kBhOverloadSetpointsBack = 17,  // "过负荷定值返回"
    kBhRecloseSetpointsBack = 18,   // "重合闸定值返回"
    kBhOtherSetpointsBack = 19,     // "其他定值返回"
    kBhPrimaryValuesBack = 20,      // "其他定值返回" on the primary-value page
    kBhProtectionReportBack = 21,   // "其他定值返回" on the protection report
    kBhSoeReportBack = 22,          // "SOE返回"
};
inline constexpr int kBhButtonCount = 23;

// Every touch button of the screen with its page and the page it shows, in
// table order. The primary-value page goes back to the main page, the report
// pages back to the settings menu they are reached from.
std::span<const ButtonRow> BhButtonRows();
// Page carrying button id, or -1 for an id the screen does not have.
int BhButtonPage(int id);
// Page that button id leads to; -1 for a button without an action ("复归")
// and for an id the screen does not have.
int BhButtonTargetPage(int id);

ScreenTables BuildBhTables(Plant& p);

}  // namespace gl
