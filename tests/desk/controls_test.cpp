/*
 * Exercises the desk's ellipses through the mouse handlers, by index into DeskEllipses, and checks
 * the tables that describe the desk. An ellipse's family decides how it reacts to mouse down and
 * up; the parameterised test pairs each name with a predicate on the plant and follows the script
 * of that family. The remaining tests cover what one ellipse alone cannot show: that breakers do
 * not disturb each other, which ellipse follows movement, which are fault controls, which names
 * are locked and what the colours are.
 */
#include "desk/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace gl {
namespace {

// Turns a name into an index. An unknown name is recorded as a failure and yields 0, so the test
// goes on with the first ellipse and its later failures may only be a consequence of this one.
int Index(const char* name)
{
    const std::optional<int> i = FindDeskEllipse(name);
    EXPECT_TRUE(i) << name;
    return i.value_or(0);
}

// What each ellipse drives, for the table of cases below.
struct EllipseCase {
    const char* Name;
    bool (*Active)(const Plant&);   // the plant flag the ellipse sets
};

// Gives each case its own Plant on the heap, so that no flag or colour carries over from one
// ellipse to the next.
class EllipseHandlers : public ::testing::TestWithParam<EllipseCase> {
protected:
    void SetUp() override { p_ = std::make_unique<Plant>(); }
    DeskColour Colour(int i) const { return EllipseColour(p_->Desk, i); }
    std::unique_ptr<Plant> p_;
};

TEST_P(EllipseHandlers, DriveTheirFlagAndRecolourAsTheirFamilyDoes)
{
    const EllipseCase c = GetParam();
    const int i = Index(c.Name);
    const DeskEllipse& e = DeskEllipses()[static_cast<std::size_t>(i)];
    // The family comes from the table under test, not from the case, so an ellipse filed under the
    // wrong family is run through the wrong script and fails there.
    switch (e.Family) {
    case EllipseFamily::Close:
        EXPECT_EQ(Colour(i), DeskColour::MoneyGreen);
        EllipseMouseDown(*p_, i);
        EXPECT_TRUE(c.Active(*p_));
        EXPECT_EQ(Colour(i), DeskColour::Red);
        // A breaker's trip ellipse directly follows its close ellipse in the table, which is why
        // this case looks at i + 1 and the trip case at i - 1. Reordering the table breaks both.
        EXPECT_EQ(Colour(i + 1), DeskColour::MoneyGreen) << "its trip ellipse dims";
        EllipseMouseUp(*p_, i);
        EXPECT_TRUE(c.Active(*p_)) << "a breaker does not follow the mouse-up";
        break;
    case EllipseFamily::Trip:
        EXPECT_EQ(Colour(i), DeskColour::Lime);
        // A new plant has its breakers open, so the predicate of a trip ellipse already holds. The
        // breaker is closed first, and the ASSERT confirms it, because otherwise the trip would
        // prove nothing.
        EllipseMouseDown(*p_, i - 1);
        ASSERT_FALSE(c.Active(*p_));
        EllipseMouseDown(*p_, i);
        EXPECT_TRUE(c.Active(*p_)) << "the trip ellipse's flag is 'open'";
        EXPECT_EQ(Colour(i), DeskColour::Lime);
        EXPECT_EQ(Colour(i - 1), DeskColour::MoneyGreen);
        break;
    case EllipseFamily::Toggle:
        EXPECT_EQ(Colour(i), DeskColour::Lime);
        EllipseMouseDown(*p_, i);
        // The release is sent before the flag is checked, to show that a toggle keeps its state
        // when the button comes up, unlike a held control.
        EllipseMouseUp(*p_, i);
        EXPECT_TRUE(c.Active(*p_));
        EXPECT_EQ(Colour(i), DeskColour::Red);
        EllipseMouseDown(*p_, i);
        EXPECT_FALSE(c.Active(*p_));
        EXPECT_EQ(Colour(i), DeskColour::Lime);
        break;
    case EllipseFamily::Held:
        EXPECT_EQ(Colour(i), DeskColour::Lime);
        EllipseMouseDown(*p_, i);
        EXPECT_TRUE(c.Active(*p_));
        EXPECT_EQ(Colour(i), DeskColour::Red);
        EllipseMouseUp(*p_, i);
        EXPECT_FALSE(c.Active(*p_));
        EXPECT_EQ(Colour(i), DeskColour::Lime);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desk, EllipseHandlers,
    ::testing::Values(EllipseCase{"QF1H", [](const Plant& p) { return p.QF1Closed; }},
                      EllipseCase{"QF1T", [](const Plant& p) { return !p.QF1Closed; }},
                      EllipseCase{"QF4H", [](const Plant& p) { return p.QF4Closed; }},
                      EllipseCase{"QF4T", [](const Plant& p) { return !p.QF4Closed; }},
                      EllipseCase{"QF8H", [](const Plant& p) { return p.QF8Closed; }},
                      EllipseCase{"QF9T", [](const Plant& p) { return !p.QF9Closed; }},
                      EllipseCase{"TSStart", [](const Plant& p) { return p.TsRun.Running == 1; }},
                      EllipseCase{"TSAdd", [](const Plant& p) { return p.TsRun.Raise; }},
                      EllipseCase{"TSDown", [](const Plant& p) { return p.TsRun.Lower; }},
                      EllipseCase{"LCStart", [](const Plant& p) { return p.LcRun.Running == 1; }},
                      EllipseCase{"LCAdd", [](const Plant& p) { return p.LcRun.Raise; }},
                      EllipseCase{"LCDown", [](const Plant& p) { return p.LcRun.Lower; }},
                      EllipseCase{"TQStart", [](const Plant& p) { return p.TqRun.Running == 1; }},
                      EllipseCase{"FaultEnable", [](const Plant& p) { return p.FaultEnabled; }},
                      EllipseCase{"FaultA", [](const Plant& p) { return p.FaultPhaseA; }},
                      EllipseCase{"FaultB", [](const Plant& p) { return p.FaultPhaseB; }},
                      EllipseCase{"FaultC", [](const Plant& p) { return p.FaultPhaseC; }},
                      EllipseCase{"FaultN", [](const Plant& p) { return p.FaultEarth; }},
                      EllipseCase{"Broken", [](const Plant& p) { return p.BrokenPhaseB; }}),
    [](const ::testing::TestParamInfo<EllipseCase>& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(DeskEllipses, EveryBreakerPairDrivesItsOwnBreaker)
{
    for (int n = 1; n <= 9; ++n) {
        auto p = std::make_unique<Plant>();
        EllipseMouseDown(*p, Index(("QF" + std::to_string(n) + "H").c_str()));
        // Looks at all nine breakers after closing one, so an ellipse wired to a neighbour's flag
        // is caught as well as one that does nothing.
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(BreakerFlag(*p, k), k == n) << n << " " << k;
        // The breaker pairs fill the start of the table, close before trip, so the close ellipse
        // of breaker n is at 2 * (n - 1): breaker 5 is at 8 and its trip ellipse at 9.
        EXPECT_EQ(EllipseColour(p->Desk, 2 * (n - 1)), DeskColour::Red);
        EllipseMouseDown(*p, Index(("QF" + std::to_string(n) + "T").c_str()));
        EXPECT_FALSE(BreakerFlag(*p, n));
    }
}

TEST(DeskEllipses, OnlyBrokenFollowsTheMouseOverIt)
{
    auto p = std::make_unique<Plant>();
    const int broken = Index("Broken");
    EllipseMouseDown(*p, broken);
    EllipseMouseMove(*p, broken);
    EXPECT_FALSE(p->BrokenPhaseB);
    EXPECT_EQ(EllipseColour(p->Desk, broken), DeskColour::Red) << "movement keeps the colour";
    const int add = Index("TSAdd");
    EllipseMouseDown(*p, add);
    EllipseMouseMove(*p, add);
    // Raise stays set under the same movement that has just cleared the broken phase, so movement
    // is not a general release for held controls.
    EXPECT_TRUE(p->TsRun.Raise);
    for (int i = 0; i < kDeskEllipseCount; ++i) EXPECT_EQ(EllipseTracksMovement(i), i == broken) << i;
}

TEST(DeskEllipses, FaultControlsComeLastAndAreTheOnlyHiddenOnes)
{
    // Ties the Fault mark to the position: indices from kPlacedEllipseCount on are fault controls
    // and those below it are not. A new ellipse must go in on the correct side of that boundary.
    for (int i = 0; i < kDeskEllipseCount; ++i) EXPECT_EQ(DeskEllipses()[static_cast<std::size_t>(i)].Fault, i >= kPlacedEllipseCount) << i;
    EXPECT_STREQ(DeskEllipses()[static_cast<std::size_t>(Index("Broken"))].Hint, "B相断线");
}

TEST(DeskLockedControls, AreTheBreakersDevicesToolbarPicturesAndTrackBarButNoFaultControl)
{
    std::set<std::string> locked(LockedControls().begin(), LockedControls().end());
    // The set merges repeated names, so a name listed twice would leave it smaller than the count.
    EXPECT_EQ(locked.size(), size_t(kLockedControlCount)) << "no name twice";
    // The expectation follows the Fault mark, so a new ellipse that is not a fault control must
    // also be added to the locked names.
    for (const DeskEllipse& e : DeskEllipses()) EXPECT_EQ(locked.count(e.Name), e.Fault ? 0u : 1u) << e.Name;
    for (const DeskToolItem& t : DeskToolbar())
        if (t.Target != DeskTarget::Separator) {
            EXPECT_EQ(locked.count(t.Name), 1u) << t.Name;
        }
    for (const DeskPicture& d : DevicePictures()) EXPECT_EQ(locked.count(d.Name), 1u) << d.Name;
}

TEST(DeskColours, AreThePlatformColoursOfTheLaboratory)
{
    const DeskRgb green = ColourRgb(DeskColour::MoneyGreen);
    const DeskRgb lime = ColourRgb(DeskColour::Lime);
    const DeskRgb red = ColourRgb(DeskColour::Red);
    // Each colour is packed into one number, red in the high byte, so MoneyGreen's 192, 220, 192
    // becomes 0xC0DCC0. A set has no order and would accept swapped colours; the two checks below
    // settle which is red and which is lime, and leave MoneyGreen as the third.
    EXPECT_EQ((std::set<int>{green.R * 65536 + green.G * 256 + green.B, lime.R * 65536 + lime.G * 256 + lime.B,
                             red.R * 65536 + red.G * 256 + red.B}),
              (std::set<int>{0xC0DCC0, 0x00FF00, 0xFF0000}));
    EXPECT_EQ(red.R, 255);
    EXPECT_EQ(lime.G, 255);
}

}  // namespace
}  // namespace gl
