/*
 * Hands out short-lived private files and sweeps up those that a killed process left behind.
 * PrivateTempFile::Create first runs the sweep, then makes a file and locks it; the returned
 * object keeps the descriptor, and with it the lock, until Remove has deleted the names. Processes
 * coordinate through that flock alone: the sweep unlinks a main file only after taking its lock,
 * and Create checks after locking that its name still exists. A companion file carries no lock of
 * its own and shares the fate of its main file.
 */
#include "accounts/private_temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/store_result.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// A folder only this user may enter.
bool Private(const fs::path& folder)
{
    if (folder.empty() || !folder.is_absolute()) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // Any group or other bit disqualifies the folder: mode 0700 passes, 0750 does not.
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A folder of this user's that can be written.
bool Own(const fs::path& folder)
{
    // Looser than Private: other users may be able to enter this folder, so the file's own mode
    // 0600 is what keeps its content from them.
    if (folder.empty()) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return info.st_uid == ::geteuid() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path TempFolder()
{
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    return folder;
}

// An inode number is unique only within one file system, hence the device as well.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// "<stem>-XXXXXX" as mkstemp makes it; `companion` receives the SQLite
// suffix when the name carries one.
bool CopyName(const std::string& name, const std::string& stem, std::string& main, std::string& companion)
{
    companion.clear();
    std::string base = name;
    for (const char* suffix : kCompanions) {
        const std::string s = suffix;
        if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0) {
            companion = s;
            base.resize(base.size() - s.size());
            break;
        }
    }
    const std::string prefix = stem + "-";
    // With stem "acc" the prefix "acc-" has 4 characters: "acc-a1B2c3-wal" loses "-wal" and leaves
    // 10, which is 4 + 6, so it is accepted with main "acc-a1B2c3".
    if (base.size() != prefix.size() + 6 || base.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < base.size(); ++i) {
        const char c = base[i];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    main = base;
    return true;
}

// A regular file of this user's (a link is not followed).
bool OursAndRegular(const fs::path& file, struct stat& info)
{
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool RemoveIfOurs(const fs::path& file)
{
    struct stat info {};
    return OursAndRegular(file, info) && ::unlink(file.c_str()) == 0;
}

// Works from a finished listing in two passes, because a directory yields names in no set order
// and a companion can be judged only after its main file. A folder that cannot be listed counts as
// 0 removed.
int RemoveStaleIn(const fs::path& folder, const std::string& stem)
{
    std::vector<std::string> mains, companions;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string main, companion;
        if (!CopyName(name, stem, main, companion)) continue;
        (companion.empty() ? mains : companions).push_back(name);
    }
    int removed = 0;
    std::set<std::string> held;  // copies in use, whose companions stay too
    for (const std::string& name : mains) {
        const fs::path file = folder / name;
        struct stat before {};
        if (!OursAndRegular(file, before)) {
            held.insert(name);
            continue;
        }
        // O_NOFOLLOW refuses a link put in place since the lstat, and O_NONBLOCK keeps the open
        // from hanging on a FIFO.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            held.insert(name);
            continue;
        }
        // The live copy's owner holds this lock for as long as it exists.
        struct stat opened {};
        // The order matters: lock without waiting, confirm that the opened file is the one
        // examined, then look the name up again, since it may have come to mean another file
        // before the lock was taken.
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                           SameFile(before, opened) && ::lstat(file.c_str(), &before) == 0 && SameFile(before, opened);
        if (stale && ::unlink(file.c_str()) == 0)
            ++removed;
        else
            held.insert(name);
        ::close(fd);
    }
    for (const std::string& name : companions) {
        std::string main, companion;
        CopyName(name, stem, main, companion);
        // A companion whose main file is gone altogether is not in `held`, so it is removed too.
        if (held.count(main) != 0) continue;
        if (RemoveIfOurs(folder / name)) ++removed;
    }
    return removed;
}

// Once a process, before its first copy: what a killed run left behind goes.
void RemoveStaleOnce(const std::string& stem, const fs::path& fallbackFolder)
{
    static std::mutex mutex;
    static std::set<std::string> done;
    const std::lock_guard<std::mutex> lock(mutex);
    // The key is recorded before the sweep, so a sweep that removes nothing is not repeated. The
    // mutex stays held throughout, making other threads wait for the sweep before they create a
    // file.
    if (!done.insert(stem + '\n' + fallbackFolder.string()).second) return;
    RemoveStaleCopies(stem, fallbackFolder);
}

}  // namespace

std::vector<fs::path> PrivateCopyFolders(const fs::path& fallbackFolder)
{
    std::vector<fs::path> folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && Private(runtime)) folders.emplace_back(runtime);
    if (Own(fallbackFolder)) folders.push_back(fallbackFolder);
    // Added without a check, so the list is never empty and Create may take its front().
    folders.push_back(TempFolder());
    return folders;
}

int RemoveStaleCopies(const std::string& stem, const fs::path& fallbackFolder)
{
    int removed = 0;
    std::set<fs::path> seen;
    for (fs::path folder : PrivateCopyFolders(fallbackFolder)) {
        std::error_code ec;
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        // Two entries can name one folder, for instance a fallback that is the temporary folder
        // itself; it is swept once.
        if (!seen.insert(ec ? folder : canonical).second) continue;
        removed += RemoveStaleIn(folder, stem);
    }
    return removed;
}

PrivateTempFile::PrivateTempFile(PrivateTempFile&& other) noexcept
    : path_(std::move(other.path_)), lock_(other.lock_)
{
    other.path_.clear();
    // Exactly one object may own the descriptor; otherwise the source's destructor would close it
    // and drop the lock.
    other.lock_ = -1;
}

PrivateTempFile& PrivateTempFile::operator=(PrivateTempFile&& other) noexcept
{
    // Without this test a self-move would delete the object's own file.
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        lock_ = other.lock_;
        other.path_.clear();
        other.lock_ = -1;
    }
    return *this;
}

PrivateTempFile::~PrivateTempFile() { Remove(); }

PrivateTempFile PrivateTempFile::Create(const std::string& stem, std::string& error, const fs::path& fallbackFolder)
{
    RemoveStaleOnce(stem, fallbackFolder);
    const fs::path folder = PrivateCopyFolders(fallbackFolder).front();
    // Another run's clean-up may take a new file in the moment before it is
    // locked; then the name is gone again, and another is made.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string pattern = (folder / (stem + "-XXXXXX")).string();
        // mkostemp writes the chosen letters over the X's, so it needs a writable, null-terminated
        // buffer.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkstemp creates the file exclusively with mode 0600 whatever the umask.
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            error = FillText(GL_TEXT("无法在 %1 中创建临时文件：%2"), {folder.string(), std::strerror(errno)});
            return {};
        }
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(name.data(), &named) == 0 &&
            SameFile(opened, named))
            return PrivateTempFile(fs::path(name.data()), fd);
        ::close(fd);
    }
    error = FillText(GL_TEXT("无法在 %1 中创建临时文件：文件被反复删除"), {folder.string()});
    return {};
}

void PrivateTempFile::Remove() noexcept
{
    if (!path_.empty()) {
        std::error_code ec;
        fs::remove(path_, ec);
        // A companion that does not exist is no error here.
        for (const char* companion : kCompanions) fs::remove(path_.string() + companion, ec);
        path_.clear();
    }
    // Unlocked only once the names are gone, so no clean-up takes them meanwhile.
    if (lock_ >= 0) {
        ::close(lock_);
        // Together with the cleared path this makes a second call do nothing, as when the
        // destructor follows an explicit Remove.
        lock_ = -1;
    }
}

}  // namespace gl
