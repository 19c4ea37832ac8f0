#pragma once
// The excitation regulator's settings as data: every field of T_LCPARAM with
// its store column, the widget that edits it, its decimals and its factory
// value.

#include "core/excitation_data.h"
#include "core/setting_field.h"

namespace gl {

using LcSetting = SettingField<T_LCPARAM>;

// All settings, in the order of the store's columns.
SettingsTable<T_LCPARAM> LcSettings();

}  // namespace gl
