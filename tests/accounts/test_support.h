#pragma once
// Fixtures of the account tests: a private folder per test (also used as the
// temporary folder, so leftovers are visible), a real FTP server on a free
// local port, and a way to run gensetlab-cli with a given standard input.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gl::test {

// A fresh folder removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets (or, with no value, unsets) an environment variable for the life of
// the object.
class EnvOverride {
public:
    EnvOverride(std::string name, const std::string* value);
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;
    ~EnvOverride();

private:
    std::string name_;
    std::string saved_;
    bool had_ = false;
};

// Points TMPDIR at a folder (created if missing) for the life of the object.
class TempDirOverride {
public:
    explicit TempDirOverride(const std::filesystem::path& folder);

private:
    std::string value_;
    EnvOverride env_;
};

// Points XDG_RUNTIME_DIR at a folder created with `mode` (a private runtime
// folder is 0700), or unsets it when `folder` is empty.
class RuntimeDirOverride {
public:
    explicit RuntimeDirOverride(const std::filesystem::path& folder, unsigned mode = 0700);

private:
    std::string value_;
    EnvOverride env_;
};

// Names of the files in a folder (not recursive).
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& bytes);

// A local port nobody listens on right now.
int FreePort();

// How the test server misbehaves, if at all.
struct FtpServerOptions {
    int SendBytesPerSecond = 0;  // >0: the data connection is throttled to this
    bool NoSize = false;         // SIZE is refused: no file size is known in advance
    int ClobberRenames = 0;      // the first N renames onto a file are undone right after, as a stale upload would
};

// pyftpdlib serving `root` to one account, started on construction and
// stopped on destruction.
class FtpServer {
public:
    FtpServer(std::filesystem::path root, std::string user, std::string password, bool writable = true,
              FtpServerOptions options = {});
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;
    ~FtpServer();

    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    std::string Url() const;  // ftp://127.0.0.1:PORT

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

struct ProcessResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs a program with arguments (no shell), feeding `input` to its standard input.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input);

// Starts a program in the background with `input` on its standard input and
// its output discarded; the caller waits for (or kills) the pid.
pid_t StartProcess(const std::vector<std::string>& argv, const std::string& input);

}  // namespace gl::test
