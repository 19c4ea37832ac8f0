// The synchronizer's window "同期装置", offscreen: its keys by touches on the
// glass, "复归", the synchroscope drawn on the main page at a few phase
// angles and differences, the alarm line and its one-second rotation, and
// its fields edited through the keypad and through script lines.

#include "ui/synchronizer_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "synchronizer/control.h"
#include "synchronizer/screen_tables.h"
#include "window_test_support.h"

namespace gl {
namespace {

using SynchronizerWindow = test::WindowTest<TTQForm>;

TEST_F(SynchronizerWindow, WindowIsTheSynchronizersFixedScreenWithItsOwnSecondTimer)
{
    EXPECT_EQ(form_->windowTitle(), "同期装置");
    EXPECT_EQ(form_->size(), QSize(804, 484));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(Screen().PageCount(), 7);
    EXPECT_TRUE(form_->Timer1().isActive()) << "running from the window's creation";
    EXPECT_EQ(form_->Timer1().interval(), 1000);
    ASSERT_NE(Screen().StringLabel(0), nullptr) << "the alarm line of the main page";
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(form_->Timer1().isActive()) << "a hidden window keeps rotating its alarms";
}

// Only the governor's and the regulator's screens end a key on mouse-up.
TEST(DeviceWindowHooks, OnlyTheKeysThatHoldHaveAMouseUpAction)
{
    auto p = std::make_unique<Plant>();
    for (Device d : kScreenDevices) {
        const ScreenHooks h = DeviceHooks(*p, d);
        // ReleaseAction and ReleaseAll have to be set together for these two devices and left
        // empty for the others. The remaining hooks are required on every screen in the list.
        const bool holds = d == Device::Governor || d == Device::Excitation;
        EXPECT_EQ(static_cast<bool>(h.ReleaseAction), holds) << DeviceName(d);
        EXPECT_EQ(static_cast<bool>(h.ReleaseAll), holds) << DeviceName(d);
        EXPECT_TRUE(h.ButtonAction && h.EditValue && h.ClickChoice && h.ClickPicture && h.ButtonHeld) << DeviceName(d);
    }
}

// One key and what it should do besides changing the page. Before may be null when nothing needs
// preparing; Check is called without a test for null, so each row has to supply one.
struct ButtonCase {
    const char* Name;
    int Id;
    std::function<void(Plant&)> Before;
    std::function<void(const Plant&)> Check;
};
// GoogleTest finds this function by argument lookup and prints the case's name in failures.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.Name; }

void PostTwoAlarms(Plant& p)
{
    PostAlarm(p, kTqAlarmUgOverVoltage);
    PostAlarm(p, kTqAlarmUsUnderFrequency);
}

void AlarmsBlank(const Plant& p)
{
    for (const std::string& s : p.TqInternal.TqAlarmList) EXPECT_EQ(s, kTqBlankAlarm);
}

// For keys that should only change the page. The page is checked by the test itself against the
// button table, so nothing is left to look at here.
void Stays(const Plant&) {}

// The reset row posts alarms first, since a list that was blank already would pass without proving
// anything. The closing-time check row posts the same two and expects the second still at index 2,
// which shows that the key leaves the list alone.
const ButtonCase kButtonCases[] = {
    {"ResetBlanksTheAlarms", kTqReset, PostTwoAlarms, AlarmsBlank},
    {"ToMenu", kTqToMenu, nullptr, Stays},
    {"MenuBack", kTqMenuBack, nullptr, Stays},
    {"ToSyncParameters", kTqToSyncParameters, nullptr, Stays},
    {"ToMatching", kTqToMatching, nullptr, Stays},
    {"ToControl", kTqToControl, nullptr, Stays},
    {"ToLimits", kTqToLimits, nullptr, Stays},
    {"SyncParametersBack", kTqSyncParametersBack, nullptr, Stays},
    {"ToClosingTime", kTqToClosingTime, nullptr, Stays},
    {"ClosingTimeBack", kTqClosingTimeBack, nullptr, Stays},
    {"ClosingTimeCheckIsInert", kTqClosingTimeCheck, PostTwoAlarms,
     [](const Plant& p) { EXPECT_EQ(p.TqInternal.TqAlarmList[2], kTqAlarmTexts[kTqAlarmUsUnderFrequency]); }},
    {"MatchingBack", kTqMatchingBack, nullptr, Stays},
    {"ControlBack", kTqControlBack, nullptr, Stays},
    {"LimitsBack", kTqLimitsBack, nullptr, Stays},
};

// The window fixture is already a GoogleTest fixture, so only the parameter interface is added to
// it.
class SynchronizerButtons : public SynchronizerWindow, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SynchronizerButtons, ClickInsideActsAndClickOnTheEdgeMisses)
{
    const ButtonCase& c = GetParam();
    const int page = PageOf(c.Id);
    ShowPage(Device::Synchronizer, page);
    // Runs before the copy of the state is taken below, so that the posted alarms are part of what
    // the edge clicks must leave unchanged.
    if (c.Before) c.Before(*p_);
    const BUTTONDATA& b = Button(c.Id);
    const TqInternalState before = p_->TqInternal;
    // One point lies exactly on the left edge and one exactly on the top edge, each at the middle
    // of its side. Both have to miss: the area that reacts begins inside the border, so a key hit
    // there would change the page or the alarms.
    for (QPoint edge : {QPoint(b.Left, b.Top + b.Height / 2), QPoint(b.Left + b.Width / 2, b.Top)}) {
        Click(edge);
        EXPECT_EQ(p_->TqScreen.Page, page);
        for (int i = 0; i < kTqAlarmSlots; ++i) EXPECT_EQ(p_->TqInternal.TqAlarmList[i], before.TqAlarmList[i]);
    }
    // Press and release are sent apart to show that the key acts on mouse-down. The page is
    // compared before the release and again after it.
    Press(Inside(c.Id));
    const ButtonRow* row = FindButtonRow(TqButtonRows(), c.Id);
    ASSERT_NE(row, nullptr);
    // The target comes from the button table. A key marked kNoPageChange has to leave the screen
    // on the page where it was pressed.
    const int expected = row->TargetPage == kNoPageChange ? page : row->TargetPage;
    EXPECT_EQ(p_->TqScreen.Page, expected);
    EXPECT_EQ(Screen().CurrentPage(), expected);
    c.Check(*p_);
    EXPECT_TRUE(Screen().ScreenEnabled());
    Release(Inside(c.Id));
    EXPECT_EQ(p_->TqScreen.Page, expected) << "a release does nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryId, SynchronizerButtons, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.Name); });

// The parameterised test covers only the rows of kButtonCases. This check goes the other way, from
// the screen's own table, so a key added there without a case fails here.
TEST(SynchronizerButtonCases, NameEveryKeyOfTheScreen)
{
    for (const ButtonRow& row : TqButtonRows()) {
        const bool named = std::any_of(std::begin(kButtonCases), std::end(kButtonCases),
                                       [&](const ButtonCase& c) { return c.Id == row.Button.Id; });
        EXPECT_TRUE(named) << row.Button.Text;
    }
}

// The synchroscope on the main page (a generated 800 x 480 background, the
// drawing space scaled by 0.8): pointer at the phase difference, 0 straight
// up and turning clockwise, the bars 100 pixels of the drawing space at no
// difference and hidden outside their range.
struct ScopeCase {
    const char* Name;
    double PhaseAngle;
    double UD;
    double FD;
    // Whether the bar is expected on the page. Both limits are exclusive: a UD of 99.9 still shows
    // the voltage bar and 100 hides it, and an FD of 4.99 shows the frequency bar while 5 hides
    // it.
    bool VoltageBar;
    bool FrequencyBar;
};
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.Name; }

class SynchroScope : public SynchronizerWindow, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(SynchroScope, PointerAndBarsAtThePhaseAndTheDifferences)
{
    const ScopeCase& c = GetParam();
    // A deep copy taken before the first refresh, so it holds the page without the synchroscope.
    // Later drawing on the canvas does not change it.
    const QImage background = Screen().Canvas().copy();
    p_->TqRun.PhaseAngle = c.PhaseAngle;
    p_->TqRun.UD = c.UD;
    p_->TqRun.FD = c.FD;
    form_->RefreshScreen();
    ASSERT_EQ(form_->ScopeDrawings(), 1);

    // The needle's own angle runs 90 degrees ahead of the phase. A phase of 300 gives 390 and
    // wraps to 30, while 270 gives exactly 360 and is kept, because only values above 360 wrap.
    double a = c.PhaseAngle + 90.0;
    if (a > 360.0) a -= 360.0;
    // The results are compared exactly, so the short value of pi and the cut to whole pixels must
    // match the drawing code. A phase of 0 gives a = 90 and a tip about 90 units above the centre
    // (664, 236); a phase of 90 gives a = 180 and a tip about 90 units to its right.
    const double r = a * 3.1415926 / 180.0;
    const int tipX = static_cast<int>(664.0 - 90.0 * std::cos(r));
    const int tipY = static_cast<int>(236.0 - 90.0 * std::sin(r));
    EXPECT_EQ(form_->SyncScope().LastValue, a);
    EXPECT_EQ(form_->SyncScope().NeedleEndX, tipX);
    EXPECT_EQ(form_->SyncScope().NeedleEndY, tipY);

    // Three quarters out along the pointer, in canvas pixels.
    const QColor pointer(224, 255, 0);
    const double s = 0.8;
    const QPoint along(static_cast<int>((664 + 0.75 * (tipX - 664)) * s), static_cast<int>((236 + 0.75 * (tipY - 236)) * s));
    EXPECT_EQ(CanvasAt(along.x(), along.y()), pointer);

    // A point inside each bar near its top: the bar's colour when shown
    // (and long enough to hold the point), the page's own pixel when hidden.
    const QColor bar(208, 216, 0);
    // A UD of -40 gives a length of 60, and an FD of -2.5 gives 50. At the limits of the shown
    // range the lengths run from just over 0 to just under 200.
    const double voltageLength = c.UD + 100.0;
    const double frequencyLength = c.FD * 20.0 + 100.0;
    // On the seventh of the fourteen lines.
    const QPoint voltage(static_cast<int>((410 + 12) * s), static_cast<int>((132 + 5) * s));
    // In canvas pixels this is (710, 109), from 888 * 0.8 = 710.4 and 137 * 0.8 = 109.6, both cut.
    // The voltage point is (337, 109) by the same sum.
    const QPoint frequency(static_cast<int>((876 + 12) * s), static_cast<int>((132 + 5) * s));
    // A hidden bar leaves a null rectangle, so the area alone tells whether the bar was drawn.
    EXPECT_EQ(form_->VoltageBarArea().isNull(), !c.VoltageBar);
    EXPECT_EQ(form_->FrequencyBarArea().isNull(), !c.FrequencyBar);
    // The point lies 5 units below the bar's top, so a shown bar shorter than 10 is not sampled:
    // at a UD of -99.9 it is only 0.1 long. A hidden bar is sampled whatever its length would be.
    if (!c.VoltageBar || voltageLength >= 10.0) {
        EXPECT_EQ(CanvasAt(voltage.x(), voltage.y()) == bar, c.VoltageBar);
    }
    if (!c.FrequencyBar || frequencyLength >= 10.0) {
        EXPECT_EQ(CanvasAt(frequency.x(), frequency.y()) == bar, c.FrequencyBar);
    }
    if (!c.VoltageBar) {
        EXPECT_EQ(CanvasAt(voltage.x(), voltage.y()), background.pixelColor(voltage));
    }
    if (c.VoltageBar && voltageLength >= 10.0) {
        // The bar's length: 1 pixel of the drawing space per unit of UD.
        const int end = static_cast<int>(132.0 + voltageLength);
        // With a UD of 20 the bar is 120 long and ends at 252, which is canvas row 201. Row 199
        // must have the bar's colour and row 204 must not; the small margins allow for the
        // rounding of the scale.
        EXPECT_EQ(CanvasAt(voltage.x(), static_cast<int>(end * s) - 2), bar);
        EXPECT_NE(CanvasAt(voltage.x(), static_cast<int>(end * s) + 3), bar);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SynchroScope,
    ::testing::Values(ScopeCase{"InPhaseUpBothBarsAtZero", 0.0, 0.0, 0.0, true, true},
                      ScopeCase{"QuarterAheadToTheRight", 90.0, 20.0, 1.0, true, true},
                      ScopeCase{"OppositeDown", 180.0, -40.0, -2.5, true, true},
                      ScopeCase{"QuarterBehindToTheLeft", 270.0, -90.0, -4.5, true, true},
                      ScopeCase{"BarsAtTheirShortest", 250.0, -99.9, -4.99, true, true},
                      ScopeCase{"BarsAtTheirLongest", 45.0, 99.9, 4.99, true, true},
                      ScopeCase{"DifferencesTooLargeHideTheBars", 300.0, 100.0, 5.0, false, false},
                      ScopeCase{"DifferencesTooSmallHideTheBars", 330.0, -100.0, -5.0, false, false}),
    [](const ::testing::TestParamInfo<ScopeCase>& i) { return std::string(i.param.Name); });

// Each drawing wipes only what the last one put on the page: whatever else
// is on the canvas stays, and nothing of the old pointer is left.
TEST_F(SynchronizerWindow, SynchroscopeIsWipedOnlyWhereItStood)
{
    const QImage background = Screen().Canvas().copy();
    p_->TqRun.PhaseAngle = 30.0;
    form_->RefreshScreen();
    // Kept only for the failure message, where it tells a remnant of the old pointer from other
    // leftovers.
    const QRect oldPointer = form_->PointerArea();
    // A mark on the page away from the synchroscope.
    Screen().Canvas().setPixelColor(40, 300, QColor(1, 2, 3));

    p_->TqRun.PhaseAngle = 200.0;
    p_->TqRun.UD = 150.0;  // the voltage bar goes away
    form_->RefreshScreen();
    ASSERT_EQ(form_->ScopeDrawings(), 2);
    EXPECT_EQ(CanvasAt(40, 300), QColor(1, 2, 3)) << "the page was not reloaded whole";
    const QImage& canvas = Screen().Canvas();
    // Goes over the whole canvas. A pixel that differs from the clean page must belong to the
    // present pointer or frequency bar. The voltage bar's area is not accepted, since that bar was
    // hidden by the second drawing and has to be wiped completely. The ASSERT stops at the first
    // stray pixel.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // The mark was put there by the test and differs from the background on purpose.
            if (x == 40 && y == 300) continue;
            if (canvas.pixel(x, y) == background.pixel(x, y)) continue;
            ASSERT_TRUE(form_->PointerArea().contains(x, y) || form_->FrequencyBarArea().contains(x, y))
                << "left over at " << x << "," << y << (oldPointer.contains(x, y) ? " (old pointer)" : "");
        }
}

TEST_F(SynchronizerWindow, SynchroscopeRedrawsOnADegreeAndOnReturningToTheMainPage)
{
    p_->TqRun.PhaseAngle = 10.0;
    form_->RefreshScreen();
    ASSERT_EQ(form_->ScopeDrawings(), 1);
    // Only 0.9 of a degree from the angle drawn last, so the new UD has to wait as well.
    p_->TqRun.PhaseAngle = 10.9;
    p_->TqRun.UD = 30.0;  // the bars follow only with the pointer
    form_->RefreshScreen();
    EXPECT_EQ(form_->ScopeDrawings(), 1) << "less than a degree";
    // One degree from the drawn 10.0 but only 0.1 from the 10.9 of the refresh before. The redraw
    // shows that the comparison is with the last drawing and not with the last refresh, so slow
    // turning adds up.
    p_->TqRun.PhaseAngle = 11.0;
    form_->RefreshScreen();
    EXPECT_EQ(form_->ScopeDrawings(), 2);

    Click(Inside(kTqToMenu));
    form_->RefreshScreen();
    EXPECT_EQ(form_->ScopeDrawings(), 2) << "no synchroscope on the menu";
    // The angle has not moved since the second drawing, so the one-degree rule alone would leave
    // the returned page without a pointer.
    Click(Inside(kTqMenuBack));
    form_->RefreshScreen();
    EXPECT_EQ(form_->ScopeDrawings(), 3) << "same angle, drawn again on the rebuilt page";
}

// The one-second rotation walks the alarm list; the line shows it at the
// next refresh. The window's own timer runs it.
TEST_F(SynchronizerWindow, AlarmLineRotatesEverySecond)
{
    PostTwoAlarms(*p_);
    std::vector<std::string> seen;
    // Both alarms have to turn up within three steps. Their order and the place where the walk
    // starts are left open.
    for (int i = 0; i < 3; ++i) {
        // Called directly so that the test need not wait for real seconds. The label is compared
        // after RefreshScreen, which carries the text to the screen.
        form_->Timer1Timer();
        form_->RefreshScreen();
        seen.push_back(p_->TqRun.AlarmText);
        EXPECT_EQ(Screen().StringLabel(0)->text().toStdString(), p_->TqRun.AlarmText);
    }
    const std::string ug = kTqAlarmTexts[kTqAlarmUgOverVoltage];
    const std::string us = kTqAlarmTexts[kTqAlarmUsUnderFrequency];
    EXPECT_NE(std::find(seen.begin(), seen.end(), ug), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), us), seen.end());

    Click(Inside(kTqReset));
    // The walk gets the same three steps as before, enough to have shown both alarms had they
    // still been in the list.
    form_->Timer1Timer();
    form_->Timer1Timer();
    form_->Timer1Timer();
    form_->RefreshScreen();
    EXPECT_EQ(Screen().StringLabel(0)->text().toStdString(), kTqBlankAlarm) << "复归 empties the line";

    // The timer itself, made quick for the test.
    PostAlarm(*p_, kTqAlarmCloseFailed);
    form_->Timer1().setInterval(5);
    // qWaitFor runs the event loop, so the timer can fire by itself. The 5000 ms are only an upper
    // limit; the wait ends as soon as the text appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p_->TqRun.AlarmText == kTqAlarmTexts[kTqAlarmCloseFailed]; }, 5000));
}

TEST_F(SynchronizerWindow, ClosingAngleEditedOnTheKeypadOrByScriptActsAtOnce)
{
    ShowPage(Device::Synchronizer, kTqSyncParameterPage);
    // Answers in place of the keypad, so the click on the field below gets 30 without anyone
    // typing.
    Screen().SetAskNumber(test::TypedOnThePad("30"));
    QLabel* angle = Screen().ValueLabel(9);
    ASSERT_NE(angle, nullptr);
    ClickLabel(angle);
    EXPECT_EQ(p_->TqParam.ClosingAngle, 30.0);
    EXPECT_EQ(angle->text(), "30.0");
    RunScript("screen-edit synchronizer 9 12.5\n");
    EXPECT_EQ(p_->TqParam.ClosingAngle, 12.5);
    // After the script line the label is read following a refresh, whereas the keypad entry above
    // showed up without one being asked for here.
    form_->RefreshScreen();
    EXPECT_EQ(angle->text(), "12.5");

    // Not editable: the closing-time check only shows.
    ShowPage(Device::Synchronizer, kTqClosingTimePage);
    // The callback fails the test if it is called at all. It also returns 1.0, so a value taken
    // over wrongly would show in the check for 0.0 below.
    Screen().SetAskNumber([](const VALUEDATA&) -> std::optional<double> {
        ADD_FAILURE() << "a field that only shows opened the keypad";
        return 1.0;
    });
    ClickLabel(Screen().ValueLabel(23));
    EXPECT_EQ(p_->TqRun.MeasuredClosingTime, 0.0);
}

TEST_F(SynchronizerWindow, ControlChoicesStepAndTheMainPageShowsTheSameWords)
{
    // Fixed starting values make the steps predictable: 0 goes on to 1, and WorkMode 2 is the last
    // choice and wraps round to 0.
    p_->TqParam.SyncMethod = 0;
    p_->TqParam.WorkMode = 2;
    ShowPage(Device::Synchronizer, kTqControlPage);
    ClickLabel(Screen().ChoiceLabel(9));
    EXPECT_EQ(p_->TqParam.SyncMethod, 1);
    EXPECT_EQ(Screen().ChoiceLabel(9)->text(), "相角");
    ClickLabel(Screen().ChoiceLabel(7));
    EXPECT_EQ(p_->TqParam.WorkMode, 0) << "自动 steps on to 手动";
    RunScript("screen-choice synchronizer 8\n");
    form_->RefreshScreen();
    // ControlMode was given no starting value, so the expected word is taken from the setting
    // after the step. This checks that label and setting agree, whichever way it went.
    EXPECT_EQ(Screen().ChoiceLabel(8)->text(), p_->TqParam.ControlMode == 1 ? "远方" : "就地");
    // The main page shows the same two settings under other numbers, 3 and 1 in place of 9 and 7,
    // and has to pick up the changes made on the control page.
    ShowPage(Device::Synchronizer, kTqMainPage);
    EXPECT_EQ(Screen().ChoiceLabel(3)->text(), "相角");
    EXPECT_EQ(Screen().ChoiceLabel(1)->text(), "手动");
}

TEST_F(SynchronizerWindow, PlatesToggleTheirPictureAndSetting)
{
    ShowPage(Device::Synchronizer, kTqLimitsPage);
    const QImage on = Screen().Picture("图形/压板投.bmp").toImage();
    const QImage off = Screen().Picture("图形/压板退.bmp").toImage();
    // The old value is read before the click, so the test holds whether a plate starts in or out.
    // Setting and picture are both checked, since either could change without the other.
    for (int tag : {1, 2}) {
        const FieldAt<IMAGEDATA> f = FindPictureField(Screen().Tables(), tag);
        ASSERT_NE(f.Widget, nullptr);
        const bool was = *f.Widget->Bound;
        QLabel* l = Screen().PictureLabel(tag);
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(*f.Widget->Bound, !was) << f.Widget->Caption;
        EXPECT_EQ(l->pixmap().toImage(), was ? off : on) << f.Widget->Caption;
    }
}

}  // namespace
}  // namespace gl
