#pragma once
// gensetlab-cli's wave record commands:
//   wave export FILE.txt [OUTDIR]   the text record as a COMTRADE pair (.cfg, .dat)
//                                   in OUTDIR (default: beside FILE), with the
//                                   station and device names of the data root
//   wave info FILE                  points per channel and each channel's peak

#include <ostream>
#include <string>
#include <vector>

#include "store/scenario_commands.h"

namespace gl {

// "wave ..." (args after the word "wave"); returns the exit code.
int RunWaveCommand(const std::vector<std::string>& args, const DataRootOptions& options, std::ostream& out,
                   std::ostream& err);

}  // namespace gl
