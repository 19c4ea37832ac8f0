// The device screens' field commands of the scenario language: screen-edit,
// screen-choice and screen-plate act like a touch on the field, on the page
// shown only, and a line naming no such field or a number the keypad cannot
// enter stops the script before it runs.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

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
    auto p = std::make_unique<Plant>();
    PrepareScenarioPlant(*p);
    std::ostringstream out, err;
    ScenarioRunner r(*p, out, err);
    std::istringstream in(script);
    const int code = r.Run(in, "t.scn");
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(ScreenCommands, AnEditLandsOnlyWhenItsFieldIsOnThePageShown)
{
    const Outcome o = RunScript(
        "screen-edit governor 4 0.8\n"           // KP, while the main page is shown
        "expect T_TSPARAM.Kp != 0.8\n"
        "screen governor 0\n"                    // "参数设置"
        "screen-edit governor 4 0.8\n"
        "expect T_TSPARAM.Kp == 0.8\n"
        "screen-edit governor 7 -1450.5\n"       // 额定转速: any number the keypad can type
        "expect T_TSPARAM.RatedSpeed == -1450.5\n"
        "screen-edit governor 8 +2\n"
        "expect T_TSPARAM.AngleCompensation == 2\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
}

TEST(ScreenCommands, ChoiceClicksStepFromTheItemShown)
{
    // Each click selects the item after the one the field shows, wrapping
    // after the last; a click off the field's page does nothing.
    const Outcome o = RunScript(
        "set T_TQPARAM.WorkMode 2\n"
        "screen-choice synchronizer 7\n"
        "expect T_TQPARAM.WorkMode == 2\n"
        "screen synchronizer 1\n"
        "screen synchronizer 5\n"                // 控制参数
        "screen-choice synchronizer 7\n"
        "expect T_TQPARAM.WorkMode == 0\n"
        "screen-choice synchronizer 7\n"
        "expect T_TQPARAM.WorkMode == 1\n"
        "set T_TQPARAM.WorkMode 0\n"             // set elsewhere: the next click starts from it
        "screen-choice synchronizer 7\n"
        "expect T_TQPARAM.WorkMode == 1\n"
        "set T_TQPARAM.ControlMode 1\n"
        "screen-choice synchronizer 8\n"         // 控制方式: its own setting
        "expect T_TQPARAM.ControlMode == 0\n"
        "expect T_TQPARAM.WorkMode == 1\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
}

TEST(ScreenCommands, PlateClicksFlipTheSetting)
{
    const Outcome o = RunScript(
        "screen excitation 0\n"
        "screen excitation 8\n"                  // 保护限制投退
        "print T_LCPARAM.PtFailurePlate\n"
        "screen-plate excitation 1\n"
        "print T_LCPARAM.PtFailurePlate\n"
        "screen-plate excitation 1\n"
        "print T_LCPARAM.PtFailurePlate\n"
        "screen excitation 13\n"
        "screen-plate excitation 1\n"            // back on the menu: out of reach
        "print T_LCPARAM.PtFailurePlate\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
    std::istringstream lines(o.Out);
    std::string first, second, third, fourth;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    std::getline(lines, fourth);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, third);
    EXPECT_EQ(third, fourth);
}

TEST(ScreenCommands, EveryDeviceTakesItsFields)
{
    const Outcome o = RunScript(
        "screen protection 2\n"
        "screen protection 11\n"                 // 保护报告
        "screen-edit protection 43 57.7\n"
        "expect T_BHREPORT.UA == 57.7\n"
        "screen protection 21\n"
        "screen protection 9\n"                  // 重合定值
        "screen-plate protection 23\n"
        "expect T_BHPARAM.RecloseSyncCheck == 1\n"
        "screen excitation 0\n"
        "screen excitation 7\n"                  // 机组参数
        "screen-edit excitation 12 400\n"
        "expect T_LCPARAM.RatedVoltage == 400\n");
    EXPECT_EQ(o.Code, 0) << o.Err;
}

// A line that cannot act anywhere is refused before the script runs: the
// step before it never happens.
TEST(ScreenCommands, MalformedLinesStopTheScriptWithTheirLineAndWord)
{
    struct Case {
        const char* Line;
        const char* Message;
    };
    const Case cases[] = {
        {"screen-edit governor 4", "t.scn:2: usage: screen-edit DEVICE TAG VALUE"},
        {"screen-edit governor 4 1 2", "t.scn:2: usage: screen-edit DEVICE TAG VALUE"},
        {"screen-choice governor", "t.scn:2: usage: screen-choice DEVICE TAG"},
        {"screen-plate protection 3 4", "t.scn:2: usage: screen-plate DEVICE TAG"},
        {"screen-edit desk 4 1", "t.scn:2: unknown device 'desk'"},
        {"screen-edit governor four 1", "t.scn:2: 'four' is not a tag"},
        {"screen-edit governor 4 0,8", "t.scn:2: '0,8' is not a number"},
        {"screen-choice excitation 2x", "t.scn:2: '2x' is not a tag"},
        {"screen-edit governor 99 1", "t.scn:2: the governor screen has no value field '99'"},
        {"screen-edit governor -1 1", "t.scn:2: the governor screen has no value field '-1'"},
        {"screen-choice protection 3", "t.scn:2: the protection screen has no choice field '3'"},
        {"screen-plate governor 0", "t.scn:2: the governor screen has no plate '0'"},
        {"screen-edit governor 1 1500", "t.scn:2: the governor screen's value field '1' only shows"},
        {"screen-choice governor 0", "t.scn:2: the governor screen's choice field '0' only shows"},
        {"screen-plate protection 0", "t.scn:2: the protection screen's plate '0' only shows"},
        {"screen-edit governor 4 1e16", "t.scn:2: '1e16' is not a number the keypad can enter"},
        {"screen-edit governor 4 inf", "t.scn:2: 'inf' is not a number the keypad can enter"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(std::string("step 1\n") + c.Line + "\nprint SimTickCount\n");
        EXPECT_EQ(o.Code, 2) << c.Line;
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << c.Line << "\n" << o.Err;
        EXPECT_EQ(o.Out, "") << c.Line;
    }
}
