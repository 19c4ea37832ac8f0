#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "protection/buttons.h"
#include "protection/screen_tables.h"
#include "core/format_value.h"
#include "protection/pages.h"
#include "protection/settings.h"
#include "screen/screen_rules.h"
#include "sim/screen_actions.h"

using namespace gl;

namespace {

class BhTables : public ::testing::Test {
protected:
    Plant p;
    ScreenTables t = BuildBhTables(p);
};

}  // namespace

// The page tables are pinned by tests/screen/golden/protection.txt and the
// properties every screen keeps by tests/screen; here what the relay's
// tables do: the oversized report buttons, the settings list, the labels.

TEST_F(BhTables, ClicksHitTheRightButtons)
{
    struct Case { int page, x, y, id; };
    const Case cases[] = {
        {1, 80, 470, 11},    // report button, deep below its nominal face
        {1, 80, 479, 11},    // last row of the screen
        {1, 80, 418, 11},
        {1, 80, 417, -1},    // on the top edge
        {1, 700, 470, 12},
        {1, 160, 470, -1},   // right edge of the report button
        {0, 80, 470, -1},    // the same point elsewhere does nothing
        {5, 80, 470, -1},
        {10, 80, 470, -1},
        {0, 700, 220, 0},
        {0, 667, 220, -1},   // left edge
        {0, 799, 220, -1},   // right edge at 667 + 132
        {0, 700, 300, 1},
        {0, 700, 478, 2},
        {9, 750, 20, 20},
        {11, 750, 20, 22},
        {2, 750, 40, -1},    // bottom edge of a return button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTest(t.Pages[static_cast<std::size_t>(c.page)], c.x, c.y), c.id) << "page " << c.page << " at " << c.x << "," << c.y;
    }

    // The click at (80, 470) opens the protection report from the settings
    // menu and leaves every other page where it is.
    for (int page = 0; page < kBhPageCount; ++page) {
        Plant q;
        q.BhScreen.Page = page;
        const int hit = HitTest(t.Pages[static_cast<std::size_t>(page)], 80, 470);
        if (hit >= 0) BhButtonAction(q, hit);
        EXPECT_EQ(q.BhScreen.Page, page == kBhSettingsMenuPage ? kBhProtectionReportPage : page) << page;
    }
}

// Every setting appears exactly once on the screen, under its panel name,
// with the widget kind of its type and its decimals; nothing else of the
// screen is bound into the settings.
TEST_F(BhTables, EverySettingHasOneWidget)
{
    std::map<const void*, int> uses;
    std::map<const void*, std::string> caption;
    std::map<const void*, int> decimals;
    std::map<const void*, char> kind;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const IMAGEDATA& i : g.Images) { ++uses[i.Bound]; caption[i.Bound] = i.Caption; kind[i.Bound] = 'b'; }
        for (const VALUEDATA& v : g.Values) {
            ++uses[v.Bound]; caption[v.Bound] = v.Caption; decimals[v.Bound] = v.Decimals; kind[v.Bound] = 'd';
            if (v.Editable) {
                const auto* at = static_cast<const void*>(v.Bound);
                const bool inSettings = at >= static_cast<const void*>(&p.BhParam) && at < static_cast<const void*>(&p.BhParam + 1);
                const bool inReport = at >= static_cast<const void*>(&p.BhReport) && at < static_cast<const void*>(&p.BhReport + 1);
                EXPECT_TRUE(inSettings || inReport) << v.Caption << " edits a measured value";
            }
        }
        for (const COMBOBOXDATA& c : g.Choices) { ++uses[c.Bound]; caption[c.Bound] = c.Caption; kind[c.Bound] = 'i'; }
    }

    int bound = 0;
    for (const BhSetting& s : BhSettings()) {
        const void* field = std::visit([&](auto m) -> const void* { return &(p.BhParam.*m); }, s.Member);
        ASSERT_EQ(uses[field], 1) << s.Field;
        ++bound;
        EXPECT_EQ(caption[field], s.PanelName) << s.Field;
        switch (BhSettingKindOf(s)) {
        case BhSettingKind::Bool: EXPECT_EQ(kind[field], 'b') << s.Field; break;
        case BhSettingKind::Int: EXPECT_EQ(kind[field], 'i') << s.Field; break;
        case BhSettingKind::Double:
            EXPECT_EQ(kind[field], 'd') << s.Field;
            EXPECT_EQ(decimals[field], s.Decimals) << s.Field;
            break;
        }
    }
    EXPECT_EQ(bound, 46);
}

TEST(BhFields, EditsOnTheGlassReachTheRecords)
{
    Plant p;
    // A plate click flips its setting: "检同期" on the reclosing page.
    p.BhScreen.Page = kBhRecloseSetpointsPage;
    ASSERT_EQ(TogglePlate(p, Device::Protection, 23), FieldAction::Done);
    EXPECT_TRUE(p.BhParam.RecloseSyncCheck);

    // A report value typed in shows with its one decimal and stays.
    p.BhScreen.Page = kBhProtectionReportPage;
    ASSERT_EQ(EditValueField(p, Device::Protection, 43, 57.7), FieldAction::Done);  // "BHSZ_BGUA"
    EXPECT_EQ(FormatValue(p.BhReport.UA, 1), "57.7");

    // A choice writes the item index into its setting: "CT" four clicks on.
    p.BhScreen.Page = kBhSettingsMenuPage;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ClickChoiceField(p, Device::Protection, 0), FieldAction::Done);
    EXPECT_EQ(p.BhParam.CtRatio, 4);
    ScreenTables t = BuildBhTables(p);
    EXPECT_EQ(FindChoiceField(t, 0).Widget->Items[4], "2000A/5A");

    // The lamps show the measurement record and take no click.
    p.BhScreen.Page = kBhMainPage;
    EXPECT_EQ(TogglePlate(p, Device::Protection, 0), FieldAction::NotEditable);
    EXPECT_FALSE(p.BhMeasure.AlarmLamp);
}

// The relay's field names are codes; what the glass prints must be readable:
// every value carries a label, and settings carry their Chinese names.
TEST_F(BhTables, EveryValuePrintsAReadableLabel)
{
    std::map<std::string, std::string> labelOf;
    for (const GRAPHICGROUP& page : t.Pages)
        for (const VALUEDATA& v : page.Values) {
            EXPECT_FALSE(v.Label.empty()) << v.Caption;
            EXPECT_EQ(v.Label.find('_'), std::string::npos) << v.Caption;
            labelOf[v.Caption] = v.Label;
        }
    EXPECT_EQ(labelOf["DLIDZ"], "电流I段定值");
    EXPECT_EQ(labelOf["BHSZ_CHZYS"], "重合闸延时");
    EXPECT_EQ(labelOf["YCCOS"], "功率因数");
}
