#include "screen/screen_rules.h"

#include <gtest/gtest.h>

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

TEST(ChoiceClick, OwnCounterIgnoresTheBoundValue)
{
    // After start-up the first click selects item 1 whatever the field shows.
    int bound = 1;
    COMBOBOXDATA c = Choice({"开环", "闭环"}, &bound);
    EXPECT_EQ(ChoiceClick(c), 1);
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(ChoiceClick(c), 0);
    EXPECT_EQ(bound, 0);

    // A value changed elsewhere is not taken into account.
    int other = 0;
    COMBOBOXDATA three = Choice({"手动", "半自动", "自动"}, &other);
    ChoiceClick(three);  // 1
    other = 0;
    EXPECT_EQ(ChoiceClick(three), 2);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(ChoiceClick(three), 0);
}

TEST(ChoiceClick, FieldWithoutItemsDoesNothing)
{
    int bound = 4;
    COMBOBOXDATA c = Choice({}, &bound);
    EXPECT_EQ(ChoiceClick(c), -1);
    EXPECT_EQ(bound, 4);
    // A count larger than the texts it carries is cut to the texts.
    COMBOBOXDATA lying = Choice({"a"}, &bound);
    lying.ItemCount = 3;
    EXPECT_EQ(ChoiceClick(lying), 0);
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

}  // namespace
}  // namespace gl
