#include "desk/layout.h"

#include <algorithm>

namespace gl {

namespace {

int Scaled(int reference, double scale)
{
    return static_cast<int>(reference * scale);
}

}  // namespace

bool CheckLayoutSize(DeskLayoutState& s, int width, int height)
{
    if (width == s.LayoutWidth && height == s.LayoutHeight) return false;
    s.LayoutWidth = width;
    s.LayoutHeight = height;
    s.LayoutScaleX = static_cast<double>(width) / kLayoutReferenceWidth;
    s.LayoutScaleY = static_cast<double>(height) / kLayoutReferenceHeight;
    return true;
}

DeskPoint ValueLabelPlace(const DeskLayoutState& s, const VALUEDATA& v)
{
    return {Scaled(v.Left, s.LayoutScaleX), Scaled(v.Top, s.LayoutScaleY)};
}

DeskPlacement LayoutPanel(const DeskLayoutState& s, const DeskLabels& labels)
{
    const double sx = s.LayoutScaleX;
    const double sy = s.LayoutScaleY;
    DeskPlacement out;
    for (int i = 0; i < kDeskCaptionCount; ++i)
        out.Captions[static_cast<std::size_t>(i)] = {Scaled(labels.Words[static_cast<std::size_t>(i)].Left, sx), Scaled(labels.Words[static_cast<std::size_t>(i)].Top, sy)};
    for (int i = 0; i < kDeskValueLabelCount; ++i) out.Values[static_cast<std::size_t>(i)] = ValueLabelPlace(s, labels.Values[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kDevicePictureCount; ++i)
        out.Pictures[static_cast<std::size_t>(i)] = {Scaled(DevicePictures()[static_cast<std::size_t>(i)].Left, sx), Scaled(kDevicePictureTop, sy),
                           Scaled(kDevicePictureWidth, sx), Scaled(kDevicePictureHeight, sy)};
    for (int i = 0; i < kDeskEllipseCount; ++i) {
        const DeskEllipse& e = DeskEllipses()[static_cast<std::size_t>(i)];
        out.Ellipses[static_cast<std::size_t>(i)] = {Scaled(e.Left, sx), Scaled(e.Top, sy), Scaled(kEllipseSize, sx), Scaled(kEllipseSize, sy)};
    }
    // A meter is square: scaled by the smaller of the two factors, so it
    // keeps clear of its caption and of the value label under it however
    // the window is drawn out, and centred in the room its cell has across.
    const int side = Scaled(kMeterSize, std::min(sx, sy));
    const int spare = Scaled(kMeterSize, sx) - side;
    for (int i = 0; i < kDeskMeterCount; ++i)
        out.Meters[static_cast<std::size_t>(i)] = {Scaled(23 + 95 * i, sx) + spare / 2, Scaled(kMeterTop, sy), side, side};
    return out;
}

}  // namespace gl
