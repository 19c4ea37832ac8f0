#pragma once
// What an operator does on the four device screens, as model actions by
// device: a touch button pressed or let go, a value field given a number on
// the keypad, a choice field or a plate clicked. The device windows and the
// scenario commands both act through these, so a touch and a script line do
// the same thing. Each action follows the screen's rules: only the fields of
// the page shown can be reached, only editable fields take a number, and
// only a number the keypad can enter.

#include <optional>
#include <span>
#include <string_view>

#include "core/plant_state.h"
#include "screen/screen_rules.h"
#include "screen/widgets.h"

namespace gl {

enum class Device { Governor, Excitation, Synchronizer, Protection };

inline constexpr Device kScreenDevices[] = {Device::Governor, Device::Excitation, Device::Synchronizer,
                                            Device::Protection};

// "governor", "excitation", "synchronizer", "protection".
const char* DeviceName(Device d);
std::optional<Device> FindDevice(std::string_view name);

// The device's page tables, bound into p.
ScreenTables BuildScreenTables(Plant& p, Device d);
// The page the device shows: the one record of it, which its window follows.
int& ShownPage(Plant& p, Device d);
// The click counters of the device's choice fields, by tag.
std::span<int> ChoiceCursors(Plant& p, Device d);

bool ScreenButtonExists(Device d, int id);
// Mouse-down on button id; a button acts only on the page that carries it.
void PressScreenButton(Plant& p, Device d, int id);
// Mouse-up over button id, or -1 for none.
void ReleaseScreenButton(Plant& p, Device d, int id);
// Whether the device holds the command of button id (a raise or lower key
// kept pressed). The synchronizer's and the relay's keys act on the press
// alone and are never held.
bool ScreenButtonHeld(const Plant& p, Device d, int id);

// A number confirmed on the keypad of value field tag: stored as it is when
// the field is editable, on the page shown and the number within the
// keypad's reach.
FieldAction EditValueField(Plant& p, Device d, int tag, double value);
// A click on choice field tag: steps from the item the field shows to the
// next one (wrapping after the last) and stores it into the bound setting;
// the field's click counter notes the item chosen.
FieldAction ClickChoiceField(Plant& p, Device d, int tag);
// A click on picture tag: a plate flips its setting; a lamp does not react.
FieldAction TogglePlate(Plant& p, Device d, int tag);

}  // namespace gl
