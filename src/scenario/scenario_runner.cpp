/*
 * Turns a script of one-line commands into work on a Plant. Run makes two passes: ScriptReader
 * delivers lines, SplitScenarioLine cuts them into words, and the command found in commands_
 * checks its arguments and returns a closure; the closures run in script order once the last line
 * has parsed. Parsers resolve names to registry entries up front, while the closures read values
 * through them at run time. Faults travel as ScenarioError, which Run prints with script name and
 * line number and turns into the exit code. Step, DisplayTicks and Seconds charge their counters
 * against the limit before touching the plant.
 */
#include "scenario/scenario_runner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/text_cut.h"
#include "desk/actions.h"
#include "plant/loads.h"
#include "scenario/screen_commands.h"
#include "sim/factory_settings.h"
#include "sim/quantity_names.h"
#include "sim/screen_actions.h"
#include "sim/simulation.h"
#include "synchronizer/control.h"

namespace gl {

// Assigns over the caller's object, so references to it stay valid. The order matters: the
// assignment wipes what was there, so the settings come after it, and StartUp runs last on a plant
// that already holds them.
void PrepareScenarioPlant(Plant& p)
{
    p = Plant{};
    ApplyFactorySettings(p);
    StartUp(p);
}

// Quotes stay part of the word, so later code can tell a quoted text from a bare one: the line set
// N "a b" # x gives the three words set, N and "a b". A quote may open inside a word, and one that
// is not closed takes the rest of the line, "#" included.
std::vector<std::string> SplitScenarioLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false;
    bool haveWord = false;
    for (char c : line) {
        if (inQuotes) {
            word += c;
            if (c == '"') inQuotes = false;
            continue;
        }
        if (c == '#') break;
        // The carriage return counts as a separator, so a script with CRLF line ends gives the
        // same words as one with plain newlines.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (haveWord) words.push_back(word);
            word.clear();
            haveWord = false;
            continue;
        }
        if (c == '"') inQuotes = true;
        word += c;
        haveWord = true;
    }
    if (haveWord) words.push_back(word);
    return words;
}

std::string QuotedWord(std::string_view word) { return "'" + CutText(word) + "'"; }

namespace {

// Folds ASCII letters only and does not depend on the locale; bytes of multi-byte characters pass
// unchanged.
char Folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits (insert, delete, replace, swap of neighbours) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b, bool foldCase)
{
    auto same = [foldCase](char x, char y) { return foldCase ? Folded(x) == Folded(y) : x == y; };
    // Three rows of the distance table are enough: the swap of neighbours looks two rows back, the
    // other edits one. previous starts as the row for an empty a, where reaching j characters of b
    // takes j inserts.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // The last two characters are the same pair crossed over, so one swap on top of the
            // distance before both is a candidate. For "stpe" and "step" this gives 0 + 1 = 1,
            // where two replacements would cost 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // After both swaps previous holds the row just filled and before the one above it. current
        // is left with a stale row, which the next pass overwrites from index 0 on.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

}  // namespace

// Candidates are ranked by distance without regard to case, then by exact distance, so a name that
// also matches in case wins among equals. If both are equal the earlier name in the list stays.
std::string NearestName(std::string_view word, const std::vector<std::string>& known)
{
    // One edit in a short word, up to three in a long one.
    const std::size_t limit = std::clamp<std::size_t>(word.size() / 3, 1, 3);
    const std::string* best = nullptr;
    // Starting one above the limit with an exact distance of 0 makes the first accepted name need
    // a folded distance within the limit: at limit + 1 it is not smaller, and no exact distance is
    // below 0.
    std::size_t bestFolded = limit + 1;
    std::size_t bestExact = 0;
    for (const std::string& name : known) {
        const std::size_t longer = std::max(name.size(), word.size());
        // The difference in length is a lower bound on the edits, so this cheap test spares the
        // table for hopeless names. The word itself is skipped, since suggesting what was typed
        // helps nobody.
        if (longer - std::min(name.size(), word.size()) > limit || name == word) continue;
        const std::size_t folded = EditDistance(word, name, true);
        if (folded > bestFolded) continue;
        const std::size_t exact = EditDistance(word, name, false);
        if (folded < bestFolded || exact < bestExact) {
            best = &name;
            bestFolded = folded;
            bestExact = exact;
        }
    }
    return best ? *best : std::string();
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& known)
{
    const std::string nearest = NearestName(word, known);
    return nearest.empty() ? std::string() : " (did you mean '" + nearest + "'?)";
}

namespace {

using Args = std::vector<std::string>;

// Being noreturn, it can end a function that returns a value, as in ParseOp, without a dummy
// return after it.
[[noreturn]] void Malformed(const std::string& message) { throw ScenarioError{kScenarioMalformed, message}; }

// The whole word must be digits: from_chars takes no sign or leading space for an unsigned type,
// an empty or overflowing word sets ec, and "12x" leaves ptr short of the end. The argument what
// names the expected thing in the message.
uint64_t ParseCount(const std::string& word, const char* what)
{
    uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || ptr != word.data() + word.size()) Malformed(QuotedWord(word) + " is not a " + what);
    return n;
}

double ParseNumber(const std::string& word)
{
    double v = 0.0;
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars does not accept a leading plus, so it is stepped over here. A lone "+" then
    // leaves an empty range, which from_chars reports as an error.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (word.empty() || ec != std::errc() || ptr != last) Malformed(QuotedWord(word) + " is not a number");
    return v;
}

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Approx };

Op ParseOp(const std::string& word)
{
    if (word == "==") return Op::Eq;
    if (word == "!=") return Op::Ne;
    if (word == "<") return Op::Lt;
    if (word == "<=") return Op::Le;
    if (word == ">") return Op::Gt;
    if (word == ">=") return Op::Ge;
    if (word == "~") return Op::Approx;
    Malformed(QuotedWord(word) + " is not a comparison (== != < <= > >= ~)");
}

// Only Approx uses tol, and its bound is inclusive. A NaN on either side makes each comparison
// false except Ne.
bool Holds(Op op, double a, double b, double tol)
{
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    case Op::Approx: return std::fabs(a - b) <= tol;
    }
    return false;
}

void NeedArgs(const Args& args, std::size_t min, std::size_t max, const char* usage)
{
    if (args.size() < min || args.size() > max) Malformed(std::string("usage: ") + usage);
}

// These two kinds are compared through their printed form; the others are read as numbers.
bool IsTextual(const QuantityRef& q) { return q.Kind == QuantityKind::Text || q.Kind == QuantityKind::Colour; }

// A quantity's value as a message shows it: a text cut as a word is.
std::string ShownValue(const QuantityRef& q)
{
    if (q.Kind == QuantityKind::Text) return "\"" + CutText(*static_cast<const std::string*>(q.Pointer)) + "\"";
    return FormatQuantity(q);
}

// A condition NAME OP VALUE on a number or a text quantity.
struct Condition {
    // Points at the registry's entry, so one Condition can be tested again and again and sees the
    // current value each time.
    const QuantityRef* Ref;
    Op Operator;
    std::string Expected;  // texts: as the quantity prints
    double Number;         // numbers
    double Tolerance;
};

// Reads NAME, OP and VALUE from at onwards; the caller must have checked that these three words
// exist. The tolerance is checked here, because only "~" needs it.
Condition ParseCondition(ScenarioRunner& r, const Args& a, std::size_t at)
{
    Condition c{&r.Resolve(a[at]), ParseOp(a[at + 1]), a[at + 2], 0.0, 0.0};
    if (IsTextual(*c.Ref)) {
        if (c.Operator != Op::Eq && c.Operator != Op::Ne)
            Malformed("'" + a[at] + "' can only be compared with == or !=");
        // FormatQuantity prints a text in quotes, so a bare word gets them too: abc and "abc" both
        // become "abc" with quotes. A colour is compared as written.
        if (c.Ref->Kind == QuantityKind::Text && !(c.Expected.size() >= 2 && c.Expected.front() == '"'))
            c.Expected = "\"" + c.Expected + "\"";
    } else {
        c.Number = ParseNumber(c.Expected);
    }
    if (c.Operator == Op::Approx) {
        if (a.size() <= at + 3) Malformed("'~' needs a tolerance");
        c.Tolerance = ParseNumber(a[at + 3]);
    }
    return c;
}

bool ConditionHolds(const Condition& c)
{
    // The outer == flips the result for !=: with unequal texts the left side is false, the
    // operator test is false as well, and false == false holds.
    if (IsTextual(*c.Ref)) return (FormatQuantity(*c.Ref) == c.Expected) == (c.Operator == Op::Eq);
    // Dereferencing is allowed because the textual kinds have already returned above.
    return Holds(c.Operator, *ReadNumber(*c.Ref), c.Number, c.Tolerance);
}

// "step [N]" and the like: N, 1 without it.
uint64_t OptionalCount(const Args& a, const char* usage, const char* what)
{
    NeedArgs(a, 0, 1, usage);
    return a.empty() ? 1 : ParseCount(a[0], what);
}

// The commands of the language, one parse each.

ScenarioAction ParseSet(ScenarioRunner& r, const Args& a)
{
    NeedArgs(a, 2, 2, "set NAME VALUE");
    const QuantityRef& q = r.Resolve(a[0]);
    // Parsed only to refuse a non-number before anything runs; the result is dropped, and the
    // action hands the original word to WriteQuantity.
    if (!IsTextual(q)) ParseNumber(a[1]);
    // q is itself a reference, so capturing it by reference binds to the registry's entry and not
    // to a local that dies with this function. Whether the value fits is only known here, so this
    // line can end a script with code 2 after earlier lines have run.
    return [&q, name = a[0], value = a[1]](ScenarioRunner&) {
        if (!WriteQuantity(q, value)) Malformed(QuotedWord(value) + " does not fit '" + name + "'");
    };
}

// Shared by click, press and release: kind says which sort of control the calling command can
// work, and a control of the other sort is refused with a hint at the right command.
DeskControl ParseDeskControl(ScenarioRunner& r, const Args& a, DeskActionKind kind)
{
    NeedArgs(a, 1, 1, "click|press|release CONTROL");
    const std::optional<DeskControl> c = FindDeskControl(a[0]);
    if (!c) {
        // Every control has its colour in the registry as Desk.CONTROL.
        std::vector<std::string> controls;
        // The list of suggestions is built only on this failing path. The 5 is the length of
        // "Desk.", and registry names under that prefix that are not controls are filtered out by
        // FindDeskControl.
        for (const std::string& name : r.Registry().Names())
            if (name.starts_with("Desk.") && FindDeskControl(std::string_view(name).substr(5)))
                controls.push_back(name.substr(5));
        Malformed("unknown control " + QuotedWord(a[0]) + DidYouMean(a[0], controls));
    }
    if (c->Kind != kind)
        Malformed(kind == DeskActionKind::Click ? "'" + a[0] + "' is held: use press and release"
                                                : "'" + a[0] + "' is not held: use click");
    return *c;
}

ScenarioAction ParseClick(ScenarioRunner& r, const Args& a)
{
    const DeskControl c = ParseDeskControl(r, a, DeskActionKind::Click);
    return [c](ScenarioRunner& run) { c.Click(run.State(), c.Argument); };
}

ScenarioAction ParsePress(ScenarioRunner& r, const Args& a)
{
    const HeldControl held = ParseDeskControl(r, a, DeskActionKind::Held).Held;
    return [held](ScenarioRunner& run) { PressHeld(run.State(), held); };
}

ScenarioAction ParseRelease(ScenarioRunner& r, const Args& a)
{
    const HeldControl held = ParseDeskControl(r, a, DeskActionKind::Held).Held;
    return [held](ScenarioRunner& run) { ReleaseHeld(run.State(), held); };
}

// The line states the complete load, not a change to it. "load P1 P3" closes those two and opens
// the other six, and "load" alone opens all eight. Naming a step twice has no further effect.
ScenarioAction ParseLoad(ScenarioRunner&, const Args& a)
{
    NeedArgs(a, 0, 8, "load [P1] [P2] [P3] [P4] [Q1] [Q2] [Q3] [Q4]");
    std::array<bool, 4> resistive{}, inductive{};
    for (const auto& w : a) {
        // The length is tested first, so w[0] and w[1] exist when they are read. The digit range 1
        // to 4 keeps the index w[1] - '1' within 0 to 3.
        if (w.size() != 2 || (w[0] != 'P' && w[0] != 'Q') || w[1] < '1' || w[1] > '4')
            Malformed("unknown load step " + QuotedWord(w));
        (w[0] == 'P' ? resistive : inductive)[static_cast<std::size_t>(w[1] - '1')] = true;
    }
    return [resistive, inductive](ScenarioRunner& r) {
        Plant& p = r.State();
        for (std::size_t i = 0; i < 4; ++i) {
            p.PLoadClosed[i] = resistive[i];
            p.QLoadClosed[i] = inductive[i];
        }
        // Called once after all eight flags are set, so that it does not work on a mix of old and
        // new steps.
        ApplyLoadSteps(p);
    };
}

ScenarioAction ParseSystemVoltage(ScenarioRunner&, const Args& a)
{
    NeedArgs(a, 1, 1, "system-voltage V");
    // The entry is judged when the line runs, as the dialog does.
    return [entry = SystemVoltageEditExit(a[0]), word = a[0]](ScenarioRunner& r) {
        // Three outcomes: text that is no number ends the script with code 2, any other message is
        // only a warning and the run goes on with the restored entry.Text, and an empty message
        // applies the entry silently.
        if (entry.Message == kSystemVoltageNotNumberMessage) Malformed(QuotedWord(word) + ": " + entry.Message);
        if (!entry.Message.empty())
            r.Err() << r.Location() << ": 警告：" << entry.Message << "，输入框恢复为 " << entry.Text << '\n';
        ApplySystemVoltage(r.State(), entry.Text);
    };
}

ScenarioAction ParseStep(ScenarioRunner&, const Args& a)
{
    return [n = OptionalCount(a, "step [N]", "step count")](ScenarioRunner& r) { r.Step(n); };
}

ScenarioAction ParseDisplay(ScenarioRunner&, const Args& a)
{
    return [n = OptionalCount(a, "display [N]", "tick count")](ScenarioRunner& r) { r.DisplayTicks(n); };
}

ScenarioAction ParseSecond(ScenarioRunner&, const Args& a)
{
    return [n = OptionalCount(a, "second [N]", "count")](ScenarioRunner& r) { r.Seconds(n); };
}

ScenarioAction ParseUntil(ScenarioRunner& r, const Args& a)
{
    if (a.size() < 3 || a.size() > 6) Malformed("usage: until NAME OP VALUE [TOL] [max N]");
    const Condition c = ParseCondition(r, a, 0);
    // The number of words before an optional "max N": NAME OP VALUE makes 3, and "~" adds its
    // tolerance. "until X > 5 max 200" has 5 = 3 + 2 words, "until X ~ 5 0.1 max 200" has 6 = 4 +
    // 2.
    const std::size_t rest = (a[1] == "~") ? 4 : 3;
    uint64_t max = 100000;
    if (a.size() != rest) {
        if (a.size() != rest + 2 || a[rest] != "max") Malformed("usage: until NAME OP VALUE [TOL] [max N]");
        max = ParseCount(a[rest + 1], "step count");
    }
    return [c, max, name = a[0], what = a[0] + " " + a[1] + " " + CutText(a[2])](ScenarioRunner& run) {
        // The condition is tested before each step, so a line whose condition already holds runs
        // no step. With max 2 it is tested up to three times, the last after the second step; max
        // 0 is a pure test that stops the script when it fails.
        for (uint64_t n = 0; !ConditionHolds(c); ++n) {
            if (n == max) {
                throw ScenarioError{kScenarioFailed, "until " + what + " did not hold after " + std::to_string(max) +
                                                         " steps (" + name + "=" + ShownValue(*c.Ref) + ")"};
            }
            // Going through Step one at a time keeps the trace rows and the step limit working as
            // they do for a "step" line.
            run.Step(1);
        }
    };
}

ScenarioAction ParsePrint(ScenarioRunner& r, const Args& a)
{
    NeedArgs(a, 1, SIZE_MAX, "print NAME...");
    std::vector<std::pair<std::string, const QuantityRef*>> printed;
    // Resolving each name at parse time refuses the script for an unknown one. The name is kept as
    // typed for the output.
    for (const auto& n : a) printed.emplace_back(n, &r.Resolve(n));
    return [printed](ScenarioRunner& run) {
        for (const auto& [name, q] : printed) run.Out() << name << '=' << FormatQuantity(*q) << '\n';
    };
}

ScenarioAction ParseExpect(ScenarioRunner& r, const Args& a)
{
    NeedArgs(a, 3, 4, "expect NAME OP VALUE [TOL]");
    if (a.size() == 4 && a[1] != "~") Malformed("a tolerance only goes with '~'");
    const Condition c = ParseCondition(r, a, 0);
    std::string what = "expect " + a[0] + " " + a[1] + " " + CutText(a[2]);
    if (a.size() == 4) what += " " + CutText(a[3]);
    // Unlike until, a failed expect does not throw: it reports, marks the run as failed and lets
    // later lines run, so one run can show several failures. The exit code follows at the end of
    // Run.
    return [c, what, name = a[0]](ScenarioRunner& run) {
        if (ConditionHolds(c)) return;
        run.Err() << run.Location() << ": " << what << " failed: " << name << "=" << ShownValue(*c.Ref) << '\n';
        run.MarkFailed();
    };
}

ScenarioAction ParseTrace(ScenarioRunner& r, const Args& a)
{
    if (a.size() == 1 && a[0] == "off") return [](ScenarioRunner& run) { run.StopTrace(); };
    if (a.size() < 4 || a[1] != "every") Malformed("usage: trace FILE.csv every K NAME... | trace off");
    const uint64_t every = ParseCount(a[2], "step interval");
    // Step takes the step count modulo this interval, so 0 would divide by zero.
    if (every == 0) Malformed("trace interval must be at least 1");
    std::vector<const QuantityRef*> columns;
    for (std::size_t i = 3; i < a.size(); ++i) columns.push_back(&r.Resolve(a[i]));
    // The file is opened when the line runs, so a script refused during parsing does not truncate
    // an existing one.
    return [file = a[0], every, columns](ScenarioRunner& run) { run.StartTrace(file, every, columns); };
}

// "settings factory|zero"; the store layer replaces it by one that also
// loads and saves the settings stores.
ScenarioAction ParseSettings(ScenarioRunner&, const Args& a)
{
    NeedArgs(a, 1, 1, "settings factory|zero");
    if (a[0] == "factory") return [](ScenarioRunner& r) { ApplyFactorySettings(r.State()); };
    if (a[0] == "zero") return [](ScenarioRunner& r) { ApplyZeroSettings(r.State()); };
    Malformed("unknown settings action " + QuotedWord(a[0]));
}

// "screen|screen-release DEVICE ID": the device and the button id.
std::pair<Device, int> ParseScreenButton(const Args& a)
{
    NeedArgs(a, 2, 2, "screen|screen-release DEVICE ID");
    const std::optional<Device> device = FindDevice(a[0]);
    if (!device)
        Malformed("unknown device " + QuotedWord(a[0]) + " (governor, excitation, synchronizer, protection)");
    const uint64_t id = ParseCount(a[1], "button id");
    // The bound is tested before the cast, so a huge 64-bit count cannot wrap into a valid int id.
    if (id > 10000 || !ScreenButtonExists(*device, static_cast<int>(id)))
        Malformed("the " + a[0] + " screen has no button " + QuotedWord(a[1]));
    return {*device, static_cast<int>(id)};
}

ScenarioAction ParseScreen(ScenarioRunner&, const Args& a)
{
    return [button = ParseScreenButton(a)](ScenarioRunner& r) { PressScreenButton(r.State(), button.first, button.second); };
}

ScenarioAction ParseScreenRelease(ScenarioRunner&, const Args& a)
{
    return [button = ParseScreenButton(a)](ScenarioRunner& r) {
        ReleaseScreenButton(r.State(), button.first, button.second);
    };
}

struct Builtin {
    const char* Name;
    ScenarioAction (*Parse)(ScenarioRunner&, const Args&);
};

// Order does not matter here, as the entries go into a map by name.
constexpr Builtin kBuiltins[] = {
    {"set", ParseSet},
    {"click", ParseClick},
    {"press", ParsePress},
    {"release", ParseRelease},
    {"load", ParseLoad},
    {"system-voltage", ParseSystemVoltage},
    {"step", ParseStep},
    {"display", ParseDisplay},
    {"second", ParseSecond},
    {"until", ParseUntil},
    {"print", ParsePrint},
    {"expect", ParseExpect},
    {"trace", ParseTrace},
    {"settings", ParseSettings},
    {"screen", ParseScreen},
    {"screen-release", ParseScreenRelease},
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Held by pointer so that an open file and its columns exist only while a trace runs; resetting
// the pointer destroys the stream, which flushes and closes the file.
struct ScenarioRunner::Trace {
    std::ofstream File;
    uint64_t Every = 1;
    std::vector<const QuantityRef*> Columns;
};

// The runner keeps references to the plant and both streams, so they must outlive it. services_
// starts as a default object and is never null, which Step relies on.
ScenarioRunner::ScenarioRunner(Plant& plant, std::ostream& out, std::ostream& err)
    : plant_(plant), registry_(BuildRegistry(plant)), out_(out), err_(err), services_(std::make_unique<StepServices>())
{
    AddBuiltins();
    AddScreenCommands(*this);
}

// Defined here because the unique_ptr to Trace needs the complete type, which the header only
// declares.
ScenarioRunner::~ScenarioRunner() = default;

void ScenarioRunner::AddBuiltins()
{
    for (const Builtin& b : kBuiltins) AddCommand(b.Name, b.Parse);
}

void ScenarioRunner::AddCommand(const std::string& name, ScenarioCommand command)
{
    commands_[name] = std::move(command);
}

void ScenarioRunner::SetStepServices(std::unique_ptr<StepServices> services)
{
    // Null means back to the default services, so that services_ can always be dereferenced.
    services_ = services ? std::move(services) : std::make_unique<StepServices>();
}

const QuantityRef& ScenarioRunner::Resolve(const std::string& name) const
{
    const QuantityRef* q = registry_.Find(name);
    if (!q) Malformed("unknown name " + QuotedWord(name) + DidYouMean(name, registry_.Names()));
    return *q;
}

// Charges n units to done or throws and leaves done as it was. The three counters are separate,
// each with the full limit.
void ScenarioRunner::Spend(uint64_t& done, uint64_t n, const char* what) const
{
    // Testing n first keeps stepLimit_ - n from wrapping below zero, and the subtraction avoids an
    // overflow in done + n. With limit 100, done 90 and n 20, 90 > 80 refuses the line.
    if (n > stepLimit_ || done > stepLimit_ - n)
        throw ScenarioError{kScenarioFailed, "the script would run more than " + std::to_string(stepLimit_) + " " +
                                                 what + ", the limit of this run"};
    done += n;
}

void ScenarioRunner::DisplayTicks(uint64_t n)
{
    Spend(displayTicks_, n, "display ticks");
    for (uint64_t i = 0; i < n; ++i) DisplayTick(plant_, plant_.ClockNow);
}

void ScenarioRunner::Seconds(uint64_t n)
{
    Spend(seconds_, n, "seconds");
    for (uint64_t i = 0; i < n; ++i) RotateAlarmText(plant_);
}

void ScenarioRunner::Step(uint64_t n)
{
    // The limit is checked on a copy, because steps_ must count only completed steps: trace rows
    // print it, and it has to be right if a step throws midway.
    uint64_t allowed = steps_;
    Spend(allowed, n, "steps");
    for (uint64_t i = 0; i < n; ++i) {
        RunStep(plant_, *services_);
        ++steps_;
        // The interval counts from the runner's first step, not from the start of the trace. A
        // trace every 10 started after step 25 writes its first row at step 30.
        if (trace_ && steps_ % trace_->Every == 0) WriteTraceRow();
    }
}

void ScenarioRunner::StartTrace(const std::string& file, uint64_t every, std::vector<const QuantityRef*> columns)
{
    // The old trace is closed before the new file is opened, which matters when both name the same
    // file. It also means that a failed open leaves no trace running.
    trace_.reset();
    auto t = std::make_unique<Trace>();
    t->File.open(file, std::ios::out | std::ios::trunc);
    if (!t->File) Malformed("cannot write trace file " + QuotedWord(file));
    t->Every = every;
    t->Columns = std::move(columns);
    trace_ = std::move(t);
}

void ScenarioRunner::StopTrace() { trace_.reset(); }

// Needs an open trace, which Step has checked. The first column is the step count, then the values
// in the order of the trace line.
void ScenarioRunner::WriteTraceRow()
{
    trace_->File << steps_;
    for (const QuantityRef* q : trace_->Columns) trace_->File << ',' << FormatQuantity(*q);
    trace_->File << '\n';
}

ScenarioCommand ScenarioRunner::Command(const std::string& name) const
{
    const auto it = commands_.find(name);
    return it == commands_.end() ? ScenarioCommand() : it->second;
}

namespace {

// A script read line by line within the limits of a run, a block at a time;
// the reading stops within a block of the first line that goes over them.
class ScriptReader {
public:
    enum class Status { Line, End, LineTooLong, ScriptTooLong, Failed };

    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next line without its newline.
    Status Next(std::string& line)
    {
        line.clear();
        if (ended_) return Status::End;
        ++number_;
        // took turns true once a pass has appended bytes without finding a newline. It tells a
        // last line that lacks its newline, still delivered as a line, from a real end with
        // nothing left.
        for (bool took = false;; took = true) {
            if (next_ == filled_) {
                const Status fill = Fill();
                if (fill == Status::Failed) return fill;
                if (fill == Status::End) {
                    ended_ = true;
                    return took ? Status::Line : Status::End;
                }
            }
            const char* first = block_ + next_;
            const char* newline = static_cast<const char*>(std::memchr(first, '\n', filled_ - next_));
            const std::size_t piece = newline ? static_cast<std::size_t>(newline - first) : filled_ - next_;
            // Tested before the append, so line never grows past the limit. The newline does not
            // count here but does count towards the script's total below.
            if (line.size() + piece > kScenarioMaxLineBytes) return Status::LineTooLong;
            line.append(first, piece);
            next_ += piece + (newline ? 1 : 0);
            bytes_ += piece + (newline ? 1 : 0);
            if (bytes_ > kScenarioMaxScriptBytes) return Status::ScriptTooLong;
            if (newline) return Status::Line;
        }
    }

    // The line Next read last, counted from 1.
    int Number() const { return number_; }

    // Why the reading failed, as far as the stream told.
    const std::string& Reason() const { return reason_; }

private:
    // Refills block_ once it is used up. Status::Line here means that bytes arrived, not that a
    // line is complete.
    Status Fill()
    {
        next_ = filled_ = 0;
        // Reads the buffer directly: the stream's own read functions would catch an exception from
        // it and leave only badbit, losing the reason.
        std::streambuf* buffer = in_.rdbuf();
        if (!buffer) return Status::End;
        try {
            // What the stream holds already, so that the lines before a
            // failing read are counted; else whatever the next read gives.
            std::streamsize available = buffer->in_avail();
            // A result of 0 or less does not mean the end. sgetc then makes the buffer fetch more
            // without consuming anything, after which in_avail tells how much came; at least the
            // one character seen is there.
            if (available <= 0) {
                if (std::char_traits<char>::eq_int_type(buffer->sgetc(), std::char_traits<char>::eof())) available = 0;
                else available = std::max<std::streamsize>(buffer->in_avail(), 1);
            }
            available = std::min<std::streamsize>(available, sizeof block_);
            filled_ = available > 0 ? static_cast<std::size_t>(buffer->sgetn(block_, available)) : 0;
        } catch (const std::exception& e) {
            reason_ = e.what();
            return Failed();
        } catch (...) {
            return Failed();
        }
        if (filled_ > 0) return Status::Line;
        SetState(std::ios::eofbit);
        return Status::End;
    }

    Status Failed()
    {
        SetState(std::ios::badbit);
        return Status::Failed;
    }

    void SetState(std::ios::iostate state)
    {
        // setstate throws if the caller enabled exceptions on the stream. That is swallowed, since
        // the result already reaches the caller as a Status.
        try {
            in_.setstate(state);
        } catch (...) {
        }
    }

    std::istream& in_;
    char block_[8192];
    std::size_t next_ = 0;    // the first byte of block_ not handed out
    std::size_t filled_ = 0;  // the bytes in block_
    bool ended_ = false;
    int number_ = 0;
    std::size_t bytes_ = 0;
    std::string reason_;
};

}  // namespace

int ScenarioRunner::Run(std::istream& script, const std::string& scriptName)
{
    auto location = [&](int n) { return scriptName + ":" + std::to_string(n); };

    // Every line is read and parsed before the first one runs.
    struct Bound {
        int Line;
        ScenarioAction Action;
    };
    std::deque<Bound> actions;
    ScriptReader reader(script);
    std::string text;
    for (;;) {
        const ScriptReader::Status status = reader.Next(text);
        if (status == ScriptReader::Status::End) break;
        const int number = reader.Number();
        if (status != ScriptReader::Status::Line) {
            err_ << location(number) << ": ";
            if (status == ScriptReader::Status::LineTooLong)
                err_ << "line longer than " << kScenarioMaxLineBytes << " bytes";
            else if (status == ScriptReader::Status::ScriptTooLong)
                err_ << "script longer than " << kScenarioMaxScriptBytes << " bytes";
            else if (reader.Reason().empty())
                err_ << "read error";
            else
                err_ << "read error (" << reader.Reason() << ")";
            err_ << "; nothing was run\n";
            return kScenarioMalformed;
        }
        if (number == 1 && text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
        std::vector<std::string> words = SplitScenarioLine(text);
        if (words.empty()) continue;

        // Set before the parse, so that an error from the command is reported at this line; blank
        // and comment lines leave it alone.
        currentLocation_ = location(number);
        const std::string& name = words[0];
        try {
            auto it = commands_.find(name);
            if (it == commands_.end()) {
                std::vector<std::string> known;
                for (const auto& [command, parse] : commands_) known.push_back(command);
                Malformed("unknown command " + QuotedWord(name) + DidYouMean(name, known));
            }
            // Calls the command's parser now, with the command word removed, and stores the action
            // it returns under its line number for the second pass.
            actions.push_back({number, it->second(*this, std::vector<std::string>(words.begin() + 1, words.end()))});
        } catch (const ScenarioError& e) {
            err_ << currentLocation_ << ": " << e.Message << '\n';
            return e.Code;
        }
    }

    // The actions share the runner's state, so they run strictly in script order, and the first
    // ScenarioError ends the run. Location is set again per line because actions print it in their
    // own messages.
    for (const Bound& bound : actions) {
        currentLocation_ = location(bound.Line);
        // Counted before the action, so a line that fails is included.
        ++linesRun_;
        try {
            bound.Action(*this);
        } catch (const ScenarioError& e) {
            err_ << currentLocation_ << ": " << e.Message << '\n';
            trace_.reset();
            return e.Code;
        }
    }
    // Closes the trace file as the error path does, so a trace does not outlast the script that
    // started it.
    trace_.reset();
    return failed_ ? kScenarioFailed : kScenarioOk;
}

}  // namespace gl
