#include "accounts/account_source.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <QSettings>
#include <QString>

#include <sys/stat.h>

namespace gl {

namespace {

AccountSourceResult Failed(const std::string& text)
{
    AccountSourceResult r;
    r.Ok = false;
    r.Message = text;
    return r;
}

std::filesystem::path UnderRoot(const std::filesystem::path& dataRoot, const std::string& path)
{
    std::filesystem::path p(path);
    return p.is_absolute() ? p : dataRoot / p;
}

}  // namespace

AccountSourceSettings ReadAccountSourceSettings(const std::filesystem::path& dataRoot)
{
    AccountSourceSettings settings;
    const std::filesystem::path ini = dataRoot / "gensetlab.ini";
    std::error_code ec;
    if (!std::filesystem::exists(ini, ec)) return settings;
    QSettings file(QString::fromStdString(ini.string()), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("accounts"));
    settings.Url = file.value(QStringLiteral("url")).toString().trimmed().toStdString();
    settings.User = file.value(QStringLiteral("user")).toString().trimmed().toStdString();
    settings.CredentialsFile = file.value(QStringLiteral("credentials_file")).toString().trimmed().toStdString();
    const QString serverPath = file.value(QStringLiteral("server_path")).toString().trimmed();
    if (!serverPath.isEmpty()) settings.ServerPath = serverPath.toStdString();
    return settings;
}

std::string DefaultAccountSourceUrl(const std::filesystem::path& dataRoot)
{
    std::error_code ec;
    std::filesystem::path root = std::filesystem::absolute(dataRoot, ec);
    if (ec) root = dataRoot;
    return FileUrl((root / "数据库").lexically_normal());
}

AccountSourceResult ResolveAccountSource(const AccountSourceSettings& settings, const std::filesystem::path& dataRoot)
{
    AccountSourceResult result;
    std::string base = settings.Url.empty() ? DefaultAccountSourceUrl(dataRoot) : settings.Url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string path = settings.ServerPath;
    if (path.empty()) return Failed("账号数据源没有指明服务器上的文件");
    if (path.front() != '/') path.insert(path.begin(), '/');
    result.Endpoint.Url = base + EncodeUrlPath(path);
    result.Endpoint.User = settings.User;

    if (settings.CredentialsFile.empty()) return result;
    const std::filesystem::path credentials = UnderRoot(dataRoot, settings.CredentialsFile);
    struct stat info {};
    if (::stat(credentials.c_str(), &info) != 0)
        return Failed("无法读取凭据文件 " + credentials.string() + "：" + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Failed("凭据文件不是普通文件：" + credentials.string());
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return Failed("凭据文件只能由其所有者读取（权限应为 600）：" + credentials.string());
    std::ifstream in(credentials, std::ios::binary);
    if (!in) return Failed("无法读取凭据文件 " + credentials.string());
    std::string password;
    std::getline(in, password);  // the first line is the password; an empty file is an empty password
    if (in.bad()) return Failed("无法读取凭据文件 " + credentials.string());
    if (!password.empty() && password.back() == '\r') password.pop_back();
    result.Endpoint.Password = password;
    return result;
}

}  // namespace gl
