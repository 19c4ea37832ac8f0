// Snapshots of every device window and page: what RenderDeviceSnapshots
// draws, how WriteSnapshots writes it, and `gensetlab --snapshot` as a
// teacher runs it (the real program, in a process of its own).

#include "ui/snapshots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "governor/screen_tables.h"
#include "window_test_support.h"

namespace gl {
namespace {

// Builds the names in the order the renderer must return them, since the test compares index by
// index. The pages give 2 + 7 + 7 + 12 = 28 names, governor-0.png first, and the keypad makes 29.
std::vector<QString> ExpectedNames()
{
    std::vector<QString> names;
    const std::pair<const char*, int> windows[] = {{"governor", 2}, {"excitation", 7}, {"synchronizer", 7}, {"protection", 12}};
    for (const auto& [name, pages] : windows)
        for (int n = 0; n < pages; ++n) names.push_back(QStringLiteral("%1-%2.png").arg(QLatin1String(name)).arg(n));
    names.push_back(QStringLiteral("keypad.png"));
    return names;
}

// What the program writes: the device pages and the keypad, then the
// dialogs and the record windows.
std::vector<QString> ProgramNames()
{
    // The 29 device pictures plus nine more, 38 files in all.
    std::vector<QString> names = ExpectedNames();
    for (const char* name : {"desk.png", "load.png", "system-voltage.png", "about.png", "login.png", "connect.png", "history.png", "wave.png", "live-data.png"})
        names.push_back(QLatin1String(name));
    return names;
}

// SetUp runs before each test, so a test may change the plant freely without affecting the next
// one. The factory settings go in before the plant is started.
class Snapshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        p_ = std::make_unique<Plant>();
        ApplyFactorySettings(*p_);
        StartUp(*p_);
    }
    std::unique_ptr<Plant> p_;
};

TEST_F(Snapshots, OnePicturePerPageOfEveryWindowAndTheKeypad)
{
    // Set before rendering, because the pictures show the plant as it stands at the call. Page 3
    // is chosen so that a renderer which left the device on page 0 or on its last page would be
    // noticed below.
    p_->GeneratorSpeed = 1500.0;
    p_->TsRun.Raise = true;
    p_->LcScreen.Page = 3;
    const std::vector<Snapshot> shots = RenderDeviceSnapshots(*p_, test::ArtworkRoot());
    // Fatal on a mismatch, because the loop and the checks after it index both lists.
    ASSERT_EQ(shots.size(), ExpectedNames().size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].Name, ExpectedNames()[i]);
        const QSize size = shots[i].Name == QLatin1String("keypad.png") ? QSize(213, 216) : QSize(804, 484);
        EXPECT_EQ(shots[i].Image.size(), size) << shots[i].Name.toStdString();
    }
    EXPECT_NE(shots[0].Image, shots[1].Image) << "the governor's two pages";
    EXPECT_EQ(p_->LcScreen.Page, 3) << "each device is left on its page";
    EXPECT_EQ(p_->TsScreen.Page, 0);

    // The governor's main page as the plant stands: the needle at 1500 r/min
    // and the raise key held in.
    const NeedlePosition tip = NeedleTip(1500.0);
    const QImage& governor = shots[0].Image;
    // Samples a point three quarters of the way from (522, 292) to the needle's tip. Everything is
    // cut to whole pixels: a tip at x = 600 would give 522 + 0.75 * 78 = 580.5, so pixel 580.
    EXPECT_EQ(governor.pixelColor(int(522 + 0.75 * (int(tip.EndX) - 522)), int(292 + 0.75 * (int(tip.EndY) - 292))),
              QColor(224, 255, 0));
    EXPECT_EQ(governor.pixelColor(706 + 3, 327 + 22), QColor(224, 255, 0)) << "the rim of the held 增速";
}

TEST_F(Snapshots, WrittenAsPngFilesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const std::vector<Snapshot> shots = RenderDeviceSnapshots(*p_, test::ArtworkRoot());
    // Two folder levels that do not exist yet; writing has to create both.
    const QString folder = dir.filePath(QStringLiteral("handout/lab"));
    const SnapshotWrite w = WriteSnapshots(shots, folder);
    ASSERT_TRUE(w.Ok) << w.Message.toStdString();
    EXPECT_EQ(w.Written, static_cast<int>(shots.size()));
    for (const Snapshot& s : shots) {
        QImage back(QDir(folder).filePath(s.Name), "PNG");
        ASSERT_FALSE(back.isNull()) << s.Name.toStdString();
        // A PNG may load in another pixel format, and images of different formats do not compare
        // equal, so the loaded one is converted first.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), s.Image) << s.Name.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), static_cast<qsizetype>(shots.size())) << "no temporary files left";

    // A file where the folder should be: refused, naming it.
    QFile blocker(dir.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SnapshotWrite refused = WriteSnapshots(shots, blocker.fileName());
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Message.contains(blocker.fileName())) << refused.Message.toStdString();
}

// The program itself, as a teacher runs it.
struct ProgramRun {
    // Stays -1 when the program timed out or crashed, which no test takes for a real exit code.
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the program to its end and collects its exit code and output. A timeout, or a program that
// cannot be started, is reported with ADD_FAILURE because ASSERT macros cannot be used in a
// function that returns a value.
ProgramRun Gensetlab(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(GENSETLAB_PROGRAM), args);
    ProgramRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "gensetlab did not end";
        return r;
    }
    // The exit code has no meaning after a crash, so it is read only after a normal exit.
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The file is closed when f goes out of scope at the return, so the text is on disk before the
// program is started with the path.
QString WriteScript(const QTemporaryDir& dir, const char* name, const char* text)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

TEST(SnapshotProgram, AfterAScenarioEveryPictureShowsItsEndState)
{
    QTemporaryDir dir;
    const QString script = WriteScript(dir, "run-up.scn",
                                       "click TSStart\n"
                                       "screen governor 1\n"
                                       "until GeneratorSpeed >= 1499.9 max 1000\n"
                                       "screen governor 0\n"      // ends on the parameter page
                                       "print GeneratorSpeed\n");
    const QString out = dir.filePath(QStringLiteral("shots"));
    const ProgramRun r = Gensetlab({QStringLiteral("--snapshot"), out, QStringLiteral("--scenario"), script});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("GeneratorSpeed="))) << "the scenario prints as gensetlab-cli's";
    for (const QString& name : ProgramNames()) EXPECT_TRUE(QFile::exists(QDir(out).filePath(name))) << name.toStdString();
    // The main page drawn at the end state: the needle at the rated speed.
    const QImage governor(QDir(out).filePath(QStringLiteral("governor-0.png")));
    // The script promises only 1499.9 or more, so the needle's place at 1500 is taken as near
    // enough for this one pixel.
    const NeedlePosition tip = NeedleTip(1500.0);
    EXPECT_EQ(governor.pixelColor(int(522 + 0.75 * (int(tip.EndX) - 522)), int(292 + 0.75 * (int(tip.EndY) - 292))),
              QColor(224, 255, 0));
}

// Without a scenario the pictures show the lab as the program starts over
// the data root's stores; a data root without pictures of its own is drawn
// with the program's.
TEST(SnapshotProgram, WithoutAScenarioTheDataRootsStartIsShown)
{
    QTemporaryDir root;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    const ProgramRun r = Gensetlab({QStringLiteral("--snapshot"), out, QStringLiteral("--data-root"), root.path()});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // An exact count, so a picture too many fails as well as one too few.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), static_cast<qsizetype>(ProgramNames().size()));
    const QImage governor(QDir(out).filePath(QStringLiteral("governor-0.png")));
    // Checked first because a null image has no pixels to read.
    ASSERT_FALSE(governor.isNull());
    EXPECT_NE(governor.pixelColor(760, 218), QColor(12, 24, 36)) << "the page's background, not bare glass";
}

// One refused command line. Every case already begins with --snapshot and a folder; Script and
// Extra only add to that.
struct FailureCase {
    const char* Name;
    const char* Script;        // nullptr: no --scenario
    QStringList Extra;         // more arguments
    const char* Message;       // part of what the program says
};
// googletest finds this by the argument's type and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class SnapshotFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SnapshotFailures, SayWhyAndEndWithOneWritingNothing)
{
    const FailureCase& c = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    QStringList args{QStringLiteral("--snapshot"), out};
    if (c.Script) args << QStringLiteral("--scenario") << WriteScript(dir, "t.scn", c.Script);
    // Each argument is copied because replace() edits in place and the parameter is const. DIR
    // stands for the test's temporary folder, so "DIR/none.scn" becomes a path inside it that does
    // not exist.
    for (QString a : c.Extra) args << a.replace(QStringLiteral("DIR"), dir.path());
    const ProgramRun r = Gensetlab(args);
    EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Message))) << r.Err.toStdString();
    // A folder that was created but left empty is accepted; only files in it count as a failure.
    EXPECT_FALSE(QDir(out).exists() && !QDir(out).isEmpty()) << "pictures were written";
}

// The first two cases show the scenario's own exit codes, 1 for a failed expect and 2 for a
// malformed script, inside the message, while the program itself ends with 1 in both.
// FolderMissing ends the command line with a second --snapshot that has nothing after it.
// FolderIsAFile names the program file, which is sure to exist, as the folder. The lambda turns
// each Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotFailures,
    ::testing::Values(
        FailureCase{"FailingExpect", "expect GeneratorSpeed > 1\n", {}, "未正常结束（退出码 1）"},
        FailureCase{"MalformedScript", "stpe 3\n", {}, "未正常结束（退出码 2）"},
        FailureCase{"MissingScript", nullptr, {QStringLiteral("--scenario"), QStringLiteral("DIR/none.scn")}, "无法读取脚本"},
        FailureCase{"MissingDataRoot", nullptr, {QStringLiteral("--data-root"), QStringLiteral("DIR/nowhere")},
                    "--data-root 指定的文件夹不存在"},
        FailureCase{"UnknownOption", nullptr, {QStringLiteral("--snap")}, "未知的参数 '--snap'"},
        FailureCase{"FolderMissing", nullptr, {QStringLiteral("--snapshot")}, "--snapshot 后面缺少参数"},
        FailureCase{"FolderIsAFile", nullptr, {QStringLiteral("--snapshot"), QStringLiteral(GENSETLAB_PROGRAM)},
                    "无法创建文件夹"}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.Name); });

TEST(SnapshotProgram, ScenarioOnlyWithSnapshotAndHelpPrintsTheUsage)
{
    // x.scn is never created: the refusal expected here is about the combination of options, not
    // about an unreadable script.
    const ProgramRun r = Gensetlab({QStringLiteral("--scenario"), QStringLiteral("x.scn")});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("--scenario 只能与 --snapshot 一起使用"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("usage: gensetlab"))) << r.Err.toStdString();
    const ProgramRun help = Gensetlab({QStringLiteral("--help")});
    EXPECT_EQ(help.Code, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("--snapshot FOLDER"))) << help.Out.toStdString();
}

}  // namespace
}  // namespace gl
