/*
 * Builds the modal number pad and turns taps and keystrokes into changes of one KeypadState.
 * Button clicks and nearly all handled keys go through Press, which lets PressKey alter the state
 * and then either redraws the entry or ends the dialog by the state's Accepted flag. Placement
 * works out the pad's position from the owner's corner, first without a field in the constructor
 * and again in EditFor once the field is known.
 */
#include "ui/keypad_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/fonts.h"
#include "ui/language.h"

namespace gl {

namespace {

struct KeyPlace {
    KeypadKey Key;
    const char* Name;     // control name, as the form's designer named it
    const char* Caption;
    int Left, Top, Width, Height;
};

// Columns step by 49 pixels while keys are 50 wide, so neighbours share a one-pixel edge. The
// constructor fills keys_ from this table, so each KeypadKey needs its row or Key() returns null
// for it.
constexpr KeyPlace kKeys[] = {
    {KeypadKey::Digit1, "SpeedButton1", "1", 8, 48, 50, 40},
    {KeypadKey::Digit2, "SpeedButton2", "2", 57, 48, 50, 40},
    {KeypadKey::Digit3, "SpeedButton3", "3", 106, 48, 50, 40},
    {KeypadKey::Digit4, "SpeedButton4", "4", 8, 88, 50, 40},
    {KeypadKey::Digit5, "SpeedButton5", "5", 57, 88, 50, 40},
    {KeypadKey::Digit6, "SpeedButton6", "6", 106, 88, 50, 40},
    {KeypadKey::Digit7, "SpeedButton7", "7", 8, 128, 50, 40},
    {KeypadKey::Digit8, "SpeedButton8", "8", 57, 128, 50, 40},
    {KeypadKey::Digit9, "SpeedButton9", "9", 106, 128, 50, 40},
    {KeypadKey::Sign, "SpeedButton10", "+/-", 8, 168, 50, 40},
    {KeypadKey::Digit0, "SpeedButton11", "0", 57, 168, 50, 40},
    {KeypadKey::Point, "SpeedButton12", ".", 106, 168, 50, 40},
    {KeypadKey::Clear, "SpeedButton13", kKeypadClearFace, 155, 48, 50, 81},
    {KeypadKey::Cancel, "SpeedButton14", kKeypadCancelFace, 155, 128, 50, 40},
    {KeypadKey::Ok, "SpeedButton15", kKeypadOkFace, 155, 168, 50, 40},
};

}  // namespace

QFont KeyFont(const QFont& font, const QString& face, int keyWidth)
{
    QFont f = font;
    // A 50-pixel key leaves 42 for its text. Starting from 19 pixels, the last possible step sets
    // 10, even if the face is still too wide. A font sized in points reports pixelSize() -1 and
    // comes back unchanged.
    for (int px = font.pixelSize(); px > 10 && QFontMetrics(f).horizontalAdvance(face) > keyWidth - kKeyTextMargin; --px)
        f.setPixelSize(px - 1);
    return f;
}

TInputForm::TInputForm(QWidget* owner, int labelTop, int labelLeft)
    : QDialog(owner ? owner->window() : nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      labelTop_(labelTop),
      labelLeft_(labelLeft)
{
    setWindowTitle(UiText(std::string_view(kKeypadTitle)));
    setObjectName(QStringLiteral("InputForm"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    // Taken once: EditFor places the pad from this corner even if the owner has moved since.
    // Without an owner it stays (0, 0).
    if (owner) ownerOrigin_ = owner->window()->frameGeometry().topLeft();
    move(Placement(ownerOrigin_, QRect(), FrameSize(), Available()));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    QFont font = DeviceFont("楷体", 9);
    font.setPixelSize(19);

    display_ = new QLineEdit(this);
    display_->setObjectName(QStringLiteral("Edit1"));
    display_->setGeometry(8, 9, 193, 27);
    display_->setFont(font);
    display_->setReadOnly(true);
    display_->setEnabled(false);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A disabled edit greys its text out; the number being typed must stay
    // readable.
    QPalette dp = display_->palette();
    dp.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    dp.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    display_->setPalette(dp);
    display_->setText(QString::fromStdString(state_.EntryText));

    for (const KeyPlace& k : kKeys) {
        const QString face = UiText(std::string_view(k.Caption));
        auto* b = new QPushButton(face, this);
        b->setObjectName(QString::fromLatin1(k.Name));
        b->setGeometry(k.Left, k.Top, k.Width, k.Height);
        b->setFont(KeyFont(font, face, k.Width));
        // Buttons that took the focus would receive the keystrokes meant for keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        const KeypadKey key = k.Key;
        connect(b, &QPushButton::clicked, this, [this, key] { Press(key); });
        keys_[static_cast<size_t>(key)] = b;
    }
}

QSize TInputForm::FrameSize() const
{
    // Before the window is first shown, frameGeometry() may not include the title bar and border,
    // so the design frame size serves as the minimum.
    return frameGeometry().size().expandedTo(QSize(kFrameWidth, kFrameHeight));
}

QRect TInputForm::Available() const
{
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    return s ? s->availableGeometry() : QRect();
}

QPoint TInputForm::Placement(QPoint owner, const QRect& field, const QSize& pad, const QRect& available)
{
    auto inside = [&](QPoint at) {
        if (!available.isValid()) return at;
        // right() is the last pixel inside, hence the + 1: a 1920-pixel screen starting at 0 lets
        // a 232-pixel pad go to x = 1688. The inner max keeps the upper bound from falling below
        // the lower one, which std::clamp forbids, when the pad is larger than the screen.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - pad.width())));
        at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - pad.height())));
        return at;
    };
    auto covers = [&](QPoint at) { return field.isValid() && QRect(at, pad).intersects(field); };
    const QPoint design = inside(owner + QPoint(kDesignLeft, kDesignTop));
    if (!covers(design)) return design;
    // Beside the field, wherever the screen leaves room first: right of it,
    // left of it, below, above.
    constexpr int kGap = 8;
    // Owner (100, 50) gives the design place (798, 307). A 60 x 20 field at (800, 320) lies under
    // it, so the first candidate is x = 859 + 1 + 8 = 868, y = 307.
    const QPoint beside[] = {
        {field.right() + 1 + kGap, design.y()},
        {field.left() - kGap - pad.width(), design.y()},
        {design.x(), field.bottom() + 1 + kGap},
        {design.x(), field.top() - kGap - pad.height()},
    };
    // Each place is tested after clamping, since the screen edge may push it back over the field.
    // When all four fail, the design place is used and the field stays covered.
    for (QPoint at : beside)
        if (const QPoint q = inside(at); !covers(q)) return q;
    return design;
}

void TInputForm::EditFor(const QString& fieldName, const QRect& fieldOnScreen)
{
    const QString name = fieldName.trimmed();
    // UiText gets the title with the name already filled in; its pattern search can separate the
    // two again.
    setWindowTitle(name.isEmpty() ? UiText(std::string_view(kKeypadTitle))
                                  : UiText(FillText(kKeypadTitleFor, {name.toUtf8().toStdString()})));
    move(Placement(ownerOrigin_, fieldOnScreen, FrameSize(), Available()));
}

void TInputForm::ShowEntry()
{
    display_->setText(QString::fromStdString(state_.EntryText));
}

void TInputForm::Press(KeypadKey key)
{
    const bool closes = PressKey(state_, key);
    if (!closes) {
        ShowEntry();
        return;
    }
    if (state_.Accepted)
        accept();
    else
        reject();
}

void TInputForm::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        Press(DigitKey(k - Qt::Key_0));
    } else if (k == Qt::Key_Period || k == Qt::Key_Comma) {
        // A numeric pad's separator key gives "," under some layouts.
        Press(KeypadKey::Point);
    } else if (k == Qt::Key_Minus) {
        Press(KeypadKey::Sign);
    } else if (k == Qt::Key_Backspace) {
        // Erasing can't close the pad, so it bypasses Press and redraws the entry itself.
        EraseLastKey(state_);
        ShowEntry();
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        Press(KeypadKey::Ok);
    } else if (k == Qt::Key_Escape) {
        // Handled here rather than by QDialog, so that the state also records the cancel.
        Press(KeypadKey::Cancel);
    } else {
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TInputForm::closeEvent(QCloseEvent* e)
{
    // The title bar's close icon is a cancel, whatever was typed.
    if (result() != QDialog::Accepted) state_.Accepted = false;
    // For a visible dialog the base class calls reject(), which ends exec().
    QDialog::closeEvent(e);
}

}  // namespace gl
