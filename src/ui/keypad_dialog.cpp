#include "ui/keypad_dialog.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "ui/fonts.h"

namespace gl {

namespace {

struct KeyPlace {
    KeypadKey Key;
    const char* Name;     // control name, as the form's designer named it
    const char* Caption;
    int Left, Top, Width, Height;
};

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
    {KeypadKey::Clear, "SpeedButton13", "清除", 155, 48, 50, 81},
    {KeypadKey::Cancel, "SpeedButton14", "取消", 155, 128, 50, 40},
    {KeypadKey::Ok, "SpeedButton15", "确定", 155, 168, 50, 40},
};

}  // namespace

TInputForm::TInputForm(QWidget* parent, int labelTop, int labelLeft)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      labelTop_(labelTop),
      labelLeft_(labelLeft)
{
    setWindowTitle(QStringLiteral("数据输入"));
    setObjectName(QStringLiteral("InputForm"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    move(kScreenLeft, kScreenTop);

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
        auto* b = new QPushButton(QString::fromUtf8(k.Caption), this);
        b->setObjectName(QString::fromLatin1(k.Name));
        b->setGeometry(k.Left, k.Top, k.Width, k.Height);
        b->setFont(font);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        const KeypadKey key = k.Key;
        connect(b, &QPushButton::clicked, this, [this, key] { Press(key); });
        keys_[static_cast<size_t>(key)] = b;
    }
}

void TInputForm::Press(KeypadKey key)
{
    const bool closes = PressKey(state_, key);
    if (!closes) {
        display_->setText(QString::fromStdString(state_.EntryText));
        return;
    }
    if (state_.Accepted)
        accept();
    else
        reject();
}

void TInputForm::closeEvent(QCloseEvent* e)
{
    // The title bar's close icon is a cancel, whatever was typed.
    if (result() != QDialog::Accepted) state_.Accepted = false;
    QDialog::closeEvent(e);
}

}  // namespace gl
