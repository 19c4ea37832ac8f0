#pragma once
// A record as it travels to the records server: a data record or a wave
// record, with who made it, where and when, under a key of its own that makes
// a second delivery of the same record harmless. Also the rule of who sees
// which records, and the CSV form of data records.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <QDate>

#include "store/data_records.h"
#include "store/store_result.h"
#include "store/store_table.h"

namespace gl {

// Who made a record, where and when; fixed when the record is taken.
struct RecordMeta {
    std::string Key;            // unique per record (a random UUID)
    std::string Account;        // the logged-in account; empty when nobody is logged in
    std::string Workstation;
    int64_t RecordedAtMs = 0;   // when it was taken: milliseconds since 1970-01-01 UTC
};

// The files of one wave record, whole: the text file the wave window reads
// and, when the writer made them, its COMTRADE pair.
struct WaveRecordContent {
    std::string FileName;               // "2021-4-16-9-5-3.txt", as the local file is named
    std::string Text;                   // the text file's bytes
    std::optional<std::string> Cfg;     // the .cfg file's bytes
    std::optional<std::string> Dat;     // the .dat file's bytes
};

struct PendingRecord {
    RecordMeta Meta;
    std::variant<DataRecord, WaveRecordContent> Content;
};

// A new record's meta: a fresh key and the time now.
RecordMeta NewRecordMeta(std::string account, std::string workstation);


// Data records and wave records as read back.
struct DataRecordEntry {
    int64_t Number = 0;         // the store's running number ("序号"): the order records arrived in
    RecordMeta Meta;            // for the local file: no key or account, the local workstation
    DataRecord Record;
};
struct DataRecordList : StoreResult {
    std::vector<DataRecordEntry> Rows;   // in the store's order
};

struct WaveRecordInfo {
    int64_t Number = 0;
    RecordMeta Meta;
    std::string FileName;
    bool HasComtrade = false;
};
struct WaveRecordList : StoreResult {
    std::vector<WaveRecordInfo> Rows;
};
struct WaveRecordLoad : StoreResult {
    WaveRecordInfo Info;
    WaveRecordContent Content;
};

// Who is looking. The command line sees every record (Everyone); in the
// program the logged-in account with its rights (权限).
struct RecordsViewer {
    std::string Account;
    int Rights = 0;
    bool Everyone = false;

    static RecordsViewer All() { return {{}, 0, true}; }
};

// What to show; an empty field does not filter.
struct RecordsFilter {
    std::optional<std::string> Account;
    std::optional<std::string> Workstation;
    std::optional<QDate> Day;           // the records of that local day
    std::optional<QDate> Since;         // the records from that local day on
};

// Whether the viewer sees every account's records: a teacher (rights
// reaching teacherRights) or the command line.
bool SeesEveryone(const RecordsViewer& viewer, int teacherRights);

// The filter a viewer gets: a teacher (rights reaching teacherRights) and the
// command line get the filter as asked; anybody else sees their own
// account's records only, whatever account was asked for (nobody logged in:
// none).
RecordsFilter EffectiveFilter(const RecordsViewer& viewer, const RecordsFilter& asked, int teacherRights);

// Whether a record passes a filter (the local file's rows are filtered so).
bool Matches(const RecordsFilter& filter, const RecordMeta& meta);

// [start, end) of a filter's time range in ms since the epoch; std::nullopt
// for an open end.
std::optional<int64_t> FilterStartMs(const RecordsFilter& filter);
std::optional<int64_t> FilterEndMs(const RecordsFilter& filter);

// "2024-03-05" as a date; std::nullopt when it is not one.
std::optional<QDate> ParseRecordsDate(const std::string& text);

// Local time of an instant, "2024-03-05 09:05:03.120"; empty for 0.
std::string LocalTimeText(int64_t ms);

// CSV (RFC 4180: comma separated, CRLF line ends, fields with a comma, quote
// or line end quoted): one header row, then one row per record, numbers in
// the shortest form that reads back to the same value.
void WriteDataRecordsCsv(std::ostream& out, std::span<const DataRecordEntry> rows);
// The header fields, and one record's fields (tab-separated listings use
// them too).
std::vector<std::string> DataRecordCsvHeader();
std::vector<std::string> DataRecordCsvFields(const DataRecordEntry& row);

}  // namespace gl
