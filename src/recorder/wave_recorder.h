#pragma once
// Wave recorder: a rolling history of nine phasor channels and the record
// frozen around a closing of the generator breaker (by the operator or by
// the synchronizer). The recorder only fills memory; writing a finished
// record to a file is the caller's business (store/wave_file.h).

#include <cstdint>

#include "core/plant_state.h"
#include "core/text.h"

namespace gl {

inline constexpr int kWavePoints = 3600;       // synthesized points per channel of a record
inline constexpr int kWaveDisplayPoints = 4002;  // points the display keeps per channel
inline constexpr int kWavePointsPerSlot = 180;   // one 50 Hz period per simulation step

// The channels' names: the wave files' column names, and what the windows
// show (in the user's language).
inline constexpr const char* kWaveChannelNames[kWaveChannels] = {
    GL_TEXT("机端UA"), GL_TEXT("机端UB"), GL_TEXT("机端UC"), GL_TEXT("系统侧UA"), GL_TEXT("系统侧UB"),
    GL_TEXT("系统侧UC"), "IA", "IB", "IC"};

// Sampled sine waves of one record, as the file holds them.
struct WaveSamples {
    int16_t Samples[kWaveChannels][kWaveDisplayPoints] = {};
    int Count = 0;   // valid points per channel
};

// The nine samples of this step from the plant state.
void SampleChannels(const Plant& p, WAVESAMPLE out[kWaveChannels]);

// Called once per simulation step after the meters. When a record is
// complete it sets Wave.WaveRecordComplete; the caller then synthesizes and
// writes it and clears the mark.
void RecordWaveTick(Plant& p);

// Turns a frozen record into 3600 points per channel. Samples beyond the
// 16-bit range saturate instead of wrapping round.
void SynthesizeWave(const WAVESAMPLE record[kWaveChannels][kWaveSlots], WaveSamples& out);

}  // namespace gl
