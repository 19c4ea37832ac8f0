// gensetlab-cli: runs laboratory scenarios without a window and administers
// the account database.
//   gensetlab-cli [--data-root DIR] run SCRIPT      SCRIPT a file, or - for standard input
//   gensetlab-cli [--data-root DIR] accounts ...
//   gensetlab-cli [--data-root DIR] wave export|info ...
//   gensetlab-cli [--data-root DIR] records ...
//   gensetlab-cli --help | --version

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli_accounts.h"
#include "app/cli_wave.h"
#include "app/cli_records.h"
#include "store/data_folders.h"
#include "store/scenario_commands.h"
#include "scenario/scenario_runner.h"

namespace {

constexpr const char* kUsage =
    "usage: gensetlab-cli [--data-root DIR] run SCRIPT   (SCRIPT a file or - for standard input)\n"
    "       gensetlab-cli [--data-root DIR] accounts init FILE\n"
    "       gensetlab-cli [--data-root DIR] accounts add FILE NAME [--school S] [--rights N]\n"
    "       gensetlab-cli [--data-root DIR] accounts passwd FILE NAME\n"
    "       gensetlab-cli [--data-root DIR] accounts list FILE\n"
    "       gensetlab-cli [--data-root DIR] accounts check NAME\n"
    "       gensetlab-cli [--data-root DIR] wave export FILE.txt [OUTDIR]\n"
    "       gensetlab-cli wave info FILE.txt\n";

int Usage()
{
    std::cerr << kUsage;
    return 2;
}

// A first word that is neither a command nor an option: named, with the
// nearest known one, before the usage.
int UnknownCommand(const std::string& word)
{
    const bool option = word.starts_with("-");
    const std::vector<std::string> known =
        option ? std::vector<std::string>{"--data-root", "--help", "--version"} : std::vector<std::string>{"run", "accounts", "wave", "records"};
    std::cerr << "gensetlab-cli: unknown " << (option ? "option " : "command ") << gl::QuotedWord(word)
              << gl::DidYouMean(word, known) << '\n';
    return Usage();
}

std::string ExecutableFolder(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

// A script file or standard input as a stream, read a block at a time as
// the runner asks for it. A read error is thrown with its errno, and the
// runner names it with the line it fell on.
class FdBuffer : public std::streambuf {
public:
    explicit FdBuffer(int fd) : fd_(fd) {}

protected:
    int_type underflow() override
    {
        for (;;) {
            const ssize_t n = ::read(fd_, block_, sizeof block_);
            if (n > 0) {
                setg(block_, block_, block_ + n);
                return traits_type::to_int_type(block_[0]);
            }
            if (n == 0) return traits_type::eof();
            if (errno != EINTR) throw std::system_error(errno, std::generic_category());
        }
    }

private:
    int fd_;
    char block_[1 << 16];
};

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd > STDIN_FILENO) ::close(fd);
    }
};

// The folder --data-root names must be there already: nothing is created
// for a mistyped one.
std::optional<std::string> DataRootProblem(const std::string& root)
{
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0) {
        if (errno == ENOENT) return "--data-root 指定的文件夹不存在：" + root;
        return "无法访问 --data-root 指定的文件夹 " + root + "：" + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) return "--data-root 指定的不是文件夹：" + root;
    if (::access(root.c_str(), R_OK | X_OK) != 0)
        return "无法访问 --data-root 指定的文件夹 " + root + "：" + std::strerror(errno);
    return std::nullopt;
}

int RunScenario(const std::string& path, const gl::DataRootOptions& options)
{
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "gensetlab-cli: cannot open '" << path << "': " << std::strerror(errno) << '\n';
        return gl::kScenarioMalformed;
    }
    FdCloser closer{fd};
    auto buffer = std::make_unique<FdBuffer>(fd);
    // A script that cannot be read at all (a folder, a device that refuses)
    // is named as such; a later failure by its line.
    try {
        buffer->sgetc();
    } catch (const std::system_error& e) {
        std::cerr << "gensetlab-cli: cannot read " << (standardInput ? "standard input" : "'" + path + "'") << ": "
                  << std::strerror(e.code().value()) << '\n';
        return gl::kScenarioMalformed;
    }
    gl::Plant plant;
    gl::PrepareScenarioPlant(plant);
    gl::ScenarioRunner runner(plant, std::cout, std::cerr);
    gl::AddStoreCommands(runner, options);
    std::istream script(buffer.get());
    return runner.Run(script, path);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    gl::DataRootOptions options;
    options.DataRoot = gl::RunsInstalled() ? gl::UserDataFolder().toStdString() : ExecutableFolder(argv[0]);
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

    if (args[0] == "--help" || args[0] == "-h" || (args[0] == "run" && args.size() == 2 && args[1] == "--help")) {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "gensetlab-cli " << GENSETLAB_VERSION << '\n';
        return 0;
    }
    if (args[0] != "accounts" && args[0] != "run" && args[0] != "wave" && args[0] != "records") return UnknownCommand(args[0]);

    if (options.DataRootGiven) {
        if (auto problem = DataRootProblem(options.DataRoot)) {
            std::cerr << "gensetlab-cli: " << *problem << '\n';
            return 2;
        }
    }
    if (args[0] == "accounts")
        return gl::RunAccountsCommand(std::vector<std::string>(args.begin() + 1, args.end()), options);
    if (args[0] == "wave")
        return gl::RunWaveCommand(std::vector<std::string>(args.begin() + 1, args.end()), options, std::cout, std::cerr);
    if (args[0] == "records")
        return gl::RunRecordsCommand(std::vector<std::string>(args.begin() + 1, args.end()), options);
    if (args.size() != 2) return Usage();
    return RunScenario(args[1], options);
}
