/*
 * Checks the thin layer over one SQLite file: opening it, transactions, writing rows by column
 * name, and looking up columns. The tests build a small table in a scratch folder, work on it
 * through a Connection, and then mostly read the file again by separate queries, so that what
 * counts is what reached the file. Inner blocks matter here: leaving one ends the transaction
 * first and then the connection it runs on. Refused operations are checked for their message as
 * well as for leaving the data alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QSqlDatabase>

#include "store/connection.h"
#include "store/store_table.h"
#include "store_test_util.h"

using namespace gl;
using gl::testing::ExecSql;
using gl::testing::QuerySql;
using gl::testing::TempRoot;

namespace {

// The table has no key column of its own, so its first row is known by SQLite's built-in rowid, 1.
std::filesystem::path TableFile(const TempRoot& root)
{
    const auto file = root.Path() / "t.db";
    ExecSql(file, {"CREATE TABLE 表 (甲 INTEGER, 乙 TEXT)", "INSERT INTO 表 VALUES (1, 'one')"});
    return file;
}

int Rows(const std::filesystem::path& file) { return QuerySql(file, "SELECT count(*) FROM 表")[0][0].toInt(); }

}  // namespace

TEST(StoreTransaction, RolledBackAtTheEndOfItsScopeUnlessCommitted)
{
    TempRoot root;
    const auto file = TableFile(root);
    {
        store::Connection c(file);
        ASSERT_TRUE(c.IsOpen()) << c.OpenError();
        // Declared after the connection and therefore destroyed before it, while the rollback
        // still has an open database to run on.
        store::Transaction t(c.Db());
        ASSERT_TRUE(t.Started().Ok) << t.Started().Message;
        ASSERT_TRUE(store::InsertRow(c.Db(), "表", {{"甲", 2}, {"乙", "two"}}).Ok);
        // A failing statement does not end the transaction: its scope does.
        const StoreResult bad = store::InsertRow(c.Db(), "表", {{"丙", 3}});
        EXPECT_FALSE(bad.Ok);
        EXPECT_NE(bad.Message.find("丙"), std::string::npos) << bad.Message;
    }
    // The good insert is gone together with the failed one; only the row from TableFile is left.
    EXPECT_EQ(Rows(file), 1);

    {
        store::Connection c(file);
        store::Transaction t(c.Db());
        ASSERT_TRUE(store::InsertRow(c.Db(), "表", {{"甲", 2}, {"乙", "two"}}).Ok);
        ASSERT_TRUE(t.Commit().Ok);
    }
    EXPECT_EQ(Rows(file), 2);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// SQLite does not nest BEGIN, so the inner transaction fails to start. Its end of scope must then
// roll back nothing, or it would undo the outer one's row.
TEST(StoreTransaction, OneThatCannotStartLeavesTheRunningOneAlone)
{
    TempRoot root;
    const auto file = TableFile(root);
    {
        store::Connection c(file);
        store::Transaction outer(c.Db());
        ASSERT_TRUE(outer.Started().Ok);
        ASSERT_TRUE(store::InsertRow(c.Db(), "表", {{"甲", 2}}).Ok);
        {
            store::Transaction inner(c.Db());
            EXPECT_FALSE(inner.Started().Ok);
            EXPECT_FALSE(inner.Started().Message.empty());
        }
        ASSERT_TRUE(outer.Commit().Ok);
    }
    EXPECT_EQ(Rows(file), 2);
}

TEST(StoreRows, InsertAndUpdateWriteTheNamedColumns)
{
    TempRoot root;
    const auto file = TableFile(root);
    {
        store::Connection c(file);
        qlonglong id = 0;
        // The columns are given in the opposite order to the table's, so a value placed by
        // position would land in the wrong one.
        ASSERT_TRUE(store::InsertRow(c.Db(), "表", {{"乙", "two"}, {"甲", 2}}, &id).Ok);
        EXPECT_EQ(id, 2);
        // The last argument is the rowid of the row to change.
        ASSERT_TRUE(store::UpdateRow(c.Db(), "表", {{"乙", "uno"}}, 1).Ok);
        const StoreResult unknown = store::UpdateRow(c.Db(), "表", {{"丁", 0}}, 1);
        EXPECT_FALSE(unknown.Ok);
        EXPECT_NE(unknown.Message.find("丁"), std::string::npos) << unknown.Message;
    }
    const auto rows = QuerySql(file, "SELECT 甲, 乙 FROM 表 ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toString().toStdString(), "uno");
    EXPECT_EQ(rows[1][0].toInt(), 2);
    EXPECT_EQ(rows[1][1].toString().toStdString(), "two");
}

TEST(StoreConnection, ReadOnlyReadsButNeverWritesNorCreates)
{
    TempRoot root;
    const auto file = TableFile(root);
    {
        store::Connection c(file, {.ReadOnly = true, .BusyTimeoutMs = std::nullopt});
        ASSERT_TRUE(c.IsOpen()) << c.OpenError();
        EXPECT_TRUE(store::Exec(c.Db(), "SELECT 甲 FROM 表").Ok);
        const StoreResult write = store::InsertRow(c.Db(), "表", {{"甲", 2}});
        EXPECT_FALSE(write.Ok);
        // rfind with position 0 finds the text only at the very start, so this means "begins
        // with".
        EXPECT_EQ(write.Message.rfind("数据库为只读（", 0), 0u) << write.Message;
    }
    EXPECT_EQ(Rows(file), 1);

    // An ordinary SQLite open creates a file that is not there; a read-only one must fail and
    // leave the folder as it was.
    const auto missing = root.Path() / "none.db";
    {
        store::Connection c(missing, {.ReadOnly = true});
        EXPECT_TRUE(c.DriverAvailable());
        EXPECT_FALSE(c.IsOpen());
        EXPECT_FALSE(c.OpenError().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(StoreTransaction, FailedCommitSaysWhyInWordsKeepingTheEnginesText)
{
    TempRoot root;
    const auto file = TableFile(root);
    store::Connection reader(file);
    // A plain BEGIN takes no lock yet; the SELECT after it does.
    ASSERT_TRUE(store::Exec(reader.Db(), "BEGIN").Ok);
    ASSERT_TRUE(store::Exec(reader.Db(), "SELECT count(*) FROM 表").Ok);   // holds the file's shared lock
    {
        // The short timeout lets the commit fail after about 50 ms instead of holding up the test.
        store::Connection writer(file, {.BusyTimeoutMs = 50});
        store::Transaction t(writer.Db());
        ASSERT_TRUE(t.Started().Ok) << t.Started().Message;
        // SQLite lets one writer prepare its change beside a reader, so the insert succeeds and
        // the conflict appears only at the commit.
        ASSERT_TRUE(store::InsertRow(writer.Db(), "表", {{"甲", 2}}).Ok);
        const StoreResult commit = t.Commit();   // cannot write while the reader reads
        EXPECT_FALSE(commit.Ok);
        EXPECT_EQ(commit.Message, "数据库正被其他程序使用（database is locked）");
    }
    ASSERT_TRUE(store::Exec(reader.Db(), "COMMIT").Ok);
    // The failed commit left the transaction to its scope, which dropped the inserted row.
    EXPECT_EQ(Rows(file), 1);
}

namespace {

struct Pair {
    double A = 0.0;
    double B = 0.0;
};

}  // namespace

// SQLite can take an unknown name in double quotes for a string. The query would then succeed and
// give the column's name as its value in each row.
TEST(StoreColumns, AColumnTheTableLacksIsAnErrorNeverItsNameAsText)
{
    TempRoot root;
    const auto file = TableFile(root);
    // The third entry names a column that is not in the table; it borrows B merely to have a
    // member to point to.
    const store::Column<Pair> columns[] = {{"甲", &Pair::A}, {"乙", &Pair::B}, {"丙", &Pair::B}};
    store::Connection c(file);
    QSqlQuery q(c.Db());
    const QString sql = "SELECT " + store::ColumnList<Pair>("表", columns) + " FROM " + store::Quoted("表");
    // The error may come from prepare or from exec, so both count as not having run.
    const bool ran = q.prepare(sql) && q.exec();
    EXPECT_FALSE(ran && q.next()) << "read: " << q.value(2).toString().toStdString();
    EXPECT_NE(store::ErrorText(q).find("丙"), std::string::npos) << store::ErrorText(q);
}

TEST(StoreColumns, TheTableHasAColumnAsTheEngineNamesIt)
{
    TempRoot root;
    const auto file = root.Path() / "t.db";
    ExecSql(file, {"CREATE TABLE 表 (kp REAL, 乙 REAL GENERATED ALWAYS AS (kp * 2))"});
    store::Connection c(file);
    const store::TableLookup t = store::LookUpTable(c.Db(), "表");
    ASSERT_TRUE(t.Ok) << t.Message;
    ASSERT_TRUE(t.Exists);
    // Names are matched as the engine matches them: ASCII letters in either
    // case, generated columns too.
    for (const char* present : {"kp", "KP", "Kp", "乙"}) EXPECT_TRUE(store::HasColumn(t, present)) << present;
    // These are near misses: a prefix, a trailing space, a longer name, and rowid, which SQLite
    // accepts in queries though the table does not declare it.
    for (const char* absent : {"k", "kp ", "KPX", "丙", "rowid"}) EXPECT_FALSE(store::HasColumn(t, absent)) << absent;
}
