#pragma once
// One needle meter of the desk: its face, kept in memory and scaled once to
// the size the meter is shown at, and the needle drawn over it with the same
// scale. A needle move only notes the new needle; the next paint puts the
// scaled face and one line on the screen. No file is read after the face was
// handed over.

#include <QImage>
#include <QLine>
#include <QWidget>
#include <cstdint>

#include "screen/widgets.h"

class QPainter;

namespace gl {

class MeterWidget : public QWidget {
    Q_OBJECT
public:
    explicit MeterWidget(QImage face, QWidget* parent = nullptr);

    // Takes the needle of m (face pixels) and schedules its drawing.
    void DrawNeedle(const METERDATA& m);

    // What the meter shows: the face alone until the first needle.
    QImage Canvas() const;
    bool HasNeedle() const { return hasNeedle_; }
    // The needle as drawn, in the meter's own pixels.
    QLineF DrawnNeedle() const;
    // Face pixels to meter pixels.
    double FaceScale() const
    {
        EnsureScaled();
        return scale_;
    }
    uint64_t NeedleDrawings() const { return drawings_; }

    static constexpr int kNeedleWidth = 2;   // face pixels

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A hidden meter hears of its new size only when shown: the face is
    // scaled when the size it was scaled for is no longer the meter's.
    void EnsureScaled() const;
    void Paint(QPainter& p) const;

    QImage face_;                   // as handed over
    mutable QImage scaledFace_;     // at the meter's size, made once a size
    mutable QSize scaledFor_;
    mutable double scale_ = 1.0;
    bool hasNeedle_ = false;
    double startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;   // face pixels
    uint64_t drawings_ = 0;
};

}  // namespace gl
