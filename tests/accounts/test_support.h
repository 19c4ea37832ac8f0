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
    bool RefuseOverwritingRename = false;  // a rename onto an existing file is refused (550)
    std::filesystem::path TlsCertificate = {};  // non-empty: explicit TLS required, with this certificate and key
};

// A throwaway certificate for 127.0.0.1 (its own authority), made with
// openssl req -x509 in `folder`: Certificate is the file a client trusts,
// Combined holds the certificate and its key for a server.
struct TestCertificate {
    std::filesystem::path Certificate;
    std::filesystem::path Key;
    std::filesystem::path Combined;
    bool Ok = false;
};
TestCertificate MakeCertificate(const std::filesystem::path& folder);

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

// vsftpd, started on a loopback port with a throwaway configuration, serving
// a throwaway system user made for the test (useradd -m, chpasswd) and
// removed again with its home folder at the end. Only root can do that:
// Unavailable() says why the server cannot be had here, or is empty.
struct VsftpdOptions {
    bool Tls = false;            // explicit TLS required on control and data connections
    bool Chroot = true;          // the user sees its home folder as "/"
    bool RefuseRenames = false;  // RNFR and RNTO are refused
};
class Vsftpd {
public:
    static std::string Unavailable();
    Vsftpd(const std::filesystem::path& folder, VsftpdOptions options = {});
    Vsftpd(const Vsftpd&) = delete;
    Vsftpd& operator=(const Vsftpd&) = delete;
    ~Vsftpd();

    bool Running() const { return pid_ > 0; }
    std::string Problem() const { return problem_; }  // why it is not running
    int Port() const { return port_; }
    std::string Url() const;  // ftp://127.0.0.1:PORT
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    const std::filesystem::path& Home() const { return home_; }
    const std::filesystem::path& CertificateFile() const { return certificate_.Certificate; }
    std::string Log() const;
    // Gives the user's home folder and everything in it to the user.
    void GiveHomeToUser() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string user_, password_, problem_;
    std::filesystem::path home_, folder_;
    TestCertificate certificate_;
    bool userMade_ = false;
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
