/*
 * Checks the numeric helpers on fixed values: phasor arithmetic, angle wrapping, the extremes of
 * three numbers, a quadratic root search and number formatting. A phasor holds rectangular and
 * polar parts side by side; UpdatePolar derives the polar pair from Re and Im, and SetRectangular
 * goes the other way. After writing one pair directly, the tests call the matching function before
 * they read the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/mathcalu.h"

using namespace gl;

TEST(UpdatePolar, QuadrantsAndSmallPhasors)
{
    struct Case { double re, im, magnitude, angle; };
    // The first row lies at a true 45 degrees but expects 0: for so small a phasor the angle is
    // dropped while the magnitude is kept.
    const Case cases[] = {
        {0.05, 0.05, 0.0707106781, 0.0},
        {0.0, -5.0, 5.0, -90.0},
        {0.0, 5.0, 5.0, 90.0},
        {-5.0, 0.0, 5.0, 180.0},
        {3.0, 4.0, 5.0, 53.130102354},
        {-3.0, -4.0, 5.0, -126.869897646},
    };
    for (const Case& c : cases) {
        PHASOR p;
        p.Re = c.re;
        p.Im = c.im;
        UpdatePolar(p);
        EXPECT_NEAR(p.Magnitude, c.magnitude, 1e-8) << c.re << "," << c.im;
        EXPECT_NEAR(p.Angle, c.angle, 1e-6) << c.re << "," << c.im;
    }
    PHASOR third;
    third.Re = -5.0;
    third.Im = -0.00001;
    UpdatePolar(third);
    EXPECT_LT(third.Angle, -179.999);
    EXPECT_GT(third.Angle, -180.0);
}

TEST(PhasorArithmetic, NoConjugationAndDivisionGuard)
{
    const PHASOR x = MakeRect(1.0, 2.0);
    const PHASOR y = MakeRect(3.0, -1.0);
    const PHASOR m = PhasorMul(x, y);
    EXPECT_DOUBLE_EQ(m.Re, 5.0);
    EXPECT_DOUBLE_EQ(m.Im, 5.0);
    const PHASOR d = PhasorDiv(m, y);
    EXPECT_NEAR(d.Re, 1.0, 1e-12);
    EXPECT_NEAR(d.Im, 2.0, 1e-12);

    // A divisor this close to zero yields 999999 in both parts instead of a quotient, and the
    // polar parts agree with them, hence 45 degrees.
    const PHASOR g = PhasorDiv(x, MakeRect(0.005, 0.005));
    EXPECT_EQ(g.Re, 999999.0);
    EXPECT_EQ(g.Im, 999999.0);
    EXPECT_NEAR(g.Magnitude, 999999.0 * 1.41421356, 1.0);
    EXPECT_NEAR(g.Angle, 45.0, 1e-5);

    const PHASOR s = PhasorSub(x, y);
    EXPECT_DOUBLE_EQ(s.Re, -2.0);
    EXPECT_DOUBLE_EQ(s.Im, 3.0);
}

TEST(SetRectangular, UsesTheModelsPi)
{
    PHASOR p;
    p.Magnitude = 100.0;
    p.Angle = 180.0;
    SetRectangular(p);
    // The comparison is exact, so a more precise pi or another order of operations could change
    // the last bits and fail here.
    EXPECT_EQ(p.Re, 100.0 * std::cos(180.0 * 3.1415926 / 180.0));
    EXPECT_NE(p.Im, 0.0);  // 3.1415926 is not quite pi
}

TEST(AngleWraps, SingleCorrection)
{
    // At most one turn is taken off or added: 725 gives 365, still above 360, and 360 itself
    // stays.
    EXPECT_EQ(WrapAngle360(725), 365);
    EXPECT_EQ(WrapAngle360(-10), 350);
    EXPECT_EQ(WrapAngle360(360), 360);
    EXPECT_EQ(WrapAngle180(190), -170);
    EXPECT_EQ(WrapAngle180(-190), 170);
    EXPECT_EQ(WrapAngle180(600), 240);
}

TEST(Extrema, OfThree)
{
    EXPECT_EQ(MaxOf3(1, 3, 2), 3);
    EXPECT_EQ(MinOf3(1, 3, -2), -2);
}

TEST(SolveByContinuedFraction, SpeedRoots)
{
    double x = 800;
    // x goes in as the start estimate and comes out as the root. The rest are the tolerance and
    // the coefficients of 0.15x² + 40x - 37500, whose positive root is about 384.1.
    SolveByContinuedFraction(x, 1.0, 0.15, 40, -37500);
    EXPECT_NEAR(x, 384, 1.0);
    EXPECT_LT(std::fabs(0.15 * x * x + 40 * x - 37500), 1.0);

    x = 800;
    // The larger constant term makes the root exact: (-40 + 490) / 0.3 = 1500.
    SolveByContinuedFraction(x, 1.0, 0.15, 40, -37500 - 1000 * 360.0);
    EXPECT_NEAR(x, 1500, 1.0);
}

TEST(SolveByContinuedFraction, PassesBegunAndTheEstimateThatMet)
{
    // A start estimate that already meets the tolerance ends the search on
    // the first point of the first pass, with that very estimate.
    double x = 800;
    // At x = 800 the expression is 800 - 800.5 = -0.5, already inside the tolerance of 1.0.
    EXPECT_EQ(SolveByContinuedFraction(x, 1.0, 0.0, 1.0, -800.5), 1);
    EXPECT_EQ(x, 800.0);

    // No real root: every one of the ten passes runs.
    x = 800;
    // x² + 1 is never below 1, so a tolerance of 1e-300 cannot be met.
    EXPECT_EQ(SolveByContinuedFraction(x, 1e-300, 1.0, 0.0, 1.0), 10);

    // A root near the start needs only the first pass.
    x = 800;
    EXPECT_EQ(SolveByContinuedFraction(x, 1.0, 0.15, 40, -37500 - 1000 * 360.0), 1);
}

TEST(FormatValue, Patterns)
{
    struct Case { double x; unsigned decimals; const char* text; };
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
    EXPECT_EQ(decimals.size(), 75u);
    EXPECT_EQ(decimals.substr(decimals.size() - 3), ".00");
    EXPECT_EQ(FormatValue(1e300, 0).size(), 301u);
    const std::string top = FormatValue(1.7e308, 4);
    // 1.7e308 has 309 digits before the point; the point and 4 decimals make 314.
    EXPECT_EQ(top.size(), 314u);
    EXPECT_EQ(top.substr(top.size() - 5), ".0000");
}
