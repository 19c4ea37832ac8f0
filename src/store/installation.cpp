#include "store/installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <QByteArray>
#include <QMetaType>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "core/text.h"
#include "store/data_folders.h"

namespace gl {

namespace fs = std::filesystem;

fs::path DatabaseFolder(const fs::path& root) { return root / kDatabaseFolder; }
fs::path GraphicsFolder(const fs::path& root) { return root / kGraphicsFolder; }
fs::path WaveFolder(const fs::path& root) { return root / kWaveFolder; }
fs::path HelpFolder(const fs::path& root) { return root / kHelpFolder; }

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }
QString ToQ(const fs::path& path) { return QString::fromStdString(path.string()); }
std::string ToStd(const QString& text) { return text.toStdString(); }

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) {
        if (!text.empty()) text += '\n';
        text += l;
    }
    return text;
}

// An unquoted comma turns an ini value into a list; put it back together so
// a banner such as "感谢使用, 欢迎" reads as written.
std::string IniText(const QSettings& ini, const char* key, const std::string& fallback)
{
    const QVariant v = ini.value(QString::fromUtf8(key));
    if (!v.isValid()) return fallback;
    if (v.metaType().id() == QMetaType::QStringList) return ToStd(v.toStringList().join(QStringLiteral(", ")));
    return ToStd(v.toString());
}

// U+FFFD: what the reader puts in place of bytes that are no UTF-8.
bool HasReplacement(const std::string& text) { return text.find("\xEF\xBF\xBD") != std::string::npos; }

// A setting that names one thing (an address, an account, a file): an
// unquoted comma splits an ini value into a list, and an "@" form gives a
// value of another type, and either would name something other than what the
// line says; so would bytes that are no UTF-8, which the reader replaces.
// Such a value is read as before, and reported.
std::string IniSingle(const QSettings& ini, const char* key, const std::string& fallback,
                      std::vector<std::string>& problems)
{
    const QVariant v = ini.value(QString::fromUtf8(key));
    if (!v.isValid()) return fallback;
    const std::string text = IniText(ini, key, fallback);
    const std::string name = std::string(key).substr(std::string(key).find('/') + 1);
    if (v.metaType().id() == QMetaType::QStringList)
        problems.push_back(FillText(GL_TEXT("[accounts] %1 含有未加引号的逗号，读作“%2”；请用双引号括起整个值"), {name, text}));
    else if (v.metaType().id() != QMetaType::QString)
        problems.push_back(FillText(GL_TEXT("[accounts] %1 不是文本（以 @ 开头的值请写作 @@）"), {name}));
    else if ((name == "credentials_file" || name == "ca_file") && HasReplacement(text))  // AccountFile refuses the other three
        problems.push_back(FillText(GL_TEXT("[accounts] %1 含有不是 UTF-8 的字节"), {name}));
    return text;
}

// A whole number in [1, most] for `key`; the fallback, and a problem, for
// anything else. A missing key is the fallback without a problem.
long IniCount(const QSettings& ini, const char* key, long fallback, long most, const char* unit,
              std::vector<std::string>& problems)
{
    const QVariant v = ini.value(QString::fromUtf8(key));
    if (!v.isValid()) return fallback;
    std::string text = v.metaType().id() == QMetaType::QStringList ? ToStd(v.toStringList().join(QStringLiteral(",")))
                                                                    : ToStd(v.toString());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most) return value;
    problems.push_back(FillText(GL_TEXT("[%1] “%2”不是 1 到 %3 之间的整数（%4），使用默认值 %5"),
                                {key, text, std::to_string(most), unit, std::to_string(fallback)}));
    return fallback;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool HasControlCharacter(const std::string& text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

fs::path Resolved(const InstallationSettings& s, const fs::path& p)
{
    if (p.is_absolute()) return p;
    return s.DataRoot / p;
}

// A file opened for reading only when it is a regular file. Opening a FIFO
// waits for a writer and opening a device may act on it, so anything else is
// refused before it is opened; the open itself does not block either
// (O_NONBLOCK), and the file opened is checked again, so a file swapped in
// between is refused too. The messages name the file as what says.
struct RegularFile {
    int Fd = -1;
    bool Missing = false;   // nothing at the path
    std::string Problem;    // why it was not opened (empty when Missing or open)
    struct stat Info {};
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile()
    {
        if (Fd >= 0) ::close(Fd);
    }
};

// The messages about one kind of file, each with the file as %1 (and the
// reason as %2).
struct FileMessages {
    const char* CannotRead;
    const char* NotRegular;
    const char* CannotCheck;
};
constexpr FileMessages kSettingsFileMessages{GL_TEXT("无法读取配置文件 %1：%2"), GL_TEXT("配置文件 %1 不是普通文件"),
                                             GL_TEXT("无法检查配置文件 %1：%2")};
constexpr FileMessages kPasswordFileMessages{GL_TEXT("无法读取密码文件 %1：%2"), GL_TEXT("密码文件 %1 不是普通文件"),
                                             GL_TEXT("无法检查密码文件 %1：%2")};

void OpenRegular(const fs::path& file, const FileMessages& what, RegularFile& out)
{
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0) {
        if (errno == ENOENT) {
            out.Missing = true;
            return;
        }
        out.Problem = FillText(what.CannotRead, {file.string(), std::strerror(errno)});
        return;
    }
    const std::string notRegular = FillText(what.NotRegular, {file.string()});
    if (!S_ISREG(before.st_mode)) {
        out.Problem = notRegular;
        return;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.Problem = FillText(what.CannotRead, {file.string(), std::strerror(errno)});
        return;
    }
    out.Fd = fd;
    if (::fstat(fd, &out.Info) != 0) {
        out.Problem = FillText(what.CannotCheck, {file.string(), std::strerror(errno)});
        return;
    }
    if (!S_ISREG(out.Info.st_mode) || out.Info.st_dev != before.st_dev || out.Info.st_ino != before.st_ino) {
        out.Problem = notRegular;
        return;
    }
    // Reads from here on wait as they do for any regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

// gensetlab.ini is a few lines; a larger file is not one.
constexpr off_t kMaxInstallationFileBytes = 1 << 20;

}  // namespace

std::string EnsureInstallationFolders(const fs::path& dataRoot)
{
    std::vector<std::string> problems;
    for (const fs::path& folder :
         {dataRoot, DatabaseFolder(dataRoot), GraphicsFolder(dataRoot), WaveFolder(dataRoot), HelpFolder(dataRoot)}) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            problems.push_back(FillText(GL_TEXT("无法创建文件夹 %1：%2"), {folder.string(), ec.message()}));
            break;   // the folders inside it cannot be made either
        }
        if (!fs::is_directory(folder, ec)) {
            problems.push_back(FillText(GL_TEXT("%1 已存在，但不是文件夹"), {folder.string()}));
            break;
        }
    }
    return Join(problems);
}

InstallationLoad LoadInstallation(const fs::path& dataRoot)
{
    InstallationLoad result;
    InstallationSettings& s = result.Settings;
    s.DataRoot = dataRoot;
    std::vector<std::string> problems;
    if (std::string e = EnsureInstallationFolders(dataRoot); !e.empty()) problems.push_back(e);

    const fs::path file = dataRoot / kInstallationFile;
    std::string dataConnection;  // as written; empty: not given
    RegularFile opened;
    OpenRegular(file, kSettingsFileMessages, opened);
    if (!opened.Missing) {
        if (!opened.Problem.empty()) {
            problems.push_back(FillText(GL_TEXT("%1；使用默认设置"), {opened.Problem}));
        } else if (opened.Info.st_size > kMaxInstallationFileBytes) {
            problems.push_back(FillText(GL_TEXT("配置文件 %1 过大，不像是配置文件；使用默认设置"), {file.string()}));
        } else {
            // The reader turns bytes that are no UTF-8 into other text, or
            // drops them, without a word; a file saved in another encoding
            // is still read (its ASCII settings work), and the user is told.
            QByteArray raw;
            char buffer[4096];
            for (ssize_t n; (n = ::read(opened.Fd, buffer, sizeof buffer)) != 0;) {
                if (n < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                raw.append(buffer, static_cast<qsizetype>(n));
            }
            if (QString::fromUtf8(raw).toUtf8() != raw)
                problems.push_back(
                    FillText(GL_TEXT("配置文件 %1 含有不是 UTF-8 的字节，含有这些字节的设置会被读错；请以 UTF-8 编码保存"),
                             {file.string()}));
            // The file was found to be a regular one just now; QSettings
            // reads it by its name.
            QSettings ini(ToQ(file), QSettings::IniFormat);
            if (ini.status() != QSettings::NoError) {
                problems.push_back(FillText(GL_TEXT("%1 不是可读的配置文件；使用默认设置"), {file.string()}));
            } else {
                s.AccountUrl = IniSingle(ini, "accounts/url", "", problems);
                s.AccountUser = IniSingle(ini, "accounts/user", "", problems);
                s.CredentialsFile = IniSingle(ini, "accounts/credentials_file", "", problems);
                s.ServerPath = IniSingle(ini, "accounts/server_path", kDefaultServerPath, problems);
                if (s.ServerPath.empty()) s.ServerPath = kDefaultServerPath;
                s.TransferTimeoutSeconds = IniCount(ini, "accounts/transfer_timeout", kDefaultTransferTimeoutSeconds,
                                                    kMaxTransferTimeoutSeconds, GL_TEXT("秒"), problems);
                s.MaxSizeMb = IniCount(ini, "accounts/max_size", kDefaultMaxSizeMb, kMaxMaxSizeMb, "MB", problems);
                dataConnection = IniSingle(ini, "accounts/data_connection", "", problems);
                if (dataConnection == "passive")
                    s.PassiveDataConnection = true;
                else if (dataConnection != "active" && !dataConnection.empty())
                    problems.push_back(FillText(GL_TEXT("[accounts] data_connection “%1”应为 active 或 passive，使用默认值 active"),
                                                {dataConnection}));
                const std::string tls = IniSingle(ini, "accounts/tls", "", problems);
                if (tls == "required")
                    s.RequireTls = true;
                else if (!tls.empty())
                    problems.push_back(FillText(GL_TEXT("[accounts] tls “%1”只能是 required 或不设置；未要求 TLS"), {tls}));
                s.CaFile = IniSingle(ini, "accounts/ca_file", "", problems);
                s.HelpDocument = IniText(ini, "help/document", kDefaultHelpDocument);
                s.TutorialUrl = IniText(ini, "help/tutorial_url", "");
                s.Banner = IniText(ini, "desk/banner", kDefaultBanner);
                s.Caption = IniText(ini, "desk/caption", kDefaultCaption);
                s.FaultControls = IniText(ini, "desk/fault_controls", "0") == "1";
                const std::string language = IniText(ini, "desk/language", "");
                if (const auto named = InstallationLanguageNamed(language))
                    s.Language = *named;
                else if (!Trimmed(language).empty())
                    problems.push_back(
                        FillText(GL_TEXT("[desk] language “%1”应为 zh 或 en，使用默认值 zh"), {language}));
                if (ini.contains(QStringLiteral("accounts/password")))
                    problems.push_back(FillText(GL_TEXT("%1：[accounts] 中的 password 不会被读取；请把密码保存在 "
                                                        "credentials_file 指定的文件中，并只允许文件所有者读取"),
                                                {file.string()}));
            }
        }
    }

    if (!s.AccountUrl.empty()) {
        const AccountFileLocation where = AccountFile(s);
        if (!where.Ok) problems.push_back(where.Message);
        // TLS that is asked for on an address that cannot carry it would be
        // silently absent: say so.
        if (where.Ok && s.RequireTls && where.Scheme != "ftp" && where.Scheme != "ftps")
            problems.push_back(GL_TEXT("[accounts] tls = required 只用于 ftp:// 地址（ftps:// 总是使用 TLS）"));
        // Active data connections under TLS hang with the servers labs run
        // (the server connects, and the handshake on that connection never
        // ends): with TLS, data connections are passive unless the file
        // says otherwise, and an explicit active is kept but reported.
        const bool tls = where.Ok && (where.Scheme == "ftps" || (where.Scheme == "ftp" && s.RequireTls));
        if (tls && dataConnection.empty()) s.PassiveDataConnection = true;
        if (tls && dataConnection == "active")
            problems.push_back(GL_TEXT("[accounts] data_connection = active 与 TLS 一起使用时数据连接常会挂起，"
                                       "建议改为 data_connection = passive"));
    }
    if (!s.CaFile.empty()) {
        std::error_code ec;
        const fs::path ca = CaFilePath(s);
        if (!fs::is_regular_file(ca, ec))
            problems.push_back(
                FillText(GL_TEXT("[accounts] ca_file %1 不存在或不是普通文件；服务器证书将无法验证"), {ca.string()}));
    }
    if (!s.TutorialUrl.empty()) {
        const QUrl url(ToQ(s.TutorialUrl), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != "http" && scheme != "https") || HasControlCharacter(s.TutorialUrl)) {
            problems.push_back(
                FillText(GL_TEXT("[help] tutorial_url “%1”不是 http:// 或 https:// 地址，已忽略"), {s.TutorialUrl}));
            s.TutorialUrl.clear();
        }
    }

    result.Ok = problems.empty();
    result.Message = Join(problems);
    return result;
}

std::optional<InstallationLanguage> InstallationLanguageNamed(std::string_view name)
{
    const std::string_view n = Trimmed(name);
    auto is = [n](std::string_view word) {
        return n.size() == word.size() &&
               std::equal(n.begin(), n.end(), word.begin(), [](char a, char b) { return (a | 0x20) == b; });
    };
    if (is("zh")) return InstallationLanguage::Chinese;
    if (is("en")) return InstallationLanguage::English;
    return std::nullopt;
}

AccountFileLocation AccountFile(const InstallationSettings& s)
{
    AccountFileLocation result;
    if (s.AccountUrl.empty()) {
        std::error_code ec;
        fs::path file = fs::absolute(DatabaseFolder(s.DataRoot) / kLocalAccountFile, ec);
        if (ec) file = DatabaseFolder(s.DataRoot) / kLocalAccountFile;
        result.Ok = true;
        result.Local = true;
        result.Scheme = "file";
        result.Url = QUrl::fromLocalFile(ToQ(file)).toEncoded().toStdString();
        result.LocalFile = file;
        return result;
    }

    auto refuse = [&](const std::string& why) {
        result.Message = FillText(GL_TEXT("[accounts] url “%1”：%2"), {s.AccountUrl, why});
        return result;
    };
    if (HasControlCharacter(s.AccountUrl)) return refuse(GL_TEXT("含有控制字符"));
    if (HasControlCharacter(s.AccountUser)) return refuse(GL_TEXT("用户名含有控制字符"));
    if (HasControlCharacter(s.ServerPath)) return refuse(GL_TEXT("server_path 含有控制字符"));
    if (HasReplacement(s.AccountUrl) || HasReplacement(s.AccountUser) || HasReplacement(s.ServerPath))
        return refuse(GL_TEXT("url、user 或 server_path 含有不是 UTF-8 的字节"));

    const QUrl url(ToQ(s.AccountUrl), QUrl::StrictMode);
    if (!url.isValid()) return refuse(FillText(GL_TEXT("不是有效的地址（%1）"), {ToStd(url.errorString())}));
    const std::string scheme = ToStd(url.scheme().toLower());
    if (scheme != "ftp" && scheme != "ftps" && scheme != "sftp" && scheme != "file")
        return refuse(GL_TEXT("只支持 ftp://、ftps://、sftp:// 和 file:// 地址"));
    // "file:name" is a valid address of another form that the transfer
    // would read as something else: the "//" is required.
    if (!ToQ(s.AccountUrl).startsWith(ToQ(scheme) + QStringLiteral("://"), Qt::CaseInsensitive))
        return refuse(FillText(GL_TEXT("地址必须以 %1:// 开头"), {scheme}));
    if (!url.password().isEmpty())
        return refuse(GL_TEXT("含有密码；请改为把密码保存在 credentials_file 指定的文件中"));
    if (scheme != "file" && url.host().isEmpty()) return refuse(GL_TEXT("没有指明服务器"));
    if (url.hasQuery() || url.hasFragment()) return refuse(GL_TEXT("不能带有查询参数（?）或片段（#）"));

    QByteArray base = url.toEncoded();
    // An address with neither host nor path ("file://") encodes as "file:":
    // its "//" is put back, so the path below stays a path.
    const QByteArray authority = QByteArray::fromStdString(scheme) + "://";
    if (!base.startsWith(authority)) base = authority + url.path(QUrl::FullyEncoded).toUtf8();
    while (base.size() > authority.size() && base.endsWith('/')) base.chop(1);
    QString path = ToQ(s.ServerPath);
    const bool absolute = path.startsWith('/');
    if (!absolute) path.prepend('/');
    QByteArray encoded = QUrl::toPercentEncoding(path, "/");
    // An FTP URL's path starts in the login folder; "%2F" as its first
    // segment starts it at the server's root instead.
    if (absolute && (scheme == "ftp" || scheme == "ftps")) {
        while (encoded.startsWith('/')) encoded.remove(0, 1);
        encoded.prepend("/%2F");  // "/myfolder/..." -> "/%2Fmyfolder/..."
    }
    result.Ok = true;
    result.Scheme = scheme;
    result.Url = (base + encoded).toStdString();
    return result;
}

CredentialsRead ReadCredentials(const InstallationSettings& s)
{
    CredentialsRead result;
    if (s.CredentialsFile.empty()) {
        result.Ok = true;
        return result;
    }
    const fs::path file = Resolved(s, s.CredentialsFile);
    RegularFile opened;
    OpenRegular(file, kPasswordFileMessages, opened);
    if (opened.Missing) {
        result.Message = FillText(GL_TEXT("无法打开密码文件 %1：%2"), {file.string(), std::strerror(ENOENT)});
        return result;
    }
    if (!opened.Problem.empty()) {
        result.Message = opened.Problem;
        return result;
    }
    // Checked on the open file itself, so the file read is the file judged.
    const int fd = opened.Fd;
    const struct stat& st = opened.Info;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        result.Message = FillText(GL_TEXT("密码文件 %1 可被同组用户或其他用户访问（权限 %2），因此未使用。"
                                          "请用以下命令限制权限：chmod 600 %1"),
                                  {file.string(), mode});
        return result;
    }

    std::string text;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.Message = FillText(GL_TEXT("无法读取密码文件 %1：%2"), {file.string(), std::strerror(errno)});
            return result;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > 65536) {
            result.Message = FillText(GL_TEXT("密码文件 %1 过长，不像是一个密码"), {file.string()});
            return result;
        }
    }
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    result.Ok = true;
    result.Password = std::move(text);
    return result;
}

fs::path CaFilePath(const InstallationSettings& s)
{
    if (s.CaFile.empty()) return {};
    return Resolved(s, s.CaFile);
}

fs::path HelpDocumentPath(const InstallationSettings& s)
{
    if (s.HelpDocument.empty()) return {};
    const fs::path own = HelpFolder(s.DataRoot) / s.HelpDocument;
    // The document of a program whose files lie in a share folder (an
    // installed one) is the program's, unless the data root holds one of
    // that name.
    std::error_code ec;
    if (ProgramDataFolder() != ExecutableFolder() && !fs::exists(own, ec))
        return HelpFolder(ProgramDataFolder().toStdString()) / s.HelpDocument;
    return own;
}

}  // namespace gl
