/*
 * Checks how enumeration variables behave once added to a quantity registry. An entry found by
 * name stays tied to the variable it was added with, so a write through the entry changes the
 * variable and a later read shows the new value. Plain enumerations travel as integers, desk
 * colours as names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/plant_state.h"
#include "core/registry.h"

using namespace gl;

TEST(EnumQuantity, ShownComparedAndSetAsItsInteger)
{
    NetworkMode mode = NetworkMode::SystemOnly;
    QuantityRegistry r;
    r.Add("NetworkMode", mode);
    const QuantityRef& q = *r.Find("NetworkMode");
    EXPECT_EQ(q.Kind, QuantityKind::Enum);
    EXPECT_EQ(FormatQuantity(q), "3");
    EXPECT_EQ(ReadNumber(q), 3.0);
    EXPECT_TRUE(WriteQuantity(q, "4"));
    EXPECT_EQ(mode, NetworkMode::Parallel);
    EXPECT_EQ(FormatQuantity(q), "4");
}

TEST(EnumQuantity, TakesEveryIntegerAndRefusesTheRest)
{
    struct Case {
        const char* Text;
        bool Taken;
        int32_t Value;  // afterwards
    };
    // Each variable starts as Split, which is 1, so a refused text must leave 1 behind. A text is
    // taken when its value is a whole number within 32 bits: 2.0 passes, 1.5 and 2147483648 do
    // not.
    const Case cases[] = {
        {"0", true, 0},
        {"+5", true, 5},
        {"2.0", true, 2},
        {"9", true, 9},     // no mode of that number, but an integer as before
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 1},
        {"1.5", false, 1},
        {"Parallel", false, 1},
        {"", false, 1},
        {"\"4\"", false, 1},
    };
    for (const Case& c : cases) {
        NetworkMode mode = NetworkMode::Split;
        QuantityRegistry r;
        r.Add("NetworkMode", mode);
        EXPECT_EQ(WriteQuantity(*r.Find("NetworkMode"), c.Text), c.Taken) << c.Text;
        EXPECT_EQ(static_cast<int32_t>(mode), c.Value) << c.Text;
        EXPECT_EQ(FormatQuantity(*r.Find("NetworkMode")), std::to_string(c.Value)) << c.Text;
    }
}

TEST(EnumQuantity, DeskColoursKeepTheirNames)
{
    // DeskColour is an enumeration too; it stays a colour, shown and set by name.
    DeskColour colour = DeskColour::Lime;
    QuantityRegistry r;
    r.Add("Desk.TSStart", colour);
    const QuantityRef& q = *r.Find("Desk.TSStart");
    EXPECT_EQ(q.Kind, QuantityKind::Colour);
    EXPECT_EQ(FormatQuantity(q), "clLime");
    // A number is refused here although a plain enumeration would take it.
    EXPECT_FALSE(WriteQuantity(q, "2"));
    EXPECT_TRUE(WriteQuantity(q, "clRed"));
    EXPECT_EQ(colour, DeskColour::Red);
}
