#pragma once
// Excitation protections: PT failure (switches the regulator to constant
// field current) and no-load overvoltage (pulls the voltage setpoint down).
// Each reports a protection code that the main page shows.

#include "core/plant_state.h"

namespace gl {

// Protection codes shown by the screen (0 shows a blank).
enum LcProtectionCode : int {
    kLcProtectionNone = 0,
    kLcProtectionPtFailure = 1,       // "PT断线"
    kLcProtectionLowFrequency = 2,    // "低频", raised by nothing
    kLcProtectionNoLoadOvervolt = 3,  // "空载过压"
};

// The regulator's voltage transformers read the generator terminals.
void SamplePtInputs(Plant& p);

// One running sub-step of both protections, then the display is blanked if
// neither is raised.
void RunProtections(Plant& p);

// Sets the protection's raised flag; raising also shows the code. Clearing
// never blanks the display: RunProtections does that.
void ReportProtection(Plant& p, int code, bool on);

}  // namespace gl
