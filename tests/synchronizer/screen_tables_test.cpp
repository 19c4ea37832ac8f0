#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "sim/quantity_names.h"
#include "synchronizer/buttons.h"
#include "synchronizer/screen_tables.h"
#include "synchronizer/control.h"

using namespace gl;

namespace {

bool SameColour(const RGB& a, const RGB& b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

const VALUEDATA* FindValue(const ScreenTables& t, const std::string& name, int* page = nullptr)
{
    for (std::size_t i = 0; i < t.Pages.size(); ++i)
        for (const VALUEDATA& v : t.Pages[i].Values)
            if (v.Caption == name) {
                if (page) *page = static_cast<int>(i);
                return &v;
            }
    return nullptr;
}

const COMBOBOXDATA* FindChoice(const ScreenTables& t, const std::string& name)
{
    for (const GRAPHICGROUP& g : t.Pages)
        for (const COMBOBOXDATA& c : g.Choices)
            if (c.Caption == name) return &c;
    return nullptr;
}

}  // namespace

// --- page tables ---------------------------------------------------------------

TEST(TqTables, SevenPagesWithTheirBackgroundsAndClockOnTheMainPageOnly)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    EXPECT_EQ(t.Caption, "同期装置");
    const char* backgrounds[] = {"图形/同期主界面.bmp", "图形/同期功能菜单.bmp", "图形/同期参数.bmp",
                                 "图形/同期均频均压参数.bmp", "图形/同期控制参数.bmp", "图形/同期越限参数.bmp",
                                 "图形/同期合闸时间检测.bmp"};
    ASSERT_EQ(t.Pages.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t.Pages[i].Background, backgrounds[i]);
        EXPECT_FALSE(t.Pages[i].Title.empty());
        EXPECT_EQ(t.Pages[i].HasClock, i == 0);
    }
    const GRAPHICGROUP& main = t.Pages[0];
    EXPECT_EQ(main.Date.Top, 456);
    EXPECT_EQ(main.Date.Left, 595);
    EXPECT_EQ(main.Time.Left, 695);
    EXPECT_EQ(main.Time.FontSize, 14);
    EXPECT_TRUE(SameColour(main.Date.Color, RGB{0, 252, 0}));
    ASSERT_EQ(main.Strings.size(), 1u);
    EXPECT_EQ(main.Strings[0].Bound, &p.TqRun.AlarmText);
    EXPECT_EQ(main.Strings[0].Top, 434);
    EXPECT_EQ(main.Strings[0].Left, 2);
    EXPECT_EQ(main.Strings[0].FontName, "楷体");
    EXPECT_EQ(main.Strings[0].FontSize, 22);
}

// Every row of the screen's tables, page by page in table order, with every
// field the refresh, the hit test and the editing rely on.
TEST(TqTables, EveryRowAsTheScreenHasIt)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    struct ButtonRow { int page; const char* text; int top, left, height, width, id; };
    const ButtonRow buttons[] = {
        {0, "复归", 421, 492, 28, 100, 0},
        {0, "功能菜单", 417, 627, 32, 172, 1},
        {1, "功能菜单返回", 0, 699, 39, 100, 2},
        {1, "同期参数", 187, 23, 56, 150, 3},
        {1, "均频均压参数", 187, 226, 56, 150, 4},
        {1, "控制参数", 187, 442, 56, 150, 5},
        {1, "越限参数", 187, 636, 56, 150, 6},
        {2, "同期参数返回", 0, 699, 39, 100, 7},
        {2, "合闸时间", 403, 320, 54, 191, 8},
        {3, "均频均压返回", 0, 699, 39, 100, 11},
        {4, "控制参数返回", 0, 699, 39, 100, 12},
        {5, "越限参数返回", 0, 699, 39, 100, 13},
        {6, "合闸时间返回", 0, 699, 39, 100, 9},
        {6, "合闸时间检测", 165, 300, 54, 191, 10},
    };
    struct ValueRow { int page; const char* name; const double* bound; int decimals, top, left, tag; bool editable; };
    const ValueRow values[] = {
        {0, "UG", &p.TqRun.UG, 1, 301, 366, 0, false},
        {0, "US", &p.TqRun.US, 1, 337, 366, 1, false},
        {0, "UD", &p.TqRun.UD, 1, 373, 366, 2, false},
        {0, "FG", &p.TqRun.FG, 2, 305, 628, 3, false},
        {0, "FS", &p.TqRun.FS, 2, 341, 628, 4, false},
        {0, "FD", &p.TqRun.FD, 2, 377, 628, 5, false},
        {2, "允许频差", &p.TqParam.AllowedFreqDiff, 2, 155, 460, 6, true},
        {2, "允许压差", &p.TqParam.AllowedVoltageDiff, 1, 201, 460, 7, true},
        {2, "合闸时间", &p.TqParam.ClosingTime, 0, 247, 460, 8, true},
        {2, "合闸相角", &p.TqParam.ClosingAngle, 1, 293, 460, 9, true},
        {3, "调速周期", &p.TqParam.SpeedPulsePeriod, 1, 155, 422, 10, true},
        {3, "调压周期", &p.TqParam.VoltagePulsePeriod, 1, 201, 422, 11, true},
        {3, "调速比例因子", &p.TqParam.SpeedPulseFactor, 0, 247, 422, 12, true},
        {3, "调压比例因子", &p.TqParam.VoltagePulseFactor, 0, 293, 422, 13, true},
        {4, "同期复归时间", &p.TqParam.ResetTime, 0, 310, 432, 14, true},
        {5, "UG过压", &p.TqParam.UgOverVoltage, 1, 117, 398, 15, true},
        {5, "UG低压", &p.TqParam.UgUnderVoltage, 1, 158, 398, 16, true},
        {5, "US过压", &p.TqParam.UsOverVoltage, 1, 199, 398, 17, true},
        {5, "US低压", &p.TqParam.UsUnderVoltage, 1, 240, 398, 18, true},
        {5, "UG超频", &p.TqParam.UgOverFrequency, 2, 281, 398, 19, true},
        {5, "UG低频", &p.TqParam.UgUnderFrequency, 2, 322, 398, 20, true},
        {5, "US超频", &p.TqParam.UsOverFrequency, 2, 363, 398, 21, true},
        {5, "US低频", &p.TqParam.UsUnderFrequency, 2, 404, 398, 22, true},
        {6, "合闸检测时间", &p.TqRun.MeasuredClosingTime, 0, 277, 390, 23, false},
    };
    struct ChoiceRow { int page; const char* name; std::vector<std::string> items; const int* bound; int top, left, tag; bool editable; };
    const ChoiceRow choices[] = {
        {0, "运行状态显示", {"停止", "启动"}, &p.TqRun.Running, 86, 169, 0, false},
        {0, "工作模式显示", {"手动", "半自动", "自动"}, &p.TqParam.WorkMode, 134, 169, 1, false},
        {0, "控制方式显示", {"就地", "远方"}, &p.TqParam.ControlMode, 183, 169, 2, false},
        {0, "同期方式显示", {"时间", "相角"}, &p.TqParam.SyncMethod, 232, 169, 3, false},
        {0, "均频显示", {"停", "启"}, &p.TqRun.FreqMatching, 281, 169, 4, false},
        {0, "均压显示", {"停", "启"}, &p.TqRun.VoltMatching, 330, 169, 5, false},
        {0, "断路器位置显示", {"分", "合"}, &p.TqRun.BreakerClosed, 380, 169, 6, false},
        {4, "工作模式", {"手动", "半自动", "自动"}, &p.TqParam.WorkMode, 152, 441, 7, true},
        {4, "控制方式", {"就地", "远方"}, &p.TqParam.ControlMode, 201, 441, 8, true},
        {4, "同期方式", {"时间", "相角"}, &p.TqParam.SyncMethod, 250, 441, 9, true},
    };
    struct PlateRow { int page; const char* name; const bool* bound; int top, left, tag; };
    const PlateRow plates[] = {
        {2, "手动合闸", &p.TqParam.ManualClosePlate, 215, 99, 0},
        {5, "自动复归", &p.TqParam.AutoResetPlate, 206, 92, 1},
        {5, "PT断线", &p.TqParam.PtFailurePlate, 273, 92, 2},
    };

    std::size_t next[4][kTqPageCount] = {};
    for (const ButtonRow& r : buttons) {
        const auto& list = t.Pages[r.page].Buttons;
        const std::size_t at = next[0][r.page]++;
        ASSERT_LT(at, list.size()) << r.text;
        const BUTTONDATA& x = list[at];
        EXPECT_EQ(x.Text, r.text);
        EXPECT_EQ(x.Top, r.top) << r.text;
        EXPECT_EQ(x.Left, r.left) << r.text;
        EXPECT_EQ(x.Height, r.height) << r.text;
        EXPECT_EQ(x.Width, r.width) << r.text;
        EXPECT_EQ(x.Id, r.id) << r.text;
    }
    for (const ValueRow& r : values) {
        const auto& list = t.Pages[r.page].Values;
        const std::size_t at = next[1][r.page]++;
        ASSERT_LT(at, list.size()) << r.name;
        const VALUEDATA& x = list[at];
        EXPECT_EQ(x.Caption, r.name);
        EXPECT_EQ(x.Bound, r.bound) << r.name;
        EXPECT_EQ(x.Decimals, r.decimals) << r.name;
        EXPECT_EQ(x.Top, r.top) << r.name;
        EXPECT_EQ(x.Left, r.left) << r.name;
        EXPECT_EQ(x.Tag, r.tag) << r.name;
        EXPECT_EQ(x.Editable, r.editable) << r.name;
    }
    for (const ChoiceRow& r : choices) {
        const auto& list = t.Pages[r.page].Choices;
        const std::size_t at = next[2][r.page]++;
        ASSERT_LT(at, list.size()) << r.name;
        const COMBOBOXDATA& x = list[at];
        EXPECT_EQ(x.Caption, r.name);
        EXPECT_EQ(x.Items, r.items) << r.name;
        EXPECT_EQ(x.Bound, r.bound) << r.name;
        EXPECT_EQ(x.Top, r.top) << r.name;
        EXPECT_EQ(x.Left, r.left) << r.name;
        EXPECT_EQ(x.Tag, r.tag) << r.name;
        EXPECT_EQ(x.Clickable, r.editable) << r.name;
        EXPECT_EQ(x.Cursor, 0) << r.name;
    }
    for (const PlateRow& r : plates) {
        const auto& list = t.Pages[r.page].Images;
        const std::size_t at = next[3][r.page]++;
        ASSERT_LT(at, list.size()) << r.name;
        const IMAGEDATA& x = list[at];
        EXPECT_EQ(x.Caption, r.name);
        EXPECT_EQ(x.Bound, r.bound) << r.name;
        EXPECT_EQ(x.Top, r.top) << r.name;
        EXPECT_EQ(x.Left, r.left) << r.name;
        EXPECT_EQ(x.Tag, r.tag) << r.name;
    }
    for (int n = 0; n < kTqPageCount; ++n) {
        EXPECT_EQ(t.Pages[n].Buttons.size(), next[0][n]) << "page " << n;
        EXPECT_EQ(t.Pages[n].Values.size(), next[1][n]) << "page " << n;
        EXPECT_EQ(t.Pages[n].Choices.size(), next[2][n]) << "page " << n;
        EXPECT_EQ(t.Pages[n].Images.size(), next[3][n]) << "page " << n;
    }

    // The alarm line and the clock labels of the main page.
    const GRAPHICGROUP& main = t.Pages[0];
    ASSERT_EQ(main.Strings.size(), 1u);
    const STRINGDATA& alarm = main.Strings[0];
    EXPECT_EQ(alarm.Caption, "告警信息");
    EXPECT_EQ(alarm.Tag, 0);
    EXPECT_TRUE(SameColour(alarm.Color, RGB{224, 255, 0}));
    for (const DATEDATA* clock : {&main.Date, &main.Time}) {
        EXPECT_EQ(clock->FontName, "楷体");
        EXPECT_EQ(clock->FontSize, 14);
        EXPECT_EQ(clock->Top, 456);
        EXPECT_TRUE(SameColour(clock->Color, RGB{0, 252, 0}));
    }
    EXPECT_EQ(main.Date.Left, 595);
    EXPECT_EQ(main.Time.Left, 695);
    EXPECT_EQ(main.Date.Text, "2019/05/23");
    EXPECT_EQ(main.Time.Text, "13/56/13");

    // The synchroscope record as the tables set it: nothing drawn yet.
    p.TqScreen.SyncScope.LastValue = 12.0;
    BuildTqTables(p);
    const METERDATA& scope = p.TqScreen.SyncScope;
    EXPECT_EQ(scope.Max, 360.0);
    EXPECT_EQ(scope.Min, 0.0);
    EXPECT_EQ(scope.NeedleStartX, 664.0);
    EXPECT_EQ(scope.NeedleStartY, 236.0);
    EXPECT_EQ(scope.RangePerStep, 16.0);
    EXPECT_EQ(scope.LastValue, 65535.0);
}

TEST(TqTables, WidgetCountsPerPageAndTagsUniquePerKind)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    struct Counts {
        std::size_t Buttons, Values, Choices, Images;
    };
    const Counts counts[] = {{2, 6, 7, 0}, {5, 0, 0, 0}, {2, 4, 0, 1}, {1, 4, 0, 0},
                             {1, 1, 3, 0}, {1, 8, 0, 2}, {2, 1, 0, 0}};
    std::set<int> buttonIds, valueTags, choiceTags, imageTags;
    for (int i = 0; i < 7; ++i) {
        const GRAPHICGROUP& g = t.Pages[i];
        EXPECT_EQ(g.Buttons.size(), counts[i].Buttons) << "page " << i;
        EXPECT_EQ(g.Values.size(), counts[i].Values) << "page " << i;
        EXPECT_EQ(g.Choices.size(), counts[i].Choices) << "page " << i;
        EXPECT_EQ(g.Images.size(), counts[i].Images) << "page " << i;
        for (const auto& b : g.Buttons) EXPECT_TRUE(buttonIds.insert(b.Id).second) << b.Text;
        for (const auto& v : g.Values) {
            EXPECT_TRUE(valueTags.insert(v.Tag).second) << v.Caption;
            EXPECT_EQ(v.FontName, "楷体");
            EXPECT_EQ(v.FontSize, 22);
            EXPECT_TRUE(SameColour(v.Color, RGB{224, 255, 0}));
            EXPECT_EQ(v.Editable, i >= 2 && i <= 5) << v.Caption;
            ASSERT_NE(v.Bound, nullptr);
        }
        for (const auto& c : g.Choices) {
            EXPECT_TRUE(choiceTags.insert(c.Tag).second) << c.Caption;
            EXPECT_EQ(c.FontName, "微软雅黑");
            EXPECT_EQ(c.FontSize, 18);
            EXPECT_EQ(c.ItemCount, static_cast<int>(c.Items.size()));
            EXPECT_EQ(c.Clickable, i == 4) << c.Caption;
            ASSERT_NE(c.Bound, nullptr);
        }
        for (const auto& im : g.Images) {
            EXPECT_TRUE(imageTags.insert(im.Tag).second) << im.Caption;
            EXPECT_EQ(im.OnPicture, "图形/压板投.bmp");
            EXPECT_EQ(im.OffPicture, "图形/压板退.bmp");
            EXPECT_EQ(im.Width, 40);
            EXPECT_EQ(im.Height, 40);
            EXPECT_TRUE(im.Clickable);
        }
    }
    EXPECT_EQ(buttonIds.size(), 14u);
    EXPECT_EQ(*buttonIds.rbegin(), 13);
    EXPECT_EQ(valueTags.size(), 24u);
    EXPECT_EQ(*valueTags.rbegin(), 23);
    EXPECT_EQ(choiceTags.size(), 10u);
}

TEST(TqTables, FieldsAreBoundToTheirQuantities)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    struct Case {
        const char* Name;
        double* Bound;
        int Decimals, Top, Left, Tag, Page;
    };
    const Case cases[] = {
        {"UG", &p.TqRun.UG, 1, 301, 366, 0, 0},
        {"FD", &p.TqRun.FD, 2, 377, 628, 5, 0},
        {"允许频差", &p.TqParam.AllowedFreqDiff, 2, 155, 460, 6, 2},
        {"合闸时间", &p.TqParam.ClosingTime, 0, 247, 460, 8, 2},
        {"合闸相角", &p.TqParam.ClosingAngle, 1, 293, 460, 9, 2},
        {"调压比例因子", &p.TqParam.VoltagePulseFactor, 0, 293, 422, 13, 3},
        {"同期复归时间", &p.TqParam.ResetTime, 0, 310, 432, 14, 4},
        {"UG过压", &p.TqParam.UgOverVoltage, 1, 117, 398, 15, 5},
        {"US低频", &p.TqParam.UsUnderFrequency, 2, 404, 398, 22, 5},
        {"合闸检测时间", &p.TqRun.MeasuredClosingTime, 0, 277, 390, 23, 6},
    };
    for (const Case& c : cases) {
        int page = -1;
        const VALUEDATA* v = FindValue(t, c.Name, &page);
        ASSERT_NE(v, nullptr) << c.Name;
        EXPECT_EQ(v->Bound, c.Bound) << c.Name;
        EXPECT_EQ(v->Decimals, c.Decimals) << c.Name;
        EXPECT_EQ(v->Top, c.Top) << c.Name;
        EXPECT_EQ(v->Left, c.Left) << c.Name;
        EXPECT_EQ(v->Tag, c.Tag) << c.Name;
        EXPECT_EQ(page, c.Page) << c.Name;
    }
    // An edit of "合闸相角" lands in the setting the closing rule reads.
    *FindValue(t, "合闸相角")->Bound = 30.0;
    EXPECT_EQ(p.TqParam.ClosingAngle, 30.0);

    EXPECT_EQ(t.Pages[2].Images[0].Bound, &p.TqParam.ManualClosePlate);
    EXPECT_EQ(t.Pages[5].Images[0].Bound, &p.TqParam.AutoResetPlate);
    EXPECT_EQ(t.Pages[5].Images[1].Bound, &p.TqParam.PtFailurePlate);
    EXPECT_EQ(t.Pages[5].Images[1].Caption, "PT断线");
}

TEST(TqTables, ChoicesShowTheSameWordsOnBothPages)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    const COMBOBOXDATA* shown = FindChoice(t, "同期方式显示");
    const COMBOBOXDATA* edited = FindChoice(t, "同期方式");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(shown->Bound, &p.TqParam.SyncMethod);
    EXPECT_EQ(edited->Bound, &p.TqParam.SyncMethod);
    EXPECT_EQ(shown->Items, (std::vector<std::string>{"时间", "相角"}));
    EXPECT_EQ(edited->Items, shown->Items);
    EXPECT_EQ(FindChoice(t, "工作模式")->Items, (std::vector<std::string>{"手动", "半自动", "自动"}));
    EXPECT_EQ(FindChoice(t, "运行状态显示")->Bound, &p.TqRun.Running);
    EXPECT_EQ(FindChoice(t, "断路器位置显示")->Items, (std::vector<std::string>{"分", "合"}));
    EXPECT_EQ(FindChoice(t, "断路器位置显示")->Bound, &p.TqRun.BreakerClosed);
    EXPECT_EQ(FindChoice(t, "均压显示")->Bound, &p.TqRun.VoltMatching);
}

TEST(TqTables, ButtonRectanglesAndPages)
{
    Plant p;
    const ScreenTables t = BuildTqTables(p);
    const BUTTONDATA& reset = t.Pages[0].Buttons[0];
    EXPECT_EQ(reset.Text, "复归");
    EXPECT_EQ(reset.Top, 421);
    EXPECT_EQ(reset.Left, 492);
    EXPECT_EQ(reset.Height, 28);
    EXPECT_EQ(reset.Width, 100);
    const BUTTONDATA& check = t.Pages[6].Buttons[1];
    EXPECT_EQ(check.Text, "合闸时间检测");
    EXPECT_EQ(check.Id, 10);
    EXPECT_EQ(check.Top, 165);
    EXPECT_EQ(check.Width, 191);
    for (const TqButtonRow& row : kTqButtons) EXPECT_EQ(TqButtonPage(row.Button.Id), row.Page);
    EXPECT_EQ(TqButtonPage(14), -1);
}

// --- button actions ------------------------------------------------------------

TEST(TqActions, PageNavigation)
{
    struct Case {
        int From, Id, To;
    };
    const Case cases[] = {
        {0, 1, 1}, {1, 2, 0}, {1, 3, 2}, {1, 4, 3}, {1, 5, 4}, {1, 6, 5}, {2, 7, 1},
        {2, 8, 6}, {6, 9, 2}, {6, 10, 6}, {3, 11, 1}, {4, 12, 1}, {5, 13, 1}, {0, 0, 0},
        {0, 3, 0},   // a button of another page is bare background here
        {2, 1, 2},
        {0, 14, 0},  // no such button
        {0, -1, 0},
    };
    for (const Case& c : cases) {
        Plant p;
        InitTqScreen(p);
        p.TqScreen.Page = c.From;
        TqButtonAction(p, c.Id);
        EXPECT_EQ(p.TqScreen.Page, c.To) << "id " << c.Id << " on page " << c.From;
        EXPECT_TRUE(p.TqScreen.ScreenEnabled);
        TqReleaseAction(p, c.Id);
        EXPECT_EQ(p.TqScreen.Page, c.To);
    }
    for (int id = 0; id < 14; ++id) EXPECT_TRUE(TqButtonExists(id));
    EXPECT_FALSE(TqButtonExists(14));
    EXPECT_FALSE(TqButtonExists(-1));
}

TEST(TqActions, ResetButtonBlanksTheAlarmsAndKeepsThePage)
{
    Plant p;
    InitTqScreen(p);
    PostAlarm(p, kTqAlarmUgOverVoltage);
    TqButtonAction(p, 0);
    for (const std::string& s : p.TqInternal.TqAlarmList) EXPECT_EQ(s, " ");
    EXPECT_EQ(p.TqScreen.Page, 0);
}

TEST(TqActions, ReturningToTheMainPageForcesASynchroscopeRedraw)
{
    Plant p;
    BuildTqTables(p);
    InitTqScreen(p);
    ASSERT_TRUE(DrawSyncScope(p.TqScreen.SyncScope, 10.0, 0.0, 0.0).Redraw);
    ASSERT_FALSE(DrawSyncScope(p.TqScreen.SyncScope, 10.0, 0.0, 0.0).Redraw);
    TqButtonAction(p, 1);
    TqButtonAction(p, 2);
    EXPECT_EQ(p.TqScreen.SyncScope.LastValue, 65535.0);
    EXPECT_TRUE(DrawSyncScope(p.TqScreen.SyncScope, 10.0, 0.0, 0.0).Redraw) << "same angle, drawn again";
}

// --- synchroscope --------------------------------------------------------------

TEST(TqSyncScope, PointerTurnsClockwiseFromStraightUp)
{
    struct Case {
        double Phase;
        int TipX, TipY;
    };
    const Case cases[] = {
        {0.0, 664, 146},     // in phase: straight up
        {90.0, 754, 236},    // a quarter ahead: to the right
        {180.0, 664, 326},   // opposite: down
        {270.0, 574, 236},   // a quarter behind: to the left
        {360.0, 664, 146},
    };
    for (const Case& c : cases) {
        METERDATA m = MakeSyncScope();
        const SyncScopeDrawing d = DrawSyncScope(m, c.Phase, 0.0, 0.0);
        ASSERT_TRUE(d.Redraw) << c.Phase;
        EXPECT_NEAR(d.Pointer.X2, c.TipX, 1) << c.Phase;
        EXPECT_NEAR(d.Pointer.Y2, c.TipY, 1) << c.Phase;
        EXPECT_EQ(d.Pointer.X1, 664);
        EXPECT_EQ(d.Pointer.Y1, 236);
        EXPECT_EQ(m.NeedleEndX, d.Pointer.X2);
        EXPECT_EQ(m.NeedleEndY, d.Pointer.Y2);
    }
    // 45 degrees ahead, computed to the letter and truncated toward zero.
    METERDATA m = MakeSyncScope();
    const SyncScopeDrawing d = DrawSyncScope(m, 45.0, 0.0, 0.0);
    const double r = 135.0 * 3.1415926 / 180.0;
    EXPECT_EQ(d.Pointer.X2, static_cast<int>(664.0 - 90.0 * std::cos(r)));
    EXPECT_EQ(d.Pointer.Y2, static_cast<int>(236.0 - 90.0 * std::sin(r)));
    EXPECT_EQ(m.LastValue, 135.0);
}

TEST(TqSyncScope, RedrawsOnlyForADegreeOrMore)
{
    METERDATA m = MakeSyncScope();
    EXPECT_TRUE(DrawSyncScope(m, 100.0, 0.0, 0.0).Redraw);
    EXPECT_FALSE(DrawSyncScope(m, 100.9, 0.0, 0.0).Redraw);
    EXPECT_TRUE(DrawSyncScope(m, 101.0, 0.0, 0.0).Redraw);
    EXPECT_FALSE(DrawSyncScope(m, 100.5, 50.0, 3.0).Redraw) << "bars move only with the pointer";
    EXPECT_FALSE(DrawSyncScope(m, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0).Redraw);
    EXPECT_EQ(m.LastValue, 191.0);
}

TEST(TqSyncScope, BarsHideOutsideTheirRange)
{
    struct Case {
        double Ud, Fd;
        bool VoltageShown, FrequencyShown;
        int VoltageBottom, FrequencyBottom;
    };
    const Case cases[] = {
        {0.0, 0.0, true, true, 232, 232},
        {-100.0, -5.0, false, false, 0, 0},
        {100.0, 5.0, false, false, 0, 0},
        {-99.5, 4.99, true, true, 132, 331},
        {12.7, -0.25, true, true, 244, 227},
    };
    for (const Case& c : cases) {
        METERDATA m = MakeSyncScope();
        const SyncScopeDrawing d = DrawSyncScope(m, 0.0, c.Ud, c.Fd);
        EXPECT_EQ(d.VoltageBarShown, c.VoltageShown) << c.Ud;
        EXPECT_EQ(d.FrequencyBarShown, c.FrequencyShown) << c.Fd;
        if (c.VoltageShown) {
            EXPECT_EQ(d.VoltageBar[0].X1, 410);
            EXPECT_EQ(d.VoltageBar[13].X1, 436);
            EXPECT_EQ(d.VoltageBar[5].Y1, 132);
            EXPECT_EQ(d.VoltageBar[5].Y2, c.VoltageBottom) << c.Ud;
        }
        if (c.FrequencyShown) {
            EXPECT_EQ(d.FrequencyBar[0].X1, 876);
            EXPECT_EQ(d.FrequencyBar[13].X2, 902);
            EXPECT_EQ(d.FrequencyBar[13].Y2, c.FrequencyBottom) << c.Fd;
        }
    }
}

TEST(TqSyncScope, ClosedBreakerHoldsThePointerStraightUp)
{
    Plant p;
    p.QF1Closed = true;
    p.TqRun.PhaseAngle = 200.0;
    UpdateMeasurements(p);
    METERDATA m = MakeSyncScope();
    const SyncScopeDrawing d = DrawSyncScope(m, p.TqRun.PhaseAngle, p.TqRun.UD, p.TqRun.FD);
    // Straight up; with pi as 3.1415926 the cosine of the quarter turn is a
    // hair above 0, so the truncated tip sits one pixel left of the pivot.
    EXPECT_EQ(d.Pointer.X2, 663);
    EXPECT_EQ(d.Pointer.Y2, 146);
    EXPECT_FALSE(DrawSyncScope(m, p.TqRun.PhaseAngle, 30.0, 1.0).Redraw);
}

TEST(TqSyncScope, DrawingSpaceScalesOntoAnyCanvas)
{
    const ScopeLine pointer{664, 236, 664, 146};
    const ScopeLine screen = ScaleScopeLine(pointer, 800, 480);
    EXPECT_EQ(screen.X1, 531);
    EXPECT_EQ(screen.Y1, 188);
    EXPECT_EQ(screen.Y2, 116);
    const ScopeLine same = ScaleScopeLine(pointer, kSyncScopeSpaceWidth, kSyncScopeSpaceHeight);
    EXPECT_EQ(same.X1, 664);
    EXPECT_EQ(same.Y2, 146);
    const ScopeLine bar = ScaleScopeLine(ScopeLine{902, 132, 902, 331}, 800, 480);
    EXPECT_LT(bar.X1, 800) << "the frequency bar lies on the screen";
    EXPECT_LT(bar.Y2, 480);
}

// --- registry --------------------------------------------------------------------

TEST(TqRegistry, EveryFieldIsReachableByName)
{
    Plant p;
    const QuantityRegistry r = BuildRegistry(p);
    struct Case {
        const char* Name;
        void* Field;
    };
    const Case cases[] = {
        {"T_TQPARAM.WorkMode", &p.TqParam.WorkMode},
        {"T_TQPARAM.ClosingAngle", &p.TqParam.ClosingAngle},
        {"T_TQPARAM.AutoResetPlate", &p.TqParam.AutoResetPlate},
        {"T_TQPARAM.UsUnderFrequency", &p.TqParam.UsUnderFrequency},
        {"T_TQRUNDATA.Running", &p.TqRun.Running},
        {"T_TQRUNDATA.UG", &p.TqRun.UG},
        {"T_TQRUNDATA.FG", &p.TqRun.FG},
        {"T_TQRUNDATA.PhaseAngle", &p.TqRun.PhaseAngle},
        {"T_TQRUNDATA.AngleAcceleration", &p.TqRun.AngleAcceleration},
        {"T_TQRUNDATA.AlarmText", &p.TqRun.AlarmText},
        {"TqScreen.Page", &p.TqScreen.Page},
        {"TqScreen.SyncScope.LastValue", &p.TqScreen.SyncScope.LastValue},
        {"TqAlarmList[0]", &p.TqInternal.TqAlarmList[0]},
        {"TqAlarmList[2]", &p.TqInternal.TqAlarmList[2]},
        {"SpeedRaiseRequest", &p.TqInternal.SpeedRaiseRequest},
        {"VoltageLowerRequest", &p.TqInternal.VoltageLowerRequest},
        {"SpeedRaisePulse.Active", &p.TqInternal.Pulse[kSpeedRaiseChannel].Active},
        {"VoltageLowerPulse.Width", &p.TqInternal.Pulse[kVoltageLowerChannel].Width},
        {"VoltageRaisePulse.StartTick", &p.TqInternal.Pulse[kVoltageRaiseChannel].StartTick},
    };
    for (const Case& c : cases) {
        const QuantityRef* q = r.Find(c.Name);
        ASSERT_NE(q, nullptr) << c.Name;
        EXPECT_EQ(q->Pointer, c.Field) << c.Name;
    }
    std::size_t settings = 0, run = 0;
    for (const std::string& n : r.Names()) {
        if (n.rfind("T_TQPARAM.", 0) == 0) ++settings;
        if (n.rfind("T_TQRUNDATA.", 0) == 0) ++run;
    }
    EXPECT_EQ(settings, 23u);
    EXPECT_EQ(run, 15u);
}
