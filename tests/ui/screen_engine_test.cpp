#include "ui/screen_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "screen/screen_rules.h"
#include "ui/keypad_dialog.h"
#include "qt_app.h"

namespace gl {
namespace {

// The quantities a small two-page test screen shows.
struct Model {
    double A = 1.25;
    double B = 42.9;
    double C = 7.0;
    int Mode = 1;
    int Code = 0;
    bool Flag = false;
    bool Lamp = true;
    std::string Alarm = "正常";
    DATETIME Clock;
    int Page = 0;           // the page the device shows
    int Cursors[3] = {};    // click counters of the choice fields, by tag
};

ScreenTables MakeTables(Model& m)
{
    ScreenTables t;
    t.Caption = "测试装置";
    t.Pages.resize(2);
    GRAPHICGROUP& p0 = t.Pages[0];
    p0.Background = "图形/page0.bmp";
    VALUEDATA a;
    a.FontName = "楷体";
    a.FontSize = 22;
    a.Top = 100;
    a.Left = 300;
    a.Decimals = 1;
    a.Tag = 0;
    a.Editable = true;
    a.Bound = &m.A;
    VALUEDATA b = a;
    b.Top = 150;
    b.Decimals = 0;
    b.Tag = 1;
    b.Editable = false;
    b.Bound = &m.B;
    p0.Values = {a, b};
    COMBOBOXDATA mode;
    mode.Items = {"停止", "启动"};
    mode.ItemCount = 2;
    mode.FontName = "微软雅黑";
    mode.FontSize = 18;
    mode.Top = 100;
    mode.Left = 100;
    mode.Tag = 0;
    mode.Clickable = true;
    mode.Bound = &m.Mode;
    COMBOBOXDATA code = mode;
    code.Items = {" ", "低频", "过压", "PT断线"};
    code.ItemCount = 4;
    code.Top = 200;
    code.Tag = 1;
    code.Clickable = false;
    code.Bound = &m.Code;
    p0.Choices = {mode, code};
    IMAGEDATA plate;
    plate.OnPicture = "图形/on.bmp";
    plate.OffPicture = "图形/off.bmp";
    plate.Caption = "压板";
    plate.Top = 300;
    plate.Left = 100;
    plate.Width = plate.Height = 40;
    plate.Tag = 0;
    plate.Clickable = true;
    plate.Bound = &m.Flag;
    IMAGEDATA lamp = plate;
    lamp.OnPicture = "图形/缺失的灯.bmp";  // not on disk
    lamp.Caption = "灯";
    lamp.Left = 200;
    lamp.Tag = 1;
    lamp.Clickable = false;
    lamp.Bound = &m.Lamp;
    p0.Images = {plate, lamp};
    STRINGDATA alarm;
    alarm.FontName = "楷体";
    alarm.FontSize = 22;
    alarm.Top = 434;
    alarm.Left = 2;
    alarm.Tag = 0;
    alarm.Bound = &m.Alarm;
    p0.Strings = {alarm};
    p0.HasClock = true;
    p0.Date.FontName = p0.Time.FontName = "楷体";
    p0.Date.FontSize = p0.Time.FontSize = 16;
    p0.Date.Top = p0.Time.Top = 451;
    p0.Date.Left = 575;
    p0.Time.Left = 695;
    BUTTONDATA act;
    act.Top = 300;
    act.Left = 600;
    act.Height = 45;
    act.Width = 150;
    act.Id = 10;
    BUTTONDATA next = act;
    next.Top = 360;
    next.Id = 11;
    p0.Buttons = {act, next};

    GRAPHICGROUP& p1 = t.Pages[1];
    p1.Background = "图形/没有这张图.bmp";  // a page whose background is missing
    VALUEDATA c = a;
    c.Tag = 2;
    c.Bound = &m.C;
    c.Decimals = 2;
    p1.Values = {c};
    COMBOBOXDATA again = mode;
    again.Tag = 2;
    p1.Choices = {again};
    BUTTONDATA back = act;
    back.Top = 0;
    back.Left = 699;
    back.Height = 39;
    back.Width = 100;
    back.Id = 12;
    p1.Buttons = {back};
    return t;
}

QImage Solid(QColor c, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

class ScreenEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        ASSERT_TRUE(root_.isValid());
        QDir(root_.path()).mkpath(QStringLiteral("图形"));
        ASSERT_TRUE(Solid(QColor(30, 30, 60), 800, 480).save(root_.filePath(QStringLiteral("图形/page0.bmp")), "BMP"));
        QImage on = Solid(QColor(255, 0, 0), 40, 40);
        on.setPixelColor(0, 39, QColor(1, 2, 3));
        ASSERT_TRUE(on.save(root_.filePath(QStringLiteral("图形/on.bmp")), "BMP"));
        QImage off = Solid(QColor(0, 0, 255), 40, 40);
        off.setPixelColor(0, 39, QColor(1, 2, 3));  // lower-left pixel: the transparent colour
        ASSERT_TRUE(off.save(root_.filePath(QStringLiteral("图形/off.bmp")), "BMP"));
        m_.Clock.DateText = "2021/4/16";
        m_.Clock.TimeText = "9:5:7";

        ScreenHooks h;
        h.ButtonAction = [this](int id) {
            log_.push_back("down " + std::to_string(id) + (screen_->ScreenEnabled() ? " enabled" : " disabled"));
            if (id == 11) m_.Page = 1;
            if (id == 12) m_.Page = 0;
        };
        h.ReleaseAction = [this](int id) { log_.push_back("up " + std::to_string(id)); };
        h.ReleaseAll = [this] { log_.push_back("all"); };
        // The test's device takes its field actions by the screen rules, on
        // tables of its own, as a device does.
        h.Page = &m_.Page;
        h.EditValue = [this](int tag, double v) {
            log_.push_back("edit " + std::to_string(tag));
            EditValueOnScreen(model_, m_.Page, tag, v);
        };
        h.ClickChoice = [this](int tag) { ClickChoiceOnScreen(model_, m_.Page, tag, m_.Cursors); };
        h.ClickPicture = [this](int tag) { TogglePictureOnScreen(model_, m_.Page, tag); };
        h.Clock = &m_.Clock;
        screen_ = std::make_unique<DeviceScreen>(MakeTables(m_), std::move(h), root_.path());
        screen_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
    }

    QString Text(QLabel* l) { return l ? l->text() : QStringLiteral("<none>"); }
    QPoint Centre(QLabel* l) { return l->geometry().center(); }

    QTemporaryDir root_;
    Model m_;
    ScreenTables model_ = MakeTables(m_);
    std::vector<std::string> log_;
    std::unique_ptr<DeviceScreen> screen_;
};

TEST_F(ScreenEngine, BuildShowsLiveValuesWhateverWasShownBefore)
{
    EXPECT_EQ(screen_->CurrentPage(), 0);
    EXPECT_EQ(Text(screen_->ValueLabel(0)), "1.3");   // 1.25, one decimal
    EXPECT_EQ(Text(screen_->ValueLabel(1)), "42");    // integer part
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "启动");
    EXPECT_EQ(Text(screen_->ChoiceLabel(1)), " ");
    EXPECT_EQ(Text(screen_->StringLabel(0)), "正常");
    EXPECT_EQ(Text(screen_->DateLabel()), "2021/4/16");
    EXPECT_EQ(Text(screen_->TimeLabel()), "9:5:7");
    EXPECT_EQ(screen_->ValueLabel(0)->pos(), QPoint(300, 100));
    EXPECT_EQ(screen_->ValueLabel(0)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The plate shows its off picture; the lamp's picture is missing and the
    // page is built without it.
    ASSERT_NE(screen_->PictureLabel(0), nullptr);
    EXPECT_EQ(screen_->PictureLabel(0)->pixmap().toImage().pixelColor(20, 20), QColor(0, 0, 255));
    EXPECT_EQ(screen_->PictureLabel(0)->toolTip(), "压板");
    EXPECT_EQ(screen_->PictureLabel(0)->geometry(), QRect(100, 300, 40, 40));
    ASSERT_NE(screen_->PictureLabel(1), nullptr);
    EXPECT_TRUE(screen_->PictureLabel(1)->pixmap().isNull());
    EXPECT_EQ(screen_->Canvas().pixelColor(400, 10), QColor(30, 30, 60));
}

TEST_F(ScreenEngine, RefreshTouchesOnlyWhatChanged)
{
    screen_->RefreshScreen();  // settles every Shown
    QLabel* labels[] = {screen_->ValueLabel(0), screen_->ValueLabel(1), screen_->ChoiceLabel(0),
                        screen_->ChoiceLabel(1), screen_->StringLabel(0)};
    for (QLabel* l : labels) l->setText(QStringLiteral("#"));
    const auto touches = screen_->TouchCount();
    screen_->RefreshScreen();
    for (QLabel* l : labels) EXPECT_EQ(l->text(), "#");
    EXPECT_EQ(screen_->TouchCount(), touches);

    m_.B = -17.8;
    m_.Alarm = "PT断线";
    m_.Clock.TimeText = "9:5:8";
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ValueLabel(0)), "#");
    EXPECT_EQ(Text(screen_->ValueLabel(1)), "-17");
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "#");
    EXPECT_EQ(Text(screen_->StringLabel(0)), "PT断线");
    EXPECT_EQ(Text(screen_->TimeLabel()), "9:5:8");
    EXPECT_EQ(screen_->TouchCount(), touches + 3);
}

// What a label shows is what the refresh compares with: a value that goes
// back to where it was before the page was built, or before a click, is
// shown again at the next refresh instead of staying wrong on the glass.
TEST_F(ScreenEngine, AValueChangedBackBeforeTheRefreshIsShownAgain)
{
    // Built on page 0 with B = 42.9, then B back to 0 before any refresh.
    m_.B = 0.0;
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ValueLabel(1)), "0");
    m_.B = 42.9;
    m_.Page = 1;
    screen_->RefreshScreen();
    m_.Page = 0;
    screen_->RefreshScreen();
    ASSERT_EQ(Text(screen_->ValueLabel(1)), "42");
    m_.B = 0.0;
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ValueLabel(1)), "0") << "the value shown at the build";

    QTest::mouseClick(screen_->PictureLabel(0), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(m_.Flag);
    m_.Flag = false;  // flipped back before the refresh
    screen_->RefreshScreen();
    EXPECT_EQ(screen_->PictureLabel(0)->pixmap().toImage().pixelColor(20, 20), QColor(0, 0, 255));

    QTest::mouseClick(screen_->ChoiceLabel(0), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(m_.Mode, 0);
    m_.Mode = 1;
    screen_->RefreshScreen();
    m_.Mode = 0;
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "停止");
}

TEST_F(ScreenEngine, OutOfRangeChoiceWaitsUntilBackInRange)
{
    m_.Code = 5;
    screen_->RebuildPage();
    EXPECT_EQ(Text(screen_->ChoiceLabel(1)), " ");
    screen_->ChoiceLabel(1)->setText(QStringLiteral("#"));
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ChoiceLabel(1)), "#");
    EXPECT_EQ(screen_->Tables().Pages[0].Choices[1].Shown, 0);
    m_.Code = 3;
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ChoiceLabel(1)), "PT断线");
    EXPECT_EQ(screen_->Tables().Pages[0].Choices[1].Shown, 3);
}

TEST_F(ScreenEngine, FieldOfAnotherPageIsShownWhenItsPageIsBuilt)
{
    m_.C = 3.14159;
    screen_->RefreshScreen();
    EXPECT_EQ(screen_->Tables().Pages[1].Values[0].Shown, 0.0) << "not on the current page";
    // The page-1 choice shares page 0's bound quantity but not its label.
    EXPECT_EQ(screen_->Tables().Pages[0].Choices[0].Shown, 1);
    EXPECT_EQ(screen_->Tables().Pages[1].Choices[0].Shown, 0) << "not on the current page";
    QTest::mouseClick(screen_.get(), Qt::LeftButton, {}, QPoint(700, 380));  // id 11 asks for page 1
    ASSERT_EQ(screen_->CurrentPage(), 1);
    EXPECT_EQ(Text(screen_->ValueLabel(2)), "3.14");
    EXPECT_EQ(screen_->ValueLabel(0), nullptr);
    EXPECT_EQ(screen_->DateLabel(), nullptr);
    EXPECT_EQ(screen_->TimeLabel(), nullptr);
    EXPECT_EQ(Text(screen_->ChoiceLabel(2)), "启动");
    screen_->RefreshScreen();
    EXPECT_EQ(screen_->Tables().Pages[1].Values[0].Shown, 3.14159);
    EXPECT_EQ(screen_->Tables().Pages[1].Choices[0].Shown, 1);
    // A page without its background is drawn on bare glass.
    EXPECT_FALSE(screen_->Canvas().isNull());
    EXPECT_EQ(screen_->Canvas().size(), QSize(800, 480));
}

TEST_F(ScreenEngine, ButtonsActWithTheScreenDisabledAndReleaseEndsWithReleaseAll)
{
    QTest::mousePress(screen_.get(), Qt::LeftButton, {}, QPoint(601, 301));
    QTest::mouseRelease(screen_.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(screen_.get(), Qt::LeftButton, {}, QPoint(600, 320));  // on the left edge
    QTest::mouseRelease(screen_.get(), Qt::LeftButton, {}, QPoint(700, 320));
    const std::vector<std::string> expected = {"down 10 disabled", "all", "up 10", "all"};
    EXPECT_EQ(log_, expected);
    EXPECT_TRUE(screen_->ScreenEnabled());
}

TEST_F(ScreenEngine, RefreshWaitsWhileTheScreenIsDisabled)
{
    screen_->RefreshScreen();
    m_.B = 1.0;
    screen_->SetScreenEnabled(false);
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ValueLabel(1)), "42");
    screen_->SetScreenEnabled(true);
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ValueLabel(1)), "1");

    // A page switch ends with the screen enabled, whatever it was before.
    screen_->SetScreenEnabled(false);
    m_.Page = 1;
    screen_->FollowPage();
    EXPECT_EQ(screen_->CurrentPage(), 1);
    EXPECT_TRUE(screen_->ScreenEnabled());
    m_.C = 2.5;
    screen_->RefreshScreen();
    EXPECT_EQ(Text(screen_->ValueLabel(2)), "2.50");
}

TEST_F(ScreenEngine, ChoiceClickStepsFromTheItemShown)
{
    QLabel* mode = screen_->ChoiceLabel(0);
    ASSERT_EQ(Text(mode), "启动");
    QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_.Mode, 0) << "the first click changes the field";
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "停止");
    QTest::mouseClick(screen_->ChoiceLabel(0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_.Mode, 1);
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "启动");
    // Set elsewhere and shown by the refresh: the next click starts from it.
    m_.Mode = 0;
    screen_->RefreshScreen();
    QTest::mouseClick(screen_->ChoiceLabel(0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_.Mode, 1);
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "启动");
    // A field that is not clickable ignores clicks.
    QTest::mouseClick(screen_->ChoiceLabel(1), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_.Code, 0);
    // Neither is a right-button click a click.
    QTest::mouseClick(screen_->ChoiceLabel(0), Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_.Mode, 1);
    EXPECT_EQ(Text(screen_->ChoiceLabel(0)), "启动");
}

TEST_F(ScreenEngine, PictureClickTogglesFlagAndPicture)
{
    QTest::mouseClick(screen_->PictureLabel(0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(m_.Flag);
    EXPECT_EQ(screen_->PictureLabel(0)->pixmap().toImage().pixelColor(20, 20), QColor(255, 0, 0));
    QTest::mouseClick(screen_->PictureLabel(0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(m_.Flag);
    // The off picture's lower-left colour is see-through.
    const QImage off = screen_->PictureLabel(0)->pixmap().toImage();
    EXPECT_EQ(off.pixelColor(0, 39).alpha(), 0);
    EXPECT_EQ(off.pixelColor(20, 20).alpha(), 255);
    // The lamp is not clickable.
    QTest::mouseClick(screen_->PictureLabel(1), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(m_.Lamp);
}

// Drives a real keypad the way an operator would and answers with its result.
std::optional<double> TypeOnKeypad(const std::vector<KeypadKey>& keys)
{
    TInputForm pad;
    pad.show();
    for (KeypadKey k : keys) QTest::mouseClick(pad.Key(k), Qt::LeftButton);
    EXPECT_FALSE(pad.isVisible());
    if (!pad.Accepted()) return std::nullopt;
    return pad.Result();
}

TEST_F(ScreenEngine, ValueClickStoresTheConfirmedNumber)
{
    screen_->SetAskNumber([](const VALUEDATA&) {
        return TypeOnKeypad({KeypadKey::Digit1, KeypadKey::Digit2, KeypadKey::Point, KeypadKey::Digit5,
                             KeypadKey::Sign, KeypadKey::Ok});
    });
    QTest::mouseClick(screen_->ValueLabel(0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_DOUBLE_EQ(m_.A, -12.5);
    EXPECT_EQ(Text(screen_->ValueLabel(0)), "-12.5");

    screen_->SetAskNumber([](const VALUEDATA&) {
        return TypeOnKeypad({KeypadKey::Digit9, KeypadKey::Digit9, KeypadKey::Cancel});
    });
    QTest::mouseClick(screen_->ValueLabel(0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_DOUBLE_EQ(m_.A, -12.5);
    EXPECT_EQ(Text(screen_->ValueLabel(0)), "-12.5");

    // A display-only field does not open the keypad.
    bool asked = false;
    screen_->SetAskNumber([&asked](const VALUEDATA&) {
        asked = true;
        return std::optional<double>(1.0);
    });
    QTest::mouseClick(screen_->ValueLabel(1), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(asked);
    EXPECT_DOUBLE_EQ(m_.B, 42.9);
}

TEST_F(ScreenEngine, ModalKeypadLetsTimersRunAndItsNumberLands)
{
    // The value click's own keypad, shown modally: timers keep firing behind
    // it, and the keys typed into it are stored when it is confirmed.
    int ticks = 0;
    QTimer simulation;
    QObject::connect(&simulation, &QTimer::timeout, [&ticks] { ++ticks; });
    simulation.start(5);
    int typed = 0;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto* pad = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
        if (!pad || ticks < 10) return;
        const KeypadKey keys[] = {KeypadKey::Digit7, KeypadKey::Point, KeypadKey::Digit2, KeypadKey::Ok};
        pad->Press(keys[typed++]);
        if (typed == 4) typist.stop();
    });
    typist.start(10);
    // Whatever happens, the keypad does not stay open.
    QTimer::singleShot(5000, [] {
        if (auto* pad = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) pad->reject();
    });
    screen_->ClickValue(0);
    EXPECT_EQ(typed, 4);
    EXPECT_GE(ticks, 10);
    EXPECT_DOUBLE_EQ(m_.A, 7.2);
    EXPECT_EQ(Text(screen_->ValueLabel(0)), "7.2");
}

// The number goes to the device with the field's tag; the device decides.
// Here the page went away while the keypad was open, so the field is out of
// the device's reach and the label that is gone is not touched.
TEST_F(ScreenEngine, EditFinishedAfterThePageChangedGoesToTheDevice)
{
    screen_->SetAskNumber([this](const VALUEDATA&) {
        m_.Page = 1;
        screen_->FollowPage();
        return std::optional<double>(8.0);
    });
    screen_->ClickValue(0);
    EXPECT_EQ(log_, std::vector<std::string>{"edit 0"});
    EXPECT_DOUBLE_EQ(m_.A, 1.25);
    EXPECT_EQ(screen_->CurrentPage(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_.Page = 0;
    screen_->FollowPage();
    EXPECT_EQ(Text(screen_->ValueLabel(0)), "1.3");
}

// The device's page has one record, the model's: the screen is built on it
// and follows it, whoever changed it.
TEST_F(ScreenEngine, FollowsTheDevicesPageAtEveryRefresh)
{
    m_.Page = 1;  // e.g. a script's button press
    EXPECT_EQ(screen_->CurrentPage(), 0) << "until the next refresh";
    screen_->RefreshScreen();
    EXPECT_EQ(screen_->CurrentPage(), 1);
    EXPECT_NE(screen_->ValueLabel(2), nullptr);
    EXPECT_EQ(screen_->ValueLabel(0), nullptr);

    // A page the tables do not have is not followed.
    m_.Page = 7;
    screen_->RefreshScreen();
    EXPECT_EQ(screen_->CurrentPage(), 1);
    EXPECT_NE(screen_->ValueLabel(2), nullptr);
}

TEST(ScreenEngineCreation, BuildsThePageTheDeviceShows)
{
    test::EnsureApplication();
    Model m;
    m.Page = 1;
    ScreenHooks h;
    h.Page = &m.Page;
    DeviceScreen screen(MakeTables(m), std::move(h), QStringLiteral("/nonexistent"));
    EXPECT_EQ(screen.CurrentPage(), 1);
    EXPECT_NE(screen.ValueLabel(2), nullptr);
    EXPECT_EQ(m.Page, 1);

    // Without the device's field actions a click edits nothing, and no
    // keypad opens.
    bool asked = false;
    screen.SetAskNumber([&asked](const VALUEDATA&) {
        asked = true;
        return std::optional<double>(9.0);
    });
    screen.ClickValue(0);
    screen.ClickChoice(0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(m.C, 7.0);
    EXPECT_EQ(m.Mode, 1);
}

// The device's own drawing runs after the fields are brought up to date, and
// before the clock labels (governor needle) or after them (synchroscope).
TEST(ScreenRefreshOrder, ExtraDrawingBeforeOrAfterTheClock)
{
    test::EnsureApplication();
    for (bool beforeClock : {true, false}) {
        Model m;
        m.Clock.TimeText = "9:5:7";
        QString valueSeen, choiceSeen, timeSeen;
        ScreenHooks h;
        h.Clock = &m.Clock;
        h.ExtraDrawingBeforeClock = beforeClock;
        h.ExtraDrawing = [&](DeviceScreen& s) {
            valueSeen = s.ValueLabel(1)->text();
            choiceSeen = s.ChoiceLabel(1)->text();
            timeSeen = s.TimeLabel()->text();
        };
        DeviceScreen screen(MakeTables(m), std::move(h), QStringLiteral("/nonexistent"));
        m.B = 7.0;
        m.Code = 2;
        m.Clock.TimeText = "9:5:8";
        screen.RefreshScreen();
        EXPECT_EQ(valueSeen, "7") << beforeClock;
        EXPECT_EQ(choiceSeen, "过压") << beforeClock;
        EXPECT_EQ(timeSeen, beforeClock ? "9:5:7" : "9:5:8");
        EXPECT_EQ(screen.TimeLabel()->text(), "9:5:8");
    }
}

}  // namespace
}  // namespace gl
