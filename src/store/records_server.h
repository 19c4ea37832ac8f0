#pragma once
// The records server: a PostgreSQL database (Qt SQL's QPSQL driver) that the
// workstations of a class write their data records and wave records into.
//
// The program makes and versions the tables itself. "记录库版本" lists every
// version applied; on connecting, an empty database gets the tables, an older
// version is upgraded in one transaction (all of it or nothing), and a newer
// one (written by a later program) is refused with a message, so this
// program never writes into tables it does not know.
//
//   "数据记录"  "序号" (running number), "记录键" (uuid, unique), "记录时刻"
//               (timestamptz), "记录时间" (the desk's stamp, as in the local
//               file), "账号", "工作站", then the 25 value columns of the local
//               file with the same names
//   "录波记录"  "序号", "记录键", "记录时刻", "账号", "工作站", "文件名",
//               "波形" (the text file), "cfg" and "dat" (the COMTRADE pair, or NULL)
//
// Values always travel as bound parameters of prepared statements. A record
// is inserted only when its key is not there yet, so sending it twice keeps
// one row.
//
// An instance holds one connection and must be used by one thread only.

#include <optional>
#include <span>
#include <string>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "store/records_entry.h"
#include "store/records_settings.h"
#include "store/store_result.h"

namespace gl {

inline constexpr int kRecordsSchemaVersion = 2;
inline constexpr const char* kRecordsVersionTable = "记录库版本";
inline constexpr const char* kServerDataTable = "数据记录";
inline constexpr const char* kServerWaveTable = "录波记录";

struct ServerOpen : StoreResult {
    int SchemaVersion = 0;       // the version the server's tables now have
    int FoundVersion = 0;        // what was there before (0: nothing; made now)
};

// How a send ended.
struct ServerSend : StoreResult {
    int Inserted = 0;            // new rows
    int AlreadyThere = 0;        // records whose key the server had already
    bool RecordRefused = false;  // the server refused a record's values (not the connection)
};

class RecordsServer {
public:
    RecordsServer(RecordsSettings settings, std::string password);
    ~RecordsServer();
    RecordsServer(const RecordsServer&) = delete;
    RecordsServer& operator=(const RecordsServer&) = delete;

    // Connects, unless connected already, and brings the tables to
    // upToVersion (the present version unless an older one is to be built).
    // Ok, or a message that names the server and says what is wrong.
    ServerOpen Open(int upToVersion = kRecordsSchemaVersion);
    bool IsOpen() const;
    void Close();

    // Inserts the records in their order in one transaction. Failed sends
    // close the connection unless only a record's values were refused, so
    // the next Open connects anew.
    ServerSend Send(std::span<const PendingRecord> records);

    // Data records and wave records (without their files) passing the filter,
    // in the order they arrived; the filter is applied as given (see
    // EffectiveFilter for who may see what).
    DataRecordList QueryDataRecords(const RecordsFilter& filter);
    WaveRecordList QueryWaveRecords(const RecordsFilter& filter);
    // One wave record whole, by its key.
    WaveRecordLoad LoadWaveRecord(const std::string& key);

    const RecordsSettings& Settings() const { return settings_; }

private:
    StoreResult Connect();
    ServerOpen BringSchemaTo(int version);
    std::string Failure(const std::string& what, const QSqlError& e);
    void CloseAfter(const QSqlError& e);
    // Prepares sql, binds values in order and runs it; on failure the
    // message for the user (the connection closed where the error calls for it).
    std::optional<std::string> RunQuery(QSqlQuery& q, const QString& sql, const QVariantList& values, const char* what);

    RecordsSettings settings_;
    std::string password_;
    QString name_;
    std::optional<QSqlDatabase> db_;
    int schemaVersion_ = 0;
    std::optional<QSqlQuery> insertData_;
    std::optional<QSqlQuery> insertWave_;
};

// The message for a failed connection: what went wrong in words for a
// teacher (a wrong password, no such database, the server not reachable ...)
// followed by the driver's own text.
std::string RecordsConnectionMessage(const RecordsSettings& settings, const std::string& driverText);

}  // namespace gl
