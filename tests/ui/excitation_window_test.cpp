// The excitation regulator's window "励磁装置", offscreen: its keys by
// touches on the glass, its release actions, its fields edited through the
// keypad and through script lines, its plates and its refresh.

#include "ui/excitation_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

#include "excitation/screen_tables.h"
#include "sim/quantity_names.h"
#include "ui/keypad_dialog.h"
#include "window_test_support.h"

namespace gl {
namespace {

using ExcitationWindow = test::WindowTest<TLCForm>;

// Equal minimum and maximum sizes keep the window from being resized. The glass starts at 0, 0 and
// measures 800 by 480, so the four extra pixels each way lie to its right and below it, and the
// coordinates of the button table are pixels of the glass.
TEST_F(ExcitationWindow, WindowIsTheRegulatorsFixedScreen)
{
    EXPECT_EQ(form_->windowTitle(), "励磁装置");
    EXPECT_EQ(form_->size(), QSize(804, 484));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(Screen().geometry(), QRect(0, 0, 800, 480));
    EXPECT_EQ(Screen().PageCount(), 7);
    ASSERT_NE(Screen().DateLabel(), nullptr) << "the main page carries the clock";
    // The menu is opened before closing, so that the last check can tell a kept page from one that
    // was reset to the main page.
    Click(Inside(kLcToMenu));
    ASSERT_EQ(Screen().CurrentPage(), kLcMenuPage);
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    form_->show();
    EXPECT_EQ(Screen().CurrentPage(), kLcMenuPage) << "closing only hides the window";
}

// Renders the plant's registered quantities as text under their names, so that two states compare
// with a single EXPECT_EQ. Find is dereferenced without a check because the names come from the
// same registry. A change is noticed only as far as FormatQuantity's text shows it.
std::map<std::string, std::string> Quantities(Plant& p)
{
    QuantityRegistry r = BuildRegistry(p);
    std::map<std::string, std::string> values;
    for (const std::string& n : r.Names()) values[n] = FormatQuantity(*r.Find(n));
    return values;
}

TEST_F(ExcitationWindow, CreatingTheWindowWritesNoQuantityAndShowsTheRegulatorsPage)
{
    // Both fields are set before the snapshot, so the comparison covers just what the constructor
    // does. The page is written straight into the plant, and the second window has to pick it up
    // from there.
    p_->LcScreen.Page = kLcLimitsPage;
    p_->LcRun.Alarm = 4;
    const auto before = Quantities(*p_);
    TLCForm another(*p_, test::ArtworkRoot());
    EXPECT_EQ(Quantities(*p_), before);
    EXPECT_EQ(another.Screen().CurrentPage(), kLcLimitsPage);
}

// One key and what a touch on it does. Before puts the plant into the starting state and may be
// null; it runs again ahead of each of the three presses. Check looks at the plant while the key
// is still down, which is what lets it see Raise and Lower set.
struct ButtonCase {
    const char* Name;
    int Id;
    std::function<void(Plant&)> Before;
    std::function<void(const Plant&)> Check;
};
// googletest finds this overload through the namespace of the argument and prints the case's name
// in place of the raw bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.Name; }

class ExcitationButtons : public ExcitationWindow, public ::testing::WithParamInterface<ButtonCase> {};

// Every key: a touch on its left or top edge does nothing, a touch inside
// does what the key does, and the screen is live again afterwards.
TEST_P(ExcitationButtons, ClickInsideActsAndClickOnTheEdgeMisses)
{
    const ButtonCase& c = GetParam();
    const int page = PageOf(c.Id);
    ShowPage(Device::Excitation, page);

    const BUTTONDATA& b = Button(c.Id);
    // The points lie on the key's first column and first row, each halfway along the other side,
    // so the hit test alone decides. For a key with Left 100, a touch at x = 100 has to miss.
    for (QPoint edge : {QPoint(b.Left, b.Top + b.Height / 2), QPoint(b.Left + b.Width / 2, b.Top)}) {
        if (c.Before) c.Before(*p_);
        // Copied after Before has run, so the comparison is with the state this case set up,
        // including flags that Before itself turned on.
        const T_LCRUNDATA run = p_->LcRun;
        // The checks stand between press and release because Raise and Lower end with the release.
        // An edge that wrongly acted would otherwise have cleared its own trace.
        Press(edge);
        EXPECT_EQ(p_->LcScreen.Page, page);
        EXPECT_EQ(p_->LcRun.Raise, run.Raise);
        EXPECT_EQ(p_->LcRun.Lower, run.Lower);
        EXPECT_EQ(p_->LcRun.OneKeyStart, run.OneKeyStart);
        EXPECT_EQ(p_->LcRun.FieldSuppression, run.FieldSuppression);
        Release(edge);
    }
    if (c.Before) c.Before(*p_);
    Press(Inside(c.Id));
    const ButtonRow* row = FindButtonRow(LcButtonRows(), c.Id);
    ASSERT_NE(row, nullptr);
    // The expected page comes from the key's own table row. No RefreshScreen is called in between,
    // so the window must have changed page during the press itself. A row with kNoPageChange must
    // leave the shown page as it was.
    if (row->TargetPage != kNoPageChange) {
        EXPECT_EQ(p_->LcScreen.Page, row->TargetPage);
        EXPECT_EQ(Screen().CurrentPage(), row->TargetPage) << "the window follows at once";
    } else {
        EXPECT_EQ(Screen().CurrentPage(), page);
    }
    if (c.Check) c.Check(*p_);
    EXPECT_TRUE(Screen().ScreenEnabled());
    Release(Inside(c.Id));
}

// Check for keys with nothing to look at beyond the page, which the test body has already compared
// with the table row.
void Stays(const Plant&) {}

// Kept as a named array because two tests walk it: the parameterized one and the one that looks
// for keys without a case. An Id may appear twice, as kLcOneKeyStart does with Running 1 and
// Running 0, but a Name may not.
const ButtonCase kButtonCases[] = {
        ButtonCase{"ToMenu", kLcToMenu, nullptr, Stays},
        ButtonCase{"OneKeyStartWhenRunning", kLcOneKeyStart, [](Plant& p) { p.LcRun.Running = 1; },
                   [](const Plant& p) { EXPECT_TRUE(p.LcRun.OneKeyStart); }},
        ButtonCase{"OneKeyStartIgnoredWhenStopped", kLcOneKeyStart, [](Plant& p) { p.LcRun.Running = 0; },
                   [](const Plant& p) { EXPECT_FALSE(p.LcRun.OneKeyStart); }},
        ButtonCase{"RaiseCancelsTheBuildUpAndLower", kLcRaise,
                   [](Plant& p) {
                       // Both flags start out true, so the check proves that the press clears them
                       // and not merely that it leaves them alone.
                       p.LcRun.OneKeyStart = true;
                       p.LcRun.Lower = true;
                   },
                   [](const Plant& p) {
                       EXPECT_TRUE(p.LcRun.Raise);
                       EXPECT_FALSE(p.LcRun.Lower);
                       EXPECT_FALSE(p.LcRun.OneKeyStart);
                   }},
        ButtonCase{"LowerCancelsTheBuildUpAndRaise", kLcLower,
                   [](Plant& p) {
                       p.LcRun.OneKeyStart = true;
                       p.LcRun.Raise = true;
                   },
                   [](const Plant& p) {
                       EXPECT_TRUE(p.LcRun.Lower);
                       EXPECT_FALSE(p.LcRun.Raise);
                       EXPECT_FALSE(p.LcRun.OneKeyStart);
                   }},
        ButtonCase{"SuppressionClose", kLcSuppressionClose, [](Plant& p) { p.LcRun.FieldSuppression = 0; },
                   [](const Plant& p) { EXPECT_EQ(p.LcRun.FieldSuppression, 1); }},
        ButtonCase{"SuppressionOpen", kLcSuppressionOpen, [](Plant& p) { p.LcRun.FieldSuppression = 1; },
                   [](const Plant& p) { EXPECT_EQ(p.LcRun.FieldSuppression, 0); }},
        ButtonCase{"ToBasicRun", kLcToBasicRun, nullptr, Stays},
        ButtonCase{"ToUnitRatings", kLcToUnitRatings, nullptr, Stays},
        ButtonCase{"ToPlates", kLcToPlates, nullptr, Stays},
        ButtonCase{"ToPid", kLcToPid, nullptr, Stays},
        ButtonCase{"MenuBack", kLcMenuBack, nullptr, Stays},
        ButtonCase{"BasicRunBack", kLcBasicRunBack, nullptr, Stays},
        ButtonCase{"UnitRatingsBack", kLcUnitRatingsBack, nullptr, Stays},
        ButtonCase{"PlatesBack", kLcPlatesBack, nullptr, Stays},
        ButtonCase{"PidBack", kLcPidBack, nullptr, Stays},
        ButtonCase{"ToLimits", kLcToLimits, nullptr, Stays},
        ButtonCase{"LimitsBack", kLcLimitsBack, nullptr, Stays},
};

// The case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryId, ExcitationButtons, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.Name); });

// A row added to the screen's table without a case fails here. The opposite mistake, a case whose
// Id has no row, is caught by the ASSERT on FindButtonRow in the parameterized test.
TEST(ExcitationButtonCases, NameEveryKeyOfTheScreen)
{
    for (const ButtonRow& row : LcButtonRows()) {
        const bool named = std::any_of(std::begin(kButtonCases), std::end(kButtonCases),
                                       [&](const ButtonCase& c) { return c.Id == row.Button.Id; });
        EXPECT_TRUE(named) << row.Button.Text;
    }
}

TEST_F(ExcitationWindow, RaiseAndLowerActWhileHeldAndShowPressedIn)
{
    Press(Inside(kLcRaise));
    EXPECT_TRUE(p_->LcRun.Raise);
    EXPECT_EQ(Screen().HeldButtons(), std::vector<int>{kLcRaise});
    // One picture is taken while the key is down and one after it is let go, with nothing else
    // changed between them, so a difference in a pixel comes from the held state.
    const QImage held = Screen().grab().toImage();
    Release({20, 460});  // let go away from every key
    EXPECT_FALSE(p_->LcRun.Raise);
    EXPECT_TRUE(Screen().HeldButtons().empty());
    const QImage free = Screen().grab().toImage();
    // Sampled four pixels inside the left edge at half height, near the border of the key, where
    // being pressed in alters the colour.
    const QPoint rim(Button(kLcRaise).Left + 4, Button(kLcRaise).Top + Button(kLcRaise).Height / 2);
    EXPECT_NE(held.pixelColor(rim), free.pixelColor(rim)) << "the held key looks pressed in";
    EXPECT_EQ(held.pixelColor(Inside(kLcLower)), free.pixelColor(Inside(kLcLower))) << "the other key does not";

    Press(Inside(kLcLower));
    EXPECT_TRUE(p_->LcRun.Lower);
    // The release must end the command that was started, Lower, and must not count as a touch on
    // the key that now lies under the pointer.
    Release(Inside(kLcRaise));  // let go over the other key
    EXPECT_FALSE(p_->LcRun.Lower);
    EXPECT_FALSE(p_->LcRun.Raise);

    // Held from elsewhere (a script's press): shown at the next refresh.
    p_->LcRun.Lower = true;
    // HeldButtons follows the command flags of the plant, so setting Lower without any mouse event
    // is enough once the window refreshes.
    form_->RefreshScreen();
    EXPECT_EQ(Screen().HeldButtons(), std::vector<int>{kLcLower});
}

// Every editable value field of the regulator, by the keypad and by a
// script line: the number lands in the bound setting and the field shows it.
struct EditCase {
    int Page;
    int Tag;
    const char* Keys;   // typed on the pad
    // The value the setting must hold afterwards, in full precision. Rounding belongs to the label
    // alone: tag 22 stores 0.125 although the field shows two decimals.
    double Number;
    // The label's text with the field's own number of decimals. 0.125 is exact in binary and so a
    // true tie at two places; the field takes it up to 0.13, where rounding ties to even would
    // give 0.12.
    const char* Shown;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << "tag " << c.Tag; }

class ExcitationEdits : public ExcitationWindow, public ::testing::WithParamInterface<EditCase> {};

// Both routes are checked against the same bound pointer, found in the screen's tables by tag. The
// click must update the label at once, while the script's edit is looked for on the label after a
// refresh.
TEST_P(ExcitationEdits, KeypadAndScriptLandInTheSetting)
{
    const EditCase& c = GetParam();
    ShowPage(Device::Excitation, c.Page);
    const FieldAt<VALUEDATA> f = FindValueField(Screen().Tables(), c.Tag);
    ASSERT_NE(f.Widget, nullptr);
    ASSERT_EQ(f.Page, c.Page);
    // This answers in place of the modal keypad, so the click below returns with the number
    // already entered and no dialog has to be driven.
    Screen().SetAskNumber(test::TypedOnThePad(c.Keys));
    QLabel* label = Screen().ValueLabel(c.Tag);
    ASSERT_NE(label, nullptr);
    ClickLabel(label);
    EXPECT_DOUBLE_EQ(*f.Widget->Bound, c.Number);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.Shown));

    // The script's keypad: a number set there is on the glass at the next refresh.
    *f.Widget->Bound = 0.0;
    // The setting was put to zero just before, otherwise the number left by the click would
    // satisfy the check even if the line did nothing. For tag 12 the line reads "screen-edit
    // excitation 12 400".
    RunScript("screen-edit excitation " + std::to_string(c.Tag) + " " + c.Keys + "\n");
    EXPECT_DOUBLE_EQ(*f.Widget->Bound, c.Number);
    form_->RefreshScreen();
    EXPECT_EQ(label->text(), QString::fromUtf8(c.Shown));
}

// Tags 12 and 36 are shown with one decimal and the others with two, so both formats are covered.
// The tag alone makes the test's name, so a second case for the same tag would clash.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExcitationEdits,
    ::testing::Values(EditCase{kLcUnitRatingsPage, 12, "400", 400.0, "400.0"},
                      EditCase{kLcUnitRatingsPage, 16, "0.85", 0.85, "0.85"},
                      EditCase{kLcPidPage, 17, "2.5", 2.5, "2.50"},
                      EditCase{kLcPidPage, 22, "0.125", 0.125, "0.13"},
                      EditCase{kLcLimitsPage, 25, "1.2", 1.2, "1.20"},
                      EditCase{kLcLimitsPage, 36, "260", 260.0, "260.0"}),
    [](const ::testing::TestParamInfo<EditCase>& i) { return "Tag" + std::to_string(i.param.Tag); });

// The real modal keypad, as a click opens it: beside the window, off the
// field ("手动Td" would sit under its design place), titled with the field,
// and typed from the keyboard.
TEST_F(ExcitationWindow, ValueClickOpensTheKeypadBesideTheFieldNamedForIt)
{
    ShowPage(Device::Excitation, kLcPidPage);
    QLabel* td = Screen().ValueLabel(22);
    ASSERT_NE(td, nullptr);
    // The label's rectangle is moved into global coordinates, because the frame of a top-level
    // window such as the keypad is given in those.
    const QRect field(td->mapToGlobal(QPoint(0, 0)), td->size());
    QString title;
    QRect pad;
    // Queued before the click, since the click does not return until the modal keypad closes. The
    // timer fires inside the dialog's own event loop, and title and frame are copied out while the
    // dialog is still open.
    QTimer::singleShot(0, [&] {
        auto* keypad = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
        ASSERT_NE(keypad, nullptr);
        title = keypad->windowTitle();
        pad = keypad->frameGeometry();
        // The keys build 3.75, Backspace takes the 5 off again, and Return accepts 3.7.
        for (Qt::Key k : {Qt::Key_3, Qt::Key_Period, Qt::Key_7, Qt::Key_5, Qt::Key_Backspace, Qt::Key_Return})
            QTest::keyClick(keypad, k);
    });
    ClickLabel(td);
    EXPECT_EQ(title, "数据输入：手动Td");
    EXPECT_FALSE(pad.intersects(field)) << "the keypad covers the field it edits";
    EXPECT_DOUBLE_EQ(p_->LcParam.ManualTd, 3.7);
    EXPECT_EQ(td->text(), "3.70");
}

TEST_F(ExcitationWindow, RunModeChoicesStepFromTheItemShown)
{
    // The field has four items, 0 to 3, so from 2 the clicks give 3 and then wrap to 0. Starting
    // at 2 shows that the step counts from the current setting and not from a click counter that
    // begins at zero.
    p_->LcParam.RunMode = 2;  // 恒a
    p_->LcParam.StartMode = 1;
    ShowPage(Device::Excitation, kLcBasicRunPage);
    QLabel* mode = Screen().ChoiceLabel(7);
    ASSERT_EQ(mode->text(), "恒a");
    ClickLabel(mode);
    EXPECT_EQ(p_->LcParam.RunMode, 3);
    EXPECT_EQ(Screen().ChoiceLabel(7)->text(), "恒Q");
    ClickLabel(Screen().ChoiceLabel(7));
    EXPECT_EQ(p_->LcParam.RunMode, 0);
    EXPECT_EQ(Screen().ChoiceLabel(7)->text(), "恒UG");
    ClickLabel(Screen().ChoiceLabel(9));
    EXPECT_EQ(p_->LcParam.StartMode, 0);
    EXPECT_EQ(Screen().ChoiceLabel(9)->text(), "软启动");
}

// The six plates: a click flips the setting and its picture; a script's
// click shows at the next refresh.
TEST_F(ExcitationWindow, PlatesToggleTheirPictureAndSetting)
{
    ShowPage(Device::Excitation, kLcPlatesPage);
    const QImage on = Screen().Picture("图形/压板投.bmp").toImage();
    const QImage off = Screen().Picture("图形/压板退.bmp").toImage();
    // If the two pictures were equal, for instance because neither had loaded, the comparisons in
    // the loop would pass without proving anything.
    ASSERT_NE(on, off);
    for (const IMAGEDATA& plate : Screen().Tables().Pages[kLcPlatesPage].Images) {
        QLabel* l = Screen().PictureLabel(plate.Tag);
        ASSERT_NE(l, nullptr);
        // The starting state is not assumed, so the loop works whether a plate begins in or out.
        // The click flips it once and the script line flips it back, which leaves each plate as it
        // was found.
        const bool was = *plate.Bound;
        EXPECT_EQ(l->toolTip().toStdString(), plate.Caption);
        EXPECT_EQ(l->pixmap().toImage(), was ? on : off) << plate.Caption;
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(*plate.Bound, !was) << plate.Caption;
        EXPECT_EQ(l->pixmap().toImage(), was ? off : on) << plate.Caption;
        RunScript("screen-plate excitation " + std::to_string(plate.Tag) + "\n");
        EXPECT_EQ(*plate.Bound, was) << plate.Caption;
        form_->RefreshScreen();
        EXPECT_EQ(l->pixmap().toImage(), was ? on : off) << plate.Caption;
    }
}

TEST_F(ExcitationWindow, RefreshShowsTheRegulatorAndTheClock)
{
    // The measured values have more digits than their fields show: 339.94 becomes 339.9, 1.234
    // becomes 1.23 and 2.9204 becomes 2.920, so the decimals of each field are pinned as well.
    p_->GeneratorVoltage = 339.94;
    p_->FieldCurrent = 1.234;
    p_->LcRun.ControlSignal = 2.9204;
    p_->LcRun.Running = 1;
    p_->LcRun.Alarm = 4;
    p_->LcRun.Protection = 3;
    p_->LcRun.FieldSuppression = 1;
    DATETIME now;
    now.Year = 2021;
    now.Month = 4;
    now.Day = 16;
    now.Hour = 9;
    // Minute and second have one digit on purpose: the clock shows 9:5:7, without leading zeros.
    now.Minute = 5;
    now.Second = 7;
    // The time goes into the plant first. RefreshScreen is given no time of its own, so calling it
    // before this line would leave the labels with the earlier clock.
    DisplayTick(*p_, now);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().ValueLabel(0)->text(), "339.9");
    EXPECT_EQ(Screen().ValueLabel(4)->text(), "1.23");
    EXPECT_EQ(Screen().ValueLabel(11)->text(), "2.920");
    EXPECT_EQ(Screen().ChoiceLabel(0)->text(), "启动");
    EXPECT_EQ(Screen().ChoiceLabel(3)->text(), "V/Hz");
    EXPECT_EQ(Screen().ChoiceLabel(4)->text(), "空载过压");
    EXPECT_EQ(Screen().ChoiceLabel(5)->text(), "合");
    EXPECT_EQ(Screen().DateLabel()->text(), "2021/4/16");
    EXPECT_EQ(Screen().TimeLabel()->text(), "9:5:7");
}

}  // namespace
}  // namespace gl
