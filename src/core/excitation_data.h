#pragma once
// Excitation regulator records: settings and run data (regulation, limiters,
// protections).

#include <cstdint>

namespace gl {

// Values of T_LCPARAM.RunMode: the control channel that drives the exciter.
enum LcRunMode : int {
    kLcConstantVoltage = 0,       // "恒UG"
    kLcConstantFieldCurrent = 1,  // "恒IF"
    kLcConstantAngle = 2,         // "恒a"
    kLcConstantReactive = 3,      // "恒Q"
};

// Values of T_LCPARAM.ControlMode.
enum LcControlMode : int {
    kLcLocal = 0,                 // "就地"
    kLcRemote = 1,                // "远方": raise and lower are ignored
};

// Values of T_LCPARAM.StartMode: how the one-key excitation builds up the voltage.
enum LcStartMode : int {
    kLcSoftStart = 0,             // "软启动": a ramp of the voltage setpoint
    kLcHardStart = 1,             // "硬启动": the setpoint straight to its target
};

struct T_LCPARAM {
    double RatedVoltage = 0.0;            // V, rated terminal voltage ("额定机端电压")
    double RatedStatorCurrent = 0.0;      // stored only ("额定定子电流")
    double RatedFieldCurrent = 0.0;       // A ("额定励磁电流")
    double RatedFieldVoltage = 0.0;       // stored only ("额定励磁电压")
    double RatedPowerFactor = 0.0;        // stored only ("额定功率因素")
    int RunMode = 0;                      // 0 "恒UG", 1 "恒IF", 2 "恒a", 3 "恒Q" ("运行方式")
    int ControlMode = 0;                  // 0 "就地", 1 "远方" ("控制方式")
    int StartMode = 0;                    // 0 "软启动", 1 "硬启动" ("启励方式")
    bool AntiStickPlate = false;          // "按键防粘"
    bool PtFailurePlate = false;          // "PT断线"
    bool VHzLimitPlate = false;           // "幅赫限制"
    bool OverExcLimitPlate = false;       // "过励限制"
    bool UnderExcLimitPlate = false;      // "欠励限制"
    bool StatorLimitPlate = false;        // "定子电流限制"
    double AutoKp = 0.0;                  // "自动Kp"
    double AutoTi = 0.0;                  // "自动TI"
    double AutoTd = 0.0;                  // "自动TD"
    double ManualKp = 0.0;                // "手动Kp"
    double ManualTi = 0.0;                // "手动TI"
    double ManualTd = 0.0;                // "手动TD"
    double VHzRatio = 0.0;                // "幅赫限制倍率"
    double VHzTime = 0.0;                 // stored only ("幅赫限制时间")
    double OverExcRatio = 0.0;            // multiple of RatedFieldCurrent ("过励倍率")
    double OverExcTime = 0.0;             // s ("过励时间")
    double StatorLimitQ1 = 0.0;           // "定子电流限制Q1"
    double StatorLimitQ2 = 0.0;           // "定子电流限制Q2"
    double UnderExcQ1 = 0.0;              // "欠励限制Q1"
    double UnderExcQ2 = 0.0;              // "欠励限制Q2"
    double ForcingRatio = 0.0;            // "强励倍率"
    double ForcingMaxTime = 0.0;          // s ("强励最大时间")
    double CoolingTime = 0.0;             // s ("冷却时间")
    double Droop = 0.0;                   // reactive droop of the voltage channel ("调差系数")
    double LowFreqSetting = 0.0;          // stored only ("低频定值")
    double NoLoadOvervoltSetting = 0.0;   // "空载过压定值"
};

struct T_LCRUNDATA {
    int Running = 0;                      // 0/1, toggled by the desk's LCStart
    int FieldSuppression = 0;             // 0/1 field suppression switch closed
    int BreakerClosed = 0;                // copy of QF1Closed
    bool OneKeyStart = false;             // one-key excitation requested
    bool Raise = false;                   // raise command, a held level
    bool Lower = false;                   // lower command, a held level
    double VoltageSetpoint = 0.0;         // V, 0 .. 450
    double FieldCurrentSetpoint = 0.0;    // A, 0 .. 50
    double ControlAngle = 0.0;            // degrees, 0 .. 90
    double ReactiveSetpoint = 0.0;        // 0 .. 100 by raise/lower
    double ControlSignal = 0.0;           // V, output to the exciter
    double VoltageChannelSignal = 0.0;    // V, candidate of the constant-UG channel
    double FieldCurrentChannelSignal = 0.0;  // V, candidate of the constant-IF channel
    double AngleChannelSignal = 0.0;      // V, candidate of the constant-angle channel
    double ReactiveChannelSignal = 0.0;   // V, candidate of the constant-Q channel
    bool SoftStartActive = false;         // one-key excitation in progress
    bool SoftStartRamp = false;           // soft ramp running
    bool RaiseBlocked = false;            // raise refused by a limiter
    bool LowerBlocked = false;            // lower refused by a limiter
    bool ForcingActive = false;           // field forcing or its cooling running
    int ForcingMultiplier = 0;            // k, widening of the voltage band during forcing
    int Alarm = 0;                        // limiter alarm code 0 .. 6
    int Protection = 0;                   // protection code 0 .. 3
    double PtPhaseVoltage[3] = {};        // V, phase voltages A, B, C seen by the regulator's PT
    double PtCheckVoltage = 0.0;          // V, check voltage that must be present to declare a PT failure
};

inline constexpr int kLcChoiceFieldCount = 10;   // choice tags 0 .. 9 of the screen

// Excitation screen state kept with the device.
struct LcScreenState {
    int Page = 0;                                // page shown: 0 main, 1 parameter menu, 2 .. 6 setting pages
    int ChoiceCursor[kLcChoiceFieldCount] = {};  // click counter of each choice field, by tag
};

}  // namespace gl
