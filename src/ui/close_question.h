#pragma once
// The question the main window asks when it closes: "是否保存装置定值参数?"
// Yes writes the four devices' settings into their stores (each store whole
// or not at all; a store that fails is named in an error box, the others
// are still written); No writes nothing. The window closes either way.

#include <QCoreApplication>
#include <QString>
#include <filesystem>

#include "core/plant_state.h"
#include "store/settings_store.h"

class QWidget;

namespace gl {

inline constexpr const char* kCloseQuestion = QT_TRANSLATE_NOOP("gl::CloseQuestion", "是否保存装置定值参数?");

enum class CloseAnswer {
    NotSaved,     // No: the stores are as they were
    Saved,        // Yes: all four stores hold the present settings
    SaveFailed,   // Yes, and at least one store could not be written (the error box was shown)
};

// Asks, saves on Yes, shows the error box on a failed save.
CloseAnswer AskSaveOnClose(QWidget* parent, const Plant& p, const std::filesystem::path& root);

// The text of the error box for a save that did not succeed.
QString SaveFailureText(const SettingsStoreResult& result);

}  // namespace gl
