// The line protection relay's window "保护装置", offscreen: its keys by
// touches on the glass (the report keys reaching below the glass), the
// lamps that take no click, the plates, the CT choice, the report values and
// the window's own 100 ms refresh.

#include "ui/protection_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>

#include "protection/screen_tables.h"
#include "window_test_support.h"

namespace gl {
namespace {

using ProtectionWindow = test::WindowTest<TBHForm>;

TEST_F(ProtectionWindow, WindowIsTheRelaysFixedScreenWithoutAClock)
{
    EXPECT_EQ(form_->windowTitle(), "保护装置");
    EXPECT_EQ(form_->size(), QSize(804, 484));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the size
    // check above would also pass on a resizable one.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(Screen().PageCount(), 12);
    // A screen without a clock answers null for both labels, so a caller has to test them before
    // use.
    EXPECT_EQ(Screen().DateLabel(), nullptr);
    EXPECT_EQ(Screen().TimeLabel(), nullptr);
    EXPECT_TRUE(form_->Timer1().isActive()) << "refreshing from the window's creation";
    EXPECT_EQ(form_->Timer1().interval(), 100);
    // close() only hides the form here: the object stays, and the fixture's pointer can still be
    // asked.
    form_->close();
    EXPECT_FALSE(form_->isVisible());
}

// Every key of the relay shows a page, but "复归"; a touch on an edge misses.
struct ButtonCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* Name;
    int Id;
};
// googletest finds this overload by the argument's type and prints the name in failures; without
// it the struct would be shown as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.Name; }

// A key added to the screen needs a row here, or NameEveryKeyOfTheScreen fails. The page a key
// leads to is not repeated in the table: the test asks BhButtonTargetPage for it.
const ButtonCase kButtonCases[] = {
    {"ToPrimaryValues", kBhToPrimaryValues},
    {"ResetIsInert", kBhReset},
    {"ToSettingsMenu", kBhToSettingsMenu},
    {"SettingsMenuBack", kBhSettingsMenuBack},
    {"ToCurrentPlates", kBhToCurrentPlates},
    {"ToOverloadPlates", kBhToOverloadPlates},
    {"ToOtherPlates", kBhToOtherPlates},
    {"ToCurrentSetpoints", kBhToCurrentSetpoints},
    {"ToOverloadSetpoints", kBhToOverloadSetpoints},
    {"ToRecloseSetpoints", kBhToRecloseSetpoints},
    {"ToOtherSetpoints", kBhToOtherSetpoints},
    {"ToProtectionReport", kBhToProtectionReport},
    {"ToSoeReport", kBhToSoeReport},
    {"CurrentPlatesBack", kBhCurrentPlatesBack},
    {"OverloadPlatesBack", kBhOverloadPlatesBack},
    {"OtherPlatesBack", kBhOtherPlatesBack},
    {"CurrentSetpointsBack", kBhCurrentSetpointsBack},
    {"OverloadSetpointsBack", kBhOverloadSetpointsBack},
    {"RecloseSetpointsBack", kBhRecloseSetpointsBack},
    {"OtherSetpointsBack", kBhOtherSetpointsBack},
    {"PrimaryValuesBackToTheMainPage", kBhPrimaryValuesBack},
    {"ProtectionReportBackToTheMenu", kBhProtectionReportBack},
    {"SoeReportBackToTheMenu", kBhSoeReportBack},
};

// TEST_P needs a fixture with a parameter, which ProtectionWindow lacks; this class adds it and
// inherits the window.
class ProtectionButtons : public ProtectionWindow, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ProtectionButtons, ClickInsideActsAndClickOnTheEdgeMisses)
{
    const ButtonCase& c = GetParam();
    // The key is tried on its own page, which is also the page that has to remain after a miss.
    const int page = PageOf(c.Id);
    ShowPage(Device::Protection, page);
    const BUTTONDATA& b = Button(c.Id);
    // Both points lie exactly on the border. For a key at Left 100, Top 50, Width 80 they are
    // (100, 70) and (140, 50), so the hit test has to be strict on the left and top sides. The
    // right and bottom sides are not tried.
    for (QPoint edge : {QPoint(b.Left, b.Top + 20), QPoint(b.Left + b.Width / 2, b.Top)}) {
        Click(edge);
        EXPECT_EQ(p_->BhScreen.Page, page);
        EXPECT_EQ(Screen().CurrentPage(), page);
    }
    // Press and release are sent apart to show that the press alone changes the page.
    Press(Inside(c.Id));
    const int target = BhButtonTargetPage(c.Id);
    // A key without a target page gives kNoPageChange, and then the page it started from is
    // expected.
    const int expected = target == kNoPageChange ? page : target;
    EXPECT_EQ(p_->BhScreen.Page, expected);
    EXPECT_EQ(Screen().CurrentPage(), expected);
    EXPECT_TRUE(Screen().ScreenEnabled());
    // The page may have changed under the finger, so the release falls on whatever the new page
    // has at that point and still must not act.
    Release(Inside(c.Id));
    EXPECT_EQ(p_->BhScreen.Page, expected) << "a release does nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryId, ProtectionButtons, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.Name); });

// Needs no window, as it only compares two tables. It finds a key missing from kButtonCases, but
// not a case too many.
TEST(ProtectionButtonCases, NameEveryKeyOfTheScreen)
{
    for (const ButtonRow& row : BhButtonRows()) {
        const bool named = std::any_of(std::begin(kButtonCases), std::end(kButtonCases),
                                       [&](const ButtonCase& c) { return c.Id == row.Button.Id; });
        EXPECT_TRUE(named) << row.Button.Text;
    }
}

// The report keys reach below the glass: a touch at the glass's bottom rows
// on the menu opens the report; the same touch elsewhere does nothing.
TEST_F(ProtectionWindow, ReportKeysReachTheBottomOfTheGlass)
{
    ShowPage(Device::Protection, kBhSettingsMenuPage);
    Click({80, 470});
    EXPECT_EQ(p_->BhScreen.Page, kBhProtectionReportPage);
    // The first touch has left the menu, so the menu is shown again before the second key is
    // tried.
    ShowPage(Device::Protection, kBhSettingsMenuPage);
    Click({700, 479});
    EXPECT_EQ(p_->BhScreen.Page, kBhSoeReportPage);
    // The same point is dead on other pages because a key counts only while its page is shown. The
    // report page is among them, so a second touch after opening the report does nothing.
    for (int page : {kBhMainPage, kBhCurrentPlatesPage, kBhProtectionReportPage}) {
        ShowPage(Device::Protection, page);
        Click({80, 470});
        EXPECT_EQ(p_->BhScreen.Page, page);
    }
}

TEST_F(ProtectionWindow, LampsShowTheirFlagsAndTakeNoClick)
{
    const QImage lit = Screen().Picture("图形/指示灯亮.bmp").toImage();
    const QImage dark = Screen().Picture("图形/指示灯灭.bmp").toImage();
    // Two pictures that failed to load would be equal null images, and the comparisons below would
    // then pass without proving anything.
    ASSERT_NE(lit, dark);
    for (int tag : {0, 1, 2}) {
        QLabel* lamp = Screen().PictureLabel(tag);
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->pixmap().toImage(), dark);
        // The click goes straight to the label, so it is the lamp itself that has to ignore it:
        // neither the bound flag nor the picture may change.
        QTest::mouseClick(lamp, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_FALSE(*FindPictureField(Screen().Tables(), tag).Widget->Bound);
        EXPECT_EQ(lamp->pixmap().toImage(), dark);
    }
    p_->BhMeasure.FaultLamp = true;
    // Refreshes at once instead of waiting for the window's timer. Only the lamp with tag 1
    // follows FaultLamp; tag 0 has to stay dark.
    form_->RefreshScreen();
    EXPECT_EQ(Screen().PictureLabel(1)->pixmap().toImage(), lit);
    EXPECT_EQ(Screen().PictureLabel(0)->pixmap().toImage(), dark);
}

// A plate flips its setting and picture at once; leaving and coming back
// shows the new state.
TEST_F(ProtectionWindow, RecloseSyncCheckPlateKeepsItsNewStateAcrossPages)
{
    ShowPage(Device::Protection, kBhRecloseSetpointsPage);
    const QImage on = Screen().Picture("图形/压板投.bmp").toImage();
    const QImage off = Screen().Picture("图形/压板退.bmp").toImage();
    // The starting state is read, not assumed, and the expected pictures follow from it: with
    // false at first, the click gives true and the "on" picture.
    const bool was = p_->BhParam.RecloseSyncCheck;
    QTest::mouseClick(Screen().PictureLabel(23), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(p_->BhParam.RecloseSyncCheck, !was);
    EXPECT_EQ(Screen().PictureLabel(23)->pixmap().toImage(), was ? off : on);
    Click(Inside(kBhRecloseSetpointsBack));
    Click(Inside(kBhToRecloseSetpoints));
    // Makes sure that both keys really led away and back before the picture is judged.
    ASSERT_EQ(Screen().CurrentPage(), kBhRecloseSetpointsPage);
    EXPECT_EQ(Screen().PictureLabel(23)->pixmap().toImage(), was ? off : on);
    // The script flips the same plate a second time, so the setting is back at its first value,
    // for example false, true, false.
    RunScript("screen-plate protection 23\n");
    EXPECT_EQ(p_->BhParam.RecloseSyncCheck, was);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().PictureLabel(23)->pixmap().toImage(), was ? on : off);
}

TEST_F(ProtectionWindow, CtRatioStepsFromTheRatioShown)
{
    // CtRatio is an index into the choice's texts. 4 is the last one, so the click wraps round to
    // 0 (200A/5A), and the script's step then goes on to 1 (300A/5A).
    p_->BhParam.CtRatio = 4;  // 2000A/5A
    ShowPage(Device::Protection, kBhSettingsMenuPage);
    QLabel* ct = Screen().ChoiceLabel(0);
    ASSERT_EQ(ct->text(), "2000A/5A");
    ClickLabel(ct);
    EXPECT_EQ(p_->BhParam.CtRatio, 0);
    EXPECT_EQ(Screen().ChoiceLabel(0)->text(), "200A/5A");
    RunScript("screen-choice protection 0\n");
    form_->RefreshScreen();
    EXPECT_EQ(p_->BhParam.CtRatio, 1);
    EXPECT_EQ(Screen().ChoiceLabel(0)->text(), "300A/5A");
}

// Report values are typed in on the report page and kept for the run; set
// points likewise, through the keypad or a script line.
struct EditCase {
    int Page;
    int Tag;
    const char* Keys;
    // Expected in the bound variable after the typing, and also the number the script line sends.
    double Number;
    // The text has the field's own number of decimals: 30 reads "30.00" under tag 22, while 25.5
    // reads "25.5" under tag 38.
    const char* Shown;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << "tag " << c.Tag; }

class ProtectionEdits : public ProtectionWindow, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProtectionEdits, KeypadAndScriptLandInTheField)
{
    const EditCase& c = GetParam();
    ShowPage(Device::Protection, c.Page);
    const FieldAt<VALUEDATA> f = FindValueField(Screen().Tables(), c.Tag);
    ASSERT_NE(f.Widget, nullptr);
    // Has to be set before the click, because the click is what asks for the number.
    Screen().SetAskNumber(test::TypedOnThePad(c.Keys));
    ClickLabel(Screen().ValueLabel(c.Tag));
    EXPECT_DOUBLE_EQ(*f.Widget->Bound, c.Number);
    EXPECT_EQ(Screen().ValueLabel(c.Tag)->text(), QString::fromUtf8(c.Shown));
    *f.Widget->Bound = 0.0;
    // The field was set to zero first, so the old value cannot pass for the script's.
    // std::to_string writes six decimals, 57.7 as "57.700000"; a case with more decimals than that
    // would not come back equal.
    RunScript("screen-edit protection " + std::to_string(c.Tag) + " " + std::to_string(c.Number) + "\n");
    EXPECT_DOUBLE_EQ(*f.Widget->Bound, c.Number);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().ValueLabel(c.Tag)->text(), QString::fromUtf8(c.Shown));
}

// The tests are named by tag, so a tag may stand in the list only once.
INSTANTIATE_TEST_SUITE_P(Fields, ProtectionEdits,
                         ::testing::Values(EditCase{kBhProtectionReportPage, 43, "57.7", 57.7, "57.7"},
                                           EditCase{kBhProtectionReportPage, 52, "1.25", 1.25, "1.25"},
                                           EditCase{kBhCurrentSetpointsPage, 22, "30", 30.0, "30.00"},
                                           EditCase{kBhRecloseSetpointsPage, 38, "25.5", 25.5, "25.5"},
                                           EditCase{kBhOtherSetpointsPage, 42, "4.5", 4.5, "4.50"}),
                         [](const ::testing::TestParamInfo<EditCase>& i) { return "Tag" + std::to_string(i.param.Tag); });

// The relay's screen keeps up by itself: no display tick is needed.
TEST_F(ProtectionWindow, OwnTimerRefreshesWithoutTheDisplayTick)
{
    QLabel* ua = Screen().ValueLabel(0);
    ASSERT_NE(ua, nullptr);
    // The text has to differ from the awaited one at the start, or the wait below would end at
    // once and prove nothing.
    ASSERT_EQ(ua->text(), "0.0");
    p_->BhMeasure.UA.Magnitude = 57.74;
    p_->BhMeasure.AlarmLamp = true;
    // qWaitFor runs the event loop, which lets the window's timer fire, and returns as soon as the
    // text is right; 5000 ms is only the limit. The magnitude 57.74 is shown with one decimal as
    // "57.7".
    EXPECT_TRUE(QTest::qWaitFor([&] { return ua->text() == "57.7"; }, 5000));
    const QImage lit = Screen().Picture("图形/指示灯亮.bmp").toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Screen().PictureLabel(0)->pixmap().toImage() == lit; }, 5000));
    // The page the relay shows is followed the same way.
    p_->BhScreen.Page = kBhPrimaryValuesPage;
    // Page was written straight into the relay's state, without ShowPage, so only the timer's
    // refresh can bring the screen to it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Screen().CurrentPage() == kBhPrimaryValuesPage; }, 5000));
}

}  // namespace
}  // namespace gl
