/*
 * Paints a meter face with one needle line over it at whatever size the widget has. DrawNeedle
 * stores the coordinates and asks for a repaint; paintEvent and Canvas both go through Paint, so
 * the screen and the returned image agree. EnsureScaled renews the scaled face and the factor
 * together and has to run before either is used.
 */
#include "ui/meter_widget.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace gl {

MeterWidget::MeterWidget(QImage face, QWidget* parent) : QWidget(parent), face_(std::move(face))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    resize(face_.size());
    EnsureScaled();
}

void MeterWidget::EnsureScaled() const
{
    const QSize size = this->size();
    if (size == scaledFor_) return;
    scaledFor_ = size;
    // The factor comes from the widths alone: a face 200 wide shown at 300 gives 1.5, and a needle
    // x of 40.7 lands at 40 * 1.5 = 60.
    scale_ = face_.width() > 0 ? double(size.width()) / face_.width() : 1.0;
    if (size.isEmpty() || face_.isNull()) {
        scaledFace_ = QImage();
        return;
    }
    scaledFace_ = size == face_.size() ? face_
                                       : face_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // QPainter cannot draw on indexed images; this format lets Canvas paint on its copy whatever
    // format the face came in.
    scaledFace_ = scaledFace_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void MeterWidget::DrawNeedle(const METERDATA& m)
{
    startX_ = m.NeedleStartX;
    startY_ = m.NeedleStartY;
    endX_ = m.NeedleEndX;
    endY_ = m.NeedleEndY;
    hasNeedle_ = true;
    ++drawings_;
    update();
}

QLineF MeterWidget::DrawnNeedle() const
{
    EnsureScaled();
    // Between the face pixels the needle's record names (each coordinate
    // truncated), scaled with the face it belongs to.
    const auto at = [this](double v) { return static_cast<int>(v) * scale_; };
    return {at(startX_), at(startY_), at(endX_), at(endY_)};
}

void MeterWidget::Paint(QPainter& p) const
{
    p.drawImage(0, 0, scaledFace_);
    if (!hasNeedle_) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, std::max(1.0, kNeedleWidth * scale_), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(DrawnNeedle());
}

QImage MeterWidget::Canvas() const
{
    EnsureScaled();
    if (scaledFace_.isNull()) return {};
    QImage canvas = scaledFace_;
    QPainter p(&canvas);
    Paint(p);
    return canvas;
}

void MeterWidget::resizeEvent(QResizeEvent*)
{
    EnsureScaled();
}

void MeterWidget::paintEvent(QPaintEvent*)
{
    EnsureScaled();
    QPainter p(this);
    Paint(p);
}

}  // namespace gl
