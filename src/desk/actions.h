#pragma once
// The operator desk's actions: what each ellipse of the main window writes
// into the plant state and how it colours itself. The main window's mouse
// handlers and the scenario runner call these and nothing else.

#include <optional>
#include <string_view>

#include "core/plant_state.h"

namespace gl {

// Breakers are numbered 1 .. 9 (1QF .. 9QF).
void CloseBreaker(Plant& p, int n);   // QFnH
void TripBreaker(Plant& p, int n);    // QFnT
bool& BreakerFlag(Plant& p, int n);

void ToggleGovernorStart(Plant& p);      // TSStart
void ToggleExcitationStart(Plant& p);    // LCStart
void ToggleSynchronizerStart(Plant& p);  // TQStart

void ToggleFaultEnable(Plant& p);        // FaultEnable, opens the fault window
void ToggleFaultSelector(Plant& p, char which);  // 'A', 'B', 'C' or 'N' (earth)
// Display-tick expiry of the fault window.
void ExpireFaultWindow(Plant& p);

// Held controls.
enum class HeldControl { TSAdd, TSDown, LCAdd, LCDown, Broken };
void PressHeld(Plant& p, HeldControl c);
void ReleaseHeld(Plant& p, HeldControl c);
void BrokenMouseMove(Plant& p);          // movement over Broken clears the selector only

// Desk control names as the main window names its ellipses.
enum class DeskActionKind { Click, Held };
struct DeskControl {
    DeskActionKind Kind;
    void (*Click)(Plant&, int);   // for clicks; the int is the control's argument
    int Argument;
    HeldControl Held;
};
std::optional<DeskControl> FindDeskControl(std::string_view name);

}  // namespace gl
