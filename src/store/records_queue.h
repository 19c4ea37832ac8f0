#pragma once
// The local queue of records on their way to the records server: a SQLite
// file in the data root's 数据库/ folder. Every record is put here first and
// taken out only once the server has committed it, so a record survives the
// server being down, the network failing and the program ending; a second
// delivery after a failure between the two is harmless, the server keeping
// one row per record key.
//
//   "待发送"    records in the order they were taken
//   "未能发送"  records the server refused for their values (moved aside with
//               the server's message, so they do not hold up the rest)
//
// Sending takes the file's write lock for each batch, so the program and a
// "gensetlab-cli records push" at the same time send each record once and in
// order.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "store/records_entry.h"
#include "store/records_server.h"
#include "store/store_result.h"

namespace gl {

inline constexpr const char* kRecordsQueueFile = "记录待发送.db";
inline constexpr const char* kRecordsQueueTable = "待发送";
inline constexpr const char* kRecordsRefusedTable = "未能发送";

std::filesystem::path RecordsQueuePath(const std::filesystem::path& dataRoot);

struct QueueLength : StoreResult {
    int64_t Count = 0;
};

struct QueueDrain : StoreResult {
    int64_t Sent = 0;        // records taken out of the queue, the server having them now
    int64_t Refused = 0;     // records moved aside to "未能发送"
    int64_t Left = 0;        // still waiting
    std::vector<std::string> RefusedKeys;   // the keys of the records moved aside
    std::string RefusedWhy;                 // the server's message for the last of them
};

class RecordsQueue {
public:
    explicit RecordsQueue(std::filesystem::path dataRoot);

    const std::filesystem::path& File() const { return file_; }

    // Appends one record; Ok, or why it could not be kept.
    StoreResult Add(const PendingRecord& record);

    // Records waiting (a missing file: none; it is not created).
    QueueLength Length() const;
    // Records moved aside.
    QueueLength RefusedLength() const;

    // The waiting records, oldest first (for the teacher's scripts and the
    // tests; sending does not need it).
    struct Peek : StoreResult {
        std::vector<PendingRecord> Records;
    };
    Peek Waiting() const;

    // Sends the waiting records oldest first, batch by batch, through send,
    // until the queue is empty or a send fails. A batch leaves the queue only
    // when send says the server has it. A batch refused for a record's values
    // is sent again record by record, and the refused record is moved aside.
    using Sender = std::function<ServerSend(std::span<const PendingRecord>)>;
    QueueDrain Drain(const Sender& send, int batchSize = 50);

private:
    std::filesystem::path file_;
};

}  // namespace gl
