#pragma once
// gensetlab-cli's records commands, for a teacher's scripts: the data
// records and wave records of the installation's records destination (the
// records server, or the local files). The command line has no login and
// sees every account's records.

#include <string>
#include <vector>

#include "store/scenario_commands.h"

namespace gl {

// "records ..." (args after the word "records"); returns the exit code.
int RunRecordsCommand(const std::vector<std::string>& args, const DataRootOptions& options);

}  // namespace gl
