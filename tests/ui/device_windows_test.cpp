// What holds on all four device windows alike, run over each: every item a
// choice field can show fits its field whole, a number too long for its
// field is cut to the field (and shown whole in its tooltip), and the
// numbers the laboratory's quantities reach fit.

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>

#include "device_param_ui.h"
#include "ui/artwork.h"
#include "window_test_support.h"

namespace gl {
namespace {

class DeviceWindows : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        p_ = std::make_unique<Plant>();
        ApplyFactorySettings(*p_);
        StartUp(*p_);
        form_ = test::MakeDeviceWindow(*p_, GetParam(), test::ArtworkRoot());
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    DeviceScreen& Screen() { return form_->Screen(); }
    void Show(int page)
    {
        ShownPage(*p_, GetParam()) = page;
        Screen().RefreshScreen();
        ASSERT_EQ(Screen().CurrentPage(), page);
    }
    // The field's frame on the background, in screen pixels.
    static QRect Frame(const LiveText& t) { return t.Box.adjusted(-kFieldFramePadding, 0, kFieldFramePadding, 0); }

    std::unique_ptr<Plant> p_;
    std::unique_ptr<DeviceWindow> form_;
};

TEST_P(DeviceWindows, EveryChoiceItemFitsItsFieldWhole)
{
    int checked = 0;
    for (int n = 0; n < Screen().PageCount(); ++n) {
        Show(n);
        for (COMBOBOXDATA& c : Screen().Tables().Pages[static_cast<size_t>(n)].Choices) {
            for (int i = 0; i < ChoiceItemCount(c); ++i) {
                *c.Bound = i;
                Screen().RebuildPage();
                QLabel* l = Screen().ChoiceLabel(c.Tag);
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->text().toStdString(), c.Items[static_cast<size_t>(i)]) << c.Caption;
                EXPECT_TRUE(l->toolTip().isEmpty()) << c.Caption;
                EXPECT_TRUE(Frame(ChoiceLiveText(c)).contains(l->geometry())) << c.Caption;
                ++checked;
            }
            *c.Bound = 0;
        }
    }
    EXPECT_GT(checked, 0);
}

// The widest number the field is laid out for shows whole; a longer one is
// cut inside the frame, ending in "…", with the whole number in its tooltip.
TEST_P(DeviceWindows, ValuesTooLongForTheirFieldAreCutToIt)
{
    int checked = 0;
    for (int n = 0; n < Screen().PageCount(); ++n) {
        Show(n);
        for (VALUEDATA& v : Screen().Tables().Pages[static_cast<size_t>(n)].Values) {
            QLabel* l = Screen().ValueLabel(v.Tag);
            ASSERT_NE(l, nullptr);
            const QRect frame = Frame(ValueLiveText(v));
            const double widest = v.Decimals > 0 ? 888.8888 : 8888.0;
            *v.Bound = widest;
            Screen().RefreshScreen();
            EXPECT_EQ(l->text().toStdString(), ValueText(v, widest)) << v.Caption;
            *v.Bound = -999999999999.0;
            Screen().RefreshScreen();
            const QString whole = QString::fromStdString(ValueText(v, *v.Bound));
            EXPECT_NE(l->text(), whole) << v.Caption;
            EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << v.Caption;
            EXPECT_EQ(l->toolTip(), whole) << v.Caption;
            EXPECT_TRUE(frame.contains(l->geometry())) << v.Caption << ": the label runs over its frame";
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << v.Caption;
            *v.Bound = 1.0;
            Screen().RefreshScreen();
            EXPECT_TRUE(l->toolTip().isEmpty()) << v.Caption << ": a number that fits again has no tooltip";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceWindows, ::testing::ValuesIn(kScreenDevices),
                         [](const ::testing::TestParamInfo<Device>& i) { return std::string(DeviceName(i.param)); });

}  // namespace
}  // namespace gl
