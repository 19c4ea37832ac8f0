#include "store/wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/text.h"
#include "core/text_cut.h"
#include "store/comtrade.h"
#include "store/installation.h"

namespace gl {

std::string WaveFileBaseName(const DATETIME& c)
{
    return std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" + std::to_string(c.Day) + "-" +
           std::to_string(c.Hour) + "-" + std::to_string(c.Minute) + "-" + std::to_string(c.Second);
}

std::string FormatWaveFile(const WaveSamples& samples)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(samples.Count) * 64);
    char buf[16];
    for (int n = 0; n < samples.Count; ++n) {
        auto put = [&](int v) {
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
            text.append(buf, end);
            text += ',';
        };
        put(n + 1);
        for (int c = 0; c < kWaveChannels; ++c) put(samples.Samples[c][n]);
        text += "\r\n";
    }
    return text;
}

namespace {

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ClaimAndRename(const std::filesystem::path& temp, const std::filesystem::path& target)
{
    std::error_code ec;
    const int claim = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (claim < 0) return false;
    ::close(claim);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        std::filesystem::remove(target, ec);
        errno = saved;
        return false;
    }
    return true;
}

namespace {

enum class NameResult { Named, Taken, Failed };

// Gives the finished temporary file its final name without ever replacing an
// existing record. link() refuses a taken name atomically; on file systems
// without hard links (FAT sticks) the name is first claimed with an exclusive
// create, then the temporary file is renamed over that empty claim.
NameResult GiveName(const std::filesystem::path& temp, const std::filesystem::path& target)
{
    std::error_code ec;
    if (::link(temp.c_str(), target.c_str()) == 0) {
        std::filesystem::remove(temp, ec);
        return NameResult::Named;
    }
    if (errno == EEXIST) return NameResult::Taken;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
        return NameResult::Failed;
    if (ClaimAndRename(temp, target)) return NameResult::Named;
    return errno == EEXIST ? NameResult::Taken : NameResult::Failed;
}

}  // namespace

WaveFileWrite SaveWaveFile(const std::filesystem::path& folder, const DATETIME& clock, const WaveSamples& samples)
{
    WaveFileWrite result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // Write a temporary file first, then give it its name (GiveName): the
    // record appears whole and never replaces another one.
    std::string tmpl = (folder / ".wave-XXXXXX").string();
    std::unique_ptr<char[]> name(new char[tmpl.size() + 1]);
    std::memcpy(name.get(), tmpl.c_str(), tmpl.size() + 1);
    const int fd = ::mkstemp(name.get());
    if (fd < 0) {
        result.Message = FillText(GL_TEXT("无法在 %1 中创建文件：%2"), {folder.string(), std::strerror(errno)});
        return result;
    }
    const std::filesystem::path temp = name.get();
    {
        FdCloser closer{fd};
        ::fchmod(fd, 0644);
        if (!WriteAll(fd, FormatWaveFile(samples)) || ::fsync(fd) != 0) {
            result.Message = FillText(GL_TEXT("无法写入 %1：%2"), {temp.string(), std::strerror(errno)});
            std::filesystem::remove(temp, ec);
            return result;
        }
    }

    const std::string base = WaveFileBaseName(clock);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string file = attempt == 1 ? base + ".txt" : base + "_" + std::to_string(attempt) + ".txt";
        const std::filesystem::path target = folder / file;
        const NameResult named = GiveName(temp, target);
        if (named == NameResult::Named) {
            result.Ok = true;
            result.Path = target;
            return result;
        }
        if (named == NameResult::Failed) {
            result.Message = FillText(GL_TEXT("无法把录波数据命名为 %1：%2"), {target.string(), std::strerror(errno)});
            break;
        }
    }
    if (result.Message.empty()) result.Message = FillText(GL_TEXT("以 %1 命名的录波数据过多，未能保存"), {base});
    std::filesystem::remove(temp, ec);
    return result;
}

namespace {

bool TakeField(std::string_view& line, std::string_view& field)
{
    const auto comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    field = line.substr(0, comma);
    line.remove_prefix(comma + 1);
    return true;
}

bool ParseInt(std::string_view field, long& v)
{
    if (field.empty()) return false;
    const char* first = field.data();
    const char* last = first + field.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    return ec == std::errc() && ptr == last;
}

// The lines of a wave file judged one at a time, as they are read: a file is
// read only as far as its judgement needs.
class WaveLines {
public:
    // Takes the next line, without its "\n"; false once no further line is
    // wanted (4000 lines taken, a refusal settled).
    bool Take(std::string_view line)
    {
        ++lines_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kWaveFileMaxLineBytes) {
            // No record has such a line: the file is refused, whatever its length.
            if (problem_.empty())
                problem_ = FillText(GL_TEXT("第 %1 行：长于 %2 字节"),
                                    {std::to_string(lines_), std::to_string(kWaveFileMaxLineBytes)});
            overlong_ = true;
            return false;
        }
        if (problem_.empty()) problem_ = Parse(line, lines_ - 1);
        // A refusal holds once the file is long enough not to be ignored.
        if (!problem_.empty() && lines_ >= kWaveFileMinLines) return false;
        return lines_ < kWaveFileMaxLines;
    }

    // The judgement of the lines taken; out gets the samples of a loaded file.
    WaveParse Finish(WaveSamples& out)
    {
        if (!overlong_ && lines_ < kWaveFileMinLines) return {WaveParseStatus::TooShort, {}};
        if (!problem_.empty()) return {WaveParseStatus::Malformed, problem_};
        parsed_->Count = lines_;
        out = *parsed_;
        return {WaveParseStatus::Loaded, {}};
    }

private:
    // Reads line n's samples into parsed_; why not, or "".
    std::string Parse(std::string_view line, int n)
    {
        std::string_view field;
        auto bad = [&](const std::string& why) { return FillText(GL_TEXT("第 %1 行：%2"), {std::to_string(n + 1), why}); };
        // The line number is only skipped: the index of a point is its line.
        if (!TakeField(line, field)) return bad(GL_TEXT("缺少行号"));
        for (int c = 0; c < kWaveChannels; ++c) {
            long v = 0;
            if (!TakeField(line, field)) return bad(FillText(GL_TEXT("缺少第 %1 通道的数据"), {std::to_string(c + 1)}));
            if (!ParseInt(field, v)) return bad(FillText(GL_TEXT("“%1”不是整数"), {CutText(field)}));
            if (v < -32768 || v > 32767)
                return bad(FillText(GL_TEXT("%1 超出 16 位整数的范围（-32768～32767）"), {std::to_string(v)}));
            parsed_->Samples[c][n] = static_cast<int16_t>(v);
        }
        // Whatever follows the ninth sample's comma is not read.
        return {};
    }

    std::unique_ptr<WaveSamples> parsed_ = std::make_unique<WaveSamples>();
    int lines_ = 0;
    std::string problem_;  // the first refused line's message
    bool overlong_ = false;
};

}  // namespace

WaveParse ParseWaveFile(const std::string& text, WaveSamples& out)
{
    WaveLines lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        if (!lines.Take(rest.substr(0, nl)) || nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return lines.Finish(out);
}

WaveParse ReadWaveFile(const std::filesystem::path& path, WaveSamples& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {WaveParseStatus::Malformed, FillText(GL_TEXT("无法打开 %1"), {path.string()})};
    FdCloser closer{fd};
    WaveLines lines;
    // The line being read; a line that outgrows any record's (with its CR)
    // is handed over at that length, to be refused.
    std::string partial;
    constexpr std::size_t kLongestKept = kWaveFileMaxLineBytes + 2;
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {WaveParseStatus::Malformed, FillText(GL_TEXT("无法读取 %1：%2"), {path.string(), std::strerror(errno)})};
        }
        if (n == 0) break;
        std::string_view rest(block, static_cast<std::size_t>(n));
        while (!rest.empty()) {
            const auto nl = rest.find('\n');
            const std::string_view piece = rest.substr(0, nl);
            partial.append(piece.substr(0, kLongestKept - std::min(partial.size(), kLongestKept)));
            if (nl == std::string_view::npos && partial.size() < kLongestKept) break;
            if (!lines.Take(partial)) return lines.Finish(out);
            partial.clear();
            if (nl == std::string_view::npos) {
                // The overlong line was refused already; Take never asks for more.
                break;
            }
            rest.remove_prefix(nl + 1);
        }
    }
    if (!partial.empty()) lines.Take(partial);
    return lines.Finish(out);
}

DATETIME LocalTimeNow()
{
    DATETIME c;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    c.Year = local.tm_year + 1900;
    c.Month = local.tm_mon + 1;
    c.Day = local.tm_mday;
    c.Hour = local.tm_hour;
    c.Minute = local.tm_min;
    c.Second = local.tm_sec;
    c.Millisecond = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    c.DayOfWeek = local.tm_wday;
    return c;
}

WaveFileWrite WriteWaveRecord(const Plant& p, const std::filesystem::path& root)
{
    auto samples = std::make_unique<WaveSamples>();
    SynthesizeWave(p.Wave.WaveRecord, *samples);
    const DATETIME clock = p.ClockNow.Year > 0 ? p.ClockNow : LocalTimeNow();
    WaveFileWrite w = SaveWaveFile(root / kWaveFolder, clock, *samples);
    AddComtradePair(w, root, clock, *samples);
    return w;
}

WaveFileStepServices::WaveFileStepServices(std::filesystem::path root, WriteObserver observer)
    : root_(std::move(root)), observer_(std::move(observer))
{
}

void WaveFileStepServices::SaveWaveRecord(const Plant& p)
{
    const WaveFileWrite w = WriteWaveRecord(p, root_);
    if (observer_) observer_(w);
}

}  // namespace gl
