/*
 * Feeds readings to the desk's meters and checks where each needle ends up and whether it had to
 * be redrawn. A feed returns true when it moved the needle; a reading off the scale or too close
 * to the last one returns false and leaves the stored needle and LastValue alone. The needle
 * sweeps 90 degrees, from pointing left at the scale's start to straight up at its end. The last
 * test goes through UpdateMeters, which reads a Plant and reports the redrawn meters as a bit
 * mask.
 */
#include "desk/meters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace gl {
namespace {

// Finds a meter's position by name, which is also its bit in the mask of UpdateMeters. An unknown
// name records a failure and returns 0, so the test carries on with the first meter.
int MeterIndex(const std::string& name)
{
    for (int i = 0; i < kDeskMeterCount; ++i)
        if (name == DeskMeters()[static_cast<std::size_t>(i)].Name) return i;
    ADD_FAILURE() << "no meter " << name;
    return 0;
}

class DeskMeter : public ::testing::Test {
protected:
    void SetUp() override { InitMeters(meters_); }
    METERDATA& Meter(const std::string& name) { return meters_[static_cast<std::size_t>(MeterIndex(name))]; }
    // Sends a reading through the function for the meter's kind, as linear and frequency meters
    // treat readings below their start differently. The result tells whether the needle was
    // redrawn.
    bool Feed(const std::string& name, double v)
    {
        const int i = MeterIndex(name);
        return DeskMeters()[static_cast<std::size_t>(i)].Kind == MeterKind::Linear ? MeterNeedle(meters_[static_cast<std::size_t>(i)], v)
                                                         : MeterNeedleFrequency(meters_[static_cast<std::size_t>(i)], v);
    }
    // Angle of the stored needle, degrees clockwise from 9 o'clock.
    static double NeedleDegrees(const METERDATA& m)
    {
        // Both differences are pivot minus tip, because y grows downwards on the screen. A tip
        // left of the pivot therefore gives 0 degrees and one above it 90.
        return std::atan2(kNeedlePivot - m.NeedleEndY, kNeedlePivot - m.NeedleEndX) * 180.0 / M_PI;
    }
    METERDISPLAY meters_;
};

TEST_F(DeskMeter, ReactivePowerAtZeroIsMidScaleAndOffScaleKeepsTheNeedle)
{
    ASSERT_TRUE(Feed("MeterQA", 0.0));
    EXPECT_NEAR(NeedleDegrees(Meter("MeterQA")), 45.0, 1e-5);
    // A copy, not a reference, so that it keeps the needle as it was before the refused reading.
    const METERDATA before = Meter("MeterQA");
    EXPECT_FALSE(Feed("MeterQA", -2.6));
    EXPECT_EQ(Meter("MeterQA").NeedleEndX, before.NeedleEndX);
    EXPECT_EQ(Meter("MeterQA").NeedleEndY, before.NeedleEndY);
    EXPECT_EQ(Meter("MeterQA").LastValue, 0.0);
}

TEST_F(DeskMeter, VoltageAtFullScalePointsStraightUpAndAboveDoesNotMove)
{
    ASSERT_TRUE(Feed("MeterUG", 450.0));
    const METERDATA& m = Meter("MeterUG");
    // The cast truncates, so a tip that came out just short of 60 would read as 59 and fail,
    // although the angle check below would still accept it.
    EXPECT_EQ(static_cast<int>(m.NeedleEndX), 60);
    EXPECT_EQ(static_cast<int>(m.NeedleEndY), 12);
    EXPECT_NEAR(NeedleDegrees(m), 90.0, 1e-5);
    for (double v : {450.0001, 451.0, 1e9}) EXPECT_FALSE(Feed("MeterUG", v)) << v;
    EXPECT_EQ(Meter("MeterUG").LastValue, 450.0);
}

struct ThresholdCase {
    double From, To;
    bool Redraws;
};

std::ostream& operator<<(std::ostream& os, const ThresholdCase& c)
{
    return os << c.From << " V to " << c.To << " V";
}

class ArmatureVoltageThreshold : public DeskMeter, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ArmatureVoltageThreshold, RedrawsOnlyForATenthOfAPercentOfTheSpan)
{
    const ThresholdCase c = GetParam();
    ASSERT_TRUE(Feed("MeterUM", c.From));
    EXPECT_EQ(Feed("MeterUM", c.To), c.Redraws);
    EXPECT_EQ(Meter("MeterUM").LastValue, c.Redraws ? c.To : c.From);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmatureVoltageThreshold,
                         ::testing::Values(ThresholdCase{100.0, 100.2, false}, ThresholdCase{100.0, 99.8, false},
                                           ThresholdCase{100.0, 100.4, true}, ThresholdCase{100.0, 99.6, true},
                                           ThresholdCase{100.0, 100.31, true}));

TEST_F(DeskMeter, FrequencyAtRestSitsAtTheLeftStopLikeAZeroCurrent)
{
    // The frequency meter is fed with 0.5 added to the plant's frequency, so a machine at rest
    // arrives as 0.5 and not as 0.
    ASSERT_TRUE(Feed("MeterFG", 0.0 + 0.5));
    ASSERT_TRUE(Feed("MeterIGA", 0.0));
    for (const char* name : {"MeterFG", "MeterIGA"}) {
        const METERDATA& m = Meter(name);
        EXPECT_NEAR(m.NeedleEndX, kNeedlePivot - kNeedleOuterRadius, 1e-12) << name;
        EXPECT_NEAR(m.NeedleEndY, kNeedlePivot, 1e-12) << name;
    }
    // Anything below the scale's start rests there too; only negative or
    // above-scale inputs are refused.
    ASSERT_TRUE(Feed("MeterFG", 44.9));
    EXPECT_NEAR(NeedleDegrees(Meter("MeterFG")), 0.0, 1e-12);
    EXPECT_FALSE(Feed("MeterFG", -0.01));
    EXPECT_FALSE(Feed("MeterFG", 55.01));
    EXPECT_TRUE(Feed("MeterFG", 50.5));
    // The scale runs from 45 to 55 over 90 degrees, so 50.5 gives 5.5 / 10 * 90 = 49.5.
    EXPECT_NEAR(NeedleDegrees(Meter("MeterFG")), 49.5, 1e-5);
}

TEST_F(DeskMeter, EveryNeedleRunsFromTheInnerToTheOuterRadiusClockwiseAcrossItsScale)
{
    for (int i = 0; i < kDeskMeterCount; ++i) {
        const DeskMeterEntry& s = DeskMeters()[static_cast<std::size_t>(i)];
        // Starts below any valid angle, so that the first sample, at 0 degrees, also passes the
        // strictly greater check.
        double lastDegrees = -1.0;
        // The 21 samples lie 5 percent of the span apart, well above the redraw threshold, so
        // every feed must be accepted, including both ends of the scale.
        for (int k = 0; k <= 20; ++k) {
            const double v = s.Min + (s.Max - s.Min) * k / 20.0;
            METERDATA& m = meters_[static_cast<std::size_t>(i)];
            ASSERT_TRUE(Feed(s.Name, v)) << s.Name << " " << v;
            EXPECT_NEAR(std::hypot(m.NeedleStartX - kNeedlePivot, m.NeedleStartY - kNeedlePivot), kNeedleInnerRadius, 1e-9);
            EXPECT_NEAR(std::hypot(m.NeedleEndX - kNeedlePivot, m.NeedleEndY - kNeedlePivot), kNeedleOuterRadius, 1e-9);
            const double degrees = NeedleDegrees(m);
            EXPECT_GT(degrees, lastDegrees) << s.Name << " " << v;
            EXPECT_GE(degrees, -1e-9);
            EXPECT_LE(degrees, 90.0 + 1e-5);
            EXPECT_NEAR(degrees * M_PI / 180.0, NeedleAngle(s, v), 1e-9) << "the face is marked where the needle points";
            lastDegrees = degrees;
        }
    }
}

TEST(DeskMeters, FirstUpdateDrawsEveryNeedleAndASteadyPlantNoneAfter)
{
    auto p = std::make_unique<Plant>();
    p->SystemVoltage.Magnitude = 340.0;
    METERDISPLAY meters;
    InitMeters(meters);
    // Bit i stands for meter i, so this is the mask with all meters set. The first update draws
    // even those whose reading is zero, since no needle has been placed yet.
    EXPECT_EQ(UpdateMeters(meters, *p), (1u << kDeskMeterCount) - 1);
    EXPECT_EQ(UpdateMeters(meters, *p), 0u);
    // The frequency meter of the infinite system is fed 50 Hz on its face.
    EXPECT_EQ(meters[static_cast<std::size_t>(MeterIndex("MeterFB"))].LastValue, 50.5);

    p->GeneratorFrequency = 50.0;
    p->GenBus.Phase[0].Magnitude = 100.0;
    // Only the meters fed by the two changed quantities may be redrawn; a further bit would mean
    // that another meter reads one of them.
    EXPECT_EQ(UpdateMeters(meters, *p), (1u << MeterIndex("MeterFG")) | (1u << MeterIndex("MeterUA")));
    EXPECT_EQ(meters[static_cast<std::size_t>(MeterIndex("MeterFG"))].LastValue, 50.5);
    // The phase value is turned into a line value with the factor 1.732, not the exact root of
    // three. The comparison is exact, so a more precise factor in the meter code would fail here.
    EXPECT_EQ(meters[static_cast<std::size_t>(MeterIndex("MeterUA"))].LastValue, 100.0 * 1.732);
}

}  // namespace
}  // namespace gl
