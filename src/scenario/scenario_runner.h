#pragma once
// The scenario language of gensetlab-cli: one command a line over a Plant,
// used by teachers' scripts, the tests and the benchmarks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/plant_state.h"
#include "core/registry.h"
#include "sim/simulation.h"

namespace gl {

// Exit codes of a scenario run.
inline constexpr int kScenarioOk = 0;
inline constexpr int kScenarioFailed = 1;     // an expect or until did not hold
inline constexpr int kScenarioMalformed = 2;  // bad syntax or unknown name

// The longest line and the longest script a run reads.
inline constexpr std::size_t kScenarioMaxLineBytes = 64 * 1024;
inline constexpr std::size_t kScenarioMaxScriptBytes = 64 * 1024 * 1024;

// Thrown by a command's parse or action. Code is one of the exit codes above.
struct ScenarioError {
    int Code;
    std::string Message;
};

class ScenarioRunner;

// The work of one line, bound to the line's arguments when it was parsed.
using ScenarioAction = std::function<void(ScenarioRunner&)>;

// A command of the language: parses one line's arguments once, throwing a
// ScenarioError when they are malformed, and returns the line's action.
// Every line of a script is parsed before any action runs, so a malformed
// script is refused whole.
using ScenarioCommand = std::function<ScenarioAction(ScenarioRunner&, const std::vector<std::string>& args)>;

class ScenarioRunner {
public:
    ScenarioRunner(Plant& plant, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    // Adds or replaces a command (the store layer adds "settings load" and
    // friends this way).
    void AddCommand(const std::string& name, ScenarioCommand command);
    // The command of that name, or an empty function.
    ScenarioCommand Command(const std::string& name) const;

    // Runs a whole script; returns the exit code. A UTF-8 byte-order mark
    // at its start is skipped. A script that cannot be read to its end, or
    // with a line longer than kScenarioMaxLineBytes, or longer in all than
    // kScenarioMaxScriptBytes, runs nothing (code 2); the reading stops at
    // that line.
    int Run(std::istream& script, const std::string& scriptName);

    Plant& State() { return plant_; }
    QuantityRegistry& Registry() { return registry_; }
    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    const std::string& Location() const { return currentLocation_; }
    void MarkFailed() { failed_ = true; }

    // Helpers for commands.
    const QuantityRef& Resolve(const std::string& name) const;  // throws code 2
    void Step(uint64_t n);          // runs n simulation steps (traces follow)
    void DisplayTicks(uint64_t n);  // n display ticks at the plant's clock
    void Seconds(uint64_t n);       // n turns of the alarm texts' second
    uint64_t StepsRun() const { return steps_; }
    // Lines whose action has started in this run.
    std::size_t LinesRun() const { return linesRun_; }
    // From now on a CSV row of the columns every `every` steps into `file`
    // (truncated; throws code 2 when it cannot be written); ends any trace
    // before.
    void StartTrace(const std::string& file, uint64_t every, std::vector<const QuantityRef*> columns);
    void StopTrace();
    // The services every step of the run gets (the store layer's wave
    // files); without them a step keeps a wave record in memory only.
    void SetStepServices(std::unique_ptr<StepServices> services);
    // At most n simulation steps, n display ticks and n seconds in all (no
    // limit by default): a line that would go over fails the script (code
    // 1) before doing any of its work.
    void SetStepLimit(uint64_t n) { stepLimit_ = n; }

private:
    struct Trace;
    void AddBuiltins();
    void WriteTraceRow();
    void Spend(uint64_t& done, uint64_t n, const char* what) const;

    Plant& plant_;
    QuantityRegistry registry_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, ScenarioCommand> commands_;
    std::unique_ptr<StepServices> services_;
    std::unique_ptr<Trace> trace_;
    uint64_t steps_ = 0;
    uint64_t stepLimit_ = UINT64_MAX;
    uint64_t displayTicks_ = 0;
    uint64_t seconds_ = 0;
    std::size_t linesRun_ = 0;
    bool failed_ = false;
    std::string currentLocation_;
};

// A Plant as a freshly started program leaves it once its main window exists,
// with the factory settings of the four devices.
void PrepareScenarioPlant(Plant& p);

// Splits a line into words; a word in double quotes may hold spaces. "#"
// outside quotes starts a comment.
std::vector<std::string> SplitScenarioLine(const std::string& line);

// A word of a script as a message shows it, in single quotes: at most 40
// characters, then "…".
std::string QuotedWord(std::string_view word);

// The known name nearest to a mistyped one (by edit distance, letter case
// counting little), or "" when none is reasonably close.
std::string NearestName(std::string_view word, const std::vector<std::string>& known);

// " (did you mean 'NAME'?)" with the nearest known name, or "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& known);

}  // namespace gl
