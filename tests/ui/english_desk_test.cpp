// The operator desk and the record windows with the English translation
// installed: every text they show is English and fits its widget, the
// desk's titles keep clear of each other, and the desk shows the English
// pictures of an installation. In Chinese the desk is laid out as its tables
// say.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desk/layout.h"
#include "recorder/wave_recorder.h"
#include "scenario/scenario_runner.h"
#include "store/comtrade.h"
#include "store/data_records.h"
#include "store/installation.h"
#include "store/records_destination.h"
#include "store/records_settings.h"
#include "store/wave_file.h"
#include "ui/about_dialog.h"
#include "ui/artwork_desk.h"
#include "ui/desk_widgets.h"
#include "ui/fonts.h"
#include "ui/history_window.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/translations.h"
#include "ui/wave_window.h"
#include "english_reading.h"
#include "qt_app.h"

namespace gl {
namespace {

namespace fs = std::filesystem;
using test::HasCjk;
using test::Lines;

class EnglishDesk : public testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        const LanguageSetUp set =
            InstallLanguage(*QCoreApplication::instance(), UiLanguage::English, QStringLiteral(GENSETLAB_QM_FILE));
        ASSERT_TRUE(set.Ok) << set.Message.toStdString();
        p_ = std::make_unique<Plant>();
        PrepareScenarioPlant(*p_);
    }
    void TearDown() override { InstallLanguage(*QCoreApplication::instance(), UiLanguage::Chinese); }

    fs::path Root() const { return dir_.path().toStdString(); }
    InstallationSettings Installation() const
    {
        InstallationSettings s;
        s.DataRoot = Root();
        s.FaultControls = true;   // the fault controls and their marks shown too
        return s;
    }
    // A data record in the data root, and a wave record in its wave folder.
    void WriteRecords()
    {
        ASSERT_TRUE(AppendDataRecord(Root(), *p_, "2024-03-05 09:05:03.120").Ok);
        DATETIME clock;
        clock.Year = 2024;
        clock.Month = 3;
        clock.Day = 5;
        clock.Hour = 9;
        clock.Minute = 5;
        clock.Second = 3;
        WaveSamples samples;
        samples.Count = kWaveDisplayPoints;
        const WaveFileWrite w = SaveWaveFile(WaveFolder(Root()), clock, samples);
        ASSERT_TRUE(w.Ok) << w.Message;
        wavePath_ = QString::fromStdString(w.Path.string());
    }

    static test::Reading ReadShown(QWidget& w)
    {
        w.setAttribute(Qt::WA_DontShowOnScreen, true);
        w.show();
        QCoreApplication::sendPostedEvents();
        test::Reading r;
        test::Read(w, r);
        return r;
    }

    static std::string Folder(const TWaveDisp& wave) { return QDir::toNativeSeparators(wave.WaveFolder()).toStdString(); }

    QTemporaryDir dir_;
    std::unique_ptr<Plant> p_;
    QString wavePath_;
};

TEST_F(EnglishDesk, TheDeskReadsEnglishAndWhole)
{
    TMainForm form(*p_, Installation(), TMainForm::PlantSetup::AsItIs);
    form.SetLoggedIn(true);
    form.Timer3Timer();   // the status bar written as during a session
    test::Reading r = ReadShown(form);
    EXPECT_TRUE(r.Chinese.empty()) << "the desk still shows Chinese:" << Lines(r.Chinese);
    // The banner scrolls through its panel: it is read as it turns, below.
    std::erase_if(r.Cut, [](const std::string& c) { return c.rfind("QLabel StatusPanel2 ", 0) == 0; });
    EXPECT_TRUE(r.Cut.empty()) << "the desk cuts its English:" << Lines(r.Cut);

    // The default banner reads whole in its panel before it scrolls.
    const QString banner = form.StatusText(2).trimmed();
    EXPECT_FALSE(HasCjk(banner)) << banner.toStdString();
    QLabel* panel = form.statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    ASSERT_NE(panel, nullptr);
    QLabel whole(banner);   // the panel's frame and margin around the text
    whole.setFont(panel->font());
    whole.setFrameStyle(panel->frameStyle());
    EXPECT_LE(whole.sizeHint().width(), panel->width()) << banner.toStdString();

    // The fault controls carry English marks.
    for (const char* name : {"FaultEnable", "Broken"}) {
        EllipseControl* e = form.Ellipse(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(HasCjk(e->toolTip())) << name;
    }

    // Each meter's title over its meter, within half the way to the meters
    // beside it.
    for (int m = 0; m < kDeskMeterCount; ++m) {
        const QString title = UiText(DeskMeters()[static_cast<std::size_t>(m)].Caption);
        QLabel* caption = nullptr;
        for (int i = 0; i < kDeskCaptionCount; ++i)
            if (form.Caption(i)->text() == title) caption = form.Caption(i);
        ASSERT_NE(caption, nullptr) << title.toStdString();
        auto centre = [&form](int n) {
            return form.findChild<QWidget*>(QString::fromLatin1(DeskMeters()[static_cast<std::size_t>(n)].Name))
                ->geometry()
                .center()
                .x();
        };
        const int left = m > 0 ? (centre(m - 1) + centre(m)) / 2 : 0;
        const int right = m + 1 < kDeskMeterCount ? (centre(m) + centre(m + 1)) / 2 : form.Diagram()->width();
        EXPECT_GE(caption->x(), left) << title.toStdString();
        EXPECT_LE(caption->geometry().right(), right) << title.toStdString();
    }

    // No two texts of the diagram run into each other, at the size the desk
    // opens at and grown.
    for (const QSize grown : {QSize(0, 0), QSize(300, 120)}) {
        form.resize(form.size() + grown);
        QCoreApplication::sendPostedEvents();
        form.ShowPlantState();
        std::vector<QLabel*> labels;
        for (QLabel* l : form.Diagram()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->isVisible() && !l->text().isEmpty()) labels.push_back(l);
        for (std::size_t a = 0; a < labels.size(); ++a) {
            EXPECT_TRUE(form.Diagram()->rect().contains(labels[a]->geometry())) << labels[a]->text().toStdString();
            for (std::size_t b = a + 1; b < labels.size(); ++b)
                EXPECT_FALSE(labels[a]->geometry().intersects(labels[b]->geometry()))
                    << "'" << labels[a]->text().toStdString() << "' runs into '" << labels[b]->text().toStdString()
                    << "' grown by " << grown.width();
        }
    }
}

TEST_F(EnglishDesk, TheRecordWindowsReadEnglishAndWhole)
{
    WriteRecords();
    const QString root = QString::fromStdString(Root().string());

    THistoryF history(root);
    history.Filters().show();   // as a teacher sees it
    ASSERT_TRUE(history.ReadBack());
    const test::Reading h = ReadShown(history);
    EXPECT_TRUE(h.Chinese.empty()) << "history data still shows Chinese:" << Lines(h.Chinese);
    EXPECT_TRUE(h.Cut.empty()) << "history data cuts its English:" << Lines(h.Cut);
    for (int mode = 0; mode < 4; ++mode) EXPECT_FALSE(HasCjk(ExcitationRunModeText(mode).value_or(QString())));
    EXPECT_FALSE(HasCjk(GovernorRunModeText(0)) || HasCjk(GovernorRunModeText(1)));

    TWaveDisp wave(root);
    wave.OfferRecord(wavePath_);
    ASSERT_TRUE(wave.OpenNewestRecord());
    test::Reading w = ReadShown(wave);
    std::erase_if(w.Chinese, [&](const std::string& c) { return c.find(Folder(wave)) != std::string::npos; });
    EXPECT_TRUE(w.Chinese.empty()) << "the wave display still shows Chinese:" << Lines(w.Chinese);
    EXPECT_TRUE(w.Cut.empty()) << "the wave display cuts its English:" << Lines(w.Cut);

    WaveRecordPicker picker(wave.WaveFolder(), wavePath_);
    test::Reading p = ReadShown(picker);
    // The folder's name is the installation's, in every language.
    std::erase_if(p.Chinese, [&](const std::string& c) { return c.find(Folder(wave)) != std::string::npos; });
    EXPECT_TRUE(p.Chinese.empty()) << "the record picker still shows Chinese:" << Lines(p.Chinese);
    EXPECT_TRUE(p.Cut.empty()) << "the record picker cuts its English:" << Lines(p.Cut);

    // The records server's picker as a teacher sees it, filters shown.
    RecordsDestination destination(LoadRecordsSettings(Root()));
    ServerWaveRecordPicker server(destination, [] {
        RecordsViewer v;
        v.Everyone = true;
        return v;
    });
    ASSERT_FALSE(server.Filters().isHidden());
    const test::Reading s = ReadShown(server);
    EXPECT_TRUE(s.Chinese.empty()) << "the server's record picker still shows Chinese:" << Lines(s.Chinese);
    EXPECT_TRUE(s.Cut.empty()) << "the server's record picker cuts its English:" << Lines(s.Cut);
}

// The about box the desk opens names the installation's default caption
// whole.
TEST_F(EnglishDesk, TheAboutBoxNamesTheDefaultCaptionWhole)
{
    TAboutSoftware about(QString::fromUtf8(Installation().Caption));
    const test::Reading r = ReadShown(about);
    EXPECT_TRUE(r.Chinese.empty()) << Lines(r.Chinese);
    EXPECT_TRUE(r.Cut.empty()) << Lines(r.Cut);
}

// The channel names are the exported records' channel names too: the
// display shows them in English, the export keeps them as they are.
TEST_F(EnglishDesk, TheChannelNamesAreEnglishOnTheDisplayOnly)
{
    WaveSamples samples;
    samples.Count = kWaveDisplayPoints;
    const std::string config = FormatComtradeConfig(samples, DATETIME{}, ComtradeIdentity{});
    for (const char* name : {"机端UA", "系统侧UC", "IC"}) EXPECT_NE(config.find(name), std::string::npos) << name;
    TWaveDisp wave(QString::fromStdString(Root().string()));
    for (int c = 0; c < kWaveChannels; ++c) {
        EXPECT_FALSE(HasCjk(wave.Box(c).text())) << c;
        EXPECT_FALSE(wave.Box(c).text().isEmpty()) << c;
    }
}

// A picture of the desk: a plain colour, to know it again.
void WritePicture(const fs::path& file, QColor colour)
{
    fs::create_directories(file.parent_path());
    QImage image(270, 170, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
}

TEST_F(EnglishDesk, TheDeskShowsTheInstallationsPicturesOfItsLanguage)
{
    const std::string cabinet = DevicePictures()[0].File;   // "图形/…"
    const fs::path chinese = Root() / fs::u8path(cabinet);
    const fs::path english = Root() / "图形" / "en" / fs::u8path(cabinet).filename();
    WritePicture(chinese, Qt::red);
    {
        // A lab's Chinese picture never shows in English.
        TMainForm form(*p_, Installation(), TMainForm::PlantSetup::AsItIs);
        EXPECT_NE(form.Picture(0)->Picture().pixelColor(5, 5), QColor(Qt::red));
    }
    WritePicture(english, Qt::blue);
    {
        TMainForm form(*p_, Installation(), TMainForm::PlantSetup::AsItIs);
        EXPECT_EQ(form.Picture(0)->Picture().pixelColor(5, 5), QColor(Qt::blue));
    }
    InstallLanguage(*QCoreApplication::instance(), UiLanguage::Chinese);
    TMainForm form(*p_, Installation(), TMainForm::PlantSetup::AsItIs);
    EXPECT_EQ(form.Picture(0)->Picture().pixelColor(5, 5), QColor(Qt::red));
}

// In Chinese the titles stand where the desk's table puts them, at their
// size: only a translation too long for its room is fitted.
TEST(ChineseDesk, TheTitlesStandWhereTheTableSays)
{
    test::EnsureApplication();
    ASSERT_EQ(CurrentUiLanguage(), UiLanguage::Chinese);
    Plant p;
    PrepareScenarioPlant(p);
    QTemporaryDir dir;
    InstallationSettings s;
    s.DataRoot = dir.path().toStdString();
    TMainForm form(p, s, TMainForm::PlantSetup::AsItIs);
    const DeskPlacement at = LayoutPanel(DeskLayoutState{}, form.Labels());
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        const WORDSDATA& w = form.Labels().Words[static_cast<std::size_t>(i)];
        EXPECT_EQ(form.Caption(i)->text(), QString::fromStdString(w.Text));
        EXPECT_EQ(form.Caption(i)->pos(), QPoint(at.Captions[static_cast<std::size_t>(i)].Left,
                                                 at.Captions[static_cast<std::size_t>(i)].Top))
            << w.Text;
        EXPECT_EQ(form.Caption(i)->font().pixelSize(), DeviceFont(w.FontName, w.FontSize).pixelSize()) << w.Text;
    }
    for (const DeskToolItem& item : DeskToolbar()) {
        if (auto* b = form.findChild<QToolButton*>(QString::fromLatin1(item.Name))) {
            EXPECT_EQ(b->width(), item.Width) << item.Name;
        }
    }
}

}  // namespace
}  // namespace gl
