/*
 * Turns recorded integer samples into a COMTRADE .cfg and .dat pair. There are two ways in:
 * AddComtradePair follows a text record that has just been saved, while ExportWaveFileAsComtrade
 * reads an existing one back and works out its start time. Both end in WriteComtradePair, which
 * formats each text completely in memory and gives it to WriteWhole. File errors travel back as
 * message texts, and an empty text from WriteWhole means success.
 */
#include "store/comtrade.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string_view>

#include "core/text.h"
#include "store/installation.h"
#include "store/wave_file.h"

namespace gl {

namespace fs = std::filesystem;

// Channels 0 to 5 are voltages and those from 6 on are currents, with the phase cycling A, B, C.
// Adding 3 and taking the remainder again keeps the index within 0 to 2 even for a negative
// channel: -1 gives 2, phase C.
WaveChannelScale ChannelScale(int channel)
{
    static constexpr const char* kPhases[3] = {"A", "B", "C"};
    const char* phase = kPhases[((channel % 3) + 3) % 3];
    if (channel >= 6) return {phase, "A", 1.0 / 6000.0};
    return {phase, "V", 1.0 / 300.0};
}

namespace {

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// An ini value as the settings reader gives it: surrounding quotes removed
// with their escapes (\" \\), otherwise the text as written.
std::string IniValue(std::string_view raw)
{
    raw = Trimmed(raw);
    // Text without a quote at both ends, a single lone quote included, is returned trimmed but
    // otherwise unchanged.
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return std::string(raw);
    std::string out;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        // A backslash is dropped and the character after it taken literally. One directly before
        // the closing quote has nothing left to escape and is kept, so "a\" yields a\.
        if (raw[i] == '\\' && i + 2 < raw.size()) ++i;
        out += raw[i];
    }
    return out;
}

// A name fit for one field of a comma-separated line.
std::string FieldText(const std::string& text, const char* fallback)
{
    std::string out;
    for (const char ch : text) {
        // Bytes of UTF-8 characters are 0x80 and above. Where plain char is signed they would
        // compare as negative, below 0x20, and be blanked without this cast.
        const auto c = static_cast<unsigned char>(ch);
        out += (c < 0x20 || c == 0x7f || c == ',') ? ' ' : ch;
    }
    const std::string_view t = Trimmed(out);
    // The fallback also covers a name made up of nothing but blanks, commas or control characters.
    return t.empty() ? std::string(fallback) : std::string(t);
}

}  // namespace

ComtradeIdentity ReadComtradeIdentity(const fs::path& root)
{
    ComtradeIdentity id;
    // If the file can't be opened, the first getline fails, the loop is skipped and the defaults
    // in id remain.
    std::ifstream in(root / kInstallationFile, std::ios::binary);
    std::string line;
    bool inSection = false;
    bool first = true;
    while (std::getline(in, line)) {
        std::string_view l = line;
        // A byte order mark would otherwise hide a section header or comment sign on the first
        // line.
        if (first && l.starts_with("\xEF\xBB\xBF")) l.remove_prefix(3);
        first = false;
        l = Trimmed(l);
        if (l.empty() || l.front() == ';' || l.front() == '#') continue;
        if (l.front() == '[') {
            // For "[comtrade]" the bracket is found at 9, so 8 characters are taken from position
            // 1. Without a closing bracket the count is huge and substr stops at the end of the
            // line.
            inSection = Trimmed(l.substr(1, l.find(']') - 1)) == "comtrade";
            continue;
        }
        const auto eq = l.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        const std::string_view key = Trimmed(l.substr(0, eq));
        // Keys are case-sensitive, and a repeated key overwrites the earlier value.
        if (key == "station") id.Station = IniValue(l.substr(eq + 1));
        if (key == "device") id.Device = IniValue(l.substr(eq + 1));
    }
    id.Station = FieldText(id.Station, kComtradeDefaultStation);
    id.Device = FieldText(id.Device, kComtradeDefaultDevice);
    return id;
}

std::string ComtradeTimeText(const DATETIME& c, int64_t offsetMicroseconds)
{
    using namespace std::chrono;
    year_month_day ymd{year{c.Year}, month{static_cast<unsigned>(c.Month)}, day{static_cast<unsigned>(c.Day)}};
    // An impossible date becomes 1 January 1970, while the time of day and the offset still count.
    if (!ymd.ok()) ymd = year_month_day{year{1970}, January, day{1}};
    // Adding on one microsecond time line does every carry: 31/12/2020 23:59:59.900 plus 200000
    // gives 01/01/2021,00:00:00.100000.
    const sys_time<microseconds> t = sys_days{ymd} + hours{c.Hour} + minutes{c.Minute} + seconds{c.Second} +
                                     milliseconds{c.Millisecond} + microseconds{offsetMicroseconds};
    // floor, unlike truncation, also gives the right day and a non-negative clock for times before
    // 1970.
    const sys_days date = floor<days>(t);
    const year_month_day d{date};
    const hh_mm_ss<microseconds> clock{t - date};
    char text[64];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d,%02d:%02d:%02d.%06lld", static_cast<unsigned>(d.day()),
                  static_cast<unsigned>(d.month()), static_cast<int>(d.year()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                  static_cast<long long>(clock.subseconds().count()));
    return text;
}

namespace {

void AppendInt(std::string& text, long long v)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    text.append(buf, end);
}

// Microseconds of sample n (from 0) at the record's rate, to the nearest.
long long SampleTime(int n)
{
    // Half the rate is added before dividing, to round: sample 5 is 5004500 / 9000 = 556, where
    // plain division gives 555. The product is formed in 64 bits because a 32-bit int would
    // overflow from sample 2148 on.
    return (static_cast<long long>(n) * 1000000 + kComtradeSampleRate / 2) / kComtradeSampleRate;
}

}  // namespace

std::string FormatComtradeConfig(const WaveSamples& samples, const DATETIME& start, const ComtradeIdentity& identity)
{
    const std::string crlf = "\r\n";
    // The names are cleaned again here, since a caller may pass an identity that did not come from
    // ReadComtradeIdentity.
    std::string text = FieldText(identity.Station, kComtradeDefaultStation) + "," +
                       FieldText(identity.Device, kComtradeDefaultDevice) + ",1999" + crlf;
    text += std::to_string(kWaveChannels) + "," + std::to_string(kWaveChannels) + "A,0D" + crlf;
    for (int c = 0; c < kWaveChannels; ++c) {
        const WaveChannelScale s = ChannelScale(c);
        char a[32];
        // Twelve significant digits: the voltage factor is written as 0.00333333333333.
        std::snprintf(a, sizeof a, "%.12g", s.PerCount);
        // An,ch_id,ph,ccbm,uu,a,b,skew,min,max,primary,secondary,PS
        text += std::to_string(c + 1) + "," + kWaveChannelNames[c] + "," + s.Phase + ",," + s.Unit + "," + a +
                ",0,0,-32768,32767,1,1,P" + crlf;
    }
    text += std::to_string(kComtradeNominalFrequency) + crlf;
    text += "1" + crlf;
    text += std::to_string(kComtradeSampleRate) + "," + std::to_string(samples.Count) + crlf;
    text += ComtradeTimeText(start, 0) + crlf;
    // A record of 1800 samples or fewer has no sample at the trigger index, so its trigger time
    // equals its start. Otherwise the trigger is 200000 microseconds later.
    const int trigger = samples.Count > kComtradeTriggerSample ? kComtradeTriggerSample : 0;
    text += ComtradeTimeText(start, SampleTime(trigger)) + crlf;
    text += "ASCII" + crlf;
    text += "1" + crlf;
    return text;
}

std::string FormatComtradeData(const WaveSamples& samples)
{
    std::string text;
    // Just an estimate of the line length to spare reallocations; longer lines still fit because
    // the string grows.
    text.reserve(static_cast<std::size_t>(samples.Count) * 72);
    for (int n = 0; n < samples.Count; ++n) {
        // Sample numbers start at 1 but times at 0, so the lines begin "1,0," and "2,111,".
        AppendInt(text, n + 1);
        text += ',';
        AppendInt(text, SampleTime(n));
        for (int c = 0; c < kWaveChannels; ++c) {
            text += ',';
            AppendInt(text, samples.Samples[c][n]);
        }
        text += "\r\n";
    }
    return text;
}

namespace {

// Writes text into target through a temporary file in the same folder; the
// reason, or an empty text.
std::string WriteWhole(const fs::path& target, const std::string& text)
{
    // The temporary file sits in the target's folder because rename can't cross file systems.
    std::string tmpl = (target.parent_path() / ".comtrade-XXXXXX").string();
    std::unique_ptr<char[]> name(new char[tmpl.size() + 1]);
    std::memcpy(name.get(), tmpl.c_str(), tmpl.size() + 1);
    // mkstemp writes the final name over the X's, hence the writable copy. It creates the file for
    // its owner alone, so the mode is widened afterwards.
    const int fd = ::mkstemp(name.get());
    if (fd < 0) return FillText(GL_TEXT("无法在 %1 中创建文件：%2"), {target.parent_path().string(), std::strerror(errno)});
    const fs::path temp = name.get();
    ::fchmod(fd, 0644);
    const char* p = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        // write may take less than asked, so the loop moves on by what was accepted, and a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The contents are flushed to disk before the rename gives them the final name.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Kept now because close and remove may change errno before the message is built.
    const int saved = errno;
    ::close(fd);
    std::error_code ec;
    if (!ok) {
        fs::remove(temp, ec);
        return FillText(GL_TEXT("无法写入 %1：%2"), {target.string(), std::strerror(saved)});
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        fs::remove(temp, ec);
        return FillText(GL_TEXT("无法把文件命名为 %1：%2"), {target.string(), why});
    }
    return {};
}

}  // namespace

ComtradeWrite WriteComtradePair(const fs::path& folder, const std::string& baseName, const DATETIME& start,
                                const WaveSamples& samples, const ComtradeIdentity& identity)
{
    ComtradeWrite result;
    std::error_code ec;
    // An error is not reported here; if the folder is missing as a result, mkstemp in WriteWhole
    // fails and supplies the reason.
    fs::create_directories(folder, ec);
    const fs::path data = folder / (baseName + ".dat");
    const fs::path config = folder / (baseName + ".cfg");
    if (std::string why = WriteWhole(data, FormatComtradeData(samples)); !why.empty()) {
        result.Message = why;
        return result;
    }
    if (std::string why = WriteWhole(config, FormatComtradeConfig(samples, start, identity)); !why.empty()) {
        fs::remove(data, ec);
        result.Message = why;
        return result;
    }
    result.Ok = true;
    result.Config = config;
    result.Data = data;
    return result;
}

void AddComtradePair(WaveFileWrite& w, const fs::path& root, const DATETIME& start, const WaveSamples& samples)
{
    // A text record that failed keeps its own message and gets no pair.
    if (!w.Ok) return;
    const ComtradeWrite pair =
        WriteComtradePair(w.Path.parent_path(), w.Path.stem().string(), start, samples, ReadComtradeIdentity(root));
    if (pair.Ok) return;
    w.Ok = false;
    w.Message = FillText(GL_TEXT("COMTRADE 文件未写入（文本录波 %1 已保存）：%2"), {w.Path.string(), pair.Message});
}

namespace {

// Takes the number before the separator off the front of s: "4-16" with '-' gives 4 and leaves
// "16". Separator 0 means that the whole rest must be the number. On failure s is unchanged, but v
// may already be overwritten, as with "12x".
bool TakeNumber(std::string_view& s, int& v, char separator)
{
    const auto end = separator ? s.find(separator) : s.size();
    // A text starting with the separator is refused, so with '-' no negative number gets through.
    if (end == std::string_view::npos || end == 0) return false;
    const std::string_view digits = s.substr(0, end);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    s.remove_prefix(separator ? end + 1 : end);
    return true;
}

}  // namespace

bool WaveFileNameClock(const fs::path& file, DATETIME& clock)
{
    const std::string filename = file.filename().string();
    std::string_view name = filename;
    if (!name.ends_with(".txt")) return false;
    name.remove_suffix(4);
    if (const auto underscore = name.find('_'); underscore != std::string_view::npos) {
        std::string_view suffix = name.substr(underscore + 1);
        int n = 0;
        // Suffixes count from 2, so "_2" is accepted and "_1" is not.
        if (!TakeNumber(suffix, n, 0) || n < 2) return false;
        name = name.substr(0, underscore);
    }
    DATETIME c;
    if (!TakeNumber(name, c.Year, '-') || !TakeNumber(name, c.Month, '-') || !TakeNumber(name, c.Day, '-') ||
        !TakeNumber(name, c.Hour, '-') || !TakeNumber(name, c.Minute, '-') || !TakeNumber(name, c.Second, 0) ||
        !name.empty())
        return false;
    using namespace std::chrono;
    const year_month_day ymd{year{c.Year}, month{static_cast<unsigned>(c.Month)}, day{static_cast<unsigned>(c.Day)}};
    // The last field is read without a separator and can therefore come out negative, as in
    // "2021-4-16-9-5--3"; this check rejects it.
    if (!ymd.ok() || c.Hour < 0 || c.Hour > 23 || c.Minute < 0 || c.Minute > 59 || c.Second < 0 || c.Second > 59)
        return false;
    // The caller's clock is assigned only after all checks have passed, so a false return leaves
    // it untouched.
    clock = c;
    return true;
}

ComtradeWrite ExportWaveFileAsComtrade(const fs::path& textFile, const fs::path& outFolder,
                                       const ComtradeIdentity& identity)
{
    ComtradeWrite result;
    auto samples = std::make_unique<WaveSamples>();
    const WaveParse parse = ReadWaveFile(textFile, *samples);
    // This status gets its own text with the required line count, while other failures carry the
    // parser's message.
    if (parse.Status == WaveParseStatus::TooShort) {
        result.Message =
            FillText(GL_TEXT("%1：不足 %2 行，不是录波数据"), {textFile.string(), std::to_string(kWaveFileMinLines)});
        return result;
    }
    if (parse.Status != WaveParseStatus::Loaded) {
        result.Message = FillText(GL_TEXT("%1：%2"), {textFile.string(), parse.Message});
        return result;
    }
    DATETIME start;
    if (!WaveFileNameClock(textFile, start)) {
        struct stat info {};
        if (::stat(textFile.c_str(), &info) != 0) {
            result.Message = FillText(GL_TEXT("无法读取 %1 的修改时间：%2"), {textFile.string(), std::strerror(errno)});
            return result;
        }
        std::tm local{};
        localtime_r(&info.st_mtim.tv_sec, &local);
        // tm counts years from 1900 and months from 0, so 121 and 3 mean April 2021.
        start.Year = local.tm_year + 1900;
        start.Month = local.tm_mon + 1;
        start.Day = local.tm_mday;
        start.Hour = local.tm_hour;
        start.Minute = local.tm_min;
        start.Second = local.tm_sec;
        // Whole milliseconds, cut rather than rounded: 123456789 ns gives 123.
        start.Millisecond = static_cast<int32_t>(info.st_mtim.tv_nsec / 1000000);
    }
    return WriteComtradePair(outFolder, textFile.stem().string(), start, *samples, identity);
}

}  // namespace gl
