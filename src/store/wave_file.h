#pragma once
// Wave record files: one text line per point, "n," then nine signed samples
// each followed by a comma, lines ended by CR LF. Files live in the data
// root's 录波数据/ folder and are named by the local time of the record.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/plant_state.h"
#include "recorder/wave_recorder.h"
#include "sim/simulation.h"

namespace gl {

inline constexpr int kWaveFileMinLines = 200;    // shorter files are ignored
inline constexpr int kWaveFileMaxLines = 4000;   // at most this many lines are read
inline constexpr std::size_t kWaveFileMaxLineBytes = 1024;  // no record has a longer line

// "2021-4-16-9-5-3.txt" from the clock, no leading zeros.
std::string WaveFileBaseName(const DATETIME& clock);

struct WaveFileWrite {
    bool Ok = false;
    std::filesystem::path Path;   // the file written
    std::string Message;          // why it failed
};

// Writes samples.Count lines into folder under the clock's name. A record of
// the same second never overwrites an earlier one: it gets a "_2", "_3" ...
// suffix. The file appears whole or not at all.
WaveFileWrite SaveWaveFile(const std::filesystem::path& folder, const DATETIME& clock, const WaveSamples& samples);

// Names a finished file on file systems without hard links: claims target
// with an exclusive create, then renames temp over the claim. False (errno
// EEXIST) when target is already taken; nothing is replaced.
bool ClaimAndRename(const std::filesystem::path& temp, const std::filesystem::path& target);

// Text of a wave file (for tests and the writer).
std::string FormatWaveFile(const WaveSamples& samples);

enum class WaveParseStatus { Loaded, TooShort, Malformed };

struct WaveParse {
    WaveParseStatus Status = WaveParseStatus::Malformed;
    std::string Message;          // for Malformed: which line and why
};

// Parses a file's text into out. A file under 200 lines is ignored; at most
// 4000 lines are read. Each line is a line number (skipped, not checked),
// then nine samples each ended by a comma; anything after the ninth comma is
// not read. A sample that is not a decimal integer of 16 bits refuses the
// whole file and leaves out untouched, and so does a line longer than
// kWaveFileMaxLineBytes (without its CR LF), whatever the file's length.
// After a load the points beyond the file's count read as zero, never as
// leftovers of an earlier file. A message quotes at most 40 characters of a
// sample.
WaveParse ParseWaveFile(const std::string& text, WaveSamples& out);
// The same for a file, read a block at a time and only as far as the lines
// the judgement needs.
WaveParse ReadWaveFile(const std::filesystem::path& path, WaveSamples& out);

// The local time now, as the display tick would set the plant's clock.
DATETIME LocalTimeNow();

// Synthesizes the plant's frozen record and writes it into root/录波数据/,
// named by the plant's clock; while that clock was never set (a scenario
// that runs no display tick) by the local time instead, so files are not
// all named "0-0-0-0-0-0". The plant's clock is left alone. Beside the
// text file goes the record's COMTRADE pair (store/comtrade.h).
WaveFileWrite WriteWaveRecord(const Plant& p, const std::filesystem::path& root);

// The step services of a front end that keeps wave records as files: every
// record completed during a step is written at once. Each write's result
// goes to the observer (a failure to the user).
class WaveFileStepServices : public StepServices {
public:
    using WriteObserver = std::function<void(const WaveFileWrite&)>;
    explicit WaveFileStepServices(std::filesystem::path root, WriteObserver observer = {});
    void SaveWaveRecord(const Plant& p) override;

private:
    std::filesystem::path root_;
    WriteObserver observer_;
};

}  // namespace gl
