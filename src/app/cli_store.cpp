#include "app/cli_commands.h"

#include "app/scenario.h"

namespace gl {

// placeholder until the store layer lands
void AddStoreCommands(ScenarioRunner&, const CliOptions&) {}

}  // namespace gl
