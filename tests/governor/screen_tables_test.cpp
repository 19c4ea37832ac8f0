/*
 * Checks the speed needle's arithmetic: how a speed becomes an angle and a tip position, and when
 * a new speed is worth a redraw. AdvanceNeedle joins the two, and the METERDATA it updates carries
 * the last drawn speed from call to call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "governor/screen_tables.h"

using namespace gl;

// The tables themselves are pinned by tests/screen/golden/governor.txt and
// the properties every screen keeps by tests/screen; here the speed needle.

TEST(GovernorNeedle, StartsReadyToDrawAtThePivot)
{
    const METERDATA m = TsSpeedNeedle();
    EXPECT_DOUBLE_EQ(m.Max, 2000.0);
    EXPECT_DOUBLE_EQ(m.Min, 0.0);
    EXPECT_DOUBLE_EQ(m.NeedleStartX, 522.0);
    EXPECT_DOUBLE_EQ(m.NeedleStartY, 292.0);
    EXPECT_DOUBLE_EQ(m.LastValue, kNeedleNeverDrawn);
    EXPECT_TRUE(NeedleShouldRedraw(m, 0.0));
}

TEST(GovernorNeedle, AngleAndTipAcrossTheScale)
{
    struct Case { double speed; double angle; double x; double y; };
    // The angle is 12 + 0.08 x speed, and the tip lies 125 from the pivot (522, 292). At speed 0
    // that is x = 522 - 125 cos 12° = 399.73.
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
    // Both ends of the scale count as in range. A difference of 0.99 (999.01) is too small,
    // exactly 1 is enough, and NaN never redraws.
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
    // A refused speed must not become the last value, or slow drift in small steps would never
    // move the needle.
    EXPECT_FALSE(AdvanceNeedle(m, 1000.4));
    EXPECT_DOUBLE_EQ(m.LastValue, 1000.0);
    EXPECT_FALSE(AdvanceNeedle(m, 2500.0)) << "above the scale the needle stays where it was";
    EXPECT_NEAR(m.NeedleEndX, 526.3624, 1e-3);
}
