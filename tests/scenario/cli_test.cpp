// gensetlab-cli as a new user meets it, run as the built program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder comes from a macro set by the build, so the tests run the program of their own build
// tree and not one found through PATH.
const std::string kCli = std::string(GENSETLAB_BINARY_DIR) + "/src/app/gensetlab-cli";

// Lies outside both the exit statuses 0 to 255 and the -1 that marks a run ended by a signal, so
// it cannot be mistaken for either.
constexpr int kCouldNotDropPrivileges = -2;

struct Result {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Binary mode keeps the bytes as written, since the tests compare whole outputs. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so a program
    // started next finds the content in place.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test a fresh scratch folder and runs the built program in a child process, with its
// output and error streams captured in files. Run covers the plain case of text as input; Spawn
// does the work and also takes a ready descriptor, a memory limit and a callback. The harness
// keeps its own files in .io, which Listing leaves out.
class Cli : public ::testing::Test {
protected:
    Cli()
    {
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
        // string and is copied to scratch_ only afterwards.
        std::string pattern = ::testing::TempDir() + "gensetlab-cli-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        scratch_ = pattern;
        // Others may look in, so that a run as another user reaches the files.
        fs::permissions(scratch_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        io_ = scratch_ / ".io";
        fs::create_directory(io_);
    }
    ~Cli() override
    {
        // Folders locked by a test are opened again so they can be removed.
        std::error_code ec;
        // Each folder gets its owner permissions back while the iterator stands on it, before
        // increment tries to enter it. The error_code overloads matter: an exception leaving a
        // destructor would end the whole test program.
        for (auto it = fs::recursive_directory_iterator(scratch_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        // Names the two folders that the permission test closes, in case the walk above stopped
        // early on an error. Where they do not exist the call only sets ec.
        for (const char* folder : {"locked", "readonly"})
            fs::permissions(scratch_ / folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(scratch_, ec);
    }

    const fs::path& Scratch() const { return scratch_; }

    // Runs gensetlab-cli; `unprivileged` runs it as the user nobody when the
    // tests run as root (to whom no permission is ever refused).
    Result Run(const std::vector<std::string>& args, const std::string& input = "", bool unprivileged = false)
    {
        // A file holds input of any length without a pipe that someone has to keep filling. The
        // empty default gives an immediate end of file.
        const fs::path in = io_ / "in";
        WriteFile(in, input);
        const int fd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot open the input file");
        Options options;
        options.Unprivileged = unprivileged;
        Result r = Spawn(args, fd, options);
        ::close(fd);
        return r;
    }

    struct Options {
        bool Unprivileged = false;
        // RLIM_INFINITY means setrlimit is not called, so the child keeps the limit it inherits.
        rlim_t AddressSpace = RLIM_INFINITY;  // the program's memory limit
        // Called in the test process right after fork, when the child may not have reached execv
        // yet. A callback that depends on the program's progress has to wait for it.
        std::function<void()> Started;        // called once the program runs
    };

    // Runs gensetlab-cli with standard input from `input`. A run that takes
    // more than a minute is ended (and reads as code -1).
    Result Spawn(const std::vector<std::string>& args, int input, const Options& options)
    {
        // Reused and truncated by each run. Files take the output without blocking the child as a
        // full pipe would, so the parent can simply wait and read them afterwards.
        const fs::path out = io_ / "out", err = io_ / "err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Opened before the privileges are dropped: the files are made with mode 0600 for the
            // test's user, but an open descriptor stays usable after setuid.
            const int fds[3] = {input, ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                                ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
            // _exit skips the exit handlers and stream buffers that fork copied from the test
            // process, which could otherwise print pending output twice. Statuses 124 to 127 mark
            // a failed setup step and differ from the 0, 1 and 2 the tests expect.
            for (int i = 0; i < 3; ++i)
                if (fds[i] < 0 || ::dup2(fds[i], i) < 0) ::_exit(126);
            if (options.Unprivileged && ::geteuid() == 0) {
                const gid_t nobody = 65534;
                // The order matters: once setuid has given up root, the process may no longer
                // change its groups. Dropping the supplementary groups keeps inherited group
                // rights from letting the program in where a refusal is expected.
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(125);
            }
            const rlimit limit{options.AddressSpace, options.AddressSpace};
            if (options.AddressSpace != RLIM_INFINITY && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(124);
            ::alarm(60);
            // execv wants writable char pointers, so the arguments are copied. The list must be
            // complete, with the program path in front, before pointers into its strings are
            // collected, as a later insert could move them.
            std::vector<std::string> words = args;
            words.insert(words.begin(), kCli);
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(options.Unprivileged ? 125 : 127);
        }
        if (options.Started) options.Started();
        int status = 0;
        ::waitpid(pid, &status, 0);
        Result r;
        // SIGALRM from the one-minute limit ends the child without an exit status, as a crash
        // does, so both give -1.
        r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // 125 stands for a failed change of user and also for a failed execv after it, for example
        // where nobody may not enter the build folder.
        if (options.Unprivileged && r.Code == 125) r.Code = kCouldNotDropPrivileges;
        r.Out = ReadFile(out);
        r.Err = ReadFile(err);
        return r;
    }

    // Directory order is unspecified, so the paths are sorted to let two listings be compared with
    // ==. Only paths are kept; a change inside a file does not show.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (auto it = fs::recursive_directory_iterator(scratch_); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == io_) {
                // Must come before the iterator advances, or it would enter .io and list the
                // harness's own stream files.
                it.disable_recursion_pending();
                continue;
            }
            names.push_back(it->path().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path scratch_;
    fs::path io_;
};

// Compared byte for byte, so a change to the program's usage text has to be made here too.
const std::string kUsage =
    "usage: gensetlab-cli [--data-root DIR] run SCRIPT   (SCRIPT a file or - for standard input)\n"
    "       gensetlab-cli [--data-root DIR] accounts init FILE\n"
    "       gensetlab-cli [--data-root DIR] accounts add FILE NAME [--school S] [--rights N]\n"
    "       gensetlab-cli [--data-root DIR] accounts passwd FILE NAME\n"
    "       gensetlab-cli [--data-root DIR] accounts list FILE\n"
    "       gensetlab-cli [--data-root DIR] accounts check NAME\n"
    "       gensetlab-cli [--data-root DIR] wave export FILE.txt [OUTDIR]\n"
    "       gensetlab-cli wave info FILE.txt\n";

TEST_F(Cli, HelpAndVersionOnStandardOutputUsageMistakesOnTheErrorStream)
{
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
    };
    // A wrong number of arguments gives the usage alone, and an unknown word adds a line naming
    // it. A near miss such as 'rn' also gets a suggestion, which 'frobnicate' is too far from any
    // command to get.
    const Case cases[] = {
        {{"--help"}, 0, kUsage, ""},
        {{"-h"}, 0, kUsage, ""},
        {{"run", "--help"}, 0, kUsage, ""},
        {{"--version"}, 0, std::string("gensetlab-cli ") + GENSETLAB_VERSION + "\n", ""},
        {{}, 2, "", kUsage},
        {{"run"}, 2, "", kUsage},
        {{"run", "a.scn", "b.scn"}, 2, "", kUsage},
        {{"rn", "a.scn"}, 2, "", "gensetlab-cli: unknown command 'rn' (did you mean 'run'?)\n" + kUsage},
        {{"acounts", "list", "x"}, 2, "", "gensetlab-cli: unknown command 'acounts' (did you mean 'accounts'?)\n" + kUsage},
        {{"frobnicate"}, 2, "", "gensetlab-cli: unknown command 'frobnicate'\n" + kUsage},
        {{"--versoin"}, 2, "", "gensetlab-cli: unknown option '--versoin' (did you mean '--version'?)\n" + kUsage},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        const std::string what = c.args.empty() ? "(nothing)" : c.args[0];
        EXPECT_EQ(r.Code, c.code) << what;
        EXPECT_EQ(r.Out, c.out) << what;
        EXPECT_EQ(r.Err, c.err) << what;
    }
    // The --version row takes its expectation from this same macro, so an empty value could pass
    // there unnoticed.
    EXPECT_NE(std::string(GENSETLAB_VERSION).find('.'), std::string::npos);
}

TEST_F(Cli, ScriptsFromFilesAndStandardInput)
{
    const fs::path script = Scratch() / "bom.scn";
    // A UTF-8 byte order mark and CRLF line ends, as some Windows editors save them. Neither may
    // become part of a word: the mark would spoil 'step', a carriage return the '3'.
    WriteFile(script, "\xEF\xBB\xBFstep 3\r\nprint SimTickCount\r\n");
    Result r = Run({"run", script.string()});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "SimTickCount=3\n");

    // A failed expectation is found while running, so it gives 1 and keeps what the earlier line
    // printed. No step has run, hence a count of 0.
    r = Run({"run", "-"}, "\xEF\xBB\xBFprint QF1Closed\nexpect SimTickCount == 1\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "QF1Closed=0\n");
    EXPECT_EQ(r.Err, "-:2: expect SimTickCount == 1 failed: SimTickCount=0\n");

    r = Run({"run", "-"}, "print SimTickCount\nstrp 1\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "-:2: unknown command 'strp' (did you mean 'step'?)\n");
}

TEST_F(Cli, AScriptThatCannotBeReadIsAnError)
{
    const fs::path folder = Scratch() / "scripts.scn";
    fs::create_directory(folder);
    const fs::path missing = Scratch() / "missing.scn";
    // On Linux a folder can be opened for reading and only the read itself fails, so one row
    // expects "cannot read" and the other "cannot open".
    const struct {
        fs::path script;
        std::string err;
    } cases[] = {
        {folder, "gensetlab-cli: cannot read '" + folder.string() + "': Is a directory\n"},
        {missing, "gensetlab-cli: cannot open '" + missing.string() + "': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run({"run", c.script.string()});
        EXPECT_EQ(r.Code, 2) << c.script;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, c.err);
    }
}

TEST_F(Cli, ADataRootThatIsNotThereIsAnErrorAndNothingIsCreated)
{
    const fs::path script = Scratch() / "save.scn";
    WriteFile(script, "settings save\nrecord\n");
    const fs::path none = Scratch() / "no-such-root";
    const fs::path file = Scratch() / "a-file";
    WriteFile(file, "");
    // Taken after the last file of the setup is made, so any difference later comes from the
    // program.
    const std::vector<std::string> listing = Listing();
    const struct {
        fs::path root;
        std::string err;
    } roots[] = {
        {none, "gensetlab-cli: --data-root 指定的文件夹不存在：" + none.string() + "\n"},
        {none / "deeper", "gensetlab-cli: --data-root 指定的文件夹不存在：" + (none / "deeper").string() + "\n"},
        {file, "gensetlab-cli: --data-root 指定的不是文件夹：" + file.string() + "\n"},
    };
    for (const auto& root : roots) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"run", script.string()}, std::vector<std::string>{"accounts", "check", "stu01"}}) {
            std::vector<std::string> args = {"--data-root", root.root.string()};
            args.insert(args.end(), command.begin(), command.end());
            const Result r = Run(args, "pw\n");
            EXPECT_EQ(r.Code, 2) << command[0] << " " << root.root;
            EXPECT_EQ(r.Out, "");
            EXPECT_EQ(r.Err, root.err);
            EXPECT_EQ(Listing(), listing) << command[0] << " " << root.root;
        }
    }

    // An existing folder is used.
    const fs::path root = Scratch() / "root";
    fs::create_directory(root);
    const Result r = Run({"--data-root", root.string(), "run", script.string()});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // The counterpart of the refusals: the same script, given a root that exists, leaves the 数据库
    // folder in it.
    EXPECT_TRUE(fs::exists(root / "数据库"));
}

// A refused permission is named as such, never as a missing file.
TEST_F(Cli, PermissionFailuresAreReportedAsSuch)
{
    const fs::path locked = Scratch() / "locked";
    const fs::path readonly = Scratch() / "readonly";
    fs::create_directory(locked);
    fs::create_directory(readonly);
    const fs::path unreadable = Scratch() / "unreadable.scn";
    WriteFile(unreadable, "step 1\n");
    const fs::path db = Scratch() / "accounts.db";
    const fs::path dbInReadonly = readonly / "accounts.db";
    ASSERT_EQ(Run({"accounts", "init", db.string()}).Code, 0);
    ASSERT_EQ(Run({"accounts", "init", dbInReadonly.string()}).Code, 0);
    fs::permissions(unreadable, fs::perms::none);
    // Here the file itself refuses writing and the expected message names the file. dbInReadonly
    // is the reverse, a writable file in a folder that refuses new entries, and there the message
    // names the folder.
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dbInReadonly, fs::perms::all);
    fs::permissions(readonly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Without search permission the program cannot find out whether locked/root exists, so a
    // refusal is expected and not a missing folder.
    fs::permissions(locked, fs::perms::none);

    const std::string denied = "Permission denied";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {{"run", unreadable.string()}, 2, "gensetlab-cli: cannot open '" + unreadable.string() + "': " + denied + "\n"},
        {{"--data-root", locked.string(), "run", "-"}, 2,
         "gensetlab-cli: 无法访问 --data-root 指定的文件夹 " + locked.string() + "：" + denied + "\n"},
        {{"--data-root", (locked / "root").string(), "accounts", "check", "a"}, 2,
         "gensetlab-cli: 无法访问 --data-root 指定的文件夹 " + (locked / "root").string() + "：" + denied + "\n"},
        {{"accounts", "list", (locked / "a.db").string()}, 1,
         "gensetlab-cli: accounts: 无法访问 " + (locked / "a.db").string() + "：" + denied + "\n"},
        {{"accounts", "add", db.string(), "bob"}, 1,
         "gensetlab-cli: accounts: 无法写入 " + db.string() + "：" + denied + "\n"},
        {{"accounts", "passwd", dbInReadonly.string(), "bob"}, 1,
         "gensetlab-cli: accounts: 无法在 " + readonly.string() + " 中写入：" + denied + "\n"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args, "pw\n", true);
        if (r.Code == kCouldNotDropPrivileges) GTEST_SKIP() << "cannot run gensetlab-cli as an unprivileged user here";
        EXPECT_EQ(r.Code, c.code) << c.args[1];
        EXPECT_EQ(r.Out, "") << c.args[1];
        EXPECT_EQ(r.Err, c.err) << c.args[1];
    }
    // The same files are usable by whoever may use them.
    fs::permissions(unreadable, fs::perms::owner_read);
    EXPECT_EQ(Run({"run", unreadable.string()}).Code, 0);
    EXPECT_EQ(Run({"accounts", "list", db.string()}).Code, 0);
}

// A script that never ends, or whose lines never end, is refused at the
// line where it goes over the limits, without reading on: a device like
// /dev/zero ends quickly with code 2 even under a tight memory limit.
TEST_F(Cli, EndlessScriptsAreRefusedUnderAMemoryLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime reserves more address space than the limit this test sets";
#endif
    const fs::path longLine = Scratch() / "long-line.scn";
    // The second line has 70002 bytes against a limit of 65536. The valid print before it must not
    // run either, which the empty output shows.
    WriteFile(longLine, "print SimTickCount\n# " + std::string(70000, 'x') + "\nstep 1\n");
    struct Case {
        std::string script;
        std::string err;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero:1: line longer than 65536 bytes; nothing was run\n"},
        {longLine.string(), longLine.string() + ":2: line longer than 65536 bytes; nothing was run\n"},
    };
    for (const Case& c : cases) {
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(input, 0);
        Options options;
        options.AddressSpace = rlim_t{256} << 20;
        const Result r = Spawn({"run", c.script}, input, options);
        ::close(input);
        EXPECT_EQ(r.Code, 2) << c.script << "\n" << r.Err.substr(0, 300);
        EXPECT_EQ(r.Out, "") << c.script;
        EXPECT_EQ(r.Err, c.err) << c.script;
    }
}

// Standard input that fails after its first line (the peer of a socket
// resets it): the line read is not run, and the failure is named with the
// line it fell on.
TEST_F(Cli, AReadErrorAfterTheFirstLineRunsNothing)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    // sin_port stays 0, which lets the system pick a free port; getsockname below puts that port
    // into address for connect.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Close-on-exec is essential here: if the program kept a copy of writer, the close in the
    // callback would not end the connection.
    const int writer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The connection completes against the listen backlog, so a single thread can connect first
    // and accept afterwards.
    ASSERT_EQ(::connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int reader = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(reader, 0);
    ::close(listener);

    Options options;
    options.Started = [&] {
        const std::string first = "print SimTickCount\nstep 1\n";
        ASSERT_EQ(::write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        // Once the program has taken the two lines, the connection is reset.
        for (int i = 0; i < 10000; ++i) {
            // TIOCOUTQ counts bytes not yet acknowledged and FIONREAD those waiting in the socket
            // the program reads from. Both at 0 mean the program has taken the lines; a reset sent
            // earlier could discard them unread.
            int unsent = 0, unread = 0;
            if (::ioctl(writer, TIOCOUTQ, &unsent) != 0 || ::ioctl(reader, FIONREAD, &unread) != 0) break;
            if (unsent == 0 && unread == 0) break;
            ::usleep(1000);
        }
        // Lingering for zero seconds makes close send a reset. An ordinary close would reach the
        // program as end of file, and the two lines would then be a complete script.
        const linger reset{1, 0};
        ::setsockopt(writer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(writer);
    };
    const Result r = Spawn({"run", "-"}, reader, options);
    ::close(reader);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "-:3: read error (Connection reset by peer); nothing was run\n");
}

}  // namespace
