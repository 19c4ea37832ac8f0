#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <QUrl>

#include "store/installation.h"
#include "store_test_util.h"

using namespace gl;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;

namespace {

void WriteIni(const std::filesystem::path& root, const std::string& text) { WriteBytes(root / "gensetlab.ini", text); }

void WriteSecret(const std::filesystem::path& file, const std::string& text, mode_t mode)
{
    WriteBytes(file, text);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Installation, DefaultsAndFoldersOfAFreshRoot)
{
    TempRoot temp;
    const auto root = temp.Path() / "实验室";
    const InstallationLoad load = LoadInstallation(root);
    ASSERT_TRUE(load.Ok) << load.Message;
    for (const char* folder : {"数据库", "图形", "录波数据", "Help"})
        EXPECT_TRUE(std::filesystem::is_directory(root / folder)) << folder;

    const InstallationSettings& s = load.Settings;
    EXPECT_EQ(s.DataRoot, root);
    EXPECT_EQ(s.AccountUrl, "");
    EXPECT_EQ(s.ServerPath, "/myfolder/yonghuguanli/KORVA/Manage.mdb");
    EXPECT_FALSE(s.HelpDocument.empty());
    EXPECT_FALSE(s.Banner.empty());
    EXPECT_FALSE(s.Caption.empty());
    EXPECT_EQ(HelpDocumentPath(s), root / "Help" / s.HelpDocument);

    // No account server configured: the local account database, as a file URL.
    const AccountFileLocation where = AccountFile(s);
    ASSERT_TRUE(where.Ok) << where.Message;
    EXPECT_TRUE(where.Local);
    EXPECT_EQ(where.Scheme, "file");
    EXPECT_EQ(where.Url.rfind("file:///", 0), 0u) << where.Url;
    EXPECT_EQ(where.Url.find("数据库"), std::string::npos) << "the path is percent-encoded: " << where.Url;
    EXPECT_EQ(QUrl(QString::fromStdString(where.Url)).toLocalFile().toStdString(),
              (root / "数据库" / "Manage.db").string());

    const CredentialsRead none = ReadCredentials(s);
    EXPECT_TRUE(none.Ok);
    EXPECT_EQ(none.Password, "");
}

TEST(Installation, EveryKeyIsRead)
{
    TempRoot temp;
    WriteIni(temp.Path(),
             "[accounts]\n"
             "url=ftps://lab.example.org:2121\n"
             "user=teacher\n"
             "credentials_file=secret/ftp.pass\n"
             "server_path=/accounts/账号.db\n"
             "[help]\n"
             "document=实验指导书.pdf\n"
             "tutorial_url=https://video.example.org/lab\n"
             "[desk]\n"
             "banner=感谢使用, 欢迎来到实验室\n"
             "caption=电力系统自动化实验 2.0\n"
             "[records]\n");
    const InstallationLoad load = LoadInstallation(temp.Path());
    ASSERT_TRUE(load.Ok) << load.Message;
    const InstallationSettings& s = load.Settings;
    EXPECT_EQ(s.AccountUrl, "ftps://lab.example.org:2121");
    EXPECT_EQ(s.AccountUser, "teacher");
    EXPECT_EQ(s.CredentialsFile, "secret/ftp.pass");
    EXPECT_EQ(s.ServerPath, "/accounts/账号.db");
    EXPECT_EQ(s.HelpDocument, "实验指导书.pdf");
    EXPECT_EQ(s.TutorialUrl, "https://video.example.org/lab");
    EXPECT_EQ(s.Banner, "感谢使用, 欢迎来到实验室");
    EXPECT_EQ(s.Caption, "电力系统自动化实验 2.0");

    const AccountFileLocation where = AccountFile(s);
    ASSERT_TRUE(where.Ok) << where.Message;
    EXPECT_FALSE(where.Local);
    EXPECT_EQ(where.Scheme, "ftps");
    EXPECT_EQ(where.Url, "ftps://lab.example.org:2121/%2Faccounts/%E8%B4%A6%E5%8F%B7.db");
}

TEST(Installation, AccountSourceAddresses)
{
    struct Case {
        const char* Url;
        const char* ServerPath;
        const char* Expected;   // nullptr: refused
        const char* Why;        // part of the refusal
    };
    const Case cases[] = {
        // From "/" the path is absolute on the server (%2F: from its root, not
        // from the folder the account logs in to); without, it is relative.
        {"ftp://192.0.2.7", "/myfolder/yonghuguanli/KORVA/Manage.mdb",
         "ftp://192.0.2.7/%2Fmyfolder/yonghuguanli/KORVA/Manage.mdb", ""},
        {"ftp://192.0.2.7/", "myfolder/Manage.mdb", "ftp://192.0.2.7/myfolder/Manage.mdb", ""},
        {"ftp://192.0.2.7", "//srv//Manage.mdb", "ftp://192.0.2.7/%2Fsrv//Manage.mdb", ""},
        {"ftps://192.0.2.7:990", "/a b.db", "ftps://192.0.2.7:990/%2Fa%20b.db", ""},
        {"sftp://lab.example.org:2222/", "home/lab/a b.db", "sftp://lab.example.org:2222/home/lab/a%20b.db", ""},
        {"file:///srv/accounts", "/Manage.db", "file:///srv/accounts/Manage.db", ""},
        {"FTP://Lab.example.org", "/m.db", "ftp://lab.example.org/%2Fm.db", ""},
        {"http://lab.example.org", "/m.db", nullptr, "只支持 ftp://"},
        {"file:srv/accounts", "/Manage.db", nullptr, "地址必须以 file:// 开头"},
        {"file://", "/Manage.db", "file:///Manage.db", ""},
        {"ftp:lab.example.org", "/m.db", nullptr, "ftp://"},
        {"ftp://teacher:secret@lab.example.org", "/m.db", nullptr, "含有密码"},
        {"ftp://lab.example.org", "/m.db\r\nDELE /m.db", nullptr, "server_path 含有控制字符"},
        {"ftp://lab.example.org\n", "/m.db", nullptr, "含有控制字符"},
        {"ftp://", "/m.db", nullptr, "没有指明服务器"},
        {"ftp://lab.example.org/?type=a", "/m.db", nullptr, "查询参数"},
    };
    for (const Case& c : cases) {
        InstallationSettings s;
        s.DataRoot = "/tmp/unused";
        s.AccountUrl = c.Url;
        s.ServerPath = c.ServerPath;
        const AccountFileLocation where = AccountFile(s);
        if (c.Expected) {
            EXPECT_TRUE(where.Ok) << c.Url << ": " << where.Message;
            EXPECT_EQ(where.Url, c.Expected) << c.Url;
        } else {
            EXPECT_FALSE(where.Ok) << c.Url << " gave " << where.Url;
            EXPECT_TRUE(Contains(where.Message, c.Why)) << c.Url << ": " << where.Message;
        }
    }
}

TEST(Installation, ProblemsOfTheFileAreReported)
{
    TempRoot temp;
    WriteIni(temp.Path(),
             "[accounts]\nurl=http://lab.example.org\npassword=hunter2\n"
             "[help]\ntutorial_url=file:///bin/sh\n");
    const InstallationLoad load = LoadInstallation(temp.Path());
    EXPECT_FALSE(load.Ok);
    EXPECT_TRUE(Contains(load.Message, "http://lab.example.org")) << load.Message;
    EXPECT_TRUE(Contains(load.Message, "password 不会被读取")) << load.Message;
    EXPECT_TRUE(Contains(load.Message, "tutorial_url")) << load.Message;
    EXPECT_FALSE(Contains(load.Message, "hunter2")) << load.Message;
    EXPECT_EQ(load.Settings.TutorialUrl, "");
}

TEST(Installation, CredentialsFileOnlyForItsOwner)
{
    TempRoot temp;
    InstallationSettings s;
    s.DataRoot = temp.Path();
    s.CredentialsFile = "ftp.pass";   // relative to the data root
    const auto file = temp.Path() / "ftp.pass";

    WriteSecret(file, "s3cret pass\nignored second line\n", 0644);
    CredentialsRead r = ReadCredentials(s);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Password, "");
    EXPECT_TRUE(Contains(r.Message, "0644")) << r.Message;
    EXPECT_TRUE(Contains(r.Message, "chmod 600")) << r.Message;
    EXPECT_FALSE(Contains(r.Message, "s3cret")) << r.Message;

    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_FALSE(ReadCredentials(s).Ok);

    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    r = ReadCredentials(s);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Password, "s3cret pass");

    WriteSecret(file, "crlf\r\n", 0400);
    r = ReadCredentials(s);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Password, "crlf");

    s.CredentialsFile = temp.Path() / "missing.pass";
    r = ReadCredentials(s);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(Contains(r.Message, "missing.pass")) << r.Message;

    std::filesystem::create_directories(temp.Path() / "adir");
    ASSERT_EQ(::chmod((temp.Path() / "adir").c_str(), 0700), 0);
    s.CredentialsFile = temp.Path() / "adir";
    EXPECT_FALSE(ReadCredentials(s).Ok);
}

TEST(Installation, RootThatCannotHoldFoldersIsReported)
{
    TempRoot temp;
    WriteBytes(temp.Path() / "root", "a file, not a folder");
    const InstallationLoad load = LoadInstallation(temp.Path() / "root");
    EXPECT_FALSE(load.Ok);
    EXPECT_TRUE(Contains(load.Message, "root")) << load.Message;
    EXPECT_EQ(EnsureInstallationFolders(temp.Path() / "root").empty(), false);
}

namespace {

// Runs `call` on a worker; if it has not returned after a few seconds it is
// stuck opening `fifo`, which a writer opened here then releases (the test
// has failed by then).
template <typename Call>
bool ReturnsPromptly(const std::filesystem::path& fifo, Call call)
{
    auto pending = std::async(std::launch::async, call);
    if (pending.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    pending.wait();
    return false;
}

}  // namespace

// Neither the credentials file nor gensetlab.ini may hold the program up
// when it is a FIFO (or anything else that is not a regular file).
TEST(Installation, SpecialFilesAreRefusedWithoutBlocking)
{
    TempRoot temp;
    const auto fifo = temp.Path() / "ftp.pass";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    InstallationSettings s;
    s.DataRoot = temp.Path();
    s.CredentialsFile = "ftp.pass";
    CredentialsRead read;
    EXPECT_TRUE(ReturnsPromptly(fifo, [&] { read = ReadCredentials(s); }));
    EXPECT_FALSE(read.Ok);
    EXPECT_TRUE(Contains(read.Message, "不是普通文件")) << read.Message;

    s.CredentialsFile = "/dev/null";
    read = ReadCredentials(s);
    EXPECT_FALSE(read.Ok);
    EXPECT_TRUE(Contains(read.Message, "不是普通文件")) << read.Message;

    const auto ini = temp.Path() / "gensetlab.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    InstallationLoad load;
    EXPECT_TRUE(ReturnsPromptly(ini, [&] { load = LoadInstallation(temp.Path()); }));
    EXPECT_FALSE(load.Ok);
    EXPECT_TRUE(Contains(load.Message, "gensetlab.ini")) << load.Message;
    EXPECT_TRUE(Contains(load.Message, "不是普通文件")) << load.Message;
    EXPECT_EQ(load.Settings.AccountUrl, "");
    EXPECT_EQ(load.Settings.ServerPath, kDefaultServerPath);

    // A symbolic link to a regular file is still that file.
    std::filesystem::remove(ini);
    WriteIni(temp.Path(), "[accounts]\nuser=lab\n");
    std::filesystem::rename(ini, temp.Path() / "real.ini");
    std::filesystem::create_symlink(temp.Path() / "real.ini", ini);
    load = LoadInstallation(temp.Path());
    EXPECT_TRUE(load.Ok) << load.Message;
    EXPECT_EQ(load.Settings.AccountUser, "lab");
}

// The account source's transfer bounds: seconds and megabytes, whole numbers
// in a sound range; anything else is reported and the default kept.
TEST(Installation, TransferLimits)
{
    {
        TempRoot temp;
        const InstallationLoad load = LoadInstallation(temp.Path());
        EXPECT_EQ(load.Settings.TransferTimeoutSeconds, 60);
        EXPECT_EQ(load.Settings.MaxSizeMb, 64);
    }
    struct Case {
        const char* Text;
        long Timeout;
        long MaxSize;
        const char* Problem;  // nullptr: accepted
    };
    const Case cases[] = {
        {"transfer_timeout=15\nmax_size=8\n", 15, 8, nullptr},
        {"transfer_timeout= 3600 \nmax_size=4096\n", 3600, 4096, nullptr},
        {"transfer_timeout=0\n", 60, 64, "transfer_timeout"},
        {"transfer_timeout=-5\n", 60, 64, "transfer_timeout"},
        {"transfer_timeout=3601\n", 60, 64, "transfer_timeout"},
        {"transfer_timeout=1.5\n", 60, 64, "transfer_timeout"},
        {"transfer_timeout=abc\n", 60, 64, "transfer_timeout"},
        {"max_size=0\n", 60, 64, "max_size"},
        {"max_size=99999999999999999999\n", 60, 64, "max_size"},
        {"max_size=64MB\n", 60, 64, "max_size"},
        {"max_size=1,2\n", 60, 64, "max_size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TempRoot temp;
        WriteIni(temp.Path(), std::string("[accounts]\n") + c.Text);
        const InstallationLoad load = LoadInstallation(temp.Path());
        EXPECT_EQ(load.Settings.TransferTimeoutSeconds, c.Timeout);
        EXPECT_EQ(load.Settings.MaxSizeMb, c.MaxSize);
        if (c.Problem) {
            EXPECT_FALSE(load.Ok);
            EXPECT_TRUE(Contains(load.Message, c.Problem)) << load.Message;
        } else {
            EXPECT_TRUE(load.Ok) << load.Message;
        }
    }
}

TEST(Installation, TransferConnectionSettings)
{
    {
        TempRoot temp;
        const InstallationSettings s = LoadInstallation(temp.Path()).Settings;
        EXPECT_FALSE(s.PassiveDataConnection) << "active data connections unless asked";
        EXPECT_FALSE(s.RequireTls);
        EXPECT_TRUE(CaFilePath(s).empty());
    }
    struct Case {
        const char* Text;
        bool Passive;
        bool Tls;
        const char* Ca;       // expected CaFilePath relative to the root ("" none)
        const char* Problem;  // nullptr: accepted
    };
    const Case cases[] = {
        {"url=ftp://h\ndata_connection=passive\n", true, false, "", nullptr},
        {"url=ftp://h\ndata_connection=active\n", false, false, "", nullptr},
        {"url=ftp://h\ndata_connection=pasv\n", false, false, "", "data_connection"},
        // With TLS the data connections are passive unless the file says active.
        {"url=ftp://h\ntls=required\nca_file=lab-ca.pem\n", true, true, "lab-ca.pem", nullptr},
        {"url=ftps://h\n", true, false, "", nullptr},
        {"url=ftps://h\ndata_connection=active\n", false, false, "", "data_connection = active"},
        {"url=ftp://h\ntls=yes\n", false, false, "", "tls"},
        {"url=sftp://h\ntls=required\n", false, true, "", "tls = required"},
        {"url=ftps://h\nca_file=missing.pem\n", true, false, "missing.pem", "ca_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TempRoot temp;
        WriteBytes(temp.Path() / "lab-ca.pem", "-----BEGIN CERTIFICATE-----\n");
        WriteIni(temp.Path(), std::string("[accounts]\n") + c.Text);
        const InstallationLoad load = LoadInstallation(temp.Path());
        EXPECT_EQ(load.Settings.PassiveDataConnection, c.Passive);
        EXPECT_EQ(load.Settings.RequireTls, c.Tls);
        EXPECT_EQ(CaFilePath(load.Settings), *c.Ca ? temp.Path() / c.Ca : std::filesystem::path());
        if (c.Problem) {
            EXPECT_FALSE(load.Ok);
            EXPECT_TRUE(Contains(load.Message, c.Problem)) << load.Message;
        } else {
            EXPECT_TRUE(load.Ok) << load.Message;
        }
    }
}

// A setting that names one file or address is read as the line says it, or
// the difference is reported: an unquoted comma makes an ini list, "@" a
// value of another type.
TEST(Installation, AccountSettingsAreSingleValues)
{
    struct Case {
        const char* Line;
        const char* Path;     // CredentialsFile as read
        const char* Problem;  // nullptr: accepted
    };
    const Case cases[] = {
        {"credentials_file=secret/ftp 1.pass", "secret/ftp 1.pass", nullptr},
        {"credentials_file=\"a,b.pass\"", "a,b.pass", nullptr},
        {"credentials_file=@@at.pass", "@at.pass", nullptr},
        {"credentials_file=a,b.pass", "a, b.pass", "credentials_file"},
        {"credentials_file=@ByteArray(x.pass)", "x.pass", "credentials_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        TempRoot temp;
        WriteIni(temp.Path(), std::string("[accounts]\n") + c.Line + "\n");
        const InstallationLoad load = LoadInstallation(temp.Path());
        EXPECT_EQ(load.Settings.CredentialsFile, c.Path);
        if (c.Problem) {
            EXPECT_FALSE(load.Ok);
            EXPECT_TRUE(Contains(load.Message, c.Problem)) << load.Message;
        } else {
            EXPECT_TRUE(load.Ok) << load.Message;
        }
    }
    TempRoot temp;
    WriteIni(temp.Path(), "[accounts]\nurl=ftp://h/a,b\nuser=x,y\nserver_path=/a,b.db\n");
    const InstallationLoad load = LoadInstallation(temp.Path());
    EXPECT_FALSE(load.Ok);
    for (const char* key : {"url", "user", "server_path"}) EXPECT_TRUE(Contains(load.Message, std::string("[accounts] ") + key)) << load.Message;

    // Bytes that are no UTF-8 (a file saved in another encoding) are reported;
    // an address holding them is not used.
    TempRoot other;
    WriteIni(other.Path(), "[accounts]\nurl=ftp://lab.example.org/\xb2\xe2\ncredentials_file=ftp.pass\xc8\n");
    const InstallationLoad mixed = LoadInstallation(other.Path());
    EXPECT_FALSE(mixed.Ok);
    EXPECT_TRUE(Contains(mixed.Message, "不是 UTF-8")) << mixed.Message;
    EXPECT_FALSE(AccountFile(mixed.Settings).Ok);
}

TEST(Installation, DeskLanguage)
{
    {
        TempRoot temp;   // no gensetlab.ini at all
        const InstallationLoad load = LoadInstallation(temp.Path());
        ASSERT_TRUE(load.Ok) << load.Message;
        EXPECT_EQ(load.Settings.Language, InstallationLanguage::Chinese);
    }
    struct Case {
        const char* Desk;              // the [desk] lines
        InstallationLanguage Language;
        const char* Problem;           // a part of the message; nullptr: accepted
    };
    const Case cases[] = {
        {"caption=实验\n", InstallationLanguage::Chinese, nullptr},
        {"language=zh\n", InstallationLanguage::Chinese, nullptr},
        {"language=en\n", InstallationLanguage::English, nullptr},
        {"language = EN \n", InstallationLanguage::English, nullptr},
        {"language=\" En\t\"\n", InstallationLanguage::English, nullptr},
        {"language=ZH\n", InstallationLanguage::Chinese, nullptr},
        {"language=\n", InstallationLanguage::Chinese, nullptr},
        {"language=fr\n", InstallationLanguage::Chinese, "[desk] language “fr”"},
        {"language=english\n", InstallationLanguage::Chinese, "“english”"},
        {"language=zh-CN\n", InstallationLanguage::Chinese, "“zh-CN”"},
        {"language=en, zh\n", InstallationLanguage::Chinese, "“en, zh”"},
        {"language=中文\n", InstallationLanguage::Chinese, "“中文”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Desk);
        TempRoot temp;
        WriteIni(temp.Path(), std::string("[desk]\ncaption=实验室\n") + c.Desk);
        const InstallationLoad load = LoadInstallation(temp.Path());
        EXPECT_EQ(load.Settings.Language, c.Language);
        EXPECT_EQ(load.Settings.Caption, c.Desk == cases[0].Desk ? "实验" : "实验室") << "the other settings are read";
        if (c.Problem) {
            EXPECT_FALSE(load.Ok);
            EXPECT_TRUE(Contains(load.Message, c.Problem)) << load.Message;
            EXPECT_TRUE(Contains(load.Message, "zh 或 en")) << load.Message;
        } else {
            EXPECT_TRUE(load.Ok) << load.Message;
        }
    }
    // The names the command line may give as well.
    EXPECT_EQ(InstallationLanguageNamed("en"), InstallationLanguage::English);
    EXPECT_EQ(InstallationLanguageNamed(" Zh "), InstallationLanguage::Chinese);
    EXPECT_EQ(InstallationLanguageNamed(""), std::nullopt);
    EXPECT_EQ(InstallationLanguageNamed("e"), std::nullopt);
    EXPECT_EQ(InstallationLanguageNamed("enx"), std::nullopt);
    EXPECT_EQ(InstallationLanguageNamed("EN\n"), std::nullopt);
}
