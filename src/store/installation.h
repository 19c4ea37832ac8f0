#pragma once
// The installation: the data root (the executable's folder of a portable lab
// installation), its folders, and the settings of gensetlab.ini beside the
// executable. The account source reads its server, account and password
// from here; nothing secret is built into the program.
//
// gensetlab.ini:
//   [accounts]  url               ftp://, ftps://, sftp:// or file:// root of the account server
//               user              account name on that server
//               credentials_file  file holding the password, readable by its owner only
//               server_path       the account file on the server
//               transfer_timeout  seconds one transfer may take, all told (default 60)
//               max_size          the largest account file moved, in MB (default 64)
//               data_connection   active (default) or passive FTP data connections;
//                                 with TLS passive, unless active is written
//               tls               required: explicit TLS (AUTH TLS) on an ftp:// url;
//                                 ftps:// is always implicit TLS
//               ca_file           certificate authority file that signed the server's
//                                 certificate (PEM); empty: the system's authorities
//   [help]      document          help document in Help/
//               tutorial_url      tutorial web page
//   [desk]      banner            scrolling status-bar text
//               caption           main window caption
//               fault_controls    1 shows the desk's fault-injection controls
//               language          zh (default) or en: the language of the windows
//   [records]   (reserved)

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

#include "store/store_result.h"

namespace gl {

inline constexpr const char* kInstallationFile = "gensetlab.ini";
inline constexpr const char* kDatabaseFolder = "数据库";
inline constexpr const char* kGraphicsFolder = "图形";
inline constexpr const char* kWaveFolder = "录波数据";
inline constexpr const char* kHelpFolder = "Help";

inline constexpr const char* kDefaultServerPath = "/myfolder/yonghuguanli/KORVA/Manage.mdb";
// Bounds of every transfer to or from the account source, so that a server
// that trickles its data or a file of any size cannot hold the program up or
// fill the disk.
inline constexpr long kDefaultTransferTimeoutSeconds = 60;
inline constexpr long kMaxTransferTimeoutSeconds = 3600;
inline constexpr long kDefaultMaxSizeMb = 64;
inline constexpr long kMaxMaxSizeMb = 4096;
// The account database used when no account server is configured: a local
// file in the database folder, reached through a file:// URL.
inline constexpr const char* kLocalAccountFile = "Manage.db";

inline constexpr const char* kDefaultHelpDocument = "使用说明.pdf";
inline constexpr const char* kDefaultBanner = GL_TEXT("感谢使用 GensetLab 发电机组自动化实验仿真系统");
inline constexpr const char* kDefaultCaption = GL_TEXT("GensetLab 发电机组自动化实验仿真系统");

// The language the windows speak ([desk] language). The command line, the
// stores and the files stay in Chinese whatever it says.
enum class InstallationLanguage { Chinese, English };

// "zh" or "en", in any case, with blanks around it; nothing for anything else.
std::optional<InstallationLanguage> InstallationLanguageNamed(std::string_view name);

std::filesystem::path DatabaseFolder(const std::filesystem::path& root);
std::filesystem::path GraphicsFolder(const std::filesystem::path& root);
std::filesystem::path WaveFolder(const std::filesystem::path& root);
std::filesystem::path HelpFolder(const std::filesystem::path& root);

struct InstallationSettings {
    std::filesystem::path DataRoot;            // the executable's folder, or the one given
    // [accounts]
    std::string AccountUrl;                    // as configured; empty: the local account database
    std::string AccountUser;                   // account name on the server
    std::filesystem::path CredentialsFile;     // absolute, or relative to DataRoot; empty: none
    std::string ServerPath = kDefaultServerPath;  // the account file on the server
    long TransferTimeoutSeconds = kDefaultTransferTimeoutSeconds;  // bound of one transfer, whole
    long MaxSizeMb = kDefaultMaxSizeMb;        // the largest account file moved, in MB (2^20 bytes)
    bool PassiveDataConnection = false;        // data_connection = passive (default active; passive with TLS)
    bool RequireTls = false;                   // tls = required (explicit TLS on ftp://)
    std::filesystem::path CaFile;              // absolute, or relative to DataRoot; empty: the system's
    // [help]
    std::string HelpDocument = kDefaultHelpDocument;  // file name inside Help/
    std::string TutorialUrl;                   // http:// or https://; empty: the menu item opens nothing
    // [desk]
    std::string Banner = kDefaultBanner;       // status-bar banner text
    std::string Caption = kDefaultCaption;     // main window caption
    bool FaultControls = false;                // the desk shows its fault-injection controls
    InstallationLanguage Language = InstallationLanguage::Chinese;  // zh, or en; a bad value keeps Chinese
};

// Ok, or what is wrong, one problem a line.
struct InstallationLoad : StoreResult {
    InstallationSettings Settings;             // defaults where the file says nothing
};

// Creates the data root and its four folders when missing and reads
// gensetlab.ini (a missing file gives the defaults). Settings are filled even
// when Ok is false (a folder that cannot be made, an unreadable file).
InstallationLoad LoadInstallation(const std::filesystem::path& dataRoot);

// Creates the data root and its four folders when missing; returns the
// problem, or an empty text.
std::string EnsureInstallationFolders(const std::filesystem::path& dataRoot);

// Ok, or why the configured source cannot be used.
struct AccountFileLocation : StoreResult {
    std::string Url;                           // full URL of the account file, path percent-encoded
    std::string Scheme;                        // "ftp", "ftps", "sftp" or "file"
    bool Local = false;                        // the embedded default: no server configured
    std::filesystem::path LocalFile;           // with Local: the account database file itself
};

// Where the account file is fetched from: the configured url joined with
// server_path, or, with no url configured, file://<root>/数据库/Manage.db.
// On ftp:// and ftps:// a server_path that starts with "/" is absolute on the
// server (the URL's path starts with %2F); one without is relative to the
// folder the FTP account logs in to.
// A scheme other than ftp, ftps, sftp or file, a password written into the
// url, or a control character in the url, user or path is refused.
AccountFileLocation AccountFile(const InstallationSettings& settings);

// Ok, or why the password could not be read.
struct CredentialsRead : StoreResult {
    std::string Password;                      // first line of the file, without its line end
};

// Reads the server password from the credentials file. The file must be a
// regular file that neither group nor others may access (mode 0600 or
// stricter, as ssh and libpq demand of their key and password files). With
// no file configured the password is empty and Ok is true.
CredentialsRead ReadCredentials(const InstallationSettings& settings);

// The certificate authority file, resolved against the data root; empty
// when none is configured.
std::filesystem::path CaFilePath(const InstallationSettings& settings);

// Help/<document>; empty when no document is configured.
std::filesystem::path HelpDocumentPath(const InstallationSettings& settings);

}  // namespace gl
