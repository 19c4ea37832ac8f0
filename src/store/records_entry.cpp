/*
 * Builds record metadata, decides which records a viewer may see, tests a record against a filter,
 * and turns data records into CSV. A viewer's request goes through EffectiveFilter first; the
 * resulting filter then serves Matches, which takes its time bounds from FilterStartMs and
 * FilterEndMs. WriteDataRecordsCsv writes one header line and then one line per row, quoting
 * fields on the way out. The functions share no state, and the value columns come from
 * DataRecordValueColumns for header and rows alike.
 */
#include "store/records_entry.h"

#include <charconv>
#include <type_traits>

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

namespace gl {

using store::Column;

namespace {


// std::to_chars writes no terminating zero, so the string is built up to r.ptr. The shortest form
// of a double needs far fewer than 64 characters.
std::string Number(double v)
{
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// Returns plain fields untouched; otherwise wraps the field in quotes and doubles those inside, so
// a"b becomes "a""b".
std::string CsvField(const std::string& f)
{
    if (f.find_first_of(",\"\r\n") == std::string::npos) return f;
    std::string quoted = "\"";
    for (char c : f) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace


RecordMeta NewRecordMeta(std::string account, std::string workstation)
{
    RecordMeta m;
    m.Key = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    m.Account = std::move(account);
    m.Workstation = std::move(workstation);
    m.RecordedAtMs = QDateTime::currentMSecsSinceEpoch();
    return m;
}

bool SeesEveryone(const RecordsViewer& viewer, int teacherRights)
{
    return viewer.Everyone || viewer.Rights >= teacherRights;
}

RecordsFilter EffectiveFilter(const RecordsViewer& viewer, const RecordsFilter& asked, int teacherRights)
{
    if (SeesEveryone(viewer, teacherRights)) return asked;
    RecordsFilter own = asked;
    own.Account = viewer.Account;   // nobody logged in: the records taken while nobody was
    return own;
}

std::optional<int64_t> FilterStartMs(const RecordsFilter& f)
{
    std::optional<int64_t> start;
    auto later = [&](const QDate& d) {
        const int64_t ms = d.startOfDay().toMSecsSinceEpoch();
        // Both bounds have to hold, so the later one wins: Day 2024-03-05 with Since 2024-03-10
        // starts on the 10th, after that day's end, and nothing matches.
        if (!start || ms > *start) start = ms;
    };
    if (f.Day) later(*f.Day);
    if (f.Since) later(*f.Since);
    return start;
}

std::optional<int64_t> FilterEndMs(const RecordsFilter& f)
{
    if (!f.Day) return std::nullopt;
    // Asks for the next day's start instead of adding 24 hours, since a local day with a clock
    // change is shorter or longer.
    return f.Day->addDays(1).startOfDay().toMSecsSinceEpoch();
}

bool Matches(const RecordsFilter& f, const RecordMeta& m)
{
    if (f.Account && m.Account != *f.Account) return false;
    if (f.Workstation && m.Workstation != *f.Workstation) return false;
    const std::optional<int64_t> start = FilterStartMs(f);
    const std::optional<int64_t> end = FilterEndMs(f);
    if ((start || end) && m.RecordedAtMs == 0) return false;   // no time known
    if (start && m.RecordedAtMs < *start) return false;
    if (end && m.RecordedAtMs >= *end) return false;
    return true;
}

std::optional<QDate> ParseRecordsDate(const std::string& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}$"));
    const QString t = QString::fromStdString(text).trimmed();
    // The pattern guarantees the three numeric parts indexed below; 2024-3-5 is accepted, while
    // 2024-02-30 passes here and fails isValid().
    if (!shape.match(t).hasMatch()) return std::nullopt;
    const QStringList parts = t.split('-');
    const QDate d(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::string LocalTimeText(int64_t ms)
{
    if (ms == 0) return {};
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

std::vector<std::string> DataRecordCsvHeader()
{
    std::vector<std::string> h = {kDataRecordKeyColumn, "记录键", "记录时刻", kDataRecordTimeColumn, "账号", "工作站"};
    for (const Column<DataRecord>& c : DataRecordValueColumns()) h.emplace_back(c.Name);
    return h;
}

// The order has to follow DataRecordCsvHeader: six fixed fields, then the value columns.
std::vector<std::string> DataRecordCsvFields(const DataRecordEntry& row)
{
    std::vector<std::string> f = {std::to_string(row.Number), row.Meta.Key,     LocalTimeText(row.Meta.RecordedAtMs),
                                  row.Record.TimeStamp,       row.Meta.Account, row.Meta.Workstation};
    for (const Column<DataRecord>& c : DataRecordValueColumns()) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_cvref_t<decltype(row.Record.*field)>;
                if constexpr (std::is_same_v<Value, double>) f.push_back(Number(row.Record.*field));
                else if constexpr (std::is_same_v<Value, bool>) f.push_back(row.Record.*field ? "1" : "0");
                else f.push_back(std::to_string(row.Record.*field));
            },
            c.Field);
    }
    return f;
}

void WriteDataRecordsCsv(std::ostream& out, std::span<const DataRecordEntry> rows)
{
    auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) out << ',';
            out << CsvField(fields[i]);
        }
        out << "\r\n";
    };
    line(DataRecordCsvHeader());
    for (const DataRecordEntry& r : rows) line(DataRecordCsvFields(r));
}

}  // namespace gl
