#pragma once
// Speed governor records: settings and run data.

namespace gl {

// Values of T_TSPARAM.RunMode.
enum TsRunMode : int {
    kTsOpenLoop = 0,      // "开环": the setpoint drives the prime mover directly
    kTsClosedLoop = 1,    // "闭环": the speed PID drives it
};

// Values of T_TSPARAM.ControlMode.
enum TsControlMode : int {
    kTsLocal = 0,         // "就地"
    kTsRemote = 1,        // "远方": raise, lower and the one-key start are ignored
};

struct T_TSPARAM {
    double Kp = 0.0;                  // proportional gain of the speed PID ("KP")
    double Ti = 0.0;                  // integral gain, multiplies the present error ("Ti")
    double Td = 0.0;                  // derivative gain, multiplies the second difference ("Td")
    double RatedSpeed = 0.0;          // r/min, one-key start target and PID band reference ("额定转速")
    double AngleCompensation = 0.0;   // stored and edited, read by no rule ("功角补偿")
    int RunMode = 0;                  // 0 open loop "开环", 1 closed loop "闭环" ("运行方式")
    int ControlMode = 0;              // 0 local "就地", 1 remote "远方" ("控制方式")
};

struct T_TSRUNDATA {
    int Running = 0;                  // 0/1, toggled by the desk's TSStart
    bool OneKeyStart = false;         // one-key start ramp in progress
    bool Raise = false;               // raise-speed command, a held level
    bool Lower = false;               // lower-speed command, a held level
    double SpeedSetpoint = 0.0;       // r/min, 0 .. 1800
    double ControlSignal = 0.0;       // V, 0 .. 5.5, drives the prime mover
    double PowerAngle = 0.0;          // degrees, [0, 360)
    int OverspeedAlarm = 0;           // 0 shows " ", 1 shows "超速告警"
    double PidError[3] = {};          // r/min: e(k), e(k-1), e(k-2)
    double PidOutput = 0.0;           // r/min, accumulated PID speed demand
};

inline constexpr int kTsChoiceFieldCount = 6;   // choice tags 0 .. 5 of the screen

// Governor screen state kept with the device (the window only paints it).
struct TsScreenState {
    int Page = 0;                                // 0 main page, 1 parameter page
    int ChoiceCursor[kTsChoiceFieldCount] = {};  // click counter of each choice field, by tag
};

}  // namespace gl
