#pragma once
// The desk's fourteen needle meters: what each shows and on which scale, and
// the needle geometry. A needle pivots at (60.5, 60.5) of its 80 x 80 face
// and sweeps a quarter turn clockwise from 9 o'clock (the scale's minimum)
// to 12 o'clock (its maximum), from radius 1 to radius 48.5.
//
// The needle's coordinates are kept in face pixels. The meter draws its face
// and its needle with one scale, the size it is shown at over the face's
// own, so every needle stays on its dial at every window size.

#include <array>
#include <cstdint>

#include "core/plant_state.h"
#include "screen/widgets.h"

namespace gl {

inline constexpr int kDeskMeterCount = 14;
inline constexpr int kMeterFaceSize = 80;             // face bitmap, pixels a side
inline constexpr double kNeedlePivot = 60.5;          // face pixels, both axes
inline constexpr double kNeedleInnerRadius = 1.0;
inline constexpr double kNeedleOuterRadius = 48.5;
// LastValue of a meter that has drawn no needle yet.
inline constexpr double kMeterNeverDrawn = 999.0;

enum class MeterKind {
    Linear,      // refuses values off its scale
    Frequency,   // takes 0 .. Max, resting at the left stop below Min
};

// One row of the meter table.
struct DeskMeterEntry {
    const char* Name;        // "MeterUM": the meter control
    const char* Caption;     // its title on the diagram
    MeterKind Kind;
    double Min, Max;         // scale ends, in the unit of the needle input
    const char* FaceFile;    // relative to the data root
    const char* Unit;        // printed on the face
    // The face reads the needle input less this (the frequency faces are
    // marked half a hertz on).
    double FaceOffset;
    // What the needle is fed, and the quantity the value label under it
    // prints.
    double (*NeedleInput)(const Plant&);
    double* (*LabelQuantity)(Plant&);
    int Decimals;            // of the value label
};

// The table, in the order of the meter controls (left to right).
const std::array<DeskMeterEntry, kDeskMeterCount>& DeskMeters();

// The meters' drawing records (the needle last drawn, in face pixels), in
// table order.
using METERDISPLAY = std::array<METERDATA, kDeskMeterCount>;

// Fills the records from the table: scale, RangePerStep = span / 900,
// LastValue 999, the face file.
void InitMeters(METERDISPLAY& meters);

// A linear meter's needle step for input v: false (nothing to draw) when v is
// off the scale or within 0.1 % of the span from the last drawn value;
// otherwise the new needle is stored and true returned.
bool MeterNeedle(METERDATA& m, double v);
// The same for a frequency meter: it refuses only v < 0 or v > Max, and any
// v below Min puts the needle at the left stop.
bool MeterNeedleFrequency(METERDATA& m, double v);

// One needle step of every meter, in table order, each fed its input; bit i
// of the result is set when meter i has a new needle to draw.
uint32_t UpdateMeters(METERDISPLAY& meters, const Plant& p);

// Angle of the needle for input v, radians from 9 o'clock, clockwise; what
// the needle step computes (and the face is marked by).
double NeedleAngle(const DeskMeterEntry& entry, double v);

// A point of the needle's dial at angle theta and radius r, face pixels.
struct FacePoint {
    double X = 0.0, Y = 0.0;
};
FacePoint DialPoint(double theta, double radius);

}  // namespace gl
