#pragma once
// A file only its owner can read, removed when the owner lets go of it. The
// account table passes through one of these on its way from the server into
// memory, so a copy never outlives the operation that needed it.

#include <filesystem>
#include <string>

namespace gl {

class PrivateTempFile {
public:
    PrivateTempFile() = default;
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;
    PrivateTempFile(PrivateTempFile&& other) noexcept;
    PrivateTempFile& operator=(PrivateTempFile&& other) noexcept;
    ~PrivateTempFile();

    // Creates an empty file of mode 0600 in the user's temporary folder. On
    // failure the object stays empty and `error` says why.
    static PrivateTempFile Create(const std::string& stem, std::string& error);

    const std::filesystem::path& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }

    // Removes the file (and the journal files SQLite may have left beside it) now.
    void Remove() noexcept;

private:
    explicit PrivateTempFile(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace gl
