#pragma once
// Excitation limiters: V/Hz, field forcing, over-excitation, under-excitation
// and stator current. They block raise or lower, pull the voltage setpoint
// down and widen the voltage channel's band during forcing; each reports an
// alarm code that the main page shows.

#include "core/plant_state.h"

namespace gl {

// Alarm codes shown by the screen (0 shows a blank).
enum LcAlarmCode : int {
    kLcAlarmNone = 0,
    kLcAlarmUnderExcitation = 1,  // "低励"
    kLcAlarmOverExcitation = 2,   // "过励"
    kLcAlarmForcing = 3,          // "强励"
    kLcAlarmVHz = 4,              // "V/Hz"
    kLcAlarmStatorCurrent = 5,    // "定子I"
    kLcAlarmExcitationFault = 6,  // "励磁故障", raised by nothing
};

// One running sub-step of all limiters in their fixed order, then the raise block.
void RunLimiters(Plant& p);

// Raising shows the code; clearing blanks the display only if it shows this
// code, so the limiter that reported last is the one on the screen.
void ReportAlarm(Plant& p, int code, bool on);

// A setpoint moved by one step and held inside its range on that side.
inline void StepSetpointUp(double& setpoint, double step, double high)
{
    setpoint += step;
    if (setpoint > high) setpoint = high;
}

inline void StepSetpointDown(double& setpoint, double step, double low)
{
    setpoint -= step;
    if (setpoint < low) setpoint = low;
}

// Lowers the voltage setpoint by a limiter's or a protection's pull, not below 0.
void PullVoltageSetpoint(Plant& p, double by);

// Band multiplier for a forcing or over-excitation ratio: its integer part,
// never below 1 (see the definition).
int BandMultiplier(double ratio);

}  // namespace gl
