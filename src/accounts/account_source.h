#pragma once
// Where the account table comes from: the installation's [accounts] settings
// turned into one transfer endpoint. The FTP password is read from the
// credentials file the settings name, which only its owner may read.

#include <filesystem>
#include <string>

#include "accounts/account_transfer.h"
#include "store/installation.h"

namespace gl {

struct AccountSourceResult {
    TransferEndpoint Endpoint;
    bool Ok = false;
    std::string Message;  // why the configured source cannot be used
    // No server configured: the embedded default, the local account
    // database file (which may not exist yet).
    bool Local = false;
    std::filesystem::path LocalFile;
};

// URL = the configured source URL + server path (or the local account
// database when none is configured); user and transfer limits from the
// settings; password from the credentials file.
AccountSourceResult ResolveAccountSource(const InstallationSettings& settings);

}  // namespace gl
