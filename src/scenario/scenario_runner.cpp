#include "scenario/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "sim/factory_settings.h"
#include "sim/quantity_names.h"
#include "sim/simulation.h"
#include "excitation/buttons.h"
#include "governor/buttons.h"
#include "desk/actions.h"
#include "plant/loads.h"
#include "protection/buttons.h"
#include "scenario/screen_commands.h"
#include "synchronizer/buttons.h"
#include "synchronizer/control.h"

namespace gl {

void PrepareScenarioPlant(Plant& p)
{
    p = Plant{};
    ApplyFactorySettings(p);
    StartUp(p);
}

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

namespace {

[[noreturn]] void Malformed(const std::string& message) { throw ScenarioError{kScenarioMalformed, message}; }

uint64_t ParseCount(const std::string& word, const char* what)
{
    uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || ptr != word.data() + word.size())
        Malformed(std::string("'") + word + "' is not a " + what);
    return n;
}

double ParseNumber(const std::string& word)
{
    double v = 0.0;
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (word.empty() || ec != std::errc() || ptr != last) Malformed("'" + word + "' is not a number");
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
    Malformed("'" + word + "' is not a comparison (== != < <= > >= ~)");
}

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

void NeedArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max, const char* usage)
{
    if (args.size() < min || args.size() > max) Malformed(std::string("usage: ") + usage);
}

// A condition NAME OP VALUE on a number or a text quantity.
struct Condition {
    const QuantityRef* Ref;
    Op Operator;
    std::string Expected;
    double Tolerance;
};

Condition ParseCondition(ScenarioRunner& r, const std::vector<std::string>& a, std::size_t at, bool allowTolerance)
{
    Condition c{&r.Resolve(a[at]), ParseOp(a[at + 1]), a[at + 2], 0.0};
    if (c.Ref->Kind == QuantityKind::Text || c.Ref->Kind == QuantityKind::Colour) {
        if (c.Operator != Op::Eq && c.Operator != Op::Ne)
            Malformed("'" + a[at] + "' can only be compared with == or !=");
    } else {
        ParseNumber(c.Expected);
    }
    if (c.Operator == Op::Approx) {
        if (!allowTolerance || a.size() <= at + 3) Malformed("'~' needs a tolerance");
        c.Tolerance = ParseNumber(a[at + 3]);
    }
    return c;
}

bool ConditionHolds(const Condition& c)
{
    if (c.Ref->Kind == QuantityKind::Text || c.Ref->Kind == QuantityKind::Colour) {
        std::string shown = FormatQuantity(*c.Ref);
        std::string expected = c.Expected;
        if (c.Ref->Kind == QuantityKind::Text && !(expected.size() >= 2 && expected.front() == '"'))
            expected = "\"" + expected + "\"";
        return (shown == expected) == (c.Operator == Op::Eq);
    }
    return Holds(c.Operator, *ReadNumber(*c.Ref), ParseNumber(c.Expected), c.Tolerance);
}

}  // namespace

struct ScenarioRunner::Trace {
    std::ofstream File;
    uint64_t Every = 1;
    std::vector<const QuantityRef*> Columns;
};

ScenarioRunner::ScenarioRunner(Plant& plant, std::ostream& out, std::ostream& err)
    : plant_(plant), registry_(BuildRegistry(plant)), out_(out), err_(err), services_(std::make_unique<StepServices>())
{
    AddBuiltins();
    AddScreenCommands(*this);
}

ScenarioRunner::~ScenarioRunner() = default;

void ScenarioRunner::AddCommand(const std::string& name, ScenarioCommand command)
{
    commands_[name] = std::move(command);
}

void ScenarioRunner::SetStepServices(std::unique_ptr<StepServices> services)
{
    services_ = services ? std::move(services) : std::make_unique<StepServices>();
}

const QuantityRef& ScenarioRunner::Resolve(const std::string& name) const
{
    const QuantityRef* q = registry_.Find(name);
    if (!q) Malformed("unknown name '" + name + "'");
    return *q;
}

void ScenarioRunner::Step(uint64_t n)
{
    for (uint64_t i = 0; i < n; ++i) {
        RunStep(plant_, *services_);
        ++steps_;
        if (trace_ && steps_ % trace_->Every == 0) WriteTraceRow();
    }
}

void ScenarioRunner::WriteTraceRow()
{
    trace_->File << steps_;
    for (const QuantityRef* q : trace_->Columns) trace_->File << ',' << FormatQuantity(*q);
    trace_->File << '\n';
}

void ScenarioRunner::AddBuiltins()
{
    AddCommand("set", {
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            NeedArgs(a, 2, 2, "set NAME VALUE");
            const QuantityRef& q = r.Resolve(a[0]);
            if (q.Kind != QuantityKind::Text && q.Kind != QuantityKind::Colour) ParseNumber(a[1]);
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            if (!WriteQuantity(r.Resolve(a[0]), a[1]))
                Malformed("'" + a[1] + "' does not fit '" + a[0] + "'");
        }});

    auto deskCheck = [](DeskActionKind kind) {
        return [kind](ScenarioRunner&, const std::vector<std::string>& a) {
            NeedArgs(a, 1, 1, "click|press|release CONTROL");
            auto c = FindDeskControl(a[0]);
            if (!c) Malformed("unknown control '" + a[0] + "'");
            if (c->Kind != kind)
                Malformed(kind == DeskActionKind::Click ? "'" + a[0] + "' is held: use press and release"
                                                        : "'" + a[0] + "' is not held: use click");
        };
    };
    AddCommand("click", {deskCheck(DeskActionKind::Click), [](ScenarioRunner& r, const std::vector<std::string>& a) {
                             auto c = FindDeskControl(a[0]);
                             c->Click(r.State(), c->Argument);
                         }});
    AddCommand("press", {deskCheck(DeskActionKind::Held), [](ScenarioRunner& r, const std::vector<std::string>& a) {
                             PressHeld(r.State(), FindDeskControl(a[0])->Held);
                         }});
    AddCommand("release", {deskCheck(DeskActionKind::Held), [](ScenarioRunner& r, const std::vector<std::string>& a) {
                               ReleaseHeld(r.State(), FindDeskControl(a[0])->Held);
                           }});

    AddCommand("load", {
        [](ScenarioRunner&, const std::vector<std::string>& a) {
            NeedArgs(a, 0, 8, "load [P1] [P2] [P3] [P4] [Q1] [Q2] [Q3] [Q4]");
            for (const auto& w : a)
                if (w.size() != 2 || (w[0] != 'P' && w[0] != 'Q') || w[1] < '1' || w[1] > '4')
                    Malformed("unknown load step '" + w + "'");
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            Plant& p = r.State();
            for (int i = 0; i < 4; ++i) p.PLoadClosed[i] = p.QLoadClosed[i] = false;
            for (const auto& w : a) (w[0] == 'P' ? p.PLoadClosed : p.QLoadClosed)[w[1] - '1'] = true;
            ApplyLoadSteps(p);
        }});

    AddCommand("system-voltage", {
        [](ScenarioRunner&, const std::vector<std::string>& a) { NeedArgs(a, 1, 1, "system-voltage V"); },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            SystemVoltageEntry e = SystemVoltageEditExit(a[0]);
            if (e.Message == kSystemVoltageNotNumberMessage) Malformed("'" + a[0] + "': " + e.Message);
            if (!e.Message.empty())
                r.err_ << r.currentLocation_ << ": 警告：" << e.Message << "，输入框恢复为 " << e.Text << '\n';
            ApplySystemVoltage(r.State(), e.Text);
        }});

    AddCommand("step", {
        [](ScenarioRunner&, const std::vector<std::string>& a) {
            NeedArgs(a, 0, 1, "step [N]");
            if (!a.empty()) ParseCount(a[0], "step count");
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) { r.Step(a.empty() ? 1 : ParseCount(a[0], "")); }});

    AddCommand("display", {
        [](ScenarioRunner&, const std::vector<std::string>& a) {
            NeedArgs(a, 0, 1, "display [N]");
            if (!a.empty()) ParseCount(a[0], "tick count");
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            const uint64_t n = a.empty() ? 1 : ParseCount(a[0], "");
            for (uint64_t i = 0; i < n; ++i) DisplayTick(r.State(), r.State().ClockNow);
        }});

    AddCommand("until", {
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            if (a.size() != 3 && a.size() != 4 && a.size() != 5 && a.size() != 6)
                Malformed("usage: until NAME OP VALUE [TOL] [max N]");
            ParseCondition(r, a, 0, true);
            const std::size_t rest = (a[1] == "~") ? 4 : 3;
            if (a.size() == rest) return;
            if (a.size() != rest + 2 || a[rest] != "max") Malformed("usage: until NAME OP VALUE [TOL] [max N]");
            ParseCount(a[rest + 1], "step count");
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            const Condition c = ParseCondition(r, a, 0, true);
            const std::size_t rest = (a[1] == "~") ? 4 : 3;
            const uint64_t max = a.size() > rest ? ParseCount(a[rest + 1], "") : 100000;
            uint64_t n = 0;
            while (!ConditionHolds(c)) {
                if (n == max) {
                    throw ScenarioError{kScenarioFailed, "until " + a[0] + " " + a[1] + " " + a[2] +
                                                             " did not hold after " + std::to_string(max) +
                                                             " steps (" + a[0] + "=" + FormatQuantity(*c.Ref) + ")"};
                }
                r.Step(1);
                ++n;
            }
        }});

    AddCommand("print", {
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            NeedArgs(a, 1, 1000, "print NAME...");
            for (const auto& n : a) r.Resolve(n);
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            for (const auto& n : a) r.Out() << n << '=' << FormatQuantity(r.Resolve(n)) << '\n';
        }});

    AddCommand("expect", {
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            NeedArgs(a, 3, 4, "expect NAME OP VALUE [TOL]");
            if (a.size() == 4 && a[1] != "~") Malformed("a tolerance only goes with '~'");
            ParseCondition(r, a, 0, true);
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            const Condition c = ParseCondition(r, a, 0, true);
            if (!ConditionHolds(c)) {
                std::string what = "expect " + a[0] + " " + a[1] + " " + a[2];
                if (a.size() == 4) what += " " + a[3];
                r.err_ << r.currentLocation_ << ": " << what << " failed: " << a[0] << "=" << FormatQuantity(*c.Ref)
                       << '\n';
                r.failed_ = true;
            }
        }});

    AddCommand("trace", {
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            if (a.size() == 1 && a[0] == "off") return;
            if (a.size() < 4 || a[1] != "every") Malformed("usage: trace FILE.csv every K NAME... | trace off");
            if (ParseCount(a[2], "step interval") == 0) Malformed("trace interval must be at least 1");
            for (std::size_t i = 3; i < a.size(); ++i) r.Resolve(a[i]);
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            r.trace_.reset();
            if (a.size() == 1) return;
            auto t = std::make_unique<Trace>();
            t->File.open(a[0], std::ios::out | std::ios::trunc);
            if (!t->File) throw ScenarioError{kScenarioMalformed, "cannot write trace file '" + a[0] + "'"};
            t->Every = ParseCount(a[2], "");
            for (std::size_t i = 3; i < a.size(); ++i) t->Columns.push_back(&r.Resolve(a[i]));
            r.trace_ = std::move(t);
        }});

    AddCommand("settings", {
        [](ScenarioRunner&, const std::vector<std::string>& a) {
            NeedArgs(a, 1, 1, "settings factory|zero");
            if (a[0] != "factory" && a[0] != "zero") Malformed("unknown settings action '" + a[0] + "'");
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            if (a[0] == "factory") ApplyFactorySettings(r.State());
            else ApplyZeroSettings(r.State());
        }});

    struct Device {
        const char* Name;
        bool (*Exists)(int);
        void (*Press)(Plant&, int);
        void (*Release)(Plant&, int);
    };
    static const Device kDevices[] = {
        {"governor", TsButtonExists, TsButtonAction, TsReleaseAction},
        {"excitation", LcButtonExists, LcButtonAction, LcReleaseAction},
        {"synchronizer", TqButtonExists, TqButtonAction, TqReleaseAction},
        {"protection", BhButtonExists, BhButtonAction, BhReleaseAction},
    };
    auto findDevice = [](const std::string& name) -> const Device& {
        for (const Device& d : kDevices)
            if (name == d.Name) return d;
        Malformed("unknown device '" + name + "' (governor, excitation, synchronizer, protection)");
    };
    auto screenCheck = [findDevice](ScenarioRunner&, const std::vector<std::string>& a) {
        NeedArgs(a, 2, 2, "screen|screen-release DEVICE ID");
        const Device& d = findDevice(a[0]);
        const uint64_t id = ParseCount(a[1], "button id");
        if (id > 10000 || !d.Exists(static_cast<int>(id)))
            Malformed("the " + a[0] + " screen has no button '" + a[1] + "'");
    };
    AddCommand("screen", {screenCheck, [findDevice](ScenarioRunner& r, const std::vector<std::string>& a) {
                              findDevice(a[0]).Press(r.State(), static_cast<int>(ParseCount(a[1], "")));
                          }});
    AddCommand("screen-release", {screenCheck, [findDevice](ScenarioRunner& r, const std::vector<std::string>& a) {
                                      findDevice(a[0]).Release(r.State(), static_cast<int>(ParseCount(a[1], "")));
                                  }});

    AddCommand("second", {
        [](ScenarioRunner&, const std::vector<std::string>& a) {
            NeedArgs(a, 0, 1, "second [N]");
            if (!a.empty()) ParseCount(a[0], "count");
        },
        [](ScenarioRunner& r, const std::vector<std::string>& a) {
            const uint64_t n = a.empty() ? 1 : ParseCount(a[0], "");
            for (uint64_t i = 0; i < n; ++i) RotateAlarmText(r.State());
        }});
}

int ScenarioRunner::Run(std::istream& script, const std::string& scriptName)
{
    struct Line {
        int Number;
        std::vector<std::string> Words;
    };
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        ++number;
        auto words = SplitScenarioLine(text);
        if (!words.empty()) lines.push_back({number, std::move(words)});
    }

    auto location = [&](int n) { return scriptName + ":" + std::to_string(n); };
    auto argsOf = [](const Line& l) { return std::vector<std::string>(l.Words.begin() + 1, l.Words.end()); };

    for (const Line& l : lines) {
        currentLocation_ = location(l.Number);
        auto it = commands_.find(l.Words[0]);
        if (it == commands_.end()) {
            err_ << currentLocation_ << ": unknown command '" << l.Words[0] << "'\n";
            return kScenarioMalformed;
        }
        try {
            it->second.Check(*this, argsOf(l));
        } catch (const ScenarioError& e) {
            err_ << currentLocation_ << ": " << e.Message << '\n';
            return e.Code;
        }
    }

    for (const Line& l : lines) {
        currentLocation_ = location(l.Number);
        try {
            commands_.at(l.Words[0]).Run(*this, argsOf(l));
        } catch (const ScenarioError& e) {
            err_ << currentLocation_ << ": " << e.Message << '\n';
            trace_.reset();
            return e.Code;
        }
    }
    trace_.reset();
    return failed_ ? kScenarioFailed : kScenarioOk;
}

}  // namespace gl
