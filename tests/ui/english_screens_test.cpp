// The device screens, the keypad and the desk's pictures in English: every
// text the model shows has a translation, every English text of every page
// fits the room the page gives it, the English picture set is drawn beside
// the Chinese one, and the screens load it.

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/plant_state.h"
#include "desk/controls.h"
#include "governor/screen_tables.h"
#include "desk/labels.h"
#include "desk/meters.h"
#include "screen/keypad_rules.h"
#include "screen/widget_builders.h"
#include "sim/factory_settings.h"
#include "synchronizer/control.h"
#include "ui/artwork.h"
#include "ui/artwork_desk.h"
#include "ui/artwork_screens.h"
#include "ui/device_window.h"
#include "ui/fonts.h"
#include "ui/keypad_dialog.h"
#include "ui/language.h"
#include "ui/screen_engine.h"
#include "qt_app.h"

namespace gl {
namespace {

// Has no upper bound, so it is stricter than a test for the Chinese blocks alone: any unit from
// U+2E80 up counts. Signs such as the degree sign or the ellipsis (U+2026) lie below it and may
// stay in English texts.
bool HasChinese(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

// The English translation installed and chosen for the whole suite; Chinese
// again afterwards.
class English : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one plant and one set of screens, and a test
    // that changes the plant, the language or the translator has to put it back. The factory
    // settings go in before the screens are built from the plant.
    static void SetUpTestSuite()
    {
        test::EnsureApplication();
        translator_ = new QTranslator;
        ASSERT_TRUE(translator_->load(QStringLiteral(GENSETLAB_QM_FILE))) << GENSETLAB_QM_FILE;
        QCoreApplication::installTranslator(translator_);
        SetUiLanguage(UiLanguage::English);
        plant_ = new Plant;
        ApplyFactorySettings(*plant_);
        screens_ = new std::vector<ArtworkScreen>(LaboratoryArtworkScreens(*plant_));
    }
    static void TearDownTestSuite()
    {
        // The language is set back because it outlives the suite. The screens are deleted before
        // the plant, since their tables hold pointers into it.
        SetUiLanguage(UiLanguage::Chinese);
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
        delete screens_;
        delete plant_;
    }

    static QTranslator* translator_;
    static Plant* plant_;
    static std::vector<ArtworkScreen>* screens_;
};

// Null until SetUpTestSuite fills them, so nothing is built before the application exists.
QTranslator* English::translator_ = nullptr;
Plant* English::plant_ = nullptr;
std::vector<ArtworkScreen>* English::screens_ = nullptr;

// Every text a device screen, the keypad or the desk shows from the model,
// with where it comes from.
std::vector<std::pair<std::string, std::string>> ShownModelTexts(const std::vector<ArtworkScreen>& screens, Plant& p)
{
    std::vector<std::pair<std::string, std::string>> texts;
    // Empty texts are dropped, but repeated ones stay: a caption used on two pages is listed
    // twice, so a missing translation is reported at each place.
    auto add = [&](const std::string& text, const std::string& where) {
        if (!text.empty()) texts.emplace_back(text, where);
    };
    for (const ArtworkScreen& s : screens) {
        add(s.Tables.Caption, "window caption");
        for (const GRAPHICGROUP& g : s.Tables.Pages) {
            const std::string at = g.Background + ": ";
            add(g.Title, at + "title");
            // The text is taken as the key's face shows it, the form the fit test measures; the
            // raw text only serves to name the place.
            for (const BUTTONDATA& b : g.Buttons) add(ButtonFaceText(b.Text).toStdString(), at + "button " + b.Text);
            // A label, when there is one, stands in for the caption, so only the one shown is
            // listed. Choices follow the same rule.
            for (const VALUEDATA& v : g.Values) add(v.Label.empty() ? v.Caption : v.Label, at + "value");
            for (const COMBOBOXDATA& c : g.Choices) {
                add(c.Label.empty() ? c.Caption : c.Label, at + "choice");
                for (const std::string& item : c.Items) add(item, at + "choice item of " + c.Caption);
            }
            for (const STRINGDATA& l : g.Strings) add(l.Caption, at + "text line");
            for (const IMAGEDATA& im : g.Images) {
                add(im.Caption, at + "picture");
                add(im.Label, at + "picture label");
            }
        }
    }
    for (const char* alarm : kTqAlarmTexts) add(alarm, "synchronizer alarm");
    for (const char* face : {kKeypadClearFace, kKeypadCancelFace, kKeypadOkFace, kKeypadTitle, kReturnFace})
        add(face, "keypad or key face");
    for (const DeskEllipse& e : DeskEllipses()) add(e.Hint, std::string("desk ellipse ") + e.Name);
    for (int i = 0; i < kDeskEllipseCount; ++i) add(EllipseMark(i), "fault ellipse mark");
    for (const DeskToolItem& t : DeskToolbar()) add(t.Caption, std::string("toolbar ") + t.Name);
    for (const DeskMeterEntry& m : DeskMeters()) add(m.Caption, std::string("meter ") + m.Name);
    DeskLabels labels;
    // The diagram's captions are not a fixed table: they are built for this plant first and then
    // read from the filled labels.
    BuildDiagramLabels(labels, p);
    for (const WORDSDATA& w : labels.Words) add(w.Text, "diagram caption");
    for (const char* t : {kDiagramPrimeMover, kDiagramGeneratorBus, kDiagramSystemBus, kDiagramDevices}) add(t, "diagram");
    for (const char* t : kCabinetNames) add(t, "cabinet name plate");
    for (const char* t : kCabinetScreens) add(t, "cabinet screen");
    return texts;
}

TEST_F(English, EveryTextTheModelShowsHasATranslation)
{
    const auto texts = ShownModelTexts(*screens_, *plant_);
    // Counts the texts really compared. Texts without Chinese, such as digits, are skipped, so
    // without the minimum checked below the loop could pass having compared nothing.
    size_t chinese = 0;
    for (const auto& [text, where] : texts) {
        const QString source = QString::fromStdString(text);
        if (!HasChinese(source)) continue;
        ++chinese;
        // Two checks, because either alone lets something through: a half translated text differs
        // from its source but still holds Chinese.
        const QString english = UiText(text);
        EXPECT_NE(english, source) << where << ": " << text;
        EXPECT_FALSE(HasChinese(english)) << where << ": " << text << " -> " << english.toStdString();
    }
    // The lookup above is real: the tables are Chinese.
    EXPECT_GT(chinese, 200u);
    // A filled pattern finds its translation with the value kept.
    EXPECT_EQ(UiText(FillText(kKeypadTitleFor, {"Rated speed"})), QStringLiteral("Data entry: Rated speed"));
}

// Measures with the same fonts, rectangles and margins that the page functions hand out, so a new
// caption, translation or font size that no longer fits fails here with its page and text named.
TEST_F(English, EveryEnglishTextOfEveryPageFitsItsRoom)
{
    const QRect glass(0, 0, kArtworkWidth, kArtworkHeight);
    for (const ArtworkScreen& s : *screens_) {
        for (size_t i = 0; i < s.Tables.Pages.size(); ++i) {
            const GRAPHICGROUP& g = s.Tables.Pages[i];
            const std::string at = g.Background;
            // A screen may come without a decoration function; its pages then get a default
            // decoration. The layout takes the areas to keep out of from it.
            const PageDecoration d = s.Decoration ? s.Decoration(static_cast<int>(i)) : PageDecoration{};
            const PageLayout L = LayoutPage(g, d.KeepOut);

            const QString title = PageTitle(g);
            EXPECT_LE(QFontMetrics(TitleFont()).horizontalAdvance(title), TitleRect(g).width())
                << at << " title " << title.toStdString();

            for (const BUTTONDATA& b : g.Buttons) {
                // The margin is kept on both sides, so the text has the face's width less twice
                // the margin.
                const QRect face = ButtonFaceRect(b);
                const QFontMetrics fm(ButtonFaceFont(b));
                const QString text = ButtonFaceText(b.Text);
                EXPECT_LE(fm.horizontalAdvance(text), face.width() - 2 * kFaceTextMargin)
                    << at << " button " << text.toStdString();
                EXPECT_LE(fm.height(), face.height()) << at << " button " << text.toStdString();
            }

            // Every field and picture carries its name, the name it has in
            // English, placed without covering anything live.
            std::map<int, QString> fieldCaptions, pictureCaptions;
            // A caption belongs either to a field or to a picture: a field number of zero or more
            // selects the field, a negative one means the picture number counts. Sorting them into
            // two maps lets the names be compared by number below.
            for (const PlacedCaption& c : L.Captions) {
                (c.Field >= 0 ? fieldCaptions[c.Field] : pictureCaptions[c.Picture]) = c.Text;
                EXPECT_TRUE(glass.contains(c.Rect)) << at << " " << c.Text.toStdString();
                // The caption's box is trimmed by two rows at top and bottom, so boxes may overlap
                // slightly where no letters are. A caption on rows 100 to 119 is tested as 102 to
                // 117: a field starting at row 118 passes, one starting at 117 fails.
                const QRect ink = c.Rect.adjusted(0, 2, 0, -2);
                for (const LiveText& f : L.Fields) EXPECT_FALSE(ink.intersects(f.Box)) << at << " " << c.Text.toStdString();
                for (const QRect& b : L.Buttons) EXPECT_FALSE(ink.intersects(b)) << at << " " << c.Text.toStdString();
                for (const QRect& pic : L.Pictures) EXPECT_FALSE(ink.intersects(pic)) << at << " " << c.Text.toStdString();
            }
            // Field numbers run on through values, choices and text lines in that order: with 3
            // values, 2 choices and 1 line they are 0 to 2, 3 to 4 and 5. A field without a
            // caption reads as an empty string from the map and so fails the comparison.
            int field = 0;
            for (const VALUEDATA& v : g.Values)
                EXPECT_EQ(fieldCaptions[field++], FieldName(v.Label, v.Caption)) << at << " value " << v.Caption;
            for (const COMBOBOXDATA& c : g.Choices)
                EXPECT_EQ(fieldCaptions[field++], FieldName(c.Label, c.Caption)) << at << " choice " << c.Caption;
            for (const STRINGDATA& l : g.Strings)
                EXPECT_EQ(fieldCaptions[field++], FieldName({}, l.Caption)) << at << " text line " << l.Caption;
            // Pictures have a numbering of their own, starting at 0 in the order of the page's
            // images.
            for (size_t k = 0; k < g.Images.size(); ++k)
                EXPECT_EQ(pictureCaptions[static_cast<int>(k)], FieldName(g.Images[k].Label, g.Images[k].Caption))
                    << at << " picture " << g.Images[k].Caption;

            // The live texts: every choice text and every text a line can
            // show fits the field, and the fields keep off each other, the
            // keys and the pictures.
            for (const COMBOBOXDATA& c : g.Choices) {
                // All items are measured, not just the one selected now, because the plant's state
                // decides later which one shows.
                const QFontMetrics fm(DeviceFont(c.FontName, c.FontSize));
                const LiveText box = ChoiceLiveText(c);
                for (const std::string& item : c.Items)
                    EXPECT_LE(fm.horizontalAdvance(UiText(item)), box.Box.width()) << at << " " << item;
            }
            // The alarm texts are the right ones to measure only for a line bound to that alarm. A
            // line bound to anything else ends the whole test here, and then needs its own list of
            // texts.
            for (const STRINGDATA& l : g.Strings) {
                // The laboratory's only text line is the synchronizer's alarm.
                ASSERT_EQ(l.Bound, &plant_->TqRun.AlarmText) << at << " " << l.Caption;
                const QFontMetrics fm(DeviceFont(l.FontName, l.FontSize));
                for (const char* alarm : kTqAlarmTexts)
                    EXPECT_LE(fm.horizontalAdvance(UiText(std::string_view(alarm))), StringLiveText(l).Box.width())
                        << at << " " << alarm;
            }
            // (The boxes the background draws: values and choices.)
            std::vector<QRect> boxes;
            // The values and choices come first in the layout's fields, so this count stops before
            // the text lines. Each box is widened on both sides by the padding of its drawn frame,
            // so frames are compared and not just the texts inside them.
            for (size_t f = 0; f < g.Values.size() + g.Choices.size(); ++f)
                boxes.push_back(L.Fields[f].Box.adjusted(-kFieldFramePadding, 0, kFieldFramePadding, 0));
            for (size_t a = 0; a < boxes.size(); ++a) {
                EXPECT_TRUE(glass.contains(boxes[a])) << at << " field " << a;
                // Each pair is compared once, with two rows trimmed off the top and bottom of the
                // first box only, so fields stacked closely may overlap by up to two rows. Keys
                // and pictures below get no such allowance.
                for (size_t b = a + 1; b < boxes.size(); ++b)
                    EXPECT_FALSE(boxes[a].adjusted(0, 2, 0, -2).intersects(boxes[b])) << at << " fields " << a << ", " << b;
                for (const QRect& k : L.Buttons) EXPECT_FALSE(boxes[a].intersects(k)) << at << " field " << a;
                for (const QRect& pic : L.Pictures) EXPECT_FALSE(boxes[a].intersects(pic)) << at << " field " << a;
            }
        }
    }
}

TEST_F(English, KeypadFacesAndTitleAreEnglishAndFit)
{
    TInputForm pad(nullptr, 0, 0);
    EXPECT_EQ(pad.windowTitle(), QStringLiteral("Data entry"));
    // The field's name is translated before it reaches the keypad, which puts it into its own
    // translated title pattern; both parts have to be English.
    pad.EditFor(FieldName({}, "额定转速"), QRect(10, 10, 50, 20));
    EXPECT_EQ(pad.windowTitle(), QStringLiteral("Data entry: Rated speed"));
    std::set<QString> faces;
    for (QPushButton* key : pad.findChildren<QPushButton*>()) {
        // The faces are collected so that the three word keys can be looked for at the end.
        // Without that, a keypad with no keys would pass the loop.
        faces.insert(key->text());
        EXPECT_LE(QFontMetrics(key->font()).horizontalAdvance(key->text()), key->width() - kKeyTextMargin)
            << key->text().toStdString();
        EXPECT_FALSE(HasChinese(key->text())) << key->text().toStdString();
    }
    EXPECT_TRUE(faces.count(QStringLiteral("Cancel")) && faces.count(QStringLiteral("Clear")) &&
                faces.count(QStringLiteral("OK")));
}

TEST_F(English, ScreenShowsEnglishTextsAndLoadsTheEnglishPictures)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The lab's own pictures in Chinese and in English.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("图形/en")));
    // The names already carry the language folder, which is why it was created above: saving an
    // image does not create folders. Only the pictures whose name holds the governor's word are
    // written, enough for the one screen opened here.
    for (const ArtworkFile& f : DrawLaboratoryArtwork(UiLanguage::English)) {
        if (f.Name.find("调速") == std::string::npos) continue;
        ASSERT_TRUE(f.Image.save(QDir(root.path()).filePath(QString::fromStdString(f.Name)), "BMP")) << f.Name;
    }
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::English) << "drawing a set keeps the user's language";

    // A copy of the shared tables. The hooks point at the local page number, so it is declared
    // before both screens and outlives them.
    ScreenTables tables = screens_->front().Tables;   // the governor's
    int page = 0;
    ScreenHooks hooks;
    hooks.Page = &page;
    DeviceScreen screen(tables, hooks, root.path());
    const std::string background = screen.Tables().Pages[0].Background;
    // The lab's own English file exists by now, so the path has to lead into the lab's folder and
    // not to another picture set.
    EXPECT_EQ(screen.PicturePath(background), QDir(root.path()).filePath(QString::fromStdString(
                                                  LanguagePictureName(background, UiLanguage::English))));
    // The background on the glass is the English one, with its English title.
    const QImage english(screen.PicturePath(background));
    ASSERT_FALSE(english.isNull());
    for (QLabel* l : screen.findChildren<QLabel*>())
        EXPECT_FALSE(HasChinese(l->text())) << l->text().toStdString();
    // Set before the second screen is built, because the test reads the label straight away
    // without asking for a refresh.
    plant_->TsRun.OverspeedAlarm = 1;
    ScreenTables bound = BuildTsTables(*plant_);
    DeviceScreen live(bound, hooks, root.path());
    EXPECT_EQ(live.ChoiceLabel(3)->text(), UiText(std::string_view("超速告警")));
    // The plant is shared by the suite, so the alarm is cleared again. The check above does not
    // end the test when it fails, so this line still runs.
    plant_->TsRun.OverspeedAlarm = 0;
}

// Goes through the search in three steps on one picture name: with only a Chinese picture in the
// lab, the English one comes from the default data root; once the lab has its own English picture,
// that one wins; in Chinese the lab's plain picture is taken.
TEST_F(English, PicturesComeFromTheProgramsEnglishSetWhenTheLabHasNone)
{
    QTemporaryDir lab;
    ASSERT_TRUE(lab.isValid());
    ASSERT_TRUE(QDir(lab.path()).mkpath(QStringLiteral("图形")));
    // Only paths are compared here, so a tiny image is enough to make the file exist.
    QImage(4, 4, QImage::Format_RGB32).save(QDir(lab.path()).filePath(QStringLiteral("图形/调速主界面.bmp")), "BMP");
    const std::string name = "图形/调速主界面.bmp";
    EXPECT_EQ(PictureFile(lab.path(), name), QDir(DefaultDataRoot()).filePath(QStringLiteral("图形/en/调速主界面.bmp")));
    ASSERT_TRUE(QDir(lab.path()).mkpath(QStringLiteral("图形/en")));
    QImage(4, 4, QImage::Format_RGB32).save(QDir(lab.path()).filePath(QStringLiteral("图形/en/调速主界面.bmp")), "BMP");
    EXPECT_EQ(PictureFile(lab.path(), name), QDir(lab.path()).filePath(QStringLiteral("图形/en/调速主界面.bmp")));
    // The same call answers differently after the switch, so the language is looked up on each
    // call and not remembered from the first. English is set again afterwards for the rest of the
    // suite.
    SetUiLanguage(UiLanguage::Chinese);
    EXPECT_EQ(PictureFile(lab.path(), name), QDir(lab.path()).filePath(QStringLiteral("图形/调速主界面.bmp")));
    SetUiLanguage(UiLanguage::English);
}

// Sets are equal only with the same names in the same order and equal images. Image comparison in
// Qt also takes in the pixel format, which suits two sets drawn in memory.
bool SameImages(const std::vector<ArtworkFile>& a, const std::vector<ArtworkFile>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].Image != b[i].Image) return false;
    return true;
}

TEST_F(English, TheProgramDrawsTheEnglishSetBesideAnUntouchedChineseOne)
{
    // Chinese is drawn before and after the English set, so that anything the English drawing
    // leaves behind would show as a difference.
    const std::vector<ArtworkFile> chinese = DrawLaboratoryArtwork(UiLanguage::Chinese);
    const std::vector<ArtworkFile> english = DrawLaboratoryArtwork(UiLanguage::English);
    // Drawing the English set leaves nothing behind in the Chinese one, and
    // the installed translation changes no Chinese picture.
    EXPECT_TRUE(SameImages(DrawLaboratoryArtwork(UiLanguage::Chinese), chinese));
    // The translator is taken out only for this one drawing and put back before the result is
    // checked, since the steps below and the other tests rely on it.
    QCoreApplication::removeTranslator(translator_);
    const std::vector<ArtworkFile> untranslated = DrawLaboratoryArtwork(UiLanguage::Chinese);
    QCoreApplication::installTranslator(translator_);
    EXPECT_TRUE(SameImages(untranslated, chinese));

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess artwork;
    // The program gets the output folder and the translation file as its arguments and may take
    // two minutes. Its exit code is checked before its pictures, so that a failed run shows its
    // own error text and not a row of missing files.
    artwork.start(QStringLiteral(GENSETLAB_ARTWORK_PROGRAM), {out.path(), QStringLiteral(GENSETLAB_QM_FILE)});
    ASSERT_TRUE(artwork.waitForFinished(120000));
    ASSERT_EQ(artwork.exitCode(), 0) << artwork.readAllStandardError().toStdString();
    ASSERT_EQ(english.size(), chinese.size());
    size_t differ = 0;
    // The two sets are paired by position, which is why their sizes are compared first.
    for (size_t i = 0; i < chinese.size(); ++i) {
        EXPECT_EQ(english[i].Name, LanguagePictureName(chinese[i].Name, UiLanguage::English));
        EXPECT_EQ(english[i].Name.rfind("图形/en/", 0), 0u) << english[i].Name;
        for (const ArtworkFile* f : {&chinese[i], &english[i]}) {
            // A picture read back from a file may come in another pixel format than the one drawn,
            // so both are converted before they are compared.
            const QImage written(QDir(out.path()).filePath(QString::fromStdString(f->Name)));
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), f->Image.convertToFormat(QImage::Format_RGB32))
                << f->Name;
        }
        // Adds 1 for each pair that differs. With 12 pages and 5 device pictures, for example, the
        // total would have to be 18, the diagram being the last one. A lower total points to a
        // picture drawn without its translation, a higher one to words or changes where none
        // belong.
        differ += english[i].Image != chinese[i].Image;
    }
    // Every page background, cabinet and the diagram carry words; plates,
    // lamps and meter faces none.
    size_t pages = 0;
    for (const ArtworkScreen& s : *screens_) pages += s.Tables.Pages.size();
    EXPECT_EQ(differ, pages + kDevicePictureCount + 1);
    // Without the translation the program refuses to draw a Chinese "English" set.
    QProcess without;
    // The named translation file does not exist in the folder. The pictures of the first run are
    // still there, so only the exit code can show that this run failed.
    without.start(QStringLiteral(GENSETLAB_ARTWORK_PROGRAM), {out.path(), out.filePath(QStringLiteral("none.qm"))});
    ASSERT_TRUE(without.waitForFinished(120000));
    EXPECT_NE(without.exitCode(), 0);
}

}  // namespace
}  // namespace gl
