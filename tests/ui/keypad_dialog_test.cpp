#include "ui/keypad_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
    EXPECT_EQ(pad.pos(), QPoint(698, 257)) << "its fixed place on the screen";
    EXPECT_EQ(pad.minimumSize(), pad.maximumSize());
    EXPECT_FALSE(pad.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                      Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(pad.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(pad.Display()->geometry(), QRect(8, 9, 193, 27));
    EXPECT_FALSE(pad.Display()->isEnabled());
    EXPECT_TRUE(pad.Display()->isReadOnly());
    EXPECT_EQ(pad.Display()->text(), "0");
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
    for (KeypadKey k : {KeypadKey::Digit3, KeypadKey::Sign, KeypadKey::Digit4, KeypadKey::Point, KeypadKey::Digit5})
        QTest::mouseClick(pad.Key(k), Qt::LeftButton);
    EXPECT_EQ(pad.Display()->text(), "-34.5");
    QTest::mouseClick(pad.Key(KeypadKey::Ok), Qt::LeftButton);
    EXPECT_FALSE(pad.isVisible());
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
    pad.close();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_FALSE(pad.Accepted());
    EXPECT_EQ(pad.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace gl
