#pragma once
// Small helpers of the store tests: a temporary data root and direct SQL on
// a store file, to damage it or look inside it behind the store's back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

namespace gl::testing {

class TempRoot {
public:
    TempRoot() { EXPECT_TRUE(dir_.isValid()); }
    std::filesystem::path Path() const { return std::filesystem::path(dir_.path().toStdString()); }

private:
    QTemporaryDir dir_;
};

// Runs statements on a file through a connection of its own; every
// statement must succeed.
inline void ExecSql(const std::filesystem::path& file, const std::vector<std::string>& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-exec");
        db.setDatabaseName(QString::fromStdString(file.string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const std::string& s : statements)
            ASSERT_TRUE(q.exec(QString::fromStdString(s))) << s << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("test-exec");
}

// All rows of a query, each as its list of values.
inline std::vector<std::vector<QVariant>> QuerySql(const std::filesystem::path& file, const std::string& sql)
{
    std::vector<std::vector<QVariant>> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-query");
        db.setDatabaseName(QString::fromStdString(file.string()));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < q.record().count(); ++i) row.push_back(q.value(i));
            rows.push_back(std::move(row));
        }
    }
    QSqlDatabase::removeDatabase("test-query");
    return rows;
}

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A data root on a tmpfs of 64 KiB with one page (4 KiB) left free (its
// 数据库/ folder made beforehand), for what a full disk does to the stores:
// a new store's journal still fits, its pages no longer do, so the disk
// fills up as the transaction commits. Mounting
// needs root on a system that allows it; otherwise Reason() says why there is
// none and the test skips.
class FullDisk {
public:
    FullDisk()
    {
        root_ = temp_.Path() / "full";
        std::filesystem::create_directory(root_);
        if (::geteuid() != 0) {
            reason_ = "mounting a small tmpfs needs root";
            return;
        }
        if (::mount("tmpfs", root_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            reason_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        std::filesystem::create_directory(root_ / "数据库");
        const int fd = ::open((root_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            reason_ = std::string("cannot fill the tmpfs: ") + std::strerror(errno);
            return;
        }
        const std::string block(1024, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        const int why = errno;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const bool freed = size > 4096 && ::ftruncate(fd, size - 4096) == 0;
        ::close(fd);
        if (why != ENOSPC) reason_ = std::string("filling the tmpfs ended with: ") + std::strerror(why);
        else if (!freed) reason_ = "cannot free a page of the tmpfs";
        else full_ = true;
    }
    ~FullDisk()
    {
        if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Ready() const { return full_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& Root() const { return root_; }

    // The files in the data root's 数据库/ folder.
    std::vector<std::string> DatabaseFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root_ / "数据库")) names.push_back(e.path().filename().string());
        return names;
    }

private:
    TempRoot temp_;
    std::filesystem::path root_;
    bool mounted_ = false;
    bool full_ = false;
    std::string reason_;
};

}  // namespace gl::testing
