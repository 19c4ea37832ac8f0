#include "ui/synchronizer_window.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "synchronizer/control.h"

namespace gl {

namespace {

ScreenHooks SynchronizerHooks(Plant& p, std::function<void(DeviceScreen&)> scope)
{
    ScreenHooks h = DeviceHooks(p, Device::Synchronizer);
    h.ExtraDrawing = std::move(scope);
    h.ExtraDrawingBeforeClock = false;   // the synchroscope comes after the clock labels
    return h;
}

QColor Colour(const RGB& c) { return QColor(c.R, c.G, c.B); }

// The pixels a line of pen width w covers, with a pixel to spare.
QRect LineArea(const ScopeLine& l, int w)
{
    const int reach = w / 2 + 2;
    return QRect(QPoint(std::min(l.X1, l.X2) - reach, std::min(l.Y1, l.Y2) - reach),
                 QPoint(std::max(l.X1, l.X2) + reach, std::max(l.Y1, l.Y2) + reach));
}

// A pen of the synchroscope's drawing space, on a canvas scaled by s.
int ScaledWidth(int width, double s) { return std::max(1, static_cast<int>(std::lround(width * s))); }

}  // namespace

TTQForm::TTQForm(Plant& p, QString dataRoot, QWidget* parent)
    : DeviceWindow(BuildTqTables(p), SynchronizerHooks(p, [this](DeviceScreen& s) { DrawSyncScope(s); }),
                   std::move(dataRoot), parent),
      p_(p),
      scope_(MakeSyncScope())
{
    setObjectName(QStringLiteral("TQForm"));
    // The alarm list is blanked when the plant starts up, before any window
    // exists, so making the window writes nothing.
    timer1_.setInterval(kAlarmIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &TTQForm::Timer1Timer);
    timer1_.start();
}

void TTQForm::Timer1Timer()
{
    RotateAlarmText(p_);
}

void TTQForm::DrawSyncScope(DeviceScreen& screen)
{
    if (screen.CurrentPage() != kTqMainPage) return;
    // A freshly built main page carries no pointer, however it was reached.
    if (screen.BuildCount() != buildsSeen_) {
        buildsSeen_ = screen.BuildCount();
        scope_.LastValue = kNeedleNeverDrawn;
    }
    const SyncScopeDrawing d = gl::DrawSyncScope(scope_, p_.TqRun.PhaseAngle, p_.TqRun.UD, p_.TqRun.FD);
    if (!d.Redraw) return;

    QImage& canvas = screen.Canvas();
    const int w = canvas.width();
    const int h = canvas.height();
    const double sx = double(w) / kSyncScopeSpaceWidth;
    const int pointerPen = ScaledWidth(kSyncScopePointerPenWidth, sx);
    const int barPen = ScaledWidth(kSyncScopeBarPenWidth, sx);

    // Only the pointer and the bars were drawn over the page: wiping where
    // they stood restores the page exactly.
    QRect changed;
    if (screen.BuildCount() != drawnBuild_) {
        screen.RestoreBackground();
        for (QRect& r : drawn_) r = QRect();
    } else {
        for (const QRect& r : drawn_)
            if (!r.isNull()) {
                screen.RestoreBackground(r);
                changed |= r;
            }
    }

    QPainter painter(&canvas);
    // The pens are copied onto the page as the device draws them: every
    // pixel they cover takes their colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pointer(Colour(kSyncScopePointerColour), pointerPen, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pointer);
    const ScopeLine p = ScaleScopeLine(d.Pointer, w, h);
    painter.drawLine(p.X1, p.Y1, p.X2, p.Y2);
    drawn_[0] = LineArea(p, pointerPen);

    painter.setPen(QPen(Colour(kSyncScopeBarColour), barPen, Qt::SolidLine, Qt::FlatCap));
    auto bar = [&](bool shown, const ScopeLine (&lines)[kSyncScopeBarLines]) {
        if (!shown) return QRect();
        QRect area;
        for (const ScopeLine& l : lines) {
            const ScopeLine s = ScaleScopeLine(l, w, h);
            painter.drawLine(s.X1, s.Y1, s.X2, s.Y2);
            area |= LineArea(s, barPen);
        }
        return area;
    };
    drawn_[1] = bar(d.VoltageBarShown, d.VoltageBar);
    drawn_[2] = bar(d.FrequencyBarShown, d.FrequencyBar);
    painter.end();

    for (const QRect& r : drawn_) changed |= r;
    if (screen.BuildCount() != drawnBuild_)
        screen.CanvasChanged();
    else
        screen.CanvasChanged(changed);
    drawnBuild_ = screen.BuildCount();
    ++scopeDrawings_;
}

}  // namespace gl
