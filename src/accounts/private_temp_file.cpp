#include "accounts/private_temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace gl {

PrivateTempFile::PrivateTempFile(PrivateTempFile&& other) noexcept : path_(std::move(other.path_))
{
    other.path_.clear();
}

PrivateTempFile& PrivateTempFile::operator=(PrivateTempFile&& other) noexcept
{
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

PrivateTempFile::~PrivateTempFile() { Remove(); }

PrivateTempFile PrivateTempFile::Create(const std::string& stem, std::string& error)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    std::string pattern = (folder / (stem + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file exclusively with mode 0600 whatever the umask.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "无法在 " + folder.string() + " 中创建临时文件：" + std::strerror(errno);
        return {};
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    return PrivateTempFile(std::filesystem::path(name.data()));
}

void PrivateTempFile::Remove() noexcept
{
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    for (const char* companion : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path_.string() + companion, ec);
    path_.clear();
}

}  // namespace gl
