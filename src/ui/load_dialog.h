#pragma once
// The load dialog "负载调节": four resistive and four inductive load steps,
// each with a close ellipse above a trip ellipse. A press switches the step
// in the plant's switch states at once; only "确定" combines them into the
// load the network sees. The dialog is modal and can only be left with its
// button.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <array>

#include "core/plant_state.h"

class QPushButton;

namespace gl {

// A 25 x 25 filled circle that acts on a press of any mouse button.
class LoadStepEllipse : public QWidget {
    Q_OBJECT
public:
    explicit LoadStepEllipse(QWidget* parent = nullptr);
    void SetColour(const QColor& c);
    QColor Colour() const { return colour_; }

signals:
    void Pressed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor colour_;
};

enum class LoadKind { Resistive, Inductive };

class TLoad : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 596;
    static constexpr int kClientHeight = 193;

    explicit TLoad(Plant& p, QWidget* parent = nullptr);

    // column 0 .. 3: PLoad1H .. PLoad4H / QLoad1H .. QLoad4H and their trip ellipses.
    LoadStepEllipse* CloseEllipse(LoadKind kind, int column) const;
    LoadStepEllipse* TripEllipse(LoadKind kind, int column) const;
    QPushButton* OkButton() const { return button1_; }

    // The ellipses take the colours of the plant's switch states.
    void RefreshColours();

    // "确定": the switched steps become the network's load; the dialog closes.
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Escape does not leave the dialog

private:
    void Switch(LoadKind kind, int column, bool closed);

    Plant& p_;
    std::array<LoadStepEllipse*, 4> pClose_{}, pTrip_{}, qClose_{}, qTrip_{};
    QPushButton* button1_ = nullptr;
    bool leaving_ = false;
};

// The text font of the desk's dialogs ("微软雅黑", 13 pixels).
QFont DeskDialogFont();

// The dialog over the plant's present switch states, drawn offscreen.
QImage RenderLoadDialog(Plant& p);

}  // namespace gl
