#pragma once
// The desk's own small widgets: the clickable ellipse, the device picture
// and the diagram area that carries every control over the stretched
// one-line diagram.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace gl {

// A filled circle over its whole rectangle, with a hand cursor and a hint.
// Any mouse button acts; the control keeps the mouse from press to release,
// so a release outside it still reaches it.
class EllipseControl : public QWidget {
    Q_OBJECT
public:
    explicit EllipseControl(QWidget* parent = nullptr);

    void SetColour(const QColor& c);
    QColor Colour() const { return colour_; }
    // A letter in the middle (the fault controls carry one), in the user's
    // language.
    void SetMark(const QString& mark);

    std::function<void()> MouseDown;
    std::function<void()> MouseUp;
    std::function<void()> MouseMove;   // over the control, with or without a button held

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QColor colour_;
    QString mark_;
};

// A stretched picture that opens something when clicked.
class DevicePicture : public QWidget {
    Q_OBJECT
public:
    explicit DevicePicture(QImage picture, QWidget* parent = nullptr);
    std::function<void()> Clicked;
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    bool pressed_ = false;
};

// The diagram: the one-line bitmap stretched over the whole area, under the
// controls placed on it. Resizing it is what the layout follows.
class DiagramArea : public QWidget {
    Q_OBJECT
public:
    explicit DiagramArea(QImage diagram, QWidget* parent = nullptr);
    std::function<void()> Resized;
    const QImage& Diagram() const { return diagram_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage diagram_;
    QImage scaled_;   // at the present size, made once a size
};

}  // namespace gl
