/*
 * Drives the load dialog with simulated mouse and key events and reads the outcome back from the
 * Plant it was given. A press on an ellipse changes a switch flag in the plant at once, while the
 * load resistance and reactance follow only when the confirm button is clicked. A table of press
 * sequences checks that split, and one test compares the result with that of a scenario script.
 * The others cover the layout, the colours of the ellipses, the ways of leaving the dialog and an
 * offscreen image.
 */
#include "ui/load_dialog.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "plant/loads.h"
#include "qt_app.h"
#include "scenario/scenario_runner.h"
#include "sim/simulation.h"

namespace gl {
namespace {

// Money green is the unlit colour of both ellipses. A closed step shows red on its close ellipse,
// an open one lime on its trip ellipse, so exactly one of the pair is lit.
const QColor kMoneyGreen(192, 220, 192);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

// Every test here starts from this state: all steps open and no load applied. It is also the start
// for the scenario script, which makes the two results comparable.
std::unique_ptr<Plant> StartedPlant()
{
    auto p = std::make_unique<Plant>();
    PrepareScenarioPlant(*p);
    return p;
}

TEST(LoadDialog, ControlsAndTheirHints)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TLoad dialog(*p);
    EXPECT_EQ(dialog.windowTitle(), "负载调节");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.size(), QSize(596, 193));
    // Equal minimum and maximum sizes are what keep a Qt window from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a single border: not resizable";
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint) << "left only with its button";
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    QStringList titles;
    for (QGroupBox* g : dialog.findChildren<QGroupBox*>()) titles << g->title();
    EXPECT_EQ(titles, (QStringList{"电阻负载", "电感负载"}));

    // Indexed by kind, then column, then 0 for the close ellipse and 1 for the trip ellipse.
    const char* names[2][4][2] = {
        {{"PLoad1H", "PLoad1T"}, {"PLoad2H", "PLoad2T"}, {"PLoad3H", "PLoad3T"}, {"PLoad4H", "PLoad4T"}},
        {{"QLoad1H", "QLoad1T"}, {"QLoad2H", "QLoad2T"}, {"QLoad3H", "QLoad3T"}, {"QLoad4H", "QLoad4T"}},
    };
    for (int k = 0; k < 2; ++k) {
        const LoadKind kind = k == 0 ? LoadKind::Resistive : LoadKind::Inductive;
        for (int c = 0; c < 4; ++c) {
            LoadStepEllipse* close = dialog.CloseEllipse(kind, c);
            LoadStepEllipse* trip = dialog.TripEllipse(kind, c);
            EXPECT_EQ(close->objectName(), names[k][c][0]);
            EXPECT_EQ(trip->objectName(), names[k][c][1]);
            EXPECT_EQ(close->size(), QSize(25, 25));
            EXPECT_EQ(close->toolTip(), "1QF合闸");
            EXPECT_EQ(trip->toolTip(), "1QF跳闸");
            EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
            // Both positions are mapped to the dialog first, since pos() would be relative to each
            // ellipse's own parent.
            EXPECT_LT(close->mapTo(&dialog, QPoint(0, 0)).y(), trip->mapTo(&dialog, QPoint(0, 0)).y())
                << "close above trip";
            const QRect inDialog(trip->mapTo(&dialog, QPoint(0, 0)), trip->size());
            EXPECT_TRUE(dialog.rect().contains(inDialog)) << names[k][c][1];
        }
    }
    EXPECT_EQ(dialog.OkButton()->text(), "确定");
    EXPECT_TRUE(dialog.rect().contains(dialog.OkButton()->geometry()));
}

// One press on an ellipse: the step's column and whether it closes or trips.
struct Press {
    LoadKind Kind;
    int Column;
    bool Close;
};

// One row of the table: the presses in order, then the load expected once they are confirmed. An
// empty list of presses is a valid case.
struct LoadCase {
    const char* Name;
    std::vector<Press> Presses;
    double Resistance;   // after "确定"
    double Reactance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase. Without it a failure would print the bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Name; }

// Closed steps of one kind act in parallel: 9000 and 6000 give 9000 * 6000 / 15000 = 3600, and all
// four resistances give 9000 / 61, about 147.5. A kind with no closed step counts as 0.0 when the
// other kind has one; with none closed at all, both values are kNoLoad.
const LoadCase kLoadCases[] = {
    {"AllResistive",
     {{LoadKind::Resistive, 0, true}, {LoadKind::Resistive, 1, true}, {LoadKind::Resistive, 2, true},
      {LoadKind::Resistive, 3, true}},
     1.0 / (1.0 / 1500 + 1.0 / 900 + 1.0 / 600 + 1.0 / 300), 0.0},
    {"OnlyInductiveFour", {{LoadKind::Inductive, 3, true}}, 0.0, 3000.0},
    {"Nothing", {}, kNoLoad, kNoLoad},
    {"ClosedThenTripped",
     {{LoadKind::Resistive, 1, true}, {LoadKind::Resistive, 1, false}, {LoadKind::Resistive, 2, true}}, 600.0,
     0.0},
    {"FirstColumnBoth", {{LoadKind::Resistive, 0, true}, {LoadKind::Inductive, 0, true}}, 1500.0, 15000.0},
    {"TwoInductive", {{LoadKind::Inductive, 1, true}, {LoadKind::Inductive, 2, true}}, 0.0,
     9000.0 * 6000.0 / 15000.0},
    {"TripOnOpenStep", {{LoadKind::Inductive, 0, false}}, kNoLoad, kNoLoad},
};

class LoadSteps : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSteps, PressesTakeEffectOnlyWithOk)
{
    test::EnsureApplication();
    const LoadCase& c = GetParam();
    auto p = StartedPlant();
    // Something applied before, so that "nothing changes yet" is visible.
    p->PLoadClosed[3] = true;
    ApplyLoadSteps(*p);
    // Clears the flag but leaves the applied load as it was, so plant and flags now disagree. The
    // confirm button must work the load out again from the flags, even in the case without any
    // press.
    p->PLoadClosed[3] = false;
    const double rBefore = p->LoadResistance;
    const double xBefore = p->LoadReactance;

    TLoad dialog(*p);
    // open() returns at once, while exec() would hold the test in a loop of its own until the
    // dialog was left.
    dialog.open();
    ASSERT_TRUE(dialog.isVisible());
    for (const Press& press : c.Presses) {
        LoadStepEllipse* e =
            press.Close ? dialog.CloseEllipse(press.Kind, press.Column) : dialog.TripEllipse(press.Kind, press.Column);
        QTest::mousePress(e, Qt::LeftButton);
        QTest::mouseRelease(e, Qt::LeftButton);
    }
    EXPECT_EQ(p->LoadResistance, rBefore) << "no load change before 确定";
    EXPECT_EQ(p->LoadReactance, xBefore);

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The tolerance is relative, so an expected 0.0 allows no deviation at all.
    EXPECT_NEAR(p->LoadResistance, c.Resistance, c.Resistance * 1e-12);
    EXPECT_NEAR(p->LoadReactance, c.Reactance, c.Reactance * 1e-12);
}

// The generated names become part of the test names, so each has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialog, LoadSteps, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.Name); });

TEST(LoadDialog, GivesTheLoadOfTheScenarioCommand)
{
    test::EnsureApplication();
    auto byDialog = StartedPlant();
    {
        TLoad dialog(*byDialog);
        dialog.open();
        // Columns count from 0 and the script's steps from 1: columns 1 and 3 are P2 and P4,
        // columns 0 and 2 are Q1 and Q3. The resistance is then 900 parallel to 300, which is 225.
        for (auto [kind, column] : {std::pair{LoadKind::Resistive, 1}, {LoadKind::Resistive, 3},
                                    {LoadKind::Inductive, 0}, {LoadKind::Inductive, 2}})
            QTest::mousePress(dialog.CloseEllipse(kind, column), Qt::LeftButton);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    }
    auto byScript = StartedPlant();
    std::ostringstream out, err;
    ScenarioRunner r(*byScript, out, err);
    std::istringstream script("load P2 P4 Q1 Q3\n");
    // Run returns 0 on success; otherwise the text it wrote to err explains the failure.
    ASSERT_EQ(r.Run(script, "load.scn"), 0) << err.str();

    // Compared exactly, without a tolerance: dialog and script must arrive at the very same
    // number, not just a close one.
    EXPECT_EQ(byDialog->LoadResistance, byScript->LoadResistance);
    EXPECT_EQ(byDialog->LoadReactance, byScript->LoadReactance);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(byDialog->PLoadClosed[i], byScript->PLoadClosed[i]) << i;
        EXPECT_EQ(byDialog->QLoadClosed[i], byScript->QLoadClosed[i]) << i;
    }
}

TEST(LoadDialog, EllipsesShowTheSwitchStateAcrossOpenings)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TLoad dialog(*p);
    dialog.open();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(dialog.CloseEllipse(LoadKind::Resistive, c)->Colour(), kMoneyGreen) << "all open at start";
        EXPECT_EQ(dialog.TripEllipse(LoadKind::Inductive, c)->Colour(), kLime);
    }
    // Any mouse button acts.
    QTest::mousePress(dialog.CloseEllipse(LoadKind::Inductive, 1), Qt::RightButton);
    // The flag changes with the press itself, before any confirmation; only the load waits for the
    // button.
    EXPECT_TRUE(p->QLoadClosed[1]);
    EXPECT_EQ(dialog.CloseEllipse(LoadKind::Inductive, 1)->Colour(), kRed);
    EXPECT_EQ(dialog.TripEllipse(LoadKind::Inductive, 1)->Colour(), kMoneyGreen);
    QTest::mousePress(dialog.CloseEllipse(LoadKind::Resistive, 2), Qt::LeftButton);
    QTest::mousePress(dialog.TripEllipse(LoadKind::Resistive, 2), Qt::LeftButton);
    // A trip after a close puts both the flag and the two colours back to the open state.
    EXPECT_FALSE(p->PLoadClosed[2]);
    EXPECT_EQ(dialog.CloseEllipse(LoadKind::Resistive, 2)->Colour(), kMoneyGreen);
    EXPECT_EQ(dialog.TripEllipse(LoadKind::Resistive, 2)->Colour(), kLime);

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    dialog.open();
    EXPECT_EQ(dialog.CloseEllipse(LoadKind::Inductive, 1)->Colour(), kRed) << "kept for the next opening";

    // A step switched elsewhere while the dialog was hidden shows on opening.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    p->PLoadClosed[0] = true;
    dialog.open();
    // No ellipse was pressed for this step, so the colour can only come from the plant's flag,
    // read again on opening.
    EXPECT_EQ(dialog.CloseEllipse(LoadKind::Resistive, 0)->Colour(), kRed);
    EXPECT_EQ(dialog.TripEllipse(LoadKind::Resistive, 0)->Colour(), kMoneyGreen);
}

TEST(LoadDialog, OnlyItsButtonLeavesIt)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TLoad dialog(*p);
    dialog.open();
    QTest::mousePress(dialog.CloseEllipse(LoadKind::Resistive, 0), Qt::LeftButton);
    // QDialog rejects and hides itself on Escape unless a subclass prevents it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Escape does not leave";
    // A widget has a window handle only once its native window exists, and the next line would
    // dereference a null pointer without one.
    ASSERT_NE(dialog.windowHandle(), nullptr);
    dialog.windowHandle()->close();   // as Alt+F4 asks it, through the window system
    EXPECT_TRUE(dialog.isVisible()) << "nor the window system's close";
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "nor a close of the window";
    // The press has already closed step 0 in the plant, but none of the refused attempts to leave
    // may apply it as a load.
    EXPECT_EQ(p->LoadResistance, kNoLoad);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(p->LoadResistance, 1500.0);
}

TEST(LoadDialog, RendersOffscreenWithTheSwitchStates)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    // Set straight in the plant, as the rendering function takes only the plant and has to show
    // the state found there.
    p->QLoadClosed[2] = true;
    const QImage image = RenderLoadDialog(*p);
    ASSERT_EQ(image.size(), QSize(596, 193) * image.devicePixelRatio());
    // Never shown: it only tells where the ellipses lie, which holds for the image because both
    // dialogs have the same layout. The point (12, 12) is the middle of a 25 by 25 ellipse.
    TLoad probe(*p);
    const QPoint closeCentre = probe.CloseEllipse(LoadKind::Inductive, 2)->mapTo(&probe, QPoint(12, 12));
    const QPoint tripCentre = probe.TripEllipse(LoadKind::Inductive, 2)->mapTo(&probe, QPoint(12, 12));
    // Column 3 stays open and serves as the contrast: its close ellipse must not be red.
    const QPoint openCentre = probe.CloseEllipse(LoadKind::Inductive, 3)->mapTo(&probe, QPoint(12, 12));
    EXPECT_EQ(QColor(image.pixel(closeCentre)), kRed);
    EXPECT_EQ(QColor(image.pixel(tripCentre)), kMoneyGreen);
    EXPECT_EQ(QColor(image.pixel(openCentre)), kMoneyGreen);
}

}  // namespace
}  // namespace gl
