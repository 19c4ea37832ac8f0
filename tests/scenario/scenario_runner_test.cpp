/*
 * Runs short scripts through ScenarioRunner inside the test process and checks the return code,
 * the two output streams and the number of steps done. A run has two stages: the whole script is
 * read and parsed first, and only then do its actions work on the Plant, so a malformed line
 * leaves no trace while a failing one keeps the effects of the lines before it. Code 0 means the
 * script passed, 1 that an expectation or limit failed, and 2 that it was malformed or could not
 * be carried out. Plants are prepared with PrepareScenarioPlant before the runner is built on
 * them, and two stream buffers defined here stand in for failing and endless sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ios>
#include <streambuf>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>

#include "scenario/scenario_runner.h"

using namespace gl;

namespace {

struct Outcome {
    int Code;
    std::string Out;
    std::string Err;
};

// Uses a new Plant for each call, so no state passes from one script to the next. The name "t.scn"
// is what the expected messages start with.
Outcome RunScript(const std::string& script)
{
    Plant p;
    PrepareScenarioPlant(p);
    std::ostringstream out, err;
    ScenarioRunner r(p, out, err);
    std::istringstream in(script);
    const int code = r.Run(in, "t.scn");
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(Scenario, StartsLikeAFreshProgram)
{
    // No step comes first, so these are the values PrepareScenarioPlant leaves behind.
    const Outcome o = RunScript(
        "print SystemVoltage.Magnitude FaultEnableTicks LoadResistance QF1Closed\n"
        "expect T_TSPARAM.RatedSpeed == 1500\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(o.Out, "SystemVoltage.Magnitude=340\nFaultEnableTicks=100\nLoadResistance=9999999999\nQF1Closed=0\n");
}

TEST(Scenario, ExitCodes)
{
    struct Case { const char* script; int code; const char* errPart; };
    // The until row runs its 3 steps, finds 3 >= 5 false and gives 1. TSAdd must be pressed and
    // released while QF1H must be clicked, so each is refused the other's command. A comparison
    // with ~ needs a tolerance.
    const Case cases[] = {
        {"# only a comment\n\n", 0, ""},
        {"expect SimTickCount == 1\n", 1, "t.scn:1"},
        {"step 3\nexpect SimTickCount == 3\n", 0, ""},
        {"until SimTickCount >= 5 max 3\n", 1, "t.scn:1"},
        {"frobnicate\n", 2, "t.scn:1: unknown command 'frobnicate'"},
        {"step 2\nprint NoSuchThing\n", 2, "t.scn:2: unknown name 'NoSuchThing'"},
        {"expect GeneratorSpeed ~ 0\n", 2, "tolerance"},
        {"click TSAdd\n", 2, "held"},
        {"press QF1H\n", 2, "not held"},
        {"load P5\n", 2, "P5"},
        {"set QF1Closed 2\n", 2, "does not fit"},
        {"screen mixer 1\n", 2, "unknown device"},
        {"system-voltage abc\n", 2, "abc"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.Code, c.code) << c.script << o.Err;
        // find with an empty errPart returns 0, so the rows that expect success pass this check
        // whatever the stream holds.
        EXPECT_NE(o.Err.find(c.errPart), std::string::npos) << c.script << o.Err;
    }
}

TEST(Scenario, MalformedScriptRunsNothing)
{
    const Outcome o = RunScript("print SimTickCount\nstep 5\nbogus\n");
    EXPECT_EQ(o.Code, 2);
    EXPECT_EQ(o.Out, "");
}

TEST(Scenario, UntilDoesNotStepWhenItHolds)
{
    // The condition is tested before the first step: the first until holds at 0 and leaves the
    // count alone, while the second takes seven steps.
    const Outcome o = RunScript("until SimTickCount == 0\nprint SimTickCount\nuntil SimTickCount >= 7\nprint SimTickCount\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(o.Out, "SimTickCount=0\nSimTickCount=7\n");
}

TEST(Scenario, LoadAndSystemVoltage)
{
    // Each load line replaces the choice before it: Q4 alone brings the resistance to 0, and load
    // without steps returns to the 9999999999 of a fresh plant. 380 is set first so that the
    // refused 451 shows a return to 340 and not just an unchanged value. That refusal is a message
    // only; the script still ends with 0.
    const Outcome o = RunScript(
        "load P1 P2 P3 P4\nexpect LoadReactance == 0\nexpect LoadResistance ~ 147.540983606557 0.000001\n"
        "load Q4\nexpect LoadResistance == 0\nexpect LoadReactance == 3000\n"
        "load\nexpect LoadResistance == 9999999999\n"
        "system-voltage 380\nexpect SystemVoltage.Magnitude == 380\n"
        "system-voltage 451\nexpect SystemVoltage.Magnitude == 340\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_NE(o.Err.find("无穷大系统电压范围200-450"), std::string::npos);
}

TEST(Scenario, TextsAndColours)
{
    const Outcome o = RunScript("click QF2H\nexpect Desk.QF2H == clRed\nexpect Desk.QF2T == clMoneyGreen\nprint Desk.QF2H\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(o.Out, "Desk.QF2H=clRed\n");
}

TEST(Scenario, TraceWritesARowEveryKStepsUntilOff)
{
    const std::string file = ::testing::TempDir() + "/gensetlab-trace-test.csv";
    std::remove(file.c_str());
    // The trace starts after tick 1. Step 5 covers ticks 2 to 6 and writes rows at 2, 4 and 6. The
    // click comes before tick 7, so row 8 is the first to show 1 and clRed. Ticks 9 to 12 follow
    // trace off and leave no row.
    const Outcome o = RunScript("step 1\ntrace " + file + " every 2 SimTickCount QF1Closed Desk.QF1H\nstep 5\n"
                                "click QF1H\nstep 2\ntrace off\nstep 4\n");
    // Stops the test here on failure, since the trace file may then not exist.
    ASSERT_EQ(o.Code, 0) << o.Err;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "2,2,0,clMoneyGreen\n4,4,0,clMoneyGreen\n6,6,0,clMoneyGreen\n8,8,1,clRed\n");
    std::remove(file.c_str());
}

// Each line is parsed once, all of them before the first action runs.
TEST(Scenario, EveryLineParsedOnceBeforeAnyRuns)
{
    // Parsed goes up when a line is read and Ran when its action is carried out; Seen records each
    // word with the step count at that moment.
    struct Counts {
        int Parsed = 0;
        int Ran = 0;
        std::vector<std::string> Seen;
    };
    auto run = [](const std::string& script, Counts& counts) {
        Plant p;
        PrepareScenarioPlant(p);
        std::ostringstream out, err;
        ScenarioRunner r(p, out, err);
        // The outer function is called while the script is parsed and the one it returns when the
        // line runs. Throwing ScenarioError from the outer one therefore refuses the script before
        // any action.
        r.AddCommand("count", [&counts](ScenarioRunner&, const std::vector<std::string>& a) -> ScenarioAction {
            ++counts.Parsed;
            if (a.size() != 1) throw ScenarioError{kScenarioMalformed, "usage: count WORD"};
            // The word is copied into the action, which runs after the parsing call and its
            // argument list are over. counts can be held by reference because it outlives the run.
            return [&counts, word = a[0]](ScenarioRunner& runner) {
                ++counts.Ran;
                counts.Seen.push_back(word + "@" + std::to_string(runner.StepsRun()));
            };
        });
        std::istringstream in(script);
        return r.Run(in, "t.scn");
    };

    Counts ok;
    EXPECT_EQ(run("count a\nstep 2\ncount b\n", ok), 0);
    EXPECT_EQ(ok.Parsed, 2);
    EXPECT_EQ(ok.Ran, 2);
    EXPECT_EQ(ok.Seen, (std::vector<std::string>{"a@0", "b@2"}));

    for (const char* script : {"count a\ncount\n", "count a\nstep x\n", "count a\nnope\n"}) {
        Counts refused;
        EXPECT_EQ(run(script, refused), 2) << script;
        EXPECT_EQ(refused.Ran, 0) << script;
    }
}

// What a value means is judged when its line runs, as before: the lines in
// front of it have run by then.
TEST(Scenario, ValuesThatDoNotFitStopTheScriptWhereTheyRun)
{
    for (const char* line : {"set QF1Closed 2\n", "system-voltage abc\n"}) {
        // The print before the bad line has run and the one after it has not, so the count appears
        // exactly once.
        const Outcome o = RunScript(std::string("print SimTickCount\n") + line + "print SimTickCount\n");
        EXPECT_EQ(o.Code, 2) << line;
        EXPECT_EQ(o.Out, "SimTickCount=0\n") << line;
        EXPECT_NE(o.Err.find("t.scn:2: "), std::string::npos) << o.Err;
    }
}

TEST(Scenario, ByteOrderMarkAtTheStartIsSkipped)
{
    Outcome o = RunScript("\xEF\xBB\xBFstep 2\nprint SimTickCount\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(o.Out, "SimTickCount=2\n");
    // With the mark left in place, the line would no longer begin with # and would be taken for a
    // command.
    o = RunScript("\xEF\xBB\xBF# a comment first\nprint SimTickCount\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    // Only at the start of the script.
    o = RunScript("step 1\n\xEF\xBB\xBFstep 1\n");
    EXPECT_EQ(o.Code, 2);
    EXPECT_NE(o.Err.find("t.scn:2: unknown command"), std::string::npos) << o.Err;
}

namespace {

// Gives `text`, then fails as a disk does.
class FailingBuffer : public std::streambuf {
public:
    // The read area points into the member text_, not into the parameter it was moved from, so
    // text_ must stay unchanged while the buffer is read.
    explicit FailingBuffer(std::string text) : text_(std::move(text)) { setg(text_.data(), text_.data(), text_.data() + text_.size()); }

protected:
    // Called once the text is used up. An istream's read functions catch the exception and set
    // badbit, which tells this apart from an ordinary end of file.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text_;
};

}  // namespace

TEST(Scenario, AReadErrorRunsNothing)
{
    Plant p;
    PrepareScenarioPlant(p);
    std::ostringstream out, err;
    ScenarioRunner r(p, out, err);
    FailingBuffer buffer("print SimTickCount\nstep 5\n");
    std::istream in(&buffer);
    EXPECT_EQ(r.Run(in, "t.scn"), kScenarioMalformed);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(r.StepsRun(), 0u);
    EXPECT_NE(err.str().find("t.scn:3: read error"), std::string::npos) << err.str();
}

TEST(Scenario, UnknownWordsSuggestTheNearestKnownOne)
{
    struct Case {
        const char* script;
        const char* message;  // the whole first line of the error stream
    };
    // Commands, quantities and controls each get suggestions from their own kind of name. A
    // difference in letter case alone is still close enough, while words such as Lever get the
    // plain message.
    const Case cases[] = {
        {"strp 3\n", "t.scn:1: unknown command 'strp' (did you mean 'step'?)"},
        {"Print SimTickCount\n", "t.scn:1: unknown command 'Print' (did you mean 'print'?)"},
        {"scren governor 1\n", "t.scn:1: unknown command 'scren' (did you mean 'screen'?)"},
        {"frobnicate\n", "t.scn:1: unknown command 'frobnicate'"},
        {"print GeneratorSped\n", "t.scn:1: unknown name 'GeneratorSped' (did you mean 'GeneratorSpeed'?)"},
        {"expect generatorspeed == 0\n", "t.scn:1: unknown name 'generatorspeed' (did you mean 'GeneratorSpeed'?)"},
        {"set T_TSPARAM.RatedSpede 1\n", "t.scn:1: unknown name 'T_TSPARAM.RatedSpede' (did you mean 'T_TSPARAM.RatedSpeed'?)"},
        {"print Nonsense\n", "t.scn:1: unknown name 'Nonsense'"},
        {"click qf2h\n", "t.scn:1: unknown control 'qf2h' (did you mean 'QF2H'?)"},
        {"press TSAd\n", "t.scn:1: unknown control 'TSAd' (did you mean 'TSAdd'?)"},
        {"click Lever\n", "t.scn:1: unknown control 'Lever'"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.Code, 2) << c.script;
        EXPECT_EQ(o.Err, std::string(c.message) + "\n") << c.script;
    }
}

TEST(Scenario, NearestNameIsCloseOrNothing)
{
    const std::vector<std::string> known = {"set", "settings", "step", "QF1H", "QF1T", "GeneratorSpeed"};
    struct Case {
        const char* word;
        const char* nearest;
    };
    const Case cases[] = {
        {"stpe", "step"},          // neighbours swapped
        {"sett", "set"},           // the nearer of two
        {"setings", "settings"},
        {"qf1t", "QF1T"},          // letter case counts least
        {"QF1", "QF1H"},           // a tie: the first
        {"GeneratrSpd", "GeneratorSpeed"},
        {"GenSpeed", ""},          // too far
        {"x", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestName(c.word, known), c.nearest) << c.word;
    // A very long word has to come back with no match rather than a bad guess.
    EXPECT_EQ(NearestName(std::string(100000, 's'), known), "");
    // The suggestion starts with a space so that it can be added straight to a message; without a
    // near name it is empty.
    EXPECT_EQ(DidYouMean("stpe", known), " (did you mean 'step'?)");
    EXPECT_EQ(DidYouMean("zzzz", known), "");
}

TEST(Scenario, LongWordsAreCutInMessages)
{
    const std::string forty(40, 'y');
    EXPECT_EQ(QuotedWord(forty), "'" + forty + "'");
    // The 41st character is replaced by an ellipsis inside the quotes, while a word of exactly 40
    // stays whole.
    EXPECT_EQ(QuotedWord(forty + "y"), "'" + forty + "…'");
    std::string hanzi;
    for (int i = 0; i < 50; ++i) hanzi += "电";
    // The limit counts characters, not bytes: 电 takes three bytes in UTF-8, so 40 of them make 120
    // of the 150 bytes. Cutting at byte 40 would split the 14th.
    EXPECT_EQ(QuotedWord(hanzi), "'" + hanzi.substr(0, 40 * 3) + "…'");  // whole characters only

    struct Case {
        std::string script;
        std::string message;
    };
    const std::string longWord = forty + std::string(1000, 'z');
    // The cut applies to the whole word as written: 1 and 39 zeros remain of the 60-digit step
    // count, and P1 and 38 letters of the load step.
    const Case cases[] = {
        {longWord + "\n", "t.scn:1: unknown command '" + forty + "…'"},
        {"print " + longWord + "\n", "t.scn:1: unknown name '" + forty + "…'"},
        {"step 1" + std::string(59, '0') + "\n", "t.scn:1: '1" + std::string(39, '0') + "…' is not a step count"},
        {"expect SimTickCount == " + longWord + "\n", "t.scn:1: '" + forty + "…' is not a number"},
        {"load P1" + longWord + "\n", "t.scn:1: unknown load step 'P1" + std::string(38, 'y') + "…'"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.Code, 2);
        EXPECT_EQ(o.Err, c.message + "\n");
    }
}

namespace {

// A script source: `head`, then `unit` over and over, `total` bytes in all.
// It counts the bytes it has handed out: shows how far a run read.
class RepeatingBuffer : public std::streambuf {
public:
    // body_ is filled until a full block can start at any place within a unit. A unit of 100 bytes
    // gives 4200, the first multiple not below 4196. The test for an empty unit keeps the loop
    // from running forever.
    RepeatingBuffer(std::string head, const std::string& unit, std::size_t total) : head_(std::move(head)), total_(total)
    {
        while (!unit.empty() && body_.size() < kBlock + unit.size()) body_ += unit;
        unit_ = unit.size();
    }
    // given_ counts whole blocks handed to the stream, so what still lies unread between gptr and
    // egptr is taken off again.
    std::size_t Given() const { return given_ - static_cast<std::size_t>(egptr() - gptr()); }

protected:
    int_type underflow() override
    {
        if (given_ >= total_) return traits_type::eof();
        char* first = nullptr;
        std::size_t n = 0;
        if (given_ < head_.size()) {
            first = head_.data() + given_;
            n = head_.size() - given_;
        } else if (unit_ != 0) {
            // The remainder keeps the pattern unbroken across blocks. With a unit of 100 bytes the
            // second block starts 4096 % 100 = 96 bytes into it.
            first = body_.data() + (given_ - head_.size()) % unit_;
            n = kBlock;
        } else {
            return traits_type::eof();
        }
        // Cuts the last block, so that the source ends at exactly total bytes even in the middle
        // of a unit.
        n = std::min(n, total_ - given_);
        given_ += n;
        setg(first, first, first + n);
        // to_int_type goes through unsigned char, so a byte such as 0xFF is not mistaken for end
        // of file.
        return traits_type::to_int_type(*first);
    }

private:
    static constexpr std::size_t kBlock = 4096;
    std::string head_, body_;
    std::size_t unit_ = 0;
    std::size_t total_;
    std::size_t given_ = 0;
};

}  // namespace

// A line or a script too long for any teacher's script is refused with the
// line where it went over, and the reading stops there: an endless stream
// (a device, a runaway generator) is never read into memory.
TEST(Scenario, OverlongLinesAndScriptsAreRefusedWhereTheyGoOver)
{
    const std::size_t line = kScenarioMaxLineBytes;
    const std::size_t script = kScenarioMaxScriptBytes;
    // The expected messages below spell these limits out as numbers, so changing a limit means
    // changing those texts too.
    EXPECT_EQ(line, 64u * 1024);
    EXPECT_EQ(script, 64u * 1024 * 1024);
    struct Case {
        const char* what;
        std::string head, unit;
        std::size_t total;
        int code;
        std::string err;
        std::size_t readAtMost;  // bytes the run may take from the source (a block of 8 KiB past the line)
    };
    // Exactly 65536 bytes before the newline; the newline itself does not count towards the line
    // limit.
    const std::string longest = "# " + std::string(line - 2, 'c') + "\n";
    const Case cases[] = {
        {"no newline at all", "", std::string(1, '\0'), 4 * line, 2,
         "t.scn:1: line longer than 65536 bytes; nothing was run\n", line + 16384},
        {"a long second line", "print SimTickCount\n", "x", 4 * line, 2,
         "t.scn:2: line longer than 65536 bytes; nothing was run\n", line + 16384},
        {"a long line at the end", "step 1\n", "y", 20 + line, 2,
         "t.scn:2: line longer than 65536 bytes; nothing was run\n", line + 16384},
        {"the longest line", longest + "print SimTickCount\n", "", longest.size() + 19, 0, "", longest.size() + 19},
        {"the longest line without its newline", "step 1\n" + longest.substr(0, line), "", 7 + line, 0, "", 7 + line},
        {"endless short lines", "", "#" + std::string(98, 'x') + "\n", script + 8 * line, 2,
         "t.scn:" + std::to_string(script / 100 + 1) + ": script longer than 67108864 bytes; nothing was run\n",
         script + 16384},
        {"the longest script", "", "# " + std::string(4093, 'c') + "\n", script, 0, "", script},
        {"one byte more", "", "# " + std::string(4093, 'c') + "\n", script + 1, 2,
         "t.scn:16385: script longer than 67108864 bytes; nothing was run\n", script + 1},
        {"endless long lines", "step 1\n", "# " + std::string(4093, 'c') + "\n", script + 8 * line, 2,
         "t.scn:" + std::to_string(1 + (script - 7 + 4095) / 4096) +
             ": script longer than 67108864 bytes; nothing was run\n",
         script + 16384},
    };
    for (const Case& c : cases) {
        Plant p;
        PrepareScenarioPlant(p);
        std::ostringstream out, err;
        ScenarioRunner r(p, out, err);
        RepeatingBuffer source(c.head, c.unit, c.total);
        std::istream in(&source);
        EXPECT_EQ(r.Run(in, "t.scn"), c.code) << c.what;
        EXPECT_EQ(err.str(), c.err) << c.what;
        // The message alone would not show that reading stopped; this bound does, as several
        // sources hold much more.
        EXPECT_LE(source.Given(), c.readAtMost) << c.what;
        if (c.code == 2) {
            EXPECT_EQ(out.str(), "") << c.what;
            EXPECT_EQ(r.StepsRun(), 0u) << c.what;
        }
    }
}

// Values shown in a message (words of the script and what a text quantity
// holds) are cut as the words are.
TEST(Scenario, LongWordsAreCutInRunTimeMessages)
{
    const std::string forty(40, 'y');
    const std::string longWord = forty + std::string(1000, 'z');
    const std::string zeros = std::string(60, '0');
    const std::string cutZeros = std::string(40, '0') + "…";
    // The folder does not exist, which makes opening the trace file fail when the line runs.
    const std::string missing = ::testing::TempDir() + "/no-such-folder/";
    struct Case {
        std::string script;
        int code;
        std::string message;
    };
    // Values keep their meaning when the message shortens them: 60 zeros and a 5 still compare as
    // 5, so the count of 2 does not match. The number 0.000… is cut to 0. and 38 zeros, again 40
    // characters. The text set into T_BHREPORT.Text is cut within its double quotes.
    const Case cases[] = {
        {"expect Desk.QF2H == " + longWord + "\n", 1,
         "t.scn:1: expect Desk.QF2H == " + forty + "… failed: Desk.QF2H=clMoneyGreen"},
        {"expect SimTickCount ~ 5 0." + zeros + "1\n", 1,
         "t.scn:1: expect SimTickCount ~ 5 0." + std::string(38, '0') + "… failed: SimTickCount=0"},
        {"until SimTickCount == " + zeros + "5 max 2\n", 1,
         "t.scn:1: until SimTickCount == " + cutZeros + " did not hold after 2 steps (SimTickCount=2)"},
        {"set T_BHREPORT.Text " + longWord + "\nexpect T_BHREPORT.Text == short\n", 1,
         "t.scn:2: expect T_BHREPORT.Text == short failed: T_BHREPORT.Text=\"" + forty + "…\""},
        {"set T_BHREPORT.Text " + longWord + "\nuntil T_BHREPORT.Text == short max 1\n", 1,
         "t.scn:2: until T_BHREPORT.Text == short did not hold after 1 steps (T_BHREPORT.Text=\"" + forty + "…\")"},
        {"trace " + missing + longWord + " every 1 SimTickCount\n", 2,
         "t.scn:1: cannot write trace file '" + (missing + longWord).substr(0, 40) + "…'"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.Code, c.code) << c.message;
        EXPECT_EQ(o.Err, c.message + "\n");
    }
}

TEST(Scenario, PrintTakesAnyNumberOfNames)
{
    std::string script = "step 2\nprint";
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        // Alternating two names makes a lost, repeated or misplaced name show in the output.
        script += i % 2 ? " SimTickCount" : " QF1Closed";
        expected += i % 2 ? "SimTickCount=2\n" : "QF1Closed=0\n";
    }
    Outcome o = RunScript(script + "\n");
    EXPECT_EQ(o.Code, 0) << o.Err.substr(0, 200);
    EXPECT_EQ(o.Out, expected);

    // At least one name is required, so a bare print is malformed.
    o = RunScript("print\n");
    EXPECT_EQ(o.Code, 2);
    EXPECT_EQ(o.Err, "t.scn:1: usage: print NAME...\n");
}

// A bound on the work a script may do: steps (also those of until), display
// ticks and alarm seconds. A line that would go over it runs nothing of
// itself and fails the script.
TEST(Scenario, StepLimitStopsAScriptThatWouldDoMore)
{
    struct Case {
        const char* script;
        int code;
        uint64_t steps;
        const char* out;
        const char* err;
    };
    // 4 + 6 reaches the limit of 10 and passes; 4 + 7 would pass it, so step 7 does nothing and
    // the count stays 4. An until cannot tell its length beforehand: after step 3 it runs up to
    // step 10 and then fails. The display and second rows leave the step count at 0, as those
    // commands take no simulation steps.
    const Case cases[] = {
        {"step 4\nstep 6\nprint SimTickCount\n", 0, 10, "SimTickCount=10\n", ""},
        {"step 4\nstep 7\nprint SimTickCount\n", 1, 4, "",
         "t.scn:2: the script would run more than 10 steps, the limit of this run\n"},
        {"step 18446744073709551615\n", 1, 0, "",
         "t.scn:1: the script would run more than 10 steps, the limit of this run\n"},
        {"step 3\nuntil SimTickCount == 50\n", 1, 10, "",
         "t.scn:2: the script would run more than 10 steps, the limit of this run\n"},
        {"until SimTickCount == 10\nprint SimTickCount\n", 0, 10, "SimTickCount=10\n", ""},
        {"display 10\ndisplay 1\n", 1, 0, "",
         "t.scn:2: the script would run more than 10 display ticks, the limit of this run\n"},
        {"second 6\nsecond 5\n", 1, 0, "",
         "t.scn:2: the script would run more than 10 seconds, the limit of this run\n"},
    };
    for (const Case& c : cases) {
        Plant p;
        PrepareScenarioPlant(p);
        std::ostringstream out, err;
        ScenarioRunner r(p, out, err);
        // Set before Run, so that the bound covers the script from its first line.
        r.SetStepLimit(10);
        std::istringstream in(c.script);
        EXPECT_EQ(r.Run(in, "t.scn"), c.code) << c.script;
        EXPECT_EQ(r.StepsRun(), c.steps) << c.script;
        // The plant starts at tick 0, so its own counter must agree with the runner's; a step done
        // without being counted would show here.
        EXPECT_EQ(p.SimTickCount, c.steps) << c.script;
        EXPECT_EQ(out.str(), c.out) << c.script;
        EXPECT_EQ(err.str(), c.err) << c.script;
    }
}
