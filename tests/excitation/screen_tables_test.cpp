/*
 * Presses the excitation screen's buttons and choice fields on a fresh plant and checks what
 * changes in LcScreen, LcRun and LcParam, then checks the quantity registry built over such a
 * plant. A press takes effect just on the page that carries the button, so a test either sets Page
 * first or relies on a new plant showing page 0. Command buttons set flags, and the control values
 * follow once ExcitationFastTask runs, so the order is press, task, check.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/quantity_names.h"
#include "sim/screen_actions.h"
#include "excitation/buttons.h"
#include "excitation/screen_tables.h"
#include "excitation/test_support.h"

using namespace gl;
using namespace gl::lctest;

// ---- button actions ----------------------------------------------------------------

TEST(LcButtons, IdsZeroToSixteenExist)
{
    // Ids run from 0 without a gap, which the page test below needs: it counts upward until
    // LcButtonExists first says no.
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
    // Ids 1 to 5 are left out here: they give the commands tested further down.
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
            // A running plant would accept the one-key start, so a refusal here comes from the
            // page alone.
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
    // No release comes between the two halves: after the lower key, neither the raise from key 2
    // nor the start just pressed may remain.
    LcButtonAction(p, 1);
    LcButtonAction(p, 3);
    EXPECT_TRUE(p.LcRun.Lower);
    EXPECT_FALSE(p.LcRun.Raise);
    EXPECT_FALSE(p.LcRun.OneKeyStart);
}

TEST(LcButtons, EveryReleaseEndsBothCommands)
{
    // A press may end over its own key (2, 3), over another button (0, 5) or over none (-1).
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
    // Non-zero values, so that the fast task's reset to 0 shows.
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
    // Three clicks of "运行方式" on the basic run page select item 3 ("恒Q").
    p.LcScreen.Page = kLcBasicRunPage;
    // RunMode starts at 0 and a click moves it on by one, so three clicks give 3.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ClickChoiceField(p, Device::Excitation, 7), FieldAction::Done);
    EXPECT_EQ(p.LcParam.RunMode, 3);
    // Nothing here closes the breaker, and the fast task itself writes 0 back into RunMode.
    ExcitationFastTask(p);
    EXPECT_EQ(p.LcParam.RunMode, 0);
    // The main page's display shows the fallback.
    ScreenTables t = BuildLcTables(p);
    // Bound points at the displayed number, which serves as index into Items, so the check reads
    // the text the operator sees.
    const COMBOBOXDATA& shown = *FindChoiceField(t, 1).Widget;
    EXPECT_EQ(shown.Items[static_cast<std::size_t>(*shown.Bound)], "恒UG");
}

// The page tables are pinned by tests/screen/golden/excitation.txt and the
// properties every screen keeps by tests/screen.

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
    // rfind at position 0 matches a prefix only; the bool adds 0 or 1 to the count.
    for (const std::string& n : r.Names()) {
        settings += n.rfind("T_LCPARAM.", 0) == 0;
        run += n.rfind("T_LCRUNDATA.", 0) == 0;
    }
    // Registering another field in either record means raising its number here.
    EXPECT_EQ(settings, 34);
    EXPECT_EQ(run, 27);
}
