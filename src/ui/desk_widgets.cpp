/*
 * Widgets of the operator desk: a coloured ellipse that acts as a control, a clickable device
 * picture and the diagram's background. They hold no plant logic; mouse and resize events are
 * passed on through callbacks, which may be left unset.
 */
#include "ui/desk_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>

#include "ui/language.h"

namespace gl {

EllipseControl::EllipseControl(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A click on a control is the control's; the diagram's context menu
    // belongs to the bare diagram only.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Its hint shows whether the window is active or not.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void EllipseControl::SetColour(const QColor& c)
{
    if (c == colour_) return;
    colour_ = c;
    update();
}

void EllipseControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Locked or not, an ellipse shows its state's colour.
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(colour_);
    // The half pixel inset keeps the 1 pixel outline inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (mark_.isEmpty()) return;
    QFont f = font();
    // The mark is 11/20 of the height but at least 8 pixels: height 40 gives 22, height 10 would
    // give 5 and gets 8.
    f.setPixelSize(std::max(8, height() * 11 / 20));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    p.drawText(rect(), Qt::AlignCenter, mark_);
}

void EllipseControl::SetMark(const QString& mark)
{
    // Translated when set, so a later change of language needs a new call.
    mark_ = UiText(mark);
    update();
}

void EllipseControl::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (MouseDown) MouseDown();
}

void EllipseControl::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // Reported even when the pointer has left the ellipse, so a press is followed by its release.
    if (MouseUp) MouseUp();
}

void EllipseControl::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (MouseMove && rect().contains(e->position().toPoint())) MouseMove();
}

DevicePicture::DevicePicture(QImage picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture))
{
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void DevicePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
}

void DevicePicture::mousePressEvent(QMouseEvent* e)
{
    pressed_ = true;
    e->accept();
}

void DevicePicture::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    const bool inside = rect().contains(e->position().toPoint());
    // A click needs both press and release inside the picture; dragging off before letting go
    // cancels it.
    if (pressed_ && inside && Clicked) Clicked();
    pressed_ = false;
}

DiagramArea::DiagramArea(QImage diagram, QWidget* parent) : QWidget(parent), diagram_(std::move(diagram))
{
    // paintEvent covers the whole exposed area, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiagramArea::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The scaled copy is kept and rebuilt only when the size changes, as smooth scaling on each
    // repaint would be costly.
    if (scaled_.size() != size())
        scaled_ = diagram_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Source and target rectangles are the same because the copy already has the widget's size.
    p.drawImage(e->rect(), scaled_, e->rect());
}

void DiagramArea::resizeEvent(QResizeEvent*)
{
    if (Resized) Resized();
}

}  // namespace gl
