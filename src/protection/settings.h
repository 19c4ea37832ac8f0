#pragma once
// The relay's setting list as data: every field of T_BHPARAM in record order
// with its store column, its name on the screen and its display precision.
// The registry names the settings from it and the settings store can map
// columns from it, so a setting is spelled in one place.

#include <span>
#include <variant>

#include "core/protection_data.h"

namespace gl {

using BhSettingMember = std::variant<bool T_BHPARAM::*, double T_BHPARAM::*, int T_BHPARAM::*>;

enum class BhSettingKind { Bool, Double, Int };

struct BhSetting {
    const char* Field;        // member name, e.g. "Stage1Current"
    const char* Column;       // store column and Chinese name, e.g. "电流I段定值"
    const char* PanelName;    // name of its widget on the screen, e.g. "DLIDZ"
    int Decimals;             // digits its value field shows; 0 for plates and choices
    BhSettingMember Member;
};

inline constexpr int kBhSettingCount = 46;

// All settings, in the order of T_BHPARAM.
std::span<const BhSetting> BhSettings();

BhSettingKind BhSettingKindOf(const BhSetting& s);

}  // namespace gl
