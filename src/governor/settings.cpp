#include "governor/settings.h"

namespace gl {

namespace {

using P = T_TSPARAM;

// Factory: closed loop, local; a one-key start runs the set up to 1500 r/min
// in about 330 steps without overshoot.
constexpr TsSetting kSettings[] = {
    {"RatedSpeed", "额定转速", "额定转速", 0, &P::RatedSpeed, 1500.0},
    {"Kp", "KP", "KP", 2, &P::Kp, 2.0},
    {"Ti", "Ti", "Ti", 2, &P::Ti, 5.0},
    {"Td", "Td", "Td", 2, &P::Td, 0.0},
    {"AngleCompensation", "功角补偿", "功角补偿", 2, &P::AngleCompensation, 0.0},
    {"RunMode", "运行方式", "运行方式", kNoDecimals, &P::RunMode, 1},           // closed loop
    {"ControlMode", "控制方式", "控制方式", kNoDecimals, &P::ControlMode, 0},   // local
};
static_assert(CoversRecordOnce(kSettings));

}  // namespace

SettingsTable<T_TSPARAM> TsSettings() { return {"T_TSPARAM", kSettings}; }

}  // namespace gl
