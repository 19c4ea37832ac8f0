#pragma once
// One program per data root: two programs writing the same settings stores,
// data records and wave files would spoil each other's files. The first
// start holds a lock file in the data root for its whole life; a second
// start finds it taken, says so and ends. A lock left by a program that
// died is taken over.

#include <QString>
#include <filesystem>
#include <memory>

class QLockFile;

namespace gl {

inline constexpr const char* kInstanceLockFile = "gensetlab.lock";

class DataRootLock {
public:
    // Creates the data root when missing and tries the lock at once.
    explicit DataRootLock(const std::filesystem::path& root);
    ~DataRootLock();
    DataRootLock(const DataRootLock&) = delete;
    DataRootLock& operator=(const DataRootLock&) = delete;

    bool Held() const { return held_; }
    // Why the lock is not held: another program's process number, or the
    // system's reason.
    const QString& Message() const { return message_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    QString message_;
};

// Tells the user that the data root is taken: a message box, or on a
// platform without a screen (offscreen, minimal) only standard error.
// Returns the exit status, 1.
int ReportDataRootTaken(const DataRootLock& lock);

}  // namespace gl
