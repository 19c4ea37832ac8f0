// The login dialog over a real account database (the embedded default
// source, and a real FTP server for the password change), offscreen.

#include "ui/login_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "accounts/login.h"
#include "account_ui_support.h"

namespace gl {
namespace {

// What one step of a case does. The acts up to Close are those of a user at the menu or in the
// dialog; the last three change the account file behind the session's back, and AwaitChange only
// waits.
enum class Act {
    Download,          // 下载数据
    N5,                // 软件登录
    Ok,                // 确定
    Logout,            // 退出登陆
    Change,            // 更改密码
    Close,             // the dialog's title bar
    AwaitChange,       // the password change ends
    BreakServerFile,   // the account file on the source becomes unreadable
    DropServerRows,    // the source's table loses every row
    RestoreServerFile, // the account file on the source as it was at the start
};

// One act with the input before it and the checks after it. For the three inputs nullptr and ""
// differ: nullptr leaves the box as it is, "" empties it. They are typed only if a dialog is
// already open when the step begins, so an N5 step that opens one cannot fill it as well.
struct Step {
    Act Do;
    const char* Account = nullptr;   // Edit1 before the act (nullptr: as it is)
    const char* Password = nullptr;  // Edit2
    const char* Confirm = nullptr;   // Edit3
    const char* Message = nullptr;   // the message the act shows (its start); nullptr: none
    const char* Status1 = nullptr;   // status panel 1 afterwards; nullptr: not checked
    int LoggedIn = -1;               // afterwards; -1: not checked
    int Running = -1;                // the SetSimulationRunning call the act made: 0, 1; -2: none; -1: not checked
};

// A case runs its steps in order on one session, so each step starts from what the earlier ones
// left.
struct LoginCase {
    const char* Name;
    std::vector<Step> Steps;
};

// Has a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.Name; }

// Differs from -1, which leaves the calls unchecked: this value demands that the step makes none.
constexpr int kNoCall = -2;

// The shortest way to a logged-in session: fetch the list, open the dialog, confirm. The last step
// already checks the status text, the login flag and the call that starts the simulation. A
// successful login closes the dialog, which is why cases that go on from here begin with N5 if
// they need it again.
std::vector<Step> LoggedInAs(const char* account, const char* password)
{
    return {{Act::Download}, {Act::N5}, {Act::Ok, account, password, nullptr, nullptr, "软件已登陆", 1, 1}};
}

// Joins two runs of steps. Both lists are taken by value, so the caller's own are not changed.
std::vector<Step> Then(std::vector<Step> first, std::vector<Step> more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Messages are given by their start and the accounts are those written in SetUp. A refused login
// leaves the dialog open, and so does a logout, so further Ok steps may follow without N5. In the
// case of the new password, the old one is refused and stops the simulation (Running 0), then the
// new one is accepted in the same dialog and starts it (Running 1).
const LoginCase kCases[] = {
    {"LoginBeforeDownload", {{Act::N5, nullptr, nullptr, nullptr, "请先连接服务器并下载数据！！！", nullptr, 0, kNoCall}}},
    {"FirstOkReadsTheListAndLogsIn", LoggedInAs("Wang", "plain1")},
    {"HashedPasswordLogsIn", LoggedInAs("li", "li-pw")},
    {"EmptyPasswordMatchesAnEmptyStoredOne", LoggedInAs("empty", "")},
    {"WrongPasswordStopsTheSimulation",
     {{Act::Download}, {Act::N5}, {Act::Ok, "Wang", "nope", nullptr, "用户密码错误！", "软件未登陆", 0, 0}}},
    {"NamesDifferingInCaseAreDifferentAccounts",
     {{Act::Download}, {Act::N5}, {Act::Ok, "wang", "plain1", nullptr, "用户密码错误！", "软件未登陆", 0, 0}}},
    {"SecondOkWhileLoggedIn",
     Then(LoggedInAs("Wang", "plain1"),
          {{Act::N5}, {Act::Ok, nullptr, "plain1", nullptr, "软件已登陆，请先退出登陆", "软件已登陆", 1, kNoCall}})},
    {"ChangeBeforeLogin",
     {{Act::Download}, {Act::N5}, {Act::Change, nullptr, nullptr, nullptr, "请先登陆账号！", nullptr, 0, kNoCall}}},
    {"ChangeOfAnotherAccount",
     Then(LoggedInAs("Wang", "plain1"),
          {{Act::N5}, {Act::Change}, {Act::Ok, "li", "a", "a", "请修改当前登录账号密码！", nullptr, 1, kNoCall}})},
    {"ChangeWithDifferentConfirmation",
     Then(LoggedInAs("Wang", "plain1"),
          {{Act::N5}, {Act::Change}, {Act::Ok, "Wang", "a", "b", "两次输入不相同", nullptr, 1, kNoCall}})},
    {"ChangeThenLogInWithTheNewPassword",
     Then(LoggedInAs("li", "li-pw"),
          {{Act::N5},
           {Act::Change},
           {Act::Ok, "li", "li-new", "li-new"},
           {Act::AwaitChange, nullptr, nullptr, nullptr, "修改密码成功！"},
           {Act::Logout, nullptr, nullptr, nullptr, nullptr, "软件未登陆", 0, kNoCall},
           {Act::Ok, "li", "li-pw", nullptr, "用户密码错误！", "软件未登陆", 0, 0},
           {Act::Ok, "li", "li-new", nullptr, nullptr, "软件已登陆", 1, 1}})},
    {"ChangeOfAnAccountTheServerNoLongerHas",
     Then(LoggedInAs("li", "li-pw"),
          {{Act::DropServerRows},
           {Act::N5},
           {Act::Change},
           {Act::Ok, "li", "x", "x"},
           {Act::AwaitChange, nullptr, nullptr, nullptr, "修改密码失败！"}})},
    {"ChangeWhenTheServerFileIsBroken",
     Then(LoggedInAs("li", "li-pw"),
          {{Act::BreakServerFile},
           {Act::N5},
           {Act::Change},
           {Act::Ok, "li", "x", "x"},
           {Act::AwaitChange, nullptr, nullptr, nullptr, "修改密码失败！"}})},
    {"LogoutKeepsTheSimulationRunning",
     Then(LoggedInAs("Wang", "plain1"),
          {{Act::N5}, {Act::Logout, nullptr, nullptr, nullptr, nullptr, "软件未登陆", 0, kNoCall}, {Act::Close}})},
    {"UnreadableListFailsAndTheDownloadComesBack",
     {{Act::BreakServerFile},
      {Act::Download},
      {Act::N5},
      {Act::Ok, "Wang", "plain1", nullptr, "读取用户列表失败！", nullptr, 0, kNoCall}}},
    // The copy whose read failed is kept; a new download replaces it.
    {"AfterAFailedReadTheDownloadFetchesAgain",
     {{Act::BreakServerFile},
      {Act::Download},
      {Act::N5},
      {Act::Ok, "Wang", "plain1", nullptr, "读取用户列表失败！", nullptr, 0, kNoCall},
      {Act::Ok, "Wang", "plain1", nullptr, "读取用户列表失败！", nullptr, 0, kNoCall},
      {Act::Close},
      {Act::RestoreServerFile},
      {Act::Download},
      {Act::N5},
      {Act::Ok, "Wang", "plain1", nullptr, nullptr, "软件已登陆", 1, 1}}},
};

// Gives each case its own lab with four accounts. "Wang" has its password stored as plain text and
// "li" as a hash, so both forms are tried; "wang" differs from "Wang" in case alone, and "empty"
// has no password.
class LoginDialogTest : public ::testing::TestWithParam<LoginCase> {
protected:
    void SetUp() override
    {
        // The accounts have to be written before the session is opened on them, and the bytes kept
        // below are those of this finished file.
        lab.WriteLocalAccounts({
            {"Wang", "plain1", "一中", 1},
            {"wang", HashPassword("lower"), "", 2},
            {"li", HashPassword("li-pw"), "", 3},
            {"empty", "", "", 4},
        });
        lab.Open(lab.LocalSettings());
        original = test::ReadAll(lab.LocalFile());
    }
    test::Lab lab;
    // The content of the account file at the start, which RestoreServerFile writes back.
    std::string original;
};

TEST_P(LoginDialogTest, Steps)
{
    int index = 0;
    for (const Step& step : GetParam().Steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // Counted before the act, so the checks below see only what this step added.
        const std::size_t messages = lab.Messages.size();
        const std::size_t running = lab.Desk.Running.size();
        // Fetched anew for each step, because a dialog that has closed is deleted and a pointer
        // kept from an earlier step would dangle. It is null while no dialog is open.
        TLoadOn* dialog = lab.Session->LoginDialog();
        if (dialog) {
            if (step.Account) dialog->Edit1()->setText(QString::fromUtf8(step.Account));
            if (step.Password) dialog->Edit2()->setText(QString::fromUtf8(step.Password));
            if (step.Confirm) dialog->Edit3()->setText(QString::fromUtf8(step.Confirm));
        }
        // The ASSERT macros return from a void function, so they cannot be used in a lambda that
        // returns a value. This one records the failure and lets the caller skip the act instead
        // of using a null pointer.
        auto needDialog = [&] {
            EXPECT_NE(dialog, nullptr) << "no login dialog open";
            return dialog != nullptr;
        };
        switch (step.Do) {
        case Act::Download:
            ASSERT_TRUE(lab.Download());
            break;
        case Act::N5:
            lab.Session->N5Click(nullptr);
            break;
        case Act::Ok:
            if (needDialog()) QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
            break;
        case Act::Logout:
            if (needDialog()) QTest::mouseClick(dialog->Button2(), Qt::LeftButton);
            break;
        case Act::Change:
            if (needDialog()) {
                QTest::mouseClick(dialog->Button3(), Qt::LeftButton);
                // Without a login the button only brings up a message, so the third box and its
                // label are expected just for a logged-in user.
                if (lab.Session->Login().LoggedIn) {
                    EXPECT_FALSE(dialog->Edit3()->isHidden());
                    EXPECT_FALSE(dialog->Label3()->isHidden());
                }
            }
            break;
        case Act::Close:
            if (needDialog()) dialog->close();
            break;
        case Act::AwaitChange:
            if (needDialog()) {
                EXPECT_FALSE(dialog->Button1()->isEnabled()) << "buttons are disabled while the change runs";
                // The change reports its outcome when it ends, so the message belongs to this step
                // and not to the Ok that started it. The long limit is only there to end a test
                // that hangs.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->ChangeRunning(); }, 30000));
                for (QPushButton* b : {dialog->Button1(), dialog->Button2(), dialog->Button3()})
                    EXPECT_TRUE(b->isEnabled()) << "buttons come back after the change, whatever its outcome";
            }
            break;
        case Act::BreakServerFile:
            // These bytes are not a database, yet a download of them still succeeds, as it only
            // copies the file. The fault shows later, when the list is read or a password is
            // changed. A list that was already read is not affected.
            test::WriteAll(lab.LocalFile(), std::string(4000, 'z'));
            break;
        case Act::RestoreServerFile:
            test::WriteAll(lab.LocalFile(), original);
            break;
        case Act::DropServerRows: {
            // Leaves a valid database with an empty table. Unlike the broken file it can be
            // opened, but a password change finds no row to update.
            std::filesystem::remove(lab.LocalFile());
            ASSERT_TRUE(CreateAccountDatabase(lab.LocalFile()).Ok);
            break;
        }
        }
        QTest::qWait(1);  // deferred deletions of closed dialogs
        if (step.Message) {
            // Exactly one new message is required. The check has to end the test on failure, since
            // back() on an empty list is undefined.
            ASSERT_EQ(lab.Messages.size(), messages + 1) << "expected: " << step.Message;
            EXPECT_TRUE(lab.Messages.back().Text.starts_with(step.Message)) << lab.Messages.back().Text;
            // These three outcomes must come as an error box. The comparison is with the whole
            // text in the table, so an entry holding only the start of such a message would pass
            // over the check of its kind.
            const bool errorBox = std::string(step.Message) == kTextMismatch ||
                                  std::string(step.Message) == kTextPasswordNotChanged ||
                                  std::string(step.Message) == kTextReadListFailed;
            if (errorBox) {
                EXPECT_EQ(lab.Messages.back().Kind, MessageKind::Error);
            }
        } else {
            EXPECT_EQ(lab.Messages.size(), messages) << (lab.Messages.empty() ? "" : lab.Messages.back().Text);
        }
        // After a failed read the user needs a way to fetch the list again, so the menu item must
        // be back although a copy has already been downloaded.
        if (step.Do == Act::Ok && step.Message && std::string(step.Message) == kTextReadListFailed) {
            EXPECT_EQ(lab.Desk.DownloadMenuVisible, 1) << "下载数据 is offered again";
            EXPECT_FALSE(lab.Session->DownloadedFile().Empty()) << "the copy is kept for another attempt";
        }
        if (step.Status1) {
            EXPECT_EQ(lab.Desk.Status[1].toStdString(), step.Status1);
        }
        if (step.LoggedIn >= 0) {
            EXPECT_EQ(lab.Session->Login().LoggedIn, step.LoggedIn == 1);
        }
        // The default of -1 meets neither this condition nor the one below, so a step that says
        // nothing about the simulation is not checked for it.
        if (step.Running == kNoCall) {
            EXPECT_EQ(lab.Desk.Running.size(), running);
        }
        if (step.Running >= 0) {
            ASSERT_EQ(lab.Desk.Running.size(), running + 1);
            EXPECT_EQ(lab.Desk.Running.back(), step.Running);
        }
    }
}

// The name of the case ends the test's name, so one row of the table can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(Table, LoginDialogTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoginCase>& caseInfo) { return std::string(caseInfo.param.Name); });

// The layout: the captions, boxes and buttons at their places; the passwords masked.
TEST(LoginDialog, Layout)
{
    test::EnsureApplication();
    // Default settings and an empty desk are enough, as the layout needs neither accounts nor a
    // download.
    AccountSession session(InstallationSettings{}, DeskSession{});
    TLoadOn dialog(&session);
    EXPECT_EQ(dialog.windowTitle(), "登录界面");
    EXPECT_EQ(dialog.size(), QSize(448, 336));
    EXPECT_EQ(dialog.Edit1()->geometry(), QRect(182, 84, 145, 26));
    EXPECT_EQ(dialog.Edit2()->geometry(), QRect(182, 124, 145, 26));
    EXPECT_EQ(dialog.Edit3()->geometry(), QRect(182, 164, 145, 26));
    EXPECT_EQ(dialog.Edit2()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Edit3()->echoMode(), QLineEdit::Password);
    // The dialog is never shown, so isVisible() would be false for all its children. isHidden()
    // tells whether this one was hidden explicitly, which is what counts here.
    EXPECT_TRUE(dialog.Edit3()->isHidden());
    EXPECT_TRUE(dialog.Label3()->isHidden());
    EXPECT_EQ(dialog.Label3()->pos(), QPoint(70, 164));
    EXPECT_EQ(dialog.Button1()->text(), "确定");
    EXPECT_EQ(dialog.Button1()->geometry(), QRect(54, 220, 97, 41));
    EXPECT_EQ(dialog.Button2()->text(), "退出登陆");
    EXPECT_EQ(dialog.Button2()->geometry(), QRect(166, 220, 89, 41));
    EXPECT_EQ(dialog.Button3()->text(), "更改密码");
    EXPECT_EQ(dialog.Button3()->geometry(), QRect(270, 220, 89, 41));
    EXPECT_EQ(dialog.Edit1()->font().pixelSize(), 16);
    EXPECT_EQ(dialog.Label3()->font().pixelSize(), 19);
    const QImage shot = LoginDialogSnapshot();
    EXPECT_EQ(shot.size(), QSize(448, 336));
}

// Logging out and closing: the desk is disabled, the plant keeps running.
TEST(LoginDialog, ClosingAfterLogoutDisablesTheDeskAndKeepsThePlantRunning)
{
    test::Lab lab;
    lab.WriteLocalAccounts({{"Wang", "plain1", "", 1}});
    lab.Open(lab.LocalSettings());
    ASSERT_TRUE(lab.Download());
    lab.Session->N5Click(nullptr);
    TLoadOn* dialog = lab.Session->LoginDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Edit1()->setText("Wang");
    dialog->Edit2()->setText("plain1");
    QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
    // A successful login closes the dialog by itself, but it disappears only once the event loop
    // has run, so this waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lab.Session->LoginDialog() == nullptr; }, 2000));
    EXPECT_EQ(lab.Desk.ControlsEnabled, std::vector<bool>{true});
    lab.Session->N5Click(nullptr);
    dialog = lab.Session->LoginDialog();
    ASSERT_NE(dialog, nullptr);
    // Opening the dialog again fills in the name but never the password, which has to be typed
    // anew.
    EXPECT_EQ(dialog->Edit1()->text(), "Wang") << "the logged-in account is filled in";
    EXPECT_TRUE(dialog->Edit2()->text().isEmpty());
    QTest::mouseClick(dialog->Button2(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open after a logout";
    dialog->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lab.Session->LoginDialog() == nullptr; }, 2000));
    // The list records the calls in order: true from the login, then a single false by the time
    // the logged-out dialog is gone.
    EXPECT_EQ(lab.Desk.ControlsEnabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(lab.Desk.Running, std::vector<int>{1}) << "no stop on logout";
}

// A password change goes through a real FTP server: the server's file holds
// the new hash, the dialog waited without blocking.
TEST(LoginDialog, PasswordChangeOnAnFtpServerRunsOffTheThread)
{
    test::Lab lab;
    // The served directory is the root for the client, so this file is "/lab/Manage.mdb" in the
    // settings below.
    const auto ftp = lab.Scratch.Path() / "ftp";
    const auto file = ftp / "lab/Manage.mdb";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(CreateAccountDatabase(file).Ok);
    ASSERT_TRUE(AddAccountRow(file, {"li", "li-pw", "", 0}).Ok);
    test::FtpServer server(ftp, "labftp", "ftp-pass");
    ASSERT_TRUE(server.Running());
    // The settings name a file holding the password, not the password itself. The line break at
    // its end is not part of it, as the login to the server succeeds.
    test::WriteAll(lab.Scratch.Path() / "ftp.pass", "ftp-pass\n");
    ::chmod((lab.Scratch.Path() / "ftp.pass").c_str(), 0600);
    // Starts from the local settings and replaces only what concerns the source of the accounts.
    InstallationSettings s = lab.LocalSettings();
    s.AccountUrl = server.Url();
    s.AccountUser = "labftp";
    s.CredentialsFile = lab.Scratch.Path() / "ftp.pass";
    s.ServerPath = "/lab/Manage.mdb";
    lab.Open(s);
    ASSERT_TRUE(lab.Download());
    // Download() tells that the attempt came to its end, DownloadDone() that the session has its
    // copy; a failure shows the last message.
    ASSERT_TRUE(lab.Session->DownloadDone()) << (lab.Messages.empty() ? "" : lab.Messages.back().Text);
    lab.Session->N5Click(nullptr);
    TLoadOn* dialog = lab.Session->LoginDialog();
    dialog->Edit1()->setText("li");
    dialog->Edit2()->setText("li-pw");
    QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
    ASSERT_TRUE(lab.Session->Login().LoggedIn);
    lab.Session->N5Click(nullptr);
    // Lets the dialog closed by the login be deleted before the pointer to the new one is taken.
    QTest::qWait(1);
    dialog = lab.Session->LoginDialog();
    ASSERT_NE(dialog, nullptr);
    // This click comes first because it switches the dialog to changing the password; the confirm
    // button then starts a change instead of a login. The account name is not typed, as the dialog
    // already holds that of the logged-in user.
    QTest::mouseClick(dialog->Button3(), Qt::LeftButton);
    dialog->Edit2()->setText("new-pw");
    dialog->Edit3()->setText("new-pw");
    // The ticker lives on the same thread as the dialog and fires only while the event loop runs.
    // More than three ticks of 10 ms therefore show that the loop kept turning during the change.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTest::mouseClick(dialog->Button1(), Qt::LeftButton);
    EXPECT_TRUE(dialog->ChangeRunning()) << "the click returned before the change ended";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->ChangeRunning(); }, 30000));
    EXPECT_GT(ticks, 3) << "timers fired while the change ran";
    ASSERT_FALSE(lab.Messages.empty());
    EXPECT_EQ(lab.Messages.back().Text, kTextPasswordChanged);
    std::vector<T_LOGINUSER> rows;
    // Reads the file in the server's own directory, not the session's downloaded copy, so it
    // proves that the change was uploaded.
    ASSERT_TRUE(ReadAccountRows(file, rows).Ok);
    // The stored text is a hash and cannot be compared with the new password directly. at() throws
    // if the table has come back empty.
    EXPECT_TRUE(PasswordMatches(rows.at(0).Password, "new-pw"));
}

}  // namespace
}  // namespace gl
