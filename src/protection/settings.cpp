#include "protection/settings.h"

#include <array>

namespace gl {

namespace {

using P = T_BHPARAM;

constexpr std::array<BhSetting, kBhSettingCount> kSettings{{
    {"CurrentMasterPlate", "电流保护总压板", "电流总压板", 0, &P::CurrentMasterPlate},
    {"CurrentStage1Plate", "电流I段压板", "电流I段压板", 0, &P::CurrentStage1Plate},
    {"CurrentStage2Plate", "电流II段压板", "电流II段压板", 0, &P::CurrentStage2Plate},
    {"CurrentStage3Plate", "电流III段压板", "电流III段压板", 0, &P::CurrentStage3Plate},
    {"InverseTimePlate", "反时限压板", "反时限压板", 0, &P::InverseTimePlate},
    {"AccelerationPlate", "加速段压板", "加速段压板", 0, &P::AccelerationPlate},
    {"OverloadMasterPlate", "过负荷总压板", "过负荷总压板", 0, &P::OverloadMasterPlate},
    {"OverloadAlarmPlate", "过负荷告警压板", "过负荷告警压板", 0, &P::OverloadAlarmPlate},
    {"OverloadTripPlate", "过负荷跳闸压板", "过负荷跳闸压板", 0, &P::OverloadTripPlate},
    {"ZeroSequencePlate", "零序压板", "零序保护压板", 0, &P::ZeroSequencePlate},
    {"UnderVoltagePlate", "低电压压板", "低电压压板", 0, &P::UnderVoltagePlate},
    {"UnderFrequencyShedPlate", "低频减载压板", "低频减载压板", 0, &P::UnderFrequencyShedPlate},
    {"ReclosePlate", "重合闸压板", "重合闸压板", 0, &P::ReclosePlate},
    {"TvFailureBlockPlate", "TV断线闭锁压板", "TV断线闭锁压板", 0, &P::TvFailureBlockPlate},
    {"TvFailurePlate", "TV断线压板", "TV断线压板", 0, &P::TvFailurePlate},
    {"ControlFailurePlate", "控制故障压板", "控制故障压板", 0, &P::ControlFailurePlate},
    {"Stage1Current", "电流I段定值", "DLIDZ", 2, &P::Stage1Current},
    {"Stage1Delay", "电流I段延时", "DLIYS", 2, &P::Stage1Delay},
    {"Stage1Directional", "电流I段方向", "电流I段方向", 0, &P::Stage1Directional},
    {"Stage2Current", "电流II段定值", "DLIIDZ", 2, &P::Stage2Current},
    {"Stage2Delay", "电流II段延时", "DLIIYS", 2, &P::Stage2Delay},
    {"Stage2Directional", "电流II段方向", "电流II段方向", 0, &P::Stage2Directional},
    {"Stage3Current", "电流III段定值", "DLIIIDZ", 2, &P::Stage3Current},
    {"Stage3Delay", "电流III段延时", "DLIIIYS", 2, &P::Stage3Delay},
    {"Stage3Directional", "电流III段方向", "电流III段方向", 0, &P::Stage3Directional},
    {"AccelerationCurrent", "加速段定值", "JSDZ", 2, &P::AccelerationCurrent},
    {"AccelerationDelay", "加速段延时", "JSYS", 2, &P::AccelerationDelay},
    {"AccelerationMode", "加速段", "加速段", 0, &P::AccelerationMode},
    {"InverseTimeCurrent", "反时限定值", "FSXD", 2, &P::InverseTimeCurrent},
    {"InverseTimeSetting", "反时限时间", "FSXYS", 2, &P::InverseTimeSetting},
    {"InverseTimeDirectional", "反时限方向", "反时限方向", 0, &P::InverseTimeDirectional},
    {"InverseTimeCurve", "反时限曲线", "反时限曲线", 0, &P::InverseTimeCurve},
    {"OverloadAlarmCurrent", "过负荷告警定值", "GFHGJDZ", 2, &P::OverloadAlarmCurrent},
    {"OverloadAlarmDelay", "过负荷告警延时", "BHSZ_GFHGJYS", 2, &P::OverloadAlarmDelay},
    {"OverloadTripCurrent", "过负荷跳闸定值", "BHSZ_GFHTZDZ", 2, &P::OverloadTripCurrent},
    {"OverloadTripDelay", "过负荷跳闸延时", "BHSZ_GFHTZYS", 2, &P::OverloadTripDelay},
    {"RecloseSyncCheck", "检同期", "检同期", 0, &P::RecloseSyncCheck},
    {"RecloseDeadCheck", "检无压", "检无压", 0, &P::RecloseDeadCheck},
    {"RecloseDelay", "重合闸延时", "BHSZ_CHZYS", 2, &P::RecloseDelay},
    {"RecloseAngle", "重合闸角度", "BHSZ_CHZJD", 2, &P::RecloseAngle},
    {"RecloseDeadVoltage", "重合闸无压", "BHSZ_CHZWY", 1, &P::RecloseDeadVoltage},
    {"UnderVoltageSetting", "低电压定值", "BHSZ_DDYDZ", 1, &P::UnderVoltageSetting},
    {"UnderVoltageDelay", "低电压延时", "BHSZ_DDYYS", 2, &P::UnderVoltageDelay},
    {"ZeroSeqVoltageSetting", "零序电压定值", "BHSZ_LXDYDZ", 1, &P::ZeroSeqVoltageSetting},
    {"ZeroSeqVoltageDelay", "零序电压延时", "BHSZ_LXDYYS", 2, &P::ZeroSeqVoltageDelay},
    {"CtRatio", "CT变比", "CT", 0, &P::CtRatio},
}};

}  // namespace

std::span<const BhSetting> BhSettings() { return kSettings; }

BhSettingKind BhSettingKindOf(const BhSetting& s)
{
    switch (s.Member.index()) {
    case 0: return BhSettingKind::Bool;
    case 1: return BhSettingKind::Double;
    default: return BhSettingKind::Int;
    }
}

}  // namespace gl
