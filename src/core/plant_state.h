#pragma once
// The whole state of the simulated laboratory in one plain record. Every
// quantity has one owner that defines how it is written; everybody else only
// reads it. The application owns one Plant and hands it to every window;
// tests make as many as they like.

#include <cstdint>
#include <string>

#include "core/phasor.h"
#include "core/excitation_data.h"
#include "core/governor_data.h"
#include "core/desk_data.h"
#include "core/protection_data.h"
#include "core/recorder_data.h"
#include "core/synchronizer_data.h"
#include "core/excitation_internal.h"
#include "core/synchronizer_internal.h"

namespace gl {

struct DATETIME {
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
    int32_t Millisecond = 0;
    int32_t DayOfWeek = 0;       // 0 = Sunday
    std::string DateText;        // "2021/4/16"
    std::string TimeText;        // "9:5:3"
    std::string TimeMsText;      // "9:5:3:120"
};

struct BUSDATA {
    PHASOR Phase[3];             // phase voltages A, B, C (V, phase to neutral)
    double Frequency = 0.0;      // Hz
    double Angle = 0.0;          // degrees, rotating angle of the feeding source
    double LineVoltage[3] = {};  // V, GenBus only: phase A magnitude x 1.732
};

struct LINEDATA {
    PHASOR Current[3];           // A, per phase
    PHASOR Impedance;            // ohm, Re and Im used
    bool InService = false;
};

inline constexpr double kNoLoad = 9999999999.0;  // load ohms when nothing is switched on

// Each simulation step runs the devices' fast tasks this many times.
inline constexpr int kSubStepsPerTick = 5;

// The network's operating mode, chosen afresh by every network step from the
// breakers; shown and set as its integer.
enum class NetworkMode : int32_t {
    None = 0,          // before the first network step
    Split = 1,         // no closed path between GenBus and SystemBus
    Island = 2,        // the generator alone feeds the local load through the lines
    SystemOnly = 3,    // the infinite system energises the lines up to the open 1QF
    Parallel = 4,      // the generator in parallel with the infinite system
    Unloaded = 5,      // lines joined, but no infinite system and no load on the generator
};

struct Plant {
    // --- simulation core -------------------------------------------------
    uint32_t SimTickCount = 0;          // simulation steps since start, wraps at 2^32
    uint32_t FaultEnableTicks = 0;      // length of the fault window, ticks (100 after start-up)
    uint32_t FaultEnableTick = 0;       // SimTickCount when the fault window opened
    bool FaultEnabled = false;          // fault injection window open
    DATETIME ClockNow;                  // local time of the last display tick

    // --- prime mover and generator ----------------------------------------
    double MotorArmatureVoltage = 0.0;  // V
    double MotorArmatureCurrent = 0.0;  // A
    double MotorPower = 0.0;            // W
    double FieldVoltage = 0.0;          // V
    double FieldCurrent = 0.0;          // A
    double FieldPower = 0.0;            // FieldVoltage x FieldCurrent, excitation level
    double SurplusPower = 0.0;          // W, accelerating power in island operation
    double GeneratorSpeed = 0.0;        // r/min
    double GeneratorVoltage = 0.0;      // V, terminal line voltage
    double GeneratorFrequency = 0.0;    // Hz
    PHASOR GeneratorPhase[3];           // V, terminal phase voltages A, B, C
    double GeneratorActivePower = 0.0;  // W, three-phase
    double GeneratorReactivePower = 0.0;  // var, three-phase
    double GeneratorAngle = 0.0;        // degrees, 0 .. 360
    uint32_t OscillationIndex = 0;      // position in OscillationTable
    double OscillationTable[100] = {};  // 0.5 sin(i 2pi / 100)
    double OscillationDeltaP = 0.0;     // W, oscillation term of the power flow in mode 4
    double OscillationDeltaQ = 0.0;     // var
    uint32_t SyncTransientIndex = 0;    // position in SyncTransientTable
    double SyncTransientTable[100] = {};  // decaying swing after a paralleling

    // --- breakers and topology --------------------------------------------
    bool QF1Closed = false;             // generator breaker
    bool QF2Closed = false;
    bool QF3Closed = false;
    bool QF4Closed = false;             // tie between the midpoints
    bool QF5Closed = false;
    bool QF6Closed = false;
    bool QF7Closed = false;
    bool QF8Closed = false;             // infinite system
    bool QF9Closed = false;             // local load
    gl::NetworkMode NetworkMode = gl::NetworkMode::None;  // this step's operating mode
    gl::NetworkMode PreviousNetworkMode = gl::NetworkMode::None;
    bool SystemSourceOn = false;        // QF8Closed as the infinite-system stage saw it
    double SystemAngle = 0.0;           // degrees, rotating angle of the infinite system
    bool FaultLineEnergized = false;
    bool FaultFarEndClosed = false;
    bool SyncTransientActive = false;   // paralleling swing running
    double SyncTransientAmplitudeP = 0.0;  // W
    double SyncTransientAmplitudeQ = 0.0;  // var

    // --- network operating point ------------------------------------------
    BUSDATA GenBus;                     // generator-side bus, behind 1QF
    BUSDATA SystemBus;                  // system-side bus (8QF, 9QF)
    BUSDATA MidBus1;                    // midpoint of circuit I
    BUSDATA MidBus2;                    // midpoint of circuit II
    BUSDATA FarBus;                     // between 6QF and 7QF, the fault point
    LINEDATA Line1;                     // GenBus - MidBus1
    LINEDATA Line2;                     // MidBus1 - SystemBus
    LINEDATA Line3;                     // GenBus - MidBus2
    LINEDATA Line4;                     // MidBus2 - SystemBus through FarBus
    PHASOR NetworkImpedance;            // ohm, equivalent GenBus - SystemBus
    PHASOR GeneratorCurrent[3];         // A, stator current per phase
    double StatorCurrent = 0.0;         // A, phase A stator current magnitude
    double ActivePower = 0.0;           // kW
    double ReactivePower = 0.0;         // kvar
    double PowerFactor = 0.0;
    PHASOR LoadPhasePower;              // per-phase load power in island operation (Re W, Im var)
    PHASOR FaultSourceImpedance;        // ohm, 2 + j8

    // --- fault calculation ------------------------------------------------
    bool FaultPhaseA = false;           // selectors written by the desk
    bool FaultPhaseB = false;
    bool FaultPhaseC = false;
    bool FaultEarth = false;
    bool BrokenPhaseB = false;
    int32_t FaultType = 0;              // 0 none .. 11 broken phase B
    int32_t FaultLocation = 0;          // 1 .. 3, 0 when the network is split
    PHASOR FaultImpedance;              // ohm, 1 + j10 plus line impedance of the step
    PHASOR PositiveSequenceImpedance;
    PHASOR NegativeSequenceImpedance;
    PHASOR ZeroSequenceImpedance;

    // --- loads and infinite system ----------------------------------------
    bool PLoadClosed[4] = {};           // resistive steps switched on (in the load dialog)
    bool QLoadClosed[4] = {};           // inductive steps switched on
    double PLoadOhms[4] = {};           // ohm
    double QLoadOhms[4] = {};           // ohm, three times the labelled values
    double LoadResistance = kNoLoad;    // ohm, parallel of the applied resistive steps
    double LoadReactance = kNoLoad;     // ohm, parallel of the applied inductive steps
    PHASOR SystemVoltage;               // infinite system, Magnitude = line voltage (V)

    // --- speed governor ---------------------------------------------------
    T_TSPARAM TsParam;
    T_TSRUNDATA TsRun;
    bool SystemOscillating = false;     // power angle above 65 degrees
    TsScreenState TsScreen;

    // --- excitation regulator ---------------------------------------------
    T_LCPARAM LcParam;
    T_LCRUNDATA LcRun;
    LcInternalState LcInternal;
    LcScreenState LcScreen;

    // --- automatic synchronizer -------------------------------------------
    T_TQPARAM TqParam;
    T_TQRUNDATA TqRun;
    TqInternalState TqInternal;
    TqScreenState TqScreen;

    // --- line protection relay --------------------------------------------
    T_BHPARAM BhParam;
    T_BHMEASURE BhMeasure;
    T_BHREPORT BhReport;
    BhScreenState BhScreen;

    // --- operator desk and wave recorder ----------------------------------
    DeskState Desk;
    WaveRecorderState Wave;
    double SystemRatedFrequency = 0.0;  // Hz, kept with the settings store
};

}  // namespace gl
