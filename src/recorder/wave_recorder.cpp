#include "recorder/wave_recorder.h"

#include <cmath>
#include <limits>

namespace gl {

void SampleChannels(const Plant& p, WAVESAMPLE out[kWaveChannels])
{
    const double ug = p.TqRun.UG;
    const double us = p.TqRun.US;
    const double fg = p.TqRun.FG;
    const double fs = p.TqRun.FS;
    const double systemAngle = p.GenBus.Angle - p.GeneratorAngle;

    out[0] = {ug, 0.0, fg};
    out[1] = {ug, 240.0, fg};
    out[2] = {ug, 120.0, fg};
    out[3] = {us, WrapAngle360(systemAngle), fs};
    out[4] = {us, WrapAngle360(systemAngle - 120.0), fs};
    out[5] = {us, WrapAngle360(systemAngle + 120.0), fs};
    for (int k = 0; k < 3; ++k) {
        const PHASOR& i = p.GeneratorCurrent[k];
        out[6 + k] = {i.Magnitude, WrapAngle360(i.Angle - p.GeneratorAngle), fg};
    }
}

namespace {

void PushHistory(WaveRecorderState& w, const WAVESAMPLE samples[kWaveChannels])
{
    // A negative index never arises from the recorder itself, only from a
    // state written from outside; it restarts like one past the end.
    if (w.WaveHistoryIndex > 9 || w.WaveHistoryIndex < 0) w.WaveHistoryIndex = 0;
    for (int c = 0; c < kWaveChannels; ++c) {
        w.WaveHistory[c][w.WaveHistoryIndex] = samples[c];
        w.WaveHistory[c][w.WaveHistoryIndex + 10] = samples[c];
    }
    ++w.WaveHistoryIndex;
}

int16_t Saturate(double v)
{
    constexpr double lo = std::numeric_limits<int16_t>::min();
    constexpr double hi = std::numeric_limits<int16_t>::max();
    if (!(v >= lo)) return std::numeric_limits<int16_t>::min();  // also NaN
    if (v > hi) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(v);
}

}  // namespace

void RecordWaveTick(Plant& p)
{
    WAVESAMPLE samples[kWaveChannels];
    SampleChannels(p, samples);
    WaveRecorderState& w = p.Wave;

    if (!w.WaveRecording) {
        PushHistory(w, samples);
        w.WaveRecordPosition = 0;
        return;
    }
    if (w.WaveFirstSample) {
        // The index may read 10 right after a write into slot 9; slots
        // 10..19 mirror 0..9, so index + i stays inside the 20 slots and the
        // ten slots from the index are the last ten samples, oldest first.
        // An index written from outside the 0..10 the recorder keeps would
        // read beyond the history; it copies from slot 0 instead.
        const int start = w.WaveHistoryIndex >= 0 && w.WaveHistoryIndex <= 10 ? w.WaveHistoryIndex : 0;
        for (int c = 0; c < kWaveChannels; ++c)
            for (int i = 0; i < 10; ++i) w.WaveRecord[c][i] = w.WaveHistory[c][start + i];
        w.WaveRecordPosition = 10;
        w.WaveFirstSample = false;
    }
    // Likewise a position outside the record restarts it at its first slot.
    if (w.WaveRecordPosition < 0 || w.WaveRecordPosition >= kWaveSlots) w.WaveRecordPosition = 0;
    for (int c = 0; c < kWaveChannels; ++c) w.WaveRecord[c][w.WaveRecordPosition] = samples[c];
    ++w.WaveRecordPosition;
    if (w.WaveRecordPosition >= kWaveSlots) {
        w.WaveRecordComplete = true;
        w.WaveRecordPosition = 0;
        w.WaveRecording = false;
    }
}

void SynthesizeWave(const WAVESAMPLE record[kWaveChannels][kWaveSlots], WaveSamples& out)
{
    for (int c = 0; c < kWaveChannels; ++c) {
        const double gain = c < 6 ? 300.0 : 6000.0;
        for (int i = 0; i < kWavePoints; ++i) {
            const WAVESAMPLE& s = record[c][i / kWavePointsPerSlot];
            const double phase = 6.2831852 * s.Frequency * i / 9000.0 + 3.1415926 * s.Angle / 180.0;
            out.Samples[c][i] = Saturate(std::trunc(std::sin(phase) * s.Magnitude * gain));
        }
        for (int i = kWavePoints; i < kWaveDisplayPoints; ++i) out.Samples[c][i] = 0;
    }
    out.Count = kWavePoints;
}

}  // namespace gl
