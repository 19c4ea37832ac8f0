#pragma once
// Wave records as an IEEE C37.111-1999 COMTRADE pair in ASCII: a
// configuration file (.cfg) and a data file (.dat) with the text record's
// base name, beside it in 录波数据/. Any relay-analysis or oscillography tool
// opens them.
//
// The nine channels are analog channels with the names the wave display
// shows. The files hold the record's integers as they are; the factor a of
// each channel turns them back into volts (voltage channels, stored x 300)
// or amperes (currents, stored x 6000), b is 0. One sampling rate of 9000
// samples per second: each simulation step is one 50 Hz period of 180
// points. The record starts ten steps before the 1QF close, so the trigger
// lies 1800 samples (200 ms) after the start.
//
// Station and recording device names come from gensetlab.ini:
//   [comtrade]  station   station name (default "GensetLab")
//               device    recording device (default "1QF同期录波")
// Names keep their UTF-8 text; commas and control characters, which would
// break the comma-separated lines, become spaces.
//
// Plain C++ file I/O, like the text records.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/plant_state.h"
#include "recorder/wave_recorder.h"

namespace gl {

struct WaveFileWrite;

inline constexpr int kComtradeSampleRate = 9000;      // samples per second
inline constexpr int kComtradeTriggerSample = 1800;   // index of the first sample of the close step
inline constexpr int kComtradeNominalFrequency = 50;  // Hz
inline constexpr const char* kComtradeDefaultStation = "GensetLab";
inline constexpr const char* kComtradeDefaultDevice = "1QF同期录波";

// What a channel's stored integer means.
struct WaveChannelScale {
    const char* Phase;   // "A", "B", "C"
    const char* Unit;    // "V" or "A"
    double PerCount;     // units per stored count (COMTRADE factor a)
};
WaveChannelScale ChannelScale(int channel);

struct ComtradeIdentity {
    std::string Station = kComtradeDefaultStation;
    std::string Device = kComtradeDefaultDevice;
};

// [comtrade] station and device of root/gensetlab.ini; the defaults for what
// the file (or the file itself) does not give.
ComtradeIdentity ReadComtradeIdentity(const std::filesystem::path& root);

// "16/04/2021,09:05:03.120000": the clock plus an offset, with the carry into
// seconds, minutes, hours and the calendar.
std::string ComtradeTimeText(const DATETIME& clock, int64_t offsetMicroseconds);

// Texts of the two files (CR LF line ends). start is the time of the first
// sample.
std::string FormatComtradeConfig(const WaveSamples& samples, const DATETIME& start, const ComtradeIdentity& identity);
std::string FormatComtradeData(const WaveSamples& samples);

struct ComtradeWrite {
    bool Ok = false;
    std::filesystem::path Config;   // the .cfg written
    std::filesystem::path Data;     // the .dat written
    std::string Message;            // why it failed
};

// Writes folder/baseName.cfg and .dat, each whole or not at all (temporary
// file, then rename); the data file first, so a configuration file always
// has its data. An earlier pair of that name is replaced.
ComtradeWrite WriteComtradePair(const std::filesystem::path& folder, const std::string& baseName,
                                const DATETIME& start, const WaveSamples& samples, const ComtradeIdentity& identity);

// After a text record was written (w.Ok): the pair beside it under the same
// base name, with the installation's names of root. When the pair cannot be
// written, w is no longer Ok and its message says so (the text file stays).
void AddComtradePair(WaveFileWrite& w, const std::filesystem::path& root, const DATETIME& start,
                     const WaveSamples& samples);

// The clock a text record's name gives ("2021-4-16-9-5-3.txt", also with a
// "_2" suffix); false for any other name.
bool WaveFileNameClock(const std::filesystem::path& file, DATETIME& clock);

// Converts an existing text record into a pair in outFolder: the start time
// from its name, or from the file's modification time when the name is not a
// record's.
ComtradeWrite ExportWaveFileAsComtrade(const std::filesystem::path& textFile, const std::filesystem::path& outFolder,
                                       const ComtradeIdentity& identity);

}  // namespace gl
