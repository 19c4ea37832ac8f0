#pragma once
// The progress dialog of the account download, "连接服务器": a label, a
// progress bar and a 200 ms timer. The transfer runs on a worker thread; the
// timer shows its progress and closes the dialog when it has ended, so the
// window never waits on the server.

#include <QDialog>
#include <QImage>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>

#include "accounts/login.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace gl {

// In Chinese; the dialog shows them in the user's language (tr).
inline constexpr const char* kConnectCaption = QT_TRANSLATE_NOOP("gl::TConnectH", "连接服务器");
inline constexpr const char* kConnectLabel = QT_TRANSLATE_NOOP("gl::TConnectH", "连接服务器......");
inline constexpr const char* kDownloadingLabel = QT_TRANSLATE_NOOP("gl::TConnectH", "正在下载数据中。。。");
inline constexpr int kConnectTimerMs = 200;

class TConnectH : public QDialog {
    Q_OBJECT
public:
    explicit TConnectH(QWidget* parent = nullptr);
    ~TConnectH() override;

    // Starts the download of `source`; `done` runs on this thread with the
    // outcome, just before the dialog closes.
    void Start(const TransferEndpoint& source, std::function<void(AccountDownload)> done);
    bool Running() const { return pending_.valid(); }

    QLabel* Label1() const { return label_; }
    QProgressBar* ProgressBar1() const { return bar_; }
    QTimer* Timer1() const { return timer_; }
    int ConnectTicks() const { return connectTicks_; }

    // Esc: the transfer is cancelled; the dialog closes once it has stopped.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();

    QLabel* label_;
    QProgressBar* bar_;
    QTimer* timer_;
    int connectTicks_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::int64_t>> done_ = std::make_shared<std::atomic<std::int64_t>>(0);
    std::shared_ptr<std::atomic<std::int64_t>> total_ = std::make_shared<std::atomic<std::int64_t>>(0);
    std::future<AccountDownload> pending_;
    std::function<void(AccountDownload)> onDone_;
    bool finished_ = false;
};

// The dialog as it first appears, drawn offscreen (for --snapshot connect.png).
QImage ConnectDialogSnapshot();

}  // namespace gl
