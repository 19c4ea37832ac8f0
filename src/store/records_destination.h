#pragma once
// Where the program and the command line put a data record or a wave
// record, and where the history and wave windows read them from, whatever
// the installation's [records] section says:
//   driver = sqlite       the local files exactly as always: 数据库/数据记录.db
//                         and 录波数据/
//   driver = postgresql   the records server, each record with its account,
//                         workstation and time; while the server cannot be
//                         reached the records wait in the local queue
//                         (数据库/记录待发送.db) and go out, in order and once
//                         each, when it is back.
//
// All file and network work runs on the destination's own thread, one task
// after the other in the order they were given, so the user interface never
// waits on a disk or the network. The asynchronous calls return at once; their
// completion is handed to the thread of the application object (the
// interface's thread) and dropped when the given context object is gone by
// then. Without a context, or without an application object (the command
// line, tests), the completion runs on the destination's thread. The blocking
// calls wait for their task; they are for the command line and tests, never
// for the interface's thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/plant_state.h"
#include "sim/simulation.h"
#include "store/records_entry.h"
#include "store/records_settings.h"
#include "store/store_result.h"

class QObject;

namespace gl {

enum class RecordPlace {
    LocalFile,   // the data root's files (driver = sqlite)
    Server,      // the records server has it
    Queue,       // waiting in the local queue for the server
};

struct RecordWrite : StoreResult {
    RecordPlace Place = RecordPlace::LocalFile;
    int64_t LocalKey = 0;                // the local file's "序号" (data record, local files)
    std::filesystem::path WaveFile;      // the wave file written (wave record, local files)
    std::string RecordKey;               // the record's key (records server)
};

struct RecordsPush : StoreResult {
    int64_t Sent = 0;
    int64_t Refused = 0;                 // moved aside: the server refused their values
    int64_t Left = 0;
};

struct RecordsCheck : StoreResult {
    RecordsDriver Driver = RecordsDriver::Sqlite;
    std::string Where;                   // "host:port/database", or the local file
    int SchemaVersion = 0;               // the server's tables, after the check
    int FoundVersion = 0;                // before it (0: made now)
    int64_t QueueLength = 0;
    int64_t RefusedLength = 0;
    int64_t LocalRecords = 0;            // rows of the local file (local files)
};

// What the status bar shows, and why.
struct RecordsStatus {
    std::string Text;                    // empty: nothing to show
    std::string Detail;                  // the last problem, for a tooltip or a message
    int64_t Pending = 0;                 // records waiting in the local queue
};

struct RecordsOptions {
    // How long after a failed connection the server is left alone before the
    // next try (records meanwhile go to the queue at once).
    std::chrono::milliseconds RetryInterval{15000};
    // Whether the destination connects once at start, so that a wrong
    // password or a refused schema is known (and shown) at once.
    bool ConnectAtStart = true;
    // Whether waiting records are sent (and a lost server tried again) by
    // themselves every RetryInterval; otherwise only with a write or Push.
    bool SendInBackground = true;
};

class RecordsDestination {
public:
    template <class Answer>
    using Done = std::function<void(const Answer&)>;

    explicit RecordsDestination(RecordsSettingsLoad settings, RecordsOptions options = {});
    // With the installation's [records] settings of dataRoot.
    static std::unique_ptr<RecordsDestination> ForInstallation(const std::filesystem::path& dataRoot,
                                                               RecordsOptions options = {});
    // Finishes every task given so far (no record is dropped), then stops.
    ~RecordsDestination();
    RecordsDestination(const RecordsDestination&) = delete;
    RecordsDestination& operator=(const RecordsDestination&) = delete;

    const RecordsSettings& Settings() const;
    // The settings' problems, for a message at start; empty when there are none.
    const std::string& StartupMessage() const;
    bool UsesServer() const;

    // The logged-in account the following records are made by (empty: none).
    void SetAccount(std::string account);
    std::string Account() const;

    RecordsStatus Status() const;
    // Called with every change of the status (on the application's thread
    // when context is given, see above).
    void SetStatusObserver(QObject* context, std::function<void(const RecordsStatus&)> observer);

    // One data record (the desk's "数据记录" button: TakeDataRecord of the
    // plant, stamped by the caller) or the wave record the plant has just
    // completed. The account, workstation and time are fixed now.
    void WriteDataRecordAsync(DataRecord record, QObject* context, Done<RecordWrite> done);
    void WriteWaveRecordAsync(const Plant& p, QObject* context, Done<RecordWrite> done);

    // The records a viewer may see, filtered (EffectiveFilter; the local
    // files hold this workstation's records only and are shown whole).
    void QueryDataRecordsAsync(RecordsViewer viewer, RecordsFilter filter, QObject* context,
                               Done<DataRecordList> done);
    void QueryWaveRecordsAsync(RecordsViewer viewer, RecordsFilter filter, QObject* context,
                               Done<WaveRecordList> done);
    // One wave record whole: by its key on the server, by its file name in
    // the local files.
    void LoadWaveRecordAsync(std::string key, QObject* context, Done<WaveRecordLoad> done);
    void PushAsync(QObject* context, Done<RecordsPush> done);

    RecordWrite WriteDataRecord(DataRecord record);
    RecordWrite WriteWaveRecord(const Plant& p);
    DataRecordList QueryDataRecords(const RecordsViewer& viewer, const RecordsFilter& filter);
    WaveRecordList QueryWaveRecords(const RecordsViewer& viewer, const RecordsFilter& filter);
    WaveRecordLoad LoadWaveRecord(const std::string& key);
    // Sends the local queue now.
    RecordsPush Push();
    // Connects, creates or upgrades the server's tables, counts the queue.
    RecordsCheck Check();
    // Waits until every task given before has run.
    void Flush();

    struct Worker;

private:
    std::unique_ptr<Worker> worker_;
};

// The step services of a front end whose wave records go to a destination:
// every record completed during a step is handed to it at once, without
// waiting; each write's result goes to the observer.
class RecordsStepServices : public StepServices {
public:
    RecordsStepServices(RecordsDestination& destination, QObject* context,
                        RecordsDestination::Done<RecordWrite> observer = {});
    void SaveWaveRecord(const Plant& p) override;

private:
    RecordsDestination& destination_;
    QObject* context_;
    RecordsDestination::Done<RecordWrite> observer_;
};

}  // namespace gl
