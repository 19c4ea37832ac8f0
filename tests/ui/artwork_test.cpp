/*
 * Draws the laboratory screens' bitmaps once for the whole suite and holds them against the tables
 * they were drawn from. The fixture turns a plant into screens and the screens into named images,
 * which the tests look up by the names in the page tables. To tell what a face or a number adds to
 * a background, the tests draw the same page again without it and compare pixel by pixel. Layout
 * checks work on the computed rectangles instead of on pixels. The two tests at the end need no
 * fixture: one checks which file names are accepted, the other writes bitmaps to a temporary
 * folder and reads them back.
 */
#include "ui/artwork.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "core/plant_state.h"
#include "ui/artwork_screens.h"
#include "ui/fonts.h"
#include "governor/screen_tables.h"
#include "screen/screen_rules.h"
#include "qt_app.h"

namespace gl {
namespace {

// The plant, screens and images are static, so the drawing is done once and shared by the tests,
// which only read them. A test that changed one of them would change the input of those that run
// after it.
class Artwork : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt needs its application object before fonts can be measured or drawn, so this comes
        // before the screens are built.
        test::EnsureApplication();
        plant_ = new Plant;
        screens_ = new std::vector<ArtworkScreen>(LaboratoryArtworkScreens(*plant_));
        files_ = new std::vector<ArtworkFile>(DrawScreenArtwork(*screens_));
    }
    static void TearDownTestSuite()
    {
        // Deleted in the reverse order of building: the screens were made from a reference to the
        // plant, so the plant goes last.
        delete files_;
        delete screens_;
        delete plant_;
    }
    static const QImage* File(const std::string& name)
    {
        // The names must match exactly, separators included. The pointer leads into the shared
        // vector and stays good until the suite is torn down; a name that was not drawn gives
        // null.
        for (const ArtworkFile& f : *files_)
            if (f.Name == name) return &f.Image;
        return nullptr;
    }

    static Plant* plant_;
    static std::vector<ArtworkScreen>* screens_;
    static std::vector<ArtworkFile>* files_;
};

Plant* Artwork::plant_ = nullptr;
std::vector<ArtworkScreen>* Artwork::screens_ = nullptr;
std::vector<ArtworkFile>* Artwork::files_ = nullptr;

TEST_F(Artwork, EveryNamedBitmapIsDrawnOnce)
{
    size_t pages = 0;
    for (const ArtworkScreen& s : *screens_) {
        pages += s.Tables.Pages.size();
        for (const GRAPHICGROUP& g : s.Tables.Pages) {
            const QImage* bg = File(g.Background);
            // An ASSERT, since the next line dereferences the pointer.
            ASSERT_NE(bg, nullptr) << g.Background;
            EXPECT_EQ(bg->size(), QSize(800, 480));
            for (const IMAGEDATA& im : g.Images) {
                EXPECT_NE(File(im.OnPicture), nullptr) << im.OnPicture;
                EXPECT_NE(File(im.OffPicture), nullptr) << im.OffPicture;
            }
        }
    }
    std::set<std::string> names;
    // insert() reports false in its second member when the name is already in the set, so a bitmap
    // drawn twice is named here.
    for (const ArtworkFile& f : *files_) EXPECT_TRUE(names.insert(f.Name).second) << f.Name;
    // One background per page plus four pictures shared by all pages: three pages would make seven
    // files. A picture drawn again for each page, or two pages sharing a background, breaks the
    // sum.
    EXPECT_EQ(files_->size(), pages + 4) << "backgrounds plus plate and lamp on and off";
    EXPECT_GE(screens_->size(), 1u);
}

TEST_F(Artwork, ButtonFacesLieUnderTheirHitRectangles)
{
    for (const ArtworkScreen& s : *screens_) {
        for (size_t i = 0; i < s.Tables.Pages.size(); ++i) {
            const GRAPHICGROUP& g = s.Tables.Pages[i];
            // The same glass without any button, field or decoration.
            GRAPHICGROUP bare;
            bare.Title = " ";
            const QImage glass = DrawBackground(bare);
            const QImage& bg = *File(g.Background);
            for (const BUTTONDATA& b : g.Buttons) {
                // Clipped to the glass so that a button reaching past the edge is sampled only
                // where the bitmap has pixels.
                const QRect r = QRect(b.Left, b.Top, b.Width, b.Height).intersected(QRect(0, 0, 800, 480));
                // Three pixels in from the middle of each side and eight in from two opposite
                // corners. With Left 100 and Width 80, right() is 179, so the side samples lie at
                // x 103 and 176; a face drawn five pixels too far right leaves the one at 103 on
                // bare glass.
                const QPoint samples[] = {{r.left() + 3, r.center().y()},  {r.right() - 3, r.center().y()},
                                          {r.center().x(), r.top() + 3},   {r.center().x(), r.bottom() - 3},
                                          {r.left() + 8, r.top() + 8},     {r.right() - 8, r.bottom() - 8}};
                for (const QPoint& q : samples)
                    EXPECT_NE(bg.pixelColor(q), glass.pixelColor(q))
                        << g.Background << " button " << b.Text << " at " << q.x() << "," << q.y();
            }
        }
    }
}

TEST_F(Artwork, EveryFacePixelIsWhereAClickHitsItsButton)
{
    for (const ArtworkScreen& s : *screens_) {
        for (size_t i = 0; i < s.Tables.Pages.size(); ++i) {
            const GRAPHICGROUP& g = s.Tables.Pages[i];
            // A screen may come without a decoration function; its pages are then redrawn with an
            // empty decoration.
            const PageDecoration d = s.Decoration ? s.Decoration(static_cast<int>(i)) : PageDecoration{};
            const QImage& withFaces = *File(g.Background);
            // The last argument leaves out the button faces. Tables and decoration are the same as
            // for the stored bitmap, so a differing pixel belongs to a face.
            const QImage withoutFaces = DrawBackground(g, d, false);
            // The loops below use one image's bounds to read both.
            ASSERT_EQ(withFaces.size(), withoutFaces.size());
            // What the faces add to the page lies where a click acts, never
            // on a button's edge where it misses.
            int outside = 0;
            for (int y = 0; y < withFaces.height(); ++y)
                for (int x = 0; x < withFaces.width(); ++x)
                    if (withFaces.pixel(x, y) != withoutFaces.pixel(x, y) && HitTest(g, x, y) == -1) {
                        // Each stray pixel is counted, but only the first three are listed, so a
                        // shifted face doesn't flood the log.
                        if (outside++ < 3) ADD_FAILURE() << g.Background << ": face pixel at " << x << "," << y;
                    }
            EXPECT_EQ(outside, 0) << g.Background;
            // And each face fills its rectangle out to the edges.
            for (const BUTTONDATA& b : g.Buttons) {
                // Leaves out the first column and the first row but keeps the last ones: Left 100
                // and Width 80 cover x 100 to 179, and inner covers 101 to 179.
                const QRect inner = QRect(b.Left + 1, b.Top + 1, b.Width - 1, b.Height - 1).intersected(QRect(0, 0, 800, 480));
                int covered = 0;
                for (int y = inner.top(); y <= inner.bottom(); ++y)
                    for (int x = inner.left(); x <= inner.right(); ++x)
                        covered += withFaces.pixel(x, y) != withoutFaces.pixel(x, y);
                // Up to about five percent may match the page beneath by chance of colour. An
                // inner area of 79 by 29 has 2291 pixels, and integer division asks for 2176 of
                // them.
                EXPECT_GE(covered, inner.width() * inner.height() * 95 / 100) << g.Background << " " << b.Text;
                // These points lie on the outermost rows and columns of inner, where the share
                // above would still let a missing edge line through.
                const QPoint sides[] = {{inner.left(), inner.center().y()}, {inner.right(), inner.center().y()},
                                        {inner.center().x(), inner.top()}, {inner.center().x(), inner.bottom()}};
                for (const QPoint& q : sides)
                    EXPECT_NE(withFaces.pixel(q), withoutFaces.pixel(q))
                        << g.Background << " " << b.Text << " at " << q.x() << "," << q.y();
            }
        }
    }
}

TEST_F(Artwork, CaptionsStandBesideTheirLiveTextWithoutCoveringAny)
{
    for (const ArtworkScreen& s : *screens_) {
        for (size_t i = 0; i < s.Tables.Pages.size(); ++i) {
            const GRAPHICGROUP& g = s.Tables.Pages[i];
            const PageDecoration d = s.Decoration ? s.Decoration(static_cast<int>(i)) : PageDecoration{};
            const PageLayout L = LayoutPage(g, d.KeepOut);
            for (const PlacedCaption& c : L.Captions) {
                // Two rows at the top and bottom of the caption's box are not counted as ink, so
                // boxes of neighbouring lines may overlap slightly. A box over rows 100 to 119 is
                // tested as 102 to 117.
                const QRect ink = c.Rect.adjusted(0, 2, 0, -2);
                EXPECT_TRUE(QRect(0, 0, 800, 480).contains(c.Rect)) << g.Background << " " << c.Text.toStdString();
                for (const LiveText& f : L.Fields)
                    EXPECT_FALSE(ink.intersects(f.Box)) << g.Background << " " << c.Text.toStdString();
                for (const QRect& b : L.Buttons)
                    EXPECT_FALSE(ink.intersects(b)) << g.Background << " " << c.Text.toStdString();
            }
            // A caption on the left of its field shares the live text's
            // baseline; nearly every field finds room for its caption.
            size_t beside = 0;
            for (const PlacedCaption& c : L.Captions) {
                // A negative Field means the caption belongs to no live field. It has to be
                // skipped before the cast below, which would turn it into a huge index.
                if (c.Field < 0 || !c.BesideLeft) continue;
                ++beside;
                const LiveText& f = L.Fields[static_cast<size_t>(c.Field)];
                EXPECT_EQ(c.Baseline, f.Baseline) << c.Text.toStdString();
                // right() is the caption's last pixel column, so the strict comparison means the
                // two boxes share no column.
                EXPECT_LT(c.Rect.right(), f.Box.left()) << c.Text.toStdString();
            }
            const size_t named = g.Values.size() + g.Choices.size() + g.Images.size();
            // Up to two captions may be missing. The 2 is added on the left because these are
            // unsigned counts: subtracting it from a page with fewer than two fields would wrap
            // round.
            EXPECT_GE(L.Captions.size() + 2, named) << g.Background;
            // With ten values and choices, at least four captions must stand on the left, since 2
            // * 4 + 2 is 10.
            EXPECT_GE(2 * beside + 2, g.Values.size() + g.Choices.size()) << g.Background;
        }
    }
}

TEST_F(Artwork, LiveTextBaselineIsWhereTheScreensLabelDrawsIt)
{
    VALUEDATA v;
    v.FontName = "楷体";
    v.FontSize = 22;
    v.Top = 20;
    v.Left = 10;
    v.Decimals = 0;
    // The position the artwork computes from the table entry alone; below, a real label with the
    // same font and place shows where Qt puts the text.
    const LiveText t = ValueLiveText(v);

    QWidget glass;
    glass.resize(200, 100);
    glass.setAutoFillBackground(true);
    QPalette pal;
    // White on black, so that a grey value above 128 can only come from the text.
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    glass.setPalette(pal);
    QLabel label(&glass);
    label.setFont(DeviceFont(v.FontName, v.FontSize));
    label.setText(QStringLiteral("1500"));  // digits sit on the baseline
    label.adjustSize();
    label.move(v.Left, v.Top);
    const QImage shot = glass.grab().toImage();
    // Rows are scanned from top to bottom, so the last value stored is the lowest row with ink; -1
    // means nothing was drawn.
    int lowestInk = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 128) lowestInk = y;
    ASSERT_GE(lowestInk, 0);
    // Digits end on the row just above the baseline. For a baseline of 40 the ink should end at
    // row 39, and 37 to 41 is accepted to allow for font rendering.
    EXPECT_NEAR(lowestInk, t.Baseline - 1, 2);
    EXPECT_LE(label.width(), t.Box.width() + 1) << "four digits fit the field's room";
}

// The speed dial's numbers stand where the needle never is: no speed of the
// scale puts the five-pixel needle over a number, and no number sits under
// a key or off the glass.
TEST_F(Artwork, SpeedNumbersStayOutOfTheNeedlesSweep)
{
    const NeedleScale scale = GovernorSpeedScale();
    const std::vector<ScaleNumber> numbers = NeedleScaleNumbers(scale);
    ASSERT_EQ(numbers.size(), 5u);
    const QPointF pivot(scale.PivotX, scale.PivotY);
    // A step of 0.5 is exact in binary, so the loop reaches 2000 itself and tries 4001 needle
    // positions.
    for (double speed = 0.0; speed <= 2000.0; speed += 0.5) {
        const NeedlePosition tip = NeedleTip(speed);
        // The distance is measured from the needle's centre line, hence half its width, plus one
        // pixel of clearance: 3.5 for a needle five pixels wide. ASSERT stops at the first hit
        // instead of repeating it for the neighbouring speeds.
        for (const ScaleNumber& n : numbers)
            ASSERT_GT(SegmentToRectDistance(pivot, QPointF(tip.EndX, tip.EndY), n.Box), scale.NeedleWidth / 2.0 + 1.0)
                << n.Text.toStdString() << " under the needle at " << speed << " r/min";
    }
    const GRAPHICGROUP& main = (*screens_)[0].Tables.Pages[kTsMainPage];
    for (const ScaleNumber& n : numbers) {
        // The area allowed for numbers runs from x 8 to 792 and from y 46 to 476, inside the 800
        // by 480 glass.
        EXPECT_TRUE(QRectF(8, 46, 784, 430).contains(n.Box)) << n.Text.toStdString();
        EXPECT_EQ(n.Text, QString::number(n.Value)) << n.Text.toStdString();
        for (const BUTTONDATA& b : main.Buttons)
            EXPECT_FALSE(n.Box.intersects(QRectF(b.Left, b.Top, b.Width, b.Height))) << n.Text.toStdString();
        for (const VALUEDATA& v : main.Values)
            EXPECT_FALSE(n.Box.intersects(QRectF(ValueLiveText(v).Box))) << n.Text.toStdString();
    }
    // The numbers are printed on the page: its background differs from the
    // same page drawn without the dial inside every number's box.
    const QImage* page = File(main.Background);
    ASSERT_NE(page, nullptr);
    // Drawn without a decoration but with the same tables, so buttons and captions cancel out in
    // the comparison.
    const QImage bare = DrawBackground(main);
    for (const ScaleNumber& n : numbers) {
        int differing = 0;
        // Rounds outward to whole pixels, so ink on a fractional edge of the box is still counted.
        const QRect box = n.Box.toAlignedRect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) differing += page->pixel(x, y) != bare.pixel(x, y);
        EXPECT_GT(differing, 10) << n.Text.toStdString();
    }
}

TEST_F(Artwork, PicturesCarryTheirKeyColourInTheLowerLeftCorner)
{
    const QImage pictures[] = {DrawPlatePicture(true), DrawPlatePicture(false), DrawLampPicture(true),
                               DrawLampPicture(false)};
    for (const QImage& img : pictures) {
        EXPECT_EQ(img.size(), QSize(40, 40));
        // Row 39 is the bottom one, as y counts downward from 0 in a picture 40 pixels high.
        EXPECT_EQ(img.pixelColor(0, 39), ArtworkPalette::Glass());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[2], pictures[3]);
}

// Accepted names are relative and may use either slash. Refused are the empty name, a leading
// separator, a ".." step even when it follows a folder, a drive letter and an empty step between
// two slashes.
TEST(ArtworkNames, OnlyNamesBelowTheDataRootAreWritten)
{
    struct Case {
        const char* Name;
        bool Safe;
    } cases[] = {{"图形/调速主界面.bmp", true}, {"图形\\压板投.bmp", true}, {"a.bmp", true},
                 {"", false},                   {"/etc/passwd", false},     {"\\图形\\x.bmp", false},
                 {"../x.bmp", false},           {"图形/../../x.bmp", false}, {"C:/x.bmp", false},
                 {"图形//x.bmp", false}};
    for (const Case& c : cases) EXPECT_EQ(SafeArtworkName(c.Name), c.Safe) << c.Name;
}

TEST(ArtworkFiles, WritesWholeBitmapsAndRefusesEscapingNames)
{
    test::EnsureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    std::vector<ArtworkFile> files = {{"图形/压板投.bmp", DrawPlatePicture(true)}};
    ASSERT_TRUE(WriteArtwork(files, dir.path(), &error)) << error.toStdString();
    const QImage back(dir.filePath(QStringLiteral("图形/压板投.bmp")));
    ASSERT_FALSE(back.isNull());
    // Images of different pixel formats compare unequal in Qt, so the bitmap read back is
    // converted before the comparison.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), DrawPlatePicture(true));
    // A finished write must not leave a ".new" file beside the bitmap.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("图形/压板投.bmp.new"))));

    // The list now mixes a good name with one that climbs out of the folder; the whole call must
    // report failure and say why.
    files.push_back({"../escaped.bmp", DrawLampPicture(true)});
    EXPECT_FALSE(WriteArtwork(files, dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).absoluteFilePath(QStringLiteral("../escaped.bmp"))));
}

}  // namespace
}  // namespace gl
