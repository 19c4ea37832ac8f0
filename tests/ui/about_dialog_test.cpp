/*
 * Tests the About box, the opening of the help document and the tutorial page, and the built help
 * itself. Fixed numbers and /proc/meminfo text go through the formatting and parsing functions,
 * and the dialog is then compared with the running machine. The HelpMenu fixture routes URLs to a
 * ShellCatcher and works in a temporary folder, so a call's result and the recorded URL can be
 * read together. The last two tests open files in the build folder and need the help to have been
 * built.
 */
#include "ui/about_dialog.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <string>

#include "qt_app.h"
#include "ui/translations.h"

namespace gl {
namespace {

struct MemoryCase {
    uint64_t Kb;
    const char* Shown;
};

TEST(AboutBox, PhysicalMemoryInThousands)
{
    const MemoryCase cases[] = {
        {0, " KB"},   // "#,###" prints no digit for 0
        {7, "7 KB"},
        {999, "999 KB"},
        {1000, "1,000 KB"},
        {65536, "65,536 KB"},
        {16303228, "16,303,228 KB"},
        {1234567890123ULL, "1,234,567,890,123 KB"},
    };
    for (const MemoryCase& c : cases) EXPECT_EQ(FormatPhysicalMemory(c.Kb), QString::fromUtf8(c.Shown)) << c.Kb;
}

TEST(AboutBox, MemoryLoadInPercent)
{
    EXPECT_EQ(FormatMemoryLoad(0), "0 %");
    EXPECT_EQ(FormatMemoryLoad(37), "37 %");
    EXPECT_EQ(FormatMemoryLoad(100), "100 %");
}

struct MemInfoCase {
    const char* Name;
    const char* Text;
    // False without a usable total, or without any figure for free memory; both numbers are then
    // 0.
    bool Known;
    uint64_t TotalKb;
    int LoadPercent;
};

TEST(AboutBox, MemInfoFigures)
{
    // The load is (total - available) * 100 / total, truncated: 16000000 - 12000000 leaves
    // 4000000, or 25 percent. For 3 and 1 it gives 200 / 3 = 66, where 100 minus a truncated 33
    // would give 67. Without MemAvailable, free, buffers and cached are added up: 100 + 50 + 250 =
    // 400 of 1000, so 60. More available than total counts as 0, not as a negative load.
    const MemInfoCase cases[] = {
        {"WithAvailable", "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:   12000000 kB\n",
         true, 16000000, 25},
        {"OlderKernel", "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n", true, 1000, 60},
        {"RoundsDown", "MemTotal: 3 kB\nMemAvailable: 1 kB\n", true, 3, 66},
        {"AllFree", "MemAvailable: 8 kB\nMemTotal: 8 kB\n", true, 8, 0},
        {"AvailableAboveTotal", "MemTotal: 8 kB\nMemAvailable: 9 kB\n", true, 8, 0},
        {"NoTotal", "MemFree: 100 kB\nMemAvailable: 100 kB\n", false, 0, 0},
        {"TotalNotANumber", "MemTotal: lots kB\nMemAvailable: 1 kB\n", false, 0, 0},
        {"NothingFree", "MemTotal: 8 kB\n", false, 0, 0},
        {"Empty", "", false, 0, 0},
    };
    for (const MemInfoCase& c : cases) {
        const MemoryStatus s = ParseMemInfo(QByteArray(c.Text));
        EXPECT_EQ(s.Known, c.Known) << c.Name;
        EXPECT_EQ(s.TotalKb, c.TotalKb) << c.Name;
        EXPECT_EQ(s.LoadPercent, c.LoadPercent) << c.Name;
    }
}

TEST(AboutBox, ShowsVersionAndThisMachinesMemory)
{
    test::EnsureApplication();
    TAboutSoftware box;
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(box.VersionLabel()->text(), GENSETLAB_VERSION);
    EXPECT_FALSE(box.ProductLabel()->text().isEmpty());
    const MemoryStatus here = ReadMemoryStatus();
    ASSERT_TRUE(here.Known) << "this machine has /proc/meminfo";
    EXPECT_GT(here.TotalKb, 0u);
    EXPECT_EQ(box.PhysicalMemoryLabel()->text(), FormatPhysicalMemory(here.TotalKb));
    // The load can change between two readings, so only its ending is compared, while the total is
    // compared exactly.
    EXPECT_TRUE(box.MemoryLoadLabel()->text().endsWith(" %"));

    // An empty status shows as unknown. Replacing the text first proves that show() reads the
    // memory again; otherwise the figure from construction would pass the next check.
    box.ShowMemory({});
    EXPECT_EQ(box.PhysicalMemoryLabel()->text(), "未知");
    box.show();
    EXPECT_EQ(box.PhysicalMemoryLabel()->text(), FormatPhysicalMemory(here.TotalKb)) << "read again when shown";

    EXPECT_EQ(box.OkButton()->text(), "确定");
    QTest::mouseClick(box.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutBox, RendersOffscreen)
{
    test::EnsureApplication();
    const QImage image = RenderAboutDialog();
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 200);
}

// Takes what would go to the desktop shell.
class ShellCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // QDesktopServices calls this by name through the meta-object, so it has to stay a slot called
    // Open that takes one QUrl, in a class with Q_OBJECT.
    void Open(const QUrl& url) { Opened << url; }
};

class HelpMenu : public testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        // The help document goes out as a file URL, the tutorial page as a web address. Once a
        // handler is set for a scheme, openUrl calls it instead of starting a program on the
        // desktop.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &shell_, "Open");
        ASSERT_TRUE(dir_.isValid());
        settings_.DataRoot = dir_.path().toStdString();
    }
    void TearDown() override
    {
        // Handlers are registered for the whole process while shell_ lives only as long as the
        // fixture, so each one set in SetUp is taken back here.
        for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    ShellCatcher shell_;
    QTemporaryDir dir_;
    InstallationSettings settings_;
};

TEST_F(HelpMenu, HelpDocumentFromTheHelpFolder)
{
    settings_.HelpDocument = "使用说明.pdf";
    EXPECT_EQ(OpenHelpDocument(settings_), ShellOpen::Missing);
    EXPECT_TRUE(shell_.Opened.isEmpty()) << "a missing document is not handed on";

    ASSERT_TRUE(std::filesystem::create_directories(HelpFolder(settings_.DataRoot)));
    QFile doc(QString::fromStdString((HelpFolder(settings_.DataRoot) / "使用说明.pdf").string()));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("%PDF-1.4\n");
    doc.close();
    EXPECT_EQ(OpenHelpDocument(settings_), ShellOpen::Opened);
    ASSERT_EQ(shell_.Opened.size(), 1);
    EXPECT_EQ(shell_.Opened[0].toLocalFile(), QFileInfo(doc).absoluteFilePath());

    settings_.HelpDocument.clear();
    EXPECT_EQ(OpenHelpDocument(settings_), ShellOpen::NotConfigured);
    EXPECT_EQ(shell_.Opened.size(), 1);
}

// An English reader gets the English guide of Help/en/ where the
// installation names the default document.
TEST_F(HelpMenu, EnglishReadersGetTheEnglishGuide)
{
    // Creates the help folder and its en folder in one call. Both documents are written, so the
    // language alone decides which one opens.
    ASSERT_TRUE(std::filesystem::create_directories(HelpFolder(settings_.DataRoot) / "en"));
    for (const char* name : {"使用说明.pdf", "en/user-guide.pdf"}) {
        QFile doc(QString::fromStdString((HelpFolder(settings_.DataRoot) / name).string()));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("%PDF-1.4\n");
    }
    SetUiLanguage(UiLanguage::English);
    EXPECT_EQ(OpenHelpDocument(settings_), ShellOpen::Opened);
    // The language outlives this test. It goes back to Chinese before the ASSERT on the number of
    // URLs, so a failure there cannot leave later tests in English.
    SetUiLanguage(UiLanguage::Chinese);
    EXPECT_EQ(OpenHelpDocument(settings_), ShellOpen::Opened);
    ASSERT_EQ(shell_.Opened.size(), 2);
    EXPECT_TRUE(shell_.Opened[0].toLocalFile().endsWith(QStringLiteral("/Help/en/user-guide.pdf")))
        << shell_.Opened[0].toString().toStdString();
    EXPECT_TRUE(shell_.Opened[1].toLocalFile().endsWith(QStringLiteral("/Help/使用说明.pdf")))
        << shell_.Opened[1].toString().toStdString();
}

TEST_F(HelpMenu, TutorialPage)
{
    EXPECT_EQ(OpenTutorialPage(settings_), ShellOpen::NotConfigured);
    EXPECT_TRUE(shell_.Opened.isEmpty());
    settings_.TutorialUrl = "https://video.example.org/lab?course=1";
    EXPECT_EQ(OpenTutorialPage(settings_), ShellOpen::Opened);
    ASSERT_EQ(shell_.Opened.size(), 1);
    EXPECT_EQ(shell_.Opened[0], QUrl("https://video.example.org/lab?course=1"));
}

// The build puts the help into the program's Help/ folder under the name
// the installation settings give by default, and the HTML beside it.
TEST(HelpDocument, BuiltIntoTheProgramsHelpFolder)
{
    InstallationSettings s;
    s.DataRoot = std::filesystem::path(GENSETLAB_BINARY_DIR) / "src" / "app";
    const std::filesystem::path doc = HelpDocumentPath(s);
    QFile pdf(QString::fromStdString(doc.string()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << doc;
    EXPECT_TRUE(pdf.read(5) == "%PDF-") << "a PDF document";
    EXPECT_GT(pdf.size(), 50 * 1024) << "text and pictures";

    QFile html(QString::fromStdString((HelpFolder(s.DataRoot) / "使用说明.html").string()));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    for (const char* needed : {"调速装置", "励磁装置", "同期装置", "保护装置", "负荷调节", "gensetlab-cli"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needed))) << needed;
    // Every picture the page shows is there.
    const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    // Counted in the loop header, one per match. If the pattern matched nothing, the loop would
    // check nothing and pass, so the count has to be above 0.
    int pictures = 0;
    for (auto m = img.globalMatch(text); m.hasNext(); ++pictures) {
        const QString src = m.next().captured(1);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(HelpFolder(s.DataRoot).string()) + "/" + src)) << src.toStdString();
    }
    EXPECT_GT(pictures, 0);
}

// The English guide beside it, in Help/en/: the whole guide, in English,
// showing the same pictures.
TEST(HelpDocument, EnglishGuideBuiltBeside)
{
    InstallationSettings s;
    s.DataRoot = std::filesystem::path(GENSETLAB_BINARY_DIR) / "src" / "app";
    s.HelpDocument = HelpDocumentName(UiLanguage::English, s.HelpDocument);
    QFile pdf(QString::fromStdString(HelpDocumentPath(s).string()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << HelpDocumentPath(s);
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 50 * 1024) << "text and pictures";

    const QString folder = QString::fromStdString(HelpFolder(s.DataRoot).string());
    QFile html(folder + QStringLiteral("/en/user-guide.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString english = QString::fromUtf8(html.readAll());
    QFile chinese(folder + QStringLiteral("/使用说明.html"));
    ASSERT_TRUE(chinese.open(QIODevice::ReadOnly));
    const QString original = QString::fromUtf8(chinese.readAll());
    for (const char* needed : {"Speed governor", "Excitation regulator", "Synchronizer", "Line protection", "gensetlab-cli"})
        EXPECT_TRUE(english.contains(QString::fromUtf8(needed))) << needed;
    // The same sections and the same pictures, each found from Help/en/.
    const QRegularExpression section(QStringLiteral("<h2 id=\"([^\"]+)\""));
    const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    // Returns the first capture of each match in page order, so the list comparisons below also
    // catch sections or pictures that are swapped, missing or repeated.
    auto all = [](const QRegularExpression& e, const QString& text) {
        QStringList found;
        for (auto m = e.globalMatch(text); m.hasNext();) found << m.next().captured(1);
        return found;
    };
    EXPECT_EQ(all(section, english), all(section, original));
    QStringList pictures = all(img, english);
    // The English page sits one folder deeper, so its picture paths are tested from Help/en/ as
    // written. Then ../ is taken out of the same string, by reference, because the Chinese page
    // names the pictures from Help/: ../a.png becomes a.png and the two lists can be compared.
    for (QString& p : pictures) {
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/en/") + p)) << p.toStdString();
        p.remove(QStringLiteral("../"));
    }
    EXPECT_EQ(pictures, all(img, original));
    // Chinese is left only in the names of the folders and files.
    QString rest = english;
    for (const char* name : {"数据库", "图形", "录波数据", "使用说明", "调速装置", "励磁装置", "同期装置", "保护装置"})
        rest.remove(QString::fromUtf8(name));
    // Covers the common ideographs, the full-width forms and the CJK punctuation, so a stray
    // Chinese comma is caught as well as a word.
    const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}\\x{3000}-\\x{303f}]"));
    const QRegularExpressionMatch left = cjk.match(rest);
    // On failure the message shows up to 40 characters before the match. The start is held at 0
    // because a match near the beginning would give a negative position.
    EXPECT_FALSE(left.hasMatch()) << rest.mid(std::max<qsizetype>(0, left.capturedStart() - 40), 80).toStdString();
}

}  // namespace
}  // namespace gl

#include "about_dialog_test.moc"
