/*
 * Checks how a number becomes text with a given count of decimals: cut toward zero for 0 decimals,
 * rounded for 1 to 4, and empty for 5.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/format_value.h"

using namespace gl;

TEST(FormatValue, Patterns)
{
    struct Case { double x; unsigned decimals; const char* text; };
    // With 1 decimal, 1.25 gives 1.3 and -1.25 gives -1.3, so halves move away from zero. A result
    // of zero carries no minus sign: -0.4 gives 0.
    const Case cases[] = {
        {1.25, 1, "1.3"}, {3.99, 0, "3"}, {49.9, 0, "49"}, {-3.99, 0, "-3"}, {-0.4, 0, "0"},
        {2.0, 2, "2.00"}, {-1.25, 1, "-1.3"}, {0.00004, 4, "0.0000"}, {0.00005, 4, "0.0001"},
        {1234.5678, 3, "1234.568"}, {1.0, 5, ""},
        // halves as the decimal value reads, though the binary value lies just below
        {1.005, 2, "1.01"}, {2.675, 2, "2.68"}, {-1.005, 2, "-1.01"}, {0.15, 1, "0.2"},
        {9.995, 2, "10.00"}, {-0.04, 1, "0.0"}, {0.000004, 4, "0.0000"}, {123456789012.5, 1, "123456789012.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.x, c.decimals), c.text) << c.x << "/" << c.decimals;
}

TEST(FormatValue, LargeValuesKeepAllTheirDigits)
{
    const std::string whole = FormatValue(1e70, 0);
    EXPECT_EQ(whole.size(), 71u);
    EXPECT_EQ(whole.substr(0, 2), "10");
    const std::string decimals = FormatValue(-1e70, 2);
    // The 75 characters are the minus sign, 71 digits, the point and 2 decimals.
    EXPECT_EQ(decimals.size(), 75u);
    EXPECT_EQ(decimals.substr(decimals.size() - 3), ".00");
    EXPECT_EQ(FormatValue(1e300, 0).size(), 301u);
    const std::string top = FormatValue(1.7e308, 4);
    EXPECT_EQ(top.size(), 314u);
    EXPECT_EQ(top.substr(top.size() - 5), ".0000");
}
