#pragma once
// Where every control of the diagram sits at the diagram's present size: the
// reference frame of 1350 x 610 scaled by width / 1350 and height / 610, each
// result truncated toward zero. Meters stay square (scaled by the smaller
// factor, centred in their cell); font sizes are not scaled.

#include <array>

#include "desk/controls.h"
#include "desk/labels.h"
#include "desk/meters.h"

namespace gl {

inline constexpr int kLayoutReferenceWidth = 1350;
inline constexpr int kLayoutReferenceHeight = 610;
// Size of the diagram bitmap as drawn; the diagram is stretched over the
// window, so the first layout check normally finds this size.
inline constexpr int kDiagramWidth = 1358;
inline constexpr int kDiagramHeight = 618;
inline constexpr int kMeterTop = 26;
inline constexpr int kMeterSize = 80;

struct DeskLayoutState {
    int LayoutWidth = kLayoutReferenceWidth;    // diagram size last seen
    int LayoutHeight = kLayoutReferenceHeight;
    double LayoutScaleX = 1.0;
    double LayoutScaleY = 1.0;
};

// Takes the diagram's present size; true (and the new scales stored) when it
// differs from the one last seen.
bool CheckLayoutSize(DeskLayoutState& s, int width, int height);

struct DeskPoint {
    int Left = 0, Top = 0;
};
struct DeskRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct DeskPlacement {
    std::array<DeskPoint, kDeskCaptionCount> Captions;
    std::array<DeskPoint, kDeskValueLabelCount> Values;
    std::array<DeskRect, kDevicePictureCount> Pictures;
    // Every ellipse, in the order of DeskEllipses(); the fault ellipses are
    // placed like the others, for an installation that shows them.
    std::array<DeskRect, kDeskEllipseCount> Ellipses;
    std::array<DeskRect, kDeskMeterCount> Meters;
};

// The placement of everything at the scales of s.
DeskPlacement LayoutPanel(const DeskLayoutState& s, const DeskLabels& labels);

// A value label's place at the scales of s (as the label refresh puts it).
DeskPoint ValueLabelPlace(const DeskLayoutState& s, const VALUEDATA& v);

}  // namespace gl
