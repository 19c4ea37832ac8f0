#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/data_folders.h"
#include "store/installation.h"
#include "store_test_util.h"

using namespace gl;
using gl::testing::TempRoot;
using gl::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name).toStdString();
        if (value)
            qputenv(name, QByteArray::fromStdString(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, QByteArray::fromStdString(*old_));
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

mode_t ModeOf(const fs::path& p)
{
    struct stat info {};
    EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
}

}  // namespace

// Which layout a program gets from where its executable lies, in a fake
// prefix tree: folders given relative to a scratch folder.
TEST(DataFolders, LayoutFollowsWhereTheExecutableLies)
{
    struct Case {
        const char* name;
        std::vector<std::string> folders;         // made in the scratch folder
        std::vector<std::string> files;           // made in the scratch folder
        std::string executable;                   // the executable's folder
        std::optional<std::string> xdgDataHome;   // relative to the scratch folder unless it starts with '!'
        bool installed;
        std::string program;                      // expected, relative to the scratch folder
        std::string user;
    };
    const std::vector<Case> cases = {
        {"build tree", {"build/src/app"}, {}, "build/src/app", std::nullopt, false, "build/src/app", "build/src/app"},
        {"a copied folder named bin, without share/gensetlab", {"lab/bin", "lab/share"}, {}, "lab/bin", std::nullopt,
         false, "lab/bin", "lab/bin"},
        {"installed, no XDG_DATA_HOME", {"usr/bin", "usr/share/gensetlab"}, {}, "usr/bin", std::nullopt, true,
         "usr/share/gensetlab", "home/.local/share/gensetlab"},
        {"installed, XDG_DATA_HOME set", {"opt/gl/bin", "opt/gl/share/gensetlab"}, {}, "opt/gl/bin", "xdg", true,
         "opt/gl/share/gensetlab", "xdg/gensetlab"},
        {"installed, XDG_DATA_HOME empty", {"usr/bin", "usr/share/gensetlab"}, {}, "usr/bin", "!", true,
         "usr/share/gensetlab", "home/.local/share/gensetlab"},
        {"installed, XDG_DATA_HOME relative (to be ignored)", {"usr/bin", "usr/share/gensetlab"}, {}, "usr/bin",
         "!relative/data", true, "usr/share/gensetlab", "home/.local/share/gensetlab"},
        {"installed tree made portable by its marker", {"usr/bin", "usr/share/gensetlab"}, {"usr/bin/gensetlab.portable"},
         "usr/bin", "xdg", false, "usr/share/gensetlab", "usr/bin"},
        {"share/gensetlab is a file, not a folder", {"usr/bin", "usr/share"}, {"usr/share/gensetlab"}, "usr/bin",
         std::nullopt, false, "usr/bin", "usr/bin"},
        {"the executable's folder given with a trailing slash", {"usr/bin", "usr/share/gensetlab"}, {}, "usr/bin/",
         std::nullopt, true, "usr/share/gensetlab", "home/.local/share/gensetlab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot temp;
        const fs::path root = temp.Path();
        fs::create_directories(root / "home");
        for (const std::string& f : c.folders) fs::create_directories(root / f);
        for (const std::string& f : c.files) WriteBytes(root / f, "");
        std::optional<std::string> xdg;
        if (c.xdgDataHome) xdg = c.xdgDataHome->starts_with('!') ? c.xdgDataHome->substr(1) : (root / *c.xdgDataHome).string();
        const ScopedEnv home("HOME", (root / "home").string());
        const ScopedEnv data("XDG_DATA_HOME", xdg);

        const DataFolderLayout layout = LayoutOf(Q(root / c.executable));
        EXPECT_EQ(layout.Installed, c.installed);
        EXPECT_EQ(layout.ProgramFolder.toStdString(), (root / c.program).string());
        EXPECT_EQ(layout.UserFolder.toStdString(), (root / c.user).string());
        // Asking creates nothing.
        EXPECT_FALSE(fs::exists(root / "home/.local"));
        EXPECT_FALSE(fs::exists(root / "xdg"));
    }
}

// The first start of an installed program: its data folder and the folders
// above it are made, the data folder private to the user; the installation
// then makes its own folders inside it, and a second start changes nothing.
TEST(DataFolders, FirstStartMakesAPrivateDataFolder)
{
    TempRoot temp;
    const fs::path folder = temp.Path() / "home/.local/share/gensetlab";
    ASSERT_EQ(MakeUserDataFolder(Q(folder)), "");
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(fs::is_empty(folder));

    const InstallationLoad load = LoadInstallation(folder);
    ASSERT_TRUE(load.Ok) << load.Message;
    EXPECT_TRUE(fs::is_directory(folder / "数据库"));
    EXPECT_TRUE(fs::is_directory(folder / "录波数据"));
    EXPECT_EQ(ModeOf(folder), 0700u) << "the installation keeps the folder's mode";

    EXPECT_EQ(MakeUserDataFolder(Q(folder)), "");
    EXPECT_EQ(ModeOf(folder), 0700u);
}

// A folder the user made already keeps the mode the user gave it.
TEST(DataFolders, AnExistingDataFolderIsLeftAsItIs)
{
    TempRoot temp;
    const fs::path folder = temp.Path() / "gensetlab";
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    WriteBytes(folder / "gensetlab.ini", "[desk]\nbanner=x\n");
    EXPECT_EQ(MakeUserDataFolder(Q(folder)), "");
    EXPECT_EQ(ModeOf(folder), 0750u);
    EXPECT_TRUE(fs::exists(folder / "gensetlab.ini"));
}

// A data folder that cannot be made (a file in the way, even for root):
// the message names the folder and the reason, and nothing is left behind.
TEST(DataFolders, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    struct Case {
        const char* name;
        const char* file;      // a regular file made in the scratch folder
        const char* folder;    // the data folder asked for
    };
    const std::vector<Case> cases = {
        {"a file where a folder above it should be", "share", "share/gensetlab"},
        {"a file where the data folder should be", "gensetlab", "gensetlab"},
        {"a file two levels up", "local", "local/share/gensetlab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot temp;
        WriteBytes(temp.Path() / c.file, "not a folder");
        const fs::path folder = temp.Path() / c.folder;
        const std::string problem = MakeUserDataFolder(Q(folder));
        EXPECT_NE(problem.find("无法创建文件夹"), std::string::npos) << problem;
        EXPECT_NE(problem.find(folder.string()), std::string::npos) << problem;
        EXPECT_GT(problem.size(), std::string("无法创建文件夹 ").size() + folder.string().size() + 3)
            << "a reason follows the folder: " << problem;
        EXPECT_TRUE(fs::is_regular_file(temp.Path() / c.file));
    }
}

// The test program itself runs from the build tree: a portable build keeps
// both folders beside the executable.
TEST(DataFolders, TheBuildTreeIsPortable)
{
    EXPECT_FALSE(RunsInstalled());
    EXPECT_EQ(ProgramDataFolder(), ExecutableFolder());
    EXPECT_EQ(UserDataFolder(), ExecutableFolder());
    EXPECT_EQ(fs::canonical(ExecutableFolder().toStdString()), fs::canonical("/proc/self/exe").parent_path());
}
