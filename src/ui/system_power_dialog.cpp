#include "ui/system_power_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "plant/loads.h"
#include "ui/language.h"
#include "ui/load_dialog.h"

namespace gl {

void SystemVoltageEdit::keyPressEvent(QKeyEvent* e)
{
    // Keys that type nothing (arrows, Home, Delete ...) edit as usual, and
    // Enter, Escape and Tab go on to the dialog; of the typing keys only
    // backspace, the digits and one decimal point pass.
    static constexpr Qt::Key kPassing[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter,
                                           Qt::Key_Escape,    Qt::Key_Tab,    Qt::Key_Backtab};
    const QString typed = e->text();
    if (typed.isEmpty() || std::find(std::begin(kPassing), std::end(kPassing), e->key()) != std::end(kPassing)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QByteArray ch = typed.toLatin1();
    if (typed.size() == 1 && ch.size() == 1 && SystemVoltageKeyAccepted(text().toStdString(), ch[0])) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();   // discarded
}

void SystemVoltageEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Only a move to another control of the dialog leaves the box; another
    // window coming to the front (a warning among them) does not.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    // A warning opened from here would take the window system's focus
    // change in mid-flight; the dialog judges the text once the change is done.
    emit Left();
}

TSyetemPower::TSyetemPower(Plant& p, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      p_(p)
{
    setObjectName(QStringLiteral("SyetemPower"));
    setWindowTitle(QCoreApplication::translate("gl::TSyetemPower", "无穷大电源调节"));
    setModal(false);
    setFont(DeskDialogFont());
    setFixedSize(kClientWidth, kClientHeight);

    label1_ = new QLabel(QCoreApplication::translate("gl::TSyetemPower", "无穷大系统电压："), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    // A caption longer than its 120 pixels (in English) moves the box and
    // its unit right, and the dialog grows by as much.
    const int shift = std::max(0, label1_->sizeHint().width() - 120);
    label1_->setGeometry(24, 32, 120 + shift, 24);
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (shift > 0) setFixedSize(kClientWidth + shift, kClientHeight);

    edit1_ = new SystemVoltageEdit(QStringLiteral("340"), this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(148 + shift, 32, 121, 24);
    auto* unit = new QLabel(QStringLiteral("V"), this);
    unit->setGeometry(274 + shift, 32, 20, 24);

    button1_ = new QPushButton(QCoreApplication::translate("gl::TSyetemPower", "确定"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(64 + shift / 2, 88, 75, 27);
    button1_->setDefault(true);   // Enter in the box is "确定"
    button2_ = new QPushButton(QCoreApplication::translate("gl::TSyetemPower", "取消"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(178 + shift / 2, 88, 75, 27);

    connect(edit1_, &SystemVoltageEdit::Left, this, [this] {
        exitPending_ = true;
        QTimer::singleShot(0, this, &TSyetemPower::EditLeft);
    });
    connect(button1_, &QPushButton::clicked, this, &TSyetemPower::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TSyetemPower::Button2Click);
}

void TSyetemPower::EditLeft()
{
    if (exitPending_) Edit1Exit();
}

void TSyetemPower::Warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("gl::TSyetemPower", "告警信息"), text, QMessageBox::Ok, this);
    box.setFont(DeskDialogFont());
    box.exec();
}

bool TSyetemPower::Edit1Exit()
{
    exitPending_ = false;
    const SystemVoltageEntry entry = SystemVoltageEditExit(edit1_->text().toStdString());
    edit1_->setText(QString::fromStdString(entry.Text));
    if (entry.Message.empty()) return true;
    Warn(UiText(entry.Message));
    return false;
}

void TSyetemPower::Button1Click()
{
    // A click can arrive before the text the focus just left was judged,
    // and Enter in the box presses this button without leaving the box;
    // judge the text first, and a warning ends the click as it does on the box.
    if ((exitPending_ || edit1_->isModified()) && !Edit1Exit()) return;
    const std::string message = ApplySystemVoltage(p_, edit1_->text().toStdString());
    if (!message.empty()) {
        Warn(UiText(message));
        return;
    }
    close();
}

void TSyetemPower::Button2Click()
{
    if ((exitPending_ || edit1_->isModified()) && !Edit1Exit()) return;
    close();
}

QImage RenderSystemVoltageDialog(TSyetemPower& dialog)
{
    dialog.ensurePolished();
    return dialog.grab().toImage();
}

QImage RenderSystemVoltageDialog(Plant& p)
{
    TSyetemPower dialog(p);
    return RenderSystemVoltageDialog(dialog);
}

}  // namespace gl
