/*
 * Tests the main window through a complete laboratory opened over a temporary data folder filled
 * with freshly drawn pictures. The Desk fixture opens the window, and the tests act on it with
 * synthetic mouse events, by changing the plant directly, or by calling the timer handlers by hand
 * so that the number of steps is known. They then compare the plant's flags with what the widgets
 * show: colours, geometry, needles, texts and files. The pictures must be written before the
 * laboratory opens, and tests that click locked controls have to log in first. Parameterized
 * fixtures derived from Desk run the same check over tables of cases.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "core/format_value.h"
#include "desk/actions.h"
#include "scenario/scenario_runner.h"
#include "store/data_records.h"
#include "store/wave_file.h"
#include "ui/artwork.h"
#include "ui/artwork_desk.h"
#include "ui/artwork_screens.h"
#include "ui/desk_widgets.h"
#include "ui/governor_window.h"
#include "ui/laboratory.h"
#include "ui/meter_widget.h"
#include "ui/wave_window.h"
#include "qt_app.h"

namespace gl {
namespace {

namespace fs = std::filesystem;

// A data root of its own for each test, with every picture the program draws.
class DataRoot {
public:
    DataRoot()
    {
        // Drawing text on images needs a running Qt application, so this comes before any artwork
        // is made.
        test::EnsureApplication();
        auto p = std::make_unique<Plant>();
        std::vector<ArtworkFile> files = DrawScreenArtwork(LaboratoryArtworkScreens(*p));
        for (ArtworkFile& f : DrawDeskArtwork()) files.push_back(std::move(f));
        QString error;
        // Fatal googletest assertions cannot be used in a constructor, so the outcome is kept for
        // SetUp to assert.
        written_ = WriteArtwork(files, dir_.path(), &error);
    }
    bool Written() const { return written_; }
    fs::path Path() const { return dir_.path().toStdString(); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a laboratory reads it.
    void WriteIni(const std::string& text) const { std::ofstream(Path() / kInstallationFile) << text; }

private:
    // Removes the folder and its contents when the test's fixture is destroyed.
    QTemporaryDir dir_;
    bool written_ = false;
};

QColor Rgb(DeskColour c)
{
    const DeskRgb v = ColourRgb(c);
    return {v.R, v.G, v.B};
}

// The desk as the program creates it, over the data root.
class Desk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.Written());
        Open({});
    }
    // Replaces the current laboratory with a new one over the same folder. An empty ini text
    // leaves any installation file from an earlier call in place. A fatal failure in here returns
    // from Open alone: during SetUp googletest then skips the test body, but a test that calls
    // Open itself carries on.
    void Open(const std::string& ini, bool start = false)
    {
        if (!ini.empty()) root_.WriteIni(ini);
        // The old laboratory goes before the new one is built, so that two never work on the same
        // data folder at once.
        lab_.reset();
        LaboratoryOptions o;
        o.DataRoot = root_.Path();
        o.Start = start;
        lab_ = std::make_unique<Laboratory>(o);
        lab_->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    }
    TMainForm& Form() { return lab_->MainForm(); }
    Plant& P() { return lab_->State(); }
    // Sets the logged-in state directly on the window, without the login dialog or an account.
    void LogIn() { Form().SetLoggedIn(true); }
    // The point is in the widget's own coordinates. The default lies at about the centre of a 25
    // by 25 ellipse.
    void Press(QWidget* w, QPoint at = {12, 12}) { QTest::mousePress(w, Qt::LeftButton, {}, at); }
    void Release(QWidget* w, QPoint at = {12, 12}) { QTest::mouseRelease(w, Qt::LeftButton, {}, at); }
    void Click(QWidget* w)
    {
        Press(w);
        Release(w);
    }
    // Makes the diagram area exactly this size.
    void ResizeDiagram(int w, int h)
    {
        // The window grows by the difference between the wanted and the present diagram size,
        // which works because the menus and bars around the diagram keep theirs. The new size
        // arrives through the event loop, hence the wait.
        const QSize now = Form().Diagram()->size();
        Form().resize(Form().width() + w - now.width(), Form().height() + h - now.height());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Form().Diagram()->size() == QSize(w, h); }))
            << "the diagram did not take the size " << w << "x" << h;
    }

    // Declared before the laboratory and so destroyed after it: the folder still exists while the
    // laboratory shuts down.
    DataRoot root_;
    std::unique_ptr<Laboratory> lab_;
};

TEST_F(Desk, StartsLockedWithTheSimulationStoppedAndNobodyLoggedIn)
{
    EXPECT_EQ(Form().StatusText(1), "软件未登陆");
    EXPECT_FALSE(Form().Timer1().isActive());
    EXPECT_FALSE(Form().Timer2().isActive());
    // The one-second timer is the exception: it runs before a login as well, since it drives the
    // status bar.
    EXPECT_TRUE(Form().Timer3().isActive());
    EXPECT_EQ(Form().Timer1().interval(), 30);
    EXPECT_EQ(Form().Timer2().interval(), 100);
    EXPECT_EQ(Form().Timer3().interval(), 1000);
    for (const char* name : LockedControls()) {
        QWidget* w = Form().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->isEnabled()) << name;
    }
    // Ellipses from kPlacedEllipseCount upwards are the fault controls, which stay hidden unless
    // the installation file asks for them.
    for (int i = kPlacedEllipseCount; i < kDeskEllipseCount; ++i) EXPECT_FALSE(Form().Ellipse(i)->isVisible());
    EXPECT_FALSE(Form().MenuAction("N5")->isVisible());
    EXPECT_TRUE(Form().MenuAction("N7")->isVisible());
    EXPECT_TRUE(Form().MenuAction("Help")->isEnabled()) << "the menus work before a login";
    EXPECT_TRUE(Form().MenuAction("N1")->isEnabled());
    // The window's creation started the plant up from the stores it made.
    EXPECT_EQ(P().FaultEnableTicks, 100u);
    EXPECT_EQ(P().SystemVoltage.Magnitude, 340.0);
    EXPECT_TRUE(fs::exists(DatabaseFolder(root_.Path()) / "调速装置.db"));
    EXPECT_EQ(Form().StartUpProblems(), "");
    // Nothing runs before a login: the plant stays where it started.
    const uint32_t tick = P().SimTickCount;
    // 120 ms covers four simulation intervals of 30 ms and one display interval of 100 ms, so a
    // timer that had been started would have moved the tick count.
    QTest::qWait(120);
    EXPECT_EQ(P().SimTickCount, tick);

    // A click on a locked breaker does nothing.
    Click(Form().Ellipse("QF2H"));
    EXPECT_FALSE(P().QF2Closed);
}

TEST_F(Desk, TheTeachersStartUnlocksTheDeskAndRunsTheSimulation)
{
    // SetUp has already opened a locked desk; this one replaces it and is created with the start
    // option set.
    Open({}, true);
    for (const char* name : LockedControls())
        EXPECT_TRUE(Form().findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(Form().Timer1().isActive());
    EXPECT_TRUE(Form().Timer2().isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return P().SimTickCount > 2; })) << "the simulation does not run";
    Form().SetLoggedIn(false);
    EXPECT_FALSE(Form().Ellipse("QF1H")->isEnabled());
    EXPECT_TRUE(Form().Timer1().isActive()) << "logging out leaves the simulation running";
}

struct RunningCase {
    int Argument;
    bool Runs;
};
// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. It makes a failing case print as a call instead of as raw bytes.
void PrintTo(const RunningCase& c, std::ostream* os) { *os << "SetSimulationRunning(" << c.Argument << ")"; }

class DeskRunning : public Desk, public ::testing::WithParamInterface<RunningCase> {};

TEST_P(DeskRunning, StartsBothTimersForOneAndStopsThemForAnythingElse)
{
    // The timers are started first, so that the cases expecting false show a real stop and not
    // merely the state after opening.
    Form().SetSimulationRunning(1);
    Form().SetSimulationRunning(GetParam().Argument);
    EXPECT_EQ(Form().Timer1().isActive(), GetParam().Runs);
    EXPECT_EQ(Form().Timer2().isActive(), GetParam().Runs);
}

// The values 2 and -1 show that the argument is compared with 1 and not treated as a truth value:
// both stop the timers just as 0 does.
INSTANTIATE_TEST_SUITE_P(Arguments, DeskRunning,
                         ::testing::Values(RunningCase{1, true}, RunningCase{0, false}, RunningCase{2, false},
                                           RunningCase{-1, false}));

TEST_F(Desk, TheTrackBarSetsBothIntervalsToItsPositionTimesThirty)
{
    LogIn();
    // Position 10 gives 300 ms, 3 gives 90 ms and 1 gives 30 ms. A slider signals only when its
    // value changes, so each position must differ from the one before it.
    for (int position : {10, 3, 1}) {
        Form().TrackBar()->setValue(position);
        EXPECT_EQ(Form().Timer1().interval(), 30 * position);
        EXPECT_EQ(Form().Timer2().interval(), 30 * position) << "the display tick follows the simulation's rate";
    }
}

// Clicking an ellipse of each family through the window: the plant follows
// and the ellipse shows the model's colour.
struct ClickCase {
    const char* Name;
    // A plain function pointer, which the captureless lambdas in the table convert to. It returns
    // true when the plant is in the state expected after the click.
    bool (*Flag)(const Plant&);
    DeskColour After;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.Name; }

class DeskClicks : public Desk, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DeskClicks, DriveTheModelAndRecolour)
{
    const ClickCase& c = GetParam();
    LogIn();
    EllipseControl* e = Form().Ellipse(c.Name);
    ASSERT_NE(e, nullptr);
    // Press and release both happen before the checks, so a held button such as TSAdd is judged in
    // its released state: Raise is false again and the ellipse is back to lime.
    Click(e);
    EXPECT_TRUE(c.Flag(P()));
    EXPECT_EQ(e->Colour(), Rgb(c.After));
}

// The last argument turns the ellipse name into the test name, so names in the table must be
// unique and contain only characters googletest accepts.
INSTANTIATE_TEST_SUITE_P(
    Families, DeskClicks,
    ::testing::Values(ClickCase{"QF2H", [](const Plant& p) { return p.QF2Closed; }, DeskColour::Red},
                      ClickCase{"QF9H", [](const Plant& p) { return p.QF9Closed; }, DeskColour::Red},
                      ClickCase{"QF4T", [](const Plant& p) { return !p.QF4Closed; }, DeskColour::Lime},
                      ClickCase{"TSStart", [](const Plant& p) { return p.TsRun.Running == 1; }, DeskColour::Red},
                      ClickCase{"LCStart", [](const Plant& p) { return p.LcRun.Running == 1; }, DeskColour::Red},
                      ClickCase{"TQStart", [](const Plant& p) { return p.TqRun.Running == 1; }, DeskColour::Red},
                      ClickCase{"TSAdd", [](const Plant& p) { return !p.TsRun.Raise; }, DeskColour::Lime}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.Name); });

// One ellipse of the pair is lit at a time. Closing makes the H ellipse red and dims the T ellipse
// to money green; tripping dims H and makes T lime.
TEST_F(Desk, ClosingAndTrippingRecolourBothEllipsesOfTheBreaker)
{
    LogIn();
    Click(Form().Ellipse("QF5H"));
    EXPECT_EQ(Form().Ellipse("QF5H")->Colour(), Rgb(DeskColour::Red));
    EXPECT_EQ(Form().Ellipse("QF5T")->Colour(), Rgb(DeskColour::MoneyGreen));
    Click(Form().Ellipse("QF5T"));
    EXPECT_FALSE(P().QF5Closed);
    EXPECT_EQ(Form().Ellipse("QF5H")->Colour(), Rgb(DeskColour::MoneyGreen));
    EXPECT_EQ(Form().Ellipse("QF5T")->Colour(), Rgb(DeskColour::Lime));
}

TEST_F(Desk, ABreakerClosedByTheSynchronizerIsRecolouredByTheNextStep)
{
    CloseBreaker(P(), 1);   // as the synchronizer does
    // The plant was changed behind the window's back, so the colour is stale until the step
    // handler compares the window with the model.
    EXPECT_EQ(Form().Ellipse("QF1H")->Colour(), Rgb(DeskColour::MoneyGreen));
    Form().Timer1Timer();
    EXPECT_EQ(Form().Ellipse("QF1H")->Colour(), Rgb(DeskColour::Red));
    EXPECT_EQ(Form().Ellipse("QF1T")->Colour(), Rgb(DeskColour::MoneyGreen));
}

TEST_F(Desk, AHeldButtonReleasedOutsideStillClears)
{
    LogIn();
    EllipseControl* add = Form().Ellipse("TSAdd");
    Press(add);
    EXPECT_TRUE(P().TsRun.Raise);
    EXPECT_EQ(add->Colour(), Rgb(DeskColour::Red));
    // The point lies outside the ellipse. Events are sent to the widget that took the press, as
    // happens with a real mouse while its button is held.
    QTest::mouseMove(add, QPoint(200, -40));
    EXPECT_TRUE(P().TsRun.Raise) << "moving away is not a release";
    Release(add, QPoint(200, -40));
    EXPECT_FALSE(P().TsRun.Raise);
    EXPECT_EQ(add->Colour(), Rgb(DeskColour::Lime));
}

TEST_F(Desk, TheFaultControlsAreHiddenUnlessTheInstallationShowsThem)
{
    // Writes the installation file and reopens the desk, because the setting is read when the
    // laboratory is created.
    Open("[desk]\nfault_controls = 1\n");
    ASSERT_TRUE(Form().Installation().FaultControls);
    for (int i = kPlacedEllipseCount; i < kDeskEllipseCount; ++i) EXPECT_TRUE(Form().Ellipse(i)->isVisible());
    EXPECT_TRUE(Form().Ellipse("FaultA")->isEnabled()) << "not among the locked controls";

    // The fault window closes at the first display tick after 100 steps.
    Click(Form().Ellipse("FaultEnable"));
    EXPECT_TRUE(P().FaultEnabled);
    EXPECT_EQ(Form().Ellipse("FaultEnable")->Colour(), Rgb(DeskColour::Red));
    // Without a login the simulation timer is stopped, so the plant makes exactly these 101 steps,
    // one more than the 100 the window lasts. The steps alone do not finish the job: the display
    // tick that follows closes the window and recolours the ellipse.
    for (int i = 0; i < 101; ++i) Form().Timer1Timer();
    Form().Timer2Timer();
    EXPECT_FALSE(P().FaultEnabled);
    EXPECT_EQ(Form().Ellipse("FaultEnable")->Colour(), Rgb(DeskColour::Lime));

    // Broken B-phase: held, and any movement over it clears the selector.
    EllipseControl* broken = Form().Ellipse("Broken");
    Press(broken);
    EXPECT_TRUE(P().BrokenPhaseB);
    // A movement of one pixel, still inside the ellipse, is enough. This differs from TSAdd, which
    // keeps its state until the release.
    QTest::mouseMove(broken, QPoint(13, 13));
    EXPECT_FALSE(P().BrokenPhaseB);
    Release(broken);
    EXPECT_EQ(broken->Colour(), Rgb(DeskColour::Lime));

    // They move with the layout like every other control.
    ResizeDiagram(2700, 1220);
    // At scale 2 this corresponds to a 25 by 25 ellipse at 160, 208 in the design layout.
    EXPECT_EQ(Form().Ellipse("FaultB")->geometry(), QRect(320, 416, 50, 50));
}

TEST_F(Desk, DoublingTheDiagramDoublesEveryControl)
{
    // Twice the design size of 1350 by 610, so both scales come out as exactly 2 and the expected
    // positions need no rounding.
    ResizeDiagram(2700, 1220);
    EXPECT_DOUBLE_EQ(Form().Layout().LayoutScaleX, 2.0);
    EXPECT_DOUBLE_EQ(Form().Layout().LayoutScaleY, 2.0);
    for (int i = 0; i < kPlacedEllipseCount; ++i) {
        const DeskEllipse& e = DeskEllipses()[static_cast<std::size_t>(i)];
        EXPECT_EQ(Form().Ellipse(i)->geometry(), QRect(2 * e.Left, 2 * e.Top, 50, 50)) << e.Name;
    }
    // Meters are 80 pixels square in the design, 95 apart and 26 from the top. Meter 1 therefore
    // starts at 118 and is expected at 236, 52 with a side of 160.
    for (int i = 0; i < kDeskMeterCount; ++i)
        EXPECT_EQ(Form().Meter(i)->geometry(), QRect(2 * (23 + 95 * i), 52, 160, 160));
    for (int i = 0; i < kDevicePictureCount; ++i)
        EXPECT_EQ(Form().Picture(i)->geometry(), QRect(2 * DevicePictures()[static_cast<std::size_t>(i)].Left, 750, 540, 340));
    // Only the position of a caption is compared; its size depends on the font and the text.
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        const WORDSDATA& w = Form().Labels().Words[static_cast<std::size_t>(i)];
        EXPECT_EQ(Form().Caption(i)->pos(), QPoint(2 * w.Left, 2 * w.Top)) << w.Text;
    }
    for (int i = 0; i < kDeskValueLabelCount; ++i) EXPECT_EQ(Form().ValueLabel(i)->pos(), QPoint(2 * (45 + 95 * i), 214));
    // Back to the design size of the diagram bitmap.
    ResizeDiagram(kDiagramWidth, kDiagramHeight);
    // Going back must give the table's own numbers again. If positions were scaled from the
    // previous layout and not from the design, errors would build up over repeated resizes.
    EXPECT_EQ(Form().Ellipse("QF8T")->geometry(), QRect(1147, 133, 25, 25));
}

// --- needles -------------------------------------------------------------

int MeterIndex(const char* name)
{
    // Compares the text and not the pointers. The result is -1 for an unknown name, so it must be
    // checked, or the name known to be in the table, before it is used as an index.
    for (int i = 0; i < kDeskMeterCount; ++i)
        if (std::string(name) == DeskMeters()[static_cast<std::size_t>(i)].Name) return i;
    return -1;
}

struct NeedleCase {
    const char* Meter;
    // Puts the plant in the state to be shown; the window does not follow until UpdateMeters is
    // called.
    void (*Set)(Plant&);
    double Degrees;   // expected needle angle, clockwise from 9 o'clock
};
void PrintTo(const NeedleCase& c, std::ostream* os) { *os << c.Meter << " at " << c.Degrees << " degrees"; }

class DeskNeedles : public Desk, public ::testing::WithParamInterface<NeedleCase> {
protected:
    // The drawn needle must start near the pivot of the face as shown and
    // reach to the dial's needle radius, at the expected angle; the canvas
    // must carry it.
    void ExpectOnTheDial(int meter, double degrees)
    {
        MeterWidget* m = Form().Meter(meter);
        ASSERT_TRUE(m->HasNeedle());
        // Ratio of the shown width to the width of the face picture. The pivot, the needle radius
        // and the length tolerances are all multiplied by it, so the check is equally strict at
        // both sizes.
        const double s = m->width() / double(kMeterFaceSize);
        EXPECT_DOUBLE_EQ(m->FaceScale(), s);
        const QLineF line = m->DrawnNeedle();
        const QPointF pivot(kNeedlePivot * s, kNeedlePivot * s);
        EXPECT_LT(QLineF(line.p1(), pivot).length(), 2.5 * s);
        EXPECT_NEAR(QLineF(line.p2(), pivot).length(), kNeedleOuterRadius * s, 1.5 * s);
        // Subtracting the tip from the pivot on both axes makes left and up positive, although y
        // grows downwards on screen. A tip straight to the left gives 0 degrees, one at the upper
        // left 45 and one straight up 90.
        const double drawn = std::atan2(pivot.y() - line.p2().y(), pivot.x() - line.p2().x()) * 180 / M_PI;
        EXPECT_NEAR(drawn, degrees, 2.0);
        EXPECT_TRUE(QRectF(m->rect()).contains(line.p2()));
        const QImage canvas = m->Canvas();
        // Samples a point 60 percent of the way along the needle, clear of the dark pivot cap, so
        // that a dark pixel there can be put down to the needle.
        const QColor mid = canvas.pixelColor(line.pointAt(0.6).toPoint());
        EXPECT_LT(mid.lightness(), 60) << "the needle is on the canvas";
        // The face is drawn at the same scale: its pivot cap is under the
        // needle's pivot.
        EXPECT_LT(canvas.pixelColor(pivot.toPoint()).lightness(), 100);
    }
};

TEST_P(DeskNeedles, PointAtTheirValueOnTheDialAtTheDesignAndDoubleSize)
{
    const NeedleCase& c = GetParam();
    const int i = MeterIndex(c.Meter);
    ASSERT_GE(i, 0);
    // The plant is set directly and the meters are updated by hand, so no simulation step can
    // alter the value in between.
    c.Set(P());
    Form().UpdateMeters(P());
    ExpectOnTheDial(i, c.Degrees);
    // The needle stays on its dial when the diagram doubles: face and
    // needle are scaled together, linear and frequency meters alike.
    ResizeDiagram(2700, 1220);
    ASSERT_EQ(Form().Meter(i)->width(), 160);
    ExpectOnTheDial(i, c.Degrees);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DeskNeedles,
    ::testing::Values(NeedleCase{"MeterQA", [](Plant& p) { p.ReactivePower = 0.0; }, 45.0},
                      NeedleCase{"MeterUG", [](Plant& p) { p.GeneratorVoltage = 450.0; }, 90.0},
                      NeedleCase{"MeterUM", [](Plant& p) { p.MotorArmatureVoltage = 150.0; }, 45.0},
                      NeedleCase{"MeterFG", [](Plant& p) { p.GeneratorFrequency = 0.0; }, 0.0},
                      NeedleCase{"MeterFG", [](Plant& p) { p.GeneratorFrequency = 50.0; }, 49.5},
                      NeedleCase{"MeterIGA", [](Plant& p) { p.GeneratorCurrent[0].Magnitude = 0.0; }, 0.0},
                      NeedleCase{"MeterFB", [](Plant&) {}, 49.5},
                      NeedleCase{"MeterUB", [](Plant& p) { p.SystemVoltage.Magnitude = 340.0; }, 68.0}));

TEST_F(Desk, ANeedleMovesOnlyForATenthOfAPercentAndNeverOffItsScale)
{
    MeterWidget* um = Form().Meter(MeterIndex("MeterUM"));
    MeterWidget* qa = Form().Meter(MeterIndex("MeterQA"));
    MeterWidget* ug = Form().Meter(MeterIndex("MeterUG"));
    P().MotorArmatureVoltage = 100.0;
    P().ReactivePower = 0.0;
    P().GeneratorVoltage = 450.0;
    Form().UpdateMeters(P());
    // Counts how often the needle was drawn, which reveals a redraw even if the new line were to
    // look the same.
    const uint64_t drawnUm = um->NeedleDrawings();
    const QLineF qaLine = qa->DrawnNeedle();
    const QLineF ugLine = ug->DrawnNeedle();
    P().MotorArmatureVoltage = 100.2;
    P().ReactivePower = -2.6;
    // The change of 0.5 is more than a tenth of a percent of 450, which is 0.45, so the needle
    // stays because the value lies past the end of the scale and not because the change is too
    // small.
    P().GeneratorVoltage = 450.5;
    Form().UpdateMeters(P());
    EXPECT_EQ(um->NeedleDrawings(), drawnUm);
    EXPECT_EQ(qa->DrawnNeedle(), qaLine);
    EXPECT_EQ(ug->DrawnNeedle(), ugLine);
    // The change is measured from the value last drawn, not from the last one seen. The step from
    // 100.2 to 100.4 is no larger than the one before it, but 100.4 is 0.4 away from the drawn
    // 100.0 and so moves the needle. A slow drift therefore cannot go unnoticed.
    P().MotorArmatureVoltage = 100.4;
    Form().UpdateMeters(P());
    EXPECT_EQ(um->NeedleDrawings(), drawnUm + 1);
}

TEST_F(Desk, AFaceIsReadOnceAndKeptInMemory)
{
    // Remove every face: meters keep drawing from what they hold.
    for (const DeskMeterEntry& s : DeskMeters()) fs::remove(root_.Path() / s.FaceFile);
    P().GeneratorVoltage = 300.0;
    Form().UpdateMeters(P());
    MeterWidget* ug = Form().Meter(MeterIndex("MeterUG"));
    // Kept to show that the needle is still redrawn after the face files are gone.
    const QImage before = ug->Canvas();
    P().GeneratorVoltage = 100.0;
    Form().UpdateMeters(P());
    EXPECT_NE(ug->Canvas(), before);
    // Away from the needle the canvas is the face, pixel for pixel.
    const QImage canvas = ug->Canvas();
    // The files have been removed, so the reference face is drawn again in memory. It takes the
    // canvas's pixel format so that pixel values can be compared directly.
    const QImage face = DrawMeterFace(DeskMeters()[static_cast<std::size_t>(MeterIndex("MeterUG"))]).convertToFormat(canvas.format());
    // At 100 volts the needle stands 20 degrees above 9 o'clock, in the upper left. The lower
    // right region compared here is out of its reach.
    for (int y = 62; y < kMeterFaceSize; ++y)
        for (int x = 40; x < kMeterFaceSize; ++x) ASSERT_EQ(canvas.pixel(x, y), face.pixel(x, y)) << x << "," << y;
    // A desk made without the files draws its own faces.
    TMainForm bare(P(), Form().Installation(), TMainForm::PlantSetup::AsItIs);
    EXPECT_FALSE(bare.Meter(0)->Canvas().isNull());
    EXPECT_EQ(bare.Meter(0)->Canvas().size(), QSize(kMeterFaceSize, kMeterFaceSize));
}

// --- value labels and the status bar --------------------------------------

TEST_F(Desk, ValueLabelsAreRewrittenOnlyWhenTheirQuantityChanged)
{
    Form().Timer3().stop();   // the test is the clock
    // The first tick brings the labels up to date, so the count taken next is a baseline and
    // further writes stand for real changes.
    Form().Timer3Timer();
    const uint64_t written = Form().ValueLabelWrites();
    EXPECT_EQ(Form().ValueLabel(12)->text(), "340.0");
    Form().Timer3Timer();
    Form().Timer3Timer();
    EXPECT_EQ(Form().ValueLabelWrites(), written) << "a constant quantity is never rewritten";
    P().GeneratorFrequency = 49.987;
    Form().Timer3Timer();
    // One quantity changed, so exactly one label is written. It shows 49.987 rounded to two
    // decimals.
    EXPECT_EQ(Form().ValueLabelWrites(), written + 1);
    EXPECT_EQ(Form().ValueLabel(5)->text(), "49.99");
}

TEST_F(Desk, TheBannerComesBackToItsStartAfterSixtyFiveTicks)
{
    Form().Timer3().stop();
    Form().Timer3Timer();
    const QString first = Form().StatusText(2);
    EXPECT_TRUE(first.startsWith(QString::fromStdString(Form().Installation().Banner)));
    // The text after tick 1 is the reference. Ticks 2 to 65 must all differ from it and tick 66
    // must match it, which makes the period exactly 65 ticks and rules out a shorter one.
    for (int tick = 2; tick <= 65; ++tick) {
        Form().Timer3Timer();
        ASSERT_NE(Form().StatusText(2), first) << tick;
    }
    Form().Timer3Timer();
    EXPECT_EQ(Form().StatusText(2), first);
}

TEST_F(Desk, ThePlantsStateShowsInTheFirstPanelOnlyAfterALogin)
{
    // Stands for a message left by the connection. The tick must not overwrite it while nobody is
    // logged in.
    Form().SetStatusText(0, "连接服务器成功");
    Form().Timer3Timer();
    EXPECT_EQ(Form().StatusText(0), "连接服务器成功");
    LogIn();
    Form().Timer3Timer();
    EXPECT_EQ(Form().StatusText(0), "系统运行正常");
    P().SystemOscillating = true;
    Form().Timer3Timer();
    EXPECT_EQ(Form().StatusText(0), "系统震荡失稳");
}

// --- windows and records ----------------------------------------------------

TEST_F(Desk, TheGovernorsButtonAndPictureShowItsWindow)
{
    LogIn();
    // Closing this window hides it without destroying it, so the reference stays valid and the
    // same window can be shown again by the picture.
    TTSForm& ts = lab_->TSForm();
    EXPECT_FALSE(ts.isVisible());
    Click(Form().findChild<QToolButton*>("SpeedButton2"));
    EXPECT_TRUE(ts.isVisible());
    ts.close();
    EXPECT_FALSE(ts.isVisible());
    Click(Form().Picture(0));
    EXPECT_TRUE(ts.isVisible());
    ts.close();
}

TEST_F(Desk, TheRecordButtonAppendsOneDataRecordOfThePlantAsItIs)
{
    LogIn();
    // The fraction is chosen to tell truncation from rounding: the record must hold 1234, not
    // 1235.
    P().GeneratorSpeed = 1234.9;
    Click(Form().findChild<QToolButton*>("SpeedButton10"));
    Click(Form().findChild<QToolButton*>("SpeedButton10"));
    // Written on the records destination's thread: the local file as always.
    lab_->Records().Flush();
    const DataRecordRead read = ReadDataRecords(root_.Path());
    ASSERT_TRUE(read.Ok) << read.Message;
    // Two clicks give two rows, so the second record was appended and did not replace the first.
    ASSERT_EQ(read.Rows.size(), 2u);
    EXPECT_EQ(read.Rows[1].GeneratorSpeed, 1234);
    EXPECT_TRUE(Form().RecordsStatusLabel()->isHidden()) << "nothing to say about the local files";
}

TEST_F(Desk, AOneQfCloseFromTheDeskWritesAWaveFile)
{
    LogIn();
    Click(Form().Ellipse("QF1H"));
    ASSERT_TRUE(P().Wave.WaveRecording);
    const fs::path folder = WaveFolder(root_.Path());
    // Counts the text files in the wave folder by adding the comparison result, 0 or 1, for each
    // entry.
    auto files = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".txt";
        return n;
    };
    // The recording ends by itself after enough steps. The limit of 200 keeps a recording that
    // never ends from hanging the test; the assertion after the loop then reports it.
    for (int step = 0; step < 200 && P().Wave.WaveRecording; ++step) Form().Timer1Timer();
    ASSERT_FALSE(P().Wave.WaveRecording);
    // Written on the records destination's thread, offered to the wave window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files() == 1 && !lab_->WaveDisp().OfferedRecord().isEmpty(); }, 20000));
    auto samples = std::make_unique<WaveSamples>();
    fs::path file;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".txt") file = e.path();
    // Reading the file back shows that it is complete and in the format the reader accepts, not
    // merely that it exists.
    EXPECT_EQ(ReadWaveFile(file, *samples).Status, WaveParseStatus::Loaded);
}

TEST_F(Desk, AfterATypicalRunTheDeskPictureShowsTheEndState)
{
    // The typical session run by the scenario language, then the desk drawn
    // over the plant it left.
    auto p = std::make_unique<Plant>();
    PrepareScenarioPlant(*p);
    std::ifstream script(std::string(GENSETLAB_SOURCE_DIR) + "/examples/typical-run.scn");
    std::ostringstream out, err;
    // The script's output is captured in strings, and the error text is printed if the run fails.
    ScenarioRunner runner(*p, out, err);
    ASSERT_EQ(runner.Run(script, "typical-run.scn"), kScenarioOk) << err.str();
    // Remembered so that the checks below can show that drawing neither steps the plant nor
    // changes its values.
    const uint32_t tick = p->SimTickCount;
    const double voltage = p->GeneratorVoltage;

    // A second window over the scenario's plant, separate from the laboratory's. AsItIs leaves out
    // the plant's start-up, which would otherwise wipe out the end state to be drawn.
    TMainForm desk(*p, Form().Installation(), TMainForm::PlantSetup::AsItIs);
    const QImage image = RenderDesk(desk);
    EXPECT_EQ(p->SimTickCount, tick) << "drawing the desk leaves the plant alone";
    EXPECT_EQ(desk.Diagram()->size(), QSize(kDiagramWidth, kDiagramHeight));
    EXPECT_FALSE(desk.ScrollBox()->horizontalScrollBar()->isVisibleTo(&desk)) << "the whole diagram is in the picture";
    EXPECT_FALSE(desk.ScrollBox()->verticalScrollBar()->isVisibleTo(&desk));
    EXPECT_EQ(p->GeneratorVoltage, voltage);
    // Reads the picture at the centre of the ellipse, mapped from the ellipse's own coordinates to
    // those of the whole window that the picture shows.
    auto colourOf = [&](const char* name) {
        QWidget* e = desk.Ellipse(name);
        return image.pixelColor(e->mapTo(&desk, e->rect().center()));
    };
    for (const char* closed : {"QF1H", "QF2H", "QF5H", "QF8H"}) EXPECT_EQ(colourOf(closed), QColor(255, 0, 0)) << closed;
    // This is the money green of an unlit close ellipse, while the trip ellipse of QF3 below is
    // lit in lime.
    for (const char* open : {"QF3H", "QF9H"}) EXPECT_EQ(colourOf(open), QColor(192, 220, 192)) << open;
    EXPECT_EQ(colourOf("QF3T"), QColor(0, 255, 0));
    const int ug = MeterIndex("MeterUG");
    EXPECT_NEAR(desk.MeterData()[static_cast<std::size_t>(ug)].LastValue, voltage, 1e-9);
    EXPECT_EQ(desk.ValueLabel(4)->text(), QString::fromStdString(FormatValue(voltage, 1)));

    // The snapshot function takes just the plant and the installation. It must give a picture of
    // the same size and leave the tick count alone too.
    const QImage snapshot = RenderDeskSnapshot(*p, Form().Installation());
    EXPECT_EQ(snapshot.size(), image.size());
    EXPECT_EQ(p->SimTickCount, tick);
}

TEST_F(Desk, ClosingTheDeskAsksTheCloseQuestion)
{
    int asked = 0;
    bool answer = false;
    // The callbacks are copied and one is replaced, so the window's other connections stay as the
    // laboratory made them.
    DeskWindows w = Form().Windows();
    w.CloseQuery = [&] {
        ++asked;
        return answer;
    };
    Form().SetWindows(w);
    // The question answers false the first time, so the close is refused after asking once. With
    // true the window closes, and the one-second timer stops with it.
    Form().close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Form().isVisible()) << "the question kept the window open";
    answer = true;
    Form().close();
    EXPECT_FALSE(Form().isVisible());
    EXPECT_FALSE(Form().Timer3().isActive());
}

}  // namespace
}  // namespace gl
