// gensetlab-cli accounts: administration of an account database file and a
// login check against the configured account source.

#include "app/cli_accounts.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "accounts/account_db.h"
#include "accounts/account_source.h"
#include "accounts/login.h"
#include "accounts/password_hash.h"

namespace gl {

namespace {

int Usage()
{
    std::cerr << "usage: gensetlab-cli accounts init FILE\n"
                 "       gensetlab-cli accounts add FILE NAME [--school S] [--rights N] [--allow-empty-password]\n"
                 "       gensetlab-cli accounts passwd FILE NAME [--allow-empty-password]\n"
                 "       gensetlab-cli accounts list FILE\n"
                 "       gensetlab-cli accounts check NAME\n"
                 "密码从标准输入读取（一行；在终端上输入时不回显）。\n";
    return 2;
}

int Fail(const std::string& message)
{
    std::cerr << "gensetlab-cli: accounts: " << message << "\n";
    return 1;
}

// Echo stays off only while the line is typed, and comes back on every way out.
class EchoOff {
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff()
    {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }

private:
    termios saved_{};
    bool active_ = false;
};

bool Interactive() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> ReadLine(const char* prompt)
{
    std::string line;
    if (Interactive()) {
        std::cerr << prompt << std::flush;
        EchoOff quiet;
        if (!std::getline(std::cin, line)) return std::nullopt;
    } else if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// A new password: on a terminal it is asked twice, as the login dialog does.
// An empty one (anybody who knows the name could log in) only when asked for.
std::optional<std::string> ReadNewPassword(bool allowEmpty, std::string& error)
{
    auto first = ReadLine("新密码：");
    if (!first) {
        error = "标准输入中没有密码";
        return std::nullopt;
    }
    if (first->empty() && !allowEmpty) {
        error = "密码为空；确需空密码时请加 --allow-empty-password";
        return std::nullopt;
    }
    if (Interactive()) {
        auto second = ReadLine("确认密码：");
        if (!second || *second != *first) {
            error = kTextMismatch;
            return std::nullopt;
        }
    }
    return first;
}

// One row is one line: a name or school holding a tab or a line end would
// otherwise print as two rows. Control characters are shown as C escapes,
// and so is the backslash that starts them.
std::string Shown(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += digits[c >> 4];
                out += digits[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

constexpr const char* kAllowEmpty = "--allow-empty-password";

// Why an account database file cannot be read (or written), in the
// system's own words, so that a permission is not taken for a missing
// file; nothing when the account layer may go on (a missing file it
// reports itself).
std::optional<std::string> FileProblem(const std::string& file, bool write)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return "无法访问 " + file + "：" + std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return file + " 是文件夹，不是账号数据库";
    if (::access(file.c_str(), R_OK) != 0) return "无法读取 " + file + "：" + std::strerror(errno);
    if (!write) return std::nullopt;
    if (::access(file.c_str(), W_OK) != 0) return "无法写入 " + file + "：" + std::strerror(errno);
    // A change also writes a journal beside the file.
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "无法在 " + folder + " 中写入：" + std::strerror(errno);
    return std::nullopt;
}

int Init(const std::vector<std::string>& args)
{
    if (args.size() != 2) return Usage();
    const AccountDbResult created = CreateAccountDatabase(args[1]);
    if (!created.Ok) return Fail(created.Message);
    std::cout << "已创建 " << args[1] << "\n";
    return 0;
}

int Add(const std::vector<std::string>& args)
{
    if (args.size() < 3) return Usage();
    T_LOGINUSER user;
    user.Account = args[2];
    bool allowEmpty = false;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == kAllowEmpty) {
            allowEmpty = true;
            continue;
        }
        if (i + 1 >= args.size()) return Usage();
        const std::string& value = args[++i];
        if (args[i - 1] == "--school") {
            user.School = value;
        } else if (args[i - 1] == "--rights") {
            // from_chars refuses a value beyond 32 bits instead of wrapping it.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), user.Rights);
            if (ec != std::errc() || end != value.data() + value.size())
                return Fail("--rights 后面应是一个 32 位整数（-2147483648 到 2147483647）");
        } else {
            return Usage();
        }
    }
    if (user.Account.empty()) return Fail("账号名为空");
    if (auto problem = FileProblem(args[1], true)) return Fail(*problem);

    std::vector<T_LOGINUSER> rows;
    if (auto read = ReadAccountRows(args[1], rows); !read.Ok) return Fail(read.Message);
    for (const T_LOGINUSER& row : rows)
        if (row.Account == user.Account) return Fail("账号“" + Shown(user.Account) + "”已存在；修改密码请用 passwd");

    std::string error;
    auto password = ReadNewPassword(allowEmpty, error);
    if (!password) return Fail(error);
    user.Password = HashPassword(*password);
    if (user.Password.empty()) return Fail("无法计算密码散列（内存不足）");
    if (auto added = AddAccountRow(args[1], user); !added.Ok) return Fail(added.Message);
    std::cout << "已添加 " << user.Account << "\n";
    return 0;
}

int Passwd(const std::vector<std::string>& args)
{
    const bool allowEmpty = args.size() == 4 && args[3] == kAllowEmpty;
    if (args.size() != 3 && !allowEmpty) return Usage();
    if (auto problem = FileProblem(args[1], true)) return Fail(*problem);
    std::string error;
    auto password = ReadNewPassword(allowEmpty, error);
    if (!password) return Fail(error);
    const std::string hash = HashPassword(*password);
    if (hash.empty()) return Fail("无法计算密码散列（内存不足）");
    int changed = 0;
    if (auto set = SetAccountPassword(args[1], args[2], hash, changed); !set.Ok) return Fail(set.Message);
    if (changed == 0) return Fail(std::string(kTextPasswordNotChanged) + "没有账号“" + Shown(args[2]) + "”");
    std::cout << kTextPasswordChanged << "（修改了 " << changed << " 条记录）\n";
    return 0;
}

int List(const std::vector<std::string>& args)
{
    if (args.size() != 2) return Usage();
    if (auto problem = FileProblem(args[1], false)) return Fail(*problem);
    std::vector<T_LOGINUSER> rows;
    std::vector<std::string> skipped;
    if (auto read = ReadAccountRows(args[1], rows, &skipped); !read.Ok) return Fail(read.Message);
    // The password column says only how it is kept, never what it is.
    std::cout << "账号\t学校\t权限\t密码\n";
    for (const T_LOGINUSER& row : rows)
        std::cout << Shown(row.Account) << '\t' << Shown(row.School) << '\t' << row.Rights << '\t'
                  << (IsPasswordHash(row.Password) ? "argon2" : "明文") << '\n';
    // Rows that are no account are named, so that they can be mended.
    for (const std::string& line : skipped) std::cerr << "gensetlab-cli: accounts: " << Shown(line) << "\n";
    return 0;
}

int Check(const std::vector<std::string>& args, const DataRootOptions& options)
{
    if (args.size() != 2) return Usage();
    // Problems elsewhere in gensetlab.ini do not stop the check; they are shown.
    const InstallationLoad installation = LoadInstallation(options.DataRoot);
    if (!installation.Ok) std::cerr << "gensetlab-cli: " << installation.Message << "\n";
    const AccountSourceResult source = ResolveAccountSource(installation.Settings);
    if (!source.Ok) return Fail(source.Message);
    auto password = ReadLine("用户密码：");
    if (!password) return Fail("标准输入中没有密码");

    AccountDownload download = DownloadAccountFile(source.Endpoint);
    if (!download.Result.Ok()) return Fail(download.Result.Message);
    T_LOGINDATA login;
    const AccountResult loaded = LoadUserList(login, download.File);
    if (!loaded.Ok()) return Fail(loaded.Message);
    const AccountResult checked = CheckCredentials(login, args[1], *password);
    std::cout << checked.Message << "\n";
    return checked.Ok() ? 0 : 1;
}

}  // namespace

int RunAccountsCommand(const std::vector<std::string>& args, const DataRootOptions& options)
{
    if (args.empty()) return Usage();
    const std::string& verb = args[0];
    if (verb == "init") return Init(args);
    if (verb == "add") return Add(args);
    if (verb == "passwd") return Passwd(args);
    if (verb == "list") return List(args);
    if (verb == "check") return Check(args, options);
    return Usage();
}

}  // namespace gl
