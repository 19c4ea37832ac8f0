#pragma once
// Automatic synchronizer: matching pulses, blocking, closing of 1QF, alarms.
//
// Time base: every width, period and closing time of the synchronizer counts
// simulation ticks (SimTickCount). The pulse periods are entered in units of
// ten ticks; ClosingTime is entered directly in ticks, so that the lead angle
// AngleRate x ClosingTime + 0.5 x AngleAcceleration x ClosingTime^2 comes out
// in degrees with the rate in degrees per tick and the acceleration in degrees
// per tick squared.

#include <cstdint>

#include "core/plant_state.h"

namespace gl {

// Alarm texts by index; index 0 is the blank entry.
inline constexpr int kTqAlarmTextCount = 11;
extern const char* const kTqAlarmTexts[kTqAlarmTextCount];
inline constexpr const char* kTqBlankAlarm = " ";

enum TqAlarm : int {
    kTqAlarmBlank = 0,
    kTqAlarmCloseFailed = 1,     // "合闸失败"
    kTqAlarmSyncTimeout = 2,     // "同期超时"
    kTqAlarmUgOverVoltage = 3,
    kTqAlarmUgUnderVoltage = 4,
    kTqAlarmUgOverFrequency = 5,
    kTqAlarmUgUnderFrequency = 6,
    kTqAlarmUsOverVoltage = 7,
    kTqAlarmUsUnderVoltage = 8,
    kTqAlarmUsOverFrequency = 9,
    kTqAlarmUsUnderFrequency = 10,
};

// One sub-step: MeasureGeneratorSide, ControlStep, then UpdateMeasurements;
// kSubStepsPerTick of them per tick. The decisions of a sub-step thus see the
// generator side as it is now and the system side as the previous sub-step
// measured it (for the first sub-step of a tick: before this tick's network
// step). The generator's terminals change only in the generator step, so the
// generator side reads the same in all sub-steps of a tick.
void SynchronizerTask(Plant& p);

// UG and FG from the generator terminals.
void MeasureGeneratorSide(Plant& p);
void ControlStep(Plant& p);
void GeneratePulses(Plant& p);
// True when a limit is exceeded; that limit's alarm has been posted.
bool CheckBlocking(Plant& p);
void PostAlarm(Plant& p, int alarmIndex);
// True when both frequency and voltage are matched.
bool UpdateMatchingRequests(Plant& p);
// Automatic mode, both matched: closes 1QF at the closing point.
void TryClose(Plant& p);
// US, FS and the differences UD, FD from GenBus; the phase angle and its motion.
void UpdateMeasurements(Plant& p);

// The alarm list back to three blank entries ("复归", screen creation).
void ResetAlarms(Plant& p);
// The device window's one-second timer: rotates the alarm text.
void RotateAlarmText(Plant& p);

// Pulse width in ticks for a period (units of ten ticks) and a factor.
uint32_t PulseWidthTicks(double period, double factor);

}  // namespace gl
