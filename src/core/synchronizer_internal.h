#pragma once
// Internal state of the synchronizer: alarm list, matching requests, pulse
// channels, the last blocking decision and the phase-angle motion estimate.
// Read by no other unit (the screen and the registry only show it).

#include <cstdint>
#include <string>

namespace gl {

// One timed raise/lower channel. A cycle starts when its request is set: the
// command is held for Width ticks, then released until the period is over.
struct PULSECHANNEL {
    bool Active = false;       // a pulse cycle is under way
    bool PulseDone = false;    // the pulse of this cycle has ended, waiting for the period
    uint32_t StartTick = 0;    // SimTickCount at the start of the cycle
    uint32_t Width = 0;        // ticks the command stays on (inclusive of the tick where elapsed == Width)
};

// Channel order is the order in which the pulses are generated.
enum TqPulseChannel : int {
    kSpeedRaiseChannel = 0,    // drives T_TSRUNDATA.Raise
    kSpeedLowerChannel = 1,    // drives T_TSRUNDATA.Lower
    kVoltageRaiseChannel = 2,  // drives T_LCRUNDATA.Raise
    kVoltageLowerChannel = 3,  // drives T_LCRUNDATA.Lower
    kTqPulseChannelCount = 4,
};

inline constexpr int kTqAlarmSlots = 3;

// Successive phase-angle samples, one per tick, from which the angle's rate
// (degrees per tick) and acceleration (degrees per tick squared) follow.
struct TqAngleEstimate {
    int Samples = 0;           // consecutive valid samples taken, saturates at 3
    uint32_t LastTick = 0;     // SimTickCount of the last sample
    double LastAngle = 0.0;    // degrees, PhaseAngle of the last sample
    double LastRate = 0.0;     // degrees per tick between the last two samples
};

struct TqInternalState {
    std::string TqAlarmList[kTqAlarmSlots];   // slot 0 oldest, slot 2 newest; empty until the screen is created
    int AlarmCursor = 0;                      // slot last shown by the one-second rotation (0 .. 2)

    bool SpeedRaiseRequest = false;           // frequency matching wants the generator faster
    bool SpeedLowerRequest = false;           // ... slower
    bool VoltageRaiseRequest = false;         // voltage matching wants more excitation
    bool VoltageLowerRequest = false;         // ... less
    PULSECHANNEL Pulse[kTqPulseChannelCount]; // indexed by TqPulseChannel

    bool Blocked = false;                     // last blocking check found a limit exceeded
    int BlockingAlarm = 0;                    // alarm index of that limit, 0 when not blocked

    TqAngleEstimate Angle;
};

}  // namespace gl
