#pragma once
// The parts of gensetlab-cli that reach beyond the model: the store commands
// of a scenario (settings stores, data records, wave files) and the account
// administration commands.

#include <string>
#include <vector>

namespace gl {

class ScenarioRunner;

struct CliOptions {
    std::string DataRoot;        // --data-root, or the executable's folder
    bool DataRootGiven = false;  // wave files are written only when it was given
};

// Adds "settings load", "settings save", "record" and the wave-file writer on
// 1QF closes to a scenario runner.
void AddStoreCommands(ScenarioRunner& runner, const CliOptions& options);

// "accounts ..." (args after the word "accounts"); returns the exit code.
int RunAccountsCommand(const std::vector<std::string>& args, const CliOptions& options);

}  // namespace gl
