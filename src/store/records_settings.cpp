/*
 * Turns the [records] section of the installation's ini file into settings that say whether
 * records go to a PostgreSQL server or stay in local files. LoadRecordsSettings reads the values
 * and keeps two lists of complaints: refused, which rules the server out, and problems, which is
 * only reported. Check then takes the settings with the refused list, validates the server values,
 * fetches the password and switches the driver to Sqlite if anything was refused.
 * CheckRecordsSettings runs the same check on settings that did not come from the file. The result
 * carries settings even when Ok is false, with the messages joined in Message.
 */
#include "store/records_settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <QMetaType>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>

#include "core/text.h"
#include "store/installation.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// Matched exactly, so "Require" is refused. The sslmode message in Check spells these names out
// again and has to change with them.
constexpr const char* kSslModes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// The keys [records] knows; anything else is named as unknown, so that a
// misspelt key does not pass unnoticed.
const std::set<std::string>& KnownKeys()
{
    // A new key must be added here as well as read in LoadRecordsSettings, or it is reported as
    // ignored although it takes effect. "password" is left out because it gets a message of its
    // own.
    static const std::set<std::string> keys = {"driver",      "host",           "port",           "database",
                                               "user",        "credentials_file", "sslmode",      "ca_file",
                                               "workstation", "teacher_rights", "connect_timeout"};
    return keys;
}

std::string Join(const std::vector<std::string>& lines)
{
    // No newline is added at the end, and no lines give an empty text, which LoadRecordsSettings
    // relies on to see that Check had no complaint.
    std::string text;
    for (const std::string& l : lines) {
        if (!text.empty()) text += '\n';
        text += l;
    }
    return text;
}

// An unquoted comma makes an ini value a list; it is put back together so a
// value reads as written (the same rule as the installation's other
// sections).
std::string IniText(const QSettings& ini, const QString& key)
{
    // A missing key and an empty value both give an empty text, so callers treat them alike.
    const QVariant v = ini.value(key);
    if (!v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", ")).toStdString();
    return v.toString().trimmed().toStdString();
}

bool HasControlCharacter(const std::string& text)
{
    for (const char ch : text) {
        // Where char is signed, the UTF-8 bytes of a Chinese name would be negative and count as
        // below 0x20; the cast keeps such names valid.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// A whole decimal integer in [low, high], or nothing.
bool ParseInteger(const std::string& text, int low, int high, int& out)
{
    // The range is tested on the 64-bit value before narrowing, so 4294967297 is refused instead
    // of wrapping to 1. On failure out is left alone, which is how a default survives a bad entry.
    bool ok = false;
    const qlonglong v = QString::fromStdString(text).toLongLong(&ok, 10);
    if (!ok || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// The messages name the folders as they are on the disk.
static_assert(std::string_view(kDatabaseFolder) == "数据库");
// The fallback message in Check spells both folder names out, so changing either constant stops
// the build until that text is looked at.
static_assert(std::string_view(kWaveFolder) == "录波数据");

}  // namespace

std::string DefaultWorkstationName()
{
    std::string name = QSysInfo::machineHostName().toStdString();
    // The fixed name is neither empty nor holds control characters, so Check can use the result
    // without testing it again.
    if (name.empty() || HasControlCharacter(name)) name = "本机";
    return name;
}

std::string DescribeRecordsServer(const RecordsSettings& s)
{
    return s.Host + ":" + std::to_string(s.Port) + "/" + s.Database;
}

namespace {

// The check of CheckRecordsSettings, with what the reading of the file
// already refused (a port that is not a number).
RecordsSettingsLoad Check(RecordsSettings s, std::vector<std::string> refused)
{
    RecordsSettingsLoad result;
    // Refusals are collected, not returned at the first one, so the user sees every wrong server
    // value in one message.
    std::vector<std::string> problems;
    if (s.Workstation.empty()) s.Workstation = DefaultWorkstationName();
    if (s.Driver == RecordsDriver::Postgresql) {
        if (s.Host.empty()) refused.push_back(GL_TEXT("[records] host 没有设置（记录服务器的名称或地址）"));
        else if (HasControlCharacter(s.Host)) refused.push_back(GL_TEXT("[records] host 含有控制字符"));
        if (s.Database.empty()) refused.push_back(GL_TEXT("[records] database 没有设置（记录服务器上的数据库名）"));
        else if (HasControlCharacter(s.Database)) refused.push_back(GL_TEXT("[records] database 含有控制字符"));
        if (s.User.empty()) refused.push_back(GL_TEXT("[records] user 没有设置（登录记录服务器的角色名）"));
        else if (HasControlCharacter(s.User)) refused.push_back(GL_TEXT("[records] user 含有控制字符"));
        // Ports from the file were range-checked when read; this catches settings handed straight
        // to CheckRecordsSettings.
        if (s.Port < 1 || s.Port > 65535)
            refused.push_back(FillText(GL_TEXT("[records] port %1 不是 1 到 65535 之间的端口号"), {std::to_string(s.Port)}));
        // An empty sslmode is accepted and stays empty.
        if (!s.SslMode.empty()) {
            bool known = false;
            for (const char* m : kSslModes) known = known || s.SslMode == m;
            if (!known)
                refused.push_back(FillText(
                    GL_TEXT("[records] sslmode “%1”无效；可用 disable、allow、prefer、require、verify-ca、verify-full"),
                    {s.SslMode}));
        }
        if (!s.CaFile.empty()) {
            // With the data root /srv/gl, "certs/ca.pem" becomes /srv/gl/certs/ca.pem, and the
            // joined path is what the result holds.
            if (s.CaFile.is_relative()) s.CaFile = s.DataRoot / s.CaFile;
            std::error_code ec;
            const std::string text = s.CaFile.string();
            // The driver turns ';' in its options into spaces.
            if (text.find(';') != std::string::npos || HasControlCharacter(text))
                refused.push_back(FillText(GL_TEXT("[records] ca_file %1 的路径含有分号或控制字符，请换一个路径"), {text}));
            else if (!fs::is_regular_file(s.CaFile, ec))
                refused.push_back(FillText(GL_TEXT("[records] ca_file %1 不存在或不是普通文件"), {text}));
            else if (::access(s.CaFile.c_str(), R_OK) != 0)
                refused.push_back(FillText(GL_TEXT("[records] ca_file 无法读取 %1：%2"), {text, std::strerror(errno)}));
        }
        // Without a credentials file the password stays empty and the server is still used; a file
        // that is named but cannot be read is a refusal.
        if (!s.CredentialsFile.empty()) {
            InstallationSettings credentials;
            credentials.DataRoot = s.DataRoot;
            credentials.CredentialsFile = s.CredentialsFile;
            const CredentialsRead password = ReadCredentials(credentials);
            if (password.Ok) result.Password = password.Password;
            else refused.push_back(FillText(GL_TEXT("[records] credentials_file：%1"), {password.Message}));
        }
        // One refusal is enough to give up the server. Only the driver changes: host, database and
        // user stay in the settings as they were read.
        if (!refused.empty()) {
            problems.insert(problems.end(), refused.begin(), refused.end());
            problems.push_back(GL_TEXT("未使用记录服务器；数据记录和录波数据保存在本机（数据库/ 与 录波数据/）"));
            s.Driver = RecordsDriver::Sqlite;
            result.FellBack = true;
            // The password may already have been read, since an earlier refusal does not stop the
            // checks after it.
            result.Password.clear();
            result.StatusText = kStatusRecordsLocalFallback;
        }
    }
    // Applies to both drivers and does not cause a fallback: the name is replaced and the server
    // stays in use.
    if (HasControlCharacter(s.Workstation)) {
        problems.push_back(GL_TEXT("[records] workstation 含有控制字符；改用本机名"));
        s.Workstation = DefaultWorkstationName();
    }
    result.Settings = std::move(s);
    // Ok means "nothing to report", not "server in use": a bad workstation name makes it false
    // while the driver remains Postgresql.
    result.Ok = problems.empty();
    result.Message = Join(problems);
    return result;
}

}  // namespace

RecordsSettingsLoad CheckRecordsSettings(RecordsSettings settings) { return Check(std::move(settings), {}); }

RecordsSettingsLoad LoadRecordsSettings(const fs::path& dataRoot)
{
    RecordsSettings s;
    s.DataRoot = dataRoot;
    std::vector<std::string> problems;
    std::vector<std::string> refused;   // a records server cannot be used with these
    bool serverAsked = false;

    const fs::path file = dataRoot / kInstallationFile;
    std::error_code ec;
    // A missing file is no error: the defaults go on to Check without a message.
    if (fs::exists(file, ec)) {
        // Tested before QSettings opens the file so that the message can give the system's reason
        // from errno.
        if (::access(file.c_str(), R_OK) != 0) {
            problems.push_back(FillText(GL_TEXT("无法读取 %1：%2；记录保存在本机"), {file.string(), std::strerror(errno)}));
        } else {
            QSettings ini(QString::fromStdString(file.string()), QSettings::IniFormat);
            if (ini.status() != QSettings::NoError) {
                problems.push_back(FillText(GL_TEXT("%1 不是可读的配置文件；记录保存在本机"), {file.string()}));
            } else {
                ini.beginGroup(QStringLiteral("records"));
                for (const QString& k : ini.childKeys()) {
                    const std::string key = k.toStdString();
                    // Must come before the KnownKeys test, which would call it an unknown key. The
                    // value itself is neither read nor shown.
                    if (key == "password")
                        problems.push_back(GL_TEXT("[records] password 不会被读取；请把密码保存在 credentials_file "
                                                   "指定的文件中，并只允许文件所有者读取"));
                    else if (!KnownKeys().contains(key))
                        problems.push_back(FillText(GL_TEXT("%1：[records] 中没有设置项“%2”，已忽略"), {file.string(), key}));
                }
                // The driver is settled before the numbers are read, because the list a bad port
                // goes into depends on it.
                const std::string driver = IniText(ini, QStringLiteral("driver"));
                if (driver == "postgresql") {
                    s.Driver = RecordsDriver::Postgresql;
                    serverAsked = true;
                } else if (!driver.empty() && driver != "sqlite") {
                    problems.push_back(FillText(GL_TEXT("[records] driver “%1”无效；可用 sqlite（本机文件）或 postgresql"
                                                        "（记录服务器）；记录保存在本机"),
                                                {driver}));
                    serverAsked = true;   // something other than the local files was meant
                }
                s.Host = IniText(ini, QStringLiteral("host"));
                s.Database = IniText(ini, QStringLiteral("database"));
                s.User = IniText(ini, QStringLiteral("user"));
                s.CredentialsFile = IniText(ini, QStringLiteral("credentials_file"));
                s.SslMode = IniText(ini, QStringLiteral("sslmode"));
                s.CaFile = IniText(ini, QStringLiteral("ca_file"));
                s.Workstation = IniText(ini, QStringLiteral("workstation"));
                // A wrong port keeps the server from being reached; a wrong
                // level or timeout keeps its default.
                auto integer = [&](const char* name, int low, int high, int& out, std::vector<std::string>& into) {
                    const std::string text = IniText(ini, QString::fromUtf8(name));
                    // An absent number keeps its default silently; only text that fails to parse
                    // is reported.
                    if (text.empty()) return;
                    if (!ParseInteger(text, low, high, out))
                        into.push_back(FillText(GL_TEXT("[records] %1 “%2”不是 %3 到 %4 之间的整数"),
                                                {name, text, std::to_string(low), std::to_string(high)}));
                };
                // With driver = postgresql, port = 70000 goes into refused and Check falls back to
                // the local files; with the local driver the same entry is only reported.
                integer("port", 1, 65535, s.Port, s.Driver == RecordsDriver::Postgresql ? refused : problems);
                integer("teacher_rights", -1000000, 1000000, s.TeacherRights, problems);
                integer("connect_timeout", 1, 3600, s.ConnectTimeoutSeconds, problems);

                ini.endGroup();
            }
        }
    }

    RecordsSettingsLoad result = Check(std::move(s), std::move(refused));
    // Check's text may hold several lines; it is added as one entry after the messages about the
    // file.
    if (!result.Message.empty()) problems.push_back(result.Message);
    // Covers a fallback Check cannot see: driver = postgres is not a known name, so s.Driver is
    // never set to Postgresql and the server checks are skipped, yet the user did ask for
    // something other than local files.
    if (serverAsked && !result.FellBack && result.Settings.Driver == RecordsDriver::Sqlite) {
        result.FellBack = true;
        result.StatusText = kStatusRecordsLocalFallback;
    }
    // Replaces the values Check set, which do not count the problems found while reading the file.
    result.Ok = problems.empty();
    result.Message = Join(problems);
    return result;
}

}  // namespace gl
