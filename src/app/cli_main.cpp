// gensetlab-cli: runs laboratory scenarios without a window.
//   gensetlab-cli run SCRIPT      SCRIPT a file, or - for standard input

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/scenario.h"

namespace {

int Usage()
{
    std::cerr << "usage: gensetlab-cli run SCRIPT   (SCRIPT a file or - for standard input)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 2 || args[0] != "run") return Usage();

    gl::Plant plant;
    gl::PrepareScenarioPlant(plant);
    gl::ScenarioRunner runner(plant, std::cout, std::cerr);

    if (args[1] == "-") return runner.Run(std::cin, "-");
    std::ifstream file(args[1]);
    if (!file) {
        std::cerr << "gensetlab-cli: cannot open '" << args[1] << "'\n";
        return 2;
    }
    return runner.Run(file, args[1]);
}
