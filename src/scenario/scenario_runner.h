#pragma once
// The scenario language of gensetlab-cli: one command a line over a Plant,
// used by teachers' scripts, the tests and the benchmarks.

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/plant_state.h"
#include "core/registry.h"
#include "sim/simulation.h"

namespace gl {

// Exit codes of a scenario run.
inline constexpr int kScenarioOk = 0;
inline constexpr int kScenarioFailed = 1;     // an expect or until did not hold
inline constexpr int kScenarioMalformed = 2;  // bad syntax or unknown name

// Thrown by a command's check or run. Code is one of the exit codes above.
struct ScenarioError {
    int Code;
    std::string Message;
};

class ScenarioRunner;

// A command of the language. Check runs for every line before anything
// runs, so a malformed script is refused whole; Run does the work.
struct ScenarioCommand {
    std::function<void(ScenarioRunner&, const std::vector<std::string>& args)> Check;
    std::function<void(ScenarioRunner&, const std::vector<std::string>& args)> Run;
};

class ScenarioRunner {
public:
    ScenarioRunner(Plant& plant, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    // Adds or replaces a command (the store layer adds "settings load" and
    // friends this way).
    void AddCommand(const std::string& name, ScenarioCommand command);

    // Runs a whole script; returns the exit code.
    int Run(std::istream& script, const std::string& scriptName);

    Plant& State() { return plant_; }
    QuantityRegistry& Registry() { return registry_; }
    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    const std::string& Location() const { return currentLocation_; }
    void MarkFailed() { failed_ = true; }

    // Helpers for commands.
    const QuantityRef& Resolve(const std::string& name) const;  // throws code 2
    void Step(uint64_t n);       // runs n simulation steps (traces follow)
    uint64_t StepsRun() const { return steps_; }
    // The services every step of the run gets (the store layer's wave
    // files); without them a step keeps a wave record in memory only.
    void SetStepServices(std::unique_ptr<StepServices> services);

private:
    struct Trace;
    void AddBuiltins();
    void WriteTraceRow();

    Plant& plant_;
    QuantityRegistry registry_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, ScenarioCommand> commands_;
    std::unique_ptr<StepServices> services_;
    std::unique_ptr<Trace> trace_;
    uint64_t steps_ = 0;
    bool failed_ = false;
    std::string currentLocation_;
};

// A Plant as a freshly started program leaves it once its main window exists,
// with the factory settings of the four devices.
void PrepareScenarioPlant(Plant& p);

// Splits a line into words; a word in double quotes may hold spaces. "#"
// outside quotes starts a comment.
std::vector<std::string> SplitScenarioLine(const std::string& line);

}  // namespace gl
