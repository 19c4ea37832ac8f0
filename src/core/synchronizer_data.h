#pragma once
// Automatic synchronizer records: settings and run data.

#include <string>

namespace gl {

// Values of T_TQPARAM.WorkMode.
enum TqWorkMode : int {
    kTqManual = 0,          // "手动": no matching, no closing
    kTqSemiAutomatic = 1,   // "半自动": matches, never closes
    kTqAutomatic = 2,       // "自动": matches, then closes 1QF
};

// Values of T_TQPARAM.ControlMode.
enum TqControlMode : int {
    kTqLocal = 0,           // "就地"
    kTqRemote = 1,          // "远方"
};

// Values of T_TQPARAM.SyncMethod: the closing rule of the automatic mode.
enum TqSyncMethod : int {
    kTqTimeLead = 0,        // "时间": closes ahead by the breaker's closing time
    kTqPhaseAngle = 1,      // "相角": closes at a set phase angle (so does any other value)
};

// The synchronizer's voltage inputs see the bus voltages through a 3.8 : 1 divider.
inline constexpr double kTqInputRatio = 0.2631578947368421;  // 1 / 3.8

struct T_TQPARAM {
    int WorkMode = 0;                  // 0 "手动", 1 "半自动", 2 "自动"
    int ControlMode = 0;               // 0 "就地", 1 "远方"; read by no rule
    int SyncMethod = 0;                // 0 "时间" time-lead, other "相角" phase-angle
    double AllowedVoltageDiff = 0.0;   // largest accepted UD, units of UG
    double AllowedFreqDiff = 0.0;      // largest accepted FD, Hz
    double ClosingTime = 0.0;          // ticks, breaker closing time of the time-lead rule
    double ClosingAngle = 0.0;         // degrees, phase-angle rule (store column "合闸压差")
    bool ManualClosePlate = false;     // "手动合闸"
    double SpeedPulsePeriod = 0.0;     // units of 10 ticks
    double VoltagePulsePeriod = 0.0;   // units of 10 ticks
    double SpeedPulseFactor = 0.0;     // divides the period into the pulse width
    double VoltagePulseFactor = 0.0;   // divides the period into the pulse width
    double ResetTime = 0.0;            // "同期复归时间"; read by no rule
    double UgOverVoltage = 0.0;        // blocking limits
    double UgUnderVoltage = 0.0;
    double UsOverVoltage = 0.0;
    double UsUnderVoltage = 0.0;
    double UgOverFrequency = 0.0;      // Hz
    double UgUnderFrequency = 0.0;
    double UsOverFrequency = 0.0;
    double UsUnderFrequency = 0.0;
    bool PtFailurePlate = false;       // "PT断线"
    bool AutoResetPlate = false;       // "自动复归"
};

struct T_TQRUNDATA {
    int Running = 0;                   // 0/1, toggled by the desk's TQStart
    int FreqMatching = 0;              // frequency matching acting ("均频")
    int VoltMatching = 0;              // voltage matching acting ("均压")
    double MeasuredClosingTime = 0.0;  // ticks, shown on the closing-time page; the modelled breaker closes at once, so 0
    double UG = 0.0;                   // generator-side voltage as measured, on the scale of US
    double US = 0.0;                   // system-side voltage
    double UD = 0.0;                   // UG - US
    double FG = 0.0;                   // Hz, generator frequency
    double FS = 0.0;                   // Hz, system frequency
    double FD = 0.0;                   // Hz, FG - FS
    int BreakerClosed = 0;             // QF1 position for display
    double PhaseAngle = 0.0;           // degrees, [0, 360]
    double AngleRate = 0.0;            // degrees per tick, rate of PhaseAngle for the time-lead rule
    double AngleAcceleration = 0.0;    // degrees per tick squared, acceleration of PhaseAngle
    std::string AlarmText;             // alarm shown under "告警信息"
};

inline constexpr int kTqChoiceFieldCount = 10;   // choice tags 0 .. 9 of the screen

// Synchronizer screen state kept with the device (the window only paints it).
struct TqScreenState {
    int Page = 0;                                // 0 main page .. 6 closing-time check
    int ChoiceCursor[kTqChoiceFieldCount] = {};  // click counter of each choice field, by tag
};

}  // namespace gl
