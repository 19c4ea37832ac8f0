#pragma once
// Where the account table comes from: the installation's [accounts] settings
// turned into one transfer endpoint. The FTP password is read from the
// credentials file the settings name, which only its owner may read.

#include <filesystem>
#include <string>

#include "accounts/account_transfer.h"

namespace gl {

inline constexpr const char* kDefaultAccountServerPath = "/myfolder/yonghuguanli/KORVA/Manage.mdb";

// The [accounts] section of gensetlab.ini.
struct AccountSourceSettings {
    std::string Url;              // url: the server, e.g. ftp://host:21; empty: the local default
    std::string User;             // user: the FTP account name
    std::string CredentialsFile;  // credentials_file: holds the FTP password (relative to the data root)
    std::string ServerPath = kDefaultAccountServerPath;  // server_path: the account file on the server
};

// Reads [accounts] from <dataRoot>/gensetlab.ini; missing keys keep their defaults.
AccountSourceSettings ReadAccountSourceSettings(const std::filesystem::path& dataRoot);

// Without a configured URL the account file is looked for in the data
// root's database folder, reached through a file:// URL.
std::string DefaultAccountSourceUrl(const std::filesystem::path& dataRoot);

struct AccountSourceResult {
    TransferEndpoint Endpoint;
    bool Ok = true;
    std::string Message;
};

// URL = source URL + server path (percent-encoded); user from the settings;
// password from the credentials file, which must be a regular file that
// neither group nor others can access.
AccountSourceResult ResolveAccountSource(const AccountSourceSettings& settings,
                                         const std::filesystem::path& dataRoot);

}  // namespace gl
