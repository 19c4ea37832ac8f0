// The language chosen at start: --lang and [desk] language of the program
// itself, our English translation installed (every dialog then reads
// English, whole, nothing cut), a translation that cannot be loaded (the
// program stays Chinese and says so), and the help document for each
// language.

#include "ui/translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/scenario_runner.h"
#include "ui/about_dialog.h"
#include "ui/close_question.h"
#include "ui/account_session.h"
#include "ui/connect_dialog.h"
#include "ui/first_account_dialog.h"
#include "ui/live_data_window.h"
#include "ui/load_dialog.h"
#include "ui/login_dialog.h"
#include "ui/string_grid.h"
#include "ui/system_power_dialog.h"
#include "english_reading.h"
#include "qt_app.h"

namespace gl {
namespace {

using test::HasCjk;
using test::Lines;
using test::Read;
using test::Reading;

// Our dialogs and windows as the desk opens them: their name, and the
// window made over a started plant and an account session.
struct Window {
    const char* Name;
    // The window may hold on to the plant and the session it is given, so both must outlive it.
    std::function<std::unique_ptr<QWidget>(Plant&, AccountSession&)> Make;
};

const Window kWindows[] = {
    {"load", [](Plant& p, AccountSession&) { return std::make_unique<TLoad>(p); }},
    {"system-voltage", [](Plant& p, AccountSession&) { return std::make_unique<TSyetemPower>(p); }},
    // The product name is the installation's caption, a text of the stores'
    // translations: the box is read with a caption of its own.
    {"about", [](Plant&, AccountSession&) { return std::make_unique<TAboutSoftware>(QStringLiteral("GensetLab")); }},
    {"login",
     [](Plant&, AccountSession& s) {
         auto d = std::make_unique<TLoadOn>(&s);
         // Set before Prepare() so that the dialog is prepared with the mode already on. Without
         // it the confirmation row and its texts would go unread.
         s.Login().ChangePasswordMode = true;   // the confirmation row shown too
         d->Prepare();
         return d;
     }},
    {"connect", [](Plant&, AccountSession&) { return std::make_unique<TConnectH>(); }},
    {"first-account",
     [](Plant&, AccountSession& s) { return std::make_unique<TFirstAccount>("Manage.db", &s); }},
    {"live-data", [](Plant& p, AccountSession&) { return std::make_unique<TViewData>(p); }},
};

// Holds a started plant for the windows and puts the language back afterwards.
class Language : public testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        p_ = std::make_unique<Plant>();
        PrepareScenarioPlant(*p_);
    }
    // The language belongs to the whole application, not to a test. Left in English, it would
    // break later tests that compare Chinese texts, so it is reset even when an assertion ended
    // the test early.
    void TearDown() override { InstallLanguage(*QCoreApplication::instance(), UiLanguage::Chinese); }

    Reading ReadWindow(const Window& w)
    {
        // A new session for each window keeps the password mode set by the login entry away from
        // the others. It is declared before the window and so destroyed after it.
        AccountSession session(InstallationSettings{}, DeskSession{});
        std::unique_ptr<QWidget> window = w.Make(*p_, session);
        // Shown before reading, because whether a text is cut depends on the final size of its
        // widget.
        window->show();
        Reading r;
        Read(*window, r);
        return r;
    }

    std::unique_ptr<Plant> p_;
};

TEST_F(Language, WithTheEnglishTranslationEveryDialogReadsEnglishAndWhole)
{
    // The path of the translation comes from the build, so the test reads the file just built and
    // not an installed one.
    const LanguageSetUp set =
        InstallLanguage(*QCoreApplication::instance(), UiLanguage::English, QStringLiteral(GENSETLAB_QM_FILE));
    // Without the translation every window below would fail for the same reason, so the test stops
    // here.
    ASSERT_TRUE(set.Ok) << set.Message.toStdString();
    EXPECT_EQ(set.Language, UiLanguage::English);
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::English);
    // The windows are made after the language is installed, so their texts are translated as they
    // are built.
    for (const Window& w : kWindows) {
        const Reading r = ReadWindow(w);
        EXPECT_TRUE(r.Chinese.empty()) << w.Name << " still shows Chinese:" << Lines(r.Chinese);
        // A translation can be complete and still too long for its label or button, which is why
        // cut texts are collected separately.
        EXPECT_TRUE(r.Cut.empty()) << w.Name << " cuts its English:" << Lines(r.Cut);
    }
    // Texts the dialogs build with values.
    EXPECT_EQ(AccountSession::FirstAccountQuestion("/lab/Manage.db").count(QStringLiteral("/lab/Manage.db")), 1);
    // The question is put together with a path at run time, so reading the windows does not cover
    // it. The count of 1 above shows that the translated text kept its place for the path and did
    // not repeat it.
    EXPECT_FALSE(HasCjk(AccountSession::FirstAccountQuestion("/lab/Manage.db")));
    // A default result is enough here, since the test looks at the opening words and not at the
    // listed details.
    SettingsStoreResult failed;
    EXPECT_TRUE(SaveFailureText(failed).startsWith(QStringLiteral("Not all device settings"))) << SaveFailureText(failed).toStdString();

    // Back to Chinese: as the program shows it without a choice.
    InstallLanguage(*QCoreApplication::instance(), UiLanguage::Chinese);
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::Chinese);
    // A new dialog, made after the switch back: its Chinese texts show that nothing of the
    // translation is still in force.
    TLoad load(*p_);
    EXPECT_EQ(load.windowTitle(), QStringLiteral("负载调节"));
    EXPECT_EQ(load.OkButton()->text(), QStringLiteral("确定"));
}

// A translation that cannot be had: the program stays Chinese, whole, and
// the result names the file.
struct MissingCase {
    const char* Name;
    // A null pointer and a text lead to different failures: no file at all, or a file that is not
    // a translation.
    const char* Content;   // nullptr: no file
    const char* Says;      // in the message
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name; }

// Takes the plant and the language reset from Language. The parameter comes in through the
// interface class because the fixture already is a test class.
class UnloadableTranslation : public Language, public testing::WithParamInterface<MissingCase> {};

TEST_P(UnloadableTranslation, LeavesTheProgramChineseAndSaysSo)
{
    QTemporaryDir dir;
    const QString qm = dir.filePath(QStringLiteral("gensetlab_en.qm"));
    // In the missing case the folder exists and the file does not.
    if (GetParam().Content) {
        QFile f(qm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().Content);
    }
    // English is asked for, but the answer must report the language really in use, so a caller can
    // rely on set.Language without looking at Ok first.
    const LanguageSetUp set = InstallLanguage(*QCoreApplication::instance(), UiLanguage::English, qm);
    EXPECT_FALSE(set.Ok);
    EXPECT_EQ(set.Language, UiLanguage::Chinese);
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::Chinese);
    // The message carries the full path and the reason, so the user can tell which file to
    // replace.
    EXPECT_TRUE(set.Message.contains(qm)) << set.Message.toStdString();
    EXPECT_TRUE(set.Message.contains(QString::fromUtf8(GetParam().Says))) << set.Message.toStdString();
    for (const Window& w : kWindows) {
        // The windows are built but not shown, because the title alone tells the language.
        AccountSession session(InstallationSettings{}, DeskSession{});
        const std::unique_ptr<QWidget> window = w.Make(*p_, session);
        EXPECT_TRUE(HasCjk(window->windowTitle())) << w.Name << ": " << window->windowTitle().toStdString();
    }
}

// The second case writes plain text under the right name, so the file is found and opened but
// refused as a translation.
INSTANTIATE_TEST_SUITE_P(Cases, UnloadableTranslation,
                         testing::Values(MissingCase{"Missing", nullptr, "missing"},
                                         MissingCase{"Damaged", "not a translation file", "cannot be read"}),
                         [](const testing::TestParamInfo<MissingCase>& i) { return std::string(i.param.Name); });

// [desk] language of gensetlab.ini.
struct IniCase {
    const char* Name;
    const char* Ini;   // nullptr: no gensetlab.ini
    UiLanguage Expected;
    // True when the setting itself is wrong. A missing file or a missing setting is normal and
    // means Chinese.
    bool Problem;
};
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.Name; }

class InstallationSetting : public testing::TestWithParam<IniCase> {};

TEST_P(InstallationSetting, ChoosesTheLanguage)
{
    test::EnsureApplication();
    QTemporaryDir root;
    // Without a text no file is written, which is how an installation without settings looks.
    if (GetParam().Ini) {
        QFile f(root.filePath(QStringLiteral("gensetlab.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().Ini);
    }
    QString problem;
    // The language is returned and any complaint comes through the second argument, so a bad
    // setting still yields a language to start with.
    EXPECT_EQ(LanguageOfInstallation(root.path(), &problem), GetParam().Expected);
    EXPECT_EQ(!problem.isEmpty(), GetParam().Problem) << problem.toStdString();
    if (GetParam().Problem) {
        // The complaint has to name the setting, so the user knows which line of the ini file to
        // correct.
        EXPECT_TRUE(problem.contains(QStringLiteral("language"))) << problem.toStdString();
    }
}

// The key counts in its own section: language = en under [help] changes nothing. An unknown value
// such as fr falls back to Chinese and is the one case here that reports a problem.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallationSetting,
    testing::Values(IniCase{"NoFile", nullptr, UiLanguage::Chinese, false},
                    IniCase{"NoSetting", "[desk]\nbanner = x\n", UiLanguage::Chinese, false},
                    IniCase{"English", "[desk]\nlanguage = en\n", UiLanguage::English, false},
                    IniCase{"Chinese", "[desk]\nlanguage = zh\n", UiLanguage::Chinese, false},
                    IniCase{"OtherSection", "[help]\nlanguage = en\n", UiLanguage::Chinese, false},
                    IniCase{"Unknown", "[desk]\nlanguage = fr\n", UiLanguage::Chinese, true}),
    [](const testing::TestParamInfo<IniCase>& i) { return std::string(i.param.Name); });

// The help document the help menu opens.
struct HelpCase {
    UiLanguage Language;
    const char* Configured;
    const char* Opened;
};

TEST(HelpDocumentName, TheEnglishGuideForTheDefaultOnly)
{
    // The guide is swapped when two things hold: the language is English and the configured name
    // is still the default. A name chosen by the lab is kept in either language, and an empty name
    // stays empty, so English does not bring back a document that was switched off.
    const HelpCase cases[] = {
        {UiLanguage::Chinese, kDefaultHelpDocument, kDefaultHelpDocument},
        {UiLanguage::English, kDefaultHelpDocument, "en/user-guide.pdf"},
        {UiLanguage::Chinese, "lab-notes.pdf", "lab-notes.pdf"},
        {UiLanguage::English, "lab-notes.pdf", "lab-notes.pdf"},   // the lab's own document
        {UiLanguage::English, "", ""},                             // none configured stays none
    };
    for (const HelpCase& c : cases)
        EXPECT_EQ(HelpDocumentName(c.Language, c.Configured), c.Opened) << c.Configured;
}

// --lang of the program itself, over [desk] language: seen in the language
// of what the program says about a script it cannot read.
struct OptionCase {
    const char* Name;
    // Holds the option together with its value, so a case can also give --lang with nothing after
    // it.
    QStringList Lang;      // the --lang arguments
    const char* Ini;       // the data root's gensetlab.ini; nullptr: none
    int Code;
    const char* Says;      // part of standard error
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.Name; }

class LanguageOption : public testing::TestWithParam<OptionCase> {};

// The script is missing on purpose: the program must stop with an error, and the language of that
// error shows which choice won.
TEST_P(LanguageOption, ChoosesWhatTheProgramSpeaks)
{
    const OptionCase& c = GetParam();
    QTemporaryDir root;
    // The ini file lies in the folder passed as --data-root, so the settings of the machine
    // running the test play no part.
    if (c.Ini) {
        QFile f(root.filePath(QStringLiteral("gensetlab.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Ini);
    }
    // The program runs as its own process, because the option is handled at its start; the
    // language of the test process stays as it is.
    QProcess p;
    // none.scn is not created anywhere. The language arguments come last, so in the NoValue case
    // --lang really ends the command line.
    p.start(QStringLiteral(GENSETLAB_PROGRAM),
            QStringList{QStringLiteral("--snapshot"), root.filePath(QStringLiteral("shots")), QStringLiteral("--data-root"),
                        root.path(), QStringLiteral("--scenario"), root.filePath(QStringLiteral("none.scn"))} +
                c.Lang);
    // Also fails when the program could not be started. The minute is an upper limit, not a wait.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), c.Code) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.Says))) << err.toStdString();
    // The program has to give up before it draws, so a failed run leaves no half-filled picture
    // folder.
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("shots"))).exists());
}

// The option beats the ini file, as OverInstallation shows, and its value may be in capitals. A
// bad option is reported in the language of the installation: Chinese by default, English where
// the ini file says en. A bad ini value ends the program as well, with exit code 1, although the
// lookup itself falls back to Chinese.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageOption,
    testing::Values(
        OptionCase{"None", {}, nullptr, 1, "无法读取脚本"},
        OptionCase{"Chinese", {"--lang", "zh"}, nullptr, 1, "无法读取脚本"},
        OptionCase{"English", {"--lang", "en"}, nullptr, 1, "cannot read the script"},
        OptionCase{"Bad", {"--lang", "fr"}, nullptr, 1, "--lang 的值 'fr' 无效"},
        OptionCase{"BadInEnglishInstallation", {"--lang", "fr"}, "[desk]\nlanguage = en\n", 1,
                   "invalid --lang value 'fr'"},
        OptionCase{"AnyCase", {"--lang", "EN"}, nullptr, 1, "cannot read the script"},
        OptionCase{"NoValue", {"--lang"}, nullptr, 1, "--lang 后面缺少参数"},
        OptionCase{"Installation", {}, "[desk]\nlanguage = en\n", 1, "cannot read the script"},
        OptionCase{"OverInstallation", {"--lang", "zh"}, "[desk]\nlanguage = en\n", 1, "无法读取脚本"},
        OptionCase{"BadInstallation", {}, "[desk]\nlanguage = fr\n", 1, "应为 zh 或 en"}),
    [](const testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.Name); });

// gensetlab --snapshot DIR --lang en: the dialogs drawn in English, the
// same pictures as the Chinese ones otherwise.
TEST(LanguageOptionSnapshot, DrawsTheDialogsInEnglish)
{
    QTemporaryDir dir;
    // Each call draws one full set into its own folder. The checks do not stop the test, so a
    // failed run is reported with its error output and the missing pictures are then caught below.
    auto shoot = [&](const QString& folder, const QStringList& more) {
        QProcess p;
        p.start(QStringLiteral(GENSETLAB_PROGRAM), QStringList{QStringLiteral("--snapshot"), dir.filePath(folder)} + more);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    shoot(QStringLiteral("zh"), {});
    shoot(QStringLiteral("en"), {QStringLiteral("--lang"), QStringLiteral("en")});
    for (const char* name : {"load.png", "system-voltage.png", "login.png", "connect.png", "live-data.png"}) {
        const QImage zh(dir.filePath(QStringLiteral("zh/") + QString::fromLatin1(name)));
        const QImage en(dir.filePath(QStringLiteral("en/") + QString::fromLatin1(name)));
        // Checked before the comparison: a picture that failed to load would differ from a good
        // one and let the test pass.
        ASSERT_FALSE(zh.isNull() || en.isNull()) << name;
        // Shows that the language reached the drawing. Whether the texts are English and uncut is
        // checked on the live windows above.
        EXPECT_NE(zh, en) << name << " is drawn the same in both languages";
    }
}

TEST(LanguageOptionHelp, NamesTheOption)
{
    QProcess p;
    p.start(QStringLiteral(GENSETLAB_PROGRAM), {QStringLiteral("--help")});
    // The help must end the program by itself; if a window opened instead, the process would run
    // until the limit.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("--lang zh|en")));
}

}  // namespace
}  // namespace gl
