/*
 * Describes the synchronizer's settings as one constant table, in which a row joins a name and its
 * texts to a number of decimals, a member of T_TQPARAM and a factory value. The rows hold member
 * pointers rather than addresses, so the table is tied to no particular plant and can be applied
 * to any T_TQPARAM. TqSettings hands it out together with the record's name.
 */
#include "synchronizer/settings.h"

namespace gl {

namespace {

using P = T_TQPARAM;

// Factory: automatic paralleling by the phase-angle rule at 0 degrees.
// Voltages are on the synchronizer's scale (phase volts / 3.8: 340 V line is
// about 51.7).
constexpr TqSetting kSettings[] = {
    {"ManualClosePlate", "手动合闸", "手动合闸", kNoDecimals, &P::ManualClosePlate, false},
    {"AllowedFreqDiff", "允许频差", "允许频差", 2, &P::AllowedFreqDiff, 0.3},
    {"AllowedVoltageDiff", "允许压差", "允许压差", 1, &P::AllowedVoltageDiff, 0.5},
    {"ClosingTime", "合闸时间", "合闸时间", 0, &P::ClosingTime, 3.0},
    {"ClosingAngle", "合闸压差", "合闸相角", 1, &P::ClosingAngle, 0.0},
    {"SpeedPulsePeriod", "调速周期", "调速周期", 1, &P::SpeedPulsePeriod, 3.0},
    {"VoltagePulsePeriod", "调压周期", "调压周期", 1, &P::VoltagePulsePeriod, 3.0},
    {"SpeedPulseFactor", "调速比例因子", "调速比例因子", 0, &P::SpeedPulseFactor, 2.0},
    {"VoltagePulseFactor", "调压比例因子", "调压比例因子", 0, &P::VoltagePulseFactor, 2.0},
    {"WorkMode", "工作模式", "工作模式", kNoDecimals, &P::WorkMode, 2},
    {"ControlMode", "控制方式", "控制方式", kNoDecimals, &P::ControlMode, 0},
    {"SyncMethod", "同期方式", "同期方式", kNoDecimals, &P::SyncMethod, 1},
    {"ResetTime", "同期复归时间", "同期复归时间", 0, &P::ResetTime, 5.0},
    {"UgOverVoltage", "UG过压", "UG过压", 1, &P::UgOverVoltage, 65.0},
    {"UgUnderVoltage", "UG低压", "UG低压", 1, &P::UgUnderVoltage, 40.0},
    {"UsOverVoltage", "US过压", "US过压", 1, &P::UsOverVoltage, 65.0},
    {"UsUnderVoltage", "US低压", "US低压", 1, &P::UsUnderVoltage, 40.0},
    {"UgOverFrequency", "UG超频", "UG超频", 2, &P::UgOverFrequency, 52.0},
    {"UgUnderFrequency", "UG低频", "UG低频", 2, &P::UgUnderFrequency, 48.0},
    {"UsOverFrequency", "US超频", "US超频", 2, &P::UsOverFrequency, 52.0},
    {"UsUnderFrequency", "US低频", "US低频", 2, &P::UsUnderFrequency, 48.0},
    {"PtFailurePlate", "PT断线", "PT断线", kNoDecimals, &P::PtFailurePlate, false},
    {"AutoResetPlate", "自动复归", "自动复归", kNoDecimals, &P::AutoResetPlate, false},
};
// Evaluated while compiling, so kSettings has to stay constexpr, and a set of rows the check
// rejects stops the build.
static_assert(CoversRecordOnce(kSettings));

}  // namespace

// The rows have static storage, so they remain valid after the call returns.
SettingsTable<T_TQPARAM> TqSettings() { return {"T_TQPARAM", kSettings}; }

}  // namespace gl
