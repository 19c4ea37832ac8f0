/*
 * Drives the governor's window with mouse events and checks the result in the plant's fields, the
 * labels and the pixels of the canvas. The fixture gives each test a fresh plant with factory
 * settings, started up and shown in a window, while the generated pictures are made once and
 * shared. Touches write to the plant at once; changes made straight in the plant, such as a new
 * speed, show after RefreshScreen. Keys 0 to 3 lie on the main page and 4 to 6 on the parameter
 * page, and since keys are looked up over all pages, a test has to turn to the right page before
 * it touches one.
 */
#include "ui/governor_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "desk/actions.h"
#include "sim/factory_settings.h"
#include "sim/quantity_names.h"
#include "sim/screen_actions.h"
#include "sim/simulation.h"
#include "governor/screen_tables.h"
#include "ui/artwork.h"
#include "ui/artwork_screens.h"
#include "ui/keypad_dialog.h"
#include "qt_app.h"

namespace gl {
namespace {

// One set of generated pictures for every test of the window.
const QString& ArtworkRoot()
{
    // The three statics are set up once, in this order, on the first call. The folder has to
    // outlive the windows that load from it, and QTemporaryDir removes it when the statics are
    // destroyed at exit.
    static QTemporaryDir dir;
    static bool written = [] {
        // Qt needs its application object before fonts and pixmaps can be used, so it is made
        // ahead of the drawing. The plant here serves the drawing alone and is dropped afterwards.
        test::EnsureApplication();
        auto p = std::make_unique<Plant>();
        QString error;
        return WriteArtwork(DrawScreenArtwork(LaboratoryArtworkScreens(*p)), dir.path(), &error);
    }();
    // Checked on each call, so that a failed drawing fails each test that relies on the pictures
    // and not just the first. It is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(written);
    static const QString path = dir.path();
    return path;
}

class GovernorWindow : public ::testing::Test {
protected:
    // The order matters: the application exists before any widget, and the plant is set and
    // started before the form is built on it. The final ASSERT keeps the test body from running on
    // a window that never appeared.
    void SetUp() override
    {
        test::EnsureApplication();
        p_ = std::make_unique<Plant>();
        ApplyFactorySettings(*p_);
        StartUp(*p_);
        form_ = std::make_unique<TTSForm>(*p_, ArtworkRoot());
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    DeviceScreen& Screen() { return form_->Screen(); }
    // Searches all pages, not just the one shown, so finding a key does not mean it can be touched
    // now. An unknown id fails the test but still returns a reference to an empty static record,
    // which lets the caller carry on without a dangling reference.
    const BUTTONDATA& Button(int id)
    {
        for (const GRAPHICGROUP& g : Screen().Tables().Pages)
            for (const BUTTONDATA& b : g.Buttons)
                if (b.Id == id) return b;
        ADD_FAILURE() << "no button " << id;
        static BUTTONDATA none;
        return none;
    }
    QPoint Inside(int id)
    {
        const BUTTONDATA& b = Button(id);
        return {b.Left + b.Width / 2, b.Top + b.Height / 2};
    }
    // Press and release are separate events because the raise and lower commands exist only
    // between the two, and many checks have to be made while the key is down.
    void Press(QPoint at) { QTest::mousePress(&Screen(), Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(&Screen(), Qt::LeftButton, {}, at); }
    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    // Reads the drawing surface itself, not a grab of the widget. Fractions are cut off, so 429.75
    // reads column 429.
    QColor CanvasAt(double x, double y) { return Screen().Canvas().pixelColor(int(x), int(y)); }

    // Declared ahead of the form so that it is destroyed after it, since the form works on this
    // plant by reference.
    std::unique_ptr<Plant> p_;
    std::unique_ptr<TTSForm> form_;
};

TEST_F(GovernorWindow, WindowIsTheGovernorsFixedScreen)
{
    EXPECT_EQ(form_->windowTitle(), "调速装置");
    EXPECT_EQ(form_->size(), QSize(804, 484));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(Screen().geometry(), QRect(0, 0, 800, 480));
    EXPECT_EQ(Screen().CurrentPage(), 0);
    // The generated background is loaded, not bare glass.
    EXPECT_NE(CanvasAt(760, 218), CanvasAt(600, 60)) << "button face of 参数设置 on the background";

    // Page 1 is opened first, because on page 0 a window that lost its page when closed would look
    // the same as one that kept it.
    Click(Inside(0));
    ASSERT_EQ(Screen().CurrentPage(), 1);
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    form_->show();
    EXPECT_EQ(Screen().CurrentPage(), 1) << "closing only hides the window";
}

// Every named quantity as text.
std::map<std::string, std::string> Snapshot(Plant& p)
{
    // The registry is built anew for each snapshot from the plant passed in, and the result is a
    // plain map of strings, which stays as it is when the plant changes later.
    QuantityRegistry r = BuildRegistry(p);
    std::map<std::string, std::string> values;
    for (const std::string& n : r.Names()) values[n] = FormatQuantity(*r.Find(n));
    return values;
}

TEST_F(GovernorWindow, CreatingTheWindowWritesNoQuantity)
{
    // Speed and page get values of their own before the snapshot, so a constructor that reset
    // either of them would show up as a difference.
    p_->GeneratorSpeed = 733.0;
    p_->TsScreen.Page = 1;
    const auto before = Snapshot(*p_);
    TTSForm another(*p_, ArtworkRoot());
    EXPECT_EQ(Snapshot(*p_), before);
    EXPECT_EQ(another.Screen().CurrentPage(), 1) << "the window shows the page the governor shows";
}

// The page has one record, the governor's: a press made by a script moves
// the window to the new page at its next refresh, and back.
TEST_F(GovernorWindow, FollowsAPageChangedWithoutIt)
{
    // The press goes to the plant and not to the widget, so the window still shows page 0 until it
    // refreshes and finds the new page.
    PressScreenButton(*p_, Device::Governor, kTsToParameters);
    EXPECT_EQ(Screen().CurrentPage(), 0);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().CurrentPage(), 1);
    ASSERT_NE(Screen().ValueLabel(4), nullptr);
    PressScreenButton(*p_, Device::Governor, kTsBackToMain);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().CurrentPage(), 0);
    // One drawing in the whole test: the first refresh already finds the parameter page, which has
    // no needle, and the second draws it on the main page.
    EXPECT_EQ(form_->NeedleDrawings(), 1) << "the rebuilt main page gets its needle";
}

// Before may be null, but Check is called without a test and must be given. Its page argument is
// what the window shows, apart from the page recorded in the plant, so a case can require that the
// two agree.
struct ButtonCase {
    const char* Name;
    int Id;
    std::function<void(Plant&)> Before;
    std::function<void(const Plant&, int page)> Check;
};
// Named in test output by the case's name, not by its bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.Name; }

class GovernorButtons : public GovernorWindow, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GovernorButtons, ClickInsideActsAndClickOnTheEdgeMisses)
{
    const ButtonCase& c = GetParam();
    if (c.Id >= 4) Click(Inside(0));  // the parameter page's keys
    const int page = Screen().CurrentPage();
    // Run once, ahead of both presses. That is enough because the touch on the edge must change
    // nothing, so the touch inside still starts from the same state.
    if (c.Before) c.Before(*p_);

    // On the left edge: nothing happens.
    const BUTTONDATA& b = Button(c.Id);
    // A copy of the whole plant taken after Before, from which the fields that the keys can write
    // are compared.
    const Plant before = *p_;
    Press({b.Left, b.Top + b.Height / 2});
    Release({b.Left, b.Top + b.Height / 2});
    EXPECT_EQ(p_->TsScreen.Page, before.TsScreen.Page);
    EXPECT_EQ(p_->TsRun.OneKeyStart, before.TsRun.OneKeyStart);
    EXPECT_EQ(p_->TsRun.Raise, before.TsRun.Raise);
    EXPECT_EQ(p_->TsRun.Lower, before.TsRun.Lower);
    EXPECT_EQ(Screen().CurrentPage(), page);

    Press(Inside(c.Id));
    // Called before the release, as Raise and Lower would be false again after it. Nothing
    // refreshes the window first, so a page change has to show during the press.
    c.Check(*p_, Screen().CurrentPage());
    EXPECT_TRUE(Screen().ScreenEnabled());
    // The page may have changed under the pointer by now. Inside still finds the key because the
    // lookup covers the pages not shown.
    Release(Inside(c.Id));
}

INSTANTIATE_TEST_SUITE_P(
    EveryId, GovernorButtons,
    ::testing::Values(
        ButtonCase{"ParametersOpenPage1", 0, nullptr,
                   [](const Plant& p, int page) {
                       EXPECT_EQ(page, 1);
                       EXPECT_EQ(p.TsScreen.Page, 1);
                   }},
        ButtonCase{"OneKeyStartWhenRunningAndSlow", 1,
                   [](Plant& p) {
                       // The start needs both conditions: Running set and a speed below the limit.
                       // 999 is accepted here and 1000 is refused in the next case, which pins the
                       // limit from both sides.
                       p.TsRun.Running = 1;
                       p.GeneratorSpeed = 999.0;
                   },
                   [](const Plant& p, int page) {
                       EXPECT_TRUE(p.TsRun.OneKeyStart);
                       EXPECT_EQ(page, 0);
                   }},
        ButtonCase{"OneKeyStartIgnoredAt1000", 1,
                   [](Plant& p) {
                       p.TsRun.Running = 1;
                       p.GeneratorSpeed = 1000.0;
                   },
                   [](const Plant& p, int) { EXPECT_FALSE(p.TsRun.OneKeyStart); }},
        ButtonCase{"OneKeyStartIgnoredWhenStopped", 1, [](Plant& p) { p.TsRun.Running = 0; },
                   [](const Plant& p, int) { EXPECT_FALSE(p.TsRun.OneKeyStart); }},
        ButtonCase{"RaiseCancelsTheRamp", 2, [](Plant& p) { p.TsRun.OneKeyStart = true; },
                   [](const Plant& p, int) {
                       EXPECT_TRUE(p.TsRun.Raise);
                       EXPECT_FALSE(p.TsRun.OneKeyStart);
                   }},
        ButtonCase{"LowerCancelsTheRamp", 3, [](Plant& p) { p.TsRun.OneKeyStart = true; },
                   [](const Plant& p, int) {
                       EXPECT_TRUE(p.TsRun.Lower);
                       EXPECT_FALSE(p.TsRun.OneKeyStart);
                   }},
        ButtonCase{"ExperimentIsInert", 4, nullptr,
                   [](const Plant& p, int page) {
                       // An inert key must neither turn the page nor give a command. With no
                       // Before, a command found true here would have come from the touch.
                       EXPECT_EQ(page, 1);
                       EXPECT_FALSE(p.TsRun.Raise || p.TsRun.Lower || p.TsRun.OneKeyStart);
                   }},
        ButtonCase{"SystemSetupIsInert", 5, nullptr,
                   [](const Plant& p, int page) {
                       EXPECT_EQ(page, 1);
                       EXPECT_FALSE(p.TsRun.Raise || p.TsRun.Lower || p.TsRun.OneKeyStart);
                   }},
        ButtonCase{"ReturnToMainPage", 6, nullptr,
                   [](const Plant& p, int page) {
                       EXPECT_EQ(page, 0);
                       EXPECT_EQ(p.TsScreen.Page, 0);
                   }}),
    [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.Name); });

TEST_F(GovernorWindow, RaiseActsWhileHeldAndEndsOnReleaseAnywhere)
{
    Press(Inside(2));
    EXPECT_TRUE(p_->TsRun.Raise);
    // This point is away from the raise key, so the command has to end with the button coming up
    // and not with a hit on the key.
    Release({20, 20});
    EXPECT_FALSE(p_->TsRun.Raise);

    Press(Inside(3));
    EXPECT_TRUE(p_->TsRun.Lower);
    Release(Inside(2));  // let go over the other key
    EXPECT_FALSE(p_->TsRun.Lower);
    EXPECT_FALSE(p_->TsRun.Raise);
}

// A held key shows pressed in while the governor holds its command, whether
// the screen's key or the desk's 增速 holds it.
TEST_F(GovernorWindow, HeldKeysShowPressedIn)
{
    Press(Inside(2));
    EXPECT_EQ(Screen().HeldButtons(), std::vector<int>{2});
    Release(Inside(2));
    EXPECT_TRUE(Screen().HeldButtons().empty());
    Press(Inside(1));  // 一键启机 acts on the press and holds nothing
    EXPECT_TRUE(Screen().HeldButtons().empty());
    Release(Inside(1));

    // The desk's control acts on the plant alone, so key 3 shows it after a refresh. The touch on
    // key 2 above needed none, because the screen updates itself on its own events.
    PressHeld(*p_, HeldControl::TSDown);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().HeldButtons(), std::vector<int>{3});
    ReleaseHeld(*p_, HeldControl::TSDown);
    form_->RefreshScreen();
    EXPECT_TRUE(Screen().HeldButtons().empty());
}

TEST_F(GovernorWindow, KeypadEditLandsInTheSettingAndCancelChangesNothing)
{
    Click(Inside(0));
    ASSERT_EQ(Screen().CurrentPage(), 1);
    // Remembered from the factory settings instead of written as a number, so the check for an
    // unchanged value holds whatever the default is.
    const double ti = p_->TsParam.Ti;
    // Builds an answer for SetAskNumber that clicks the keys of a real keypad. The pad is shown
    // without a modal loop, so the clicks can follow directly. The keys are captured by value
    // because the returned function runs after this call has ended.
    auto type = [](std::vector<KeypadKey> keys) {
        return [keys](const VALUEDATA&) -> std::optional<double> {
            TInputForm pad;
            pad.show();
            for (KeypadKey k : keys) QTest::mouseClick(pad.Key(k), Qt::LeftButton);
            // No value stands for a cancelled edit, which is how the screen can tell it from a
            // number and leave the setting alone.
            if (!pad.Accepted()) return std::nullopt;
            return pad.Result();
        };
    };
    // A leading point is accepted without a zero before it: point, 8 and Ok give 0.8, and the
    // field shows 0.80.
    Screen().SetAskNumber(type({KeypadKey::Point, KeypadKey::Digit8, KeypadKey::Ok}));
    QLabel* kp = Screen().ValueLabel(4);
    ASSERT_NE(kp, nullptr);
    QTest::mouseClick(kp, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_DOUBLE_EQ(p_->TsParam.Kp, 0.8);
    EXPECT_EQ(kp->text(), "0.80");

    // A digit is typed before Cancel so that there is an entry to throw away. An empty pad would
    // not show that a typed 7 is dropped.
    Screen().SetAskNumber(type({KeypadKey::Digit7, KeypadKey::Cancel}));
    QLabel* tiLabel = Screen().ValueLabel(5);
    const QString shown = tiLabel->text();
    QTest::mouseClick(tiLabel, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_DOUBLE_EQ(p_->TsParam.Ti, ti);
    EXPECT_EQ(tiLabel->text(), shown);
}

// "闭环" shown after start-up: the first click on "运行方式" selects "开环".
TEST_F(GovernorWindow, RunModeFieldFirstClickChangesIt)
{
    // Set before the parameter page is opened, so the label comes up with the item for 1. The
    // first click then has to step on from that item and wrap to 0; a count that began elsewhere
    // could select 1 again and seem to do nothing.
    p_->TsParam.RunMode = 1;
    Click(Inside(0));
    QLabel* mode = Screen().ChoiceLabel(4);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->text(), "闭环");
    QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(p_->TsParam.RunMode, 0);
    EXPECT_EQ(p_->TsScreen.ChoiceCursor[4], 0) << "the field's click counter is the plant's";
    EXPECT_EQ(Screen().ChoiceLabel(4)->text(), "开环");
    // The second click steps from 0 back to 1, so the two items alternate.
    QTest::mouseClick(Screen().ChoiceLabel(4), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(p_->TsParam.RunMode, 1);
    EXPECT_EQ(Screen().ChoiceLabel(4)->text(), "闭环");
}

TEST_F(GovernorWindow, RefreshShowsPlantValuesAndTheClock)
{
    // The speed is cut, not rounded: 1499.7 shows as 1499. The control signal on the other hand is
    // rounded to three decimals, 4.1826 to 4.183.
    p_->GeneratorSpeed = 1499.7;
    p_->TsRun.SpeedSetpoint = 1500.0;
    p_->TsRun.ControlSignal = 4.1826;
    p_->TsRun.Running = 1;
    DATETIME now;
    now.Year = 2021;
    now.Month = 4;
    now.Day = 16;
    now.Hour = 9;
    now.Minute = 5;
    now.Second = 7;
    // The window takes its clock from the plant, so the time has to be handed over before the
    // refresh. Hour, minute and second have one digit each and appear without leading zeros.
    DisplayTick(*p_, now);
    form_->RefreshScreen();
    EXPECT_EQ(Screen().ValueLabel(1)->text(), "1499");
    EXPECT_EQ(Screen().ValueLabel(2)->text(), "1500");
    EXPECT_EQ(Screen().ValueLabel(0)->text(), "4.183");
    EXPECT_EQ(Screen().ChoiceLabel(0)->text(), "启动");
    EXPECT_EQ(Screen().DateLabel()->text(), "2021/4/16");
    EXPECT_EQ(Screen().TimeLabel()->text(), "9:5:7");
}

// The angle grows evenly with the speed, 12 degrees at rest plus 0.08 degree for each r/min: 1000
// gives 92 and 2000 gives 172.
struct NeedleCase {
    double Speed;
    double AngleDegrees;
};
void PrintTo(const NeedleCase& c, std::ostream* os) { *os << c.Speed << " r/min"; }

class GovernorNeedle : public GovernorWindow, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(GovernorNeedle, DrawnFromThePivotAtItsAngle)
{
    const NeedleCase c = GetParam();
    p_->GeneratorSpeed = c.Speed;
    form_->RefreshScreen();
    // This short value of pi has to match the one used for drawing. The full value would move the
    // tip by about 0.000006 pixel at 172 degrees, far more than the tolerance of 1e-9.
    const double a = c.AngleDegrees * 3.1415926 / 180.0;
    // The pivot is at 522, 292 and the needle is 125 long. Angle zero points left and, as y grows
    // downwards, subtracting the sine raises the tip. At 12 degrees the tip is at about 399.73,
    // 266.01.
    const double tipX = 522.0 - 125.0 * std::cos(a);
    const double tipY = 292.0 - 125.0 * std::sin(a);
    EXPECT_NEAR(form_->Needle().NeedleEndX, tipX, 1e-9);
    EXPECT_NEAR(form_->Needle().NeedleEndY, tipY, 1e-9);
    EXPECT_EQ(form_->Needle().LastValue, c.Speed);
    // Three quarters of the way out, the canvas carries the needle's colour.
    const QColor needle(224, 255, 0);
    // The tip is cut to whole pixels before the point is taken. At rest that is 399, 266, three
    // quarters of the way gives 429.75, 272.5, and the pixel read is 429, 272.
    EXPECT_EQ(CanvasAt(522 + 0.75 * (int(tipX) - 522), 292 + 0.75 * (int(tipY) - 292)), needle);
}

INSTANTIATE_TEST_SUITE_P(Speeds, GovernorNeedle,
                         ::testing::Values(NeedleCase{0.0, 12.0}, NeedleCase{1000.0, 92.0},
                                           NeedleCase{2000.0, 172.0}),
                         [](const ::testing::TestParamInfo<NeedleCase>& i) {
                             // The cast drops a fraction, so the speeds of this suite must differ
                             // in their whole part to give different names.
                             return "At" + std::to_string(static_cast<int>(i.param.Speed));
                         });

TEST_F(GovernorWindow, NeedleMovesOnlyInsideTheScaleAndByAtLeastOneTurn)
{
    p_->GeneratorSpeed = 0.0;
    form_->RefreshScreen();
    const int drawn = form_->NeedleDrawings();
    const QPointF zeroMid(522 + 0.75 * (form_->Needle().NeedleEndX - 522),
                          292 + 0.75 * (form_->Needle().NeedleEndY - 292));
    const QColor needle(224, 255, 0);
    // The colour must be present first, or finding it gone after the needle has moved would prove
    // nothing.
    ASSERT_EQ(CanvasAt(zeroMid.x(), zeroMid.y()), needle);

    p_->GeneratorSpeed = 0.9;
    form_->RefreshScreen();
    EXPECT_EQ(form_->NeedleDrawings(), drawn) << "less than 1 r/min";

    p_->GeneratorSpeed = 1000.0;
    form_->RefreshScreen();
    // Counted from the number noted at speed 0, so this is one more drawing for the jump to 1000
    // and none for the step to 0.9.
    EXPECT_EQ(form_->NeedleDrawings(), drawn + 1);
    EXPECT_NE(CanvasAt(zeroMid.x(), zeroMid.y()), needle) << "the old needle is wiped by the background";

    const double endX = form_->Needle().NeedleEndX;
    // 2000.5 and -1 lie just outside the scale of 0 to 2000. Both are far more than one turn from
    // the last drawn 1000, so it is the end of the scale that holds the needle. The remembered
    // value must stay 1000 too.
    p_->GeneratorSpeed = 2000.5;
    form_->RefreshScreen();
    p_->GeneratorSpeed = -1.0;
    form_->RefreshScreen();
    EXPECT_EQ(form_->NeedleDrawings(), drawn + 1);
    EXPECT_EQ(form_->Needle().NeedleEndX, endX);
    EXPECT_EQ(form_->Needle().LastValue, 1000.0);
}

// Distance of a pixel's centre from the segment a-b.
double DistanceToSegment(QPointF q, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // Share of the way from a to b at which q projects, held within 0 and 1 so that beyond an end
    // the distance is to that end. With a at 0, 0, b at 10, 0 and q at 13, 4, it is 1.3, cut to 1,
    // and the distance is 5. If a and b coincide, it is 0, which avoids dividing by zero.
    const double t = len2 > 0.0 ? std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = q - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

TEST_F(GovernorWindow, NeedleIsCopiedInThePenColourAndTheOldOneLeavesNoTrace)
{
    // Nothing has been drawn yet: the canvas is the page background.
    const QImage background = Screen().Canvas().copy();
    const QColor needle(224, 255, 0);
    // The speeds include a step of exactly one turn, 1499 to 1500, which moves the tip by less
    // than 0.2 pixel and still has to be drawn, and a long way back from 2000 to 733.3, where an
    // old needle left behind would be plain to see.
    for (double speed : {0.0, 1499.0, 1500.0, 2000.0, 733.3}) {
        p_->GeneratorSpeed = speed;
        form_->RefreshScreen();
        ASSERT_EQ(form_->Needle().LastValue, speed);
        const QPointF pivot(522, 292);
        // The end is cut to whole pixels, as in the other checks of the needle. The limit of 3.6
        // below is half the width, 2.5, with about one pixel to spare for the corners at the ends
        // and the rounding to pixels.
        const QPointF tip(int(form_->Needle().NeedleEndX), int(form_->Needle().NeedleEndY));
        const QImage& canvas = Screen().Canvas();
        // Counted because the checks inside the loop look at differing pixels only: a canvas with
        // no needle at all would pass them. The lower bound of 500 after the loop rules that out.
        int changed = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (canvas.pixel(x, y) == background.pixel(x, y)) continue;
                ++changed;
                // The pen's colour replaces the pixels it covers: nothing is
                // blended with the background.
                ASSERT_EQ(canvas.pixelColor(x, y), needle) << speed << " at " << x << "," << y;
                // Everything that differs from the page belongs to this
                // needle, five pixels wide: the last one is wiped.
                ASSERT_LE(DistanceToSegment(QPointF(x + 0.5, y + 0.5), pivot, tip), 3.6)
                    << speed << " at " << x << "," << y;
            }
        }
        // About the needle's length times its width.
        EXPECT_GT(changed, 125 * 4) << speed;
    }
}

TEST_F(GovernorWindow, ReturningFromParametersRedrawsTheNeedle)
{
    p_->GeneratorSpeed = 1500.0;
    form_->RefreshScreen();
    // The number so far is noted because the test is about further drawings: none on the parameter
    // page and exactly one after the return.
    const int drawn = form_->NeedleDrawings();
    Click(Inside(0));
    form_->RefreshScreen();
    EXPECT_EQ(form_->NeedleDrawings(), drawn) << "no needle on the parameter page";
    // Going back builds the main page again with a bare background. The speed is still 1500, so
    // the rule that skips changes below one turn must not hold the drawing back here.
    Click(Inside(6));
    ASSERT_EQ(Screen().CurrentPage(), 0);
    form_->RefreshScreen();
    EXPECT_EQ(form_->NeedleDrawings(), drawn + 1) << "same speed, drawn again";
    const QColor needle(224, 255, 0);
    // At 1500 the angle is 132 degrees and the tip, cut to whole pixels, is at 605, 199. Three
    // quarters of the way out is 584.25, 222.25, so the pixel read is 584, 222.
    EXPECT_EQ(CanvasAt(522 + 0.75 * (int(form_->Needle().NeedleEndX) - 522),
                       292 + 0.75 * (int(form_->Needle().NeedleEndY) - 292)),
              needle);
}

}  // namespace
}  // namespace gl
