/*
 * Checks how wave records are formatted, saved, parsed and handed on by a simulation step, against
 * real files in a scratch folder. The fixture fills a set of samples and a fixed clock, so file
 * names and values are known beforehand. Tests write through SaveWaveFile or craft text with
 * Lines, then read it back with ReadWaveFile or ParseWaveFile and compare status, message, count
 * and samples. The later tests drive a whole Plant, and the last one calls the claim-and-rename
 * step directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "store/wave_file.h"

using namespace gl;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, a full set of samples and a clock. Tests may change samples_
// freely, since the fixture is built anew for each one.
class WaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders; the id can be reused, so leftovers are removed first.
        folder_ = fs::temp_directory_path() / ("gensetlab-wave-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Neighbouring channels differ by 1 and neighbouring points by 7, so swapped channels or
        // shifted points show up in a comparison. The values stay between -30000 and 29999, inside
        // 16 bits; channel 0 starts at -30000.
        for (int c = 0; c < kWaveChannels; ++c)
            for (int i = 0; i < kWavePoints; ++i) samples_->Samples[c][i] = static_cast<int16_t>((i * 7 + c) % 60000 - 30000);
        samples_->Count = kWavePoints;
        // One-digit fields show that names carry no zero padding: this clock gives
        // 2021-4-16-9-5-3.
        clock_.Year = 2021; clock_.Month = 4; clock_.Day = 16; clock_.Hour = 9; clock_.Minute = 5; clock_.Second = 3;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Repeats one line n times, each ended by CR LF. The default line is 20 bytes, 22 with its
    // ending, and the length cases below count on that.
    std::string Lines(int n, const char* line = "1,0,0,0,0,0,0,0,0,0,")
    {
        std::string t;
        for (int i = 0; i < n; ++i) t += std::string(line) + "\r\n";
        return t;
    }

    fs::path folder_;
    std::unique_ptr<WaveSamples> samples_ = std::make_unique<WaveSamples>();
    DATETIME clock_;
};

}  // namespace

TEST_F(WaveFileTest, RoundTrip)
{
    const WaveFileWrite w = SaveWaveFile(folder_, clock_, *samples_);
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(w.Path.filename(), "2021-4-16-9-5-3.txt");
    auto back = std::make_unique<WaveSamples>();
    const WaveParse r = ReadWaveFile(w.Path, *back);
    ASSERT_EQ(r.Status, WaveParseStatus::Loaded) << r.Message;
    EXPECT_EQ(back->Count, kWavePoints);
    // Every 97th point is compared, in all channels.
    for (int c = 0; c < kWaveChannels; ++c)
        for (int i = 0; i < kWavePoints; i += 97) EXPECT_EQ(back->Samples[c][i], samples_->Samples[c][i]);
}

TEST_F(WaveFileTest, FormatOfALine)
{
    // Only points below Count are written, so the rest of the filled samples must not appear in
    // the text.
    samples_->Count = 2;
    samples_->Samples[0][0] = -5;
    samples_->Samples[8][1] = 12;
    // Clears what SetUp left in both points, except the two values under test: -5 in the first
    // channel and 12 in the ninth. The expected text thus shows the channel order, line numbers
    // from 1 and the comma after the last sample.
    for (int c = 1; c < 9; ++c) samples_->Samples[c][0] = 0;
    for (int c = 0; c < 8; ++c) samples_->Samples[c][1] = 0;
    EXPECT_EQ(FormatWaveFile(*samples_), "1,-5,0,0,0,0,0,0,0,0,\r\n2,0,0,0,0,0,0,0,0,12,\r\n");
}

TEST_F(WaveFileTest, TwoRecordsInOneSecondKeepBoth)
{
    const WaveFileWrite first = SaveWaveFile(folder_, clock_, *samples_);
    // Marks the second record; the first was saved with -30000 here, so the two files can be told
    // apart when read back.
    samples_->Samples[0][0] = 1234;
    const WaveFileWrite second = SaveWaveFile(folder_, clock_, *samples_);
    ASSERT_TRUE(first.Ok && second.Ok);
    EXPECT_NE(first.Path, second.Path);
    EXPECT_EQ(second.Path.filename(), "2021-4-16-9-5-3_2.txt");
    auto a = std::make_unique<WaveSamples>();
    auto b = std::make_unique<WaveSamples>();
    ASSERT_EQ(ReadWaveFile(first.Path, *a).Status, WaveParseStatus::Loaded);
    ASSERT_EQ(ReadWaveFile(second.Path, *b).Status, WaveParseStatus::Loaded);
    EXPECT_NE(a->Samples[0][0], 1234);
    EXPECT_EQ(b->Samples[0][0], 1234);
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder_)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2) << "no temporary file left behind";
}

TEST_F(WaveFileTest, FolderThatCannotExistFailsWithAMessage)
{
    // A plain file standing where a parent folder is needed stops the folder from being made even
    // for root, whom permissions would not stop.
    std::ofstream(folder_ / "plain-file") << "x";
    const WaveFileWrite w = SaveWaveFile(folder_ / "plain-file" / "录波数据", clock_, *samples_);
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Message.find("无法在 " + (folder_ / "plain-file" / "录波数据").string() + " 中创建文件"), std::string::npos)
        << w.Message;
}

TEST_F(WaveFileTest, ParseLimitsAndRefusals)
{
    struct Case { std::string text; WaveParseStatus status; int count; const char* message; };
    // At least 200 lines are needed and at most 4000 are used; each sample must end with a comma.
    // An empty last line, or a lone CR, still counts as a line. Length is the exception to
    // counting first: 151 lines ending in one of 1025 bytes are malformed, not too short. In the
    // 64 KiB cases, 2978 lines of 22 bytes make 65516, so the next line's 20 bytes of fields end
    // exactly at 65536 and its 1004 further bytes make 1024.
    const Case cases[] = {
        {Lines(199), WaveParseStatus::TooShort, 0, ""},
        {Lines(200), WaveParseStatus::Loaded, 200, ""},
        {Lines(5000), WaveParseStatus::Loaded, 4000, ""},
        {Lines(150) + "151,0,0,x,0,0,0,0,0,0,\r\n" + Lines(100), WaveParseStatus::Malformed, 0, "第 151 行：“x”不是整数"},
        {Lines(150) + "151,0,0,0,0,0,0,0,0,\r\n" + Lines(100), WaveParseStatus::Malformed, 0, "第 151 行：缺少第 9 通道"},
        {Lines(150) + "151,0,0,40000,0,0,0,0,0,0,\r\n" + Lines(100), WaveParseStatus::Malformed, 0, "40000 超出 16 位整数"},
        {Lines(250, "1,0,0,0,0,0,0,0,0,0"), WaveParseStatus::Malformed, 0, "第 1 行：缺少第 9 通道"},
        {Lines(250, "no comma at all"), WaveParseStatus::Malformed, 0, "第 1 行：缺少行号"},
        // The line number is skipped unread, and so is text after the ninth sample.
        {Lines(250, "x,0,0,0,0,0,0,0,0,0,"), WaveParseStatus::Loaded, 250, ""},
        {Lines(250, ",0,0,0,0,0,0,0,0,0,"), WaveParseStatus::Loaded, 250, ""},
        {Lines(250, "1,0,0,0,0,0,0,0,0,0,7,extra"), WaveParseStatus::Loaded, 250, ""},
        // Lines are counted before anything is judged: a short file is ignored
        // whatever its lines hold.
        {Lines(10) + "11,0,0,x,0,0,0,0,0,0,\r\n" + Lines(100), WaveParseStatus::TooShort, 0, ""},
        {Lines(199) + "200,0,0,x,0,0,0,0,0,0,", WaveParseStatus::Malformed, 0, "第 200 行：“x”不是整数"},
        {Lines(199) + "\r\n", WaveParseStatus::Malformed, 0, "第 200 行：缺少行号"},
        {Lines(200) + "\r", WaveParseStatus::Malformed, 0, "第 201 行：缺少行号"},
        {Lines(4000) + "4001,x\r\n", WaveParseStatus::Loaded, 4000, ""},
        {Lines(199, "1,0,0,0,0,0,0,0,0,0,") + "200,0,0,0,0,0,0,0,0,0,", WaveParseStatus::Loaded, 200, ""},
        // The longest line a record may have, and one byte more, across the
        // first 64 KiB of the file.
        {Lines(2978) + "1,0,0,0,0,0,0,0,0,0," + std::string(1004, 'z') + "\r\n" + Lines(10), WaveParseStatus::Loaded,
         2989, ""},
        {Lines(2978) + "1,0,0,0,0,0,0,0,0,0," + std::string(1005, 'z') + "\r\n" + Lines(10),
         WaveParseStatus::Malformed, 0, "第 2979 行：长于 1024 字节"},
        {Lines(150) + std::string(1025, 'z'), WaveParseStatus::Malformed, 0, "第 151 行：长于 1024 字节"},
    };
    for (const Case& c : cases) {
        const fs::path file = folder_ / "case.txt";
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before it is read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        // Both ways in must give the same result for the same bytes.
        for (const bool fromFile : {false, true}) {
            auto out = std::make_unique<WaveSamples>();
            // Marks that a refused or too short text must leave untouched.
            out->Count = 77;
            out->Samples[0][0] = 99;
            const WaveParse r = fromFile ? ReadWaveFile(file, *out) : ParseWaveFile(c.text, *out);
            const char* how = fromFile ? "read from a file" : "parsed from a text";
            EXPECT_EQ(r.Status, c.status) << how << ": " << r.Message;
            // An empty expected message is found in any text, so those rows check no message.
            EXPECT_NE(r.Message.find(c.message), std::string::npos) << how << ": " << r.Message;
            if (c.status == WaveParseStatus::Loaded) {
                EXPECT_EQ(out->Count, c.count) << how;
            } else {
                EXPECT_EQ(out->Count, 77) << how << ": nothing half-loaded";
                EXPECT_EQ(out->Samples[0][0], 99) << how;
            }
        }
    }
}

namespace {

// Bytes this process has read from files so far.
long long BytesReadByThisProcess()
{
    // The rchar count covers bytes returned by read calls, whether or not a disk was touched, so
    // reading a hole counts too. Returns -1 when the file or the entry is missing.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

constexpr long long kJunkBytes = 100LL << 20;

}  // namespace

// A wave file is read as far as the lines it uses and no further: what lies
// beyond the 4000th line, or a line longer than any record's, is never read.
TEST_F(WaveFileTest, ReadingStopsAtTheLinesItUses)
{
    ASSERT_GE(BytesReadByThisProcess(), 0) << "no /proc/self/io here";
    const std::string valid = Lines(4000, "1234,-32768,32767,0,-1,1,-100,100,-32000,32000,");
    struct Case {
        const char* what;
        std::string text;   // the file starts with it; a run of zero bytes follows
        WaveParseStatus status;
        int count;
        std::string message;
    };
    const Case cases[] = {
        {"junk after 4000 lines", valid, WaveParseStatus::Loaded, 4000, ""},
        {"junk after 4000 lines and the start of a next one", valid + "4001,0,", WaveParseStatus::Loaded, 4000, ""},
        {"a junk first line", "", WaveParseStatus::Malformed, 0, "第 1 行：长于 1024 字节"},
        {"a junk line in the middle", valid.substr(0, valid.size() / 2), WaveParseStatus::Malformed, 0,
         "第 2001 行：长于 1024 字节"},
    };
    for (const Case& c : cases) {
        const fs::path file = folder_ / "junk.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        // The added zero bytes hold no line end, so they form one line of 100 MiB, or lengthen the
        // one already begun.
        fs::resize_file(file, c.text.size() + kJunkBytes);  // a hole: costs no disk
        auto out = std::make_unique<WaveSamples>();
        const long long before = BytesReadByThisProcess();
        const WaveParse r = ReadWaveFile(file, *out);
        const long long read = BytesReadByThisProcess() - before;
        EXPECT_EQ(r.Status, c.status) << c.what << ": " << r.Message.substr(0, 100);
        EXPECT_EQ(r.Message, c.message) << c.what;
        if (c.status == WaveParseStatus::Loaded) {
            EXPECT_EQ(out->Count, c.count) << c.what;
        }
        // The 1 MiB allowance leaves room for read-ahead and for reading the counter itself, yet
        // is far below the 100 MiB of junk.
        EXPECT_LT(read, static_cast<long long>(c.text.size()) + (1 << 20)) << c.what;
    }
}

// The text of a refused sample is quoted cut, as words of a script are.
TEST_F(WaveFileTest, MessagesQuoteLongFieldsCut)
{
    // Forty characters are the longest quote given whole; a longer field is cut there and marked
    // with an ellipsis. Forty digits are still refused as no integer, unlike 40000, which is
    // reported as out of range.
    const std::string forty(40, '7');
    struct Case {
        std::string line;
        std::string message;
    };
    // In the last two rows the fields before the ninth take 18 bytes and the ending "1," takes 2,
    // so 1005 zeros make 1025 bytes and 1004 make 1024. The latter loads: leading zeros do not
    // make a number too large.
    const Case cases[] = {
        {"3," + forty + "x" + std::string(500, '8') + ",0,0,0,0,0,0,0,0,", "第 3 行：“" + forty + "…”不是整数"},
        {"3," + forty + ",0,0,0,0,0,0,0,0,", "第 3 行：“" + forty + "”不是整数"},
        {"3,0,0,0,0,0,0,0,0," + std::string(2 << 20, '9') + ",", "第 3 行：长于 1024 字节"},
        {"3,0,0,0,0,0,0,0,0," + std::string(1005, '0') + "1,", "第 3 行：长于 1024 字节"},
        {"3,0,0,0,0,0,0,0,0," + std::string(1004, '0') + "1,", ""},
    };
    for (const Case& c : cases) {
        // Two good lines in front make the tested line the third, and 300 behind it keep the text
        // above the 200-line minimum.
        const std::string text = Lines(2) + c.line + "\r\n" + Lines(300);
        auto out = std::make_unique<WaveSamples>();
        const WaveParse r = ParseWaveFile(text, *out);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.Status, c.message.empty() ? WaveParseStatus::Loaded : WaveParseStatus::Malformed);
    }
}

TEST_F(WaveFileTest, SamplesComeFromTheirFieldsWhateverTheLineNumberSays)
{
    std::string text = "9,1,-2,3,-4,5,-6,7,-8,32767,tail\r\n";
    text += Lines(199, "0,0,0,0,0,0,0,0,0,-32768,");
    auto out = std::make_unique<WaveSamples>();
    for (int c = 0; c < kWaveChannels; ++c) out->Samples[c][300] = 55;   // left from an earlier file
    const WaveParse r = ParseWaveFile(text, *out);
    ASSERT_EQ(r.Status, WaveParseStatus::Loaded) << r.Message;
    EXPECT_EQ(out->Count, 200);
    const int first[kWaveChannels] = {1, -2, 3, -4, 5, -6, 7, -8, 32767};
    for (int c = 0; c < kWaveChannels; ++c) EXPECT_EQ(out->Samples[c][0], first[c]) << c;
    EXPECT_EQ(out->Samples[8][199], -32768);
    // Points past the new count are cleared on a successful load, so nothing of an earlier, longer
    // record remains.
    EXPECT_EQ(out->Samples[0][300], 0);
}

// A record completed by a step is handed to the services once and written
// under the plant's clock; later steps write nothing more.
TEST_F(WaveFileTest, CompletedRecordIsWrittenOnceByTheStep)
{
    Plant p;
    StartUp(p);
    p.ClockNow = clock_;
    std::vector<WaveFileWrite> writes;
    // The callback holds writes by reference, so writes is declared first and outlives the
    // services.
    WaveFileStepServices services(folder_, [&](const WaveFileWrite& w) { writes.push_back(w); });
    RunStep(p, services);
    EXPECT_TRUE(writes.empty());
    p.Wave.WaveRecordComplete = true;
    // The recorder leaves the mark alone on an idle step; the step hands the record on.
    RunStep(p, services);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_TRUE(writes[0].Ok) << writes[0].Message;
    EXPECT_EQ(writes[0].Path, folder_ / "录波数据" / "2021-4-16-9-5-3.txt");
    // Clearing the mark is what keeps the next step from writing the record again.
    EXPECT_FALSE(p.Wave.WaveRecordComplete);
    RunStep(p, services);
    EXPECT_EQ(writes.size(), 1u);
    auto back = std::make_unique<WaveSamples>();
    EXPECT_EQ(ReadWaveFile(writes[0].Path, *back).Status, WaveParseStatus::Loaded);
    EXPECT_EQ(back->Count, 3600);
}

// Before the first display tick the plant's clock reads zero: the file is
// named by the local time, and the plant's clock stays as it was.
TEST_F(WaveFileTest, UnsetClockNamesTheFileByTheLocalTime)
{
    Plant p;
    // Taken before the write; only the year is compared, as the finer fields may move on in
    // between.
    const DATETIME before = LocalTimeNow();
    const WaveFileWrite w = WriteWaveRecord(p, folder_);
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(p.ClockNow.Year, 0);
    // rfind from position 0 matches only at the start of the name.
    EXPECT_EQ(w.Path.filename().string().rfind(std::to_string(before.Year) + "-", 0), 0u) << w.Path;
}

// The naming used where hard links are not available never replaces a record.
TEST_F(WaveFileTest, ClaimAndRenameNeverReplacesARecord)
{
    const fs::path temp = folder_ / ".wave-test";
    const fs::path target = folder_ / "2021-4-16-9-5-3.txt";
    std::ofstream(temp) << "new";
    std::ofstream(target) << "old";
    // Reset so that the EEXIST checked below can only come from this call.
    errno = 0;
    EXPECT_FALSE(ClaimAndRename(temp, target));
    EXPECT_EQ(errno, EEXIST);
    std::ifstream old(target);
    std::string text;
    old >> text;
    EXPECT_EQ(text, "old");

    const fs::path free = folder_ / "2021-4-16-9-5-3_2.txt";
    // The refused attempt left the temporary file in place, so the same file can be claimed under
    // the next free name.
    ASSERT_TRUE(ClaimAndRename(temp, free));
    EXPECT_FALSE(fs::exists(temp));
    std::ifstream moved(free);
    moved >> text;
    EXPECT_EQ(text, "new");
}
