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

// The model's part of one simulation step: generator, network, the
// devices' tasks in their passes, the tick count.
void SimulationStep(Plant& p);

// Services a front end lends the step for what lies outside the model. The
// defaults do nothing.
class StepServices {
public:
    virtual ~StepServices() = default;
    // After the plant step: the desk's meters follow the new state.
    virtual void UpdateMeters(const Plant&) {}
    // A record frozen around a 1QF close is complete (p.Wave.WaveRecord):
    // keep it, e.g. as a wave file. Called once per record.
    virtual void SaveWaveRecord(const Plant&) {}
};

// One step of the laboratory for every front end (the main window's Timer1,
// the scenario runner, the benchmarks): the plant step, then the meters,
// then the wave recorder, handing a complete record to the services.
// Nothing of it allocates but the services' own work.
void RunStep(Plant& p, StepServices& services);

// The model part of one display tick (Timer2): fault-window expiry and the
// clock texts. The caller passes the local time so tests can fix it.
void DisplayTick(Plant& p, const DATETIME& now);

// Fills DateText, TimeText and TimeMsText from the numeric fields.
void FormatClockTexts(DATETIME& clock);

// Interval of both timers, in ms, for a time-scale position 1 .. 10.
int TimerIntervalMs(int position);

}  // namespace gl
