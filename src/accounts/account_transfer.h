#pragma once
// Moves the account database file between the account source and this
// workstation. One code path serves ftp://, ftps://, sftp:// and file:// URLs.
// Every function here blocks; the *Async forms run the same transfer on a
// worker thread so that the user-interface thread keeps dispatching events
// while a dialog shows the progress.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace gl {

// Bounds of every transfer to or from a source, so that a server that trickles
// its data or a file of any size cannot hold a transfer up without end or fill
// the disk. Both come from the installation's settings.
inline constexpr long kDefaultTransferTimeoutMs = 60 * 1000;
inline constexpr std::int64_t kDefaultMaxTransferBytes = std::int64_t{64} << 20;
struct TransferLimits {
    long TimeoutMs = kDefaultTransferTimeoutMs;         // the whole transfer, connecting included
    std::int64_t MaxBytes = kDefaultMaxTransferBytes;   // the largest file moved either way
};

// Where the file is and who may fetch it. Url is the complete URL of the file
// (already percent-encoded); User and Password come from the installation's
// settings and its credentials file, never from code.
struct TransferEndpoint {
    std::string Url;
    std::string User;      // empty: no login (file:// or an anonymous server)
    std::string Password;
    TransferLimits Limits;
    // FTP data connections: active (the server connects back; PORT/EPRT) or
    // passive (the client connects; EPSV/PASV), for labs behind NAT and for
    // TLS, where active data connections often hang.
    bool Passive = false;
    // Explicit TLS (AUTH TLS) on an ftp:// URL, required: a server that does
    // not offer it is refused. ftps:// URLs are implicit TLS anyway.
    bool RequireTls = false;
    // The certificate authority that signed the server's certificate (PEM);
    // empty: the system's authorities. The certificate and the host name are
    // always verified.
    std::string CaFile;
    // Where the login may keep its private copy of the account file when the
    // user has no private runtime folder (the data root); empty: the
    // temporary folder.
    std::filesystem::path PrivateFolder;
};

// Called on the transferring thread with the bytes moved so far and the total
// (0 while unknown). Returning false cancels the transfer.
using TransferProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

struct TransferControl {
    TransferProgress Progress;                  // optional
    std::shared_ptr<std::atomic<bool>> Cancel;  // optional; set to true to cancel
    long ConnectTimeoutMs = 3200;               // the connection dialog gives up after 16 ticks of 200 ms
    long LockWaitMs = 15000;                    // how long a change waits for another workstation's change
};

enum class TransferError {
    None,
    BadSource,        // the URL or its scheme is not usable
    ConnectFailed,    // no server listening, unknown host, connect timeout
    LoginDenied,      // the server refused the account
    RemoteMissing,    // the server has no such file
    Cancelled,        // the progress callback or the cancel flag stopped it
    LocalFile,        // the local file could not be read or written
    TooSlow,          // not done within Limits.TimeoutMs, or the data stalled
    TooLarge,         // the file is larger than Limits.MaxBytes
    Failed,           // any other transfer failure
};

struct TransferResult {
    TransferError Error = TransferError::None;
    // For the user: what failed, then the cause: the server's reply to the
    // command that failed (code and text), the local file's error, or the
    // transfer library's own account.
    std::string Message;
    // For a transfer that worked in another way than the usual one: what was
    // done instead (empty otherwise).
    std::string Note;
    bool Ok() const { return Error == TransferError::None; }
};

// Fetches the file at endpoint.Url into `local` (replacing its contents,
// keeping its mode) in binary.
TransferResult DownloadFile(const TransferEndpoint& endpoint, const std::filesystem::path& local,
                            const TransferControl& control = {});

// Sends `local` to endpoint.Url in binary. On ftp(s) and file URLs the file is
// first written under a temporary name beside the target and then renamed onto
// it, so an interrupted upload never leaves a truncated account table behind.
// Where an FTP server refuses that rename (some never rename onto an existing
// file), the temporary file is removed, the file is uploaded onto the target
// directly and read back; the result's Note says so, and a read-back that
// differs from `local` is a failure.
TransferResult UploadFile(const TransferEndpoint& endpoint, const std::filesystem::path& local,
                          const TransferControl& control = {});

// A lock beside the file at endpoint.Url for changes of it: the folder
// "<file>.lock", made with the protocol's own command (MKD, mkdir). Making a
// folder that exists fails on every server, so one workstation at a time
// holds it.
enum class SourceLock {
    Taken,        // this call made the folder: the caller holds the lock
    Held,         // the folder exists: another change holds it (or left it behind)
    Unavailable,  // the server lets nobody make it (the lock cannot be used)
};
SourceLock LockSource(const TransferEndpoint& endpoint, const TransferControl& control = {});
// Removes the lock folder; false when it could not be removed.
bool UnlockSource(const TransferEndpoint& endpoint, const TransferControl& control = {});

// The same transfers on a worker thread. The progress callback then runs on
// that thread. A std::async future waits for its transfer when it is dropped,
// so a caller that gives up sets the cancel flag first.
std::future<TransferResult> DownloadFileAsync(TransferEndpoint endpoint, std::filesystem::path local,
                                              TransferControl control = {});
std::future<TransferResult> UploadFileAsync(TransferEndpoint endpoint, std::filesystem::path local,
                                            TransferControl control = {});

// Percent-encodes a path for a URL, keeping '/' as the separator.
std::string EncodeUrlPath(const std::string& path);

// file:// URL of a local folder or file.
std::string FileUrl(const std::filesystem::path& absolutePath);

}  // namespace gl
