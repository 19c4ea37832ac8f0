#pragma once
// Data records: snapshots of the operating point that the student takes with
// the desk's "数据记录" button, appended to the table "数据记录" of
// 数据库/数据记录.db and read back in stored order by the history window.
// Every append and every read opens and closes the file anew.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/plant_state.h"
#include "store/store_result.h"
#include "store/store_table.h"

namespace gl {

inline constexpr const char* kDataRecordFile = "数据记录.db";
inline constexpr const char* kDataRecordTable = "数据记录";
inline constexpr const char* kDataRecordKeyColumn = "序号";        // integer key, the stored order
inline constexpr const char* kDataRecordTimeColumn = "记录时间";   // time stamp given by the caller

// One row, in column order.
struct DataRecord {
    int64_t Key = 0;                   // "序号", given by the store on append
    std::string TimeStamp;             // "记录时间", as the caller passed it (may be empty)
    int GeneratorSpeed = 0;            // "实际转速", r/min truncated toward zero
    int SpeedSetpoint = 0;             // "给定转速", r/min truncated toward zero
    double PowerAngle = 0.0;           // "功角", degrees
    int GovernorRunMode = 0;           // "调速运行方式", 0 open loop, 1 closed loop
    double MotorArmatureVoltage = 0.0; // "电枢电压", V
    double MotorArmatureCurrent = 0.0; // "电枢电流", A
    int ExcitationRunMode = 0;         // "励磁运行方式", 0 .. 3
    double GeneratorVoltage = 0.0;     // "机端电压", V line
    double VoltageSetpoint = 0.0;      // "机端给定电压", V
    double FieldVoltage = 0.0;         // "励磁电压", V
    double FieldCurrent = 0.0;         // "励磁电流", A
    double FieldCurrentSetpoint = 0.0; // "给定励磁电流", A
    double StatorCurrent = 0.0;        // "定子电流", A
    double ActivePower = 0.0;          // "有功功率", kW
    double ReactivePower = 0.0;        // "无功功率", kvar
    double ControlAngle = 0.0;         // "控制角", degrees
    double PowerFactor = 0.0;          // "功率因数"
    double GeneratorFrequency = 0.0;   // "频率", Hz
    double ControlSignal = 0.0;        // "CS", excitation control signal, V
    double UG = 0.0;                   // "机端侧电压", synchronizer's generator-side voltage
    double FG = 0.0;                   // "机端侧频率", Hz
    double US = 0.0;                   // "系统侧电压"
    double FS = 0.0;                   // "系统侧频率", Hz
    double FD = 0.0;                   // "频差", Hz
    double UD = 0.0;                   // "压差"
};

// The 25 stored columns in their order: each one's name and a row's value
// (the integer columns as exact doubles), for exports.
inline constexpr int kDataRecordColumnCount = 25;
const char* DataRecordColumnName(int column);

// The 25 value columns of a data record, in table order: the local file's
// table, and the records server's and the queue's value columns.
std::span<const store::Column<DataRecord>> DataRecordValueColumns();
double DataRecordValue(const DataRecord& record, int column);

// The 25 values of the present plant state (Key and TimeStamp left empty).
DataRecord TakeDataRecord(const Plant& p);

// "2021-04-16 09:05:03.120" from a clock record, for callers that stamp a
// record with the display tick's clock.
std::string DataRecordTimeStamp(const DATETIME& clock);
// The same text from the local clock now, for callers that ask for it.
std::string CurrentDataRecordTimeStamp();

std::filesystem::path DataRecordPath(const std::filesystem::path& root);

// Ok, or why no row was written.
struct DataRecordAppend : StoreResult {
    int64_t Key = 0;          // key of the new row
};

// Appends one row with the plant's 25 values and the given time stamp. The
// file and the table are created when missing; a table that lacks one of
// the 25 columns gets no row and the message names the column.
DataRecordAppend AppendDataRecord(const std::filesystem::path& root, const Plant& p, const std::string& timeStamp);
DataRecordAppend AppendDataRecord(const std::filesystem::path& root, const DataRecord& record);

// Ok, or why nothing could be read.
struct DataRecordRead : StoreResult {
    std::vector<DataRecord> Rows;   // in stored order; empty when nothing was recorded yet
};

// Reads every row back in stored order, whole or not at all: a row with a
// value that is not of its column's kind fails the read and names the row
// and the column. A missing file reads as no rows and is not created.
DataRecordRead ReadDataRecords(const std::filesystem::path& root);

}  // namespace gl
