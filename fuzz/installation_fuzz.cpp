// The installation settings (gensetlab.ini) on any text, with the account
// source's checks. The input's first line is the credentials_file value; the
// rest is the text of the file before the [accounts] section that sets it.
// Whatever the text: loading returns (a FIFO named as the credentials file
// never holds it up); an accepted account address has an allowed scheme and
// no control character; a credentials file path read is the one the line
// says, or the difference is reported; the password read from the data root's
// credentials file is the file's first line.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "store/installation.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "fuzz-secret";

// One folder for the run, holding a fresh data root per input (QSettings
// keeps files it read by name, so a name is never used twice).
const fs::path& Base()
{
    static const fs::path base = [] {
        std::string pattern = (fs::temp_directory_path() / "installation-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Base(), ec);
        });
        return fs::path(pattern);
    }();
    return base;
}

void Write(const fs::path& file, const std::string& text, mode_t mode)
{
    std::ofstream(file, std::ios::binary) << text;
    ::chmod(file.c_str(), mode);
}

bool ValidUtf8(const std::string& v)
{
    for (std::size_t i = 0; i < v.size();) {
        const auto c = static_cast<unsigned char>(v[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > v.size()) return false;
        std::uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(v[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || cp == 0xfffd) return false;
        i += n;
    }
    return true;
}

// A value the ini format passes through unchanged: UTF-8, no quote, escape,
// comma (a list), semicolon (a comment), leading "@" (a typed value), no
// space at either end and no line end or other control character.
bool Plain(const std::string& v)
{
    if (v.empty() || v.front() == '@' || v.front() == ' ' || v.back() == ' ' || !ValidUtf8(v)) return false;
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == ',' || c == ';') return false;
    return true;
}

bool HasControl(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The rest of the text may say anything except set credentials_file itself.
std::string WithoutTheKey(std::string text)
{
    for (char& c : text)
        if (c == '%') c = '_';  // ini keys are percent-decoded
    for (std::size_t at; (at = text.find("credentials_file")) != std::string::npos;) text.erase(at, 16);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    std::string path = input.substr(0, end);
    if (!path.empty() && path.back() == '\r') path.pop_back();
    const std::string rest = end == std::string::npos ? std::string() : WithoutTheKey(input.substr(end + 1));

    static unsigned long long run = 0;
    const fs::path root = Base() / std::to_string(++run);
    fs::create_directories(root);
    Write(root / "ftp.pass", std::string(kSecret) + "\nsecond line\n", 0600);
    ::mkfifo((root / "fifo").c_str(), 0600);
    // An empty line first ends a continued last line of the rest.
    Write(root / gl::kInstallationFile, rest + "\n\n[accounts]\ncredentials_file=" + path + "\n", 0644);

    const gl::InstallationLoad load = gl::LoadInstallation(root);
    const gl::InstallationSettings& s = load.Settings;
    FUZZ_CHECK(s.DataRoot == root);
    FUZZ_CHECK(s.TransferTimeoutSeconds >= 1 && s.TransferTimeoutSeconds <= gl::kMaxTransferTimeoutSeconds);
    FUZZ_CHECK(s.MaxSizeMb >= 1 && s.MaxSizeMb <= gl::kMaxMaxSizeMb);

    const gl::AccountFileLocation where = gl::AccountFile(s);
    if (where.Ok) {
        FUZZ_CHECK(where.Scheme == "ftp" || where.Scheme == "ftps" || where.Scheme == "sftp" || where.Scheme == "file");
        FUZZ_CHECK(where.Url.rfind(where.Scheme + "://", 0) == 0);
        FUZZ_CHECK(!HasControl(where.Url));
        FUZZ_CHECK(where.Local == s.AccountUrl.empty());
        // The load does not refuse the address it accepts (another key whose
        // name merely starts with "url" may be reported by its name).
        if (!s.AccountUrl.empty()) FUZZ_CHECK(load.Message.find("[accounts] url “") == std::string::npos);
    } else {
        FUZZ_CHECK(!where.Message.empty());
        FUZZ_CHECK(!load.Ok);  // a refused address is reported by the load too
    }

    const bool reported = load.Message.find("[accounts] credentials_file") != std::string::npos;
    if (Plain(path) && !s.CredentialsFile.empty()) {
        // (Text the reader cannot make out, such as a section header left
        // open, may swallow the line; then nothing is read.)
        FUZZ_CHECK(s.CredentialsFile == path);
        FUZZ_CHECK(!reported);
    } else if (!s.CredentialsFile.empty() && s.CredentialsFile != path) {
        // Only the ini format's own syntax may make the two differ unreported:
        // quotes, escapes, a comment, trimmed spaces, "@@", control characters.
        const bool notUtf8 = !ValidUtf8(path) && load.Message.find("不是 UTF-8") != std::string::npos;
        FUZZ_CHECK(reported || notUtf8 || path.find_first_of("\"\\;") != std::string::npos || path.front() == ' ' ||
                   path.back() == ' ' || path.rfind("@@", 0) == 0 || HasControl(path));
    }

    // Read only files inside the data root: no ".." and not absolute.
    const fs::path credentials = s.CredentialsFile;
    bool inside = !credentials.empty() && credentials.is_relative();
    for (const fs::path& part : credentials) inside = inside && part != "..";
    if (inside) {
        const gl::CredentialsRead read = gl::ReadCredentials(s);  // returns, FIFO or not
        std::error_code ec;
        if (fs::equivalent(root / credentials, root / "ftp.pass", ec)) {
            FUZZ_CHECK(read.Ok);
            FUZZ_CHECK(read.Password == kSecret);
        }
        if (fs::equivalent(root / credentials, root / "fifo", ec)) FUZZ_CHECK(!read.Ok);
        if (read.Ok) FUZZ_CHECK(read.Password.find_first_of("\r\n") == std::string::npos);
    }

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
