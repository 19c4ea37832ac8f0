#pragma once
// The relay's settings as data: every field of T_BHPARAM with its store
// column, the name of its widget on the screen, its display precision and
// its factory value.

#include "core/protection_data.h"
#include "core/setting_field.h"

namespace gl {

using BhSetting = SettingField<T_BHPARAM>;
using BhSettingKind = SettingKind;

inline constexpr int kBhSettingCount = 46;

// All settings, in the order of the store's columns.
SettingsTable<T_BHPARAM> BhSettings();

inline BhSettingKind BhSettingKindOf(const BhSetting& s) { return KindOf(s); }

}  // namespace gl
