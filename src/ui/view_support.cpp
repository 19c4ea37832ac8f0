#include "ui/view_support.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace gl {

void ShowProblem(QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QImage RenderWindow(QWidget& window)
{
    const bool shown = window.isVisible();
    const bool offscreen = window.testAttribute(Qt::WA_DontShowOnScreen);
    if (!shown) {
        window.setAttribute(Qt::WA_DontShowOnScreen, true);
        window.show();
    }
    // Pending layouts (of a chart just plotted, of a window just shown) run
    // now; timers and input wait, so nothing else changes the picture.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents();
    QImage image = window.grab().toImage();
    if (!shown) {
        window.hide();
        window.setAttribute(Qt::WA_DontShowOnScreen, offscreen);
    }
    return image;
}

}  // namespace gl
