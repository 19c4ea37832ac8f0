#pragma once
// One needle meter of the desk: its face, kept in memory and scaled once to
// the size the meter is shown at, and the needle drawn over it with the same
// scale. A needle move copies the scaled face and draws one line; no file is
// read after the face was handed over.

#include <QImage>
#include <QLine>
#include <QWidget>
#include <cstdint>

#include "screen/widgets.h"

namespace gl {

class MeterWidget : public QWidget {
    Q_OBJECT
public:
    explicit MeterWidget(QImage face, QWidget* parent = nullptr);

    // Draws the needle of m (face pixels) at the meter's present size.
    void DrawNeedle(const METERDATA& m);

    // What the meter shows now: the face alone until the first needle.
    const QImage& Canvas() const { return canvas_; }
    bool HasNeedle() const { return hasNeedle_; }
    // The needle as last drawn, in the meter's own pixels.
    QLineF DrawnNeedle() const { return drawn_; }
    // Face pixels to meter pixels.
    double FaceScale() const { return scale_; }
    uint64_t NeedleDrawings() const { return drawings_; }

    static constexpr int kNeedleWidth = 2;   // face pixels

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ScaleFace();
    void Compose();

    QImage face_;           // as handed over
    QImage scaledFace_;     // at the meter's size
    QImage canvas_;         // face and needle
    double scale_ = 1.0;
    bool hasNeedle_ = false;
    double startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;   // face pixels
    QLineF drawn_;
    uint64_t drawings_ = 0;
};

}  // namespace gl
