#pragma once
// gensetlab-cli's account administration commands.

#include <string>
#include <vector>

#include "store/scenario_commands.h"

namespace gl {

// "accounts ..." (args after the word "accounts"); returns the exit code.
int RunAccountsCommand(const std::vector<std::string>& args, const DataRootOptions& options);

}  // namespace gl
