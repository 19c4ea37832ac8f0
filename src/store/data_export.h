#pragma once
// Data records as a CSV file for a spreadsheet: UTF-8 (with the byte-order
// mark that spreadsheet programs look for to read Chinese headers right), a
// header row "序号,记录时间,实际转速,…,压差" with the store's column names in
// their order, then one line per record with its stored values at full
// precision. Lines end with CR LF; a field holding a comma, a quote or a
// line break is quoted.

#include <filesystem>
#include <string>
#include <vector>

#include "store/data_records.h"
#include "store/store_result.h"

namespace gl {

std::string FormatDataRecordsCsv(const std::vector<DataRecord>& rows);

// Writes the rows into file, whole or not at all (an earlier file of that
// name is replaced only by a complete one). Ok, or why not, naming the file.
StoreResult ExportDataRecordsCsv(const std::filesystem::path& file, const std::vector<DataRecord>& rows);

}  // namespace gl
