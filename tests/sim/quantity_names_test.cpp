/*
 * Checks that registry entries stay tied to the plant they were built from: the plant is changed
 * after BuildRegistry and lookups by name read the new values, while writes land in its fields.
 * The plant must therefore outlive the registry.
 */
#include <gtest/gtest.h>

#include "sim/quantity_names.h"

using namespace gl;

TEST(Registry, NamesReachThePlantState)
{
    Plant p;
    QuantityRegistry r = BuildRegistry(p);
    p.GeneratorSpeed = 1234.5;
    p.TsRun.SpeedSetpoint = 77;
    p.QF2Closed = true;
    p.PLoadClosed[3] = true;

    EXPECT_EQ(FormatQuantity(*r.Find("GeneratorSpeed")), "1234.5");
    EXPECT_EQ(FormatQuantity(*r.Find("T_TSRUNDATA.SpeedSetpoint")), "77");
    EXPECT_EQ(FormatQuantity(*r.Find("QF2Closed")), "1");
    EXPECT_EQ(FormatQuantity(*r.Find("PLoadClosed[3]")), "1");
    EXPECT_EQ(r.Find("NoSuchQuantity"), nullptr);
}

TEST(Registry, WritesCheckTheKind)
{
    Plant p;
    QuantityRegistry r = BuildRegistry(p);
    EXPECT_TRUE(WriteQuantity(*r.Find("T_TSPARAM.RunMode"), "1"));
    EXPECT_EQ(p.TsParam.RunMode, 1);
    // The field takes whole numbers, so a fraction is refused, not cut to 1.
    EXPECT_FALSE(WriteQuantity(*r.Find("T_TSPARAM.RunMode"), "1.5"));
    EXPECT_FALSE(WriteQuantity(*r.Find("QF1Closed"), "2"));
    EXPECT_FALSE(WriteQuantity(*r.Find("SimTickCount"), "-1"));
    EXPECT_FALSE(WriteQuantity(*r.Find("GeneratorSpeed"), "fast"));
    EXPECT_TRUE(WriteQuantity(*r.Find("Desk.QF1H"), "clRed"));
    EXPECT_EQ(p.Desk.CloseEllipse[0], DeskColour::Red);
}

TEST(Registry, SeventeenDigits)
{
    Plant p;
    QuantityRegistry r = BuildRegistry(p);
    p.GeneratorSpeed = 0.1;
    // Seventeen significant digits are enough to give back the same double.
    EXPECT_EQ(FormatQuantity(*r.Find("GeneratorSpeed")), "0.10000000000000001");
}
