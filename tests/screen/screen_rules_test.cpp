#include "screen/screen_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gl {
namespace {

BUTTONDATA Button(int top, int left, int height, int width, int id)
{
    BUTTONDATA b;
    b.Top = top;
    b.Left = left;
    b.Height = height;
    b.Width = width;
    b.Id = id;
    return b;
}

struct HitCase {
    int X, Y;
    int Id;
};

TEST(HitTest, StrictEdgesAndFirstInTableOrderWins)
{
    GRAPHICGROUP page;
    page.Buttons = {Button(100, 100, 50, 200, 7), Button(120, 150, 50, 50, 3), Button(0, 699, 39, 100, 9)};
    const HitCase cases[] = {
        {101, 101, 7},  // just inside the corner
        {100, 120, -1}, // x on the left edge
        {300, 120, -1}, // x on the right edge (Left + Width)
        {299, 149, 7},
        {150, 100, -1}, // y on the top edge
        {150, 150, -1}, // on the first one's bottom edge and the second one's left edge
        {160, 130, 7},  // inside both: the first wins
        {175, 160, 3},  // below the first, inside the second
        {750, 20, 9},
        {798, 20, 9},
        {799, 20, -1},  // Left + Width
        {699, 20, -1},
        {750, 39, -1},
        {5, 5, -1},
    };
    for (const HitCase& c : cases) EXPECT_EQ(HitTest(page, c.X, c.Y), c.Id) << c.X << "," << c.Y;
}

TEST(HitTest, EmptyAndDegenerateButtonsNeverHit)
{
    GRAPHICGROUP page;
    EXPECT_EQ(HitTest(page, 10, 10), -1);
    page.Buttons = {Button(10, 10, 0, 0, 1), Button(10, 10, 1, 1, 2)};
    EXPECT_EQ(HitTest(page, 10, 10), -1);
    EXPECT_EQ(HitTest(page, 11, 11), -1);
}

COMBOBOXDATA Choice(std::vector<std::string> items, int* bound)
{
    COMBOBOXDATA c;
    c.ItemCount = static_cast<int>(items.size());
    c.Items = std::move(items);
    c.Bound = bound;
    return c;
}

// A click steps from the item the field shows, so the first click on a
// field always changes it, whatever set its value before.
struct ChoiceStepCase {
    const char* Name;
    std::vector<std::string> Items;
    int Bound;        // the value the field shows before the click
    int Cursor;       // whatever the field's counter holds
    int Expected;     // the value after the click
};
void PrintTo(const ChoiceStepCase& c, std::ostream* os) { *os << c.Name; }

class ChoiceStep : public ::testing::TestWithParam<ChoiceStepCase> {};

TEST_P(ChoiceStep, StepsFromTheItemShown)
{
    const ChoiceStepCase& c = GetParam();
    int bound = c.Bound;
    int cursor = c.Cursor;
    const COMBOBOXDATA field = Choice(c.Items, &bound);
    EXPECT_EQ(ChoiceClick(field, cursor), c.Expected);
    EXPECT_EQ(bound, c.Expected);
    EXPECT_EQ(cursor, c.Expected) << "the counter notes the item chosen";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceStep,
    ::testing::Values(
        // "闭环" shown: the first click after start-up selects "开环".
        ChoiceStepCase{"ClosedLoopShownGoesToOpenLoop", {"开环", "闭环"}, 1, 0, 0},
        ChoiceStepCase{"OpenLoopShownGoesToClosedLoop", {"开环", "闭环"}, 0, 0, 1},
        ChoiceStepCase{"MiddleItemStepsOn", {"手动", "半自动", "自动"}, 1, 0, 2},
        ChoiceStepCase{"LastItemWraps", {"手动", "半自动", "自动"}, 2, 2, 0},
        // The counter lags behind a value changed elsewhere: the value counts.
        ChoiceStepCase{"CounterBehindTheValueIsIgnored", {"手动", "半自动", "自动"}, 0, 2, 1},
        ChoiceStepCase{"CounterOutOfRangeIsIgnored", {"手动", "半自动", "自动"}, 1, 7, 2},
        // Out of range the field shows its first item: the click goes to the second.
        ChoiceStepCase{"OutOfRangeShowsTheFirstAndGoesToTheSecond", {"恒UG", "恒IF", "恒a", "恒Q"}, 5, 0, 1},
        ChoiceStepCase{"NegativeShowsTheFirstAndGoesToTheSecond", {"停", "启"}, -1, 0, 1},
        ChoiceStepCase{"SingleItemStaysOnIt", {"停"}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ChoiceStepCase>& i) { return std::string(i.param.Name); });

TEST(ChoiceClick, TwoClicksOnATwoItemFieldWriteOneThenZero)
{
    int bound = 0;
    int cursor = 0;
    const COMBOBOXDATA c = Choice({"开环", "闭环"}, &bound);
    EXPECT_EQ(ChoiceClick(c, cursor), 1);
    EXPECT_EQ(ChoiceClick(c, cursor), 0);
    EXPECT_EQ(bound, 0);
}

TEST(ChoiceClick, FieldWithoutItemsDoesNothing)
{
    int bound = 4;
    int cursor = 0;
    const COMBOBOXDATA c = Choice({}, &bound);
    EXPECT_EQ(ChoiceClick(c, cursor), -1);
    EXPECT_EQ(bound, 4);
    EXPECT_EQ(cursor, 0);
    // A count larger than the texts it carries is cut to the texts.
    COMBOBOXDATA lying = Choice({"a"}, &bound);
    lying.ItemCount = 3;
    EXPECT_EQ(ChoiceClick(lying, cursor), 0);
    EXPECT_EQ(bound, 0);
}

TEST(ChoiceBuildText, OutOfRangeShowsTheFirstItem)
{
    int bound = 5;
    const COMBOBOXDATA c = Choice({"a", "b", "c", "d"}, &bound);
    EXPECT_EQ(ChoiceBuildText(c), "a");
    bound = -1;
    EXPECT_EQ(ChoiceBuildText(c), "a");
    bound = 3;
    EXPECT_EQ(ChoiceBuildText(c), "d");
    EXPECT_FALSE(ChoiceInRange(c, 4));
    EXPECT_TRUE(ChoiceInRange(c, 0));
}

TEST(ValueText, DecimalsOfTheField)
{
    VALUEDATA v;
    struct Case {
        int Decimals;
        double X;
        const char* Text;
    } cases[] = {{0, 1499.97, "1499"}, {0, -3.9, "-3"}, {1, 12.25, "12.3"}, {2, 0.5, "0.50"}, {3, 4.1826, "4.183"}};
    for (const Case& c : cases) {
        v.Decimals = c.Decimals;
        EXPECT_EQ(ValueText(v, c.X), c.Text);
    }
}

TEST(ButtonRows, FoundByIdAndPlacedOnTheirPagesInRowOrder)
{
    const ButtonRow rows[] = {
        {1, 0, Button(0, 699, 39, 100, 6)},
        {0, kNoPageChange, Button(10, 10, 10, 10, 2)},
        {0, 1, Button(50, 10, 10, 10, 0)},
        {5, kNoPageChange, Button(0, 0, 5, 5, 9)},  // a page the tables do not have
    };
    ASSERT_NE(FindButtonRow(rows, 0), nullptr);
    EXPECT_EQ(FindButtonRow(rows, 0)->TargetPage, 1);
    EXPECT_EQ(FindButtonRow(rows, 6)->Page, 1);
    EXPECT_EQ(FindButtonRow(rows, 3), nullptr);
    EXPECT_EQ(FindButtonRow(rows, -1), nullptr);

    ScreenTables t;
    t.Pages.resize(2);
    PlaceButtons(t, rows);
    ASSERT_EQ(t.Pages[0].Buttons.size(), 2u);
    EXPECT_EQ(t.Pages[0].Buttons[0].Id, 2);
    EXPECT_EQ(t.Pages[0].Buttons[1].Id, 0);
    ASSERT_EQ(t.Pages[1].Buttons.size(), 1u);
    EXPECT_EQ(t.Pages[1].Buttons[0].Id, 6);
}

// A two-page screen with one field of each kind per page.
struct Fields {
    double Shown = 1.0, Setting = 2.0;
    int Mode = 0, Display = 0;
    bool Plate = false, Lamp = false;
    int Cursors[4] = {};
    ScreenTables T;

    Fields()
    {
        T.Pages.resize(2);
        VALUEDATA shown;
        shown.Tag = 0;
        shown.Bound = &Shown;
        VALUEDATA setting = shown;
        setting.Tag = 1;
        setting.Editable = true;
        setting.Bound = &Setting;
        T.Pages[0].Values = {shown};
        T.Pages[1].Values = {setting};
        COMBOBOXDATA display = Choice({"a", "b", "c"}, &Display);
        display.Tag = 0;
        COMBOBOXDATA mode = Choice({"a", "b", "c"}, &Mode);
        mode.Tag = 3;
        mode.Clickable = true;
        T.Pages[0].Choices = {display};
        T.Pages[1].Choices = {mode};
        IMAGEDATA lamp;
        lamp.Tag = 0;
        lamp.Bound = &Lamp;
        IMAGEDATA plate = lamp;
        plate.Tag = 1;
        plate.Clickable = true;
        plate.Bound = &Plate;
        T.Pages[0].Images = {lamp};
        T.Pages[1].Images = {plate};
    }
};

TEST(FieldActions, ValueEditsReachOnlyEditableFieldsOfThePageShown)
{
    Fields f;
    EXPECT_EQ(EditValueOnScreen(f.T, 0, 1, 5.0), FieldAction::NotOnPage);
    EXPECT_EQ(f.Setting, 2.0);
    EXPECT_EQ(EditValueOnScreen(f.T, 1, 1, 5.0), FieldAction::Done);
    EXPECT_EQ(f.Setting, 5.0);
    EXPECT_EQ(EditValueOnScreen(f.T, 0, 0, 5.0), FieldAction::NotEditable);
    EXPECT_EQ(f.Shown, 1.0);
    EXPECT_EQ(EditValueOnScreen(f.T, 1, 2, 5.0), FieldAction::NoSuchField);
    EXPECT_EQ(EditValueOnScreen(f.T, 1, 1, 1e16), FieldAction::OutOfReach);
    EXPECT_EQ(f.Setting, 5.0);
    // What the field's use is does not depend on the page: a command can be
    // checked before it runs.
    EXPECT_EQ(ValueEditUse(f.T, 1, 5.0), FieldAction::Done);
    EXPECT_EQ(ValueEditUse(f.T, 0, 5.0), FieldAction::NotEditable);
    EXPECT_EQ(ValueEditUse(f.T, 0, 1e16), FieldAction::NotEditable) << "a field that only shows says so first";
    EXPECT_EQ(ValueEditUse(f.T, 7, 1e16), FieldAction::NoSuchField);
}

TEST(FieldActions, ChoiceClicksStepTheFieldOnItsPage)
{
    Fields f;
    f.Mode = 1;
    EXPECT_EQ(ClickChoiceOnScreen(f.T, 0, 3, f.Cursors), FieldAction::NotOnPage);
    EXPECT_EQ(f.Cursors[3], 0);
    EXPECT_EQ(f.Mode, 1);
    EXPECT_EQ(ClickChoiceOnScreen(f.T, 1, 3, f.Cursors), FieldAction::Done);
    EXPECT_EQ(f.Mode, 2);
    EXPECT_EQ(f.Cursors[3], 2);
    EXPECT_EQ(ClickChoiceOnScreen(f.T, 0, 0, f.Cursors), FieldAction::NotEditable);
    EXPECT_EQ(f.Display, 0);
    EXPECT_EQ(f.Cursors[0], 0);
    // A counter store too short for the tag: the field cannot be clicked.
    EXPECT_EQ(ClickChoiceOnScreen(f.T, 1, 3, std::span<int>(f.Cursors, 3)), FieldAction::NoSuchField);
    EXPECT_EQ(f.Mode, 2);
    EXPECT_EQ(ChoiceClickUse(f.T, 3), FieldAction::Done);
    EXPECT_EQ(ChoiceClickUse(f.T, 9), FieldAction::NoSuchField);
}

TEST(FieldActions, PictureClicksFlipPlatesOfThePageShown)
{
    Fields f;
    EXPECT_EQ(TogglePictureOnScreen(f.T, 0, 1), FieldAction::NotOnPage);
    EXPECT_FALSE(f.Plate);
    EXPECT_EQ(TogglePictureOnScreen(f.T, 1, 1), FieldAction::Done);
    EXPECT_TRUE(f.Plate);
    EXPECT_EQ(TogglePictureOnScreen(f.T, 1, 1), FieldAction::Done);
    EXPECT_FALSE(f.Plate);
    EXPECT_EQ(TogglePictureOnScreen(f.T, 0, 0), FieldAction::NotEditable);
    EXPECT_FALSE(f.Lamp);
    EXPECT_EQ(PictureClickUse(f.T, 2), FieldAction::NoSuchField);
}

}  // namespace
}  // namespace gl
