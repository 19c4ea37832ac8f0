#include "accounts/account_transfer.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <system_error>

#include <curl/curl.h>
#include <sys/stat.h>

namespace gl {

namespace {

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct FileDeleter {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using FilePtr = std::unique_ptr<std::FILE, FileDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

std::string CurlText(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

std::string Unescape(const std::string& text)
{
    int length = 0;
    char* raw = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
    if (raw == nullptr) return {};
    std::string out(raw, static_cast<std::size_t>(length));
    curl_free(raw);
    return out;
}

// What the URL says, checked before anything is sent anywhere.
struct ParsedUrl {
    std::string Scheme;
    std::string Directory;  // the URL up to and including the last '/'
    std::string Name;       // the encoded last segment
    std::string DecodedPath;  // the path, decoded (for file:// the local path)
};

TransferResult Fail(TransferError error, const std::string& text)
{
    return TransferResult{error, text};
}

TransferResult ParseUrl(const std::string& text, ParsedUrl& out)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return Fail(TransferError::Failed, "数据传输失败：内存不足");
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return Fail(TransferError::BadSource, "账号数据源地址无效：" + text);
    out.Scheme = CurlText(url.get(), CURLUPART_SCHEME);
    if (out.Scheme != "ftp" && out.Scheme != "ftps" && out.Scheme != "sftp" && out.Scheme != "file")
        return Fail(TransferError::BadSource, "账号数据源只支持 ftp、ftps、sftp 和 file 地址：" + text);
    // A password written into the address would sit in the settings in the
    // clear; it belongs in the credentials file.
    if (!CurlText(url.get(), CURLUPART_PASSWORD).empty())
        return Fail(TransferError::BadSource, "账号数据源地址中不得包含密码，请使用凭据文件");
    const std::string path = CurlText(url.get(), CURLUPART_PATH);
    if (path.empty() || path.back() == '/')
        return Fail(TransferError::BadSource, "账号数据源地址没有指明文件：" + text);
    // Control characters would end an FTP command line early.
    for (char c : Unescape(path))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return Fail(TransferError::BadSource, "账号数据源地址含有控制字符");
    const std::size_t slash = text.rfind('/');
    out.Directory = text.substr(0, slash + 1);
    out.Name = text.substr(slash + 1);
    out.DecodedPath = CurlText(url.get(), CURLUPART_PATH, CURLU_URLDECODE);
    return {};
}

struct ProgressState {
    const TransferControl* Control;
    bool Upload;
};

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    const auto* state = static_cast<const ProgressState*>(user);
    const TransferControl& control = *state->Control;
    if (control.Cancel && control.Cancel->load()) return 1;
    if (control.Progress) {
        const bool go = state->Upload ? control.Progress(upNow, upTotal) : control.Progress(downNow, downTotal);
        if (!go) return 1;
    }
    return 0;
}

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

std::size_t OnRead(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* file = static_cast<std::FILE*>(user);
    const std::size_t n = std::fread(data, size, count, file);
    if (n == 0 && std::ferror(file)) return CURL_READFUNC_ABORT;
    return n * size;
}

// The settings every transfer shares: binary, bounded waits, the configured
// account, no protocol the account source is not meant to speak.
EasyPtr NewTransfer(const std::string& url, const TransferEndpoint& endpoint, const TransferControl& control,
                    ProgressState& progress, char* errorBuffer)
{
    EasyPtr h(curl_easy_init());
    if (!h) return h;
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps,sftp,file");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, control.ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
    // Active data connections, as the laboratory's server expects them.
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    if (!endpoint.User.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, endpoint.User.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, endpoint.Password.c_str());
    }
    // An sftp server is trusted only when its key is already known.
    if (const char* home = std::getenv("HOME")) {
        const std::string knownHosts = std::string(home) + "/.ssh/known_hosts";
        curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
    }
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    return h;
}

TransferResult Outcome(CURLcode code, const char* errorBuffer, bool upload)
{
    if (code == CURLE_OK) return {};
    std::string detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
    TransferError error = TransferError::Failed;
    std::string text = "数据传输失败";
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        error = TransferError::BadSource;
        text = "账号数据源地址无效";
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        error = TransferError::ConnectFailed;
        text = "服务器连接失败";
        break;
    case CURLE_LOGIN_DENIED:
        error = TransferError::LoginDenied;
        text = "服务器拒绝登录，请检查 FTP 账号和凭据文件";
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_REMOTE_ACCESS_DENIED:
        if (!upload) {
            error = TransferError::RemoteMissing;
            text = "服务器上没有账号数据文件";
        }
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        error = TransferError::Cancelled;
        text = "数据传输已取消";
        break;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        error = TransferError::LocalFile;
        text = "本地文件读写失败";
        break;
    default:
        break;
    }
    return Fail(error, text + "：" + detail);
}

// After a failed upload the half-written temporary name is deleted again if
// the server still lets us in. The command runs in the login folder, where
// the URL's path starts.
void RemoveRemoteLeftover(const TransferEndpoint& endpoint, const ParsedUrl& url, const std::string& suffix,
                          long connectTimeoutMs)
{
    TransferControl quiet;
    quiet.ConnectTimeoutMs = connectTimeoutMs;
    ProgressState progress{&quiet, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    EasyPtr h = NewTransfer(url.Directory, endpoint, quiet, progress, errorBuffer);
    if (!h) return;
    ListPtr remove(curl_slist_append(nullptr, ("DELE " + url.DecodedPath.substr(1) + suffix).c_str()));
    curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h.get(), CURLOPT_QUOTE, remove.get());
    curl_easy_perform(h.get());
}

std::string UploadSuffix()
{
    std::random_device random;
    static const char digits[] = "0123456789abcdef";
    std::string out = ".";
    for (int i = 0; i < 12; ++i) out += digits[random() % 16];
    return out + ".part";
}

}  // namespace

TransferResult DownloadFile(const TransferEndpoint& endpoint, const std::filesystem::path& local,
                            const TransferControl& control)
{
    InitCurl();
    ParsedUrl url;
    if (auto bad = ParseUrl(endpoint.Url, url); !bad.Ok()) return bad;

    FilePtr file(std::fopen(local.c_str(), "wb"));
    if (!file) return Fail(TransferError::LocalFile, "本地文件读写失败：无法写入 " + local.string());

    char errorBuffer[CURL_ERROR_SIZE] = {};
    ProgressState progress{&control, false};
    EasyPtr h = NewTransfer(endpoint.Url, endpoint, control, progress, errorBuffer);
    if (!h) return Fail(TransferError::Failed, "数据传输失败：内存不足");
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, file.get());
    const CURLcode code = curl_easy_perform(h.get());
    if (code != CURLE_OK) return Outcome(code, errorBuffer, false);
    if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0)
        return Fail(TransferError::LocalFile, "本地文件读写失败：无法写入 " + local.string());
    return {};
}

TransferResult UploadFile(const TransferEndpoint& endpoint, const std::filesystem::path& local,
                          const TransferControl& control)
{
    InitCurl();
    ParsedUrl url;
    if (auto bad = ParseUrl(endpoint.Url, url); !bad.Ok()) return bad;

    std::error_code ec;
    const auto size = std::filesystem::file_size(local, ec);
    FilePtr file(ec ? nullptr : std::fopen(local.c_str(), "rb"));
    if (!file) return Fail(TransferError::LocalFile, "本地文件读写失败：无法读取 " + local.string());

    // ftp(s) and file targets are replaced whole by a rename; sftp has no
    // rename that overwrites everywhere, so it is written in place.
    const bool viaRename = url.Scheme != "sftp";
    const std::string suffix = viaRename ? UploadSuffix() : std::string();
    const std::string target = url.Directory + url.Name + suffix;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    ProgressState progress{&control, true};
    EasyPtr h = NewTransfer(target, endpoint, control, progress, errorBuffer);
    if (!h) return Fail(TransferError::Failed, "数据传输失败：内存不足");
    curl_easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h.get(), CURLOPT_READFUNCTION, OnRead);
    curl_easy_setopt(h.get(), CURLOPT_READDATA, file.get());
    curl_easy_setopt(h.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(h.get(), CURLOPT_NEW_FILE_PERMS, 0600L);
    ListPtr rename;
    if (viaRename && url.Scheme != "file") {
        // After the upload the connection stands in the target's folder.
        const std::string name = Unescape(url.Name);
        rename.reset(curl_slist_append(nullptr, ("RNFR " + name + suffix).c_str()));
        curl_slist_append(rename.get(), ("RNTO " + name).c_str());
        curl_easy_setopt(h.get(), CURLOPT_POSTQUOTE, rename.get());
    }
    const CURLcode code = curl_easy_perform(h.get());
    if (code != CURLE_OK) {
        if (url.Scheme == "file")
            std::filesystem::remove(url.DecodedPath + suffix, ec);
        else if (viaRename)
            RemoveRemoteLeftover(endpoint, url, suffix, control.ConnectTimeoutMs);
        return Outcome(code, errorBuffer, true);
    }
    if (url.Scheme == "file") {
        const std::filesystem::path part = url.DecodedPath + suffix;
        struct stat old {};
        if (::stat(url.DecodedPath.c_str(), &old) == 0) ::chmod(part.c_str(), old.st_mode & 07777);
        std::filesystem::rename(part, url.DecodedPath, ec);
        if (ec) {
            std::filesystem::remove(part, ec);
            return Fail(TransferError::Failed, "数据传输失败：无法替换 " + url.DecodedPath);
        }
    }
    return {};
}

std::future<TransferResult> DownloadFileAsync(TransferEndpoint endpoint, std::filesystem::path local,
                                              TransferControl control)
{
    return std::async(std::launch::async, [endpoint = std::move(endpoint), local = std::move(local),
                                           control = std::move(control)] {
        return DownloadFile(endpoint, local, control);
    });
}

std::future<TransferResult> UploadFileAsync(TransferEndpoint endpoint, std::filesystem::path local,
                                            TransferControl control)
{
    return std::async(std::launch::async, [endpoint = std::move(endpoint), local = std::move(local),
                                           control = std::move(control)] {
        return UploadFile(endpoint, local, control);
    });
}

std::string EncodeUrlPath(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string FileUrl(const std::filesystem::path& absolutePath)
{
    return "file://" + EncodeUrlPath(absolutePath.generic_string());
}

}  // namespace gl
