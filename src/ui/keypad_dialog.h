#pragma once
// The numeric keypad "数据输入": a small modal pad of fifteen keys that a
// value field of a device screen opens to take a new number.

#include <QDialog>
#include <array>

#include "screen/keypad_rules.h"

class QLineEdit;
class QPushButton;

namespace gl {

class TInputForm : public QDialog {
    Q_OBJECT
public:
    // labelTop/labelLeft: where the edited field sits on its screen. The pad
    // opens at its own fixed place, so they are only kept for the record.
    explicit TInputForm(QWidget* parent = nullptr, int labelTop = 0, int labelLeft = 0);

    bool Accepted() const { return state_.Accepted; }
    double Result() const { return state_.Result; }
    const KeypadState& State() const { return state_; }

    QPushButton* Key(KeypadKey key) const { return keys_[static_cast<size_t>(key)]; }
    QLineEdit* Display() const { return display_; }

    int LabelTop() const { return labelTop_; }
    int LabelLeft() const { return labelLeft_; }

    // Applies a key as if it had been tapped.
    void Press(KeypadKey key);

    // The pad measures 232 x 258 with its title bar and border; inside them
    // the keys keep an 8-pixel margin on every side.
    static constexpr int kClientWidth = 213;
    static constexpr int kClientHeight = 216;
    static constexpr int kScreenLeft = 698;
    static constexpr int kScreenTop = 257;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    KeypadState state_;
    QLineEdit* display_ = nullptr;
    std::array<QPushButton*, 15> keys_{};
    int labelTop_ = 0;
    int labelLeft_ = 0;
};

}  // namespace gl
