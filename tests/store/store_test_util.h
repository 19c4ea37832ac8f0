#pragma once
// Small helpers of the store tests: a temporary data root and direct SQL on
// a store file, to damage it or look inside it behind the store's back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace gl::testing
