#pragma once
// Answers the message boxes a widget under test opens: each box that comes
// up (the active modal widget) is recorded and answered with the next
// button of the list; a box beyond the list is answered with its escape
// button so a test never hangs.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace gl::test {

struct SeenBox {
    QString Title;
    QString Text;
    QString YesText, NoText, OkText;   // the standard buttons' captions, empty when absent
    QString ObjectName;
};

class MessageBoxAnswerer : public QObject {
public:
    explicit MessageBoxAnswerer(std::vector<QMessageBox::StandardButton> answers = {})
        : answers_(std::move(answers))
    {
        connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswerer::Poll);
        timer_.start(5);
    }

    const std::vector<SeenBox>& Seen() const { return seen_; }

private:
    static QString Caption(QMessageBox* box, QMessageBox::StandardButton b)
    {
        QAbstractButton* button = box->button(b);
        return button ? button->text() : QString();
    }

    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_ || !box->isVisible()) return;
        answered_ = box;
        seen_.push_back({box->windowTitle(), box->text(), Caption(box, QMessageBox::Yes),
                         Caption(box, QMessageBox::No), Caption(box, QMessageBox::Ok), box->objectName()});
        QAbstractButton* button = nullptr;
        if (next_ < answers_.size()) button = box->button(answers_[next_++]);
        if (!button) button = box->escapeButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button) button->click();
    }

    QTimer timer_;
    std::vector<QMessageBox::StandardButton> answers_;
    size_t next_ = 0;
    std::vector<SeenBox> seen_;
    QPointer<QMessageBox> answered_;
};

}  // namespace gl::test
