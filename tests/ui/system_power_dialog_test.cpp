/*
 * Drives the dialog for the voltage of the infinite system through real key, focus and button
 * events and checks what reaches the plant. A text passes up to three stages: a filter on each
 * key, a judgement that rounds it to one decimal and tests the range, and the confirm button,
 * which alone writes to the plant. Leaving the box triggers the judgement, and confirming never
 * goes round it. Each test starts from a freshly prepared plant whose voltage is 340. Warning
 * boxes are modal, so an answerer has to exist before the step that may raise one.
 */
#include "ui/system_power_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <sstream>
#include <ostream>
#include <string>

#include "message_box_answer.h"
#include "plant/loads.h"
#include "qt_app.h"
#include "scenario/scenario_runner.h"

namespace gl {
namespace {

// The dialog's plant and the one run by script both come from here. Equal starting states are what
// allow their voltages to be compared bit for bit.
std::unique_ptr<Plant> StartedPlant()
{
    auto p = std::make_unique<Plant>();
    PrepareScenarioPlant(*p);
    return p;
}

// Shown and active, the edit box holding the focus: focus changes then
// behave as on a desktop.
void ShowWithFocusInBox(TSyetemPower& dialog)
{
    dialog.show();
    dialog.activateWindow();
    // Qt gives keyboard focus only within the active window. Without this wait hasFocus could
    // still be false, and leaving the box would raise no focus event.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.Edit1()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(dialog.Edit1()->hasFocus());
}

TEST(SystemPowerDialog, Controls)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    EXPECT_EQ(dialog.windowTitle(), "无穷大电源调节");
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.size(), QSize(317, 138));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.Edit1()->text(), "340");
    EXPECT_EQ(dialog.OkButton()->text(), "确定");
    EXPECT_EQ(dialog.CancelButton()->text(), "取消");
    // The label has no accessor here, so any label with the right text is accepted.
    bool labelled = false;
    for (QLabel* l : dialog.findChildren<QLabel*>()) labelled |= l->text() == "无穷大系统电压：";
    EXPECT_TRUE(labelled);
}

// Start is put in by setText, which sends no key events, and Typed goes through the keyboard. The
// key filter is therefore tested on Typed alone.
struct KeyCase {
    const char* Name;
    const char* Start;
    const char* Typed;
    const char* Shows;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

// Discarded characters do not stop those after them: in "38.0.5" the second point is dropped and
// the 5 still arrives, giving 38.05. A point is also refused when the box held one before typing
// began.
const KeyCase kKeyCases[] = {
    {"Digits", "", "385", "385"},
    {"LettersAndSignsDiscarded", "", "3a8-+e ,0", "380"},
    {"OnePointOnly", "", "38.0.5", "38.05"},
    {"PointAfterExistingPoint", "340.0", ".", "340.0"},
    {"PointFirst", "", ".5", ".5"},
};

class SystemVoltageKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(SystemVoltageKeys, OnlyDigitsAndOnePointPass)
{
    test::EnsureApplication();
    const KeyCase& c = GetParam();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    dialog.Edit1()->setText(QString::fromUtf8(c.Start));
    // Puts the cursor behind the starting text without selecting it, so that the typed keys are
    // added and do not replace it.
    dialog.Edit1()->end(false);
    QTest::keyClicks(dialog.Edit1(), QString::fromUtf8(c.Typed));
    EXPECT_EQ(dialog.Edit1()->text(), QString::fromUtf8(c.Shows));
}

INSTANTIATE_TEST_SUITE_P(Dialog, SystemVoltageKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.Name); });

TEST(SystemPowerDialog, BackspaceAndEditingKeysStillWork)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    dialog.Edit1()->end(false);
    QTest::keyClick(dialog.Edit1(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.Edit1()->text(), "34");
    // Home moves the cursor before the 3 of "34", so Delete leaves "4". Keys that carry no
    // printable character have to pass the filter.
    QTest::keyClick(dialog.Edit1(), Qt::Key_Home);
    QTest::keyClick(dialog.Edit1(), Qt::Key_Delete);
    EXPECT_EQ(dialog.Edit1()->text(), "4");
    QTest::keyClick(dialog.Edit1(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.Edit1()->text(), "4") << "a typed control character is discarded too";
}

// A text typed into the box, and what the box shows and which warning appears once the focus has
// gone.
struct ExitCase {
    const char* Name;
    const char* Typed;
    const char* Shows;     // after the focus left the box
    const char* Warning;   // empty: none
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.Name; }

const ExitCase kExitCases[] = {
    {"Whole", "380", "380.0", ""},
    {"JustBelowTwoHundredShowsTwoHundred", "199.96", "200.0", ""},
    {"ShowsFourHundredFifty", "450.04", "450.0", ""},
    {"AboveFourHundredFiftyPointZero", "450.06", "340", "无穷大系统电压范围200-450"},
    {"TooLow", "150", "340", "无穷大系统电压范围200-450"},
    {"Empty", "", "", "无穷大系统电压必须是一个数"},
    {"OnlyAPoint", ".", ".", "无穷大系统电压必须是一个数"},
};

class SystemVoltageExit : public testing::TestWithParam<ExitCase> {};

TEST_P(SystemVoltageExit, LeavingTheBoxJudgesTheText)
{
    test::EnsureApplication();
    const ExitCase& c = GetParam();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    ShowWithFocusInBox(dialog);
    dialog.Edit1()->clear();
    QTest::keyClicks(dialog.Edit1(), QString::fromUtf8(c.Typed));

    // Has to be in place before the focus moves, because a warning would otherwise wait for a
    // click that never comes.
    test::MessageBoxAnswerer answers({QMessageBox::Ok});
    dialog.CancelButton()->setFocus(Qt::TabFocusReason);   // the focus leaves the box
    const std::string warning = c.Warning;
    (void)QTest::qWaitFor([&] { return answers.Seen().size() == (warning.empty() ? size_t{0} : size_t{1}); }, 2000);  // checked below
    QTest::qWait(20);   // a judgement that should not come has had its chance
    EXPECT_EQ(dialog.Edit1()->text(), QString::fromUtf8(c.Shows));
    // Checks the exact count, so a second warning for the same text fails as well as a missing
    // one.
    ASSERT_EQ(answers.Seen().size(), warning.empty() ? 0u : 1u);
    if (!warning.empty()) {
        EXPECT_EQ(answers.Seen()[0].Title, "告警信息");
        EXPECT_EQ(answers.Seen()[0].Text, QString::fromStdString(warning));
    }
    EXPECT_EQ(p->SystemVoltage.Magnitude, 340.0) << "leaving the box applies nothing";
}

INSTANTIATE_TEST_SUITE_P(Dialog, SystemVoltageExit, testing::ValuesIn(kExitCases),
                         [](const testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.Name); });

struct ApplyCase {
    const char* Name;
    const char* Typed;
    double Applied;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.Name; }

// The applied value is the rounded one: 412.34 becomes 412.3, and 199.96 is applied as 200.0. The
// upper limit of 450 itself is allowed.
const ApplyCase kApplyCases[] = {
    {"Whole", "380", 380.0},
    {"RoundedAsShown", "199.96", 200.0},
    {"Fraction", "412.34", 412.3},
    {"UpperEnd", "450", 450.0},
};

class SystemVoltageApply : public testing::TestWithParam<ApplyCase> {};

TEST_P(SystemVoltageApply, OkAppliesWhatTheScenarioCommandApplies)
{
    test::EnsureApplication();
    const ApplyCase& c = GetParam();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    ShowWithFocusInBox(dialog);
    dialog.Edit1()->clear();
    QTest::keyClicks(dialog.Edit1(), QString::fromUtf8(c.Typed));
    // No answer is prepared, because a valid entry must not raise a box.
    test::MessageBoxAnswerer answers;
    // A click takes the focus and is judged in one go, as a quick click is.
    dialog.OkButton()->setFocus(Qt::MouseFocusReason);
    // click() does not move the focus by itself, which is why the focus was set on the button
    // first. Together they give the order of a mouse click: the box loses the focus, then the
    // button acts.
    dialog.OkButton()->click();
    EXPECT_TRUE(answers.Seen().empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(p->SystemVoltage.Magnitude, c.Applied);
    EXPECT_EQ(p->SystemVoltage.Angle, 0.0);
    // With an angle of 0 the real part equals the magnitude and the imaginary part is 0. The two
    // forms of the voltage have to be kept in step.
    EXPECT_EQ(p->SystemVoltage.Re, p->SystemVoltage.Magnitude);
    EXPECT_EQ(p->SystemVoltage.Im, 0.0);

    auto byScript = StartedPlant();
    std::ostringstream out, err;
    ScenarioRunner r(*byScript, out, err);
    // The script gets the text as typed, for example 412.34 and not 412.3, so the command has to
    // round exactly as the dialog does for the results to match.
    std::istringstream script(std::string("system-voltage ") + c.Typed + "\n");
    ASSERT_EQ(r.Run(script, "voltage.scn"), 0) << err.str();
    EXPECT_EQ(p->SystemVoltage.Magnitude, byScript->SystemVoltage.Magnitude) << "bit for bit";
    EXPECT_EQ(p->SystemVoltage.Re, byScript->SystemVoltage.Re);
}

INSTANTIATE_TEST_SUITE_P(Dialog, SystemVoltageApply, testing::ValuesIn(kApplyCases),
                         [](const testing::TestParamInfo<ApplyCase>& i) { return std::string(i.param.Name); });

TEST(SystemPowerDialog, OkOnAnOutOfRangeEntryWarnsAndAppliesNothing)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    ShowWithFocusInBox(dialog);
    dialog.Edit1()->clear();
    QTest::keyClicks(dialog.Edit1(), "500");
    test::MessageBoxAnswerer answers({QMessageBox::Ok});
    dialog.OkButton()->setFocus(Qt::MouseFocusReason);
    dialog.OkButton()->click();
    // Both the loss of focus and the click could judge the text, yet only one warning may appear.
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].Text, "无穷大系统电压范围200-450");
    EXPECT_TRUE(dialog.isVisible()) << "the warning ends the click";
    EXPECT_EQ(dialog.Edit1()->text(), "340");
    EXPECT_EQ(p->SystemVoltage.Magnitude, 340.0);
    // Runs the event loop for a moment, so that a judgement still waiting in the queue would show
    // itself as a second warning.
    QTest::qWait(20);
    EXPECT_EQ(answers.Seen().size(), 1u) << "the text is judged once";

    dialog.OkButton()->click();   // now the box reads 340
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(p->SystemVoltage.Magnitude, 340.0);
}

TEST(SystemPowerDialog, EnterInTheBoxJudgesTheTextBeforeApplying)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    ShowWithFocusInBox(dialog);
    dialog.Edit1()->clear();
    QTest::keyClicks(dialog.Edit1(), "500");
    {
        test::MessageBoxAnswerer answers({QMessageBox::Ok});
        // Return presses the default button while the focus stays in the box. No focus event comes
        // to judge the text, so the confirmation has to do it.
        QTest::keyClick(dialog.Edit1(), Qt::Key_Return);   // the default button, the focus stays in the box
        ASSERT_EQ(answers.Seen().size(), 1u) << "out of range even without leaving the box";
        EXPECT_EQ(answers.Seen()[0].Text, "无穷大系统电压范围200-450");
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(p->SystemVoltage.Magnitude, 340.0);

    // The warning box may have taken the focus away, so it is set again before typing.
    dialog.Edit1()->setFocus(Qt::OtherFocusReason);
    dialog.Edit1()->clear();
    QTest::keyClicks(dialog.Edit1(), "401.26");
    test::MessageBoxAnswerer none;
    QTest::keyClick(dialog.Edit1(), Qt::Key_Return);
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_FALSE(dialog.isVisible());
    // 401.26 was never rounded by leaving the box, but it still has to be applied as 401.3.
    EXPECT_DOUBLE_EQ(p->SystemVoltage.Magnitude, 401.3) << "applied as it shows";
}

TEST(SystemPowerDialog, OkOnAnEmptyBoxReportsAndStays)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    // Set before the dialog is made and different from the usual 340, so the check at the end
    // would notice a fallback to 340 as well as a wrong write.
    p->SystemVoltage.Magnitude = 400.0;
    TSyetemPower dialog(*p);
    dialog.show();
    dialog.Edit1()->clear();   // the focus never was in the box: nothing pending
    test::MessageBoxAnswerer answers({QMessageBox::Ok});
    dialog.OkButton()->click();
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].Text, "无穷大系统电压必须是一个数");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(p->SystemVoltage.Magnitude, 400.0);
}

TEST(SystemPowerDialog, CancelKeepsTheVoltageAndTheText)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    ShowWithFocusInBox(dialog);
    dialog.Edit1()->clear();
    QTest::keyClicks(dialog.Edit1(), "400");
    test::MessageBoxAnswerer answers;
    // Moving to the cancel button is also leaving the box, so the text is judged and becomes
    // "400.0". As it lies in the range no warning comes, and the plant keeps its 340.
    dialog.CancelButton()->setFocus(Qt::MouseFocusReason);
    dialog.CancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(answers.Seen().empty());
    EXPECT_EQ(p->SystemVoltage.Magnitude, 340.0);
    // The same dialog object is shown again. Hiding it does not reset the box to the plant's
    // voltage.
    dialog.show();
    EXPECT_EQ(dialog.Edit1()->text(), "400.0") << "the edited text stays for the next opening";

    // The close icon is a cancel too.
    dialog.Edit1()->setText("420");
    // The box holds a valid 420 at this point, so an unchanged plant shows that closing does not
    // count as confirming.
    dialog.close();
    EXPECT_EQ(p->SystemVoltage.Magnitude, 340.0);
}

TEST(SystemPowerDialog, RendersItsText)
{
    test::EnsureApplication();
    auto p = StartedPlant();
    TSyetemPower dialog(*p);
    const QImage fresh = RenderSystemVoltageDialog(dialog);
    dialog.Edit1()->setText("415.5");
    const QImage edited = RenderSystemVoltageDialog(dialog);
    // The picture is measured in device pixels, so on a scaled display it is larger than 317 x 138
    // by the device pixel ratio.
    ASSERT_EQ(fresh.size(), QSize(317, 138) * fresh.devicePixelRatio());
    EXPECT_NE(fresh, edited) << "the picture shows the box's text";
    // This overload is given only the plant. Its picture has to equal the first one exactly, which
    // also shows that the edited text above did not reach the plant.
    EXPECT_EQ(RenderSystemVoltageDialog(*p), fresh) << "a new dialog reads 340";
}

}  // namespace
}  // namespace gl
