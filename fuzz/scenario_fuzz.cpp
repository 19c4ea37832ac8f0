// The scenario language on any text: the text runs as a script over a freshly
// started plant, with a bound on the steps it may take. Whatever it holds:
// - the exit code is 0, 1 or 2;
// - a script refused before any line ran (code 2) left the plant as it was
//   and printed nothing, and says why in one message;
// - no run takes more steps than the bound;
// - every message is a line of bounded length (quoted words are cut);
// - the same script over a fresh plant gives the same result again.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "scenario/scenario_runner.h"

namespace {

constexpr uint64_t kStepLimit = 2000;

struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
    std::string Before;  // the plant's registry before the run
    std::string After;   // and after it
    uint64_t Steps = 0;
    std::size_t LinesRun = 0;
};

using Quantities = std::vector<std::pair<std::string, const gl::QuantityRef*>>;

Quantities AllQuantities(gl::ScenarioRunner& r)
{
    Quantities all;
    for (const std::string& name : r.Registry().Names()) all.emplace_back(name, r.Registry().Find(name));
    return all;
}

std::string Digest(const Quantities& quantities)
{
    std::string all;
    for (const auto& [name, q] : quantities) all += name + "=" + gl::FormatQuantity(*q) + "\n";
    return all;
}

Outcome RunOnce(const std::string& script)
{
    gl::Plant plant;
    gl::PrepareScenarioPlant(plant);
    std::ostringstream out, err;
    gl::ScenarioRunner runner(plant, out, err);
    runner.SetStepLimit(kStepLimit);
    // Traces go nowhere: a script from the fuzzer names any file.
    const gl::ScenarioCommand trace = runner.Command("trace");
    FUZZ_CHECK(trace);
    runner.AddCommand("trace", [trace](gl::ScenarioRunner& r, const std::vector<std::string>& a) {
        if (a.size() == 1 && a[0] == "off") return trace(r, a);
        std::vector<std::string> args = a;
        if (!args.empty()) args[0] = "/dev/null";
        return trace(r, args);
    });

    Outcome o;
    const Quantities quantities = AllQuantities(runner);
    o.Before = Digest(quantities);
    std::istringstream in(script);
    o.Code = runner.Run(in, "fuzz.scn");
    o.Out = out.str();
    o.Err = err.str();
    o.After = Digest(quantities);
    o.Steps = runner.StepsRun();
    o.LinesRun = runner.LinesRun();
    return o;
}

// The longest message a line may give: the location, at most two names of
// the registry and three words or values cut to 40 characters (each of at
// most four bytes, with "…" and quotes), and the fixed text around them.
std::size_t LongestMessage()
{
    static const std::size_t longest = [] {
        gl::Plant plant;
        std::ostringstream out, err;
        gl::ScenarioRunner runner(plant, out, err);
        std::size_t name = 0;
        for (const std::string& n : runner.Registry().Names()) name = std::max(name, n.size());
        return 200 + 2 * name + 3 * (4 * 40 + 3 + 2);
    }();
    return longest;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    const Outcome o = RunOnce(script);

    FUZZ_CHECK(o.Code == gl::kScenarioOk || o.Code == gl::kScenarioFailed || o.Code == gl::kScenarioMalformed);
    FUZZ_CHECK(o.Steps <= kStepLimit);
    FUZZ_CHECK(o.Err.empty() || o.Err.back() == '\n');
    const std::vector<std::string> messages = Lines(o.Err);
    for (const std::string& m : messages) {
        FUZZ_CHECK(m.size() <= LongestMessage());
        FUZZ_CHECK(m.starts_with("fuzz.scn:"));
    }

    if (o.LinesRun == 0) {
        // Nothing ran: the plant is as it was and nothing was printed.
        FUZZ_CHECK(o.Before == o.After);
        FUZZ_CHECK(o.Out.empty());
        FUZZ_CHECK(o.Steps == 0);
        FUZZ_CHECK(o.Code != gl::kScenarioFailed);
        // Refused with its reason, or a script without commands.
        FUZZ_CHECK(o.Code == gl::kScenarioMalformed ? messages.size() == 1 : messages.empty());
    }
    if (o.Code == gl::kScenarioOk) {
        for (const std::string& m : messages) FUZZ_CHECK(m.find(" failed: ") == std::string::npos);
    }

    const Outcome again = RunOnce(script);
    FUZZ_CHECK(again.Code == o.Code);
    FUZZ_CHECK(again.Out == o.Out);
    FUZZ_CHECK(again.Err == o.Err);
    FUZZ_CHECK(again.After == o.After);
    return 0;
}
