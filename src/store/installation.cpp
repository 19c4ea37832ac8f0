#include "store/installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool HasControlCharacter(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

fs::path Resolved(const InstallationSettings& s, const fs::path& p)
{
    if (p.is_absolute()) return p;
    return s.DataRoot / p;
}

}  // namespace

std::string EnsureInstallationFolders(const fs::path& dataRoot)
{
    std::vector<std::string> problems;
    for (const fs::path& folder :
         {dataRoot, DatabaseFolder(dataRoot), GraphicsFolder(dataRoot), WaveFolder(dataRoot), HelpFolder(dataRoot)}) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            problems.push_back("无法创建文件夹 " + folder.string() + "：" + ec.message());
            break;   // the folders inside it cannot be made either
        }
        if (!fs::is_directory(folder, ec)) {
            problems.push_back(folder.string() + " 已存在，但不是文件夹");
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
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (::access(file.c_str(), R_OK) != 0) {
            problems.push_back("无法读取 " + file.string() + "：" + std::strerror(errno));
        } else {
            QSettings ini(ToQ(file), QSettings::IniFormat);
            if (ini.status() != QSettings::NoError) {
                problems.push_back(file.string() + " 不是可读的配置文件；使用默认设置");
            } else {
                s.AccountUrl = IniText(ini, "accounts/url", "");
                s.AccountUser = IniText(ini, "accounts/user", "");
                s.CredentialsFile = IniText(ini, "accounts/credentials_file", "");
                s.ServerPath = IniText(ini, "accounts/server_path", kDefaultServerPath);
                if (s.ServerPath.empty()) s.ServerPath = kDefaultServerPath;
                s.HelpDocument = IniText(ini, "help/document", kDefaultHelpDocument);
                s.TutorialUrl = IniText(ini, "help/tutorial_url", "");
                s.Banner = IniText(ini, "desk/banner", kDefaultBanner);
                s.Caption = IniText(ini, "desk/caption", kDefaultCaption);
                s.FaultControls = IniText(ini, "desk/fault_controls", "0") == "1";
                if (ini.contains(QStringLiteral("accounts/password")))
                    problems.push_back(file.string() +
                                       "：[accounts] 中的 password 不会被读取；请把密码保存在 credentials_file "
                                       "指定的文件中，并只允许文件所有者读取");
            }
        }
    }

    if (!s.AccountUrl.empty()) {
        const AccountFileLocation where = AccountFile(s);
        if (!where.Ok) problems.push_back(where.Message);
    }
    if (!s.TutorialUrl.empty()) {
        const QUrl url(ToQ(s.TutorialUrl), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != "http" && scheme != "https") || HasControlCharacter(s.TutorialUrl)) {
            problems.push_back("[help] tutorial_url “" + s.TutorialUrl + "”不是 http:// 或 https:// 地址，已忽略");
            s.TutorialUrl.clear();
        }
    }

    result.Ok = problems.empty();
    result.Message = Join(problems);
    return result;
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
        return result;
    }

    auto refuse = [&](const std::string& why) {
        result.Message = "[accounts] url “" + s.AccountUrl + "”：" + why;
        return result;
    };
    if (HasControlCharacter(s.AccountUrl)) return refuse("含有控制字符");
    if (HasControlCharacter(s.AccountUser)) return refuse("用户名含有控制字符");
    if (HasControlCharacter(s.ServerPath)) return refuse("server_path 含有控制字符");

    const QUrl url(ToQ(s.AccountUrl), QUrl::StrictMode);
    if (!url.isValid()) return refuse("不是有效的地址（" + ToStd(url.errorString()) + "）");
    const std::string scheme = ToStd(url.scheme().toLower());
    if (scheme != "ftp" && scheme != "ftps" && scheme != "sftp" && scheme != "file")
        return refuse("只支持 ftp://、ftps://、sftp:// 和 file:// 地址");
    if (!url.password().isEmpty())
        return refuse("含有密码；请改为把密码保存在 credentials_file 指定的文件中");
    if (scheme != "file" && url.host().isEmpty()) return refuse("没有指明服务器");
    if (url.hasQuery() || url.hasFragment()) return refuse("不能带有查询参数（?）或片段（#）");

    QByteArray base = url.toEncoded();
    while (base.endsWith('/')) base.chop(1);
    QString path = ToQ(s.ServerPath);
    if (!path.startsWith('/')) path.prepend('/');
    result.Ok = true;
    result.Scheme = scheme;
    result.Url = (base + QUrl::toPercentEncoding(path, "/")).toStdString();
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
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.Message = "无法打开密码文件 " + file.string() + "：" + std::strerror(errno);
        return result;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // Checked on the open file itself, so the file read is the file judged.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.Message = "无法检查密码文件 " + file.string() + "：" + std::strerror(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Message = "密码文件 " + file.string() + " 不是普通文件";
        return result;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        result.Message = "密码文件 " + file.string() + " 可被同组用户或其他用户访问（权限 " + mode +
                         "），因此未使用。请用以下命令限制权限：chmod 600 " + file.string();
        return result;
    }

    std::string text;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.Message = "无法读取密码文件 " + file.string() + "：" + std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > 65536) {
            result.Message = "密码文件 " + file.string() + " 过长，不像是一个密码";
            return result;
        }
    }
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    result.Ok = true;
    result.Password = std::move(text);
    return result;
}

fs::path HelpDocumentPath(const InstallationSettings& s)
{
    if (s.HelpDocument.empty()) return {};
    return HelpFolder(s.DataRoot) / s.HelpDocument;
}

}  // namespace gl
