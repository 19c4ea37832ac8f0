/*
 * Writes queued records to PostgreSQL tables through Qt's QPSQL driver and reads them back under a
 * filter. Send and the queries start with Open, which connects if needed and brings the schema to
 * the wanted version under a lock, then run their statements on the shared connection db_. Send
 * keeps its two prepared INSERT statements for as long as that connection lives. Errors there pass
 * through Failure for the text and CloseAfter for the connection: a fault in a record's values
 * keeps it open, while other errors close it, so that the next call connects afresh.
 */
#include "store/records_server.h"

#include <atomic>
#include <charconv>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QSqlError>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "core/text.h"
#include "store/store_table.h"

namespace gl {

using store::Column;

// The messages name the tables as they are on the server.
static_assert(std::string_view(kServerDataTable) == "数据记录");
static_assert(std::string_view(kServerWaveTable) == "录波记录");
static_assert(std::string_view(kRecordsVersionTable) == "记录库版本");

namespace {

// Held for the length of a schema transaction, so that workstations starting
// together make or upgrade the tables one after the other.
constexpr qlonglong kSchemaLockKey = 0x47656e5365744c62;   // "GenSetLb"

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Id(const char* name) { return store::Quoted(name); }

// The driver's text on one line.
std::string OneLine(const QString& text)
{
    return text.simplified().toStdString();
}

std::string DriverText(const QSqlError& e)
{
    const QString db = e.databaseText();
    return OneLine(db.isEmpty() ? e.text() : db);
}

// Five characters from PostgreSQL, for example 23505 for a duplicate unique key; empty when no
// server error code came with the failure.
std::string SqlState(const QSqlError& e) { return e.nativeErrorCode().toStdString(); }

// Data exceptions (22) and integrity violations (23): the record's values are
// at fault, not the connection.
bool RecordAtFault(const QSqlError& e)
{
    // The size check keeps out codes that are not an SQLSTATE but happen to begin with 22 or 23.
    // Send passes the answer on as RecordRefused, and the queue's Drain moves records aside on
    // that flag, so widening the test would take records out of the queue for faults that are not
    // theirs.
    const std::string state = SqlState(e);
    return state.size() == 5 && (state.starts_with("22") || state.starts_with("23"));
}

// Every kind other than Float becomes integer, matching the ?::integer casts in Send; the two have
// to change together.
QString ValueColumnDefinitions()
{
    QStringList defs;
    for (const Column<DataRecord>& c : DataRecordValueColumns())
        defs << Id(c.Name) + (c.Kind() == store::ColumnKind::Float ? QStringLiteral(" double precision NOT NULL")
                                                                    : QStringLiteral(" integer NOT NULL"));
    return defs.join(", ");
}

QString ValueColumnNames()
{
    QStringList names;
    for (const Column<DataRecord>& c : DataRecordValueColumns()) names << Id(c.Name);
    return names.join(", ");
}

// The statements that take the tables from version n - 1 to n.
std::vector<QString> SchemaStep(int version)
{
    // A step already in use must stay as it is: a database at that version will not run it again,
    // so a change needs a new case and a higher kRecordsSchemaVersion. Step 1 takes its value
    // columns from DataRecordValueColumns, so a column added there reaches only databases that
    // have yet to run step 1.
    const QString data = Id(kServerDataTable);
    const QString wave = Id(kServerWaveTable);
    switch (version) {
    case 1:
        return {
            "CREATE TABLE " + Id(kRecordsVersionTable) +
                " (\"版本\" integer PRIMARY KEY, \"升级时刻\" timestamptz NOT NULL DEFAULT now(), \"程序\" text NOT NULL)",
            "CREATE TABLE " + data +
                " (\"序号\" bigserial PRIMARY KEY, \"记录键\" uuid NOT NULL UNIQUE, \"记录时刻\" timestamptz NOT NULL, "
                "\"记录时间\" text NOT NULL DEFAULT '', \"账号\" text NOT NULL DEFAULT '', \"工作站\" text NOT NULL, " +
                ValueColumnDefinitions() + ")",
            "CREATE INDEX \"数据记录_账号_记录时刻\" ON " + data + " (\"账号\", \"记录时刻\")",
        };
    case 2:
        return {
            "CREATE TABLE " + wave +
                " (\"序号\" bigserial PRIMARY KEY, \"记录键\" uuid NOT NULL UNIQUE, \"记录时刻\" timestamptz NOT NULL, "
                "\"账号\" text NOT NULL DEFAULT '', \"工作站\" text NOT NULL, \"文件名\" text NOT NULL, "
                "\"波形\" bytea NOT NULL, \"cfg\" bytea, \"dat\" bytea)",
            "CREATE INDEX \"录波记录_账号_记录时刻\" ON " + wave + " (\"账号\", \"记录时刻\")",
            "CREATE INDEX \"数据记录_工作站_记录时刻\" ON " + data + " (\"工作站\", \"记录时刻\")",
        };
    default:
        return {};
    }
}

// Builds the WHERE clause and its values side by side: each condition holds one question mark and
// appends one value, so RunQuery can bind them by position. Account plus Day gives three of both:
// the account, the day's start and its end. An empty filter gives an empty string and no values.
QString Conditions(const RecordsFilter& f, QVariantList& values)
{
    QStringList where;
    if (f.Account) {
        where << QStringLiteral("\"账号\" = ?");
        values << Q(*f.Account);
    }
    if (f.Workstation) {
        where << QStringLiteral("\"工作站\" = ?");
        values << Q(*f.Workstation);
    }
    // Dividing by 1000.0 keeps the milliseconds: 1709600703120 becomes 1709600703.12, where
    // integer division would drop the .12.
    if (const auto start = FilterStartMs(f)) {
        where << QStringLiteral("\"记录时刻\" >= to_timestamp(?::bigint / 1000.0)");
        values << QVariant::fromValue<qlonglong>(*start);
    }
    if (const auto end = FilterEndMs(f)) {
        where << QStringLiteral("\"记录时刻\" < to_timestamp(?::bigint / 1000.0)");
        values << QVariant::fromValue<qlonglong>(*end);
    }
    return where.isEmpty() ? QString() : " WHERE " + where.join(" AND ");
}

// Turns the stored instant back into the milliseconds Send wrote. extract gives seconds with a
// fraction, so 1709600703.12 becomes 1709600703120; round settles a product that is not quite
// whole.
const QString kMsOfInstant = QStringLiteral("round(extract(epoch from \"记录时刻\") * 1000)::bigint");

// Quotes a value as libpq expects in a connection string, with a backslash before quotes and
// backslashes: C:\pki\ca.crt becomes 'C:\\pki\\ca.crt'. Unquoted, a path with a space would end at
// the space.
QString ConnInfoQuoted(const std::string& value)
{
    QString out = QStringLiteral("'");
    for (const QChar c : Q(value)) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// Gives the shortest text that reads back to the same double: 0.1 stays "0.1" and negative zero
// keeps its sign as "-0". to_chars does not terminate the text, so its length comes from the end
// pointer.
QString ExactText(double v)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return QString::fromLatin1(text, static_cast<qsizetype>(end - text));
}

// A typed null reaches the nullable cfg and dat columns as NULL; an empty string stays a
// zero-length value, so it also satisfies NOT NULL on 波形.
QVariant Bytes(const std::optional<std::string>& bytes)
{
    if (!bytes) return QVariant(QMetaType::fromType<QByteArray>());
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

std::optional<std::string> BytesOf(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toByteArray().toStdString();
}

}  // namespace

namespace {

// Why the records server could not be reached, in four forms: alone, with
// the driver's own text, and each of those followed by what could not be
// done. The values: %1 the server (host:port), %2 the role, %3 the
// database, %4 the driver's text, %5 what could not be done.
struct ConnectionFailure {
    const char* Alone;
    const char* WithDriver;
    const char* AloneThen;
    const char* WithDriverThen;
};

constexpr ConnectionFailure kPasswordRefused{
    GL_TEXT("记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）"),
    GL_TEXT("记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）（%4）"),
    GL_TEXT("记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）；%5"),
    GL_TEXT("记录服务器 %1 拒绝了角色“%2”的密码（请检查 credentials_file 中的密码）（%4）；%5")};
constexpr ConnectionFailure kNoDatabase{GL_TEXT("记录服务器 %1 上没有数据库“%3”"),
                                        GL_TEXT("记录服务器 %1 上没有数据库“%3”（%4）"),
                                        GL_TEXT("记录服务器 %1 上没有数据库“%3”；%5"),
                                        GL_TEXT("记录服务器 %1 上没有数据库“%3”（%4）；%5")};
constexpr ConnectionFailure kNoRole{GL_TEXT("记录服务器 %1 上没有角色“%2”"), GL_TEXT("记录服务器 %1 上没有角色“%2”（%4）"),
                                    GL_TEXT("记录服务器 %1 上没有角色“%2”；%5"),
                                    GL_TEXT("记录服务器 %1 上没有角色“%2”（%4）；%5")};
constexpr ConnectionFailure kNotAllowed{
    GL_TEXT("记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）"),
    GL_TEXT("记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）（%4）"),
    GL_TEXT("记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）；%5"),
    GL_TEXT("记录服务器 %1 不允许本机以角色“%2”连接数据库“%3”（服务器的 pg_hba.conf）（%4）；%5")};
constexpr ConnectionFailure kNoSsl{GL_TEXT("与记录服务器 %1 的加密连接（SSL）未能建立"),
                                   GL_TEXT("与记录服务器 %1 的加密连接（SSL）未能建立（%4）"),
                                   GL_TEXT("与记录服务器 %1 的加密连接（SSL）未能建立；%5"),
                                   GL_TEXT("与记录服务器 %1 的加密连接（SSL）未能建立（%4）；%5")};
constexpr ConnectionFailure kUnreachable{
    GL_TEXT("无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）"),
    GL_TEXT("无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）（%4）"),
    GL_TEXT("无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）；%5"),
    GL_TEXT("无法连接记录服务器 %1（服务器未运行、地址有误或网络不通）（%4）；%5")};
constexpr ConnectionFailure kNotConnected{GL_TEXT("无法连接记录服务器 %1"), GL_TEXT("无法连接记录服务器 %1（%4）"),
                                          GL_TEXT("无法连接记录服务器 %1；%5"),
                                          GL_TEXT("无法连接记录服务器 %1（%4）；%5")};

// Sorts a failure by phrases in the English texts of libpq and PostgreSQL, and the order matters:
// the pg_hba.conf refusal is tested before SSL because its text can mention SSL too. A text that
// matches no phrase, an empty one included, falls to kNotConnected.
const ConnectionFailure& ConnectionFailureOf(const std::string& driverText)
{
    auto has = [&](const char* text) { return driverText.find(text) != std::string::npos; };
    if (has("password authentication failed") || has("no password supplied") || has("password is required") ||
        has("password must be"))
        return kPasswordRefused;
    if (has("database \"") && has("does not exist")) return kNoDatabase;
    if (has("role \"") && has("does not exist")) return kNoRole;
    if (has("no pg_hba.conf entry")) return kNotAllowed;
    if (has("SSL") || has("certificate") || has("ssl")) return kNoSsl;
    if (has("Connection refused") || has("could not connect") || has("timeout expired") ||
        has("could not translate host name") || has("No route to host") || has("Network is unreachable") ||
        has("server closed the connection"))
        return kUnreachable;
    return kNotConnected;
}

// what: what could not be done, or empty.
std::string ConnectionMessage(const RecordsSettings& s, const std::string& driverText, const std::string& what)
{
    const ConnectionFailure& f = ConnectionFailureOf(driverText);
    // Two questions pick the form: whether there is a driver text to quote, and whether a failed
    // action is named. FillText gets all five values in each case, though a form may have
    // placeholders for only some of them.
    const char* pattern = driverText.empty() ? (what.empty() ? f.Alone : f.AloneThen)
                                             : (what.empty() ? f.WithDriver : f.WithDriverThen);
    return FillText(pattern, {s.Host + ":" + std::to_string(s.Port), s.User, s.Database, driverText, what});
}

}  // namespace

std::string RecordsConnectionMessage(const RecordsSettings& s, const std::string& driverText)
{
    return ConnectionMessage(s, driverText, {});
}

RecordsServer::RecordsServer(RecordsSettings settings, std::string password)
    : settings_(std::move(settings)), password_(std::move(password))
{
}

RecordsServer::~RecordsServer() { Close(); }

bool RecordsServer::IsOpen() const { return db_ && db_->isOpen(); }

// The order matters to Qt: the prepared queries go first, then the QSqlDatabase handle, because
// removeDatabase warns of a connection still in use while either exists. The schema version is
// forgotten as well, since the next connection has to check it again.
void RecordsServer::Close()
{
    insertData_.reset();
    insertWave_.reset();
    schemaVersion_ = 0;
    if (db_) {
        db_->close();
        db_.reset();
        QSqlDatabase::removeDatabase(name_);
    }
}

// After a fault in the values the server still answers, so the connection and the prepared
// statements are kept; after other errors both are dropped and the next call reconnects.
void RecordsServer::CloseAfter(const QSqlError& e)
{
    if (!RecordAtFault(e)) Close();
}

std::optional<std::string> RecordsServer::RunQuery(QSqlQuery& q, const QString& sql, const QVariantList& values,
                                                    const char* what)
{
    const bool ran = q.prepare(sql) && [&] {
        for (const QVariant& v : values) q.addBindValue(v);
        return q.exec();
    }();
    if (ran) return std::nullopt;
    // Failure looks at whether db_ is open, so the message has to be made before CloseAfter may
    // close it.
    std::string message = Failure(what, q.lastError());
    CloseAfter(q.lastError());
    return message;
}

std::string RecordsServer::Failure(const std::string& what, const QSqlError& e)
{
    // SQLSTATE class 08 is a connection exception, and 57P codes include a server shutting down;
    // an error without a code is treated the same way. These get ConnectionMessage, other errors
    // the server's description, what failed and the driver's text.
    const std::string text = DriverText(e);
    // A lost connection reads as one, whatever statement noticed it.
    if (!db_ || !db_->isOpen() || SqlState(e).starts_with("08") || SqlState(e).starts_with("57P") || SqlState(e).empty())
        return ConnectionMessage(settings_, text, what);
    return FillText(GL_TEXT("%1：%2（%3）"), {DescribeRecordsServer(settings_), what, text});
}

StoreResult RecordsServer::Connect()
{
    if (IsOpen()) return StoreResult::Done();
    Close();
    static std::atomic<unsigned long long> counter{0};
    // Qt keeps connections by name and replaces one whose name is added again, so each connection
    // gets a fresh number; the atomic counter keeps the names apart between threads too.
    name_ = QStringLiteral("gensetlab-records-%1").arg(++counter);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    if (!db_->isValid()) {
        Close();
        return StoreResult::Failed(GL_TEXT("Qt SQL 的 PostgreSQL 驱动（QPSQL）不可用，无法连接记录服务器"));
    }
    db_->setHostName(Q(settings_.Host));
    db_->setPort(settings_.Port);
    db_->setDatabaseName(Q(settings_.Database));
    db_->setUserName(Q(settings_.User));
    db_->setPassword(Q(password_));
    // A dead server or network is noticed within half a minute instead of
    // the system's two hours.
    QStringList options = {
        QStringLiteral("connect_timeout=%1").arg(settings_.ConnectTimeoutSeconds),
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=10"),
        QStringLiteral("keepalives_interval=5"),
        QStringLiteral("keepalives_count=3"),
        QStringLiteral("tcp_user_timeout=30000"),
        QStringLiteral("application_name=gensetlab"),
    };
    if (!settings_.SslMode.empty()) options << "sslmode=" + Q(settings_.SslMode);
    if (!settings_.CaFile.empty()) options << "sslrootcert=" + ConnInfoQuoted(settings_.CaFile.string());
    // With these options an idle connection to a dead peer is given up after about 25 seconds, 10
    // idle plus three probes 5 apart. tcp_user_timeout is in milliseconds and limits
    // unacknowledged data to 30 seconds.
    db_->setConnectOptions(options.join(';'));
    if (!db_->open()) {
        const std::string text = DriverText(db_->lastError());
        Close();
        return StoreResult::Failed(RecordsConnectionMessage(settings_, text));
    }
    return StoreResult::Done();
}

// The quick path needs an open connection whose schema was already checked for exactly this
// version; otherwise this connects, or keeps the open connection, and runs BringSchemaTo.
// schemaVersion_ is set only on success, so a failed check is repeated by the next call.
ServerOpen RecordsServer::Open(int upToVersion)
{
    ServerOpen result;
    if (IsOpen() && schemaVersion_ == upToVersion) {
        result.Ok = true;
        result.SchemaVersion = result.FoundVersion = schemaVersion_;
        return result;
    }
    if (StoreResult c = Connect(); !c.Ok) {
        result.Message = c.Message;
        return result;
    }
    result = BringSchemaTo(upToVersion);
    if (result.Ok) schemaVersion_ = result.SchemaVersion;
    return result;
}

// Runs the whole check and upgrade in one transaction. PostgreSQL rolls back table creation as
// well, so a step that fails leaves the tables as they were. A failure also closes the connection,
// so the next Open starts over from Connect. The caller must have connected, since db_ is used
// unchecked.
ServerOpen RecordsServer::BringSchemaTo(int target)
{
    ServerOpen result;
    QSqlDatabase& db = *db_;
    const std::string where = DescribeRecordsServer(settings_);
    auto fail = [&](const std::string& what, const QSqlError& e) {
        result.Message = Failure(what, e);
        db.rollback();
        Close();
        return result;
    };
    if (!db.transaction()) return fail(GL_TEXT("无法开始事务"), db.lastError());
    {
        // pg_advisory_xact_lock waits for the lock and lets go at commit or rollback, so no unlock
        // is needed. It comes before the look at the tables: two workstations that both found none
        // would otherwise both try to create them.
        QSqlQuery lock(db);
        if (!lock.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)")) ||
            (lock.addBindValue(kSchemaLockKey), !lock.exec()))
            return fail(GL_TEXT("无法锁定记录表以检查其版本"), lock.lastError());
    }
    // An invalid QSqlError stands for success. The name is looked up in the current schema alone,
    // so tables of the same name elsewhere do not count.
    auto tableExists = [&](const char* table, bool& exists) {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables "
                                      "WHERE schemaname = current_schema() AND tablename = ?")))
            return q.lastError();
        q.addBindValue(Q(table));
        if (!q.exec() || !q.next()) return q.lastError();
        exists = q.value(0).toLongLong() > 0;
        return QSqlError();
    };
    bool versioned = false;
    if (QSqlError e = tableExists(kRecordsVersionTable, versioned); e.isValid())
        return fail(GL_TEXT("无法查看记录表"), e);
    int found = 0;
    if (versioned) {
        QSqlQuery q(db);
        if (!q.prepare("SELECT max(\"版本\") FROM " + Id(kRecordsVersionTable)) || !q.exec() || !q.next())
            return fail(GL_TEXT("无法读取记录表的版本"), q.lastError());
        // max() over an empty table gives one row with NULL, which counts as version 0.
        found = q.value(0).isNull() ? 0 : q.value(0).toInt();
    } else {
        // Without a version table, a record table found here was not made by these steps, and step
        // 1 or 2 would fail on its CREATE TABLE; the explanation is given here instead.
        for (const char* table : {kServerDataTable, kServerWaveTable}) {
            bool exists = false;
            if (QSqlError e = tableExists(table, exists); e.isValid()) return fail(GL_TEXT("无法查看记录表"), e);
            if (exists) {
                result.Message = FillText(
                    std::string_view(table) == kServerDataTable
                        ? GL_TEXT("%1：数据库中已有表“数据记录”，但没有“记录库版本”，这些表不是本程序建立的；"
                                  "请为记录另建一个空数据库")
                        : GL_TEXT("%1：数据库中已有表“录波记录”，但没有“记录库版本”，这些表不是本程序建立的；"
                                  "请为记录另建一个空数据库"),
                    {where});
                db.rollback();
                Close();
                return result;
            }
        }
    }
    result.FoundVersion = found;
    // An older program must not write into tables whose layout it does not know, so this holds
    // whatever the target is.
    if (found > kRecordsSchemaVersion) {
        result.Message = FillText(GL_TEXT("%1：记录表是第 %2 版，由较新的程序建立；本程序只认识到第 %3 版，不会写入。"
                                          "请为本工作站安装新版程序"),
                                  {where, std::to_string(found), std::to_string(kRecordsSchemaVersion)});
        db.rollback();
        Close();
        return result;
    }
    // Runs each missing step and records it: from version 0 to target 2 this makes the version
    // table and 数据记录, notes 1, then makes 录波记录 and two indexes and notes 2. The note has to follow
    // the step, since step 1 creates the table it goes into. At or above the target the loop does
    // nothing.
    for (int v = found + 1; v <= target; ++v) {
        for (const QString& statement : SchemaStep(v)) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                return fail(FillText(GL_TEXT("无法把记录表升级到第 %1 版，记录表保持原样"), {std::to_string(v)}),
                            q.lastError());
        }
        QSqlQuery mark(db);
        if (!mark.prepare("INSERT INTO " + Id(kRecordsVersionTable) + " (\"版本\", \"程序\") VALUES (?, ?)"))
            return fail(GL_TEXT("无法记下记录表的版本"), mark.lastError());
        mark.addBindValue(v);
        mark.addBindValue(QStringLiteral("GensetLab"));
        if (!mark.exec()) return fail(GL_TEXT("无法记下记录表的版本"), mark.lastError());
    }
    if (!db.commit()) return fail(GL_TEXT("无法提交记录表的升级，记录表保持原样"), db.lastError());
    result.Ok = true;
    result.SchemaVersion = std::max(found, target);
    return result;
}

// Writes the records in one transaction, so a batch is stored whole or not at all. A key the
// server already has is skipped by ON CONFLICT and counted in AlreadyThere: three records with one
// delivered before give Inserted 2 and AlreadyThere 1. RecordRefused tells the caller that a
// record's values are at fault, so repeating the same batch will not help.
ServerSend RecordsServer::Send(std::span<const PendingRecord> records)
{
    ServerSend result;
    if (records.empty()) {
        result.Ok = true;
        return result;
    }
    if (ServerOpen o = Open(); !o.Ok) {
        result.Message = o.Message;
        return result;
    }
    QSqlDatabase& db = *db_;
    // Failure comes first because it checks whether the connection is open; CloseAfter comes last
    // because it may destroy db_, to which db refers.
    auto fail = [&](const std::string& what, const QSqlError& e) {
        result.RecordRefused = RecordAtFault(e);
        result.Message = Failure(what, e);
        result.Inserted = result.AlreadyThere = 0;   // rolled back
        db.rollback();
        CloseAfter(e);
        return result;
    };
    if (!insertData_) {
        // Doubles travel as their shortest exact text and are read by the
        // server as double precision: a number written into the statement
        // would be parsed as a numeric literal first (and -0 as the integer 0).
        QStringList marks;
        for (const Column<DataRecord>& c : DataRecordValueColumns())
            marks << (c.Kind() == store::ColumnKind::Float ? QStringLiteral("?::double precision")
                                                            : QStringLiteral("?::integer"));
        insertData_.emplace(db);
        if (!insertData_->prepare("INSERT INTO " + Id(kServerDataTable) +
                                  " (\"记录键\", \"记录时刻\", \"记录时间\", \"账号\", \"工作站\", " + ValueColumnNames() +
                                  ") VALUES (?::uuid, to_timestamp(?::bigint / 1000.0), ?, ?, ?, " + marks.join(", ") +
                                  ") ON CONFLICT (\"记录键\") DO NOTHING")) {
            // Copied out before the reset, which destroys the query holding the error. Because of
            // the reset the next Send prepares the statement again.
            const QSqlError e = insertData_->lastError();
            insertData_.reset();
            return fail(GL_TEXT("无法准备写入数据记录的语句"), e);
        }
    }
    if (!insertWave_) {
        insertWave_.emplace(db);
        if (!insertWave_->prepare("INSERT INTO " + Id(kServerWaveTable) +
                                  " (\"记录键\", \"记录时刻\", \"账号\", \"工作站\", \"文件名\", \"波形\", \"cfg\", \"dat\") "
                                  "VALUES (?::uuid, to_timestamp(?::bigint / 1000.0), ?, ?, ?, ?, ?, ?) "
                                  "ON CONFLICT (\"记录键\") DO NOTHING")) {
            const QSqlError e = insertWave_->lastError();
            insertWave_.reset();
            return fail(GL_TEXT("无法准备写入录波记录的语句"), e);
        }
    }
    if (!db.transaction()) return fail(GL_TEXT("无法开始事务"), db.lastError());
    for (const PendingRecord& r : records) {
        QSqlQuery* q = nullptr;
        if (const DataRecord* d = std::get_if<DataRecord>(&r.Content)) {
            q = &*insertData_;
            // The binding order follows the INSERT's column list: key, time, recorded text,
            // account, workstation, then the value columns in the order ValueColumnNames gave
            // them.
            q->addBindValue(Q(r.Meta.Key));
            q->addBindValue(QVariant::fromValue<qlonglong>(r.Meta.RecordedAtMs));
            q->addBindValue(Q(d->TimeStamp));
            q->addBindValue(Q(r.Meta.Account));
            q->addBindValue(Q(r.Meta.Workstation));
            for (const store::ColumnValue& v : store::RowOf(DataRecordValueColumns(), *d)) {
                if (v.Value.metaType().id() == QMetaType::Double) q->addBindValue(ExactText(v.Value.toDouble()));
                else q->addBindValue(v.Value);
            }
        } else {
            const WaveRecordContent& w = std::get<WaveRecordContent>(r.Content);
            q = &*insertWave_;
            q->addBindValue(Q(r.Meta.Key));
            q->addBindValue(QVariant::fromValue<qlonglong>(r.Meta.RecordedAtMs));
            q->addBindValue(Q(r.Meta.Account));
            q->addBindValue(Q(r.Meta.Workstation));
            q->addBindValue(Q(w.FileName));
            q->addBindValue(Bytes(w.Text));
            q->addBindValue(Bytes(w.Cfg));
            q->addBindValue(Bytes(w.Dat));
        }
        if (!q->exec())
            return fail(FillText(GL_TEXT("记录 %1 未能写入"), {r.Meta.Key}), q->lastError());
        // Zero affected rows is how DO NOTHING shows that the key was there already.
        if (q->numRowsAffected() > 0) ++result.Inserted;
        else ++result.AlreadyThere;
    }
    if (!db.commit()) return fail(GL_TEXT("无法提交写入的记录"), db.lastError());
    result.Ok = true;
    return result;
}

// Returns the matching rows in the order of the server's running number. The first six result
// columns fill the number, the meta data and the time text, and the value columns follow from
// index 6. One unreadable value empties the list, so a partial result cannot pass for a full one.
DataRecordList RecordsServer::QueryDataRecords(const RecordsFilter& filter)
{
    DataRecordList result;
    if (ServerOpen o = Open(); !o.Ok) {
        result.Message = o.Message;
        return result;
    }
    QVariantList values;
    const QString where = Conditions(filter, values);
    QSqlQuery q(*db_);
    q.setForwardOnly(true);
    if (std::optional<std::string> failed = RunQuery(q, "SELECT \"序号\", \"记录键\"::text, " + kMsOfInstant + ", \"记录时间\", \"账号\", \"工作站\", " +
                   ValueColumnNames() + " FROM " + Id(kServerDataTable) + where + " ORDER BY \"序号\"", values, GL_TEXT("无法读取数据记录"))) {
        result.Message = *failed;
        return result;
    }
    while (q.next()) {
        DataRecordEntry e;
        e.Number = q.value(0).toLongLong();
        e.Meta.Key = q.value(1).toString().toStdString();
        e.Meta.RecordedAtMs = q.value(2).toLongLong();
        e.Record.Key = e.Number;
        e.Record.TimeStamp = q.value(3).toString().toStdString();
        e.Meta.Account = q.value(4).toString().toStdString();
        e.Meta.Workstation = q.value(5).toString().toStdString();
        const int bad = store::ReadColumns(q, 6, DataRecordValueColumns(), e.Record);
        if (bad >= 0) {
            const Column<DataRecord>& col = DataRecordValueColumns()[static_cast<std::size_t>(bad)];
            result.Message = FillText(GL_TEXT("%1：第 %2 条数据记录的%3"),
                                      {DescribeRecordsServer(settings_), std::to_string(e.Number),
                                       store::NotOfKind(col.Name, q.value(6 + bad), col.Kind())});
            result.Rows.clear();
            return result;
        }
        result.Rows.push_back(std::move(e));
    }
    result.Ok = true;
    return result;
}

// Lists wave records without their contents: the file bytes stay on the server, and the query only
// asks whether both cfg and dat are there. LoadWaveRecord fetches one record's bytes by its key.
WaveRecordList RecordsServer::QueryWaveRecords(const RecordsFilter& filter)
{
    WaveRecordList result;
    if (ServerOpen o = Open(); !o.Ok) {
        result.Message = o.Message;
        return result;
    }
    QVariantList values;
    const QString where = Conditions(filter, values);
    QSqlQuery q(*db_);
    q.setForwardOnly(true);
    if (std::optional<std::string> failed = RunQuery(q, "SELECT \"序号\", \"记录键\"::text, " + kMsOfInstant +
                   ", \"账号\", \"工作站\", \"文件名\", (\"cfg\" IS NOT NULL AND \"dat\" IS NOT NULL) FROM " +
                   Id(kServerWaveTable) + where + " ORDER BY \"序号\"", values, GL_TEXT("无法读取录波记录"))) {
        result.Message = *failed;
        return result;
    }
    while (q.next()) {
        WaveRecordInfo w;
        w.Number = q.value(0).toLongLong();
        w.Meta.Key = q.value(1).toString().toStdString();
        w.Meta.RecordedAtMs = q.value(2).toLongLong();
        w.Meta.Account = q.value(3).toString().toStdString();
        w.Meta.Workstation = q.value(4).toString().toStdString();
        w.FileName = q.value(5).toString().toStdString();
        w.HasComtrade = q.value(6).toBool();
        result.Rows.push_back(std::move(w));
    }
    result.Ok = true;
    return result;
}

// Fetches one wave record whole. A malformed key is caught before Open, since PostgreSQL would
// answer the ::uuid cast with an error; a well-formed key with no row gets a different message.
WaveRecordLoad RecordsServer::LoadWaveRecord(const std::string& key)
{
    WaveRecordLoad result;
    if (QUuid::fromString(Q(key)).isNull()) {
        result.Message = FillText(GL_TEXT("“%1”不是录波记录的记录键"), {key});
        return result;
    }
    if (ServerOpen o = Open(); !o.Ok) {
        result.Message = o.Message;
        return result;
    }
    QSqlQuery q(*db_);
    q.setForwardOnly(true);
    if (!q.prepare("SELECT \"序号\", \"记录键\"::text, " + kMsOfInstant +
                   ", \"账号\", \"工作站\", \"文件名\", \"波形\", \"cfg\", \"dat\" FROM " + Id(kServerWaveTable) +
                   " WHERE \"记录键\" = ?::uuid")) {
        result.Message = Failure(GL_TEXT("无法读取录波记录"), q.lastError());
        CloseAfter(q.lastError());
        return result;
    }
    q.addBindValue(Q(key));
    if (!q.exec()) {
        result.Message = Failure(GL_TEXT("无法读取录波记录"), q.lastError());
        CloseAfter(q.lastError());
        return result;
    }
    if (!q.next()) {
        result.Message = FillText(GL_TEXT("%1 上没有记录键为 %2 的录波记录"), {DescribeRecordsServer(settings_), key});
        return result;
    }
    result.Info.Number = q.value(0).toLongLong();
    result.Info.Meta.Key = q.value(1).toString().toStdString();
    result.Info.Meta.RecordedAtMs = q.value(2).toLongLong();
    result.Info.Meta.Account = q.value(3).toString().toStdString();
    result.Info.Meta.Workstation = q.value(4).toString().toStdString();
    result.Info.FileName = q.value(5).toString().toStdString();
    result.Content.FileName = result.Info.FileName;
    result.Content.Text = q.value(6).toByteArray().toStdString();
    result.Content.Cfg = BytesOf(q.value(7));
    result.Content.Dat = BytesOf(q.value(8));
    // Same rule as the SQL in QueryWaveRecords: only a full pair counts, so a record with cfg but
    // no dat gives false.
    result.Info.HasComtrade = result.Content.Cfg && result.Content.Dat;
    result.Ok = true;
    return result;
}

}  // namespace gl
