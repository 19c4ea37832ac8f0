/*
 * Runs the account table functions on real SQLite files in scratch folders and reads the rows back
 * to see what was stored. Some databases come from CreateAccountDatabase, others are written with
 * SQL to get columns and values the add call would not produce. Results come back through out
 * parameters, a row vector and a change count, so several tests preload these to see what a
 * failing call does to them. Qt keeps its connections in a process-wide registry, so the hand-made
 * ones are closed and removed before the functions under test run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "accounts/account_db.h"
#include "test_support.h"

namespace gl {
namespace {

using test::ScratchDir;

// The defaults give an empty school and rights 0, so a test spells out just the fields it checks.
T_LOGINUSER User(std::string name, std::string password, std::string school = "", int rights = 0)
{
    return T_LOGINUSER{std::move(name), std::move(password), std::move(school), rights};
}

// The names are added in an order that no sorting would give, and two of them differ only in case,
// so both reordering and merging would show.
TEST(AccountDb, InitAddReadKeepsTableOrderAndFields)
{
    ScratchDir dir;
    const auto file = dir.Path() / "账号.db";
    ASSERT_TRUE(CreateAccountDatabase(file).Ok);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone, since
    // the table holds passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    // A new table without rows is a successful read, not an error.
    EXPECT_TRUE(rows.empty());

    ASSERT_TRUE(AddAccountRow(file, User("zhang", "p1", "电力学院", 3)).Ok);
    ASSERT_TRUE(AddAccountRow(file, User("Alice", "p2")).Ok);
    ASSERT_TRUE(AddAccountRow(file, User("alice", "p3", "", -1)).Ok);
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Account, "zhang");
    EXPECT_EQ(rows[0].Password, "p1");
    EXPECT_EQ(rows[0].School, "电力学院");
    EXPECT_EQ(rows[0].Rights, 3);
    EXPECT_EQ(rows[1].Account, "Alice");
    EXPECT_EQ(rows[2].Account, "alice");
    EXPECT_EQ(rows[2].Rights, -1);
}

TEST(AccountDb, InitNeverOverwrites)
{
    ScratchDir dir;
    const auto file = dir.Path() / "a.db";
    test::WriteAll(file, "precious");
    // The existing file is not even a database; comparing its bytes afterwards shows that it was
    // neither truncated nor turned into one.
    const AccountDbResult r = CreateAccountDatabase(file);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(test::ReadAll(file), "precious");
}

TEST(AccountDb, PasswordUpdateMatchesNameExactlyAndHandlesQuotes)
{
    ScratchDir dir;
    const auto file = dir.Path() / "a.db";
    ASSERT_TRUE(CreateAccountDatabase(file).Ok);
    // "Bob" occurs twice on purpose. The last name holds both kinds of quote, a semicolon and an
    // SQL comment mark, which would break a statement it was pasted into.
    for (const auto& u : {User("Bob", "1"), User("bob", "2"), User("Bob", "3"), User("o'neil\"; --", "4")})
        ASSERT_TRUE(AddAccountRow(file, u).Ok);

    // Starts at -1, a count no update can give, so the call has to set it.
    int changed = -1;
    ASSERT_TRUE(SetAccountPassword(file, "Bob", "new", changed).Ok);
    // Duplicates are changed together: rows 0 and 2 are "Bob", while "bob" in row 1 keeps its
    // password "2".
    EXPECT_EQ(changed, 2);
    ASSERT_TRUE(SetAccountPassword(file, "o'neil\"; --", "q", changed).Ok);
    EXPECT_EQ(changed, 1);
    // No match is still Ok; the caller has to look at the count to learn that the account does not
    // exist.
    ASSERT_TRUE(SetAccountPassword(file, "BOB", "x", changed).Ok);
    EXPECT_EQ(changed, 0);
    // A name built to widen the match changes nothing.
    ASSERT_TRUE(SetAccountPassword(file, "x' OR '1'='1", "x", changed).Ok);
    EXPECT_EQ(changed, 0);

    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Password, "new");
    EXPECT_EQ(rows[1].Password, "2");
    EXPECT_EQ(rows[2].Password, "new");
    EXPECT_EQ(rows[3].Password, "q");
}

// With NOCASE a simple comparison takes 'Li' and 'LI' for the same name and would change two rows;
// the expected count of 1 requires a comparison that ignores the column's collation.
TEST(AccountDb, CaseInsensitiveColumnStillMatchesExactly)
{
    ScratchDir dir;
    const auto file = dir.Path() / "hand.db";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hand-made");
        db.setDatabaseName(QString::fromStdString(file.string()));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE 账号密码 (账号 TEXT COLLATE NOCASE, 密码 TEXT, 学校 TEXT, 权限 TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO 账号密码 VALUES ('Li', 'a', NULL, '7'), ('LI', 'b', 'x', NULL)"));
        db.close();
    }
    // Qt wants every handle of a connection destroyed before its removal, hence the inner scope
    // around the database and the query.
    QSqlDatabase::removeDatabase("hand-made");

    int changed = 0;
    ASSERT_TRUE(SetAccountPassword(file, "LI", "c", changed).Ok);
    EXPECT_EQ(changed, 1);
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Password, "a");
    // NULL in the school column reads as an empty string, the text '7' as the number 7 and NULL
    // rights as 0.
    EXPECT_EQ(rows[0].School, "");
    EXPECT_EQ(rows[0].Rights, 7);
    EXPECT_EQ(rows[1].Password, "c");
    EXPECT_EQ(rows[1].Rights, 0);
}

TEST(AccountDb, NoCallLeavesAConnectionOpen)
{
    ScratchDir dir;
    const auto file = dir.Path() / "a.db";
    ASSERT_TRUE(CreateAccountDatabase(file).Ok);
    ASSERT_TRUE(AddAccountRow(file, User("zhang", "p1")).Ok);
    int changed = 0;
    ASSERT_TRUE(SetAccountPassword(file, "zhang", "p2", changed).Ok);
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Password, "p2");
    // The failing read is included because an early return must drop its connection too.
    EXPECT_FALSE(ReadAccountRows(dir.Path() / "none.db", rows).Ok);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(AccountDb, BrokenFilesAreErrorsNotCrashes)
{
    ScratchDir dir;
    std::vector<T_LOGINUSER> rows{User("keep", "me")};
    const auto missing = dir.Path() / "none.db";
    EXPECT_FALSE(ReadAccountRows(missing, rows).Ok);
    // SQLite can create a missing file on opening, so the read must not leave an empty database
    // behind.
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto garbage = dir.Path() / "garbage.db";
    test::WriteAll(garbage, std::string(4096, 'x'));
    EXPECT_FALSE(ReadAccountRows(garbage, rows).Ok);

    const auto noTable = dir.Path() / "empty.db";
    // SQLite accepts a file of zero bytes as an empty database, so this case fails for want of the
    // table, unlike the garbage above, which has no valid header.
    test::WriteAll(noTable, "");
    const AccountDbResult r = ReadAccountRows(noTable, rows);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Message.empty());
    int changed = 0;
    EXPECT_FALSE(SetAccountPassword(noTable, "keep", "x", changed).Ok);
    EXPECT_FALSE(AddAccountRow(noTable, User("a", "b")).Ok);

    ASSERT_EQ(rows.size(), 1u);  // a failed read leaves what the caller had
    EXPECT_EQ(rows[0].Account, "keep");
}

}  // namespace
}  // namespace gl

namespace gl {
namespace {

// A hand-made account table written with plain SQL.
void MakeTable(const std::filesystem::path& file, const std::vector<std::string>& statements)
{
    // The file name makes the connection name, for example "hand-t0.db" for t0.db.
    const QString name = QString::fromStdString("hand-" + file.filename().string());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString(file.string()));
        // Fatal assertions need a function returning void, and they leave this function only, not
        // the test that called it.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const std::string& s : statements) ASSERT_TRUE(q.exec(QString::fromStdString(s))) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A missing column must not be read as its own name: SQLite takes an unknown
// double-quoted name for a string literal.
TEST(AccountDb, EveryColumnMustExist)
{
    struct Case {
        const char* create;
        const char* missing;
    };
    const Case cases[] = {
        {"CREATE TABLE 账号密码 (账号 TEXT, 学校 TEXT, 权限 INTEGER)", "密码"},
        {"CREATE TABLE 账号密码 (密码 TEXT, 学校 TEXT, 权限 INTEGER)", "账号"},
        {"CREATE TABLE 账号密码 (账号 TEXT, 密码 TEXT, 权限 INTEGER)", "学校"},
        {"CREATE TABLE 账号密码 (账号 TEXT, 密码 TEXT, 学校 TEXT)", "权限"},
        {"CREATE TABLE 账号密码 (x TEXT)", "账号"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.create);
        ScratchDir dir;
        const auto file = dir.Path() / ("t" + std::to_string(n++) + ".db");
        std::string insert = "INSERT INTO 账号密码 DEFAULT VALUES";
        // DEFAULT VALUES fits every table layout here, and two rows give a wrong read or update
        // something to hit.
        MakeTable(file, {c.create, insert, insert});
        std::vector<T_LOGINUSER> rows{User("keep", "me")};
        const AccountDbResult r = ReadAccountRows(file, rows);
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message.find(c.missing), std::string::npos) << r.Message;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Account, "keep");
        int changed = -1;
        // Without the check, a missing name column matches every row for the account "账号".
        EXPECT_FALSE(SetAccountPassword(file, "账号", "x", changed).Ok);
        // The count goes from -1 to 0, so a refused update also sets it.
        EXPECT_EQ(changed, 0);
        EXPECT_FALSE(AddAccountRow(file, User("a", "b")).Ok);
    }
    // Names compare as the engine compares them, so a differently cased
    // ASCII name is the same column; the table may also be a view.
    ScratchDir dir;
    const auto file = dir.Path() / "view.db";
    MakeTable(file, {"CREATE TABLE base (账号 TEXT, 密码 TEXT, 学校 TEXT, 权限 INTEGER)",
                     "INSERT INTO base VALUES ('v', 'pw', '', 1)", "CREATE VIEW 账号密码 AS SELECT * FROM base"});
    std::vector<T_LOGINUSER> rows;
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Password, "pw");
}

TEST(AccountDb, RowsWithoutANameOrWithRightsBeyond32BitsAreSkippedAndReported)
{
    ScratchDir dir;
    const auto file = dir.Path() / "hand.db";
    // The rights column has no type, so SQLite converts nothing on insert: '12' stays text and the
    // large numbers stay as written.
    MakeTable(file, {"CREATE TABLE 账号密码 (账号 TEXT, 密码 TEXT, 学校 TEXT, 权限)",
                     "INSERT INTO 账号密码 VALUES ('a', 'pa', NULL, 1)",
                     "INSERT INTO 账号密码 VALUES (NULL, NULL, NULL, NULL)",
                     "INSERT INTO 账号密码 VALUES ('', '', '', 0)",
                     "INSERT INTO 账号密码 VALUES ('big', 'pb', '', 4294967297)",
                     "INSERT INTO 账号密码 VALUES ('neg', 'pn', '', -2147483649)",
                     "INSERT INTO 账号密码 VALUES ('top', 'pt', '', 2147483647)",
                     "INSERT INTO 账号密码 VALUES ('low', 'pl', '', -2147483648)",
                     "INSERT INTO 账号密码 VALUES ('text', 'px', '', '12')",
                     "INSERT INTO 账号密码 VALUES ('none', 'pz', '', NULL)"});
    std::vector<T_LOGINUSER> rows;
    std::vector<std::string> skipped;
    ASSERT_TRUE(ReadAccountRows(file, rows, &skipped).Ok);
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r.Account);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "top", "low", "text", "none"}));
    // Both ends of the 32-bit range are accepted. One below the lower end is skipped, and so is
    // 4294967297, which is 2^32 + 1 and would turn into 1 if cut to 32 bits.
    EXPECT_EQ(rows[1].Rights, 2147483647);
    EXPECT_EQ(rows[2].Rights, -2147483648);
    EXPECT_EQ(rows[3].Rights, 12);
    EXPECT_EQ(rows[4].Rights, 0);
    ASSERT_EQ(skipped.size(), 4u);
    // Rows are counted from 1 in table order, skipped ones included: the NULL row is the second
    // inserted and the empty name the third. Rows with rights out of range are reported with the
    // value.
    EXPECT_NE(skipped[0].find("第 2 行"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[1].find("第 3 行"), std::string::npos) << skipped[1];
    EXPECT_NE(skipped[2].find("4294967297"), std::string::npos) << skipped[2];
    EXPECT_NE(skipped[3].find("-2147483649"), std::string::npos) << skipped[3];

    // The empty name is never a row to change either.
    int changed = -1;
    // The table does hold a row with an empty name, yet the call fails instead of changing it.
    EXPECT_FALSE(SetAccountPassword(file, "", "x", changed).Ok);
    EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace gl
