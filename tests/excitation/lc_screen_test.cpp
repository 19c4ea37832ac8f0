/*
 * Presses screen buttons by number, walks the page tables and looks up registry names, each test
 * on a Plant of its own. A press through LcButtonAction sets a page number or a command flag; the
 * regulator reacts when ExcitationFastTask runs next, so tests that watch it press first and step
 * afterwards. BuildLcTables returns widgets that point into the Plant it was given. A choice
 * written through its pointer therefore reaches the regulator, tables built earlier show later
 * changes, and the Plant must outlive its tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/registry_all.h"
#include "excitation/lc_actions.h"
#include "excitation/lc_interface.h"
#include "lc_test_support.h"

using namespace gl;
using namespace gl::lctest;

// ---- button actions ----------------------------------------------------------------

TEST(LcButtons, IdsZeroToSixteenExist)
{
    for (int id = 0; id <= 16; ++id) EXPECT_TRUE(LcButtonExists(id)) << id;
    EXPECT_FALSE(LcButtonExists(-1));
    EXPECT_FALSE(LcButtonExists(17));
}

TEST(LcButtons, PageSwitches)
{
    struct Case {
        int Id;
        int Page;
    };
    // Each case starts from page 3 on a new Plant, so the return to page 0 by id 10 is a visible
    // change and no earlier press leaks in. Ids 0 and 11 to 14 share page 1 as their target.
    for (Case c : {Case{0, 1}, Case{6, 3}, Case{7, 2}, Case{8, 4}, Case{9, 5}, Case{10, 0}, Case{11, 1},
                   Case{12, 1}, Case{13, 1}, Case{14, 1}, Case{15, 6}, Case{16, 5}}) {
        Plant p;
        p.LcScreen.Page = 3;
        LcButtonAction(p, c.Id);
        EXPECT_EQ(p.LcScreen.Page, c.Page) << c.Id;
    }
}

TEST(LcButtons, OneKeyStartOnlyWhileRunning)
{
    Plant p;
    LcButtonAction(p, 1);
    EXPECT_FALSE(p.LcRun.OneKeyStart);
    p.LcRun.Running = 1;
    LcButtonAction(p, 1);
    EXPECT_TRUE(p.LcRun.OneKeyStart);
    EXPECT_EQ(p.LcScreen.Page, 0);
}

TEST(LcButtons, RaiseAndLowerExcludeEachOtherAndCancelTheOneKeyStart)
{
    Plant p;
    p.LcRun.Running = 1;
    LcButtonAction(p, 1);
    LcButtonAction(p, 2);
    EXPECT_TRUE(p.LcRun.Raise);
    EXPECT_FALSE(p.LcRun.Lower);
    EXPECT_FALSE(p.LcRun.OneKeyStart);
    LcButtonAction(p, 1);
    LcButtonAction(p, 3);
    EXPECT_TRUE(p.LcRun.Lower);
    EXPECT_FALSE(p.LcRun.Raise);
    EXPECT_FALSE(p.LcRun.OneKeyStart);
}

TEST(LcButtons, EveryReleaseEndsBothCommands)
{
    // Ids 0, 5 and -1 are neither raise nor lower, yet releasing them clears both flags too. If
    // the id mattered, a finger sliding off the button before lifting would leave a command
    // running.
    for (int id : {2, 3, 0, 5, -1}) {
        Plant p;
        p.LcRun.Raise = true;
        p.LcRun.Lower = true;
        LcReleaseAction(p, id);
        EXPECT_FALSE(p.LcRun.Raise) << id;
        EXPECT_FALSE(p.LcRun.Lower) << id;
    }
}

TEST(LcButtons, FieldSuppressionSwitch)
{
    Plant p = RunningPlant();
    // Non-zero start values make the zeroing visible. The button sets the flag, and the zeros are
    // expected after the fast task that follows it.
    p.LcRun.VoltageSetpoint = 340.0;
    p.LcRun.ControlSignal = 2.8;
    LcButtonAction(p, 4);
    EXPECT_EQ(p.LcRun.FieldSuppression, 1);
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcRun.ControlSignal, 0.0);
    EXPECT_EQ(p.LcRun.VoltageSetpoint, 0.0);
    LcButtonAction(p, 5);
    EXPECT_EQ(p.LcRun.FieldSuppression, 0);
    ExcitationFastTask(p);
    EXPECT_GE(p.LcRun.ControlSignal, 0.2);
}

TEST(LcButtons, ConstantQChosenWithTheBreakerOpenFallsBack)
{
    Plant p = RunningPlant();
    ScreenTables t = BuildLcTables(p);
    COMBOBOXDATA& mode = t.Pages[3].Choices[0];
    ASSERT_EQ(mode.Caption, "运行方式");
    // Three clicks of the field select item 3 ("恒Q").
    for (int i = 0; i < 3; ++i) {
        // The cursor goes 0, 1, 2, 3 and would wrap to 0 after ItemCount - 1, which keeps the
        // index written through Bound inside Items.
        mode.Cursor = mode.Cursor + 1 > mode.ItemCount - 1 ? 0 : mode.Cursor + 1;
        *mode.Bound = mode.Cursor;
    }
    EXPECT_EQ(p.LcParam.RunMode, 3);
    // The screen accepts mode 3, but with the breaker open the fast task writes 0 back to RunMode.
    // The main page was built before that and still shows the new text, because its item is picked
    // through the pointer when read.
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcParam.RunMode, 0);
    EXPECT_EQ(t.Pages[0].Choices[1].Items[static_cast<std::size_t>(*t.Pages[0].Choices[1].Bound)], "恒UG");
}

// ---- page tables -------------------------------------------------------------------

namespace {

void ExpectInsideScreen(int top, int left, int height, int width, const std::string& what)
{
    EXPECT_GE(top, 0) << what;
    EXPECT_GE(left, 0) << what;
    EXPECT_LE(top + height, 480) << what;
    EXPECT_LE(left + width, 800) << what;
}

}  // namespace

TEST(LcTables, SevenPagesWithTheirBackgroundsAndCounts)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    EXPECT_EQ(t.Caption, "励磁装置");
    ASSERT_EQ(t.Pages.size(), 7u);
    struct Counts {
        std::size_t Buttons, Values, Choices, Images;
        const char* Background;
    };
    // Row i belongs to page i. Adding a widget means changing its row here and, for buttons,
    // values and choices, the total at the end of the next test.
    const Counts expected[7] = {
        {6, 12, 7, 0, "图形/励磁主界面.bmp"},     {5, 0, 0, 0, "图形/励磁参数设置.bmp"},
        {1, 5, 0, 0, "图形/励磁机组参数.bmp"},    {1, 0, 3, 0, "图形/励磁基础运行设置.bmp"},
        {1, 0, 0, 6, "图形/励磁保护限制功能投退.bmp"}, {2, 6, 0, 0, "图形/励磁定值设置.bmp"},
        {1, 14, 0, 0, "图形/励磁限制定制设置.bmp"},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        const GRAPHICGROUP& g = t.Pages[i];
        EXPECT_EQ(g.Background, expected[i].Background) << i;
        EXPECT_FALSE(g.Title.empty()) << i;
        EXPECT_EQ(g.Buttons.size(), expected[i].Buttons) << i;
        EXPECT_EQ(g.Values.size(), expected[i].Values) << i;
        EXPECT_EQ(g.Choices.size(), expected[i].Choices) << i;
        EXPECT_EQ(g.Images.size(), expected[i].Images) << i;
        EXPECT_TRUE(g.Strings.empty()) << i;
        EXPECT_EQ(g.HasClock, i == 0) << i;
    }
    const GRAPHICGROUP& main = t.Pages[0];
    EXPECT_EQ(main.Date.Top, 451);
    EXPECT_EQ(main.Date.Left, 595);
    EXPECT_EQ(main.Time.Left, 695);
    EXPECT_EQ(main.Time.FontSize, 14);
    EXPECT_EQ(main.Time.Color.G, 252);
}

TEST(LcTables, WidgetsAreSaneAndBound)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    // The sets live outside the page loop, so a number used on two pages counts as a duplicate.
    // Values, choices and pictures have separate sets and may share a tag number.
    std::set<int> buttonIds;
    std::set<int> valueTags, choiceTags, imageTags;
    for (std::size_t i = 0; i < t.Pages.size(); ++i) {
        const GRAPHICGROUP& g = t.Pages[i];
        for (const BUTTONDATA& b : g.Buttons) {
            ExpectInsideScreen(b.Top, b.Left, b.Height, b.Width, b.Text);
            EXPECT_TRUE(LcButtonExists(b.Id)) << b.Text;
            EXPECT_TRUE(buttonIds.insert(b.Id).second) << "duplicate button id " << b.Id;
        }
        for (const VALUEDATA& v : g.Values) {
            ExpectInsideScreen(v.Top, v.Left, 0, 0, v.Caption);
            EXPECT_NE(v.Bound, nullptr) << v.Caption;
            EXPECT_TRUE(valueTags.insert(v.Tag).second) << "duplicate value tag " << v.Tag;
            EXPECT_GE(v.Decimals, 0);
            EXPECT_LE(v.Decimals, 4);
            EXPECT_EQ(v.FontName, "楷体");
            EXPECT_EQ(v.FontSize, 22);
            EXPECT_EQ(v.Editable, i != 0) << v.Caption;  // main page shows, setting pages edit
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            ExpectInsideScreen(c.Top, c.Left, 0, 0, c.Caption);
            EXPECT_NE(c.Bound, nullptr) << c.Caption;
            EXPECT_TRUE(choiceTags.insert(c.Tag).second) << "duplicate choice tag " << c.Tag;
            // ItemCount limits the cursor when a field is clicked; a count larger than the list
            // would let the cursor index past its end.
            EXPECT_EQ(c.ItemCount, static_cast<int>(c.Items.size())) << c.Caption;
            EXPECT_EQ(c.FontName, "微软雅黑");
            EXPECT_EQ(c.Clickable, i == 3) << c.Caption;
        }
        for (const IMAGEDATA& im : g.Images) {
            ExpectInsideScreen(im.Top, im.Left, im.Height, im.Width, im.Caption);
            EXPECT_NE(im.Bound, nullptr) << im.Caption;
            EXPECT_TRUE(imageTags.insert(im.Tag).second) << "duplicate picture tag " << im.Tag;
            EXPECT_EQ(im.OnPicture, "图形/压板投.bmp");
            EXPECT_EQ(im.OffPicture, "图形/压板退.bmp");
            EXPECT_TRUE(im.Clickable);
        }
    }
    // The totals are the page counts added up: buttons 6+5+1+1+1+2+1 = 17, values 12+5+6+14 = 37,
    // choices 7+3 = 10. Seventeen distinct ids that pass LcButtonExists fill 0 to 16 without a
    // gap.
    EXPECT_EQ(buttonIds.size(), 17u);  // every action has exactly one button
    EXPECT_EQ(valueTags.size(), 37u);
    EXPECT_EQ(choiceTags.size(), 10u);
}

TEST(LcTables, FieldsPointAtTheirQuantities)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    // Where a caption occurs on two pages, the later page's pointer replaces the earlier one.
    // Looking up a missing caption with [] inserts a null pointer, so the comparison fails instead
    // of throwing.
    std::map<std::string, const double*> values;
    std::map<std::string, const int*> choices;
    std::map<std::string, const bool*> plates;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const VALUEDATA& v : g.Values) values[v.Caption] = v.Bound;
        for (const COMBOBOXDATA& c : g.Choices) choices[c.Caption] = c.Bound;
        for (const IMAGEDATA& im : g.Images) plates[im.Caption] = im.Bound;
    }
    EXPECT_EQ(values["UG"], &p.GeneratorVoltage);
    EXPECT_EQ(values["CS"], &p.LcRun.ControlSignal);
    EXPECT_EQ(values["ARF"], &p.LcRun.ControlAngle);
    EXPECT_EQ(values["Cos"], &p.PowerFactor);
    EXPECT_EQ(values["额定励磁电流"], &p.LcParam.RatedFieldCurrent);
    EXPECT_EQ(values["空载过压定值"], &p.LcParam.NoLoadOvervoltSetting);
    EXPECT_EQ(choices["告警"], &p.LcRun.Alarm);
    EXPECT_EQ(choices["断路器位置"], &p.LcRun.BreakerClosed);
    EXPECT_EQ(choices["运行方式"], &p.LcParam.RunMode);
    EXPECT_EQ(choices["启励方式"], &p.LcParam.StartMode);
    EXPECT_EQ(plates["PT断线保护"], &p.LcParam.PtFailurePlate);
    EXPECT_EQ(plates["欠励限制"], &p.LcParam.UnderExcLimitPlate);
}

TEST(LcTables, AlarmAndProtectionTexts)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    const GRAPHICGROUP& main = t.Pages[0];
    EXPECT_EQ(main.Choices[3].Items[4], "V/Hz");
    EXPECT_EQ(main.Choices[3].Items.size(), 7u);
    // Items are indexed by a stored code, so their order matters: this text belongs at index 3
    // because ReportProtection stores 3 for no-load overvoltage.
    EXPECT_EQ(main.Choices[4].Items[3], "空载过压");
    EXPECT_EQ(main.Values[11].Decimals, 3);  // CS
}

// ---- registry ----------------------------------------------------------------------

TEST(LcRegistry, EveryRecordFieldHasAName)
{
    Plant p;
    const QuantityRegistry r = BuildRegistry(p);
    for (const char* name : {"T_LCPARAM.RatedVoltage", "T_LCPARAM.StatorLimitPlate", "T_LCPARAM.NoLoadOvervoltSetting",
                             "T_LCRUNDATA.Running", "T_LCRUNDATA.ControlSignal", "T_LCRUNDATA.ForcingMultiplier",
                             "T_LCRUNDATA.PtPhaseVoltage[2]", "T_LCRUNDATA.Protection", "LcScreen.Page",
                             "LcInternal.Voltage.Output"}) {
        EXPECT_NE(r.Find(name), nullptr) << name;
    }
    // Every field of the two records: 34 settings; 23 run-data fields and the four PT inputs.
    int settings = 0, run = 0;
    // rfind with position 0 can match at the start of the name only, so it works as a prefix test,
    // and the bool adds 1 or 0. The four PT inputs are three phase voltages and one check voltage,
    // hence 23 + 4 = 27.
    for (const std::string& n : r.Names()) {
        settings += n.rfind("T_LCPARAM.", 0) == 0;
        run += n.rfind("T_LCRUNDATA.", 0) == 0;
    }
    EXPECT_EQ(settings, 34);
    EXPECT_EQ(run, 27);
}
