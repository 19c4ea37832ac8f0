#pragma once
// A file only its owner can read, removed when the owner lets go of it. The
// account table passes through one of these on its way from the server into
// memory, so a copy never outlives the operation that needed it.
//
// A copy goes to the user's private runtime folder ($XDG_RUNTIME_DIR, when it
// is set and only its owner may enter it), else to the folder the caller
// offers (the data root), else to the temporary folder. While it exists its
// owner holds a lock on it, so a copy that a killed run left behind (a signal
// ends a process before it can delete anything) can be told from one in use,
// and the next run removes it.

#include <filesystem>
#include <string>
#include <vector>

namespace gl {

class PrivateTempFile {
public:
    PrivateTempFile() = default;
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;
    PrivateTempFile(PrivateTempFile&& other) noexcept;
    PrivateTempFile& operator=(PrivateTempFile&& other) noexcept;
    ~PrivateTempFile();

    // Creates an empty file of mode 0600 named <stem>-XXXXXX in the first
    // usable of the folders above (`fallbackFolder` is used when it is a
    // folder of this user's that can be written). The first call of the
    // process for a stem first removes the stale copies (RemoveStaleCopies).
    // On failure the object stays empty and `error` says why.
    static PrivateTempFile Create(const std::string& stem, std::string& error,
                                  const std::filesystem::path& fallbackFolder = {});

    const std::filesystem::path& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }

    // Removes the file (and the journal files SQLite may have left beside it) now.
    void Remove() noexcept;

private:
    PrivateTempFile(std::filesystem::path path, int lock) : path_(std::move(path)), lock_(lock) {}
    std::filesystem::path path_;
    int lock_ = -1;  // an open descriptor holding the file's lock
};

// The folders a copy may go to, in order of preference; only those usable now.
std::vector<std::filesystem::path> PrivateCopyFolders(const std::filesystem::path& fallbackFolder = {});

// Removes what earlier runs of this user left behind in those folders: the
// regular files (not links) owned by this user and named <stem>-XXXXXX (six
// letters or digits, as mkstemp makes them), with their SQLite companions
// (-journal, -wal, -shm), that no live copy holds locked. Returns the number
// of files removed.
int RemoveStaleCopies(const std::string& stem, const std::filesystem::path& fallbackFolder = {});

}  // namespace gl
