// The messages of the stores and the account source in English: real
// failures, made on real files, go through UiText with the program's own
// translation installed, and come out in English with their values (paths,
// numbers, names) as they were.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "accounts/account_db.h"
#include "accounts/login.h"
#include "core/plant_state.h"
#include "store/data_records.h"
#include "store/installation.h"
#include "store/settings_store.h"
#include "store_test_util.h"
#include "ui/language.h"

namespace gl {
namespace {

using gl::testing::ExecSql;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;

// English for the length of a test, through the translation beside the
// program; Chinese again afterwards.
class StoreTextEnglish : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Installing a translator needs an application object, and a process can have only one, so
        // an existing one is kept. QCoreApplication holds on to argc and argv for its whole life,
        // which is why they are static here and not plain locals.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "store_text_test";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);   // lives as long as the process
        }
    }

    void SetUp() override
    {
        // Each test loads its own translator. If loading or installing fails, the ASSERT ends the
        // set-up and the test body is skipped, so no test compares Chinese text with English by
        // accident. TearDown still runs in that case.
        translator_ = std::make_unique<QTranslator>();
        ASSERT_TRUE(translator_->load(QStringLiteral(GENSETLAB_QM))) << GENSETLAB_QM;
        ASSERT_TRUE(QCoreApplication::installTranslator(translator_.get()));
        SetUiLanguage(UiLanguage::English);
    }

    void TearDown() override
    {
        // installTranslator does not take ownership, so the translator has to be removed while
        // translator_ still holds it. The language is global state too and would otherwise leak
        // into the next test.
        SetUiLanguage(UiLanguage::Chinese);
        QCoreApplication::removeTranslator(translator_.get());
    }

    static std::string English(const std::string& text) { return UiText(text).toStdString(); }

private:
    std::unique_ptr<QTranslator> translator_;
};

// Looks at UTF-16 units from 0x2E80 up, which takes in the ideographs and also full-width marks
// such as “；” and “：”. The curly quotes of the English messages (U+201C, U+201D) lie below that
// and do not count.
bool HasChinese(const std::string& text)
{
    const QString t = QString::fromStdString(text);
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

// text without every occurrence of part.
std::string Without(std::string text, const std::string& part)
{
    // An empty part is found at position 0 for ever, so it has to end the loop at once. The search
    // starts again from the front after each cut, so a match formed by the cut goes as well:
    // "aabb" without "ab" becomes "ab" and then empty.
    for (std::size_t at; !part.empty() && (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

TEST_F(StoreTextEnglish, AMissingAccountFileKeepsItsPath)
{
    TempRoot temp;
    // The folders are not created here, so the read fails because the file is missing. Their
    // Chinese names show that only the message is translated and not the path inside it.
    const auto file = temp.Path() / "实验室" / "数据库" / "Manage.db";
    std::vector<T_LOGINUSER> rows;
    const AccountDbResult read = ReadAccountRows(file, rows);
    ASSERT_FALSE(read.Ok);
    ASSERT_EQ(read.Message, "账号数据库不存在：" + file.string()) << "Chinese as before";
    EXPECT_EQ(English(read.Message), "The account database does not exist: " + file.string());
}

TEST_F(StoreTextEnglish, BadInstallationSettingsKeepTheirValues)
{
    struct Case {
        const char* Ini;
        const char* English;
    };
    // Each value breaks one rule: an unknown word, 0 just under the range from 1, 70000 over 4096,
    // an address of another kind. Where a default takes over, the message names it; the url
    // message has none to name.
    const Case cases[] = {
        {"[desk]\nlanguage=fr\n", "[desk] language “fr” should be zh or en; using the default zh"},
        {"[accounts]\ntransfer_timeout=0\n",
         "[accounts/transfer_timeout] “0” is not a whole number from 1 to 3600 (seconds); using the default 60"},
        {"[accounts]\nmax_size=70000\n",
         "[accounts/max_size] “70000” is not a whole number from 1 to 4096 (MB); using the default 64"},
        {"[accounts]\nurl=http://lab.example.org/\n",
         "[accounts] url “http://lab.example.org/”: only ftp://, ftps://, sftp:// and file:// addresses are supported"},
        {"[accounts]\ndata_connection=both\n",
         "[accounts] data_connection “both” should be active or passive; using the default active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ini);
        // A new root for each case keeps the settings file of one case from being read by the
        // next.
        TempRoot temp;
        WriteBytes(temp.Path() / "gensetlab.ini", c.Ini);
        const InstallationLoad load = LoadInstallation(temp.Path());
        ASSERT_FALSE(load.Ok);
        EXPECT_EQ(English(load.Message), c.English);
    }
}

TEST_F(StoreTextEnglish, AFullKeyNamesTheTableAndItsLargestValue)
{
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / "数据记录.db";
    // The first record has to go in before the counter can be changed: SQLite adds a table's row
    // to sqlite_sequence on its first insert, and the UPDATE below would otherwise match nothing.
    ASSERT_TRUE(AppendDataRecord(root.Path(), DataRecord{}).Ok);
    // This is 2^63 - 1, the largest key SQLite can give out. An AUTOINCREMENT table at that value
    // refuses the next insert instead of reusing an old key.
    ExecSql(file, {"UPDATE sqlite_sequence SET seq = 9223372036854775807"});
    const DataRecordAppend a = AppendDataRecord(root.Path(), DataRecord{});
    ASSERT_FALSE(a.Ok);
    ASSERT_EQ(a.Message, file.string() +
                             "：表“数据记录”的序号已到最大值 9223372036854775807，不能再添加记录；未写入记录");
    // The table and its key keep the names they have in the file.
    EXPECT_EQ(English(a.Message), file.string() +
                                      ": the key 序号 of the table “数据记录” has reached its largest value "
                                      "9223372036854775807; no more records can be added; the record was not written");
}

TEST_F(StoreTextEnglish, AMessageCarryingTheEnginesReasonIsEnglishThroughout)
{
    // A settings store that is no database: the store's reason, the engine's
    // own text and what became of the device's settings, one inside the other.
    TempRoot root;
    const auto file = DatabaseFolder(root.Path()) / SettingsStoreFileName(SettingsDevice::Governor);
    // SQLite expects its own header at the start of a file. 4096 bytes of 'x' have none, so the
    // engine itself supplies the reason quoted in the message.
    WriteBytes(file, std::string(4096, 'x'));
    Plant p;
    const SettingsStoreResult loaded = LoadAllSettings(p, root.Path());
    const DeviceStoreResult& governor = loaded.Devices[0];
    ASSERT_EQ(governor.Outcome, StoreOutcome::Failed) << governor.Message;
    // Checking the Chinese ending first makes sure the message really carries its outer part
    // before the English version is judged.
    ASSERT_TRUE(governor.Message.ends_with("；调速装置使用出厂参数运行")) << governor.Message;

    const std::string english = English(governor.Message);
    EXPECT_TRUE(english.starts_with("Cannot ")) << english;
    EXPECT_NE(english.find(file.string()), std::string::npos) << english;
    EXPECT_NE(english.find("not a database"), std::string::npos) << "the engine's text: " << english;
    EXPECT_TRUE(english.ends_with("; the speed governor runs on its factory settings")) << english;
    // The path is a value and may hold Chinese of its own, so it is cut out first. What remains
    // must be English in all its nested parts.
    EXPECT_FALSE(HasChinese(Without(english, file.string()))) << english;
}

TEST_F(StoreTextEnglish, TheAccountDialogsTexts)
{
    EXPECT_EQ(English(kTextPasswordChanged), "Password changed.");
    EXPECT_EQ(English(kStatusConnectFailed), "Server connection failed");
    // A confirmation with a note from the upload under it.
    const std::string note = "服务器不允许改名替换账号数据文件，已改为直接上传，并已读回核对";
    // The note is filled in before the translation, so UiText gets one finished Chinese text. It
    // has to recognise the sentence and translate the note within it as well.
    EXPECT_EQ(English(FillText(GL_TEXT("修改密码成功！\n%1"), {note})),
              "Password changed.\nThe server does not allow replacing the account file by renaming; it was uploaded "
              "directly and checked by reading it back");
}

TEST_F(StoreTextEnglish, ChineseStaysAsItIs)
{
    TempRoot temp;
    const auto file = temp.Path() / "Manage.db";
    std::vector<T_LOGINUSER> rows;
    const AccountDbResult read = ReadAccountRows(file, rows);
    ASSERT_FALSE(read.Ok);
    // The translator stays installed here. The text must come back unchanged because of the
    // language setting alone.
    SetUiLanguage(UiLanguage::Chinese);
    EXPECT_EQ(UiText(read.Message).toStdString(), read.Message);
}

}  // namespace
}  // namespace gl
