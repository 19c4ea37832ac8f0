/*
 * Describes the 14 meters in one table and turns plant quantities into needle positions.
 * InitMeters must run before UpdateMeters, since it sets the scale limits and step that the needle
 * calculation uses. UpdateMeters then reads each needle input, passes it to the linear or the
 * frequency routine, and reports the moved needles as a bit mask. A needle moves only when its
 * value is accepted by the range test and differs enough from the last one stored. NeedleAngle and
 * DialPoint use the same geometry without touching any meter's state.
 */
#include "desk/meters.h"

#include <cmath>
#include "core/text.h"

namespace gl {

namespace {

// Needle inputs.
double ArmatureVoltage(const Plant& p) { return p.MotorArmatureVoltage; }
double ArmatureCurrent(const Plant& p) { return p.MotorArmatureCurrent; }
double FieldVoltage(const Plant& p) { return p.FieldVoltage; }
double FieldCurrent(const Plant& p) { return p.FieldCurrent; }
double TerminalVoltage(const Plant& p) { return p.GeneratorVoltage; }
// The frequency face is marked half a hertz on: the needle takes f + 0.5.
double TerminalFrequency(const Plant& p) { return p.GeneratorFrequency + 0.5; }
double StatorA(const Plant& p) { return p.GeneratorCurrent[0].Magnitude; }
double StatorB(const Plant& p) { return p.GeneratorCurrent[1].Magnitude; }
double StatorC(const Plant& p) { return p.GeneratorCurrent[2].Magnitude; }
// Line voltage from phase A's magnitude: 230 V gives about 398.4 V.
double BusLineVoltage(const Plant& p) { return p.GenBus.Phase[0].Magnitude * 1.732; }
double Active(const Plant& p) { return p.ActivePower; }
double Reactive(const Plant& p) { return p.ReactivePower; }
double SystemVoltage(const Plant& p) { return p.SystemVoltage.Magnitude; }
// The infinite system runs at 50 Hz: its needle is fed 50 Hz on the same
// half-hertz face.
double SystemFrequency(const Plant&) { return 50.5; }

// Quantities of the value labels.
double* ArmatureVoltageQ(Plant& p) { return &p.MotorArmatureVoltage; }
double* ArmatureCurrentQ(Plant& p) { return &p.MotorArmatureCurrent; }
double* FieldVoltageQ(Plant& p) { return &p.FieldVoltage; }
double* FieldCurrentQ(Plant& p) { return &p.FieldCurrent; }
double* TerminalVoltageQ(Plant& p) { return &p.GeneratorVoltage; }
double* TerminalFrequencyQ(Plant& p) { return &p.GeneratorFrequency; }
double* StatorAQ(Plant& p) { return &p.GeneratorCurrent[0].Magnitude; }
double* StatorBQ(Plant& p) { return &p.GeneratorCurrent[1].Magnitude; }
double* StatorCQ(Plant& p) { return &p.GeneratorCurrent[2].Magnitude; }
// Kept by the network as phase A x 1.732, so label and needle agree.
double* BusLineVoltageQ(Plant& p) { return &p.GenBus.LineVoltage[0]; }
double* ActiveQ(Plant& p) { return &p.ActivePower; }
double* ReactiveQ(Plant& p) { return &p.ReactivePower; }
double* SystemVoltageQ(Plant& p) { return &p.SystemVoltage.Magnitude; }
// The label follows this quantity, while the needle input above is a constant, so a change here
// shows in the label only.
double* SystemFrequencyQ(Plant& p) { return &p.SystemRatedFrequency; }

// Short names for the table's third column, which picks the needle routine in UpdateMeters.
constexpr MeterKind L = MeterKind::Linear;
constexpr MeterKind F = MeterKind::Frequency;

// A row's position is the meter's number elsewhere: its slot in METERDISPLAY, its bit in the mask
// from UpdateMeters, and its value label. Rows therefore can't be reordered alone. The two
// functions in a row differ on purpose: the first gives the needle its value, with the half hertz
// added for frequency, and the second gives the label the plain quantity.
const std::array<DeskMeterEntry, kDeskMeterCount> kMeters = {{
    {"MeterUM", GL_TEXT("原动机电枢电压"), L, 0, 300, "图形/原动机电枢电压表.bmp", "V", 0, ArmatureVoltage, ArmatureVoltageQ, 1},
    {"MeterIM", GL_TEXT("原动机电枢电流"), L, 0, 10, "图形/原动机电枢电流表.bmp", "A", 0, ArmatureCurrent, ArmatureCurrentQ, 2},
    {"MeterUL", GL_TEXT("发电机励磁电压"), L, 0, 300, "图形/励磁电压表.bmp", "V", 0, FieldVoltage, FieldVoltageQ, 1},
    {"MeterIL", GL_TEXT("发电机励磁电流"), L, 0, 10, "图形/励磁电流表.bmp", "A", 0, FieldCurrent, FieldCurrentQ, 2},
    {"MeterUG", GL_TEXT("机端电压"), L, 0, 450, "图形/电压表.bmp", "V", 0, TerminalVoltage, TerminalVoltageQ, 1},
    {"MeterFG", GL_TEXT("机端频率"), F, 45, 55, "图形/频率表.bmp", "Hz", 0.5, TerminalFrequency, TerminalFrequencyQ, 2},
    {"MeterIGA", GL_TEXT("定子电流A相"), L, 0, 5, "图形/电流表.bmp", "A", 0, StatorA, StatorAQ, 2},
    {"MeterIGB", GL_TEXT("定子电流B相"), L, 0, 5, "图形/电流表.bmp", "A", 0, StatorB, StatorBQ, 2},
    {"MeterIGC", GL_TEXT("定子电流C相"), L, 0, 5, "图形/电流表.bmp", "A", 0, StatorC, StatorCQ, 2},
    {"MeterUA", GL_TEXT("A母线电压"), L, 0, 450, "图形/电压表.bmp", "V", 0, BusLineVoltage, BusLineVoltageQ, 1},
    {"MeterPA", GL_TEXT("有功功率"), L, 0, 4, "图形/有功表.bmp", "kW", 0, Active, ActiveQ, 2},
    {"MeterQA", GL_TEXT("无功功率"), L, -2.5, 2.5, "图形/无功表.bmp", "kvar", 0, Reactive, ReactiveQ, 2},
    {"MeterUB", GL_TEXT("无穷大系统电压"), L, 0, 450, "图形/电压表.bmp", "V", 0, SystemVoltage, SystemVoltageQ, 1},
    {"MeterFB", GL_TEXT("无穷大系统频率"), F, 45, 55, "图形/频率表.bmp", "Hz", 0.5, SystemFrequency, SystemFrequencyQ, 2},
}};

// The needle's angle as the meters compute it: the span over 900 steps, a
// quarter turn over the whole scale.
double Theta(const METERDATA& m, double v)
{
    // On a 0 .. 450 scale RangePerStep is 0.5, so 225 gives 225 x 3.1415926 / 900, about 0.785, an
    // eighth of a turn at mid-scale.
    return (v - m.Min) * 3.1415926 / (m.RangePerStep * 10 * 180);
}

void StoreNeedle(METERDATA& m, double theta)
{
    // Angle 0 points along negative X, and a quarter turn points towards smaller Y. The line
    // starts at distance 1 from the pivot and ends at the outer radius.
    m.NeedleStartX = kNeedlePivot - std::cos(theta);
    m.NeedleStartY = kNeedlePivot - std::sin(theta);
    m.NeedleEndX = kNeedlePivot - kNeedleOuterRadius * std::cos(theta);
    m.NeedleEndY = kNeedlePivot - kNeedleOuterRadius * std::sin(theta);
}

bool BelowThreshold(const METERDATA& m, double v)
{
    // The dead band is a thousandth of the scale: 0.45 V on a 450 V meter, 0.01 Hz on a frequency
    // meter. It is measured from the last accepted value and not from the previous reading, so a
    // slow drift adds up until the needle moves.
    return std::fabs(v - m.LastValue) < 0.001 * (m.Max - m.Min);
}

}  // namespace

const std::array<DeskMeterEntry, kDeskMeterCount>& DeskMeters() { return kMeters; }

void InitMeters(METERDISPLAY& meters)
{
    for (int i = 0; i < kDeskMeterCount; ++i) {
        const DeskMeterEntry& s = kMeters[static_cast<std::size_t>(i)];
        METERDATA& m = meters[static_cast<std::size_t>(i)];
        m = METERDATA{};
        m.Max = s.Max;
        m.Min = s.Min;
        m.RangePerStep = (s.Max - s.Min) / 900;
        // Marks a meter that has not accepted a value yet.
        m.LastValue = kMeterNeverDrawn;
        m.FaceFile = s.FaceFile;
    }
}

bool MeterNeedle(METERDATA& m, double v)
{
    // A value off the scale leaves the needle and LastValue as they were; the limits themselves
    // are accepted.
    if (v < m.Min || v > m.Max) return false;
    if (BelowThreshold(m, v)) return false;
    m.LastValue = v;
    StoreNeedle(m, Theta(m, v));
    return true;
}

bool MeterNeedleFrequency(METERDATA& m, double v)
{
    // Values from 0 up to Min are accepted here, unlike on a linear meter, so a machine running
    // slowly or standing still brings the needle to its rest.
    if (v < 0 || v > m.Max) return false;
    if (BelowThreshold(m, v)) return false;
    m.LastValue = v;
    // Below Min the angle is held at 0. At 50 Hz the input is 50.5, which gives 5.5 / 10 of a
    // quarter turn, about 0.864.
    StoreNeedle(m, v < m.Min ? 0.0 : Theta(m, v));
    return true;
}

uint32_t UpdateMeters(METERDISPLAY& meters, const Plant& p)
{
    uint32_t moved = 0;
    for (int i = 0; i < kDeskMeterCount; ++i) {
        const DeskMeterEntry& s = kMeters[static_cast<std::size_t>(i)];
        const double v = s.NeedleInput(p);
        const bool drawn = s.Kind == MeterKind::Linear ? MeterNeedle(meters[static_cast<std::size_t>(i)], v) : MeterNeedleFrequency(meters[static_cast<std::size_t>(i)], v);
        // Bit i stands for meter i: if only meters 4 and 9 moved, the result is 0x210. Zero means
        // that no needle moved.
        if (drawn) moved |= 1u << i;
    }
    return moved;
}

double NeedleAngle(const DeskMeterEntry& entry, double v)
{
    // A scratch meter with just the fields set that the angle needs; the dead band plays no part.
    METERDATA m;
    m.Min = entry.Min;
    m.Max = entry.Max;
    m.RangePerStep = (entry.Max - entry.Min) / 900;
    // Only the frequency scale is held at its lower end. Any other value off the scale gives an
    // angle outside the quarter turn, and the caller has to allow for that.
    if (entry.Kind == MeterKind::Frequency && v < entry.Min) return 0.0;
    return Theta(m, v);
}

FacePoint DialPoint(double theta, double radius)
{
    // The same directions as in StoreNeedle, so marks placed at the angle from NeedleAngle line up
    // with the needle; kNeedleOuterRadius gives its tip.
    return {kNeedlePivot - radius * std::cos(theta), kNeedlePivot - radius * std::sin(theta)};
}

}  // namespace gl
