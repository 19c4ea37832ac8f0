// gensetlab-cli: runs laboratory scenarios without a window and administers
// the account database.
//   gensetlab-cli [--data-root DIR] run SCRIPT      SCRIPT a file, or - for standard input
//   gensetlab-cli [--data-root DIR] accounts ...

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_accounts.h"
#include "store/scenario_commands.h"
#include "scenario/scenario_runner.h"

namespace {

int Usage()
{
    std::cerr << "usage: gensetlab-cli [--data-root DIR] run SCRIPT   (SCRIPT a file or - for standard input)\n"
                 "       gensetlab-cli [--data-root DIR] accounts init FILE\n"
                 "       gensetlab-cli [--data-root DIR] accounts add FILE NAME [--school S] [--rights N]\n"
                 "       gensetlab-cli [--data-root DIR] accounts passwd FILE NAME\n"
                 "       gensetlab-cli [--data-root DIR] accounts list FILE\n"
                 "       gensetlab-cli [--data-root DIR] accounts check NAME\n";
    return 2;
}

std::string ExecutableFolder(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    gl::DataRootOptions options;
    options.DataRoot = ExecutableFolder(argv[0]);
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--data-root") {
            if (i + 1 >= args.size()) return Usage();
            options.DataRoot = args[i + 1];
            options.DataRootGiven = true;
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
    if (args.empty()) return Usage();

    if (args[0] == "accounts")
        return gl::RunAccountsCommand(std::vector<std::string>(args.begin() + 1, args.end()), options);
    if (args[0] != "run" || args.size() != 2) return Usage();

    gl::Plant plant;
    gl::PrepareScenarioPlant(plant);
    gl::ScenarioRunner runner(plant, std::cout, std::cerr);
    gl::AddStoreCommands(runner, options);

    if (args[1] == "-") return runner.Run(std::cin, "-");
    std::ifstream file(args[1]);
    if (!file) {
        std::cerr << "gensetlab-cli: cannot open '" << args[1] << "'\n";
        return 2;
    }
    return runner.Run(file, args[1]);
}
