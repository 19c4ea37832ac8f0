#include "app/cli_commands.h"

#include <iostream>

namespace gl {

// placeholder until the account source lands
int RunAccountsCommand(const std::vector<std::string>&, const CliOptions&)
{
    std::cerr << "gensetlab-cli: accounts: not available\n";
    return 2;
}

}  // namespace gl
