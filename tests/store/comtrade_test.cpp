/*
 * Writes finished wave records into temporary roots and reads the COMTRADE pairs back through
 * ReadComtrade, which checks the layout separately from the writer. PlantWithRecord supplies the
 * usual input, and TextRecord reads the text file that the pair must agree with count for count.
 * The numbers below rest on one scale: 3600 samples at 9000 per second, 180 to a slot, 300 counts
 * to a volt and 6000 to an ampere. Later tests convert text files that already exist, and the last
 * one runs the command-line program as a child process through RunCli.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comtrade_reader.h"
#include "sim/simulation.h"
#include "store/comtrade.h"
#include "store/installation.h"
#include "store/wave_file.h"
#include "store_test_util.h"

// POSIX leaves this declaration to the program; the child started below gets the same environment.
extern char** environ;

using namespace gl;
using gl::testing::ComtradeRecord;
using gl::testing::ReadBytes;
using gl::testing::ReadComtrade;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

DATETIME Clock(int y, int mo, int d, int h, int mi, int s, int ms)
{
    DATETIME c;
    c.Year = y;
    c.Month = mo;
    c.Day = d;
    c.Hour = h;
    c.Minute = mi;
    c.Second = s;
    c.Millisecond = ms;
    return c;
}

// A plant holding a finished record: before the close the generator side at
// 90 V, from it on 100 V; the system side at 80 V lagging 30 degrees; the
// currents 0 before and 1.5 A after the close.
Plant PlantWithRecord()
{
    Plant p;
    // StartUp comes first so that its start values cannot replace the record filled in below.
    StartUp(p);
    for (int c = 0; c < kWaveChannels; ++c)
        for (int j = 0; j < kWaveSlots; ++j) {
            WAVESAMPLE& s = p.Wave.WaveRecord[c][j];
            s.Frequency = 50.0;
            // Phases lie 120 degrees apart, and 330 is the same as 30 degrees behind: channel 4
            // gets 120 + 330 = 450, which is 90.
            s.Angle = 120.0 * (c % 3) + (c >= 3 && c < 6 ? 330.0 : 0.0);
            // Slot 10 is the close: 10 x 180 = 1800 samples lie before it.
            if (c < 3) s.Magnitude = j < 10 ? 90.0 : 100.0;
            else if (c < 6) s.Magnitude = 80.0;
            else s.Magnitude = j < 10 ? 0.0 : 1.5;
        }
    // The clock gives the base name 2021-4-16-9-5-3; the milliseconds show up in the pair's time
    // stamps, not in the name.
    p.ClockNow = Clock(2021, 4, 16, 9, 5, 3, 120);
    // RunStep hands a record to its services when it finds this mark.
    p.Wave.WaveRecordComplete = true;
    return p;
}

// The text record's integers, read as its format says: "n," then nine
// samples each followed by a comma.
std::vector<std::vector<long>> TextRecord(const fs::path& file)
{
    std::vector<std::vector<long>> rows;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string f;
        std::getline(fields, f, ',');
        // The comma after the ninth value leaves a lone CR as the last field, which ends the row
        // instead of reaching stol.
        std::vector<long> row;
        while (std::getline(fields, f, ',') && f != "\r") row.push_back(std::stol(f));
        rows.push_back(row);
    }
    return rows;
}

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    // Folders are listed too, by name only; the set makes comparison independent of directory
    // order.
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::string Problems(const ComtradeRecord& r)
{
    std::string text;
    for (const std::string& p : r.Problems) text += p + "\n";
    return text;
}

ComtradeRecord ReadPair(const fs::path& folder, const std::string& base)
{
    return ReadComtrade((folder / (base + ".cfg")).string(), (folder / (base + ".dat")).string());
}

}  // namespace

// Every record the step completes leaves the text file and, beside it, the
// COMTRADE pair of the same base name; a reader of the standard finds no
// fault in it, and its values are the text record's turned into volts and
// amperes.
TEST(Comtrade, EveryRecordOfTheStepHasItsPairBesideItWithTheTextRecordsValues)
{
    TempRoot root;
    Plant p = PlantWithRecord();
    std::vector<WaveFileWrite> writes;
    WaveFileStepServices services(root.Path(), [&](const WaveFileWrite& w) { writes.push_back(w); });
    RunStep(p, services);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_TRUE(writes[0].Ok) << writes[0].Message;
    const fs::path folder = WaveFolder(root.Path());
    // Equality of the whole set also shows that no temporary file stayed behind.
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"2021-4-16-9-5-3.txt", "2021-4-16-9-5-3.cfg",
                                                     "2021-4-16-9-5-3.dat"}));

    const ComtradeRecord r = ReadPair(folder, "2021-4-16-9-5-3");
    // Stop here on a problem: the loops below index rows and channels without checks.
    ASSERT_TRUE(r.Problems.empty()) << Problems(r);
    const auto text = TextRecord(writes[0].Path);
    ASSERT_EQ(text.size(), 3600u);
    ASSERT_EQ(r.Values.size(), 3600u);
    // 100 V becomes a count of 30000 and 1.5 A a count of 9000, both within 16 bits.
    const double perCount[kWaveChannels] = {1 / 300.0, 1 / 300.0, 1 / 300.0, 1 / 300.0, 1 / 300.0,
                                            1 / 300.0, 1 / 6000.0, 1 / 6000.0, 1 / 6000.0};
    for (std::size_t n = 0; n < text.size(); ++n) {
        ASSERT_EQ(text[n].size(), 9u) << n;
        for (int c = 0; c < kWaveChannels; ++c) {
            // The stored counts must match exactly; the scaled value below gets a tolerance.
            ASSERT_EQ(r.Values[n][static_cast<std::size_t>(c)], text[n][static_cast<std::size_t>(c)]) << "sample " << n << " channel " << c;
            ASSERT_NEAR(r.Value(c, n), static_cast<double>(text[n][static_cast<std::size_t>(c)]) * perCount[c], 1e-9) << "sample " << n << " channel " << c;
        }
    }
    // The peaks in volts and amperes are the recorded magnitudes.
    auto peak = [&](int c, std::size_t from, std::size_t to) {
        double m = 0;
        for (std::size_t n = from; n < to; ++n) m = std::max(m, std::fabs(r.Value(c, n)));
        return m;
    };
    // Samples fall every 2 degrees, so a crest is hit exactly and what remains is rounding to a
    // whole count, at most 1/600 V.
    EXPECT_NEAR(peak(0, 0, 1800), 90.0, 0.01);
    EXPECT_NEAR(peak(0, 1800, 3600), 100.0, 0.01);
    EXPECT_NEAR(peak(4, 0, 3600), 80.0, 0.01);
    EXPECT_EQ(peak(6, 0, 1800), 0.0);
    EXPECT_NEAR(peak(8, 1800, 3600), 1.5, 0.001);
}

TEST(Comtrade, ConfigurationAndDataFollowTheStandardsLayout)
{
    auto samples = std::make_unique<WaveSamples>();
    samples->Count = kWavePoints;
    // Channels are offset by 1000 and neighbouring samples by 7, so a swapped channel or a shifted
    // row would show. Channel 0 starts at -32768, the lowest value a sample can hold.
    for (int c = 0; c < kWaveChannels; ++c)
        for (int i = 0; i < kWavePoints; ++i) samples->Samples[c][i] = static_cast<int16_t>((i * 7 + c * 1000) % 65536 - 32768);
    TempRoot root;
    const ComtradeWrite w =
        WriteComtradePair(root.Path(), "rec", Clock(2021, 4, 16, 9, 5, 3, 120), *samples, ComtradeIdentity{"一号实验室", "录波器"});
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(w.Config, root.Path() / "rec.cfg");
    EXPECT_EQ(w.Data, root.Path() / "rec.dat");
    const ComtradeRecord r = ReadComtrade(w.Config.string(), w.Data.string());
    ASSERT_TRUE(r.Problems.empty()) << Problems(r);

    // Lines: identity, counts, nine channel lines, frequency, rates (2),
    // two time stamps, file type, time multiplier.
    EXPECT_EQ(r.ConfigLines, 18u);
    EXPECT_EQ(r.Station, "一号实验室");
    EXPECT_EQ(r.Device, "录波器");
    EXPECT_EQ(r.Total, 9);
    EXPECT_EQ(r.AnalogCount, 9);
    EXPECT_EQ(r.DigitalCount, 0);
    const struct {
        const char* Id;
        const char* Phase;
        const char* Unit;
        double A;
    } channels[kWaveChannels] = {
        {"机端UA", "A", "V", 1 / 300.0},   {"机端UB", "B", "V", 1 / 300.0},   {"机端UC", "C", "V", 1 / 300.0},
        {"系统侧UA", "A", "V", 1 / 300.0}, {"系统侧UB", "B", "V", 1 / 300.0}, {"系统侧UC", "C", "V", 1 / 300.0},
        {"IA", "A", "A", 1 / 6000.0},      {"IB", "B", "A", 1 / 6000.0},      {"IC", "C", "A", 1 / 6000.0},
    };
    ASSERT_EQ(r.Analog.size(), 9u);
    for (int c = 0; c < kWaveChannels; ++c) {
        const auto& a = r.Analog[static_cast<std::size_t>(c)];
        EXPECT_EQ(a.Index, c + 1);
        EXPECT_EQ(a.Id, channels[c].Id);
        EXPECT_EQ(a.Phase, channels[c].Phase);
        EXPECT_EQ(a.Unit, channels[c].Unit);
        // A ratio tests relative error: 1/6000 is so small that a fixed tolerance could hide lost
        // digits.
        EXPECT_NEAR(a.A / channels[c].A, 1.0, 1e-11) << c;
        EXPECT_EQ(a.B, 0.0);
        EXPECT_EQ(a.Skew, 0.0);
        // The limits are those of a 16-bit sample, not the smallest and largest values in this
        // record.
        EXPECT_EQ(a.Min, -32768);
        EXPECT_EQ(a.Max, 32767);
        EXPECT_EQ(a.Ps, "P");
    }
    EXPECT_EQ(r.LineFrequency, 50.0);
    ASSERT_EQ(r.Rates.size(), 1u);
    EXPECT_EQ(r.Rates[0].first, 9000.0);
    EXPECT_EQ(r.Rates[0].second, 3600);
    EXPECT_EQ(r.Start.Text, "16/04/2021,09:05:03.120000");
    EXPECT_EQ(r.Trigger.Text, "16/04/2021,09:05:03.320000");   // the close: 1800 samples on
    EXPECT_EQ(r.FileType, "ASCII");
    EXPECT_EQ(r.TimeMultiplier, 1.0);

    // Data rows: the sample number, its time in microseconds at 9000 per
    // second, the nine samples as stored.
    EXPECT_TRUE(r.DataCrLf);
    ASSERT_EQ(r.Values.size(), 3600u);
    for (std::size_t n = 0; n < r.Values.size(); ++n) {
        // Each time is rounded from n itself. Adding up steps of 111 would drift to 399489 at the
        // last row instead of 399889.
        ASSERT_EQ(r.TimeStamps[n], std::lround(static_cast<double>(n) * 1e6 / 9000.0)) << n;
        for (int c = 0; c < kWaveChannels; ++c) ASSERT_EQ(r.Values[n][static_cast<std::size_t>(c)], samples->Samples[c][n]) << n << " " << c;
    }
    EXPECT_EQ(r.TimeStamps[1], 111);
    EXPECT_EQ(r.TimeStamps[3599], 399889);
}

TEST(Comtrade, TimesCarryIntoTheCalendar)
{
    // Offsets are in microseconds. 23:59:59.900 plus 0.2 s crosses into a new year; the end of
    // February goes to the 29th in 2024 and to 1 March in 2023; 1500 after .999 leaves .000500,
    // finer than the clock's milliseconds.
    const struct {
        DATETIME Clock;
        int64_t Offset;
        const char* Text;
    } cases[] = {
        {Clock(2021, 4, 16, 9, 5, 3, 120), 0, "16/04/2021,09:05:03.120000"},
        {Clock(2021, 12, 31, 23, 59, 59, 900), 200000, "01/01/2022,00:00:00.100000"},
        {Clock(2024, 2, 28, 23, 59, 59, 999), 1000, "29/02/2024,00:00:00.000000"},
        {Clock(2023, 2, 28, 23, 59, 59, 950), 200000, "01/03/2023,00:00:00.150000"},
        {Clock(2021, 4, 16, 9, 59, 59, 999), 1500, "16/04/2021,10:00:00.000500"},
        {Clock(2021, 4, 16, 9, 5, 3, 0), 111, "16/04/2021,09:05:03.000111"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComtradeTimeText(c.Clock, c.Offset), c.Text) << c.Text;
}

TEST(Comtrade, StationAndDeviceComeFromTheInstallationSettings)
{
    // No file, no section and an empty value each give the default, and a key in another section
    // does not count. A byte order mark, CR LF ends and enclosing quotes are dropped. The comma in
    // "A, B" becomes a space, which with the one already there makes two. The lone quote and the
    // backslash in the last case stay as written.
    const struct {
        const char* Ini;
        const char* Station;
        const char* Device;
    } cases[] = {
        {nullptr, "GensetLab", "1QF同期录波"},
        {"[desk]\ncaption=x\n", "GensetLab", "1QF同期录波"},
        {"[comtrade]\nstation = 电力实验室\ndevice=同期录波一号\n", "电力实验室", "同期录波一号"},
        {"\xEF\xBB\xBF[comtrade]\r\nstation=\"A, B\"\r\n", "A  B", "1QF同期录波"},   // a comma would split the line
        {"[comtrade]\nstation=\n[other]\ndevice=elsewhere\n", "GensetLab", "1QF同期录波"},
        {"; note\n[comtrade]\n# note\ndevice = rec\\\"1\n", "GensetLab", "rec\\\"1"},
    };
    for (const auto& c : cases) {
        // A fresh root for each case keeps one case's settings from reaching the next.
        TempRoot root;
        if (c.Ini) WriteBytes(root.Path() / "gensetlab.ini", c.Ini);
        const ComtradeIdentity id = ReadComtradeIdentity(root.Path());
        EXPECT_EQ(id.Station, c.Station) << (c.Ini ? c.Ini : "(no file)");
        EXPECT_EQ(id.Device, c.Device) << (c.Ini ? c.Ini : "(no file)");
    }

    // The names reach the file the step writes.
    TempRoot root;
    WriteBytes(root.Path() / "gensetlab.ini", "[comtrade]\nstation=电力实验室\ndevice=同期录波一号\n");
    Plant p = PlantWithRecord();
    const WaveFileWrite w = WriteWaveRecord(p, root.Path());
    ASSERT_TRUE(w.Ok) << w.Message;
    const ComtradeRecord r = ReadPair(w.Path.parent_path(), w.Path.stem().string());
    EXPECT_EQ(r.Station, "电力实验室");
    EXPECT_EQ(r.Device, "同期录波一号");
}

// A pair is whole or absent: when its configuration file cannot be named,
// its data file goes too and no temporary file stays; the text record is
// kept and the write reports why its pair is missing.
TEST(Comtrade, APairThatCannotBeWrittenLeavesNothingHalfWritten)
{
    TempRoot root;
    const fs::path folder = WaveFolder(root.Path());
    // No file can take the name of an existing folder, so the write fails at the configuration
    // file.
    fs::create_directories(folder / "2021-4-16-9-5-3.cfg");   // a folder in the configuration file's place
    Plant p = PlantWithRecord();
    const WaveFileWrite w = WriteWaveRecord(p, root.Path());
    // Ok covers the text file and the pair together, so it is false although the text was saved
    // and Path names it.
    EXPECT_FALSE(w.Ok);
    EXPECT_EQ(w.Path, folder / "2021-4-16-9-5-3.txt");
    EXPECT_NE(w.Message.find("COMTRADE 文件未写入（文本录波 " + w.Path.string() + " 已保存）"), std::string::npos)
        << w.Message;
    EXPECT_NE(w.Message.find((folder / "2021-4-16-9-5-3.cfg").string()), std::string::npos) << w.Message;
    // The .cfg listed here is the folder made above; the absent .dat shows that no lone data file
    // was left.
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"2021-4-16-9-5-3.txt", "2021-4-16-9-5-3.cfg"}));
    EXPECT_TRUE(fs::is_empty(folder / "2021-4-16-9-5-3.cfg"));
}

TEST(Comtrade, TwoRecordsInOneSecondEachHaveTheirPair)
{
    TempRoot root;
    Plant p = PlantWithRecord();
    ASSERT_TRUE(WriteWaveRecord(p, root.Path()).Ok);
    p.Wave.WaveRecord[0][15].Magnitude = 50.0;
    const WaveFileWrite second = WriteWaveRecord(p, root.Path());
    ASSERT_TRUE(second.Ok) << second.Message;
    // The clock has not moved, so the first name is taken and the second record gets _2.
    EXPECT_EQ(second.Path.filename(), "2021-4-16-9-5-3_2.txt");
    const fs::path folder = WaveFolder(root.Path());
    EXPECT_EQ(FilesIn(folder).size(), 6u);
    const ComtradeRecord first = ReadPair(folder, "2021-4-16-9-5-3");
    const ComtradeRecord again = ReadPair(folder, "2021-4-16-9-5-3_2");
    ASSERT_TRUE(first.Problems.empty() && again.Problems.empty()) << Problems(first) << Problems(again);
    // 15 x 180 starts the slot and 45 samples of 2 degrees make a quarter period.
    const std::size_t n = 15 * 180 + 45;   // a crest of slot 15
    EXPECT_NEAR(std::fabs(first.Value(0, n)), 100.0, 0.05);
    EXPECT_NEAR(std::fabs(again.Value(0, n)), 50.0, 0.05);
}

TEST(Comtrade, TextRecordNamesGiveTheirClock)
{
    // Padded and unpadded numbers are both accepted, and so is the suffix _2, which the writer
    // gives to a second record; _1 and a letter are refused. The date and time must exist, so 30
    // February and hour 24 fail, and five or seven numbers do not make a clock.
    const struct {
        const char* Name;
        bool Record;
        int Hour, Second;
    } cases[] = {
        {"2021-4-16-9-5-3.txt", true, 9, 3},
        {"2021-04-16-09-05-03.txt", true, 9, 3},
        {"2021-4-16-23-59-59_2.txt", true, 23, 59},
        {"2021-4-16-9-5-3_1.txt", false, 0, 0},
        {"2021-4-16-9-5-3_x.txt", false, 0, 0},
        {"2021-2-30-9-5-3.txt", false, 0, 0},
        {"2021-4-16-24-5-3.txt", false, 0, 0},
        {"2021-4-16-9-5.txt", false, 0, 0},
        {"2021-4-16-9-5-3-1.txt", false, 0, 0},
        {"2021-4-16-9-5-3.dat", false, 0, 0},
        {"wave.txt", false, 0, 0},
    };
    for (const auto& c : cases) {
        DATETIME clock;
        EXPECT_EQ(WaveFileNameClock(fs::path("/x") / c.Name, clock), c.Record) << c.Name;
        if (!c.Record) continue;
        EXPECT_EQ(clock.Year, 2021) << c.Name;
        EXPECT_EQ(clock.Month, 4) << c.Name;
        EXPECT_EQ(clock.Day, 16) << c.Name;
        EXPECT_EQ(clock.Hour, c.Hour) << c.Name;
        EXPECT_EQ(clock.Second, c.Second) << c.Name;
    }
}

// An existing text record converts into the same pair the writer gives it,
// its start time taken from its name, or from its modification time.
TEST(Comtrade, TextRecordsExportAsThePairTheWriterGives)
{
    TempRoot root;
    Plant p = PlantWithRecord();
    // The name carries whole seconds. With 120 ms left in the clock the two start times would
    // differ and the byte comparison below would fail.
    p.ClockNow.Millisecond = 0;
    const WaveFileWrite w = WriteWaveRecord(p, root.Path());
    ASSERT_TRUE(w.Ok) << w.Message;
    const fs::path out = root.Path() / "out";
    // The root has no ini file, so the writer used the default names, the same as
    // ComtradeIdentity{} holds.
    const ComtradeWrite e = ExportWaveFileAsComtrade(w.Path, out, ComtradeIdentity{});
    ASSERT_TRUE(e.Ok) << e.Message;
    EXPECT_EQ(e.Config, out / "2021-4-16-9-5-3.cfg");
    const fs::path folder = WaveFolder(root.Path());
    EXPECT_EQ(ReadBytes(e.Config), ReadBytes(folder / "2021-4-16-9-5-3.cfg"));
    EXPECT_EQ(ReadBytes(e.Data), ReadBytes(folder / "2021-4-16-9-5-3.dat"));

    // A file not named as a record: its modification time is the start.
    const fs::path renamed = root.Path() / "my record.txt";
    fs::copy_file(w.Path, renamed);
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    // -1 lets mktime work out daylight saving, so the local hour stays 3.
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(::utime(renamed.c_str(), &times), 0);
    const ComtradeWrite m = ExportWaveFileAsComtrade(renamed, out, ComtradeIdentity{});
    ASSERT_TRUE(m.Ok) << m.Message;
    const ComtradeRecord r = ReadComtrade(m.Config.string(), m.Data.string());
    EXPECT_EQ(r.Start.Text, "02/01/2020,03:04:05.000000");
    // The trigger stays 0.2 s after the start, also when the start comes from the modification
    // time.
    EXPECT_EQ(r.Trigger.Text, "02/01/2020,03:04:05.200000");

    // A file too short to be a record is refused and nothing is written.
    const fs::path shortFile = root.Path() / "short.txt";
    std::string lines;
    // The rows are well formed, so their number is the reason for the refusal.
    for (int n = 1; n <= 199; ++n) lines += std::to_string(n) + ",0,0,0,0,0,0,0,0,0,\r\n";
    WriteBytes(shortFile, lines);
    const ComtradeWrite s = ExportWaveFileAsComtrade(shortFile, out, ComtradeIdentity{});
    EXPECT_FALSE(s.Ok);
    EXPECT_NE(s.Message.find(shortFile.string()), std::string::npos) << s.Message;
    EXPECT_FALSE(fs::exists(out / "short.cfg"));
    EXPECT_FALSE(fs::exists(out / "short.dat"));
}

namespace {

// Code stays -1 when the program could not be started or did not exit by itself, for instance
// after a signal.
struct CliResult {
    int Code = -1;
    std::string Out, Err;
};

// Runs the program to its end with both outputs going to files in scratch. Files, unlike pipes,
// cannot fill up and block the child while the parent waits. The names are reused, so each call
// overwrites the last one's output.
CliResult RunCli(const fs::path& scratch, std::vector<std::string> args)
{
    const fs::path out = scratch / "cli.out", err = scratch / "cli.err";
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // An empty input, so the program cannot wait for the terminal.
    posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), GENSETLAB_CLI);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until the
    // spawn; that is why the program name was put in front first.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    CliResult r;
    const int started = posix_spawn(&pid, GENSETLAB_CLI, &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (started != 0) return r;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.Code = WEXITSTATUS(status);
    r.Out = ReadBytes(out);
    r.Err = ReadBytes(err);
    return r;
}

}  // namespace

TEST(CliWave, ExportWritesThePairAndInfoPrintsEachChannelsPeak)
{
    TempRoot root;
    WriteBytes(root.Path() / "gensetlab.ini", "[comtrade]\nstation=电力实验室\n");
    Plant p = PlantWithRecord();
    const WaveFileWrite w = WriteWaveRecord(p, root.Path());
    ASSERT_TRUE(w.Ok) << w.Message;
    const fs::path out = root.Path() / "export";

    // The data root tells the program where to find the ini file with the station name.
    CliResult r = RunCli(root.Path(), {"--data-root", root.Path().string(), "wave", "export", w.Path.string(), out.string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, (out / "2021-4-16-9-5-3.cfg").string() + "\n" + (out / "2021-4-16-9-5-3.dat").string() + "\n");
    const ComtradeRecord pair = ReadPair(out, "2021-4-16-9-5-3");
    ASSERT_TRUE(pair.Problems.empty()) << Problems(pair);
    EXPECT_EQ(pair.Station, "电力实验室");
    EXPECT_EQ(pair.Values.size(), 3600u);

    // Without OUTDIR the pair goes beside the text file (it is there
    // already from the writer; the export replaces it whole).
    fs::remove(w.Path.parent_path() / "2021-4-16-9-5-3.dat");
    // The data file was just removed, so finding it afterwards shows that the export made it anew.
    r = RunCli(root.Path(), {"wave", "export", w.Path.string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(fs::exists(w.Path.parent_path() / "2021-4-16-9-5-3.dat"));

    r = RunCli(root.Path(), {"wave", "info", w.Path.string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::istringstream lines(r.Out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, w.Path.string());
    std::getline(lines, line);
    EXPECT_EQ(line, "3600 samples per channel, 9000 per second (400.0 ms)");
    // Each channel's largest stored size, and in volts or amperes.
    const auto text = TextRecord(w.Path);
    const char* const names[kWaveChannels] = {"机端UA", "机端UB", "机端UC", "系统侧UA", "系统侧UB", "系统侧UC", "IA", "IB", "IC"};
    for (int c = 0; c < kWaveChannels; ++c) {
        // The expected peak comes from the text record itself: 100 V gives 30000, 80 V gives 24000
        // and 1.5 A gives 9000.
        long peak = 0;
        for (const auto& row : text) peak = std::max(peak, std::labs(row[static_cast<std::size_t>(c)]));
        char expected[96];
        std::snprintf(expected, sizeof expected, "%s\tpeak %ld\t%.3f %s", names[c], peak,
                      c < 6 ? static_cast<double>(peak) / 300.0 : static_cast<double>(peak) / 6000.0, c < 6 ? "V" : "A");
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, expected);
        EXPECT_NEAR(static_cast<double>(peak), c < 3 ? 30000 : c < 6 ? 24000 : 9000, 1) << c;
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;

    // Wrong arguments exit with 2 and a usage text, a file that cannot be opened with 1. In these
    // cases standard output stays empty, so a caller reading paths from it gets none.
    const struct {
        std::vector<std::string> Args;
        int Code;
        const char* Err;
    } failures[] = {
        {{"wave"}, 2, "usage: gensetlab-cli [--data-root DIR] wave export FILE.txt [OUTDIR]\n"},
        {{"wave", "info"}, 2, "usage:"},
        {{"wave", "export", "a", "b", "c"}, 2, "usage:"},
        {{"wave", "info", (root.Path() / "missing.txt").string()}, 1, "无法打开"},
    };
    for (const auto& f : failures) {
        r = RunCli(root.Path(), f.Args);
        EXPECT_EQ(r.Code, f.Code) << f.Args.size();
        EXPECT_NE(r.Err.find(f.Err), std::string::npos) << r.Err;
        EXPECT_TRUE(r.Out.empty()) << r.Out;
    }
}
