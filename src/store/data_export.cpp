/*
 * Turns data records into CSV text and saves it as a whole. FormatDataRecordsCsv builds the
 * complete text in memory, taking column names and values from the record store's accessors;
 * ExportDataRecordsCsv hands that text to a QSaveFile and reports the first step that fails.
 */
#include "store/data_export.h"

#include <charconv>

#include <QSaveFile>
#include <QString>

#include "core/text.h"

namespace gl {

namespace {

// Quotes only where needed and doubles inner quotes: a,"b becomes "a,""b".
void AppendField(std::string& line, const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

// Shortest text that reads back as the same double.
void AppendNumber(std::string& line, double v)
{
    // The shortest form of a double takes at most 24 characters (-2.2250738585072014e-308), so 32
    // hold it. It may be the exponent form: 100000 comes out as 1e+05.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, end);
}

}  // namespace

std::string FormatDataRecordsCsv(const std::vector<DataRecord>& rows)
{
    std::string text = "\xEF\xBB\xBF";
    text += std::string(kDataRecordKeyColumn) + "," + kDataRecordTimeColumn;
    for (int c = 0; c < kDataRecordColumnCount; ++c) {
        text += ',';
        AppendField(text, DataRecordColumnName(c));
    }
    text += "\r\n";
    for (const DataRecord& r : rows) {
        text += std::to_string(r.Key);
        text += ',';
        AppendField(text, r.TimeStamp);
        // Same index order as the header loop, so each value stands under its name.
        for (int c = 0; c < kDataRecordColumnCount; ++c) {
            text += ',';
            AppendNumber(text, DataRecordValue(r, c));
        }
        text += "\r\n";
    }
    return text;
}

StoreResult ExportDataRecordsCsv(const std::filesystem::path& file, const std::vector<DataRecord>& rows)
{
    const QString name = QString::fromStdString(file.string());
    // The text goes to a temporary file until commit renames it; an early return discards that
    // file.
    QSaveFile out(name);
    // pattern: the file, then Qt's reason.
    auto failed = [&](const char* pattern) {
        return StoreResult::Failed(FillText(pattern, {file.string(), out.errorString().toStdString()}));
    };
    if (!out.open(QIODevice::WriteOnly)) return failed(GL_TEXT("无法创建 %1：%2；未导出数据"));
    const std::string text = FormatDataRecordsCsv(rows);
    if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return failed(GL_TEXT("无法写入 %1：%2；未导出数据"));
    if (!out.commit()) return failed(GL_TEXT("无法写入 %1：%2；未导出数据"));
    return StoreResult::Done();
}

}  // namespace gl
