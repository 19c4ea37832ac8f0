#pragma once
// Internal state of the excitation regulator's channels, limiters and
// protections: read by no other unit (the registry only shows it).

#include <cstdint>

namespace gl {

// Incremental PID of one channel: errors e(k), e(k-1), e(k-2) and the
// accumulated output. Never reset, not even when the regulator stops: the
// band around the setpoint pulls the accumulator back on the first running
// sub-step.
struct LcPidState {
    double Error[3] = {};                 // e, e1, e2 in the channel's unit
    double Output = 0.0;                  // accumulator u (V for voltage, A for field current, kvar for Q)
};

// Anti-stick watch of one raise or lower key.
struct LcKeyWatch {
    bool Timing = false;                  // key held, hold time being measured
    uint32_t StartTick = 0;               // SimTickCount when the hold began
    bool Stuck = false;                   // held too long: ignored until released
};

struct LcInternalState {
    // --- control channels -------------------------------------------------
    LcPidState Voltage;                   // constant-UG channel, u_V
    LcPidState FieldCurrent;              // constant-IF channel, u_I
    LcPidState Reactive;                  // constant-Q channel, u_Q

    // --- raise/lower keys ---------------------------------------------------
    LcKeyWatch RaiseKey;
    LcKeyWatch LowerKey;

    // --- limiters -----------------------------------------------------------
    bool VHzActive = false;               // V/Hz above its limit
    uint32_t ForcingStartTick = 0;        // SimTickCount when field forcing began
    bool ForcingCooling = false;          // forcing time used up, cooling at the reduced band
    uint32_t CoolingStartTick = 0;        // SimTickCount when cooling began
    bool OverExcTiming = false;           // field current above the over-excitation level, delay running
    uint32_t OverExcStartTick = 0;        // SimTickCount when that delay began
    bool OverExcLimiting = false;         // delay expired: setpoint being pulled down
    bool StatorActive = false;            // stator-current limit line exceeded

    // --- protections --------------------------------------------------------
    bool PtLatched = false;               // PT failure declared, regulator forced to constant IF
    bool PtReleaseTiming = false;         // failure condition gone, release delay running
    uint32_t PtReleaseStartTick = 0;      // SimTickCount when the release delay began
    bool PtFailureActive = false;         // protection 1 raised
    bool NoLoadOvervoltActive = false;    // protection 3 raised
};

}  // namespace gl
