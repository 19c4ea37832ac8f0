#include "protection/settings.h"

#include <iterator>

namespace gl {

namespace {

using P = T_BHPARAM;

// Factory: a 10 kV feeder relay with a 300 A / 5 A CT; currents in secondary
// amperes, delays in seconds, voltages in secondary volts.
constexpr BhSetting kSettings[] = {
    {"CurrentMasterPlate", "电流保护总压板", "电流总压板", kNoDecimals, &P::CurrentMasterPlate, true},
    {"CurrentStage1Plate", "电流I段压板", "电流I段压板", kNoDecimals, &P::CurrentStage1Plate, true},
    {"CurrentStage2Plate", "电流II段压板", "电流II段压板", kNoDecimals, &P::CurrentStage2Plate, true},
    {"CurrentStage3Plate", "电流III段压板", "电流III段压板", kNoDecimals, &P::CurrentStage3Plate, true},
    {"InverseTimePlate", "反时限压板", "反时限压板", kNoDecimals, &P::InverseTimePlate, false},
    {"AccelerationPlate", "加速段压板", "加速段压板", kNoDecimals, &P::AccelerationPlate, true},
    {"OverloadMasterPlate", "过负荷总压板", "过负荷总压板", kNoDecimals, &P::OverloadMasterPlate, true},
    {"OverloadAlarmPlate", "过负荷告警压板", "过负荷告警压板", kNoDecimals, &P::OverloadAlarmPlate, true},
    {"OverloadTripPlate", "过负荷跳闸压板", "过负荷跳闸压板", kNoDecimals, &P::OverloadTripPlate, false},
    {"ZeroSequencePlate", "零序压板", "零序保护压板", kNoDecimals, &P::ZeroSequencePlate, true},
    {"UnderVoltagePlate", "低电压压板", "低电压压板", kNoDecimals, &P::UnderVoltagePlate, false},
    {"UnderFrequencyShedPlate", "低频减载压板", "低频减载压板", kNoDecimals, &P::UnderFrequencyShedPlate, false},
    {"ReclosePlate", "重合闸压板", "重合闸压板", kNoDecimals, &P::ReclosePlate, true},
    {"TvFailureBlockPlate", "TV断线闭锁压板", "TV断线闭锁压板", kNoDecimals, &P::TvFailureBlockPlate, true},
    {"TvFailurePlate", "TV断线压板", "TV断线压板", kNoDecimals, &P::TvFailurePlate, true},
    {"ControlFailurePlate", "控制故障压板", "控制故障压板", kNoDecimals, &P::ControlFailurePlate, true},
    {"Stage1Current", "电流I段定值", "DLIDZ", 2, &P::Stage1Current, 25.00},
    {"Stage1Delay", "电流I段延时", "DLIYS", 2, &P::Stage1Delay, 0.00},
    {"Stage1Directional", "电流I段方向", "电流I段方向", kNoDecimals, &P::Stage1Directional, false},
    {"Stage2Current", "电流II段定值", "DLIIDZ", 2, &P::Stage2Current, 12.00},
    {"Stage2Delay", "电流II段延时", "DLIIYS", 2, &P::Stage2Delay, 0.30},
    {"Stage2Directional", "电流II段方向", "电流II段方向", kNoDecimals, &P::Stage2Directional, false},
    {"Stage3Current", "电流III段定值", "DLIIIDZ", 2, &P::Stage3Current, 7.50},
    {"Stage3Delay", "电流III段延时", "DLIIIYS", 2, &P::Stage3Delay, 1.00},
    {"Stage3Directional", "电流III段方向", "电流III段方向", kNoDecimals, &P::Stage3Directional, false},
    {"AccelerationCurrent", "加速段定值", "JSDZ", 2, &P::AccelerationCurrent, 12.00},
    {"AccelerationDelay", "加速段延时", "JSYS", 2, &P::AccelerationDelay, 0.10},
    {"AccelerationMode", "加速段", "加速段", kNoDecimals, &P::AccelerationMode, 1},
    {"InverseTimeCurrent", "反时限定值", "FSXD", 2, &P::InverseTimeCurrent, 5.00},
    {"InverseTimeSetting", "反时限时间", "FSXYS", 2, &P::InverseTimeSetting, 0.50},
    {"InverseTimeCurve", "反时限曲线", "反时限曲线", kNoDecimals, &P::InverseTimeCurve, 0},
    {"InverseTimeDirectional", "反时限方向", "反时限方向", kNoDecimals, &P::InverseTimeDirectional, false},
    {"OverloadAlarmCurrent", "过负荷告警定值", "GFHGJDZ", 2, &P::OverloadAlarmCurrent, 5.50},
    {"OverloadAlarmDelay", "过负荷告警延时", "BHSZ_GFHGJYS", 2, &P::OverloadAlarmDelay, 9.00},
    {"OverloadTripCurrent", "过负荷跳闸定值", "BHSZ_GFHTZDZ", 2, &P::OverloadTripCurrent, 6.00},
    {"OverloadTripDelay", "过负荷跳闸延时", "BHSZ_GFHTZYS", 2, &P::OverloadTripDelay, 20.00},
    {"RecloseSyncCheck", "检同期", "检同期", kNoDecimals, &P::RecloseSyncCheck, false},
    {"RecloseDeadCheck", "检无压", "检无压", kNoDecimals, &P::RecloseDeadCheck, false},
    {"RecloseDelay", "重合闸延时", "BHSZ_CHZYS", 2, &P::RecloseDelay, 1.00},
    {"RecloseAngle", "重合闸角度", "BHSZ_CHZJD", 2, &P::RecloseAngle, 30.00},
    {"RecloseDeadVoltage", "重合闸无压", "BHSZ_CHZWY", 1, &P::RecloseDeadVoltage, 30.0},
    {"UnderVoltageSetting", "低电压定值", "BHSZ_DDYDZ", 1, &P::UnderVoltageSetting, 70.0},
    {"UnderVoltageDelay", "低电压延时", "BHSZ_DDYYS", 2, &P::UnderVoltageDelay, 0.50},
    {"ZeroSeqVoltageSetting", "零序电压定值", "BHSZ_LXDYDZ", 1, &P::ZeroSeqVoltageSetting, 20.0},
    {"ZeroSeqVoltageDelay", "零序电压延时", "BHSZ_LXDYYS", 2, &P::ZeroSeqVoltageDelay, 5.00},
    {"CtRatio", "CT变比", "CT", kNoDecimals, &P::CtRatio, 1},
};
// Stops the build when a row is added or dropped without changing kBhSettingCount in the header,
// so code sized by that constant can't drift from the table.
static_assert(std::size(kSettings) == kBhSettingCount);
// The count alone can't tell which fields the rows point at: a copied row that still names
// &P::Stage1Delay where &P::Stage2Delay belongs leaves 46 rows and passes the check above. This
// one looks at the rows themselves, also at compile time, so a new T_BHPARAM field needs its row
// here together with the new count.
static_assert(CoversRecordOnce(kSettings));

}  // namespace

// The rows are constexpr at namespace scope and live as long as the program, so a table that
// refers to them stays valid after the call returns.
SettingsTable<T_BHPARAM> BhSettings() { return {"T_BHPARAM", kSettings}; }

}  // namespace gl
