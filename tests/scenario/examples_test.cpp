#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario/scenario_runner.h"
#include "sim/quantity_names.h"

using namespace gl;
namespace fs = std::filesystem;

// Every example a teacher can run must pass its own expectations.
TEST(Examples, EveryScriptPasses)
{
    const fs::path folder = fs::path(GENSETLAB_SOURCE_DIR) / "examples";
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".scn") continue;
        ++scripts;
        Plant p;
        PrepareScenarioPlant(p);
        std::ostringstream out, err;
        ScenarioRunner r(p, out, err);
        std::ifstream in(entry.path());
        EXPECT_EQ(r.Run(in, entry.path().filename().string()), kScenarioOk) << err.str();
    }
    EXPECT_GE(scripts, 1);
}

namespace {

std::string Digest(Plant& p)
{
    QuantityRegistry r = BuildRegistry(p);
    std::string all;
    for (const auto& name : r.Names()) all += name + "=" + FormatQuantity(*r.Find(name)) + "\n";
    return all;
}

std::string RunTypical()
{
    Plant p;
    PrepareScenarioPlant(p);
    std::ostringstream out, err;
    ScenarioRunner r(p, out, err);
    std::ifstream in(fs::path(GENSETLAB_SOURCE_DIR) / "examples" / "typical-run.scn");
    EXPECT_EQ(r.Run(in, "typical-run.scn"), kScenarioOk) << err.str();
    return Digest(p);
}

}  // namespace

// The same scenario from a fresh plant gives a bit-identical state.
TEST(Examples, TypicalRunIsDeterministic)
{
    const std::string first = RunTypical();
    const std::string second = RunTypical();
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 1000u);
}
