#pragma once
// The numeric keypad "数据输入": a small modal pad of fifteen keys that a
// value field of a device screen opens to take a new number. It takes the
// keyboard as well: digits, ".", "-" (the sign key), Backspace, Enter
// ("确定") and Escape ("取消").

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "screen/keypad_rules.h"

class QLineEdit;
class QPushButton;

namespace gl {

// Room a key's face keeps free of its text, left and right together.
inline constexpr int kKeyTextMargin = 8;
// The font of a key's face: font, made smaller (not below 10 pixels) until
// face fits the key's width.
QFont KeyFont(const QFont& font, const QString& face, int keyWidth);

class TInputForm : public QDialog {
    Q_OBJECT
public:
    // owner: the device window the pad edits for; the pad opens at its
    // design place counted from that window's top-left corner (from the
    // screen's without one). labelTop/labelLeft: where the edited field sits
    // on its screen, kept for the record.
    explicit TInputForm(QWidget* owner = nullptr, int labelTop = 0, int labelLeft = 0);

    // Names the field being edited in the title ("数据输入：KP") and moves the
    // pad aside when its place would cover the field (fieldOnScreen in
    // screen coordinates).
    void EditFor(const QString& fieldName, const QRect& fieldOnScreen);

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
    static constexpr int kFrameWidth = 232;
    static constexpr int kFrameHeight = 258;
    // Its design place, from the top-left corner of the window it edits for.
    static constexpr int kDesignLeft = 698;
    static constexpr int kDesignTop = 257;

    // Where a pad of frame size pad opens for a window whose top-left corner
    // (of its frame) is owner:
    // at the design place; beside the field instead when that would cover
    // it; inside available (the screen's free area) when one is given.
    static QPoint Placement(QPoint owner, const QRect& field, const QSize& pad, const QRect& available);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ShowEntry();
    QSize FrameSize() const;
    QRect Available() const;

    KeypadState state_;
    QLineEdit* display_ = nullptr;
    std::array<QPushButton*, 15> keys_{};
    QPoint ownerOrigin_;
    int labelTop_ = 0;
    int labelLeft_ = 0;
};

}  // namespace gl
