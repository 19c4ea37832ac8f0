#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/quantity_names.h"
#include "excitation/buttons.h"
#include "excitation/screen_tables.h"
#include "excitation/test_support.h"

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
    for (Case c : {Case{0, 1}, Case{6, 3}, Case{7, 2}, Case{8, 4}, Case{9, 5}, Case{10, 0}, Case{11, 1},
                   Case{12, 1}, Case{13, 1}, Case{14, 1}, Case{15, 6}, Case{16, 5}}) {
        Plant p;
        p.LcScreen.Page = LcButtonPage(c.Id);
        LcButtonAction(p, c.Id);
        EXPECT_EQ(p.LcScreen.Page, c.Page) << c.Id;
    }
}

// Only the buttons of the page shown can be touched.
TEST(LcButtons, AButtonActsOnlyOnThePageThatCarriesIt)
{
    for (int id = 0; LcButtonExists(id); ++id) {
        for (int page = 0; page < kLcPageCount; ++page) {
            if (page == LcButtonPage(id)) continue;
            Plant p;
            p.LcRun.Running = 1;
            p.LcScreen.Page = page;
            LcButtonAction(p, id);
            EXPECT_EQ(p.LcScreen.Page, page) << id;
            EXPECT_FALSE(p.LcRun.OneKeyStart || p.LcRun.Raise || p.LcRun.Lower) << id;
            EXPECT_EQ(p.LcRun.FieldSuppression, 0) << id;
        }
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
        mode.Cursor = mode.Cursor + 1 > mode.ItemCount - 1 ? 0 : mode.Cursor + 1;
        *mode.Bound = mode.Cursor;
    }
    EXPECT_EQ(p.LcParam.RunMode, 3);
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
    EXPECT_EQ(buttonIds.size(), 17u);  // every action has exactly one button
    EXPECT_EQ(valueTags.size(), 37u);
    EXPECT_EQ(choiceTags.size(), 10u);
}

TEST(LcTables, FieldsPointAtTheirQuantities)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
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

namespace {

// Takes the next widget of page `page` in table order, failing when the page has run out.
template <typename Widget>
const Widget* NextOn(const std::vector<Widget>& list, std::size_t& next, const char* what)
{
    EXPECT_LT(next, list.size()) << what;
    return next < list.size() ? &list[next++] : nullptr;
}

}  // namespace

TEST(LcTables, EveryRowInPlace)
{
    // Row by row as the device shows them: a rectangle, tag, decimal count or
    // binding out of place puts a live value beside the wrong caption, a
    // touch key off its face, or an edit into the wrong setting.
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    T_LCPARAM& s = p.LcParam;
    T_LCRUNDATA& r = p.LcRun;

    struct ButtonRow { int Page; const char* Text; int Top, Left, Height, Width, Id; };
    const ButtonRow buttons[] = {
        {0, "参数设置", 114, 646, 45, 153, 0},          {0, "一键启励", 183, 646, 45, 153, 1},
        {0, "增磁", 246, 706, 45, 93, 2},               {0, "减磁", 305, 706, 45, 93, 3},
        {0, "合灭磁", 401, 559, 30, 93, 4},             {0, "分灭磁", 401, 701, 30, 93, 5},
        {1, "基础运行设置", 131, 156, 55, 191, 6},      {1, "机组参数", 131, 447, 55, 191, 7},
        {1, "保护限制投退", 218, 156, 55, 191, 8},      {1, "控制限制参数", 219, 447, 55, 191, 9},
        {1, "参数设置返回", 0, 699, 40, 100, 10},       {3, "基础运行设置返回", 0, 699, 40, 100, 11},
        {2, "机组参数返回", 0, 699, 40, 100, 12},       {4, "保护投退返回", 0, 699, 40, 100, 13},
        {5, "定值设置返回", 0, 699, 40, 100, 14},       {5, "限制定值设置", 361, 309, 50, 200, 15},
        {6, "限制定值返回", 0, 699, 40, 100, 16},
    };
    const std::vector<std::string> modes{"恒UG", "恒IF", "恒a", "恒Q"};
    const std::vector<std::string> openClosed{"分", "合"};
    struct ChoiceRow { int Page; const char* Caption; std::vector<std::string> Items; const int* Bound;
                       int Top, Left, Tag; bool Clickable; };
    const ChoiceRow choices[] = {
        {0, "运行状态显示", {"停止", "启动"}, &r.Running, 118, 145, 0, false},
        {0, "运行方式显示", modes, &s.RunMode, 168, 145, 1, false},
        {0, "控制方式显示", {"就地", "远方"}, &s.ControlMode, 220, 145, 2, false},
        {0, "告警", {" ", "低励", "过励", "强励", "V/Hz", "定子I", "励磁故障"}, &r.Alarm, 273, 145, 3,
         false},
        {0, "保护", {" ", "PT断线", "低频", "空载过压"}, &r.Protection, 311, 145, 4, false},
        {0, "灭磁开关", openClosed, &r.FieldSuppression, 425, 199, 5, false},
        {0, "断路器位置", openClosed, &r.BreakerClosed, 425, 486, 6, false},
        {3, "运行方式", modes, &s.RunMode, 177, 411, 7, true},
        {3, "控制方式", {"就地", "远方"}, &s.ControlMode, 247, 411, 8, true},
        {3, "启励方式", {"软启动", "硬启动"}, &s.StartMode, 314, 411, 9, true},
    };
    struct ValueRow { int Page; const char* Caption; const double* Bound; int Decimals, Top, Left, Tag;
                      bool Editable; };
    const ValueRow values[] = {
        {0, "UG", &p.GeneratorVoltage, 1, 121, 306, 0, false},
        {0, "Ufd", &p.FieldVoltage, 1, 167, 306, 1, false},
        {0, "Ugr", &r.VoltageSetpoint, 1, 214, 306, 2, false},
        {0, "IG", &p.StatorCurrent, 2, 121, 499, 3, false},
        {0, "Ifd", &p.FieldCurrent, 2, 167, 499, 4, false},
        {0, "Ifr", &r.FieldCurrentSetpoint, 2, 214, 499, 5, false},
        {0, "P", &p.ActivePower, 2, 261, 306, 6, false},
        {0, "Q", &p.ReactivePower, 2, 261, 499, 7, false},
        {0, "ARF", &r.ControlAngle, 1, 308, 306, 8, false},
        {0, "Cos", &p.PowerFactor, 2, 308, 499, 9, false},
        {0, "F", &p.GeneratorFrequency, 2, 351, 306, 10, false},
        {0, "CS", &r.ControlSignal, 3, 351, 499, 11, false},
        {2, "额定机端电压", &s.RatedVoltage, 1, 161, 426, 12, true},
        {2, "额定定子电流", &s.RatedStatorCurrent, 2, 207, 426, 13, true},
        {2, "额定励磁电压", &s.RatedFieldVoltage, 1, 253, 426, 14, true},
        {2, "额定励磁电流", &s.RatedFieldCurrent, 2, 299, 426, 15, true},
        {2, "机组功率因数", &s.RatedPowerFactor, 2, 343, 426, 16, true},
        {5, "自动KP", &s.AutoKp, 2, 191, 280, 17, true},
        {5, "自动Ti", &s.AutoTi, 2, 232, 280, 18, true},
        {5, "自动Td", &s.AutoTd, 2, 273, 280, 19, true},
        {5, "手动KP", &s.ManualKp, 2, 191, 647, 20, true},
        {5, "手动Ti", &s.ManualTi, 2, 232, 647, 21, true},
        {5, "手动Td", &s.ManualTd, 2, 273, 647, 22, true},
        {6, "幅赫限制倍率", &s.VHzRatio, 2, 102, 270, 23, true},
        {6, "幅赫限制延时", &s.VHzTime, 2, 140, 270, 24, true},
        {6, "过励倍率", &s.OverExcRatio, 2, 102, 638, 25, true},
        {6, "过励延时", &s.OverExcTime, 2, 140, 638, 26, true},
        {6, "定子电流Q1", &s.StatorLimitQ1, 2, 205, 270, 27, true},
        {6, "定子电流Q2", &s.StatorLimitQ2, 2, 244, 270, 28, true},
        {6, "欠励Q1", &s.UnderExcQ1, 2, 205, 638, 29, true},
        {6, "欠励Q2", &s.UnderExcQ2, 2, 244, 638, 30, true},
        {6, "强励倍率", &s.ForcingRatio, 2, 307, 250, 31, true},
        {6, "强励最大时间", &s.ForcingMaxTime, 2, 345, 349, 32, true},
        {6, "冷却时间", &s.CoolingTime, 2, 385, 302, 33, true},
        {6, "调差", &s.Droop, 2, 306, 640, 34, true},
        {6, "低频", &s.LowFreqSetting, 2, 344, 640, 35, true},
        {6, "空载过压定值", &s.NoLoadOvervoltSetting, 1, 385, 640, 36, true},
    };
    struct PlateRow { const char* Caption; const bool* Bound; int Top, Left, Tag; };
    const PlateRow plates[] = {
        {"按键防粘", &s.AntiStickPlate, 180, 159, 0},     {"PT断线保护", &s.PtFailurePlate, 236, 159, 1},
        {"定子电流限制", &s.StatorLimitPlate, 295, 159, 2}, {"幅赫限制", &s.VHzLimitPlate, 180, 468, 3},
        {"过励限制", &s.OverExcLimitPlate, 236, 468, 4},  {"欠励限制", &s.UnderExcLimitPlate, 295, 468, 5},
    };

    std::size_t next[kLcPageCount] = {};
    for (const ButtonRow& row : buttons) {
        const BUTTONDATA* b =
            NextOn(t.Pages[static_cast<std::size_t>(row.Page)].Buttons, next[row.Page], row.Text);
        if (!b) continue;
        EXPECT_EQ(b->Text, row.Text);
        EXPECT_EQ(b->Top, row.Top) << row.Text;
        EXPECT_EQ(b->Left, row.Left) << row.Text;
        EXPECT_EQ(b->Height, row.Height) << row.Text;
        EXPECT_EQ(b->Width, row.Width) << row.Text;
        EXPECT_EQ(b->Id, row.Id) << row.Text;
    }
    for (int i = 0; i < kLcPageCount; ++i) EXPECT_EQ(next[i], t.Pages[static_cast<std::size_t>(i)].Buttons.size()) << i;

    std::fill(std::begin(next), std::end(next), 0);
    for (const ChoiceRow& row : choices) {
        const COMBOBOXDATA* c =
            NextOn(t.Pages[static_cast<std::size_t>(row.Page)].Choices, next[row.Page], row.Caption);
        if (!c) continue;
        EXPECT_EQ(c->Caption, row.Caption);
        EXPECT_EQ(c->Items, row.Items) << row.Caption;
        EXPECT_EQ(c->Bound, row.Bound) << row.Caption;
        EXPECT_EQ(c->Top, row.Top) << row.Caption;
        EXPECT_EQ(c->Left, row.Left) << row.Caption;
        EXPECT_EQ(c->Tag, row.Tag) << row.Caption;
        EXPECT_EQ(c->Clickable, row.Clickable) << row.Caption;
        EXPECT_EQ(c->FontSize, 18) << row.Caption;
        EXPECT_EQ(c->Color.R, 224); EXPECT_EQ(c->Color.G, 255); EXPECT_EQ(c->Color.B, 0);
        EXPECT_EQ(c->Cursor, 0) << row.Caption;
    }
    for (int i = 0; i < kLcPageCount; ++i) EXPECT_EQ(next[i], t.Pages[static_cast<std::size_t>(i)].Choices.size()) << i;

    std::fill(std::begin(next), std::end(next), 0);
    for (const ValueRow& row : values) {
        const VALUEDATA* v = NextOn(t.Pages[static_cast<std::size_t>(row.Page)].Values, next[row.Page], row.Caption);
        if (!v) continue;
        EXPECT_EQ(v->Caption, row.Caption);
        EXPECT_EQ(v->Bound, row.Bound) << row.Caption;
        EXPECT_EQ(v->Decimals, row.Decimals) << row.Caption;
        EXPECT_EQ(v->Top, row.Top) << row.Caption;
        EXPECT_EQ(v->Left, row.Left) << row.Caption;
        EXPECT_EQ(v->Tag, row.Tag) << row.Caption;
        EXPECT_EQ(v->Editable, row.Editable) << row.Caption;
        EXPECT_EQ(v->Color.R, 224); EXPECT_EQ(v->Color.G, 255); EXPECT_EQ(v->Color.B, 0);
        const std::string zeros(static_cast<std::size_t>(row.Decimals), '0');
        EXPECT_EQ(v->Text, row.Decimals == 0 ? std::string("0") : "0." + zeros) << row.Caption;
    }
    for (int i = 0; i < kLcPageCount; ++i) EXPECT_EQ(next[i], t.Pages[static_cast<std::size_t>(i)].Values.size()) << i;

    const std::vector<IMAGEDATA>& images = t.Pages[4].Images;
    ASSERT_EQ(images.size(), std::size(plates));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IMAGEDATA& im = images[i];
        EXPECT_EQ(im.Caption, plates[i].Caption);
        EXPECT_EQ(im.Bound, plates[i].Bound) << plates[i].Caption;
        EXPECT_EQ(im.Top, plates[i].Top) << plates[i].Caption;
        EXPECT_EQ(im.Left, plates[i].Left) << plates[i].Caption;
        EXPECT_EQ(im.Height, 40) << plates[i].Caption;
        EXPECT_EQ(im.Width, 40) << plates[i].Caption;
        EXPECT_EQ(im.Tag, plates[i].Tag) << plates[i].Caption;
    }

    for (const DATEDATA* clock : {&t.Pages[0].Date, &t.Pages[0].Time}) {
        EXPECT_EQ(clock->Top, 451);
        EXPECT_EQ(clock->FontName, "楷体");
        EXPECT_EQ(clock->FontSize, 14);
        EXPECT_EQ(clock->Color.R, 0); EXPECT_EQ(clock->Color.G, 252); EXPECT_EQ(clock->Color.B, 0);
    }
    EXPECT_EQ(t.Pages[0].Date.Left, 595);
    EXPECT_EQ(t.Pages[0].Time.Left, 695);
}

TEST(LcTables, AlarmAndProtectionTexts)
{
    Plant p;
    const ScreenTables t = BuildLcTables(p);
    const GRAPHICGROUP& main = t.Pages[0];
    EXPECT_EQ(main.Choices[3].Items[4], "V/Hz");
    EXPECT_EQ(main.Choices[3].Items.size(), 7u);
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
    for (const std::string& n : r.Names()) {
        settings += n.rfind("T_LCPARAM.", 0) == 0;
        run += n.rfind("T_LCRUNDATA.", 0) == 0;
    }
    EXPECT_EQ(settings, 34);
    EXPECT_EQ(run, 27);
}
