#pragma once
// What the record windows (history, wave display, live data) share: a
// non-blocking problem report and an offscreen picture of a window.

#include <QImage>
#include <QString>
#include <QWidget>

namespace gl {

// A warning box over parent (or on its own) that does not block the caller:
// the timers keep running behind it. It deletes itself when closed.
void ShowProblem(QWidget* parent, const QString& title, const QString& text);

// The window as it looks now, drawn offscreen: a window that is not shown
// is laid out for the picture without appearing on the screen.
QImage RenderWindow(QWidget& window);

}  // namespace gl
