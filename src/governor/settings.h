#pragma once
// The governor's settings as data: every field of T_TSPARAM with its store
// column, the widget that edits it, its decimals and its factory value.

#include "core/governor_data.h"
#include "core/setting_field.h"

namespace gl {

using TsSetting = SettingField<T_TSPARAM>;

// All settings, in the order of the store's columns.
SettingsTable<T_TSPARAM> TsSettings();

}  // namespace gl
