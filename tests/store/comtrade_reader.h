/*
 * Reads a configuration file and its data file into one ComtradeRecord, noting breaches as it goes
 * and giving up early only when a file cannot be opened or the channel counts cannot be read.
 * ReadAllLines cuts a file into lines, SplitFields cuts a line at its commas, and IsInteger,
 * IsNumber and ParseStamp judge the pieces. The configuration comes first because its counts fix
 * how wide the data rows must be. A caller should find Problems empty before it indexes the other
 * vectors.
 */
#pragma once
// A small reader of IEEE C37.111-1999 ASCII COMTRADE pairs for the tests,
// written from the standard's file layout and not from the writer: it reads
// the configuration file line by line as the standard lays it out and
// checks the rules a reader relies on, then reads the data file against it.
// Every rule broken is one entry of Problems.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gl::testing {

// One analog channel line. A and B turn a stored count into the channel's unit: with A = 1/300 and
// B = 0, a count of 30000 is 100.
struct ComtradeAnalog {
    int Index = 0;
    std::string Id, Phase, Ccbm, Unit;
    double A = 0, B = 0, Skew = 0;
    long Min = 0, Max = 0;
    double Primary = 0, Secondary = 0;
    std::string Ps;
};

// The numbers hold what was parsed; Text keeps the raw line, also when the check failed, so a test
// can compare it exactly.
struct ComtradeStamp {
    int Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0;
    double Second = 0;   // with its fraction
    std::string Text;
};

struct ComtradeRecord {
    std::vector<std::string> Problems;
    std::string Station, Device;
    int RevisionYear = 0;
    int Total = 0, AnalogCount = 0, DigitalCount = 0;
    std::vector<ComtradeAnalog> Analog;
    double LineFrequency = 0;
    // The last entry's sample number is the total length of the record.
    std::vector<std::pair<double, long>> Rates;   // samples per second, last sample number
    ComtradeStamp Start, Trigger;
    std::string FileType;
    double TimeMultiplier = 0;
    std::size_t ConfigLines = 0;
    // Data file
    std::vector<long> SampleNumbers;
    std::vector<long> TimeStamps;               // microseconds x timemult
    std::vector<std::vector<long>> Values;      // per sample, per analog channel
    // Stored but not entered in Problems, unlike the same check on the configuration file.
    bool DataCrLf = true;

    // Engineering value of analog channel c (0-based) at sample n: a x + b.
    double Value(int c, std::size_t n) const { return Analog[static_cast<std::size_t>(c)].A * static_cast<double>(Values[n][static_cast<std::size_t>(c)]) + Analog[static_cast<std::size_t>(c)].B; }
};

inline std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(field);
    // getline gives no field after a final comma, so "a,b," would yield two; the empty third is
    // added here. An empty line yields no field at all.
    if (!line.empty() && line.back() == ',') fields.push_back("");
    return fields;
}

inline bool ReadAllLines(const std::string& path, std::vector<std::string>& lines, bool& crlf)
{
    // Binary mode keeps the CR visible on platforms that would translate it.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // Holds until one line ends otherwise; an empty file leaves it true with no lines.
    crlf = true;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t nl = all.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(all.substr(start));
            crlf = false;   // the last line has no line end
            break;
        }
        std::string line = all.substr(start, nl - start);
        if (line.empty() || line.back() != '\r') crlf = false;
        else line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    return true;
}

// One optional sign, then digits only: "-" alone and "1.0" are refused.
inline bool IsInteger(const std::string& s)
{
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

inline bool IsNumber(const std::string& s)
{
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    // strtod must have used the whole text, so "9000x" is refused while exponents such as 1e-3
    // pass.
    return end == s.c_str() + s.size();
}

// "dd/mm/yyyy,hh:mm:ss.ssssss"
inline bool ParseStamp(const std::string& line, ComtradeStamp& s)
{
    s.Text = line;
    // sscanf alone would accept unpadded fields, so the length and the separator places are tested
    // too: "16/4/2021,09:05:03.120000" has 25 characters and fails. The length is tested before
    // line[19] is read.
    return std::sscanf(line.c_str(), "%2d/%2d/%4d,%2d:%2d:%lf", &s.Day, &s.Month, &s.Year, &s.Hour, &s.Minute,
                       &s.Second) == 6 &&
           line.size() == 26 && line[2] == '/' && line[5] == '/' && line[10] == ',' && line[13] == ':' &&
           line[16] == ':' && line[19] == '.' && s.Month >= 1 && s.Month <= 12 && s.Day >= 1 && s.Day <= 31 &&
           s.Hour < 24 && s.Minute < 60 && s.Second < 60;
}

inline ComtradeRecord ReadComtrade(const std::string& cfgPath, const std::string& datPath)
{
    ComtradeRecord r;
    auto problem = [&](const std::string& p) { r.Problems.push_back(p); };
    std::vector<std::string> cfg;
    bool cfgCrLf = true;
    if (!ReadAllLines(cfgPath, cfg, cfgCrLf)) {
        problem("cannot open " + cfgPath);
        return r;
    }
    if (!cfgCrLf) problem("cfg lines must end with CR LF");
    r.ConfigLines = cfg.size();
    std::size_t at = 0;
    // Past the end this notes a problem and returns an empty line, so the fixed order of reads
    // below needs no check of its own.
    auto next = [&]() -> std::string {
        if (at >= cfg.size()) {
            problem("cfg ends early at line " + std::to_string(at + 1));
            return {};
        }
        return cfg[at++];
    };

    // station_name,rec_dev_id,rev_year
    auto f = SplitFields(next());
    if (f.size() != 3) problem("line 1 must have 3 fields");
    else {
        r.Station = f[0];
        r.Device = f[1];
        r.RevisionYear = std::atoi(f[2].c_str());
        if (f[2] != "1999") problem("rev_year must be 1999");
    }
    // TT,##A,##D
    f = SplitFields(next());
    // Without both counts the place of the later lines is unknown, so reading stops here.
    if (f.size() != 3 || f[1].empty() || f[2].empty() || f[1].back() != 'A' || f[2].back() != 'D') {
        problem("line 2 must be TT,##A,##D");
        return r;
    }
    r.Total = std::atoi(f[0].c_str());
    // atoi stops at the letter: "9A" gives 9.
    r.AnalogCount = std::atoi(f[1].c_str());
    r.DigitalCount = std::atoi(f[2].c_str());
    if (r.Total != r.AnalogCount + r.DigitalCount) problem("TT must be ##A + ##D");
    for (int c = 0; c < r.AnalogCount; ++c) {
        f = SplitFields(next());
        if (f.size() != 13) {
            problem("analog channel line " + std::to_string(c + 1) + " must have 13 fields");
            // The line is used up but not stored, so Analog can end shorter than AnalogCount.
            continue;
        }
        ComtradeAnalog a;
        a.Index = std::atoi(f[0].c_str());
        a.Id = f[1];
        a.Phase = f[2];
        a.Ccbm = f[3];
        a.Unit = f[4];
        // Positions count from 0: a, b, skew, primary and secondary may be fractions; channel
        // number, min and max below must be whole.
        for (int k : {5, 6, 7, 10, 11})
            if (!IsNumber(f[static_cast<std::size_t>(k)])) problem("channel " + std::to_string(c + 1) + " field " + std::to_string(k + 1) + " not a number");
        for (int k : {0, 8, 9})
            if (!IsInteger(f[static_cast<std::size_t>(k)])) problem("channel " + std::to_string(c + 1) + " field " + std::to_string(k + 1) + " not an integer");
        a.A = std::atof(f[5].c_str());
        a.B = std::atof(f[6].c_str());
        a.Skew = std::atof(f[7].c_str());
        a.Min = std::atol(f[8].c_str());
        a.Max = std::atol(f[9].c_str());
        a.Primary = std::atof(f[10].c_str());
        a.Secondary = std::atof(f[11].c_str());
        a.Ps = f[12];
        if (a.Index != c + 1) problem("analog channel numbers must run 1 .. ##A");
        if (a.Id.empty() || a.Id.size() > 64) problem("ch_id must have 1 to 64 characters");
        if (a.Min > a.Max || a.Min < -99999 || a.Max > 99999) problem("min/max out of the ASCII range");
        if (a.Ps != "P" && a.Ps != "S" && a.Ps != "p" && a.Ps != "s") problem("PS must be P or S");
        r.Analog.push_back(a);
    }
    // Digital lines are stepped over unchecked to reach the line frequency.
    for (int d = 0; d < r.DigitalCount; ++d) next();
    r.LineFrequency = std::atof(next().c_str());
    const std::string nratesLine = next();
    if (!IsInteger(nratesLine)) problem("nrates must be an integer");
    const int nrates = std::atoi(nratesLine.c_str());
    // At least one rate line is read, also for a count of 0 or a count that is not a number.
    for (int k = 0; k < std::max(nrates, 1); ++k) {
        f = SplitFields(next());
        if (f.size() != 2 || !IsNumber(f[0]) || !IsInteger(f[1])) problem("samp,endsamp expected");
        else r.Rates.push_back({std::atof(f[0].c_str()), std::atol(f[1].c_str())});
    }
    if (!ParseStamp(next(), r.Start)) problem("first data point time must be dd/mm/yyyy,hh:mm:ss.ssssss");
    if (!ParseStamp(next(), r.Trigger)) problem("trigger time must be dd/mm/yyyy,hh:mm:ss.ssssss");
    r.FileType = next();
    if (r.FileType != "ASCII" && r.FileType != "ascii" && r.FileType != "BINARY" && r.FileType != "binary")
        problem("ft must be ASCII or BINARY");
    r.TimeMultiplier = std::atof(next().c_str());
    if (at != cfg.size()) problem("cfg has lines after timemult");

    // Data file: n,timestamp,A1..An,D1..Dm per line.
    std::vector<std::string> dat;
    if (!ReadAllLines(datPath, dat, r.DataCrLf)) {
        problem("cannot open " + datPath);
        return r;
    }
    for (std::size_t line = 0; line < dat.size(); ++line) {
        f = SplitFields(dat[line]);
        // Nine analog channels and no digital ones make 11 fields. A row of another width is left
        // out, so the total and numbering checks below may report it as well.
        if (static_cast<int>(f.size()) != 2 + r.Total) {
            problem("data line " + std::to_string(line + 1) + " must have " + std::to_string(2 + r.Total) + " fields");
            continue;
        }
        bool integers = true;
        for (const std::string& x : f) integers = integers && IsInteger(x);
        if (!integers) problem("data line " + std::to_string(line + 1) + " holds a field that is not an integer");
        r.SampleNumbers.push_back(std::atol(f[0].c_str()));
        r.TimeStamps.push_back(std::atol(f[1].c_str()));
        std::vector<long> v;
        for (int c = 0; c < r.AnalogCount; ++c) {
            const long x = std::atol(f[static_cast<std::size_t>(2 + c)].c_str());
            // The size test covers channel lines that were refused above.
            if (c < static_cast<int>(r.Analog.size()) && (x < r.Analog[static_cast<std::size_t>(c)].Min || x > r.Analog[static_cast<std::size_t>(c)].Max))
                problem("data line " + std::to_string(line + 1) + " value beyond min/max");
            v.push_back(x);
        }
        r.Values.push_back(v);
    }
    if (!r.Rates.empty() && static_cast<long>(r.SampleNumbers.size()) != r.Rates.back().second)
        problem("data lines must number endsamp");
    // One entry is enough: after a single lost row the later numbers are all off by one.
    for (std::size_t n = 0; n < r.SampleNumbers.size(); ++n)
        if (r.SampleNumbers[n] != static_cast<long>(n) + 1) {
            problem("sample numbers must run 1, 2, 3 …");
            break;
        }
    return r;
}

}  // namespace gl::testing
