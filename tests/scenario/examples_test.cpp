#include <gtest/gtest.h>

#include <iostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

namespace {

std::map<std::string, std::string> ValuesByName(const std::string& lines)
{
    std::map<std::string, std::string> values;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        values[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return values;
}

// What changed between the golden and the state now, one name a line.
std::string Changes(const std::string& golden, const std::string& now)
{
    const auto before = ValuesByName(golden);
    const auto after = ValuesByName(now);
    std::ostringstream text;
    int shown = 0;
    auto note = [&](const std::string& line) {
        if (++shown <= 30) text << "  " << line << '\n';
    };
    for (const auto& [name, value] : before) {
        auto it = after.find(name);
        if (it == after.end()) note(name + ": gone (was " + value + ")");
        else if (it->second != value) note(name + ": " + value + " -> " + it->second);
    }
    for (const auto& [name, value] : after)
        if (!before.contains(name)) note(name + ": new (" + value + ")");
    if (shown > 30) text << "  … and " << shown - 30 << " more\n";
    return text.str();
}

}  // namespace

// Every registry name after typical-run.scn, kept as NAME=VALUE lines in
// tests/scenario/typical-run.digest: a change to the model's arithmetic or
// to its names shows as a diff of that file. After an intended change,
// regenerate the file with
//   GENSETLAB_UPDATE_GOLDEN=1 build/tests/scenario/scenario_tests --gtest_filter=Examples.TypicalRunMatchesTheGolden
// and review the diff before committing it.
TEST(Examples, TypicalRunMatchesTheGolden)
{
    const fs::path golden = fs::path(GENSETLAB_SOURCE_DIR) / "tests" / "scenario" / "typical-run.digest";
    const std::string now = RunTypical();
    if (const char* update = std::getenv("GENSETLAB_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream out(golden, std::ios::binary | std::ios::trunc);
        out << now;
        out.close();
        ASSERT_TRUE(out) << "cannot write " << golden;
        std::cout << "wrote " << golden << '\n';
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing; GENSETLAB_UPDATE_GOLDEN=1 writes it";
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_TRUE(kept.str() == now) << "the state after typical-run.scn differs from " << golden << ":\n"
                                   << Changes(kept.str(), now)
                                   << "(regenerate with GENSETLAB_UPDATE_GOLDEN=1 if the change is intended)";
}
