/*
 * Checks that pressing a button of the protection relay's screen switches its page and alters
 * nothing else in the plant. The tests start a plant on a chosen page, press or release a button
 * by its id, then compare the page, in several cases along with a text snapshot of the registered
 * quantities taken beforehand. A button acts only while the page carrying it is showing, so the
 * starting page matters as much as the id. The last test presses buttons through scenario script
 * lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "scenario/scenario_runner.h"
#include "sim/quantity_names.h"
#include "protection/buttons.h"
#include "protection/screen_tables.h"
#include "protection/pages.h"

using namespace gl;

namespace {

// Every named quantity as text, to show that an action touched nothing else.
std::map<std::string, std::string> Snapshot(Plant& p)
{
    QuantityRegistry r = BuildRegistry(p);
    std::map<std::string, std::string> values;
    for (const std::string& name : r.Names()) values[name] = FormatQuantity(*r.Find(name));
    return values;
}

// A plant with some settings and report values that no page switch may disturb.
Plant EditedPlant(int page)
{
    // Values away from their defaults, so that a press that cleared or reloaded the records would
    // show up in the snapshot.
    Plant p;
    p.BhParam.RecloseSyncCheck = true;
    p.BhParam.Stage2Current = 12.5;
    p.BhParam.CtRatio = 3;
    p.BhReport.UA = 57.7;
    p.BhScreen.Page = page;
    return p;
}

}  // namespace

TEST(BhButtons, EachButtonLeadsToItsPage)
{
    struct Case { int from; int id; int to; };
    const Case cases[] = {
        {0, 0, 9},  {0, 1, 0},  {0, 2, 1},
        {1, 3, 0},  {1, 4, 2},  {1, 5, 3},  {1, 6, 4},  {1, 7, 5},  {1, 8, 6},
        {1, 9, 7},  {1, 10, 8}, {1, 11, 10}, {1, 12, 11},
        {2, 13, 1}, {3, 14, 1}, {4, 15, 1}, {5, 16, 1}, {6, 17, 1}, {7, 18, 1}, {8, 19, 1},
        {9, 20, 0},   // the primary values return to the main page
        {10, 21, 1},  // both report pages return to the settings menu
        {11, 22, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(BhButtonExists(c.id)) << c.id;
        Plant p = EditedPlant(c.from);
        std::map<std::string, std::string> before = Snapshot(p);
        BhButtonAction(p, c.id);
        EXPECT_EQ(p.BhScreen.Page, c.to) << "button " << c.id;
        // The old snapshot is patched with the expected page, so comparing whole maps allows that
        // one difference; for button 1, which stays on page 0, the patch changes nothing.
        before["BhScreen.Page"] = std::to_string(c.to);
        EXPECT_EQ(Snapshot(p), before) << "button " << c.id << " changed more than the page";
    }
}

TEST(BhButtons, ResetHasNothingToReset)
{
    Plant p = EditedPlant(0);
    p.BhMeasure.AlarmLamp = true;  // even a lamp set from outside stays as it is
    const auto before = Snapshot(p);
    BhButtonAction(p, 1);
    EXPECT_EQ(Snapshot(p), before);
}

TEST(BhButtons, AButtonActsOnlyOnThePageThatCarriesIt)
{
    // Every id pressed on every page: only the page carrying the button
    // moves; anywhere else the press lands on bare background.
    for (int id = 0; id < kBhButtonCount; ++id) {
        const int home = BhButtonPage(id);
        ASSERT_GE(home, 0) << id;
        for (int page = 0; page < kBhPageCount; ++page) {
            Plant p = EditedPlant(page);
            BhButtonAction(p, id);
            // The && binds tighter than the ?:, so the target counts only on the home page and
            // only if it is not negative. Button 3 has home 1 and target 0: pressed on page 1 it
            // gives 0, on page 5 it leaves 5.
            const int expected = page == home && BhButtonTargetPage(id) >= 0 ? BhButtonTargetPage(id) : page;
            EXPECT_EQ(p.BhScreen.Page, expected) << "button " << id << " pressed on page " << page;
        }
    }
}

TEST(BhButtons, UnknownIdsDoNothing)
{
    for (int id : {-1, 23, 24, 1000}) {
        EXPECT_FALSE(BhButtonExists(id)) << id;
        EXPECT_EQ(BhButtonTargetPage(id), -1) << id;
        Plant p = EditedPlant(5);
        const auto before = Snapshot(p);
        BhButtonAction(p, id);
        BhReleaseAction(p, id);
        EXPECT_EQ(Snapshot(p), before) << id;
    }
}

TEST(BhButtons, ReleaseNeverActs)
{
    for (int id = 0; id < kBhButtonCount; ++id) {
        // Page 1 carries buttons 3 to 12, so a release handled like a press would move the page
        // for these ids.
        Plant p = EditedPlant(1);
        const auto before = Snapshot(p);
        BhReleaseAction(p, id);
        EXPECT_EQ(Snapshot(p), before) << id;
    }
}

TEST(BhButtons, PagesRoundTripThroughTheMenu)
{
    Plant p;
    // main -> settings -> reclosing set-points -> settings -> report -> settings -> main -> primary -> main
    const int ids[] = {2, 9, 18, 11, 21, 3, 0, 20};
    const int pages[] = {1, 7, 1, 10, 1, 0, 9, 0};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        // Each press relies on the page the step before left: 9 takes page 1 to 7, where 18 leads
        // back to 1.
        BhButtonAction(p, ids[i]);
        EXPECT_EQ(p.BhScreen.Page, pages[i]) << "step " << i;
    }
}

TEST(BhPages, GoToPageKeepsToTheScreensPages)
{
    Plant p;
    for (int n = 0; n < kBhPageCount; ++n) {
        BhGoToPage(p, n);
        EXPECT_EQ(p.BhScreen.Page, n);
    }
    // The loop above ended on page 11, so a refused number must leave 11 showing; -1 must not fall
    // back to 0.
    for (int n : {-1, 12, 99}) {
        BhGoToPage(p, n);
        EXPECT_EQ(p.BhScreen.Page, kBhPageCount - 1) << n;
    }
}

TEST(BhButtons, ScenarioRunnerPressesThem)
{
    Plant p;
    PrepareScenarioPlant(p);
    std::ostringstream out, err;
    ScenarioRunner r(p, out, err);
    std::istringstream ok(
        "screen protection 2\n"
        "expect BhScreen.Page == 1\n"
        "screen protection 12\n"
        "expect BhScreen.Page == 11\n"
        "screen-release protection 22\n"
        "expect BhScreen.Page == 11\n"
        "screen protection 22\n"
        "expect BhScreen.Page == 1\n");
    EXPECT_EQ(r.Run(ok, "ok.scn"), 0) << err.str();

    std::istringstream bad("screen protection 23\n");
    // 23 is one past the last button id: the run ends with 2 instead of 0 and the message quotes
    // the id.
    EXPECT_EQ(r.Run(bad, "bad.scn"), 2);
    EXPECT_NE(err.str().find("no button '23'"), std::string::npos) << err.str();
}
