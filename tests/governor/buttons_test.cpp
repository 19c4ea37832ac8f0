/*
 * Drives the governor screen's keys through TsButtonAction and TsReleaseAction and checks the
 * flags and page they leave in the plant. Keys 0 and 6 change the page, 1 starts the ramp, 2 and 3
 * raise and lower, and 4 and 5 do nothing. One test also runs GovernorSlowTask, which turns those
 * flags into setpoint changes.
 */
#include <gtest/gtest.h>

#include "governor/buttons.h"
#include "governor/control.h"

using namespace gl;

TEST(GovernorButtons, ExactlyTheSevenIdsExist)
{
    for (int id = -2; id <= 9; ++id) EXPECT_EQ(TsButtonExists(id), id >= 0 && id <= 6) << id;
}

TEST(GovernorButtons, PageSwitches)
{
    // A new plant shows page 0, which carries key 0; key 6 works only from page 1, so the two
    // presses must come in this order.
    Plant p;
    p.TsRun.Running = 1;
    TsButtonAction(p, 0);
    EXPECT_EQ(p.TsScreen.Page, 1);
    TsButtonAction(p, 6);
    EXPECT_EQ(p.TsScreen.Page, 0);
    EXPECT_FALSE(p.TsRun.OneKeyStart || p.TsRun.Raise || p.TsRun.Lower) << "a page key only shows its page";
}

TEST(GovernorButtons, InertButtonsChangeNothing)
{
    // Keys 4 and 5 belong to page 1, which is shown, so they are inert in their own right; -1 and
    // 7 are no keys. The start flag is set beforehand to reveal an unwanted cancel.
    for (int id : {4, 5, -1, 7}) {
        Plant p;
        p.TsRun.Running = 1;
        p.TsRun.OneKeyStart = true;
        p.TsScreen.Page = 1;
        TsButtonAction(p, id);
        EXPECT_TRUE(p.TsRun.OneKeyStart) << id;
        EXPECT_FALSE(p.TsRun.Raise || p.TsRun.Lower) << id;
        EXPECT_EQ(p.TsScreen.Page, 1) << id;
    }
}

TEST(GovernorButtons, OneKeyStartOnlyWhenStartedAndSlow)
{
    struct Case { int running; double speed; bool accepted; };
    // The speed must be below 1000, with 1000 itself refused. Running must be exactly 1: the value
    // 7 is refused here, although the governor's tasks treat any non-zero value as running.
    const Case cases[] = {
        {1, 0.0, true}, {1, 999.9, true}, {1, 1000.0, false}, {1, 1400.0, false},
        {0, 0.0, false}, {7, 0.0, false},
    };
    for (const Case& c : cases) {
        Plant p;
        p.TsRun.Running = c.running;
        p.GeneratorSpeed = c.speed;
        TsButtonAction(p, 1);
        EXPECT_EQ(p.TsRun.OneKeyStart, c.accepted) << c.running << " " << c.speed;
    }
}

TEST(GovernorButtons, KeysCancelTheRampAndAnyReleaseEndsBoth)
{
    for (int key : {2, 3}) {
        for (int releasedOver : {2, 3, 0, -1}) {
            Plant p;
            p.TsRun.OneKeyStart = true;
            TsButtonAction(p, key);
            EXPECT_FALSE(p.TsRun.OneKeyStart);
            EXPECT_EQ(p.TsRun.Raise, key == 2);
            EXPECT_EQ(p.TsRun.Lower, key == 3);
            p.TsRun.Raise = p.TsRun.Lower = true;  // e.g. the desk's key held as well
            TsReleaseAction(p, releasedOver);
            EXPECT_FALSE(p.TsRun.Raise) << key << " released over " << releasedOver;
            EXPECT_FALSE(p.TsRun.Lower) << key << " released over " << releasedOver;
        }
    }
}

TEST(GovernorButtons, RaiseDuringOneKeyStartTakesOver)
{
    Plant p;
    p.TsParam.RatedSpeed = 1500.0;
    p.TsParam.RunMode = 1;
    p.TsRun.Running = 1;
    TsButtonAction(p, 1);
    // Ten ticks of the ramp at 5 per tick give 50.
    for (int i = 0; i < 10; ++i) GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 50.0);

    TsButtonAction(p, 2);
    // Two raise steps of 5 lead from 50 to 60; a ramp still active would add its own 5 per tick
    // and end at 70.
    GovernorSlowTask(p);
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 60.0) << "raised while held, no ramp on top";
    TsReleaseAction(p, -1);
    GovernorSlowTask(p);
    EXPECT_DOUBLE_EQ(p.TsRun.SpeedSetpoint, 60.0);
    EXPECT_FALSE(p.TsRun.OneKeyStart);
}

// Only the keys of the page shown can be touched: the main page's four keys
// do nothing while the parameter page is up, and the other way round.
TEST(GovernorButtons, AKeyActsOnlyOnThePageThatCarriesIt)
{
    struct Case { int Id; int OtherPage; };
    // Keys 4 and 5 are missing because they do nothing on their own page either.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{6, 0}}) {
        Plant p;
        p.TsRun.Running = 1;
        p.TsScreen.Page = c.OtherPage;
        TsButtonAction(p, c.Id);
        EXPECT_EQ(p.TsScreen.Page, c.OtherPage) << c.Id;
        EXPECT_FALSE(p.TsRun.OneKeyStart || p.TsRun.Raise || p.TsRun.Lower) << c.Id;
    }
}
