#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "governor/buttons.h"
#include "governor/screen_tables.h"

using namespace gl;

namespace {

bool PointsInto(const void* ptr, const Plant& p)
{
    const auto* b = reinterpret_cast<const char*>(&p);
    const auto* x = static_cast<const char*>(ptr);
    return x >= b && x < b + sizeof(Plant);
}

}  // namespace

TEST(GovernorTables, TwoPagesWithTheirBackgroundsAndClock)
{
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    EXPECT_EQ(t.Caption, "调速装置");
    ASSERT_EQ(t.Pages.size(), 2u);
    EXPECT_EQ(t.Pages[0].Background, "图形/调速主界面.bmp");
    EXPECT_EQ(t.Pages[1].Background, "图形/调速系统参数界面.bmp");
    for (const GRAPHICGROUP& g : t.Pages) {
        EXPECT_FALSE(g.Title.empty());
        EXPECT_TRUE(g.Images.empty());
        EXPECT_TRUE(g.Strings.empty());
    }
    EXPECT_TRUE(t.Pages[0].HasClock);
    EXPECT_FALSE(t.Pages[1].HasClock);
    const DATEDATA& date = t.Pages[0].Date;
    const TIMEDATA& time = t.Pages[0].Time;
    EXPECT_EQ(date.Top, 451); EXPECT_EQ(date.Left, 575);
    EXPECT_EQ(time.Top, 451); EXPECT_EQ(time.Left, 695);
    for (const DATEDATA* c : {&date, &time}) {
        EXPECT_EQ(c->FontName, "楷体");
        EXPECT_EQ(c->FontSize, 16);
        EXPECT_EQ(c->Color.R, 0); EXPECT_EQ(c->Color.G, 252); EXPECT_EQ(c->Color.B, 0);
    }
}

TEST(GovernorTables, ButtonsInsideTheScreenAndMatchingTheActions)
{
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    std::set<int> ids;
    const std::set<int> pageOfId[2] = {{0, 1, 2, 3}, {4, 5, 6}};
    for (std::size_t page = 0; page < t.Pages.size(); ++page) {
        for (const BUTTONDATA& b : t.Pages[page].Buttons) {
            EXPECT_GE(b.Left, 0) << b.Text;
            EXPECT_GE(b.Top, 0) << b.Text;
            EXPECT_GT(b.Width, 0) << b.Text;
            EXPECT_GT(b.Height, 0) << b.Text;
            EXPECT_LE(b.Left + b.Width, 800) << b.Text;
            EXPECT_LE(b.Top + b.Height, 480) << b.Text;
            EXPECT_TRUE(TsButtonExists(b.Id)) << b.Text;
            EXPECT_TRUE(pageOfId[page].count(b.Id)) << b.Text;
            EXPECT_TRUE(ids.insert(b.Id).second) << "id " << b.Id << " twice";
        }
    }
    EXPECT_EQ(ids.size(), 7u);
    const BUTTONDATA& back = t.Pages[1].Buttons[2];
    EXPECT_EQ(back.Text, "参数设置返回");
    EXPECT_EQ(back.Top, 0); EXPECT_EQ(back.Left, 699); EXPECT_EQ(back.Height, 39); EXPECT_EQ(back.Width, 100);
}

TEST(GovernorTables, FieldsBoundIntoThePlantWithUniqueTags)
{
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    std::set<int> choiceTags, valueTags;
    int clickable = 0, editable = 0;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_TRUE(choiceTags.insert(c.Tag).second) << c.Caption;
            ASSERT_NE(c.Bound, nullptr) << c.Caption;
            EXPECT_TRUE(PointsInto(c.Bound, p)) << c.Caption;
            EXPECT_EQ(c.ItemCount, static_cast<int>(c.Items.size())) << c.Caption;
            EXPECT_EQ(c.ItemCount, 2) << c.Caption;
            EXPECT_EQ(c.FontName, "微软雅黑");
            EXPECT_EQ(c.FontSize, 18);
            EXPECT_EQ(c.Color.R, 224); EXPECT_EQ(c.Color.G, 255); EXPECT_EQ(c.Color.B, 0);
            clickable += c.Clickable;
        }
        for (const VALUEDATA& v : g.Values) {
            EXPECT_TRUE(valueTags.insert(v.Tag).second) << v.Caption;
            ASSERT_NE(v.Bound, nullptr) << v.Caption;
            EXPECT_TRUE(PointsInto(v.Bound, p)) << v.Caption;
            EXPECT_EQ(v.FontName, "楷体");
            EXPECT_EQ(v.FontSize, 22);
            EXPECT_GE(v.Decimals, 0);
            EXPECT_LE(v.Decimals, 4);
            editable += v.Editable;
        }
    }
    EXPECT_EQ(choiceTags.size(), 6u);
    EXPECT_EQ(valueTags.size(), 9u);
    EXPECT_EQ(clickable, 2) << "only the parameter page's choices step";
    EXPECT_EQ(editable, 5) << "only the parameter page's values are edited";

    const GRAPHICGROUP& main = t.Pages[0];
    EXPECT_EQ(main.Choices[0].Bound, &p.TsRun.Running);
    EXPECT_EQ(main.Choices[3].Bound, &p.TsRun.OverspeedAlarm);
    EXPECT_EQ(main.Choices[3].Items[1], "超速告警");
    EXPECT_EQ(main.Values[1].Caption, "实际转速");
    EXPECT_EQ(main.Values[1].Bound, &p.GeneratorSpeed);
    EXPECT_EQ(main.Values[0].Decimals, 3);
    const GRAPHICGROUP& params = t.Pages[1];
    EXPECT_EQ(params.Choices[0].Bound, &p.TsParam.RunMode);
    EXPECT_EQ(params.Choices[1].Bound, &p.TsParam.ControlMode);
    EXPECT_EQ(params.Values[3].Bound, &p.TsParam.RatedSpeed);
    EXPECT_EQ(params.Values[3].Decimals, 0);
    EXPECT_EQ(params.Values[4].Bound, &p.TsParam.AngleCompensation);
}

TEST(GovernorTables, EveryRowInPlace)
{
    // The screen's rows as the device shows them: a rectangle, tag, decimal
    // count or binding out of place puts a live value beside the wrong
    // caption or a touch key off its face, and nothing else would notice.
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    T_TSRUNDATA& d = p.TsRun;
    T_TSPARAM& s = p.TsParam;

    struct ButtonRow { int page; const char* text; int top, left, height, width, id; };
    const ButtonRow buttons[] = {
        {0, "参数设置", 195, 646, 45, 153, 0},    {0, "一键启机", 264, 646, 45, 153, 1},
        {0, "增速", 327, 706, 45, 93, 2},         {0, "减速", 386, 706, 45, 93, 3},
        {1, "调速实验", 371, 98, 51, 174, 4},     {1, "系统设置", 371, 530, 51, 174, 5},
        {1, "参数设置返回", 0, 699, 39, 100, 6},
    };
    struct ChoiceRow { int page; const char* caption; std::vector<std::string> items; const int* bound;
                       int top, left, tag; bool clickable; };
    const ChoiceRow choices[] = {
        {0, "运行状态显示", {"停止", "启动"}, &d.Running, 172, 145, 0, false},
        {0, "运行方式显示", {"开环", "闭环"}, &s.RunMode, 222, 145, 1, false},
        {0, "控制方式显示", {"就地", "远方"}, &s.ControlMode, 273, 145, 2, false},
        {0, "告警", {" ", "超速告警"}, &d.OverspeedAlarm, 324, 145, 3, false},
        {1, "运行方式", {"开环", "闭环"}, &s.RunMode, 134, 260, 4, true},
        {1, "控制方式", {"就地", "远方"}, &s.ControlMode, 207, 260, 5, true},
    };
    struct ValueRow { int page; const char* caption; const double* bound; int decimals, top, left, tag;
                      bool editable; };
    const ValueRow values[] = {
        {0, "CS", &d.ControlSignal, 3, 393, 94, 0, false},
        {0, "实际转速", &p.GeneratorSpeed, 0, 324, 419, 1, false},
        {0, "给定转速", &d.SpeedSetpoint, 0, 373, 419, 2, false},
        {0, "功角", &d.PowerAngle, 1, 422, 419, 3, false},
        {1, "KP", &s.Kp, 2, 129, 543, 4, true},
        {1, "Ti", &s.Ti, 2, 171, 543, 5, true},
        {1, "Td", &s.Td, 2, 213, 543, 6, true},
        {1, "额定转速", &s.RatedSpeed, 0, 255, 543, 7, true},
        {1, "功角补偿", &s.AngleCompensation, 2, 294, 543, 8, true},
    };

    std::size_t next[2] = {0, 0};
    for (const ButtonRow& r : buttons) {
        const auto& list = t.Pages[static_cast<std::size_t>(r.page)].Buttons;
        ASSERT_LT(next[r.page], list.size()) << r.text;
        const BUTTONDATA& b = list[next[r.page]++];
        EXPECT_EQ(b.Text, r.text);
        EXPECT_EQ(b.Top, r.top) << r.text;
        EXPECT_EQ(b.Left, r.left) << r.text;
        EXPECT_EQ(b.Height, r.height) << r.text;
        EXPECT_EQ(b.Width, r.width) << r.text;
        EXPECT_EQ(b.Id, r.id) << r.text;
    }
    for (int page = 0; page < 2; ++page) EXPECT_EQ(next[page], t.Pages[static_cast<std::size_t>(page)].Buttons.size());

    next[0] = next[1] = 0;
    for (const ChoiceRow& r : choices) {
        const auto& list = t.Pages[static_cast<std::size_t>(r.page)].Choices;
        ASSERT_LT(next[r.page], list.size()) << r.caption;
        const COMBOBOXDATA& c = list[next[r.page]++];
        EXPECT_EQ(c.Caption, r.caption);
        EXPECT_EQ(c.Items, r.items) << r.caption;
        EXPECT_EQ(c.Bound, r.bound) << r.caption;
        EXPECT_EQ(c.Top, r.top) << r.caption;
        EXPECT_EQ(c.Left, r.left) << r.caption;
        EXPECT_EQ(c.Tag, r.tag) << r.caption;
        EXPECT_EQ(c.Clickable, r.clickable) << r.caption;
        EXPECT_EQ(c.Cursor, 0) << r.caption;
    }
    for (int page = 0; page < 2; ++page) EXPECT_EQ(next[page], t.Pages[static_cast<std::size_t>(page)].Choices.size());

    next[0] = next[1] = 0;
    for (const ValueRow& r : values) {
        const auto& list = t.Pages[static_cast<std::size_t>(r.page)].Values;
        ASSERT_LT(next[r.page], list.size()) << r.caption;
        const VALUEDATA& v = list[next[r.page]++];
        EXPECT_EQ(v.Caption, r.caption);
        EXPECT_EQ(v.Bound, r.bound) << r.caption;
        EXPECT_EQ(v.Decimals, r.decimals) << r.caption;
        EXPECT_EQ(v.Top, r.top) << r.caption;
        EXPECT_EQ(v.Left, r.left) << r.caption;
        EXPECT_EQ(v.Tag, r.tag) << r.caption;
        EXPECT_EQ(v.Editable, r.editable) << r.caption;
        EXPECT_EQ(v.Color.R, 224); EXPECT_EQ(v.Color.G, 255); EXPECT_EQ(v.Color.B, 0);
        const std::string zeros(static_cast<std::size_t>(r.decimals), '0');
        EXPECT_EQ(v.Text, r.decimals == 0 ? std::string("0") : "0." + zeros) << r.caption;
    }
    for (int page = 0; page < 2; ++page) EXPECT_EQ(next[page], t.Pages[static_cast<std::size_t>(page)].Values.size());
}

TEST(GovernorNeedle, StartsReadyToDrawAtThePivot)
{
    const METERDATA m = TsSpeedNeedle();
    EXPECT_DOUBLE_EQ(m.Max, 2000.0);
    EXPECT_DOUBLE_EQ(m.Min, 0.0);
    EXPECT_DOUBLE_EQ(m.NeedleStartX, 522.0);
    EXPECT_DOUBLE_EQ(m.NeedleStartY, 292.0);
    EXPECT_DOUBLE_EQ(m.LastValue, 65535.0);
    EXPECT_TRUE(NeedleShouldRedraw(m, 0.0));
}

TEST(GovernorNeedle, AngleAndTipAcrossTheScale)
{
    struct Case { double speed; double angle; double x; double y; };
    const Case cases[] = {
        {0, 12, 399.7315, 266.0113},
        {1000, 92, 526.3624, 167.0761},
        {2000, 172, 645.7835, 274.6034},
    };
    for (const Case& c : cases) {
        const NeedlePosition n = NeedleTip(c.speed);
        EXPECT_NEAR(n.AngleDegrees, c.angle, 1e-9) << c.speed;
        EXPECT_NEAR(n.EndX, c.x, 1e-3) << c.speed;
        EXPECT_NEAR(n.EndY, c.y, 1e-3) << c.speed;
    }
}

TEST(GovernorNeedle, RedrawOnlyInRangeAndForAChangeOfOne)
{
    METERDATA m = TsSpeedNeedle();
    m.LastValue = 1000.0;
    struct Case { double speed; bool redraw; };
    const Case cases[] = {
        {1000.0, false}, {1000.5, false}, {999.01, false}, {1001.0, true}, {999.0, true},
        {2000.0, true}, {2000.1, false}, {-0.1, false}, {0.0, true},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(NeedleShouldRedraw(m, c.speed), c.redraw) << c.speed;
}

TEST(GovernorNeedle, AdvanceTakesTheSpeedAndTip)
{
    METERDATA m = TsSpeedNeedle();
    ASSERT_TRUE(AdvanceNeedle(m, 1000.0));
    EXPECT_DOUBLE_EQ(m.LastValue, 1000.0);
    EXPECT_NEAR(m.NeedleEndX, 526.3624, 1e-3);
    EXPECT_NEAR(m.NeedleEndY, 167.0761, 1e-3);
    EXPECT_FALSE(AdvanceNeedle(m, 1000.4));
    EXPECT_DOUBLE_EQ(m.LastValue, 1000.0);
    EXPECT_FALSE(AdvanceNeedle(m, 2500.0)) << "above the scale the needle stays where it was";
    EXPECT_NEAR(m.NeedleEndX, 526.3624, 1e-3);
}
