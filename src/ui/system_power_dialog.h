#pragma once
// The infinite-bus dialog "无穷大电源调节": the voltage of the infinite
// system typed into one box and applied with "确定". The box lets only
// digits and one decimal point in; leaving it rounds the number to one
// decimal and puts 340 back after a warning when it lies outside 200 .. 450.
// The dialog is modeless and keeps its text between openings.

#include <QDialog>
#include <QImage>
#include <QLineEdit>

#include "core/plant_state.h"

class QLabel;
class QPushButton;

namespace gl {

// The entry box: the key filter of the entry, and a signal when the focus
// leaves it.
class SystemVoltageEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void Left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class TSyetemPower : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 317;
    static constexpr int kClientHeight = 138;

    explicit TSyetemPower(Plant& p, QWidget* parent = nullptr);

    QLineEdit* Edit1() const { return edit1_; }
    QPushButton* OkButton() const { return button1_; }
    QPushButton* CancelButton() const { return button2_; }

    // Focus left the box: the text rounded to "0.0", or 340 after the range
    // warning. Returns false when a warning was shown.
    bool Edit1Exit();
    // "确定": the number in the box becomes the infinite system's voltage
    // and the dialog closes; a text that is no number is reported and
    // changes nothing.
    void Button1Click();
    // "取消": closes; nothing changes (the text the focus left is judged first).
    void Button2Click();

private:
    void Warn(const QString& text);
    void EditLeft();

    Plant& p_;
    QLabel* label1_ = nullptr;
    SystemVoltageEdit* edit1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    bool exitPending_ = false;   // the box lost the focus and its text is not judged yet
};

// The dialog as it is (its present text), drawn offscreen; and one as it is
// created, over p.
QImage RenderSystemVoltageDialog(TSyetemPower& dialog);
QImage RenderSystemVoltageDialog(Plant& p);

}  // namespace gl
