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
    ScaleFace();
    canvas_ = scaledFace_;
}

void MeterWidget::ScaleFace()
{
    const QSize size = this->size();
    scale_ = face_.width() > 0 ? double(size.width()) / face_.width() : 1.0;
    if (size.isEmpty() || face_.isNull()) {
        scaledFace_ = QImage();
        return;
    }
    scaledFace_ = size == face_.size() ? face_
                                       : face_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledFace_ = scaledFace_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void MeterWidget::DrawNeedle(const METERDATA& m)
{
    startX_ = m.NeedleStartX;
    startY_ = m.NeedleStartY;
    endX_ = m.NeedleEndX;
    endY_ = m.NeedleEndY;
    hasNeedle_ = true;
    // A hidden meter hears of its new size only when shown.
    if (scaledFace_.size() != size()) ScaleFace();
    Compose();
    ++drawings_;
    update();
}

void MeterWidget::Compose()
{
    canvas_ = scaledFace_;
    if (!hasNeedle_ || canvas_.isNull()) return;
    // The needle is drawn between the face pixels its record names (each
    // coordinate truncated), scaled with the face it belongs to.
    const auto at = [this](double v) { return static_cast<int>(v) * scale_; };
    drawn_ = QLineF(at(startX_), at(startY_), at(endX_), at(endY_));
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, std::max(1.0, kNeedleWidth * scale_), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(drawn_);
}

void MeterWidget::resizeEvent(QResizeEvent*)
{
    ScaleFace();
    Compose();
}

void MeterWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}

}  // namespace gl
