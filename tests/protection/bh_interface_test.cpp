/*
 * Builds the relay's twelve screen pages over a plant and checks them as plain data: counts, tags,
 * positions, styles, and the address each widget is bound to. Widgets hold pointers into the plant
 * they were built from, so a write through Bound lands in its settings or report, and that plant
 * has to outlive the tables. Clicks are imitated by a local hit test on a page's buttons, whose id
 * then goes to BhButtonAction. The settings list serves as a second source, matched to the widgets
 * by field address.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>

#include "protection/bh_actions.h"
#include "protection/bh_interface.h"
#include "protection/bh_manage.h"
#include "protection/bh_settings.h"

using namespace gl;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// The screen's hit rule: strict inside the rectangle, first button in table order.
int HitTest(const GRAPHICGROUP& page, int x, int y)
{
    // Both edges are excluded: Left 667 and Width 132 catch x from 668 to 798. Ids start at 0, so
    // a miss has to be negative and callers test for hit >= 0.
    for (const BUTTONDATA& b : page.Buttons)
        if (b.Left < x && x < b.Left + b.Width && b.Top < y && y < b.Top + b.Height) return b.Id;
    return -1;
}

class BhTables : public ::testing::Test {
protected:
    // Has to stay declared before t: members are initialised in this order, and the tables take
    // addresses inside p. Each test gets its own pair, so edits do not carry over.
    Plant p;
    ScreenTables t = BuildBhTables(p);
};

}  // namespace

TEST_F(BhTables, TwelvePagesWithTheirBackgrounds)
{
    EXPECT_EQ(t.Caption, "保护装置");
    ASSERT_EQ(t.Pages.size(), 12u);
    const char* files[] = {
        "主界面", "设置", "电流保护压板", "过负荷压板", "其他保护压板", "电流保护整定值",
        "过负荷整定值", "重合闸整定", "其他保护整定", "一次界面", "保护报告", "SOE事件报告",
    };
    for (std::size_t i = 0; i < t.Pages.size(); ++i) {
        const GRAPHICGROUP& g = t.Pages[i];
        EXPECT_EQ(g.Background, std::string("图形/10kV线路保护") + files[i] + ".bmp") << i;
        EXPECT_FALSE(g.Title.empty()) << i;
        EXPECT_FALSE(g.HasClock) << i;
        EXPECT_TRUE(g.Strings.empty()) << i;
    }

    struct Counts { std::size_t images, values, buttons, choices; };
    // One row per page in page order. The columns add up to 25 images, 53 values, 23 buttons and 3
    // choices, so a widget added to a page also changes the totals checked in the tag and button
    // tests.
    const Counts counts[12] = {
        {3, 12, 3, 0}, {0, 0, 10, 1}, {6, 0, 1, 0}, {3, 0, 1, 0}, {7, 0, 1, 0}, {4, 10, 1, 2},
        {0, 4, 1, 0},  {2, 3, 1, 0},  {0, 4, 1, 0}, {0, 10, 1, 0}, {0, 10, 1, 0}, {0, 0, 1, 0},
    };
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(t.Pages[i].Images.size(), counts[i].images) << "page " << i;
        EXPECT_EQ(t.Pages[i].Values.size(), counts[i].values) << "page " << i;
        EXPECT_EQ(t.Pages[i].Buttons.size(), counts[i].buttons) << "page " << i;
        EXPECT_EQ(t.Pages[i].Choices.size(), counts[i].choices) << "page " << i;
    }
}

TEST_F(BhTables, TagsUniquePerKindAndBindingsSet)
{
    // Each kind has its own numbering, so an image and a value may share a tag. Within a kind,
    // tags are unique across all pages, not just within one.
    std::set<int> imageTags, valueTags, choiceTags;
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const IMAGEDATA& i : g.Images) {
            EXPECT_TRUE(imageTags.insert(i.Tag).second) << i.Caption;
            EXPECT_NE(i.Bound, nullptr) << i.Caption;
        }
        for (const VALUEDATA& v : g.Values) {
            EXPECT_TRUE(valueTags.insert(v.Tag).second) << v.Caption;
            EXPECT_NE(v.Bound, nullptr) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_TRUE(choiceTags.insert(c.Tag).second) << c.Caption;
            EXPECT_NE(c.Bound, nullptr) << c.Caption;
        }
    }
    // Tags run without gaps: 25 pictures, 53 value fields, 3 choice fields.
    EXPECT_EQ(imageTags.size(), 25u);
    // 25 different tags with 24 as the greatest leave no gap, provided that none is negative.
    EXPECT_EQ(*imageTags.rbegin(), 24);
    EXPECT_EQ(valueTags.size(), 53u);
    EXPECT_EQ(*valueTags.rbegin(), 52);
    EXPECT_EQ(choiceTags.size(), 3u);
    EXPECT_EQ(*choiceTags.rbegin(), 2);
}

TEST_F(BhTables, EverythingSitsOnTheScreen)
{
    for (std::size_t n = 0; n < t.Pages.size(); ++n) {
        const GRAPHICGROUP& g = t.Pages[n];
        for (const IMAGEDATA& i : g.Images) {
            EXPECT_GE(i.Left, 0);
            EXPECT_GE(i.Top, 0);
            EXPECT_LE(i.Left + i.Width, kScreenWidth) << i.Caption;
            EXPECT_LE(i.Top + i.Height, kScreenHeight) << i.Caption;
            EXPECT_EQ(i.Width, 40);
            EXPECT_EQ(i.Height, 40);
        }
        for (const VALUEDATA& v : g.Values) {
            // Value and choice fields are checked by their top left corner only; images and
            // buttons by their whole rectangle.
            EXPECT_TRUE(v.Left >= 0 && v.Left < kScreenWidth && v.Top >= 0 && v.Top < kScreenHeight) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_TRUE(c.Left >= 0 && c.Left < kScreenWidth && c.Top >= 0 && c.Top < kScreenHeight) << c.Caption;
        }
        for (const BUTTONDATA& b : g.Buttons) {
            EXPECT_GE(b.Left, 0) << b.Text;
            EXPECT_GE(b.Top, 0) << b.Text;
            EXPECT_GT(b.Width, 0) << b.Text;
            EXPECT_GT(b.Height, 0) << b.Text;
            EXPECT_LE(b.Left + b.Width, kScreenWidth) << b.Text;
            // Only the two report buttons run past the bottom edge, by design:
            // they catch every click from y = 418 down.
            if (b.Id == 11 || b.Id == 12) {
                EXPECT_EQ(b.Top + b.Height, 417 + 461) << b.Text;
            } else {
                EXPECT_LE(b.Top + b.Height, kScreenHeight) << b.Text;
            }
        }
    }
}

TEST_F(BhTables, ButtonsMatchTheActions)
{
    std::set<int> ids;
    for (std::size_t n = 0; n < t.Pages.size(); ++n) {
        for (const BUTTONDATA& b : t.Pages[n].Buttons) {
            // Ids are unique over all pages because BhButtonAction is given the id alone, not the
            // page the button was drawn on.
            EXPECT_TRUE(ids.insert(b.Id).second) << b.Id;
            EXPECT_TRUE(BhButtonExists(b.Id)) << b.Id;
            EXPECT_FALSE(b.Text.empty());
            // A button never leads to the page it sits on.
            EXPECT_NE(BhButtonTargetPage(b.Id), static_cast<int>(n)) << b.Id;
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kBhButtonCount));
    // The first number past the count has to be refused, which pins the upper end of the id range.
    EXPECT_FALSE(BhButtonExists(kBhButtonCount));
}

TEST_F(BhTables, ClicksHitTheRightButtons)
{
    // id is the button expected at the point, or -1 for a miss. Points on an edge are misses under
    // the strict hit rule, so moving or resizing a button by one pixel can turn a case over.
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
        EXPECT_EQ(HitTest(t.Pages[c.page], c.x, c.y), c.id) << "page " << c.page << " at " << c.x << "," << c.y;
    }

    // The click at (80, 470) opens the protection report from the settings
    // menu and leaves every other page where it is.
    for (int page = 0; page < kBhPageCount; ++page) {
        // A fresh plant for each page keeps one click from affecting the next. The tables stay
        // bound to p, which does no harm here because the hit test reads only the button
        // rectangles.
        Plant q;
        q.BhScreen.Page = page;
        const int hit = HitTest(t.Pages[page], 80, 470);
        if (hit >= 0) BhButtonAction(q, hit);
        EXPECT_EQ(q.BhScreen.Page, page == kBhSettingsMenuPage ? kBhProtectionReportPage : page) << page;
    }
}

TEST_F(BhTables, WidgetStyleAndPictures)
{
    for (const GRAPHICGROUP& g : t.Pages) {
        for (const VALUEDATA& v : g.Values) {
            EXPECT_EQ(v.FontName, "楷体");
            EXPECT_EQ(v.FontSize, 22);
            EXPECT_EQ(v.Color.R, 224);
            EXPECT_EQ(v.Color.G, 255);
            EXPECT_EQ(v.Color.B, 0);
            EXPECT_TRUE(v.Decimals >= 0 && v.Decimals <= 4) << v.Caption;
            // A new field shows zero in its own number of decimals, whatever the bound field holds
            // at that time.
            EXPECT_EQ(v.Text, FormatValue(0.0, static_cast<unsigned>(v.Decimals))) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_EQ(c.FontName, "微软雅黑");
            EXPECT_EQ(c.FontSize, 18);
            EXPECT_EQ(c.Color.R, 224);
            EXPECT_EQ(c.Color.G, 255);
            EXPECT_EQ(c.Color.B, 0);
            EXPECT_TRUE(c.Clickable);
            // ItemCount repeats the length of Items, so the two have to be changed together.
            EXPECT_EQ(c.ItemCount, static_cast<int>(c.Items.size()));
            EXPECT_EQ(c.Cursor, 0);
        }
        for (const IMAGEDATA& i : g.Images) {
            // The caption's last character decides the kind: names ending in 灯 are lamps, which
            // only display, and all other images are plates that can be clicked. A new lamp needs
            // that ending to pass.
            const bool lamp = i.Caption.ends_with("灯");
            EXPECT_EQ(i.Clickable, !lamp) << i.Caption;
            EXPECT_EQ(i.OnPicture, lamp ? "图形/指示灯亮.bmp" : "图形/压板投.bmp") << i.Caption;
            EXPECT_EQ(i.OffPicture, lamp ? "图形/指示灯灭.bmp" : "图形/压板退.bmp") << i.Caption;
        }
    }
}

// Every setting appears exactly once on the screen, under its panel name,
// with the widget kind of its type and its decimals; nothing else of the
// screen is bound into the settings.
TEST_F(BhTables, EverySettingHasOneWidget)
{
    // All four maps are keyed by the address of the bound field, which lets bool, double and int
    // widgets share them. If two widgets had the same field the later caption would win, but the
    // count in uses would show it.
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
                // An address from the start of the record up to, but not including, one past its
                // end lies inside it. An editable value has to fall in the settings or the report,
                // since measured values are not for typing.
                const bool inSettings = at >= static_cast<const void*>(&p.BhParam) && at < static_cast<const void*>(&p.BhParam + 1);
                const bool inReport = at >= static_cast<const void*>(&p.BhReport) && at < static_cast<const void*>(&p.BhReport + 1);
                EXPECT_TRUE(inSettings || inReport) << v.Caption << " edits a measured value";
            }
        }
        for (const COMBOBOXDATA& c : g.Choices) { ++uses[c.Bound]; caption[c.Bound] = c.Caption; kind[c.Bound] = 'i'; }
    }

    int bound = 0;
    for (const BhSetting& s : BhSettings()) {
        // Member holds a pointer to a bool, int or double field. The generic lambda handles each
        // type and gives back a plain address that can be looked up in the maps.
        const void* field = std::visit([&](auto m) -> const void* { return &(p.BhParam.*m); }, s.Member);
        // A setting without a widget is inserted here with a count of 0 and stops the test, before
        // the lookups below could compare against empty entries.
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
    // 22 plates, 21 value fields and 3 choices. The plates are the 25 images less three lamps; the
    // value fields are the 53 values less 22 measured and 10 report ones.
    EXPECT_EQ(bound, 46);
}

TEST_F(BhTables, MeasuredAndReportValuesBoundByName)
{
    std::map<std::string, const VALUEDATA*> byName;
    for (const GRAPHICGROUP& g : t.Pages)
        for (const VALUEDATA& v : g.Values) byName[v.Caption] = &v;

    struct Case { const char* name; const double* field; int decimals; bool editable; };
    const T_BHMEASURE& m = p.BhMeasure;
    const T_BHREPORT& r = p.BhReport;
    const Case cases[] = {
        {"UAF", &m.UA.Magnitude, 1, false}, {"UAX", &m.UA.Angle, 1, false},
        {"UBF", &m.UB.Magnitude, 1, false}, {"UBX", &m.UB.Angle, 1, false},
        {"UCF", &m.UC.Magnitude, 1, false}, {"UCX", &m.UC.Angle, 1, false},
        {"IAF", &m.IA.Magnitude, 2, false}, {"IAX", &m.IA.Angle, 1, false},
        {"IBF", &m.IB.Magnitude, 2, false}, {"IBX", &m.IB.Angle, 1, false},
        {"ICF", &m.IC.Magnitude, 2, false}, {"ICX", &m.IC.Angle, 1, false},
        {"YCUAB", &m.YCUAB, 2, false}, {"YCUBC", &m.YCUBC, 2, false}, {"YCUAC", &m.YCUAC, 2, false},
        {"YCIA", &m.YCIA, 0, false}, {"YCIB", &m.YCIB, 0, false}, {"YCIC", &m.YCIC, 0, false},
        {"YCF", &m.YCF, 2, false}, {"YCP", &m.YCP, 2, false}, {"YCQ", &m.YCQ, 2, false},
        {"YCCOS", &m.YCCOS, 3, false},
        {"BHSZ_BGUA", &r.UA, 1, true}, {"BHSZ_BGUB", &r.UB, 1, true}, {"BHSZ_BGUC", &r.UC, 1, true},
        {"BHSZ_BGIA", &r.IA, 2, true}, {"BHSZ_BGIB", &r.IB, 2, true}, {"BHSZ_BGIC", &r.IC, 2, true},
        {"BHSZ_BGU0", &r.U0, 1, true}, {"BHSZ_BGU2", &r.U2, 1, true},
        {"BHSZ_BGI0", &r.I0, 2, true}, {"BHSZ_BGI2", &r.I2, 2, true},
    };
    for (const Case& c : cases) {
        // Checked before the lookup because operator[] would insert a null pointer for an unknown
        // name, and the next line would follow it.
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        const VALUEDATA& v = *byName[c.name];
        EXPECT_EQ(v.Bound, c.field) << c.name;
        EXPECT_EQ(v.Decimals, c.decimals) << c.name;
        EXPECT_EQ(v.Editable, c.editable) << c.name;
    }

    // Lamps show the measurement record and do not react to clicks.
    const IMAGEDATA* lamps = t.Pages[0].Images.data();
    EXPECT_EQ(lamps[0].Bound, &m.AlarmLamp);
    EXPECT_EQ(lamps[1].Bound, &m.FaultLamp);
    EXPECT_EQ(lamps[2].Bound, &m.ChargeLamp);
}

TEST_F(BhTables, EditsThroughTheWidgetsReachTheRecords)
{
    // A plate click flips its setting: "检同期" on the reclosing page.
    IMAGEDATA* syncCheck = nullptr;
    for (IMAGEDATA& i : t.Pages[kBhRecloseSetpointsPage].Images)
        if (i.Caption == "检同期") syncCheck = &i;
    ASSERT_NE(syncCheck, nullptr);
    *syncCheck->Bound = !*syncCheck->Bound;
    // True after a single flip, so this also relies on the setting being off in a new plant.
    EXPECT_TRUE(p.BhParam.RecloseSyncCheck);

    // A report value typed in shows with its one decimal and stays.
    VALUEDATA& ua = t.Pages[kBhProtectionReportPage].Values.front();
    ASSERT_EQ(ua.Caption, "BHSZ_BGUA");
    *ua.Bound = 57.7;
    EXPECT_EQ(FormatValue(p.BhReport.UA, static_cast<unsigned>(ua.Decimals)), "57.7");

    // A choice writes the item index into its setting.
    COMBOBOXDATA& ct = t.Pages[kBhSettingsMenuPage].Choices.front();
    *ct.Bound = 4;
    // The setting stores the position in the list, not the ratio itself. Reordering Items would
    // change the meaning of stored values.
    EXPECT_EQ(p.BhParam.CtRatio, 4);
    EXPECT_EQ(ct.Items[4], "2000A/5A");

    // Tables built again later point at the same live fields.
    ScreenTables again = BuildBhTables(p);
    EXPECT_EQ(again.Pages[kBhRecloseSetpointsPage].Images.front().Bound, &p.BhParam.RecloseSyncCheck);
}

TEST(BhTablesBuild, LeavesThePlantAlone)
{
    Plant p;
    // Set before the build, so a builder that reset the settings or the page would be noticed.
    p.BhParam.Stage1Current = 30.0;
    p.BhScreen.Page = 7;
    ScreenTables t = BuildBhTables(p);
    EXPECT_EQ(p.BhParam.Stage1Current, 30.0);
    EXPECT_EQ(p.BhScreen.Page, 7);
    // Rows keep the table's order within a page, which is creation order.
    const auto& report = t.Pages[kBhProtectionReportPage].Values;
    const char* order[] = {"BHSZ_BGUA", "BHSZ_BGIA", "BHSZ_BGUB", "BHSZ_BGIB", "BHSZ_BGUC",
                           "BHSZ_BGIC", "BHSZ_BGU0", "BHSZ_BGI0", "BHSZ_BGU2", "BHSZ_BGI2"};
    // Voltage and current alternate, phase by phase and then for the 0 and 2 components. The edit
    // test takes the front row as BHSZ_BGUA and depends on this order.
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(report[i].Caption, order[i]);
}

// The relay's field names are codes; what the glass prints must be readable:
// every value carries a label, and settings carry their Chinese names.
TEST_F(BhTables, EveryValuePrintsAReadableLabel)
{
    std::map<std::string, std::string> labelOf;
    for (const GRAPHICGROUP& page : t.Pages)
        for (const VALUEDATA& v : page.Values) {
            EXPECT_FALSE(v.Label.empty()) << v.Caption;
            // An underscore would mean that an internal name such as BHSZ_BGUA had been used as
            // the label. Names without one, such as YCCOS, pass this check, so a few labels are
            // also compared in full below.
            EXPECT_EQ(v.Label.find('_'), std::string::npos) << v.Caption;
            labelOf[v.Caption] = v.Label;
        }
    // A caption that no longer exists gives an empty string here and fails the comparison.
    EXPECT_EQ(labelOf["DLIDZ"], "电流I段定值");
    EXPECT_EQ(labelOf["BHSZ_CHZYS"], "重合闸延时");
    EXPECT_EQ(labelOf["YCCOS"], "功率因数");
}
