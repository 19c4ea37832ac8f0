#pragma once
// The local load's eight switchable steps and the infinite system's voltage,
// as the load dialog and the infinite-bus dialog set them.

#include <string>
#include <string_view>

#include "core/plant_state.h"
#include "core/text.h"

namespace gl {

// What the two dialogs set when they are created: the eight ohm values, no
// load applied, the infinite system at 340 V.
void InitLoads(Plant& p);
void InitSystemVoltage(Plant& p);

// The load dialog's "确定": combines the switched-on steps in parallel into
// LoadResistance and LoadReactance.
void ApplyLoadSteps(Plant& p);

// The infinite-bus dialog's entry rules. The box keeps a text; leaving it
// narrows the number to single precision and writes it back as "0.0"; a
// value outside 200 .. 450 brings a warning and puts "340" back.
inline constexpr const char* kSystemVoltageRangeMessage = GL_TEXT("无穷大系统电压范围200-450");
inline constexpr const char* kSystemVoltageNotNumberMessage = GL_TEXT("无穷大系统电压必须是一个数");
inline constexpr const char* kSystemVoltageCaption = GL_TEXT("告警信息");

// Keypress filter of the entry: true when ch may be added to text (digits,
// one decimal point; backspace is handled by the box itself).
bool SystemVoltageKeyAccepted(std::string_view text, char ch);

struct SystemVoltageEntry {
    std::string Text;          // what the box now shows
    std::string Message;       // warning to show, empty when none
};
// Focus leaves the box.
SystemVoltageEntry SystemVoltageEditExit(std::string_view text);

// "确定": applies the number in the box. A text that is not a number leaves
// SystemVoltage unchanged and returns the message to show.
std::string ApplySystemVoltage(Plant& p, std::string_view text);

}  // namespace gl
