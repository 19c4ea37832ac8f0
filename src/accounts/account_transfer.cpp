#include "accounts/account_transfer.h"

#include "store/store_result.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return TransferResult{error, text, {}};
}

TransferResult ParseUrl(const std::string& text, ParsedUrl& out)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return Fail(TransferError::Failed, GL_TEXT("数据传输失败：内存不足"));
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return Fail(TransferError::BadSource, FillText(GL_TEXT("账号数据源地址无效：%1"), {text}));
    out.Scheme = CurlText(url.get(), CURLUPART_SCHEME);
    if (out.Scheme != "ftp" && out.Scheme != "ftps" && out.Scheme != "sftp" && out.Scheme != "file")
        return Fail(TransferError::BadSource, FillText(GL_TEXT("账号数据源只支持 ftp、ftps、sftp 和 file 地址：%1"), {text}));
    // A password written into the address would sit in the settings in the
    // clear; it belongs in the credentials file.
    if (!CurlText(url.get(), CURLUPART_PASSWORD).empty())
        return Fail(TransferError::BadSource, GL_TEXT("账号数据源地址中不得包含密码，请使用凭据文件"));
    const std::string path = CurlText(url.get(), CURLUPART_PATH);
    if (path.empty() || path.back() == '/')
        return Fail(TransferError::BadSource, FillText(GL_TEXT("账号数据源地址没有指明文件：%1"), {text}));
    // Control characters would end an FTP command line early.
    for (char c : Unescape(path))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return Fail(TransferError::BadSource, GL_TEXT("账号数据源地址含有控制字符"));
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

// Where a download goes: the bytes are counted against the size limit as
// they arrive (a server need not announce the size, nor tell the truth), and
// a failed write keeps its errno for the message.
struct Sink {
    int Fd = -1;
    std::int64_t Written = 0;
    std::int64_t Max = 0;
    bool TooLarge = false;
    int Errno = 0;
};

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->Max > 0 && sink->Written + static_cast<std::int64_t>(n) > sink->Max) {
        sink->TooLarge = true;
        return 0;
    }
    for (std::size_t done = 0; done < n;) {
        const ssize_t w = ::write(sink->Fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            sink->Errno = errno;
            return 0;
        }
        done += static_cast<std::size_t>(w);
    }
    sink->Written += static_cast<std::int64_t>(n);
    return n;
}

struct Source {
    std::FILE* File = nullptr;
    int Errno = 0;
};

std::size_t OnRead(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* source = static_cast<Source*>(user);
    const std::size_t n = std::fread(data, size, count, source->File);
    if (n == 0 && std::ferror(source->File)) {
        source->Errno = errno;
        return CURL_READFUNC_ABORT;
    }
    return n * size;
}

// A line from the server or from the library, fit for a message: one line,
// no control characters, not endless.
std::string Printable(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.size() > 300) text.resize(300);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// What was said on the control connection, as far as the message needs it:
// the last command sent (without the argument of USER, PASS and ACCT) and the
// server's last reply line. It also tells whether the error buffer's text
// (libcurl keeps the first error of a transfer there) was followed by more
// replies, that is, was a warning the transfer recovered from, such as the
// active-mode EPRT that falls back to PORT.
struct Conversation {
    const char* ErrorBuffer = nullptr;
    std::string LastCommand;
    std::string LastReply;
    std::string Pending;      // reply text not yet ended by a line end
    long Replies = 0;
    long RepliesAtError = -1;  // Replies when the error buffer's text was emitted
};

int OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* user)
{
    auto* talk = static_cast<Conversation*>(user);
    const std::string text(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        std::string line = Printable(text.substr(0, text.find_first_of("\r\n")));
        const std::string verb = line.substr(0, line.find(' '));
        if (verb == "PASS" || verb == "USER" || verb == "ACCT") line = verb;
        talk->LastCommand = line;
    } else if (type == CURLINFO_HEADER_IN) {
        talk->Pending += text;
        for (std::size_t end; (end = talk->Pending.find('\n')) != std::string::npos;) {
            const std::string line = Printable(talk->Pending.substr(0, end));
            talk->Pending.erase(0, end + 1);
            if (line.empty()) continue;
            talk->LastReply = line;
            ++talk->Replies;
        }
    } else if (type == CURLINFO_TEXT && talk->RepliesAtError < 0 && talk->ErrorBuffer[0] != '\0' &&
               Printable(text) == Printable(talk->ErrorBuffer)) {
        talk->RepliesAtError = talk->Replies;
    }
    return 0;
}

// The settings every transfer shares: binary, bounded waits and size, the
// configured account, no protocol the account source is not meant to speak.
EasyPtr NewTransfer(const std::string& url, const TransferEndpoint& endpoint, const TransferControl& control,
                    ProgressState& progress, char* errorBuffer, Conversation& talk)
{
    EasyPtr h(curl_easy_init());
    if (!h) return h;
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps,sftp,file");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    talk.ErrorBuffer = errorBuffer;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &talk);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, control.ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, endpoint.Limits.TimeoutMs);
    if (endpoint.Limits.MaxBytes > 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(endpoint.Limits.MaxBytes));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
    // Active data connections, as the laboratory's server expects them, or
    // passive ones where the installation asks for them.
    if (endpoint.Passive) {
        curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    }
    if (endpoint.RequireTls) curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // The server's certificate and name are checked (libcurl's default,
    // stated here so that no change turns it off unnoticed).
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!endpoint.CaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, endpoint.CaFile.c_str());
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

std::string Seconds(long ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000.0);
    return text;
}

std::string Bytes(std::int64_t n)
{
    if (n > 0 && n % (std::int64_t{1} << 20) == 0) return std::to_string(n >> 20) + " MB";
    return FillText(GL_TEXT("%1 字节"), {std::to_string(n)});
}

// Everything known about one finished transfer, for its message.
struct Attempt {
    CURL* Handle;
    CURLcode Code;
    const ParsedUrl& Url;
    const TransferLimits& Limits;
    bool Upload;
    const std::filesystem::path& Local;
    const char* ErrorBuffer;
    const Conversation& Talk;
    const Sink* Written = nullptr;   // downloads
    const Source* Read = nullptr;    // uploads
};

// Why it failed, in the most direct words available: the server's reply to
// the command that failed; else the library's error text, unless that was a
// warning the transfer went on from; else the library's name for the code.
std::string Cause(const Attempt& a)
{
    long reply = 0;
    curl_easy_getinfo(a.Handle, CURLINFO_RESPONSE_CODE, &reply);
    const Conversation& talk = a.Talk;
    std::string answer;   // the server's last reply, with its code
    if (!talk.LastReply.empty()) {
        answer = talk.LastReply;
        if (reply > 0 && !answer.starts_with(std::to_string(reply))) answer = std::to_string(reply) + " " + answer;
    }
    const bool byCommand = !talk.LastCommand.empty();
    if (reply >= 400 && !answer.empty())
        return byCommand ? FillText(GL_TEXT("服务器对 %1 的回应：%2"), {talk.LastCommand, answer})
                         : FillText(GL_TEXT("服务器的回应：%1"), {answer});
    const bool recovered = talk.RepliesAtError >= 0 && talk.Replies > talk.RepliesAtError;
    const std::string library =
        a.ErrorBuffer[0] != '\0' && !recovered ? Printable(a.ErrorBuffer) : curl_easy_strerror(a.Code);
    if (answer.empty()) return library;
    return byCommand ? FillText(GL_TEXT("%1（服务器对 %2 的回应：%3）"), {library, talk.LastCommand, answer})
                     : FillText(GL_TEXT("%1（服务器的回应：%2）"), {library, answer});
}

TransferResult Outcome(const Attempt& a)
{
    const CURLcode code = a.Code;
    if (code == CURLE_OK) return {};
    if (code == CURLE_FILESIZE_EXCEEDED || (a.Written && a.Written->TooLarge))
        return Fail(TransferError::TooLarge,
                    FillText(GL_TEXT("账号数据文件过大，已中止：超过 %1 的上限（gensetlab.ini [accounts] max_size）"),
                             {Bytes(a.Limits.MaxBytes)}));
    if (code == CURLE_WRITE_ERROR && a.Written && a.Written->Errno != 0)
        return Fail(TransferError::LocalFile,
                    FillText(GL_TEXT("本地文件读写失败：无法写入 %1（%2）"),
                             {a.Local.string(), std::strerror(a.Written->Errno)}));
    if ((code == CURLE_READ_ERROR || code == CURLE_ABORTED_BY_CALLBACK) && a.Read && a.Read->Errno != 0)
        return Fail(TransferError::LocalFile,
                    FillText(GL_TEXT("本地文件读写失败：无法读取 %1（%2）"), {a.Local.string(), std::strerror(a.Read->Errno)}));
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // The connection has its own, shorter bound; past it, the transfer
        // itself was too slow: over the time limit, or stalled.
        curl_off_t startedUs = 0, totalUs = 0;
        curl_easy_getinfo(a.Handle, CURLINFO_PRETRANSFER_TIME_T, &startedUs);
        curl_easy_getinfo(a.Handle, CURLINFO_TOTAL_TIME_T, &totalUs);
        const bool overall = totalUs / 1000 >= a.Limits.TimeoutMs - 50;
        if (overall)
            return Fail(TransferError::TooSlow,
                        FillText(GL_TEXT("数据传输过慢，已中止：%1 秒内未完成（gensetlab.ini [accounts] transfer_timeout）"),
                                 {Seconds(a.Limits.TimeoutMs)}));
        if (startedUs > 0)
            return Fail(TransferError::TooSlow, GL_TEXT("数据传输过慢，已中止：30 秒内几乎没有收到数据"));
        // Servers answer a wrong password late on purpose (pyftpdlib after
        // 3 s, PAM and vsftpd after 3 s together); one that has the password
        // and has not let us in when the connection's time is up has, in all
        // likelihood, refused it.
        if (a.Talk.LastCommand == "PASS")
            return Fail(TransferError::LoginDenied,
                        FillText(GL_TEXT("服务器拒绝登录，请检查 FTP 账号和凭据文件：服务器没有及时接受登录（%1）"), {Cause(a)}));
    }
    if (a.Url.Scheme == "file" && !a.Upload &&
        (code == CURLE_FILE_COULDNT_READ_FILE || code == CURLE_REMOTE_FILE_NOT_FOUND)) {
        // The source is a file on this machine: its own error says why.
        struct stat info {};
        const int error = ::stat(a.Url.DecodedPath.c_str(), &info) != 0 ? errno : EACCES;
        if (error == ENOENT)
            return Fail(TransferError::RemoteMissing,
                        FillText(GL_TEXT("账号数据文件不存在：%1（%2）"), {a.Url.DecodedPath, std::strerror(error)}));
        return Fail(TransferError::Failed,
                    FillText(GL_TEXT("无法读取账号数据文件 %1（%2）"), {a.Url.DecodedPath, std::strerror(error)}));
    }

    TransferError error = TransferError::Failed;
    // The reason: each with the cause as %1.
    const char* text = GL_TEXT("数据传输失败：%1");
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        error = TransferError::BadSource;
        text = GL_TEXT("账号数据源地址无效：%1");
        break;
    case CURLE_USE_SSL_FAILED:
        error = TransferError::ConnectFailed;
        text = GL_TEXT("服务器连接失败：服务器不提供 TLS 加密（gensetlab.ini [accounts] tls = required）：%1");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        error = TransferError::ConnectFailed;
        text = GL_TEXT("服务器连接失败：服务器证书未通过验证（gensetlab.ini [accounts] ca_file）：%1");
        break;
    case CURLE_SSL_CACERT_BADFILE:
        error = TransferError::BadSource;
        text = GL_TEXT("无法读取证书颁发机构文件（gensetlab.ini [accounts] ca_file）：%1");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_SSL_CONNECT_ERROR:
        error = TransferError::ConnectFailed;
        text = GL_TEXT("服务器连接失败：%1");
        break;
    case CURLE_LOGIN_DENIED:
        error = TransferError::LoginDenied;
        text = GL_TEXT("服务器拒绝登录，请检查 FTP 账号和凭据文件：%1");
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_REMOTE_ACCESS_DENIED:
        if (!a.Upload) {
            error = TransferError::RemoteMissing;
            text = GL_TEXT("服务器上没有账号数据文件：%1");
        }
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        error = TransferError::Cancelled;
        text = GL_TEXT("数据传输已取消：%1");
        break;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        error = TransferError::LocalFile;
        text = GL_TEXT("本地文件读写失败：%1");
        break;
    default:
        break;
    }
    return Fail(error, FillText(text, {Cause(a)}));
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
    Conversation talk;
    EasyPtr h = NewTransfer(url.Directory, endpoint, quiet, progress, errorBuffer, talk);
    if (!h) return;
    ListPtr remove(curl_slist_append(nullptr, ("DELE " + url.DecodedPath.substr(1) + suffix).c_str()));
    curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h.get(), CURLOPT_QUOTE, remove.get());
    curl_easy_perform(h.get());
}

// The URL of the server's top folder: commands sent before the transfer
// run there, before libcurl changes into the folders of a URL's path.
std::string ServerRoot(const std::string& text)
{
    const std::size_t scheme = text.find("://");
    const std::size_t slash = text.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? text + "/" : text.substr(0, slash + 1);
}

// Runs one command on the server (no transfer).
CURLcode RunCommand(const TransferEndpoint& endpoint, const TransferControl& control, const std::string& command)
{
    TransferControl quiet;
    quiet.ConnectTimeoutMs = control.ConnectTimeoutMs;
    quiet.Cancel = control.Cancel;
    ProgressState progress{&quiet, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Conversation talk;
    EasyPtr h = NewTransfer(ServerRoot(endpoint.Url), endpoint, quiet, progress, errorBuffer, talk);
    if (!h) return CURLE_OUT_OF_MEMORY;
    ListPtr list(curl_slist_append(nullptr, command.c_str()));
    curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h.get(), CURLOPT_QUOTE, list.get());
    return curl_easy_perform(h.get());
}

// The lock folder's path as the protocol's commands name it: from the login
// folder on ftp(s), absolute on sftp and for a local file.
std::string LockPath(const ParsedUrl& url)
{
    const std::string path = url.DecodedPath + ".lock";
    return url.Scheme == "ftp" || url.Scheme == "ftps" ? path.substr(1) : path;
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

    // An existing file keeps its mode; a new one is its owner's alone.
    Sink sink;
    sink.Max = endpoint.Limits.MaxBytes;
    sink.Fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (sink.Fd < 0)
        return Fail(TransferError::LocalFile,
                    FillText(GL_TEXT("本地文件读写失败：无法写入 %1（%2）"), {local.string(), std::strerror(errno)}));
    struct Closer {
        int& fd;
        ~Closer()
        {
            if (fd >= 0) ::close(fd);
        }
    } closer{sink.Fd};

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Conversation talk;
    ProgressState progress{&control, false};
    EasyPtr h = NewTransfer(endpoint.Url, endpoint, control, progress, errorBuffer, talk);
    if (!h) return Fail(TransferError::Failed, GL_TEXT("数据传输失败：内存不足"));
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(h.get());
    if (code != CURLE_OK) {
        const Attempt attempt{h.get(), code, url, endpoint.Limits, false, local, errorBuffer, talk, &sink, nullptr};
        return Outcome(attempt);
    }
    const int fd = sink.Fd;
    sink.Fd = -1;
    if (::close(fd) != 0)
        return Fail(TransferError::LocalFile,
                    FillText(GL_TEXT("本地文件读写失败：无法写入 %1（%2）"), {local.string(), std::strerror(errno)}));
    return {};
}

namespace {

// One upload of `local` to the URL's target, or to the target's name with
// `suffix` followed by a rename onto the target (ftp(s)). `renameRefused`
// tells that the data went through and the rename was what failed.
TransferResult SendFile(const TransferEndpoint& endpoint, const ParsedUrl& url, const std::filesystem::path& local,
                        std::uintmax_t size, const std::string& suffix, const TransferControl& control,
                        bool& renameRefused)
{
    renameRefused = false;
    FilePtr file(std::fopen(local.c_str(), "rb"));
    if (!file) return Fail(TransferError::LocalFile, FillText(GL_TEXT("本地文件读写失败：无法读取 %1"), {local.string()}));
    Source source{file.get()};
    const std::string target = url.Directory + url.Name + suffix;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Conversation talk;
    ProgressState progress{&control, true};
    EasyPtr h = NewTransfer(target, endpoint, control, progress, errorBuffer, talk);
    if (!h) return Fail(TransferError::Failed, GL_TEXT("数据传输失败：内存不足"));
    curl_easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h.get(), CURLOPT_READFUNCTION, OnRead);
    curl_easy_setopt(h.get(), CURLOPT_READDATA, &source);
    curl_easy_setopt(h.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(h.get(), CURLOPT_NEW_FILE_PERMS, 0600L);
    ListPtr rename;
    const bool viaRename = !suffix.empty() && url.Scheme != "file";
    if (viaRename) {
        // After the upload the connection stands in the target's folder.
        const std::string name = Unescape(url.Name);
        rename.reset(curl_slist_append(nullptr, ("RNFR " + name + suffix).c_str()));
        curl_slist_append(rename.get(), ("RNTO " + name).c_str());
        curl_easy_setopt(h.get(), CURLOPT_POSTQUOTE, rename.get());
    }
    const CURLcode code = curl_easy_perform(h.get());
    if (code == CURLE_OK) return {};
    // The only commands sent after the transfer are the rename's.
    renameRefused = viaRename && code == CURLE_QUOTE_ERROR;
    const Attempt attempt{h.get(), code, url, endpoint.Limits, true, local, errorBuffer, talk, nullptr, &source};
    return Outcome(attempt);
}

// Reads the file at endpoint.Url into memory (at most Limits.MaxBytes).
TransferResult FetchBytes(const TransferEndpoint& endpoint, const ParsedUrl& url, const TransferControl& control,
                          std::string& bytes)
{
    struct Memory {
        std::string* Bytes;
        std::int64_t Max;
    } memory{&bytes, endpoint.Limits.MaxBytes};
    auto onWrite = [](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto* m = static_cast<Memory*>(user);
        const std::size_t n = size * count;
        if (m->Max > 0 && static_cast<std::int64_t>(m->Bytes->size() + n) > m->Max) return 0;
        m->Bytes->append(data, n);
        return n;
    };
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Conversation talk;
    ProgressState progress{&control, false};
    EasyPtr h = NewTransfer(endpoint.Url, endpoint, control, progress, errorBuffer, talk);
    if (!h) return Fail(TransferError::Failed, GL_TEXT("数据传输失败：内存不足"));
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, static_cast<curl_write_callback>(onWrite));
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &memory);
    const CURLcode code = curl_easy_perform(h.get());
    if (code == CURLE_OK) return {};
    static const std::filesystem::path none;
    const Attempt attempt{h.get(), code, url, endpoint.Limits, false, none, errorBuffer, talk, nullptr, nullptr};
    return Outcome(attempt);
}

}  // namespace

TransferResult UploadFile(const TransferEndpoint& endpoint, const std::filesystem::path& local,
                          const TransferControl& control)
{
    InitCurl();
    ParsedUrl url;
    if (auto bad = ParseUrl(endpoint.Url, url); !bad.Ok()) return bad;

    std::error_code ec;
    const auto size = std::filesystem::file_size(local, ec);
    if (ec || ::access(local.c_str(), R_OK) != 0)
        return Fail(TransferError::LocalFile, FillText(GL_TEXT("本地文件读写失败：无法读取 %1"), {local.string()}));
    if (endpoint.Limits.MaxBytes > 0 && static_cast<std::int64_t>(size) > endpoint.Limits.MaxBytes)
        return Fail(TransferError::TooLarge,
                    FillText(GL_TEXT("账号数据文件过大，未上传：超过 %1 的上限（gensetlab.ini [accounts] max_size）"),
                             {Bytes(endpoint.Limits.MaxBytes)}));

    // ftp(s) and file targets are replaced whole by a rename; sftp has no
    // rename that overwrites everywhere, so it is written in place.
    const bool viaRename = url.Scheme != "sftp";
    const std::string suffix = viaRename ? UploadSuffix() : std::string();
    bool renameRefused = false;
    TransferResult sent = SendFile(endpoint, url, local, size, suffix, control, renameRefused);
    if (!sent.Ok()) {
        if (url.Scheme == "file")
            std::filesystem::remove(url.DecodedPath + suffix, ec);
        else if (viaRename)
            RemoveRemoteLeftover(endpoint, url, suffix, control.ConnectTimeoutMs);
        if (!renameRefused) return sent;
        // The server took the data but not the rename onto the target: the
        // file goes onto the target directly, and is read back, since an
        // upload cut off now would leave the target cut short.
        const std::string refusal = sent.Message;
        sent = SendFile(endpoint, url, local, size, std::string(), control, renameRefused);
        if (!sent.Ok()) {
            sent.Message =
                FillText(GL_TEXT("服务器不允许改名替换账号数据文件（%1），直接上传也失败：%2"), {refusal, sent.Message});
            return sent;
        }
        std::string back;
        if (TransferResult read = FetchBytes(endpoint, url, control, back); !read.Ok()) {
            read.Message = FillText(GL_TEXT("服务器不允许改名替换账号数据文件，已直接上传，但无法读回核对：%1"), {read.Message});
            return read;
        }
        std::string mine;
        {
            FilePtr file(std::fopen(local.c_str(), "rb"));
            char buffer[8192];
            for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) mine.append(buffer, n);
        }
        if (back != mine)
            return Fail(TransferError::Failed,
                        FillText(GL_TEXT("服务器不允许改名替换账号数据文件，已直接上传，但读回的内容与上传的不同"
                                         "（%1 / %2 字节）；服务器上的文件可能已损坏"),
                                 {std::to_string(back.size()), std::to_string(mine.size())}));
        sent.Note = GL_TEXT("服务器不允许改名替换账号数据文件，已改为直接上传，并已读回核对");
        return sent;
    }
    if (url.Scheme == "file") {
        // The new file is made 0600; one that replaces a file takes that
        // file's owner, group and mode where it may, and where it cannot
        // take the group, it is not opened to this user's own group instead.
        const std::filesystem::path part = url.DecodedPath + suffix;
        struct stat old {};
        if (::stat(url.DecodedPath.c_str(), &old) == 0) {
            mode_t mode = old.st_mode & 07777;
            if (::chown(part.c_str(), old.st_uid, old.st_gid) != 0 && ::chown(part.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0)
                mode &= static_cast<mode_t>(~S_IRWXG);
            ::chmod(part.c_str(), mode);
        }
        std::filesystem::rename(part, url.DecodedPath, ec);
        if (ec) {
            std::filesystem::remove(part, ec);
            return Fail(TransferError::Failed, FillText(GL_TEXT("数据传输失败：无法替换 %1"), {url.DecodedPath}));
        }
    }
    return {};
}

SourceLock LockSource(const TransferEndpoint& endpoint, const TransferControl& control)
{
    InitCurl();
    ParsedUrl url;
    if (!ParseUrl(endpoint.Url, url).Ok()) return SourceLock::Unavailable;
    const std::string path = LockPath(url);
    if (url.Scheme == "file") {
        if (::mkdir(path.c_str(), 0700) == 0) return SourceLock::Taken;
        return errno == EEXIST ? SourceLock::Held : SourceLock::Unavailable;
    }
    // Only a refused command means the folder may be there; a server that
    // cannot be reached or refuses the login is left to the transfer to report.
    if (url.Scheme == "sftp") {  // nothing cheap tells "exists" from "not allowed"
        const CURLcode made = RunCommand(endpoint, control, "mkdir \"" + path + "\"");
        if (made == CURLE_OK) return SourceLock::Taken;
        return made == CURLE_QUOTE_ERROR ? SourceLock::Held : SourceLock::Unavailable;
    }
    const CURLcode made = RunCommand(endpoint, control, "MKD " + path);
    if (made == CURLE_OK) return SourceLock::Taken;
    if (made != CURLE_QUOTE_ERROR) return SourceLock::Unavailable;
    return RunCommand(endpoint, control, "CWD " + path) == CURLE_OK ? SourceLock::Held : SourceLock::Unavailable;
}

bool UnlockSource(const TransferEndpoint& endpoint, const TransferControl& control)
{
    InitCurl();
    ParsedUrl url;
    if (!ParseUrl(endpoint.Url, url).Ok()) return false;
    const std::string path = LockPath(url);
    if (url.Scheme == "file") return ::rmdir(path.c_str()) == 0;
    if (url.Scheme == "sftp") return RunCommand(endpoint, control, "rmdir \"" + path + "\"") == CURLE_OK;
    return RunCommand(endpoint, control, "RMD " + path) == CURLE_OK;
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
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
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
