#include "ui/governor_window.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "governor/screen_tables.h"

namespace gl {

namespace {

ScreenHooks GovernorHooks(Plant& p, std::function<void(DeviceScreen&)> needle)
{
    ScreenHooks h = DeviceHooks(p, Device::Governor);
    h.ExtraDrawing = std::move(needle);
    h.ExtraDrawingBeforeClock = true;
    return h;
}

}  // namespace

TTSForm::TTSForm(Plant& p, QString dataRoot, QWidget* parent)
    : DeviceWindow(BuildTsTables(p),
                   GovernorHooks(p, [this](DeviceScreen& s) { DrawNeedle(s); }),
                   std::move(dataRoot), parent),
      p_(p),
      needle_(TsSpeedNeedle())
{
    setObjectName(QStringLiteral("TSForm"));
}

void TTSForm::DrawNeedle(DeviceScreen& screen)
{
    if (screen.CurrentPage() != kTsMainPage) return;
    // A freshly built page carries no needle, however it was reached.
    if (screen.BuildCount() != buildsSeen_) {
        buildsSeen_ = screen.BuildCount();
        needle_.LastValue = kNeedleNeverDrawn;
    }
    if (!AdvanceNeedle(needle_, p_.GeneratorSpeed)) return;

    QImage& canvas = screen.Canvas();
    // The needle lives in screen pixels; a lab's own background of another
    // size is stretched over the glass, so the needle is scaled with it.
    const double sx = canvas.width() / double(DeviceScreen::kWidth);
    const double sy = canvas.height() / double(DeviceScreen::kHeight);
    const QLine line(static_cast<int>(needle_.NeedleStartX), static_cast<int>(needle_.NeedleStartY),
                     static_cast<int>(needle_.NeedleEndX), static_cast<int>(needle_.NeedleEndY));
    const int reach = kNeedleWidth + 2;
    const QRect drawn(QPoint(std::min(line.x1(), line.x2()) - reach, std::min(line.y1(), line.y2()) - reach),
                      QPoint(std::max(line.x1(), line.x2()) + reach, std::max(line.y1(), line.y2()) + reach));
    const QRect onCanvas = QRectF(drawn.x() * sx, drawn.y() * sy, drawn.width() * sx, drawn.height() * sy)
                               .toAlignedRect()
                               .adjusted(-1, -1, 1, 1);
    // Only the needle was drawn over the page: wiping where it was restores
    // the page's background exactly, without copying the whole of it.
    if (needleArea_.isNull() || screen.BuildCount() != needleBuild_)
        screen.RestoreBackground();
    else
        screen.RestoreBackground(needleArea_);

    QPainter painter(&canvas);
    painter.scale(sx, sy);
    // The pen is copied onto the page as the device draws it: every pixel it
    // covers takes the pen's colour, none is blended with the glass below.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(kNeedleColour.R, kNeedleColour.G, kNeedleColour.B));
    pen.setWidth(kNeedleWidth);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(line);
    painter.end();
    screen.CanvasChanged(needleArea_.isNull() ? onCanvas : needleArea_.united(onCanvas));
    needleArea_ = onCanvas;
    needleBuild_ = screen.BuildCount();
    ++needleDrawings_;
}

}  // namespace gl
