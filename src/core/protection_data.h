#pragma once
// Line protection relay records: the setting list, measurements and reports.
// The relay keeps, shows and edits its settings; no rule of the plant reads
// them, and nothing in the plant writes its measurements or its report.
// Current set-points are secondary amperes (behind the CT), voltages
// secondary volts (100 V line voltage rated), delays seconds, angles degrees.

#include <string>

#include "core/phasor.h"

namespace gl {

// Values of T_BHPARAM.AccelerationMode.
enum BhAccelerationMode : int {
    kBhAccelerateBeforeReclose = 0,   // "前加速"
    kBhAccelerateAfterReclose = 1,    // "后加速"
};

// Values of T_BHPARAM.InverseTimeCurve.
enum BhInverseTimeCurve : int {
    kBhStandardInverse = 0,           // "标准反时限"
    kBhVeryInverse = 1,               // "非常反时限"
    kBhExtremelyInverse = 2,          // "极端反时限"
};

struct T_BHPARAM {
    bool CurrentMasterPlate = false;         // master plate of the overcurrent protection ("电流保护总压板")
    bool CurrentStage1Plate = false;         // overcurrent stage I ("电流I段压板")
    bool CurrentStage2Plate = false;         // overcurrent stage II ("电流II段压板")
    bool CurrentStage3Plate = false;         // overcurrent stage III ("电流III段压板")
    bool InverseTimePlate = false;           // inverse-time overcurrent stage ("反时限压板")
    bool AccelerationPlate = false;          // acceleration stage ("加速段压板")
    bool OverloadMasterPlate = false;        // master plate of the overload protection ("过负荷总压板")
    bool OverloadAlarmPlate = false;         // overload alarm ("过负荷告警压板")
    bool OverloadTripPlate = false;          // overload trip ("过负荷跳闸压板")
    bool ZeroSequencePlate = false;          // zero-sequence protection ("零序压板")
    bool UnderVoltagePlate = false;          // under-voltage protection ("低电压压板")
    bool UnderFrequencyShedPlate = false;    // under-frequency load shedding ("低频减载压板")
    bool ReclosePlate = false;               // auto-reclosing ("重合闸压板")
    bool TvFailureBlockPlate = false;        // blocking on VT failure ("TV断线闭锁压板")
    bool TvFailurePlate = false;             // VT failure supervision ("TV断线压板")
    bool ControlFailurePlate = false;        // control-circuit failure supervision ("控制故障压板")
    double Stage1Current = 0.0;              // A secondary, stage I pick-up ("电流I段定值")
    double Stage1Delay = 0.0;                // s, stage I delay ("电流I段延时")
    bool Stage1Directional = false;          // stage I directional ("电流I段方向")
    double Stage2Current = 0.0;              // A secondary, stage II pick-up ("电流II段定值")
    double Stage2Delay = 0.0;                // s, stage II delay ("电流II段延时")
    bool Stage2Directional = false;          // stage II directional ("电流II段方向")
    double Stage3Current = 0.0;              // A secondary, stage III pick-up ("电流III段定值")
    double Stage3Delay = 0.0;                // s, stage III delay ("电流III段延时")
    bool Stage3Directional = false;          // stage III directional ("电流III段方向")
    double AccelerationCurrent = 0.0;        // A secondary, acceleration stage pick-up ("加速段定值")
    double AccelerationDelay = 0.0;          // s, acceleration stage delay ("加速段延时")
    int AccelerationMode = 0;                // 0 "前加速" before reclosing, 1 "后加速" after ("加速段")
    double InverseTimeCurrent = 0.0;         // A secondary, inverse-time pick-up ("反时限定值")
    double InverseTimeSetting = 0.0;         // s, time multiplier of the curve ("反时限时间")
    bool InverseTimeDirectional = false;     // inverse-time stage directional ("反时限方向")
    int InverseTimeCurve = 0;                // 0 "标准反时限", 1 "非常反时限", 2 "极端反时限" ("反时限曲线")
    double OverloadAlarmCurrent = 0.0;       // A secondary, overload alarm pick-up ("过负荷告警定值")
    double OverloadAlarmDelay = 0.0;         // s, overload alarm delay ("过负荷告警延时")
    double OverloadTripCurrent = 0.0;        // A secondary, overload trip pick-up ("过负荷跳闸定值")
    double OverloadTripDelay = 0.0;          // s, overload trip delay ("过负荷跳闸延时")
    bool RecloseSyncCheck = false;           // reclose with synchronism check ("检同期")
    bool RecloseDeadCheck = false;           // reclose with dead-line check ("检无压")
    double RecloseDelay = 0.0;               // s, dead time before reclosing ("重合闸延时")
    double RecloseAngle = 0.0;               // degrees, permitted angle of the synchronism check ("重合闸角度")
    double RecloseDeadVoltage = 0.0;         // V secondary, no-voltage threshold of the dead-line check ("重合闸无压")
    double UnderVoltageSetting = 0.0;        // V secondary line voltage, under-voltage pick-up ("低电压定值")
    double UnderVoltageDelay = 0.0;          // s, under-voltage delay ("低电压延时")
    double ZeroSeqVoltageSetting = 0.0;      // V secondary, 3U0 pick-up ("零序电压定值")
    double ZeroSeqVoltageDelay = 0.0;        // s, zero-sequence voltage delay ("零序电压延时")
    int CtRatio = 0;                         // 0 "200A/5A", 1 "300A/5A", 2 "500A/5A", 3 "1000A/5A", 4 "2000A/5A" ("CT变比")
};

// What the relay's main and primary-value pages show. Nothing in the plant
// feeds it: the lamps stay off and the values at 0 for the whole run.
struct T_BHMEASURE {
    bool AlarmLamp = false;                  // "告警灯"
    bool FaultLamp = false;                  // "故障灯"
    bool ChargeLamp = false;                 // "充电灯", reclosing charged
    PHASOR UA;                               // V secondary, phase voltages (magnitude, angle)
    PHASOR UB;
    PHASOR UC;
    PHASOR IA;                               // A secondary, phase currents (magnitude, angle)
    PHASOR IB;
    PHASOR IC;
    double YCUAB = 0.0;                      // kV primary line voltages
    double YCUBC = 0.0;
    double YCUAC = 0.0;
    double YCIA = 0.0;                       // A primary phase currents
    double YCIB = 0.0;
    double YCIC = 0.0;
    double YCP = 0.0;                        // MW primary active power
    double YCQ = 0.0;                        // Mvar primary reactive power
    double YCF = 0.0;                        // Hz
    double YCCOS = 0.0;                      // power factor
};

// The protection report page: the operator types the fault values in; they
// live for the run and are never stored.
struct T_BHREPORT {
    double UA = 0.0;                         // V, phase voltages
    double UB = 0.0;
    double UC = 0.0;
    double IA = 0.0;                         // A, phase currents
    double IB = 0.0;
    double IC = 0.0;
    double U0 = 0.0;                         // V, zero-sequence voltage
    double U2 = 0.0;                         // V, negative-sequence voltage
    double I0 = 0.0;                         // A, zero-sequence current
    double I2 = 0.0;                         // A, negative-sequence current
    std::string Text;                        // report text, kept empty and shown nowhere
};

inline constexpr int kBhChoiceFieldCount = 3;   // choice tags 0 .. 2 of the screen

// Protection screen state kept with the device (the window only paints it).
struct BhScreenState {
    int Page = 0;                                // 0 .. 11, page the screen shows
    int ChoiceCursor[kBhChoiceFieldCount] = {};  // click counter of each choice field, by tag
};

}  // namespace gl
