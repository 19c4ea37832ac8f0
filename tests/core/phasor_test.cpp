/*
 * Checks the phasor helpers on fixed values: conversion between rectangular and polar parts,
 * arithmetic, angle wrapping and the extremes of three numbers. Angles are in degrees throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/phasor.h"

using namespace gl;

TEST(UpdatePolar, QuadrantsAndSmallPhasors)
{
    struct Case { double re, im, magnitude, angle; };
    // Im = 0 with a negative Re must give +180, not -180. The first row expects angle 0 because
    // the phasor is too small for its direction to count.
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
    // Just below the negative real axis the angle comes out near -180, so a tiny change in the
    // sign of Im moves it by almost a full turn.
    third.Im = -0.00001;
    UpdatePolar(third);
    EXPECT_LT(third.Angle, -179.999);
    EXPECT_GT(third.Angle, -180.0);
}

TEST(PhasorArithmetic, NoConjugationAndDivisionGuard)
{
    const PHASOR x = MakeRect(1.0, 2.0);
    const PHASOR y = MakeRect(3.0, -1.0);
    // (1 + 2j)(3 - j) = 5 + 5j; conjugating y would give 1 + 7j instead.
    const PHASOR m = PhasorMul(x, y);
    EXPECT_DOUBLE_EQ(m.Re, 5.0);
    EXPECT_DOUBLE_EQ(m.Im, 5.0);
    const PHASOR d = PhasorDiv(m, y);
    EXPECT_NEAR(d.Re, 1.0, 1e-12);
    EXPECT_NEAR(d.Im, 2.0, 1e-12);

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
    EXPECT_EQ(p.Re, 100.0 * std::cos(180.0 * 3.1415926 / 180.0));
    EXPECT_NE(p.Im, 0.0);  // 3.1415926 is not quite pi
}

TEST(AngleWraps, SingleCorrection)
{
    EXPECT_EQ(WrapAngle360(725), 365);
    EXPECT_EQ(WrapAngle360(-10), 350);
    EXPECT_EQ(WrapAngle360(360), 360);
    EXPECT_EQ(WrapAngle180(190), -170);
    EXPECT_EQ(WrapAngle180(-190), 170);
    // 600 - 360 = 240: the single correction leaves the result above 180.
    EXPECT_EQ(WrapAngle180(600), 240);
}

TEST(Extrema, OfThree)
{
    EXPECT_EQ(MaxOf3(1, 3, 2), 3);
    EXPECT_EQ(MinOf3(1, 3, -2), -2);
}
