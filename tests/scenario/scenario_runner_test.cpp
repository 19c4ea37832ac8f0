#include <gtest/gtest.h>

#include <cstdio>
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
    const Outcome o = RunScript(
        "print SystemVoltage.Magnitude FaultEnableTicks LoadResistance QF1Closed\n"
        "expect T_TSPARAM.RatedSpeed == 1500\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(o.Out, "SystemVoltage.Magnitude=340\nFaultEnableTicks=100\nLoadResistance=9999999999\nQF1Closed=0\n");
}

TEST(Scenario, ExitCodes)
{
    struct Case { const char* script; int code; const char* errPart; };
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
    const Outcome o = RunScript("until SimTickCount == 0\nprint SimTickCount\nuntil SimTickCount >= 7\nprint SimTickCount\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    EXPECT_EQ(o.Out, "SimTickCount=0\nSimTickCount=7\n");
}

TEST(Scenario, LoadAndSystemVoltage)
{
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
    const Outcome o = RunScript("step 1\ntrace " + file + " every 2 SimTickCount QF1Closed Desk.QF1H\nstep 5\n"
                                "click QF1H\nstep 2\ntrace off\nstep 4\n");
    ASSERT_EQ(o.Code, 0) << o.Err;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "2,2,0,clMoneyGreen\n4,4,0,clMoneyGreen\n6,6,0,clMoneyGreen\n8,8,1,clRed\n");
    std::remove(file.c_str());
}
