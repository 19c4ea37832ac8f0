/*
 * Turns the installation settings into one transfer endpoint: the location is resolved first, then
 * the credentials are read, and a failure of either returns its message with Ok still false and
 * the endpoint unfilled.
 */
#include "accounts/account_source.h"

namespace gl {

AccountSourceResult ResolveAccountSource(const InstallationSettings& settings)
{
    AccountSourceResult result;
    const AccountFileLocation where = AccountFile(settings);
    if (!where.Ok) {
        result.Message = where.Message;
        return result;
    }
    CredentialsRead credentials = ReadCredentials(settings);
    if (!credentials.Ok) {
        result.Message = credentials.Message;
        return result;
    }
    result.Endpoint.Url = where.Url;
    result.Endpoint.User = settings.AccountUser;
    result.Endpoint.Password = std::move(credentials.Password);
    result.Endpoint.Limits.TimeoutMs = settings.TransferTimeoutSeconds * 1000;
    result.Endpoint.PrivateFolder = settings.DataRoot;
    // Widened to 64 bits before the shift, so 4096 MB gives 4294967296 bytes, which 32 bits could
    // not hold; 0 stays 0, which the transfer code takes as no size limit.
    result.Endpoint.Limits.MaxBytes = static_cast<std::int64_t>(settings.MaxSizeMb) << 20;
    result.Endpoint.Passive = settings.PassiveDataConnection;
    result.Endpoint.RequireTls = settings.RequireTls;
    result.Endpoint.CaFile = CaFilePath(settings).string();
    result.Local = where.Local;
    result.LocalFile = where.LocalFile;
    result.Ok = true;
    return result;
}

}  // namespace gl
