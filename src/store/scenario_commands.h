#pragma once
// The scenario commands that reach beyond the model: the settings stores,
// the data records and the wave files written on 1QF closes.

#include <string>

namespace gl {

class ScenarioRunner;

struct DataRootOptions {
    std::string DataRoot;        // --data-root, or the executable's folder
    bool DataRootGiven = false;  // wave files are written only when it was given
};

// Adds "settings load", "settings save", "record" and the wave-file writer on
// 1QF closes to a scenario runner.
void AddStoreCommands(ScenarioRunner& runner, const DataRootOptions& options);

}  // namespace gl
