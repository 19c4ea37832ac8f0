/*
 * Follows wave records from text files to plotted points: lines are loaded as samples, the ticked
 * channels get bands on the chart, and each takes the next coloured slot, where a point is its
 * scaled sample plus the channel's baseline. WaveText writes the records and SampleOf computes the
 * same samples again for the expectations, so the two formulas must change together. The fixture
 * gives every test its own temporary folder and window, while the band layout is tested on a bare
 * state without a window. The later tests cover choosing, offering and picturing records.
 */
#include "ui/wave_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utime.h>
#include <vector>

#include "store/installation.h"
#include "qt_app.h"

namespace gl {
namespace {

// A wave file of `lines` lines; channel c of line n holds (c + 1) x 1000 +
// n % 1000, alternating in sign with the line, so each sample tells its
// channel and its point.
std::string WaveText(int lines)
{
    std::string text;
    for (int n = 1; n <= lines; ++n) {
        text += std::to_string(n) + ",";
        for (int c = 0; c < kWaveChannels; ++c) text += std::to_string(((n % 2) ? 1 : -1) * ((c + 1) * 1000 + n % 1000)) + ",";
        text += "\r\n";
    }
    return text;
}

int SampleOf(int channel, int point)   // point from 0
{
    const int n = point + 1;
    return ((n % 2) ? 1 : -1) * ((channel + 1) * 1000 + n % 1000);
}

class WaveWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        std::filesystem::create_directories(Folder());
        form_ = std::make_unique<TWaveDisp>(dir_.path());
    }
    void TearDown() override
    {
        // The list covers the whole process, so a box left open here could be counted by
        // Problems() in a later test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->close();
        QApplication::processEvents();
    }

    std::filesystem::path Folder() const { return WaveFolder(dir_.path().toStdString()); }
    QString Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path file = Folder() / name;
        // Binary mode keeps the line ends as written. The stream is a temporary, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return QString::fromStdString(file.string());
    }
    void Tick(std::initializer_list<int> channels)
    {
        // Only boxes that differ are clicked, one at a time in channel order, so the window passes
        // through the selections in between. From the six voltages to {4, 6}, it unticks 0, 1, 2,
        // 3 and 5 and then ticks 6.
        for (int c = 0; c < kWaveChannels; ++c) {
            const bool want = std::find(channels.begin(), channels.end(), c) != channels.end();
            if (form_->Box(c).isChecked() != want) form_->Box(c).click();
        }
    }
    int Problems() const
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) ++n;
        return n;
    }

    // Declared before the window, so the folder is removed only after the window is destroyed.
    QTemporaryDir dir_;
    std::unique_ptr<TWaveDisp> form_;
};

TEST_F(WaveWindow, StartsWithSixVoltagesTickedOnFixedAxes)
{
    EXPECT_EQ(form_->windowTitle(), "同期波形");
    EXPECT_EQ(form_->size(), QSize(TWaveDisp::kClientWidth, TWaveDisp::kClientHeight));
    const char* const names[kWaveChannels] = {"机端UA", "机端UB", "机端UC", "系统侧UA", "系统侧UB", "系统侧UC", "IA", "IB", "IC"};
    for (int c = 0; c < kWaveChannels; ++c) {
        EXPECT_EQ(form_->Box(c).text(), names[c]);
        EXPECT_EQ(form_->Box(c).isChecked(), c < 6) << c;
        EXPECT_EQ(form_->Box(c).font().pixelSize(), 13);
    }
    QChart* chart = form_->ChartView().chart();
    // There is a series for every channel from the start, even though only six boxes are ticked.
    ASSERT_EQ(chart->series().size(), kWaveChannels);
    const auto x = chart->axes(Qt::Horizontal);
    const auto y = chart->axes(Qt::Vertical);
    ASSERT_EQ(x.size(), 1);
    ASSERT_EQ(y.size(), 1);
    EXPECT_EQ(static_cast<QValueAxis*>(x[0])->min(), 0);
    EXPECT_EQ(static_cast<QValueAxis*>(x[0])->max(), 3600);
    EXPECT_EQ(static_cast<QValueAxis*>(y[0])->min(), -500);
    EXPECT_EQ(static_cast<QValueAxis*>(y[0])->max(), 500);
    EXPECT_EQ(form_->ContextMenu().actions().size(), 2);
    EXPECT_EQ(form_->OpenAction().text(), "打开");
    EXPECT_EQ(form_->ClearAction().text(), "清除");
    EXPECT_EQ(form_->Panel().contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(form_->ChartView().contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST(WaveBands, TickedChannelsShareTheChartInEqualBands)
{
    // With n channels ticked, the half height is 1000 / n / 2 in whole numbers and baseline k,
    // from 0, is 500 - (2k + 1) x half height. Six give 166 and 83, so the baselines start at 500
    // - 83 = 417 and step down by 166. The rounding leaves 4 units unused at the bottom.
    const struct {
        std::vector<int> Ticked;
        int HalfHeight;
        std::vector<int> Baselines;   // of the ticked channels in order
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, 83, {417, 251, 85, -81, -247, -413}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 55, {445, 335, 225, 115, 5, -105, -215, -325, -435}},
        {{8}, 500, {0}},
        {{2, 6}, 250, {250, -250}},
    };
    for (const auto& c : cases) {
        WaveDisplayState s;
        bool ticked[kWaveChannels] = {};
        for (int ch : c.Ticked) ticked[ch] = true;
        LayoutWaveBands(s, ticked);
        EXPECT_EQ(s.BandHalfHeight, c.HalfHeight);
        // A sample of 32767 reaches exactly the edge of its band.
        EXPECT_DOUBLE_EQ(s.WaveScale, c.HalfHeight / 32767.0);
        std::size_t k = 0;
        for (int ch = 0; ch < kWaveChannels; ++ch) {
            EXPECT_EQ(s.ChannelSelected[ch], ticked[ch]);
            if (ticked[ch]) {
                EXPECT_EQ(s.Baseline[ch], c.Baselines[k++]) << ch;
            }
        }
    }
    // Seven: 1000 / 7 = 142 and 142 / 2 = 71, both whole.
    WaveDisplayState s;
    // Channels 3 and 5 are skipped, so channel 8 takes the seventh band, whose baseline lies 13
    // half heights below the top: 500 - 923 = -423.
    bool seven[kWaveChannels] = {true, true, true, false, true, false, true, true, true};
    LayoutWaveBands(s, seven);
    EXPECT_EQ(s.BandHalfHeight, 71);
    EXPECT_EQ(s.Baseline[0], 429);
    EXPECT_EQ(s.Baseline[8], 500 - 13 * 71);

    // Untick all: baselines 0, the half height kept; a channel unticked
    // keeps its baseline.
    bool one[kWaveChannels] = {true};
    // The same state is passed on deliberately, as the kept values can only come from the calls
    // before. One ticked channel makes the half height 500, which the call with none ticked then
    // keeps.
    LayoutWaveBands(s, one);
    EXPECT_EQ(s.Baseline[8], 500 - 13 * 71) << "not ticked: kept";
    bool none[kWaveChannels] = {};
    LayoutWaveBands(s, none);
    EXPECT_EQ(s.BandHalfHeight, 500);
    for (int b : s.Baseline) EXPECT_EQ(b, 0);
    // Scaled samples are cut toward zero, then lifted onto the baseline.
    EXPECT_EQ(WavePlotY(s, 0, -65), 0);
    // At half height 500, 65 scales to 0.99 and 66 to 1.007. Rounding down instead of cutting
    // would turn -65 into -1.
    EXPECT_EQ(WavePlotY(s, 0, -66), -1);
    EXPECT_EQ(WavePlotY(s, 0, 66), 1);
}

// The first ticked channel is drawn in slot 0 (yellow), the second in slot 1
// (lime), the third in slot 2 (red), then yellow again: by order of ticking
// in channel order, not by channel.
TEST_F(WaveWindow, SlotColoursFollowTheOrderOfTheTickedBoxes)
{
    const QColor colours[3] = {QColor(255, 255, 0), QColor(0, 255, 0), QColor(255, 0, 0)};   // yellow, lime, red
    const struct {
        std::initializer_list<int> Ticked;
        std::vector<const char*> Titles;
    } cases[] = {
        {{6, 4}, {"系统侧UB", "IA"}},
        {{8}, {"IC"}},
        {{1, 3, 5, 7}, {"机端UB", "系统侧UA", "系统侧UC", "IB"}},
    };
    // Opened once; each selection below is plotted from this same record.
    ASSERT_TRUE(form_->OpenWaveFile(Write("r.txt", WaveText(3600))));
    for (const auto& c : cases) {
        Tick(c.Ticked);
        EXPECT_EQ(form_->State().ActiveSeriesCount, static_cast<int>(c.Titles.size()));
        for (int slot = 0; slot < kWaveChannels; ++slot) {
            QLineSeries& s = form_->Series(slot);
            // The colour belongs to the slot and is checked on hidden slots as well.
            EXPECT_EQ(s.pen().color(), colours[slot % 3]) << slot;
            const bool active = slot < static_cast<int>(c.Titles.size());
            EXPECT_EQ(s.isVisible(), active) << slot;
            if (!active) continue;
            EXPECT_EQ(s.name(), c.Titles[static_cast<std::size_t>(slot)]);
            // The slot plots its channel's samples in that channel's band.
            const int channel = form_->State().SeriesChannel[slot];
            ASSERT_EQ(s.count(), kWavePlotPoints);
            // Point 0 is positive and the other three are negative, so cutting toward zero is
            // checked on both sides.
            for (int i : {0, 1, 1799, 3599}) {
                // The cut comes before the baseline is added. With four ticked, channel 1 has
                // baseline 375 and its point 1 is -2002, scaled to -7.64: cutting first gives 368,
                // cutting the sum would give 367.
                const int y = static_cast<int>(std::trunc(SampleOf(channel, i) * form_->State().WaveScale)) +
                              form_->State().Baseline[channel];
                EXPECT_EQ(s.at(i), QPointF(i, y)) << slot << " " << i;
            }
        }
    }
}

TEST_F(WaveWindow, ChangingTheSelectionPlotsTheOpenRecordAtOnce)
{
    Tick({0, 1});   // nothing open: nothing plotted
    for (int slot = 0; slot < kWaveChannels; ++slot) EXPECT_EQ(form_->Series(slot).count(), 0);
    ASSERT_TRUE(form_->OpenWaveFile(Write("r.txt", WaveText(3600))));
    EXPECT_EQ(form_->Series(1).count(), kWavePlotPoints);
    Tick({0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(form_->State().BandHalfHeight, 55);
    for (int slot = 0; slot < kWaveChannels; ++slot) EXPECT_EQ(form_->Series(slot).count(), kWavePlotPoints) << slot;
    // With all boxes ticked, slot and channel numbers agree. The sample 9001 scales to 15.1, so
    // the point lies at 15 - 435 = -420.
    EXPECT_EQ(form_->Series(8).at(0).y(), std::trunc(SampleOf(8, 0) * 55 / 32767.0) - 435);

    // Clearing every box clears the chart.
    Tick({});
    for (int slot = 0; slot < kWaveChannels; ++slot) {
        EXPECT_EQ(form_->Series(slot).count(), 0);
        EXPECT_FALSE(form_->Series(slot).isVisible());
    }
    // "清除" closes the record: a later selection plots nothing.
    Tick({0});
    // Unticking every box left the record open, so a single tick brings the plot back without
    // loading again.
    EXPECT_EQ(form_->Series(0).count(), kWavePlotPoints);
    form_->ClearAction().trigger();
    EXPECT_EQ(form_->Series(0).count(), 0);
    EXPECT_TRUE(form_->OpenRecord().isEmpty());
    Tick({0, 1});
    EXPECT_EQ(form_->Series(0).count(), 0);
}

TEST_F(WaveWindow, ShortFilesAreIgnoredLongOnesLoadTheirFirst4000Lines)
{
    const QString first = Write("first.txt", WaveText(3600));
    ASSERT_TRUE(form_->OpenWaveFile(first));
    // One line under the limit: 199 lines are refused, while the 200 further down load.
    EXPECT_FALSE(form_->OpenWaveFile(Write("short.txt", WaveText(199))));
    EXPECT_EQ(form_->OpenRecord(), first) << "a 199-line file changes nothing";
    EXPECT_EQ(form_->Samples().Count, 3600);
    EXPECT_EQ(Problems(), 0) << "and says nothing";

    ASSERT_TRUE(form_->OpenWaveFile(Write("long.txt", WaveText(5000))));
    EXPECT_EQ(form_->Samples().Count, 4000);
    EXPECT_EQ(form_->Samples().Samples[2][3999], SampleOf(2, 3999));
    EXPECT_EQ(form_->Series(0).count(), kWavePlotPoints);
    EXPECT_EQ(form_->Series(0).at(3999).y(),
              std::trunc(SampleOf(0, 3999) * 83 / 32767.0) + 417);

    // 200 lines load; the points beyond them plot on the baseline.
    ASSERT_TRUE(form_->OpenWaveFile(Write("just.txt", WaveText(200))));
    EXPECT_EQ(form_->Samples().Count, 200);
    // Point 200 is the first without a line. The longer record before it had 1201 there, which
    // would plot at 420, so 417 also shows that no old sample is left behind.
    EXPECT_EQ(form_->Series(0).at(200).y(), 417);

    // A file that is not a record is reported; the record open stays.
    std::string bad = WaveText(300);
    bad.replace(bad.find("\r\n3,") + 4, 1, "x");
    const QString malformed = Write("bad.txt", bad);
    EXPECT_FALSE(form_->OpenWaveFile(malformed));
    EXPECT_EQ(Problems(), 1);
    EXPECT_TRUE(form_->OpenRecord().endsWith("just.txt"));
    EXPECT_FALSE(form_->OpenWaveFile(dir_.filePath("none.txt")));
}

TEST_F(WaveWindow, RecordsAreListedNewestFirst)
{
    // The numbers in the names have no leading zeros, so they must be compared as numbers: as
    // text, hour 9 would sort after hour 10 and month 4 after month 12. The name ending in _2
    // counts as newer than the same time without it, and the .cfg file is not listed.
    Write("2021-4-16-9-5-3.txt", WaveText(200));
    Write("2021-4-16-9-5-3_2.txt", WaveText(200));
    Write("2021-4-16-10-0-0.txt", WaveText(200));
    Write("2021-12-1-0-0-0.txt", WaveText(200));
    Write("2021-4-16-9-5-3.cfg", "not a text record");
    const QString named = Write("copied.txt", WaveText(200));
    // A file without a record's name counts by its modification time.
    const std::time_t june = 1623700000;   // 2021-06-14
    // Sets both access and modification time. Mid June falls between the April and December
    // records, far enough from both that the time zone cannot change the order.
    const utimbuf times{june, june};
    ASSERT_EQ(::utime(named.toLocal8Bit().constData(), &times), 0);

    QStringList order;
    for (const WaveRecordEntry& e : ListWaveRecords(form_->WaveFolder())) order << QFileInfo(e.Path).fileName();
    EXPECT_EQ(order, (QStringList{"2021-12-1-0-0-0.txt", "copied.txt", "2021-4-16-10-0-0.txt", "2021-4-16-9-5-3_2.txt",
                                  "2021-4-16-9-5-3.txt"}));

    // The picker lists them so, with the offered record chosen.
    const QString offered = QString::fromStdString((Folder() / "2021-4-16-10-0-0.txt").string());
    WaveRecordPicker picker(form_->WaveFolder(), offered);
    ASSERT_EQ(picker.List().count(), 5);
    EXPECT_TRUE(picker.List().item(0)->text().startsWith("2021-12-1-0-0-0.txt"));
    EXPECT_EQ(picker.List().currentRow(), 2);
}

TEST_F(WaveWindow, OpenStartsInTheWaveFolderAndOpensTheChosenRecord)
{
    Write("2021-4-16-9-5-3.txt", WaveText(300));
    Write("2021-4-16-9-5-4.txt", WaveText(400));
    // Must be queued before the action is triggered, because the picker holds up trigger() until
    // it closes. The timer then fires inside the picker's own event loop.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<WaveRecordPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->List().currentRow(), 0);
        emit picker->List().itemActivated(picker->List().currentItem());
    });
    form_->OpenAction().trigger();
    EXPECT_TRUE(form_->OpenRecord().endsWith("2021-4-16-9-5-4.txt")) << form_->OpenRecord().toStdString();
    EXPECT_EQ(form_->Samples().Count, 400);
    form_->ClearRecord();
    Write("2021-4-16-9-5-5.txt", WaveText(150));   // the newest, but too short to open
    // The 150-line record is passed over and the next older one is opened. The record was cleared
    // before, so the path checked below comes from this call.
    ASSERT_TRUE(form_->OpenNewestRecord());
    EXPECT_TRUE(form_->OpenRecord().endsWith("2021-4-16-9-5-4.txt"));

    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    form_->OpenAction().trigger();
    EXPECT_TRUE(form_->OpenRecord().endsWith("2021-4-16-9-5-4.txt")) << "a cancelled choice changes nothing";
}

TEST_F(WaveWindow, TheRecordJustWrittenIsOfferedAndShownOnRequest)
{
    EXPECT_TRUE(form_->OfferedRecord().isEmpty());
    EXPECT_FALSE(form_->OpenOfferedRecord());
    const QString path = Write("2021-4-16-9-5-3.txt", WaveText(3600));
    form_->OfferRecord(path);
    form_->show();
    // A button counts as visible only when its window is shown too, so the window must be up
    // before the offer is checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EXPECT_TRUE(form_->OfferButton().isVisible());
    EXPECT_TRUE(form_->OpenRecord().isEmpty()) << "offered, not opened";
    form_->OfferButton().click();
    EXPECT_EQ(form_->OpenRecord(), path);
    EXPECT_FALSE(form_->OfferButton().isVisible());
    EXPECT_EQ(form_->Series(0).count(), kWavePlotPoints);
}

TEST_F(WaveWindow, SnapshotShowsThePlot)
{
    ASSERT_TRUE(form_->OpenWaveFile(Write("r.txt", WaveText(3600))));
    const QImage image = form_->Snapshot();
    EXPECT_FALSE(form_->isVisible());
    // The picture is measured in device pixels, hence the factor on a scaled display.
    ASSERT_EQ(image.size(), form_->size() * image.devicePixelRatio());
    // Yellow, lime and red pixels of the plotted series are in the picture.
    int yellow = 0, lime = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only exact matches count, so pixels blended at the edge of a line are left out. The
            // six ticked channels use each colour twice.
            yellow += p == qRgb(255, 255, 0);
            lime += p == qRgb(0, 255, 0);
            red += p == qRgb(255, 0, 0);
        }
    EXPECT_GT(yellow, 1000);
    EXPECT_GT(lime, 1000);
    EXPECT_GT(red, 1000);
}

}  // namespace
}  // namespace gl
