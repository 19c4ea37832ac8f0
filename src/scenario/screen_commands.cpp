/*
 * Adds the three commands that work fields on a device's screen: entering a value, clicking a
 * choice and toggling a plate. Each one parses device and tag, builds the device's screen tables
 * from the present state and has RefuseUnusable reject what can never work. The returned action
 * keeps only the parsed values and acts on the plant when its line runs.
 */
#include "scenario/screen_commands.h"

#include <charconv>
#include <string>
#include <vector>

#include "scenario/scenario_runner.h"
#include "sim/screen_actions.h"

namespace gl {

namespace {

using Args = std::vector<std::string>;

[[noreturn]] void Malformed(const std::string& message) { throw ScenarioError{kScenarioMalformed, message}; }

// These commands have no optional words, so the count must match exactly.
void NeedArgs(const Args& a, std::size_t n, const char* usage)
{
    if (a.size() != n) Malformed(std::string("usage: ") + usage);
}

Device ParseDevice(const std::string& word)
{
    if (auto d = FindDevice(word)) return *d;
    Malformed("unknown device '" + word + "' (governor, excitation, synchronizer, protection)");
}

// Negative tags parse, a leading plus does not. Overflow sets ec and trailing characters leave ptr
// short of last, so both are refused.
int ParseTag(const std::string& word)
{
    int tag = 0;
    const char* last = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), last, tag);
    if (word.empty() || ec != std::errc() || ptr != last) Malformed("'" + word + "' is not a tag");
    return tag;
}

double ParseValue(const std::string& word)
{
    double v = 0.0;
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars takes no leading plus, so "+5" is read from the 5 on.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (word.empty() || ec != std::errc() || ptr != last) Malformed("'" + word + "' is not a number");
    return v;
}

// Refuses a line that names no such field, a field that only shows, or a
// number the keypad cannot enter; the page shown is only known when the
// line runs.
void RefuseUnusable(FieldAction use, const std::string& device, const char* kind, const std::string& tag,
                    const std::string& value = {})
{
    switch (use) {
    case FieldAction::Done:
    // Passes like Done, since an earlier line of the script may bring the page up before this one
    // runs.
    case FieldAction::NotOnPage:
        return;
    // Malformed does not return, so this case and those below need no break.
    case FieldAction::NoSuchField:
        Malformed("the " + device + " screen has no " + kind + " '" + tag + "'");
    case FieldAction::NotEditable:
        Malformed("the " + device + " screen's " + kind + " '" + tag + "' only shows, it takes no " +
                  (std::string(kind) == "value field" ? "number" : "click"));
    case FieldAction::OutOfReach:
        Malformed("'" + value + "' is not a number the keypad can enter");
    }
}

}  // namespace

void AddScreenCommands(ScenarioRunner& runner)
{
    runner.AddCommand("screen-edit", [](ScenarioRunner& r, const Args& a) -> ScenarioAction {
        NeedArgs(a, 3, "screen-edit DEVICE TAG VALUE");
        const Device d = ParseDevice(a[0]);
        const int tag = ParseTag(a[1]);
        const double value = ParseValue(a[2]);
        // The tables serve this check alone and are dropped with the parse; the action names the
        // field by device and tag again.
        ScreenTables tables = BuildScreenTables(r.State(), d);
        RefuseUnusable(ValueEditUse(tables, tag, value), a[0], "value field", a[1], a[2]);
        return [d, tag, value](ScenarioRunner& run) { EditValueField(run.State(), d, tag, value); };
    });

    runner.AddCommand("screen-choice", [](ScenarioRunner& r, const Args& a) -> ScenarioAction {
        NeedArgs(a, 2, "screen-choice DEVICE TAG");
        const Device d = ParseDevice(a[0]);
        const int tag = ParseTag(a[1]);
        ScreenTables tables = BuildScreenTables(r.State(), d);
        // No value is passed for a click, as only the message about an unreachable number uses it.
        RefuseUnusable(ChoiceClickUse(tables, tag), a[0], "choice field", a[1]);
        return [d, tag](ScenarioRunner& run) { ClickChoiceField(run.State(), d, tag); };
    });

    runner.AddCommand("screen-plate", [](ScenarioRunner& r, const Args& a) -> ScenarioAction {
        NeedArgs(a, 2, "screen-plate DEVICE TAG");
        const Device d = ParseDevice(a[0]);
        const int tag = ParseTag(a[1]);
        ScreenTables tables = BuildScreenTables(r.State(), d);
        RefuseUnusable(PictureClickUse(tables, tag), a[0], "plate", a[1]);
        // Toggling depends on the plate's state when the line runs, so repeating the line is not
        // the same as giving it once.
        return [d, tag](ScenarioRunner& run) { TogglePlate(run.State(), d, tag); };
    });
}

}  // namespace gl
