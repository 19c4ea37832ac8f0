/*
 * Builds the surroundings the account tests run in: scratch folders, environment overrides, child
 * processes and two real FTP servers on loopback ports. Fixtures set things up in their
 * constructor and undo them in their destructor. Both servers start the same way: FreePort picks a
 * port, fork and exec launch the program, and a loop polls until it accepts connections, with up
 * to three tries. A server that does not come up leaves pid_ at -1, which callers see through
 * Running(). Environment variables and the SIGPIPE setting belong to the whole process, so they
 * reach beyond the object or call that changes them.
 */
#include "test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace gl::test {

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards. The parent comes from TMPDIR, so a ScratchDir made while a
    // TempDirOverride is alive lands inside that folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "gensetlab-accounts-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EnvOverride::EnvOverride(std::string name, const std::string* value) : name_(std::move(name))
{
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // tells a variable that was set to an empty string from one that was not set at all.
    if (const char* old = std::getenv(name_.c_str())) {
        saved_ = old;
        had_ = true;
    }
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

EnvOverride::~EnvOverride()
{
    // Overrides of the same variable must end in reverse order of creation, as scoped locals do.
    // If the outer one ended first, the inner one would then put the outer one's value back for
    // good.
    if (had_)
        ::setenv(name_.c_str(), saved_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

namespace {

std::string Created(const std::filesystem::path& folder, unsigned mode)
{
    // An empty path touches nothing on disk; RuntimeDirOverride passes one when the variable is to
    // be unset.
    if (folder.empty()) return {};
    // The umask limits the mode of a newly created folder, and an existing folder keeps its own,
    // so the exact mode is set by a separate chmod.
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), mode);
    return folder.string();
}

}  // namespace

// value_ is declared before env_ in the class and so is initialised first; swapping the two
// members would hand env_ the address of a string not yet built.
TempDirOverride::TempDirOverride(const std::filesystem::path& folder)
    : value_(Created(folder, 0700)), env_("TMPDIR", &value_)
{
}

RuntimeDirOverride::RuntimeDirOverride(const std::filesystem::path& folder, unsigned mode)
    : value_(Created(folder, mode)), env_("XDG_RUNTIME_DIR", folder.empty() ? nullptr : &value_)
{
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting lets tests compare the result with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string. The start-up loop of FtpServer relies
    // on this while the log does not exist yet.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname reads the choice back. The socket is closed
    // before returning, so the port is only free at that moment and the server constructors retry
    // with another one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

namespace {

// Shows only that something listens on the port, not which process it is. Each probe is a real
// connection, so the server sees a short session without a login.
bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

FtpServer::FtpServer(std::filesystem::path root, std::string user, std::string password, bool writable,
                     FtpServerOptions options)
{
    std::filesystem::create_directories(root);
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
        port_ = FreePort();
        // The log lies beside the served folder, not in it, so clients do not find it in listings.
        const std::filesystem::path log = root.parent_path() / ("ftpd-" + std::to_string(port_) + ".log");
        std::vector<std::string> args = {"/usr/bin/python3", std::string(GENSETLAB_SOURCE_DIR) + "/tests/accounts/ftpd.py",
                                         "--port", std::to_string(port_), "--user", user, "--password", password,
                                         "--root", root.string()};
        if (writable) args.push_back("--writable");
        if (options.SendBytesPerSecond > 0)
            args.insert(args.end(), {"--send-limit", std::to_string(options.SendBytesPerSecond)});
        if (options.NoSize) args.push_back("--no-size");
        if (options.ClobberRenames > 0)
            args.insert(args.end(), {"--clobber-renames", std::to_string(options.ClobberRenames)});
        if (options.RefuseOverwritingRename) args.push_back("--refuse-overwriting-rename");
        if (!options.TlsCertificate.empty()) args.insert(args.end(), {"--tls-cert", options.TlsCertificate.string()});
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            std::vector<char*> argv;
            // execv needs a null-terminated array of writable pointers. They point into args,
            // which must stay unchanged until the call; 127 is reached only if execv fails.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it died (port taken?): try another port
            // Another program may have taken the port in between: the server
            // is ours once it has logged its own pid as listening.
            const std::string banner = "127.0.0.1:" + std::to_string(port_) + ", pid=" + std::to_string(pid);
            if (ReadAll(log).find(banner) != std::string::npos && Accepts(port_)) {
                // Setting pid_ is what marks success: it ends the attempts, makes Running() true
                // and leaves the process for the destructor to stop.
                pid_ = pid;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid_ <= 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

FtpServer::~FtpServer()
{
    // With pid_ still -1, kill would signal every process this user may signal, and waitpid would
    // reap an arbitrary child.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::string FtpServer::Url() const { return "ftp://127.0.0.1:" + std::to_string(port_); }

TestCertificate MakeCertificate(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    TestCertificate c;
    c.Certificate = folder / "cert.pem";
    c.Key = folder / "key.pem";
    c.Combined = folder / "server.pem";
    // -nodes leaves the key without a passphrase, so a server can load it unattended. The
    // subjectAltName entry is there because clients connect to an IP address, which is checked
    // against IP entries.
    const ProcessResult made =
        RunProcess({"/usr/bin/openssl", "req", "-x509", "-nodes", "-newkey", "rsa:2048", "-days", "1", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", c.Key.string(), "-out",
                    c.Certificate.string()},
                   "");
    // On failure the three paths are filled in but Combined is not written, so callers must look
    // at Ok first.
    if (made.ExitCode != 0) return c;
    WriteAll(c.Combined, ReadAll(c.Certificate) + ReadAll(c.Key));
    ::chmod(c.Key.c_str(), 0600);
    ::chmod(c.Combined.c_str(), 0600);
    c.Ok = true;
    return c;
}

namespace {

constexpr const char* kVsftpd = "/usr/sbin/vsftpd";

std::string RandomText(int length)
{
    static const char letters[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::string out;
    std::ifstream random("/dev/urandom", std::ios::binary);
    // The alphabet has 32 characters (sizeof counts the closing zero too), and 256 is a multiple
    // of 32, so each is equally likely. Byte 200 gives 200 % 32 = 8, the letter i.
    for (int i = 0; i < length; ++i) out += letters[static_cast<unsigned char>(random.get()) % (sizeof letters - 1)];
    return out;
}

}  // namespace

std::string Vsftpd::Unavailable()
{
    if (::geteuid() != 0) return "vsftpd logs in system users; making a throwaway one needs root";
    if (::access(kVsftpd, X_OK) != 0) return "vsftpd is not installed (scripts/install-deps installs it)";
    if (::access("/usr/sbin/useradd", X_OK) != 0) return "useradd is missing";
    return {};
}

Vsftpd::Vsftpd(const std::filesystem::path& folder, VsftpdOptions options) : folder_(folder)
{
    // Returning here leaves pid_ at -1 and userMade_ false, so the destructor has nothing to undo.
    if (problem_ = Unavailable(); !problem_.empty()) return;
    std::filesystem::create_directories(folder_ / "empty");
    ::chmod((folder_ / "empty").c_str(), 0755);
    // Neither value can contain a colon or a newline, which would break the user:password line
    // given to chpasswd below.
    user_ = "glftp" + RandomText(8);
    password_ = "pw-" + RandomText(12);
    home_ = "/home/" + user_;
    const ProcessResult add = RunProcess({"/usr/sbin/useradd", "-m", "-s", "/bin/sh", user_}, "");
    if (add.ExitCode != 0) {
        problem_ = "useradd failed: " + add.Err;
        return;
    }
    // Set as soon as the account exists, so the destructor removes it even when a later step gives
    // up.
    userMade_ = true;
    const ProcessResult pass = RunProcess({"/usr/sbin/chpasswd"}, user_ + ":" + password_ + "\n");
    if (pass.ExitCode != 0) {
        problem_ = "chpasswd failed: " + pass.Err;
        return;
    }
    if (options.Tls) {
        certificate_ = MakeCertificate(folder_ / "tls");
        if (!certificate_.Ok) {
            problem_ = "openssl req failed";
            return;
        }
    }
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
        port_ = FreePort();
        const std::filesystem::path conf = folder_ / ("vsftpd-" + std::to_string(port_) + ".conf");
        // background=NO keeps the server in the forked process, so the pid from fork stays the one
        // to watch and to stop. log_ftp_protocol records the FTP commands that Log() returns.
        std::string text =
            "listen=YES\nlisten_ipv6=NO\nbackground=NO\nlisten_address=127.0.0.1\n"
            "listen_port=" + std::to_string(port_) + "\n"
            "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=077\n"
            "seccomp_sandbox=NO\nsecure_chroot_dir=" + (folder_ / "empty").string() + "\n"
            "pam_service_name=vsftpd\nconnect_from_port_20=NO\npasv_enable=YES\nport_enable=YES\n"
            "xferlog_enable=YES\nlog_ftp_protocol=YES\nvsftpd_log_file=" + (folder_ / "vsftpd.log").string() + "\n";
        // The home folder is writable by its user, and vsftpd refuses a login into a writable root
        // unless allow_writeable_chroot is set.
        if (options.Chroot) text += "chroot_local_user=YES\nallow_writeable_chroot=YES\n";
        if (options.RefuseRenames) text += "cmds_denied=RNFR,RNTO\n";
        // require_ssl_reuse=NO accepts data connections that do not resume the TLS session of the
        // control connection.
        if (options.Tls)
            text += "ssl_enable=YES\nrsa_cert_file=" + certificate_.Certificate.string() +
                    "\nrsa_private_key_file=" + certificate_.Key.string() +
                    "\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\nrequire_ssl_reuse=NO\n"
                    "ssl_ciphers=HIGH\n";
        WriteAll(conf, text);
        ::chmod(conf.c_str(), 0600);
        const pid_t pid = ::fork();
        // setsid also makes the child leader of a new process group whose id is its pid, which is
        // why the kill calls on -pid reach the server and its sessions together.
        if (pid == 0) {
            ::setsid();  // its session processes go with it
            const int out = ::open((folder_ / "vsftpd.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            std::string program = kVsftpd, config = conf.string();
            char* argv[] = {program.data(), config.data(), nullptr};
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // port taken: another try
            if (Accepts(port_)) {
                pid_ = pid;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (pid_ <= 0) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    if (pid_ <= 0) problem_ = "vsftpd did not start: " + ReadAll(folder_ / "vsftpd.out");
}

Vsftpd::~Vsftpd()
{
    // The listener is asked to stop and reaped first; the SIGKILL then takes sessions in the group
    // that outlived it.
    if (pid_ > 0) {
        ::kill(-pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        ::kill(-pid_, SIGKILL);
    }
    if (userMade_) {
        // The session processes (in the server's process group) may take a
        // moment to go.
        for (int i = 0; i < 50; ++i) {
            // Only code 8 is worth waiting for, at most 50 times 100 ms, about five seconds.
            // Success and other failures both end the loop.
            if (RunProcess({"/usr/sbin/userdel", "-r", user_}, "").ExitCode != 8) break;  // 8: user logged in
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

std::string Vsftpd::Url() const { return "ftp://127.0.0.1:" + std::to_string(port_); }

std::string Vsftpd::Log() const { return ReadAll(folder_ / "vsftpd.log") + ReadAll(folder_ / "vsftpd.out"); }

void Vsftpd::GiveHomeToUser() const
{
    // The colon with no group after it makes chown set the user's login group as well.
    RunProcess({"/usr/bin/chown", "-R", user_ + ":", home_.string()}, "");
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input)
{
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The child must not keep in[1]: while it held a write end of its own input, it would
        // never see end of file there.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        std::vector<std::string> args = argv;
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::signal(SIGPIPE, SIG_IGN);
    // The parent's copies of out[1] and err[1] are closed by now, or the reads below would never
    // reach end of file. With SIGPIPE ignored, writing to a child that has already exited fails
    // with an error and does not kill the test program.
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
    ProcessResult result;
    // Both pipes are watched together, since a child blocked on a full error pipe would never
    // finish its output.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // poll skips negative descriptors, so a closed pipe stays in the array with fd -1. Any
            // event leads to a read, not just POLLIN, because a hang-up may arrive alone and the
            // read is what detects the end.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, and a program that could not be executed gives 127.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

pid_t StartProcess(const std::vector<std::string>& argv, const std::string& input)
{
    int in[2];
    if (::pipe(in) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // The child meets signals as a program started from a terminal does,
        // whatever this test process inherited (a shell's background job
        // ignores SIGINT) or set itself (SIGPIPE below).
        for (const int s : {SIGINT, SIGTERM, SIGPIPE, SIGQUIT}) ::signal(s, SIG_DFL);
        // Ignored signals and the signal mask both survive execv, so each has to be reset before
        // it.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        std::vector<std::string> args = argv;
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::signal(SIGPIPE, SIG_IGN);
    // With empty input nothing is written, and the close below gives the child end of file at
    // once.
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) {
        // the child has gone already; its exit status tells
    }
    ::close(in[1]);
    return pid;
}

}  // namespace gl::test
