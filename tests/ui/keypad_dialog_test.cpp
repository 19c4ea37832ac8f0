/*
 * Checks the on-screen number pad: where its keys sit, how tapped and typed keys build the number,
 * and where the pad opens. The keys edit the text of the display, and confirming turns that text
 * into Result() and sets Accepted(); each way of cancelling leaves Accepted() false. Placement()
 * is a pure calculation from the window corner, the edited field, the pad size and the free screen
 * area, so it is tested with plain numbers. One more test checks that a real window feeds it the
 * right values.
 */
#include "ui/keypad_dialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "qt_app.h"

namespace gl {
namespace {

struct KeyPlace {
    KeypadKey Key;
    const char* Caption;
    QRect Geometry;
};

TEST(Keypad, KeysSitAtTheirPlaces)
{
    test::EnsureApplication();
    TInputForm pad;
    EXPECT_EQ(pad.windowTitle(), "数据输入");
    EXPECT_TRUE(pad.isModal());
    // No owner and no field: the corner is taken as (0, 0), and the free area of the screen may
    // still shift the result.
    EXPECT_EQ(pad.pos(), TInputForm::Placement({0, 0}, {}, {232, 258}, pad.screen()->availableGeometry()))
        << "without a window to edit for, its design place on the screen";
    // Equal limits mean the user cannot resize the pad, so the fixed key positions stay right.
    EXPECT_EQ(pad.minimumSize(), pad.maximumSize());
    EXPECT_FALSE(pad.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                      Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(pad.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(pad.Display()->geometry(), QRect(8, 9, 193, 27));
    // Disabled and read-only, so the display takes no typing of its own and the number changes
    // through the pad's keys alone.
    EXPECT_FALSE(pad.Display()->isEnabled());
    EXPECT_TRUE(pad.Display()->isReadOnly());
    EXPECT_EQ(pad.Display()->text(), "0");
    // The columns start 49 apart while the keys are 50 wide, so neighbours share one pixel of
    // border. The clear key spans two rows: 48 + 81 = 129, one pixel into the cancel key at 128.
    const KeyPlace keys[] = {
        {KeypadKey::Digit1, "1", {8, 48, 50, 40}},     {KeypadKey::Digit2, "2", {57, 48, 50, 40}},
        {KeypadKey::Digit3, "3", {106, 48, 50, 40}},   {KeypadKey::Digit4, "4", {8, 88, 50, 40}},
        {KeypadKey::Digit5, "5", {57, 88, 50, 40}},    {KeypadKey::Digit6, "6", {106, 88, 50, 40}},
        {KeypadKey::Digit7, "7", {8, 128, 50, 40}},    {KeypadKey::Digit8, "8", {57, 128, 50, 40}},
        {KeypadKey::Digit9, "9", {106, 128, 50, 40}},  {KeypadKey::Sign, "+/-", {8, 168, 50, 40}},
        {KeypadKey::Digit0, "0", {57, 168, 50, 40}},   {KeypadKey::Point, ".", {106, 168, 50, 40}},
        {KeypadKey::Clear, "清除", {155, 48, 50, 81}}, {KeypadKey::Cancel, "取消", {155, 128, 50, 40}},
        {KeypadKey::Ok, "确定", {155, 168, 50, 40}},
    };
    for (const KeyPlace& k : keys) {
        QPushButton* b = pad.Key(k.Key);
        ASSERT_NE(b, nullptr) << k.Caption;
        EXPECT_EQ(b->text(), QString::fromUtf8(k.Caption));
        EXPECT_EQ(b->geometry(), k.Geometry) << k.Caption;
        EXPECT_EQ(b->font().pixelSize(), 19);
        EXPECT_TRUE(pad.rect().contains(b->geometry())) << k.Caption;
    }
}

TEST(Keypad, TappedKeysShowAndConfirm)
{
    test::EnsureApplication();
    TInputForm pad;
    pad.show();
    // The sign key works on the whole number at any moment: 3, then -3, -34, -34. and -34.5.
    for (KeypadKey k : {KeypadKey::Digit3, KeypadKey::Sign, KeypadKey::Digit4, KeypadKey::Point, KeypadKey::Digit5})
        QTest::mouseClick(pad.Key(k), Qt::LeftButton);
    EXPECT_EQ(pad.Display()->text(), "-34.5");
    QTest::mouseClick(pad.Key(KeypadKey::Ok), Qt::LeftButton);
    EXPECT_FALSE(pad.isVisible());
    // The pad's own flag and the dialog result are both checked, since callers can ask either.
    EXPECT_TRUE(pad.Accepted());
    EXPECT_DOUBLE_EQ(pad.Result(), -34.5);
    EXPECT_EQ(pad.result(), QDialog::Accepted);
}

TEST(Keypad, ClosingByTheTitleBarIsACancel)
{
    test::EnsureApplication();
    TInputForm pad;
    pad.show();
    QTest::mouseClick(pad.Key(KeypadKey::Digit9), Qt::LeftButton);
    // The same path as the close button of the title bar. The 9 already typed must not count as an
    // answer.
    pad.close();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_FALSE(pad.Accepted());
    EXPECT_EQ(pad.result(), QDialog::Rejected);
}

// Where the pad opens, for a window at owner: its design place from the
// window's corner, beside the edited field when that would cover it, and on
// the screen's free area.
struct PlaceCase {
    const char* Name;
    QPoint Owner;
    // In screen coordinates, like the owner corner. A default rectangle is invalid and stands for
    // no field; for Available it stands for no known screen.
    QRect Field;
    QRect Available;
    QPoint Expected;
};
// Lets failure messages show the case name instead of raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

class KeypadPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KeypadPlacement, OpensBesideTheWindowAndOffTheField)
{
    const PlaceCase& c = GetParam();
    const QSize pad(232, 258);
    const QPoint at = TInputForm::Placement(c.Owner, c.Field, pad, c.Available);
    EXPECT_EQ(at, c.Expected);
    // These two checks state the rule apart from the expected point, so a wrongly worked out case
    // would also be noticed.
    if (c.Field.isValid()) {
        EXPECT_FALSE(QRect(at, pad).intersects(c.Field)) << "the pad covers the field it edits";
    }
    if (c.Available.isValid()) {
        EXPECT_TRUE(c.Available.contains(QRect(at, pad)));
    }
}

const QRect kDesk(0, 0, 1920, 1080);

// The design place is the corner plus (698, 257): (100, 50) gives (798, 307). A covered field
// moves the pad 8 pixels past its right edge, 647 + 95 + 8 = 750. With the field at 1747 that
// would be 1850, and 1850 + 232 passes 1920, so it goes left: 1747 - 232 - 8 = 1507. Without a
// field it is pushed back to 1920 - 232 = 1688 and 1080 - 258 = 822.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeypadPlacement,
    ::testing::Values(
        PlaceCase{"DesignPlaceFromTheWindowsCorner", {100, 50}, {}, kDesk, {798, 307}},
        PlaceCase{"AFieldElsewhereLeavesTheDesignPlace", {100, 50}, {643 + 100, 129 + 50, 80, 29}, kDesk, {798, 307}},
        // 手动Td of the regulator (left 647, top 273, about 95 wide): the pad goes to its right.
        PlaceCase{"MovedRightOfACoveredField", {0, 0}, {647, 297, 95, 29}, kDesk, {750, 257}},
        // Near the right edge of the screen there is room on the field's left only.
        PlaceCase{"LeftOfTheFieldWhenTheRightIsFull", {1100, 0}, {1747, 297, 95, 29}, kDesk, {1507, 257}},
        PlaceCase{"KeptOnTheScreen", {1800, 900}, {}, kDesk, {1688, 822}},
        PlaceCase{"NoScreenKnownKeepsTheDesignPlace", {1800, 900}, {}, {}, {2498, 1157}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.Name); });

TEST(Keypad, OpensFromItsWindowAndNamesTheField)
{
    test::EnsureApplication();
    QWidget window;
    window.setFixedSize(804, 484);
    window.move(40, 30);
    window.show();
    // The frame around the window is known once it is on screen, and the corner used below is that
    // of the frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TInputForm pad(&window);
    EXPECT_EQ(pad.windowTitle(), "数据输入");
    const QRect available = window.screen()->availableGeometry();
    const QPoint corner = window.frameGeometry().topLeft();
    // Before EditFor() there is no field to avoid, so this is the design place, kept on the
    // screen.
    EXPECT_EQ(pad.pos(), TInputForm::Placement(corner, {}, {232, 258}, available));
    const QRect field(corner + QPoint(647, 273), QSize(95, 29));
    // The field lies where the design place would cover it, so the call has to move the pad as
    // well as extend its title.
    pad.EditFor(QStringLiteral("手动Td"), field);
    EXPECT_EQ(pad.windowTitle(), "数据输入：手动Td");
    EXPECT_FALSE(pad.frameGeometry().intersects(field));
}

// The keyboard types as the keys do: digits, ".", "-" for the sign key,
// Backspace to take the last key back, Enter to confirm, Escape to cancel.
struct TypedCase {
    const char* Name;
    std::vector<int> Keys;   // Qt key codes
    QString Display;
    // Kept apart from Accepted, because a pad that is still open and one that was cancelled both
    // report not accepted.
    bool Closed;
    bool Accepted;
    double Result;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.Name; }

class KeypadKeyboard : public ::testing::TestWithParam<TypedCase> {};

TEST_P(KeypadKeyboard, TypesLikeTheKeys)
{
    test::EnsureApplication();
    const TypedCase& c = GetParam();
    TInputForm pad;
    pad.show();
    // Keys are sent to the pad itself, not to a button, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    for (int k : c.Keys) QTest::keyClick(&pad, static_cast<Qt::Key>(k));
    EXPECT_EQ(pad.Display()->text(), c.Display);
    EXPECT_EQ(!pad.isVisible(), c.Closed);
    EXPECT_EQ(pad.Accepted(), c.Accepted);
    // Stays 0 until the number is confirmed, even when the display shows -34 or 8.
    EXPECT_DOUBLE_EQ(pad.Result(), c.Result);
}

// Return is the main keyboard's key and Enter the numeric pad's; both confirm. Backspace removes
// the point as one key, so 1, point, Backspace, 2 gives 12, and at 0 it changes nothing. Escape
// closes the pad with 8 still in the display and the result at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeypadKeyboard,
    ::testing::Values(
        TypedCase{"DigitsPointAndEnter", {Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_5, Qt::Key_Return}, "12.5",
                  true, true, 12.5},
        TypedCase{"NumericPadEnter", {Qt::Key_7, Qt::Key_Enter}, "7", true, true, 7.0},
        TypedCase{"MinusIsTheSignKey", {Qt::Key_3, Qt::Key_Minus, Qt::Key_4}, "-34", false, false, 0.0},
        TypedCase{"BackspaceTakesTheLastKeyBack", {Qt::Key_1, Qt::Key_Period, Qt::Key_Backspace, Qt::Key_2, Qt::Key_Return},
                  "12", true, true, 12.0},
        TypedCase{"BackspaceDownToZero", {Qt::Key_9, Qt::Key_Backspace, Qt::Key_Backspace}, "0", false, false, 0.0},
        TypedCase{"EscapeCancels", {Qt::Key_8, Qt::Key_Escape}, "8", true, false, 0.0},
        TypedCase{"OtherKeysDoNothing", {Qt::Key_A, Qt::Key_Plus, Qt::Key_6}, "6", false, false, 0.0}),
    [](const ::testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.Name); });

}  // namespace
}  // namespace gl
