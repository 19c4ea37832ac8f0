/*
 * Covers the two halves of drawing the diagram: the value labels, which watch quantities in a
 * Plant, and the layout, which scales positions to the size of the panel. A label is asked whether
 * its quantity changed, and taking its text marks that value as shown. For the layout,
 * CheckLayoutSize must run first, since it stores the scale factors that LayoutPanel then applies
 * to the captions, values, ellipses, pictures and meters. The unscaled size is 1350 by 610.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "desk/labels.h"
#include "desk/layout.h"

namespace gl {
namespace {

// Builds the labels over a fresh Plant. They read their quantities from that object, so it has to
// stay in place while they are used; p_ is declared first and is therefore destroyed after
// labels_.
class DeskLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p_ = std::make_unique<Plant>();
        BuildDiagramLabels(labels_, *p_);
    }
    std::unique_ptr<Plant> p_;
    DeskLabels labels_;
};

TEST_F(DeskLabelsTest, AValueLabelIsWrittenFirstThenOnlyWhenItsQuantityChanges)
{
    // Label 9 shows the first line voltage of the generator bus, the quantity written below.
    VALUEDATA& ua = labels_.Values[9];
    EXPECT_TRUE(ValueLabelChanged(ua)) << "nothing shown yet";
    EXPECT_EQ(TakeValueLabelText(ua), "0.0");
    EXPECT_FALSE(ValueLabelChanged(ua));
    p_->GenBus.LineVoltage[0] = 339.96;
    EXPECT_TRUE(ValueLabelChanged(ua));
    EXPECT_EQ(TakeValueLabelText(ua), "340.0");
    // A difference of 1e-12 is still representable near 340, where neighbouring doubles are about
    // 6e-14 apart. The label counts as changed although its text would again be 340.0.
    p_->GenBus.LineVoltage[0] = 339.96 + 1e-12;
    EXPECT_TRUE(ValueLabelChanged(ua)) << "an exact comparison";
    TakeValueLabelText(ua);
    EXPECT_FALSE(ValueLabelChanged(ua));
}

// One label and the quantity it should show. Quantity returns a pointer into the plant, so the
// test can write the value at the place the label reads.
struct LabelCase {
    int Index;
    double* (*Quantity)(Plant&);
    double Value;
    const char* Text;
};

std::ostream& operator<<(std::ostream& os, const LabelCase& c)
{
    return os << "label " << c.Index << " at " << c.Value;
}

// Adds the parameter through WithParamInterface because DeskLabelsTest already derives from Test;
// TestWithParam would bring in a second Test base.
class DeskLabelBinding : public DeskLabelsTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(DeskLabelBinding, PrintsItsQuantityWithItsDecimals)
{
    const LabelCase c = GetParam();
    *c.Quantity(*p_) = c.Value;
    EXPECT_EQ(TakeValueLabelText(labels_.Values[static_cast<std::size_t>(c.Index)]), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeskLabelBinding,
    ::testing::Values(LabelCase{0, [](Plant& p) { return &p.MotorArmatureVoltage; }, 219.96, "220.0"},
                      LabelCase{1, [](Plant& p) { return &p.MotorArmatureCurrent; }, 2.346, "2.35"},
                      LabelCase{5, [](Plant& p) { return &p.GeneratorFrequency; }, 49.996, "50.00"},
                      LabelCase{8, [](Plant& p) { return &p.GeneratorCurrent[2].Magnitude; }, 1.5, "1.50"},
                      LabelCase{11, [](Plant& p) { return &p.ReactivePower; }, -0.254, "-0.25"},
                      LabelCase{13, [](Plant& p) { return &p.SystemRatedFrequency; }, 50.0, "50.00"}));

TEST(DeskLayout, ReportsAChangeOnlyWhenTheSizeChanged)
{
    DeskLayoutState s;
    // A fresh state already holds 1350 by 610, so being given that size is no change.
    EXPECT_FALSE(CheckLayoutSize(s, 1350, 610));
    EXPECT_TRUE(CheckLayoutSize(s, kDiagramWidth, kDiagramHeight));
    // Each factor is the new side over the unscaled one, and the two sides are independent.
    EXPECT_DOUBLE_EQ(s.LayoutScaleX, 1358.0 / 1350.0);
    EXPECT_DOUBLE_EQ(s.LayoutScaleY, 618.0 / 610.0);
    EXPECT_FALSE(CheckLayoutSize(s, kDiagramWidth, kDiagramHeight));
    EXPECT_TRUE(CheckLayoutSize(s, kDiagramWidth, 700)) << "one side is enough";
}

TEST(DeskLayout, DoublingTheDiagramDoublesEveryPlaceAndSize)
{
    auto p = std::make_unique<Plant>();
    DeskLabels labels;
    BuildDiagramLabels(labels, *p);
    DeskLayoutState one, two;
    const DeskPlacement a = LayoutPanel(one, labels);
    // State one is never given a size and so lays out at scale 1, while two gets exactly twice
    // 1350 by 610. With a factor of exactly 2 nothing is lost to truncation, so the comparisons
    // can be exact.
    ASSERT_TRUE(CheckLayoutSize(two, 2700, 1220));
    const DeskPlacement b = LayoutPanel(two, labels);
    auto doubled = [](const DeskRect& x, const DeskRect& y) {
        return y.Left == 2 * x.Left && y.Top == 2 * x.Top && y.Width == 2 * x.Width && y.Height == 2 * x.Height;
    };
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        EXPECT_EQ(b.Captions[static_cast<std::size_t>(i)].Left, 2 * a.Captions[static_cast<std::size_t>(i)].Left);
        EXPECT_EQ(b.Captions[static_cast<std::size_t>(i)].Top, 2 * a.Captions[static_cast<std::size_t>(i)].Top);
    }
    // Value labels stand 95 apart starting at 45, so label 3 is at 330 and, doubled, at 660.
    for (int i = 0; i < kDeskValueLabelCount; ++i) EXPECT_EQ(b.Values[static_cast<std::size_t>(i)].Left, 2 * (45 + 95 * i));
    for (int i = 0; i < kDeskEllipseCount; ++i) EXPECT_TRUE(doubled(a.Ellipses[static_cast<std::size_t>(i)], b.Ellipses[static_cast<std::size_t>(i)])) << i;
    for (int i = 0; i < kDevicePictureCount; ++i) EXPECT_TRUE(doubled(a.Pictures[static_cast<std::size_t>(i)], b.Pictures[static_cast<std::size_t>(i)])) << i;
    for (int i = 0; i < kDeskMeterCount; ++i) EXPECT_TRUE(doubled(a.Meters[static_cast<std::size_t>(i)], b.Meters[static_cast<std::size_t>(i)])) << i;
    EXPECT_EQ(a.Ellipses[0].Left, 350);
    EXPECT_EQ(a.Meters[13].Left, 23 + 95 * 13);
}

TEST(DeskLayout, PlacesAreTruncatedAndMetersStaySquare)
{
    auto p = std::make_unique<Plant>();
    DeskLabels labels;
    BuildDiagramLabels(labels, *p);
    DeskLayoutState s;
    // The factors are 1358 / 1350 = 1.0059 across and 915 / 610 = 1.5 down, far enough apart to
    // show which one a size was scaled with.
    ASSERT_TRUE(CheckLayoutSize(s, 1358, 915));   // wide but much taller
    const DeskPlacement at = LayoutPanel(s, labels);
    // QF8T: 1141 x 1.0059 = 1147.76, truncated; top 132 x 1.5 = 198.
    EXPECT_EQ(at.Ellipses[15].Left, 1147);
    EXPECT_EQ(at.Ellipses[15].Top, 198);
    EXPECT_EQ(at.Ellipses[15].Width, 25);
    // An ellipse stretches with both factors: a side of 25 becomes 25.1 across and 37.5 down,
    // truncated to 25 and 37.
    EXPECT_EQ(at.Ellipses[15].Height, 37);
    for (const DeskRect& m : at.Meters) {
        // A side of 80 times 1.0059 is 80.5, truncated to 80; the vertical factor would have given
        // 120.
        EXPECT_EQ(m.Width, 80);
        EXPECT_EQ(m.Height, 80) << "meters scale with the smaller factor";
        EXPECT_EQ(m.Top, 39);
    }
    EXPECT_EQ(at.Pictures[3].Left, 1026);
    EXPECT_EQ(at.Pictures[3].Height, 255);
}

TEST(DeskLayout, AWideDiagramKeepsTheMetersSquareCentredAndClearOfTheirValues)
{
    auto p = std::make_unique<Plant>();
    DeskLabels labels;
    BuildDiagramLabels(labels, *p);
    DeskLayoutState s;
    // Now the width doubles and the height stays, so the smaller factor is 1 and the meters keep
    // their 80 pixels.
    ASSERT_TRUE(CheckLayoutSize(s, 2700, 610));
    const DeskPlacement at = LayoutPanel(s, labels);
    for (int i = 0; i < kDeskMeterCount; ++i) {
        const DeskRect& m = at.Meters[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.Width, 80);
        EXPECT_EQ(m.Height, 80);
        // The spare width is split evenly, (160 - 80) / 2 = 40 on each side, so meter 2 starts at
        // 2 * (23 + 190) + 40 = 466.
        EXPECT_EQ(m.Left, 2 * (23 + 95 * i) + 40) << "centred in its 160 pixels";
        EXPECT_LT(m.Top + m.Height, at.Values[static_cast<std::size_t>(i)].Top) << "above its value label";
        EXPECT_GT(m.Top, at.Captions[static_cast<std::size_t>(i)].Top) << "below its caption";
    }
}

}  // namespace
}  // namespace gl
