/*
 * Drives the laboratory's cycle. StartUp prepares the plant once; RunStep then advances it by one
 * SimulationStep and lets the meters and the recorder work on the state that step left.
 * DisplayTick runs apart from this and touches the fault window and the clock.
 */
#include "sim/simulation.h"

#include <algorithm>
#include <string>

#include "excitation/control.h"
#include "governor/control.h"
#include "desk/actions.h"
#include "plant/generator.h"
#include "plant/loads.h"
#include "plant/network_propagation.h"
#include "plant/network_step.h"
#include "recorder/wave_recorder.h"
#include "synchronizer/buttons.h"
#include "synchronizer/control.h"

namespace gl {

void StartUp(Plant& p)
{
    p.SystemRatedFrequency = 50.0;
    InitNetwork(p);
    p.FaultEnableTicks = 100;
    p.GeneratorAngle = 0.0;
    InitLoads(p);
    InitSystemVoltage(p);
    // The synchronizer's window is created at start-up and blanks its alarm list.
    InitTqScreen(p);
}

void SimulationStep(Plant& p)
{
    StepGenerator(p);
    StepNetwork(p);
    GovernorSlowTask(p);
    ExcitationSlowTask(p);
    // The fast tasks run kSubStepsPerTick times for one run of the slow ones, and in each pass the
    // synchronizer comes after both controllers.
    for (int pass = 0; pass < kSubStepsPerTick; ++pass) {
        GovernorFastTask(p);
        ExcitationFastTask(p);
        SynchronizerTask(p);
    }
    ++p.SimTickCount;
}

void RunStep(Plant& p, StepServices& services)
{
    SimulationStep(p);
    services.UpdateMeters(p);
    RecordWaveTick(p);
    if (p.Wave.WaveRecordComplete) {
        // Cleared on hand-over, so the next step doesn't save the same record again.
        p.Wave.WaveRecordComplete = false;
        services.SaveWaveRecord(p);
    }
}

void FormatClockTexts(DATETIME& c)
{
    // Numbers are not zero-padded: 9 h 5 min 3 s gives "9:5:3".
    c.DateText = std::to_string(c.Year) + "/" + std::to_string(c.Month) + "/" + std::to_string(c.Day);
    c.TimeText = std::to_string(c.Hour) + ":" + std::to_string(c.Minute) + ":" + std::to_string(c.Second);
    c.TimeMsText = c.TimeText + ":" + std::to_string(c.Millisecond);
}

void DisplayTick(Plant& p, const DATETIME& now)
{
    ExpireFaultWindow(p);
    p.ClockNow = now;
    FormatClockTexts(p.ClockNow);
}

int TimerIntervalMs(int position)
{
    // 30 ms per position after clamping: 4 gives 120 ms, 0 gives 30 ms and 25 gives 300 ms.
    return std::clamp(position, 1, 10) * 30;
}

}  // namespace gl
