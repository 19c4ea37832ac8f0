#pragma once
// Wave recorder state: a rolling history of nine phasor channels and the
// record frozen around a closing of the generator breaker.

namespace gl {

inline constexpr int kWaveChannels = 9;
inline constexpr int kWaveSlots = 20;

struct WAVESAMPLE {
    double Magnitude = 0.0;   // in the channel's unit (V or A)
    double Angle = 0.0;       // degrees
    double Frequency = 0.0;   // Hz
};

struct WaveRecorderState {
    WAVESAMPLE WaveHistory[kWaveChannels][kWaveSlots] = {};  // last ten samples twice (slot k and k+10)
    int WaveHistoryIndex = 0;                                  // next history slot, 0 .. 10
    WAVESAMPLE WaveRecord[kWaveChannels][kWaveSlots] = {};   // 0..9 before the close, 10..19 from it on
    int WaveRecordPosition = 0;                                // next record slot
    bool WaveRecording = false;                                // a record is being taken
    bool WaveFirstSample = false;                              // next step first copies the history
    bool WaveRecordComplete = false;                           // a full record waits to be written out
};

}  // namespace gl
