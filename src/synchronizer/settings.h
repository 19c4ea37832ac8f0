#pragma once
// The synchronizer's settings as data: every field of T_TQPARAM with its
// store column, the widget that edits it, its decimals and its factory value.

#include "core/setting_field.h"
#include "core/synchronizer_data.h"

namespace gl {

using TqSetting = SettingField<T_TQPARAM>;

// All settings, in the order of the store's columns.
SettingsTable<T_TQPARAM> TqSettings();

}  // namespace gl
