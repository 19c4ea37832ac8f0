/*
 * Runs the account download behind a small dialog. Start hands the worker shared counters and a
 * cancel flag; the worker writes the counters, and the timer reads them on the dialog's thread and
 * polls the future. Only Timer1Timer collects the result and ends a running transfer's dialog;
 * reject and closeEvent merely ask for cancellation until then.
 */
#include "ui/connect_dialog.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace gl {

namespace {

constexpr const char* kCancellingLabel = QT_TRANSLATE_NOOP("gl::TConnectH", "正在取消……");

}  // namespace

TConnectH::TConnectH(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(QCoreApplication::translate("gl::TConnectH", kConnectLabel), this)),
      bar_(new QProgressBar(this)),
      timer_(new QTimer(this))
{
    setWindowTitle(QCoreApplication::translate("gl::TConnectH", kConnectCaption));
    setFixedSize(336, 96);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(19);
    label_->setFont(font);
    // The label holds its longest text whole (the English ones are longer);
    // the dialog grows with it.
    const QFontMetrics metrics(font);
    int labelWidth = 257;
    for (const char* text : {kConnectLabel, kDownloadingLabel, kCancellingLabel})
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QCoreApplication::translate("gl::TConnectH", text)) + 4);
    label_->setGeometry(35, 8, labelWidth, 19);
    // At the least label width 35 + 257 + 44 is 336, the size already set, so only a longer text
    // widens the dialog; a label of 300 gives 379.
    if (35 + labelWidth + 44 > width()) setFixedSize(35 + labelWidth + 44, height());
    bar_->setGeometry(35, 35, 273, 25);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    timer_->setInterval(kConnectTimerMs);
    connect(timer_, &QTimer::timeout, this, &TConnectH::Timer1Timer);
}

TConnectH::~TConnectH()
{
    // The worker stops at its next progress call; the future waits for it.
    cancel_->store(true);
}

void TConnectH::Start(const TransferEndpoint& source, std::function<void(AccountDownload)> done)
{
    onDone_ = std::move(done);
    connectTicks_ = 0;
    bar_->setValue(0);
    TransferControl control;
    control.Cancel = cancel_;
    // Captures the shared counters and not the dialog, so the worker never touches a widget.
    // Cancelling goes through control.Cancel, not through the return value.
    control.Progress = [doneBytes = done_, totalBytes = total_](std::int64_t now, std::int64_t total) {
        doneBytes->store(now);
        totalBytes->store(total);
        return true;
    };
    pending_ = DownloadAccountFileAsync(source, control);
    timer_->start();
}

void TConnectH::Timer1Timer()
{
    ++connectTicks_;
    const std::int64_t total = total_->load();
    const std::int64_t now = done_->load();
    if (total > 0) {
        // The real share of the file moved so far.
        bar_->setValue(static_cast<int>(std::min<std::int64_t>(100, now * 100 / total)));
    } else {
        // Nothing known yet (connecting, or a server that does not tell the
        // size): the bar sweeps, so that the dialog is seen to be alive.
        const int next = bar_->value() + 3;
        // Climbs by 3 a tick up to 99, then starts again at 0.
        bar_->setValue(next >= 100 ? 0 : next);
    }
    if ((total > 0 || now > 0) && !cancel_->load()) label_->setText(QCoreApplication::translate("gl::TConnectH", kDownloadingLabel));
    // A wait of zero seconds only polls, so the window's thread is not held up.
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;

    AccountDownload result = pending_.get();
    // Stopped before onDone_ runs, so no further tick can come in if the callback opens a dialog
    // of its own.
    timer_->stop();
    if (result.Result.Ok()) bar_->setValue(100);
    finished_ = true;
    // Kept aside because the result is moved into the callback before the choice below.
    const bool ok = result.Result.Ok();
    if (onDone_) onDone_(std::move(result));
    ok ? accept() : QDialog::reject();
}

void TConnectH::reject()
{
    if (finished_ || !pending_.valid()) {
        QDialog::reject();
        return;
    }
    // The dialog stays open here; a later tick closes it once the future is ready.
    cancel_->store(true);
    label_->setText(QCoreApplication::translate("gl::TConnectH", kCancellingLabel));
}

void TConnectH::closeEvent(QCloseEvent* event)
{
    if (finished_ || !pending_.valid()) {
        QDialog::closeEvent(event);
        return;
    }
    // Keeps the window open and takes the same cancelling path as Esc.
    event->ignore();
    reject();
}

QImage ConnectDialogSnapshot()
{
    TConnectH dialog;
    dialog.ProgressBar1()->setValue(33);
    dialog.ensurePolished();
    return dialog.grab().toImage();
}

}  // namespace gl
