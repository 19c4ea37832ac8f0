/*
 * Checks the governor's two screen pages as built by BuildTsTables: backgrounds, clock, buttons,
 * and the choice and value fields bound to a plant. Bound pointers lead into the plant passed in,
 * so the tests compare them with addresses in that same object. Some checks pick entries by index,
 * which makes the order within a page part of what is tested. The last tests cover the speed
 * needle, from its initial state to its redraw rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "governor/ts_actions.h"
#include "governor/ts_interface.h"

using namespace gl;

namespace {

// Compares byte addresses over a half-open range: the first byte of the plant counts as inside,
// the one just past its end does not.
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
    // The pages use neither separate images nor fixed strings, so an entry added to one of those
    // lists fails here.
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
    // Both pointers stand in one braced list, which compiles only while DATEDATA and TIMEDATA are
    // the same type.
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
    // Indexed by page number, so a further page needs a further set.
    const std::set<int> pageOfId[2] = {{0, 1, 2, 3}, {4, 5, 6}};
    for (std::size_t page = 0; page < t.Pages.size(); ++page) {
        for (const BUTTONDATA& b : t.Pages[page].Buttons) {
            EXPECT_GE(b.Left, 0) << b.Text;
            EXPECT_GE(b.Top, 0) << b.Text;
            EXPECT_GT(b.Width, 0) << b.Text;
            EXPECT_GT(b.Height, 0) << b.Text;
            // The screen is 800 by 480, and a button may touch the edge: the back button ends at
            // 699 + 100 = 799.
            EXPECT_LE(b.Left + b.Width, 800) << b.Text;
            EXPECT_LE(b.Top + b.Height, 480) << b.Text;
            EXPECT_TRUE(TsButtonExists(b.Id)) << b.Text;
            EXPECT_TRUE(pageOfId[page].count(b.Id)) << b.Text;
            // insert reports false for an id already seen, on this page or an earlier one.
            EXPECT_TRUE(ids.insert(b.Id).second) << "id " << b.Id << " twice";
        }
    }
    // Seven different ids that all exist are exactly 0 to 6, so no key is missing from the screen.
    EXPECT_EQ(ids.size(), 7u);
    const BUTTONDATA& back = t.Pages[1].Buttons[2];
    EXPECT_EQ(back.Text, "参数设置返回");
    EXPECT_EQ(back.Top, 0); EXPECT_EQ(back.Left, 699); EXPECT_EQ(back.Height, 39); EXPECT_EQ(back.Width, 100);
}

TEST(GovernorTables, FieldsBoundIntoThePlantWithUniqueTags)
{
    Plant p;
    const ScreenTables t = BuildTsTables(p);
    // Choices and values are counted separately, so a choice and a value may carry the same tag.
    std::set<int> choiceTags, valueTags;
    int clickable = 0, editable = 0;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_TRUE(choiceTags.insert(c.Tag).second) << c.Caption;
            // Ends the test on an unbound field, as the address check after it needs a real
            // pointer.
            ASSERT_NE(c.Bound, nullptr) << c.Caption;
            EXPECT_TRUE(PointsInto(c.Bound, p)) << c.Caption;
            // ItemCount is stored beside the list itself and must be kept in step with it.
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
    // Six distinct tags, with duplicates ruled out above, also fix the number of choice fields;
    // the same goes for the nine values.
    EXPECT_EQ(choiceTags.size(), 6u);
    EXPECT_EQ(valueTags.size(), 9u);
    EXPECT_EQ(clickable, 2) << "only the parameter page's choices step";
    EXPECT_EQ(editable, 5) << "only the parameter page's values are edited";

    const GRAPHICGROUP& main = t.Pages[0];
    EXPECT_EQ(main.Choices[0].Bound, &p.TsRun.Running);
    // The alarm number selects the text, so alarm 1 shows item 1, the overspeed message.
    EXPECT_EQ(main.Choices[3].Bound, &p.TsRun.OverspeedAlarm);
    EXPECT_EQ(main.Choices[3].Items[1], "超速告警");
    EXPECT_EQ(main.Values[1].Caption, "实际转速");
    // The actual speed is read from the plant, not from the governor's own run data.
    EXPECT_EQ(main.Values[1].Bound, &p.GeneratorSpeed);
    EXPECT_EQ(main.Values[0].Decimals, 3);
    const GRAPHICGROUP& params = t.Pages[1];
    EXPECT_EQ(params.Choices[0].Bound, &p.TsParam.RunMode);
    EXPECT_EQ(params.Choices[1].Bound, &p.TsParam.ControlMode);
    EXPECT_EQ(params.Values[3].Bound, &p.TsParam.RatedSpeed);
    EXPECT_EQ(params.Values[3].Decimals, 0);
    EXPECT_EQ(params.Values[4].Bound, &p.TsParam.AngleCompensation);
}

TEST(GovernorNeedle, StartsReadyToDrawAtThePivot)
{
    const METERDATA m = TsSpeedNeedle();
    EXPECT_DOUBLE_EQ(m.Max, 2000.0);
    EXPECT_DOUBLE_EQ(m.Min, 0.0);
    EXPECT_DOUBLE_EQ(m.NeedleStartX, 522.0);
    EXPECT_DOUBLE_EQ(m.NeedleStartY, 292.0);
    // The starting value lies far above the scale, so whichever valid speed comes first differs by
    // more than 1 and gets drawn.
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
    // The rows are judged against this same value, since NeedleShouldRedraw leaves the meter
    // unchanged.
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
    // The range is tested before anything is stored, so a speed off the scale changes neither the
    // last value nor the tip.
    EXPECT_FALSE(AdvanceNeedle(m, 2500.0)) << "above the scale the needle stays where it was";
    EXPECT_NEAR(m.NeedleEndX, 526.3624, 1e-3);
}
