#pragma once
// What the device windows' tests share: one set of generated pictures, a
// started plant with a window over it, touches on the glass by button id,
// and a script line run over the window's plant.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "scenario/scenario_runner.h"
#include "sim/factory_settings.h"
#include "sim/screen_actions.h"
#include "sim/simulation.h"
#include "ui/artwork.h"
#include "ui/artwork_screens.h"
#include "ui/keypad_dialog.h"
#include "ui/screen_engine.h"
#include "qt_app.h"

namespace gl::test {

// One set of generated pictures for every window test of the process.
inline const QString& ArtworkRoot()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        EnsureApplication();
        auto p = std::make_unique<Plant>();
        QString error;
        return WriteArtwork(DrawScreenArtwork(LaboratoryArtworkScreens(*p)), dir.path(), &error);
    }();
    EXPECT_TRUE(written);
    static const QString path = dir.path();
    return path;
}

// A plant as the program starts it (factory settings) and Form over it,
// shown offscreen.
template <class Form>
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        p_ = std::make_unique<Plant>();
        ApplyFactorySettings(*p_);
        StartUp(*p_);
        form_ = std::make_unique<Form>(*p_, ArtworkRoot());
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    DeviceScreen& Screen() { return form_->Screen(); }

    const BUTTONDATA& Button(int id)
    {
        for (const GRAPHICGROUP& g : Screen().Tables().Pages)
            for (const BUTTONDATA& b : g.Buttons)
                if (b.Id == id) return b;
        ADD_FAILURE() << "no button " << id;
        static BUTTONDATA none;
        return none;
    }
    // The button's page, found in the tables.
    int PageOf(int id)
    {
        for (std::size_t n = 0; n < Screen().Tables().Pages.size(); ++n)
            for (const BUTTONDATA& b : Screen().Tables().Pages[n].Buttons)
                if (b.Id == id) return static_cast<int>(n);
        return -1;
    }
    // Where a touch hits the button: the middle of its part on the glass.
    QPoint Inside(int id)
    {
        const BUTTONDATA& b = Button(id);
        const int bottom = std::min(b.Top + b.Height, DeviceScreen::kHeight);
        return {b.Left + b.Width / 2, (b.Top + bottom) / 2};
    }
    void Press(QPoint at) { QTest::mousePress(&Screen(), Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(&Screen(), Qt::LeftButton, {}, at); }
    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    // Shows page n as the device would after its menu keys.
    void ShowPage(Device d, int n)
    {
        ShownPage(*p_, d) = n;
        form_->RefreshScreen();
        ASSERT_EQ(Screen().CurrentPage(), n);
    }
    QColor CanvasAt(int x, int y) { return Screen().Canvas().pixelColor(x, y); }
    // A click on a field's label, as the mouse gives it.
    static void ClickLabel(QLabel* l) { QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3)); }

    // Runs script lines over the window's plant; the exit code.
    int RunScript(const std::string& script)
    {
        std::ostringstream out, err;
        ScenarioRunner r(*p_, out, err);
        std::istringstream in(script);
        const int code = r.Run(in, "t.scn");
        EXPECT_EQ(code, kScenarioOk) << err.str();
        return code;
    }

    std::unique_ptr<Plant> p_;
    std::unique_ptr<Form> form_;
};

// A keypad answer for a value field: the keys typed on a real pad, in order
// ("-" the sign key, "." the point), then "确定".
inline std::function<std::optional<double>(const VALUEDATA&)> TypedOnThePad(const std::string& keys)
{
    return [keys](const VALUEDATA&) -> std::optional<double> {
        TInputForm pad;
        pad.show();
        for (char c : keys) {
            if (c == '-')
                pad.Press(KeypadKey::Sign);
            else if (c == '.')
                pad.Press(KeypadKey::Point);
            else
                pad.Press(DigitKey(c - '0'));
        }
        pad.Press(KeypadKey::Ok);
        if (!pad.Accepted()) return std::nullopt;
        return pad.Result();
    };
}

}  // namespace gl::test
