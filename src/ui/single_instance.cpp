/*
 * Turns the attempt to own a data folder into two results, a held flag and a message for the user.
 * The constructor does all the work: it makes the folder, tries the lock file once, and on failure
 * picks the message from the kind of error. The lock object stays a member, so the lock lasts as
 * long as the DataRootLock does. ReportDataRootTaken reads only the message, which stays empty
 * when the lock was obtained.
 */
#include "ui/single_instance.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QThread>
#include <cstdio>
#include <system_error>

#include "ui/load_dialog.h"

namespace gl {

namespace {

QString ToQ(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

bool HasNoScreen()
{
    // On these platforms nobody could close a modal box, so exec() would wait without end.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

DataRootLock::DataRootLock(const std::filesystem::path& root)
{
    // With the error code, a failure ends up in message_ instead of being thrown; a folder that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        message_ = QCoreApplication::translate("gl::DataRootLock", "无法创建数据文件夹 %1：%2").arg(ToQ(root), QString::fromStdString(ec.message()));
        return;
    }
    lock_ = std::make_unique<QLockFile>(ToQ(root / kInstanceLockFile));
    // Never stale by age: only a lock whose process is gone is taken over.
    lock_->setStaleLockTime(0);
    // A timeout of 0 makes one attempt and returns, rather than waiting for the holder to finish.
    held_ = lock_->tryLock(0);
    if (held_) return;
    switch (lock_->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host, app;
        // The holder makes the file first and writes who it is just after:
        // a start in between gives it a moment before calling the file damaged.
        bool known = lock_->getLockInfo(&pid, &host, &app);
        // At most 40 waits of 25 ms, so the constructor blocks for about one second before the
        // file counts as unreadable.
        for (int wait = 0; !known && wait < 40; ++wait) {
            QThread::msleep(25);
            known = lock_->getLockInfo(&pid, &host, &app);
        }
        if (known) {
            message_ = QCoreApplication::translate("gl::DataRootLock", "GensetLab 已经在运行，正在使用数据文件夹 %1（进程 %2）。"
                                                   "同一数据文件夹只能运行一个 GensetLab，请使用已经打开的窗口。")
                           .arg(ToQ(root))
                           .arg(pid);
        } else {
            message_ = QCoreApplication::translate("gl::DataRootLock", "数据文件夹 %1 中的锁文件 %2 无法读取。"
                                                   "如果没有 GensetLab 正在使用这个文件夹，请删除它后再启动。")
                           .arg(ToQ(root), QString::fromUtf8(kInstanceLockFile));
        }
        break;
    }
    case QLockFile::PermissionError:
        message_ = QCoreApplication::translate("gl::DataRootLock", "无法在数据文件夹 %1 中建立锁文件 %2：没有写入权限。")
                       .arg(ToQ(root), QString::fromUtf8(kInstanceLockFile));
        break;
    default:
        message_ = QCoreApplication::translate("gl::DataRootLock", "无法在数据文件夹 %1 中建立锁文件 %2。")
                       .arg(ToQ(root), QString::fromUtf8(kInstanceLockFile));
        break;
    }
}

// Defined here because the header only forward-declares QLockFile, and unique_ptr needs the
// complete type to delete it. Deleting it releases a held lock.
DataRootLock::~DataRootLock() = default;

int ReportDataRootTaken(const DataRootLock& lock)
{
    std::fprintf(stderr, "gensetlab: %s\n", lock.Message().toUtf8().constData());
    if (HasNoScreen()) return 1;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("GensetLab"), lock.Message(), QMessageBox::Ok);
    box.setFont(DeskDialogFont());
    box.exec();
    return 1;
}

}  // namespace gl
