/*
 * Runs a Plant through its display tick with hand-set times and tick counts, and checks the clock
 * texts, the timer intervals and the fault window. The window's age is counted from the tick at
 * which it was opened, so each case sets SimTickCount before the toggle and moves it on before
 * DisplayTick, which does the closing. StartUp comes before the toggle in both window tests.
 */
#include <gtest/gtest.h>

#include "core/simulation.h"
#include "operator/desk.h"

using namespace gl;

TEST(ClockTexts, NoLeadingZeros)
{
    Plant p;
    DATETIME now;
    now.Year = 2021; now.Month = 4; now.Day = 16;
    now.Hour = 9; now.Minute = 5; now.Second = 3; now.Millisecond = 7;
    DisplayTick(p, now);
    EXPECT_EQ(p.ClockNow.DateText, "2021/4/16");
    EXPECT_EQ(p.ClockNow.TimeText, "9:5:3");
    EXPECT_EQ(p.ClockNow.TimeMsText, "9:5:3:7");
}

TEST(TimeScale, BothTimersFollowThePosition)
{
    EXPECT_EQ(TimerIntervalMs(1), 30);
    EXPECT_EQ(TimerIntervalMs(10), 300);
}

TEST(FaultWindow, ExpiresAfterMoreThanTheWindow)
{
    struct Case { uint32_t openedAt; uint32_t now; bool stillOpen; };
    // The window lasts 100 ticks inclusive, and the age has to survive the wrap of the 32-bit
    // counter: from 4294967290 to 94 is 6 + 94 = 100, still open, while 95 makes 101.
    const Case cases[] = {
        {1000, 1100, true}, {1000, 1101, false},
        {4294967290u, 94, true}, {4294967290u, 95, false},  // across the wrap
    };
    for (const Case& c : cases) {
        Plant p;
        StartUp(p);
        p.SimTickCount = c.openedAt;
        ToggleFaultEnable(p);
        p.SimTickCount = c.now;
        DisplayTick(p, {});
        EXPECT_EQ(p.FaultEnabled, c.stillOpen) << c.openedAt << " -> " << c.now;
        EXPECT_EQ(p.Desk.FaultEnable, c.stillOpen ? DeskColour::Red : DeskColour::Lime);
    }
}

TEST(FaultWindow, ClosedByTheOperatorIsNotClosedAgain)
{
    Plant p;
    StartUp(p);
    p.SimTickCount = 10;
    ToggleFaultEnable(p);
    ToggleFaultEnable(p);
    p.SimTickCount = 500;
    p.FaultEnabled = true;  // something else set it meanwhile: the expired timer must not touch it
    DisplayTick(p, {});
    EXPECT_TRUE(p.FaultEnabled);
}
