#include "excitation/settings.h"

namespace gl {

namespace {

using P = T_LCPARAM;

// Factory: constant terminal voltage, local, soft start; a one-key build-up
// at rated speed settles at the grid's 340 V. Ratings are those of the
// laboratory set (380 V line, about 1.7 A field current at 340 V no-load).
// Limits sit above the normal operating range so that only a deliberate push
// reaches them.
constexpr LcSetting kSettings[] = {
    {"RatedVoltage", "额定机端电压", "额定机端电压", 1, &P::RatedVoltage, 380.0},
    {"RatedStatorCurrent", "额定定子电流", "额定定子电流", 2, &P::RatedStatorCurrent, 5.0},
    {"RatedFieldCurrent", "额定励磁电流", "额定励磁电流", 2, &P::RatedFieldCurrent, 2.0},
    {"RatedFieldVoltage", "额定励磁电压", "额定励磁电压", 1, &P::RatedFieldVoltage, 60.0},
    {"RatedPowerFactor", "额定功率因素", "机组功率因数", 2, &P::RatedPowerFactor, 0.8},
    {"RunMode", "运行方式", "运行方式", kNoDecimals, &P::RunMode, 0},
    {"ControlMode", "控制方式", "控制方式", kNoDecimals, &P::ControlMode, 0},
    {"StartMode", "启励方式", "启励方式", kNoDecimals, &P::StartMode, 0},
    {"AntiStickPlate", "按键防粘", "按键防粘", kNoDecimals, &P::AntiStickPlate, false},
    {"PtFailurePlate", "PT断线", "PT断线保护", kNoDecimals, &P::PtFailurePlate, true},
    {"VHzLimitPlate", "幅赫限制", "幅赫限制", kNoDecimals, &P::VHzLimitPlate, true},
    {"OverExcLimitPlate", "过励限制", "过励限制", kNoDecimals, &P::OverExcLimitPlate, true},
    {"UnderExcLimitPlate", "欠励限制", "欠励限制", kNoDecimals, &P::UnderExcLimitPlate, true},
    {"StatorLimitPlate", "定子电流限制", "定子电流限制", kNoDecimals, &P::StatorLimitPlate, true},
    {"AutoKp", "自动Kp", "自动KP", 2, &P::AutoKp, 1.0},
    {"AutoTi", "自动TI", "自动Ti", 2, &P::AutoTi, 1.0},
    {"AutoTd", "自动TD", "自动Td", 2, &P::AutoTd, 0.0},
    {"ManualKp", "手动Kp", "手动KP", 2, &P::ManualKp, 1.0},
    {"ManualTi", "手动TI", "手动Ti", 2, &P::ManualTi, 1.0},
    {"ManualTd", "手动TD", "手动Td", 2, &P::ManualTd, 0.0},
    {"VHzRatio", "幅赫限制倍率", "幅赫限制倍率", 2, &P::VHzRatio, 1.1},
    {"VHzTime", "幅赫限制时间", "幅赫限制延时", 2, &P::VHzTime, 5.0},
    {"OverExcRatio", "过励倍率", "过励倍率", 2, &P::OverExcRatio, 1.1},
    {"OverExcTime", "过励时间", "过励延时", 2, &P::OverExcTime, 5.0},
    {"StatorLimitQ1", "定子电流限制Q1", "定子电流Q1", 2, &P::StatorLimitQ1, 30.0},
    {"StatorLimitQ2", "定子电流限制Q2", "定子电流Q2", 2, &P::StatorLimitQ2, 20.0},
    {"UnderExcQ1", "欠励限制Q1", "欠励Q1", 2, &P::UnderExcQ1, 10.0},
    {"UnderExcQ2", "欠励限制Q2", "欠励Q2", 2, &P::UnderExcQ2, 20.0},
    {"ForcingRatio", "强励倍率", "强励倍率", 2, &P::ForcingRatio, 1.8},
    {"ForcingMaxTime", "强励最大时间", "强励最大时间", 2, &P::ForcingMaxTime, 10.0},
    {"CoolingTime", "冷却时间", "冷却时间", 2, &P::CoolingTime, 30.0},
    {"Droop", "调差系数", "调差", 2, &P::Droop, 0.0},
    {"LowFreqSetting", "低频定值", "低频", 2, &P::LowFreqSetting, 45.0},
    {"NoLoadOvervoltSetting", "空载过压定值", "空载过压定值", 1, &P::NoLoadOvervoltSetting, 250.0},
};
static_assert(CoversRecordOnce(kSettings));

}  // namespace

SettingsTable<T_LCPARAM> LcSettings() { return {"T_LCPARAM", kSettings}; }

}  // namespace gl
