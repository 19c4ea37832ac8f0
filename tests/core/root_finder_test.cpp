#include <gtest/gtest.h>

#include <cmath>

#include "core/root_finder.h"

using namespace gl;

TEST(SolveByContinuedFraction, SpeedRoots)
{
    double x = 800;
    SolveByContinuedFraction(x, 1.0, 0.15, 40, -37500);
    EXPECT_NEAR(x, 384, 1.0);
    EXPECT_LT(std::fabs(0.15 * x * x + 40 * x - 37500), 1.0);

    x = 800;
    SolveByContinuedFraction(x, 1.0, 0.15, 40, -37500 - 1000 * 360.0);
    EXPECT_NEAR(x, 1500, 1.0);
}

TEST(SolveByContinuedFraction, PassesBegunAndTheEstimateThatMet)
{
    // A start estimate that already meets the tolerance ends the search on
    // the first point of the first pass, with that very estimate.
    double x = 800;
    EXPECT_EQ(SolveByContinuedFraction(x, 1.0, 0.0, 1.0, -800.5), 1);
    EXPECT_EQ(x, 800.0);

    // No real root: every one of the ten passes runs.
    x = 800;
    EXPECT_EQ(SolveByContinuedFraction(x, 1e-300, 1.0, 0.0, 1.0), 10);

    // A root near the start needs only the first pass.
    x = 800;
    EXPECT_EQ(SolveByContinuedFraction(x, 1.0, 0.15, 40, -37500 - 1000 * 360.0), 1);
}
