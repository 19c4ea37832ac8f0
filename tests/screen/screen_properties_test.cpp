// What every device screen keeps, checked over the four devices' tables:
// everything on the glass, buttons of a page apart, tags unique, bindings
// into the plant, every button known to the device's actions, and the pages
// a button shows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device_param.h"
#include "protection/screen_tables.h"
#include "sim/quantity_names.h"

namespace gl::test {
namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

struct Rect {
    int Left, Top, Width, Height;
};

bool Inside(const Rect& r)
{
    return r.Width > 0 && r.Height > 0 && r.Left >= 0 && r.Top >= 0 && r.Left + r.Width <= kScreenWidth &&
           r.Top + r.Height <= kScreenHeight;
}

bool AnchorInside(int top, int left) { return left >= 0 && left < kScreenWidth && top >= 0 && top < kScreenHeight; }

bool Overlap(const Rect& a, const Rect& b)
{
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

Rect RectOf(const BUTTONDATA& b) { return {b.Left, b.Top, b.Width, b.Height}; }

class ScreenProperties : public ::testing::TestWithParam<Device> {
protected:
    std::unique_ptr<Plant> p_ = std::make_unique<Plant>();
    ScreenTables t_ = BuildScreenTables(*p_, GetParam());

    bool InPlant(const void* address) const
    {
        const auto* first = reinterpret_cast<const char*>(p_.get());
        const auto* at = static_cast<const char*>(address);
        return at >= first && at < first + sizeof(Plant);
    }
};

TEST_P(ScreenProperties, PagesHaveTheirBackgroundsAndTitles)
{
    ASSERT_FALSE(t_.Pages.empty());
    EXPECT_FALSE(t_.Caption.empty());
    for (std::size_t n = 0; n < t_.Pages.size(); ++n) {
        EXPECT_FALSE(t_.Pages[n].Title.empty()) << "page " << n;
        EXPECT_TRUE(t_.Pages[n].Background.starts_with("图形/")) << "page " << n;
        EXPECT_TRUE(t_.Pages[n].Background.ends_with(".bmp")) << "page " << n;
    }
}

// The protection relay's two report buttons are the one exception, by
// design: their touch area runs on below the glass, so that every click
// from y = 418 down reaches them.
bool ReachesPastTheBottomByDesign(Device d, const BUTTONDATA& b)
{
    return d == Device::Protection && (b.Id == kBhToProtectionReport || b.Id == kBhToSoeReport) &&
           b.Top + b.Height > kScreenHeight && b.Left >= 0 && b.Left + b.Width <= kScreenWidth;
}

TEST_P(ScreenProperties, EveryWidgetIsOnTheGlass)
{
    for (std::size_t n = 0; n < t_.Pages.size(); ++n) {
        const GRAPHICGROUP& g = t_.Pages[n];
        for (const BUTTONDATA& b : g.Buttons)
            EXPECT_TRUE(Inside(RectOf(b)) || ReachesPastTheBottomByDesign(GetParam(), b))
                << "page " << n << " button " << b.Id << " " << b.Text;
        for (const IMAGEDATA& i : g.Images)
            EXPECT_TRUE(Inside({i.Left, i.Top, i.Width, i.Height})) << "page " << n << " picture " << i.Caption;
        for (const VALUEDATA& v : g.Values) EXPECT_TRUE(AnchorInside(v.Top, v.Left)) << "page " << n << " " << v.Caption;
        for (const COMBOBOXDATA& c : g.Choices)
            EXPECT_TRUE(AnchorInside(c.Top, c.Left)) << "page " << n << " " << c.Caption;
        for (const STRINGDATA& s : g.Strings)
            EXPECT_TRUE(AnchorInside(s.Top, s.Left)) << "page " << n << " " << s.Caption;
        if (g.HasClock) {
            EXPECT_TRUE(AnchorInside(g.Date.Top, g.Date.Left)) << "page " << n;
            EXPECT_TRUE(AnchorInside(g.Time.Top, g.Time.Left)) << "page " << n;
        }
    }
}

TEST_P(ScreenProperties, ButtonsOfAPageDoNotOverlap)
{
    for (std::size_t n = 0; n < t_.Pages.size(); ++n) {
        const std::vector<BUTTONDATA>& b = t_.Pages[n].Buttons;
        for (std::size_t i = 0; i < b.size(); ++i)
            for (std::size_t j = i + 1; j < b.size(); ++j)
                EXPECT_FALSE(Overlap(RectOf(b[i]), RectOf(b[j])))
                    << "page " << n << ": " << b[i].Text << " and " << b[j].Text;
    }
}

// The refresh finds a widget of the page shown by its tag, so within a kind
// a tag names one widget over all pages; a button id names one button.
TEST_P(ScreenProperties, TagsUniquePerKindAcrossPages)
{
    std::set<int> ids, values, choices, pictures, strings;
    for (const GRAPHICGROUP& g : t_.Pages) {
        for (const BUTTONDATA& b : g.Buttons) EXPECT_TRUE(ids.insert(b.Id).second) << "button id " << b.Id;
        for (const VALUEDATA& v : g.Values) EXPECT_TRUE(values.insert(v.Tag).second) << "value tag " << v.Tag;
        for (const COMBOBOXDATA& c : g.Choices) EXPECT_TRUE(choices.insert(c.Tag).second) << "choice tag " << c.Tag;
        for (const IMAGEDATA& i : g.Images) EXPECT_TRUE(pictures.insert(i.Tag).second) << "picture tag " << i.Tag;
        for (const STRINGDATA& s : g.Strings) EXPECT_TRUE(strings.insert(s.Tag).second) << "string tag " << s.Tag;
    }
}

TEST_P(ScreenProperties, EveryBindingLiesInsideThePlant)
{
    for (const GRAPHICGROUP& g : t_.Pages) {
        for (const VALUEDATA& v : g.Values) EXPECT_TRUE(v.Bound && InPlant(v.Bound)) << v.Caption;
        for (const COMBOBOXDATA& c : g.Choices) EXPECT_TRUE(c.Bound && InPlant(c.Bound)) << c.Caption;
        for (const IMAGEDATA& i : g.Images) EXPECT_TRUE(i.Bound && InPlant(i.Bound)) << i.Caption;
        for (const STRINGDATA& s : g.Strings) EXPECT_TRUE(s.Bound && InPlant(s.Bound)) << s.Caption;
    }
}

TEST_P(ScreenProperties, FieldsShowWhatTheyCanShow)
{
    for (const GRAPHICGROUP& g : t_.Pages) {
        for (const VALUEDATA& v : g.Values) {
            EXPECT_GE(v.Decimals, 0) << v.Caption;
            EXPECT_LE(v.Decimals, 4) << v.Caption;
        }
        for (const COMBOBOXDATA& c : g.Choices) {
            EXPECT_GT(c.ItemCount, 0) << c.Caption;
            EXPECT_EQ(c.ItemCount, static_cast<int>(c.Items.size())) << c.Caption;
        }
    }
}

// A setting shown on one page and edited on another is spelled the same on
// both.
TEST_P(ScreenProperties, ChoicesOfOneQuantityShowTheSameWords)
{
    std::map<const int*, const COMBOBOXDATA*> first;
    for (const GRAPHICGROUP& g : t_.Pages)
        for (const COMBOBOXDATA& c : g.Choices) {
            auto [it, added] = first.emplace(c.Bound, &c);
            if (!added) {
                EXPECT_EQ(c.Items, it->second->Items) << c.Caption << " and " << it->second->Caption;
            }
        }
}

TEST_P(ScreenProperties, EveryButtonIsHandledByTheActions)
{
    std::set<int> ids;
    for (const GRAPHICGROUP& g : t_.Pages)
        for (const BUTTONDATA& b : g.Buttons) {
            ids.insert(b.Id);
            EXPECT_TRUE(ScreenButtonExists(GetParam(), b.Id)) << b.Id << " " << b.Text;
        }
    ASSERT_FALSE(ids.empty());
    // And the actions know no button the glass does not carry.
    for (int id = -1; id <= *ids.rbegin() + 2; ++id)
        EXPECT_EQ(ScreenButtonExists(GetParam(), id), ids.count(id) == 1) << id;
}

// A button pressed on its page either stays there or shows another page of
// the screen, never an unknown one and never its own.
TEST_P(ScreenProperties, ButtonsLeadToOtherPagesOfTheScreen)
{
    const Device d = GetParam();
    for (std::size_t n = 0; n < t_.Pages.size(); ++n)
        for (const BUTTONDATA& b : t_.Pages[n].Buttons) {
            auto q = std::make_unique<Plant>();
            ShownPage(*q, d) = static_cast<int>(n);
            PressScreenButton(*q, d, b.Id);
            const int after = ShownPage(*q, d);
            EXPECT_GE(after, 0) << b.Text;
            EXPECT_LT(after, static_cast<int>(t_.Pages.size())) << b.Text;
        }
    // Every page but the main page can be reached, and left again.
    std::set<int> reached{0}, left;
    for (std::size_t n = 0; n < t_.Pages.size(); ++n)
        for (const BUTTONDATA& b : t_.Pages[n].Buttons) {
            auto q = std::make_unique<Plant>();
            ShownPage(*q, d) = static_cast<int>(n);
            PressScreenButton(*q, d, b.Id);
            if (ShownPage(*q, d) != static_cast<int>(n)) {
                reached.insert(ShownPage(*q, d));
                left.insert(static_cast<int>(n));
            }
        }
    EXPECT_EQ(reached.size(), t_.Pages.size());
    EXPECT_EQ(left.size(), t_.Pages.size());
}

TEST_P(ScreenProperties, EveryClickableChoiceHasItsClickCounter)
{
    const std::size_t counters = ChoiceCursors(*p_, GetParam()).size();
    for (const GRAPHICGROUP& g : t_.Pages)
        for (const COMBOBOXDATA& c : g.Choices)
            if (c.Clickable) {
                EXPECT_GE(c.Tag, 0) << c.Caption;
                EXPECT_LT(static_cast<std::size_t>(c.Tag), counters) << c.Caption;
            }
}

// The tables are only read: building them (as every window and every field
// action does) changes no quantity of the plant.
TEST_P(ScreenProperties, BuildingTheTablesLeavesThePlantAlone)
{
    auto snapshot = [this] {
        QuantityRegistry r = BuildRegistry(*p_);
        std::map<std::string, std::string> values;
        for (const std::string& n : r.Names()) values[n] = FormatQuantity(*r.Find(n));
        return values;
    };
    ShownPage(*p_, GetParam()) = 1;
    p_->TsParam.Kp = 7.5;
    p_->TqRun.AlarmText = "PT断线";
    const auto before = snapshot();
    BuildScreenTables(*p_, GetParam());
    EXPECT_EQ(snapshot(), before);
}

GENSETLAB_FOR_EVERY_DEVICE(ScreenProperties);

}  // namespace
}  // namespace gl::test
