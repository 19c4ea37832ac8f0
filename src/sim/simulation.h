#pragma once
// The simulation cycle: start-up values, one simulation step in its fixed
// order of stages, the display tick and the time scale.

#include "core/plant_state.h"

namespace gl {

// What the main window's creation does to the plant state once the settings
// are in place: network constants and tables, the dialogs' start values, the
// fault window length, the rated system frequency, the synchronizer's blank
// alarm list.
void StartUp(Plant& p);

// One simulation step (the main window's Timer1).
void SimulationStep(Plant& p);

// The model part of one display tick (Timer2): fault-window expiry and the
// clock texts. The caller passes the local time so tests can fix it.
void DisplayTick(Plant& p, const DATETIME& now);

// Fills DateText, TimeText and TimeMsText from the numeric fields.
void FormatClockTexts(DATETIME& clock);

// Interval of both timers, in ms, for a time-scale position 1 .. 10.
int TimerIntervalMs(int position);

}  // namespace gl
