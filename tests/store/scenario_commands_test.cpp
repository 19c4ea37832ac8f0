/*
 * Feeds short scenario scripts to a ScenarioRunner that has the store commands added, then checks
 * the exit code, the two output texts and the files left in a temporary data root. RunScript
 * builds a new plant for each run, so lines of one script share the plant's state, while separate
 * runs share only what is on disk. Several tests use this to damage a store file first and then
 * run a script against it. The scenario is named "t.scn" throughout, so messages can be checked
 * for their "t.scn:line:" prefix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "store/scenario_commands.h"
#include "scenario/scenario_runner.h"
#include "store/data_records.h"
#include "store/installation.h"
#include "store_test_util.h"

using namespace gl;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;

namespace {

struct Outcome {
    int Code;
    std::string Out;
    std::string Err;
};

Outcome RunScript(const std::filesystem::path& root, const std::string& script, bool rootGiven = true)
{
    Plant p;
    // The plant is prepared before the runner starts working on it, and the store commands are
    // added before Run, which has to know them to accept the script.
    PrepareScenarioPlant(p);
    std::ostringstream out, err;
    ScenarioRunner r(p, out, err);
    DataRootOptions options;
    options.DataRoot = root.string();
    // The path and the fact that it was given are separate options, so a test can pass a usable
    // folder and still say that the user did not choose one.
    options.DataRootGiven = rootGiven;
    AddStoreCommands(r, options);
    std::istringstream in(script);
    const int code = r.Run(in, "t.scn");
    return {code, out.str(), err.str()};
}

std::size_t FilesIn(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    std::error_code ec;
    // With an error code the iterator does not throw, so a missing folder counts as 0 entries.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         ++it)
        ++n;
    return n;
}

}  // namespace

TEST(CliStore, SettingsSaveAndLoadThroughTheStoresKeepingFactoryAndZero)
{
    TempRoot root;
    // Kp is saved as 3.5, wiped by zero, set to 2 by factory and comes back as 3.5 from the store.
    // RunMode is saved as 0 on purpose: a stored zero must load as zero and not be taken for a
    // missing value.
    const Outcome o = RunScript(root.Path(),
                                "settings load\n"            // creates the four stores
                                "expect T_TSPARAM.RatedSpeed == 1500\n"
                                "set T_TSPARAM.Kp 3.5\n"
                                "set T_TSPARAM.RunMode 0\n"
                                "settings save\n"
                                "settings zero\n"
                                "expect T_TSPARAM.RatedSpeed == 0\n"
                                "settings factory\n"
                                "expect T_TSPARAM.Kp == 2\n"
                                "settings load\n"
                                "expect T_TSPARAM.Kp == 3.5\n"
                                "expect T_TSPARAM.RunMode == 0\n");
    EXPECT_EQ(o.Code, kScenarioOk) << o.Err;
    // Creating stores is a warning with the script's line number, and the exit code stays Ok.
    EXPECT_NE(o.Err.find("t.scn:1: 警告："), std::string::npos) << o.Err;   // the stores were created
    EXPECT_NE(o.Err.find("调速装置.db 不存在，已按出厂参数新建"), std::string::npos) << o.Err;
    for (const char* f : {"调速装置.db", "励磁装置.db", "同期装置.db", "保护装置.db"})
        EXPECT_TRUE(std::filesystem::exists(DatabaseFolder(root.Path()) / f)) << f;
}

TEST(CliStore, MalformedSettingsAndRecordLinesAreRefusedBeforeAnythingRuns)
{
    TempRoot root;
    for (const char* script : {"record\nsettings reload\n", "record\nsettings\n", "record\nrecord a b\n"}) {
        const Outcome o = RunScript(root.Path(), script);
        EXPECT_EQ(o.Code, kScenarioMalformed) << script;
        EXPECT_NE(o.Err.find("t.scn:2:"), std::string::npos) << o.Err;
    }
    // The missing database file proves that the valid first line did not run.
    EXPECT_FALSE(std::filesystem::exists(DatabaseFolder(root.Path()) / "数据记录.db"));
}

TEST(CliStore, StoreErrorFailsTheScenarioNamingTheLineAndTheFile)
{
    TempRoot root;
    // 2048 bytes of '#' are no SQLite database, so opening the synchronizer's store fails.
    WriteBytes(DatabaseFolder(root.Path()) / "同期装置.db", std::string(2048, '#'));
    Outcome o = RunScript(root.Path(), "step 1\nsettings load\nprint QF1Closed\n");
    EXPECT_EQ(o.Code, kScenarioFailed);
    EXPECT_NE(o.Err.find("t.scn:2: 读取装置参数失败："), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("同期装置.db"), std::string::npos) << o.Err;
    EXPECT_EQ(o.Out, "");   // the scenario stopped at the failing line

    // The damaged file is still there, and saving must fail as well instead of replacing it.
    o = RunScript(root.Path(), "settings save\n");
    EXPECT_EQ(o.Code, kScenarioFailed);

    WriteBytes(DatabaseFolder(root.Path()) / "数据记录.db", std::string(2048, '#'));
    o = RunScript(root.Path(), "record\n");
    EXPECT_EQ(o.Code, kScenarioFailed);
    EXPECT_NE(o.Err.find("t.scn:1: 数据记录失败："), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("数据记录.db"), std::string::npos) << o.Err;
}

TEST(CliStore, RecordAppendsTheOperatingPoint)
{
    TempRoot root;
    // The fractions are chosen to tell truncation from rounding: 1499.6 is recorded as 1499, where
    // rounding would give 1500.
    const Outcome o = RunScript(root.Path(),
                                "set GeneratorSpeed 1499.6\n"
                                "record \"2021-04-16 09:05:03\"\n"
                                "set GeneratorSpeed 750.2\n"
                                "record\n");
    ASSERT_EQ(o.Code, kScenarioOk) << o.Err;
    const DataRecordRead read = ReadDataRecords(root.Path());
    ASSERT_TRUE(read.Ok) << read.Message;
    ASSERT_EQ(read.Rows.size(), 2u);
    EXPECT_EQ(read.Rows[0].GeneratorSpeed, 1499);
    // A time given in the script is stored as written, without milliseconds added.
    EXPECT_EQ(read.Rows[0].TimeStamp, "2021-04-16 09:05:03");
    EXPECT_EQ(read.Rows[1].GeneratorSpeed, 750);
    // 23 characters are a date and time of 19 plus a point and three digits, as in "2024-03-05
    // 09:05:03.120".
    EXPECT_EQ(read.Rows[1].TimeStamp.size(), 23u) << read.Rows[1].TimeStamp;   // the local clock, asked for
}

TEST(CliStore, ClosingOneQfWritesAWaveRecordOnlyWithADataRoot)
{
    const std::string script = "step 12\nclick QF1H\nstep 12\nexpect QF1Closed == 1\n";
    TempRoot given;
    Outcome o = RunScript(given.Path(), script, true);
    ASSERT_EQ(o.Code, kScenarioOk) << o.Err;
    ASSERT_EQ(FilesIn(WaveFolder(given.Path())), 3u);   // the text record and its COMTRADE pair
    std::filesystem::path wave;
    // Directory order is unspecified, so the text record is picked by its extension.
    for (const auto& e : std::filesystem::directory_iterator(WaveFolder(given.Path())))
        if (e.path().extension() == ".txt") wave = e.path();
    EXPECT_NE(wave.filename().string().rfind("0-0-0", 0), 0u) << "named by the local time: " << wave;
    // A lower bound of 36000 bytes, which a file with just a header would miss.
    EXPECT_GE(std::filesystem::file_size(wave), 3600u * 10u) << wave;

    TempRoot notGiven;
    // The same script with a folder that was not marked as given: the breaker still closes, but no
    // wave folder appears.
    o = RunScript(notGiven.Path(), script, false);
    ASSERT_EQ(o.Code, kScenarioOk) << o.Err;
    EXPECT_FALSE(std::filesystem::exists(WaveFolder(notGiven.Path())));
}
