// Private copies of the account table: where they go, and the leftovers of a
// run that was killed before it could delete its copy.

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include "accounts/private_temp_file.h"
#include "test_support.h"

namespace gl {
namespace {

using test::FilesIn;

constexpr const char* kStem = "gensetlab-accounts";

TEST(PrivateTempFile, GoesToThePrivateRuntimeFolderWhenThereIsOne)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        const char* runtime;  // XDG_RUNTIME_DIR below the scratch folder; nullptr: unset; "=rel": a relative path
        unsigned mode;
        bool foreign;          // the runtime folder belongs to another user
        bool fallback;         // a data root is offered
        const char* expected;  // "run", "root" or "tmp"
    };
    const Case cases[] = {
        {"private runtime folder", "run", 0700, false, true, "run"},
        {"private runtime folder, no data root", "run", 0700, false, false, "run"},
        {"runtime folder others may enter", "run", 0755, false, true, "root"},
        {"runtime folder of another user", "run", 0700, true, true, "root"},
        {"relative runtime folder", "=rel", 0700, false, true, "root"},
        {"no runtime folder", nullptr, 0700, false, true, "root"},
        {"no runtime folder, no data root", nullptr, 0700, false, false, "tmp"},
    };
    for (const Case& c : cases) {
        if (c.foreign && !root) continue;  // only the superuser can give a folder away
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        test::TempDirOverride tmp{dir.Path() / "tmp"};
        std::filesystem::create_directories(dir.Path() / "root");
        std::filesystem::path runtimeFolder;
        if (c.runtime && std::string(c.runtime) != "=rel") runtimeFolder = dir.Path() / c.runtime;
        test::RuntimeDirOverride runtime{runtimeFolder, c.mode};
        std::string relative = "rel";
        std::unique_ptr<test::EnvOverride> rel;
        if (c.runtime && std::string(c.runtime) == "=rel") rel = std::make_unique<test::EnvOverride>("XDG_RUNTIME_DIR", &relative);
        if (c.foreign) {
            ASSERT_EQ(::chown(runtimeFolder.c_str(), 65534, 65534), 0);
        }

        std::string error;
        PrivateTempFile file =
            PrivateTempFile::Create(kStem, error, c.fallback ? dir.Path() / "root" : std::filesystem::path());
        ASSERT_FALSE(file.Empty()) << error;
        EXPECT_EQ(file.Path().parent_path(), dir.Path() / c.expected);
        EXPECT_TRUE(file.Path().filename().string().starts_with("gensetlab-accounts-"));
        struct stat info {};
        ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        const auto path = file.Path();
        file.Remove();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// What a killed run leaves behind is removed by the next one, but only what
// is certainly such a leftover: a regular file of this user, named as our
// copies are named, that no live copy holds.
TEST(PrivateTempFile, StaleCopiesOfThisUserAreRemovedAndLiveOnesKept)
{
    test::ScratchDir dir;
    test::TempDirOverride tmp{dir.Path() / "tmp"};
    test::RuntimeDirOverride runtime{dir.Path() / "run"};
    const auto dataRoot = dir.Path() / "root";
    std::filesystem::create_directories(dataRoot);

    std::string error;
    PrivateTempFile live = PrivateTempFile::Create(kStem, error, dataRoot);
    ASSERT_FALSE(live.Empty()) << error;
    test::WriteAll(live.Path().string() + "-journal", "live journal");

    auto plant = [](const std::filesystem::path& file, mode_t mode = 0600) {
        test::WriteAll(file, "stale");
        ::chmod(file.c_str(), mode);
    };
    const std::vector<std::filesystem::path> stale = {
        dir.Path() / "tmp/gensetlab-accounts-Ab12Cd",        dir.Path() / "tmp/gensetlab-accounts-Ab12Cd-journal",
        dir.Path() / "run/gensetlab-accounts-xY9zQ0",        dataRoot / "gensetlab-accounts-000000",
        dir.Path() / "tmp/gensetlab-accounts-Orphan-wal",    dir.Path() / "run/gensetlab-accounts-QQQQQQ-shm",
    };
    for (const auto& f : stale) plant(f);
    const std::vector<std::filesystem::path> kept = {
        dir.Path() / "tmp/gensetlab-accounts-Ab12C",         // too short
        dir.Path() / "tmp/gensetlab-accounts-Ab12Cde",       // too long
        dir.Path() / "tmp/gensetlab-accounts-Ab.2Cd",        // not what mkstemp makes
        dir.Path() / "tmp/gensetlab-accounts-Ab12Cd-backup",
        dir.Path() / "tmp/other-accounts-Ab12Cd",
        dataRoot / "Manage.db",
    };
    for (const auto& f : kept) plant(f);
    // Something else under our name: a folder, and a link to a file elsewhere.
    std::filesystem::create_directories(dir.Path() / "tmp/gensetlab-accounts-Folder");
    plant(dir.Path() / "elsewhere");
    std::filesystem::create_symlink(dir.Path() / "elsewhere", dir.Path() / "tmp/gensetlab-accounts-Linked");
    std::filesystem::path foreign;
    if (::geteuid() == 0) {
        foreign = dir.Path() / "run/gensetlab-accounts-Theirs";
        plant(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }

    const int removed = RemoveStaleCopies(kStem, dataRoot);
    EXPECT_EQ(removed, static_cast<int>(stale.size()));
    for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "tmp/gensetlab-accounts-Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "tmp/gensetlab-accounts-Linked"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "elsewhere"));
    if (!foreign.empty()) {
        EXPECT_TRUE(std::filesystem::exists(foreign));
    }
    // The live copy and its journal are in use, so they stay.
    EXPECT_TRUE(std::filesystem::exists(live.Path()));
    EXPECT_TRUE(std::filesystem::exists(live.Path().string() + "-journal"));
    const auto livePath = live.Path();
    live.Remove();
    EXPECT_FALSE(std::filesystem::exists(livePath));
    EXPECT_FALSE(std::filesystem::exists(livePath.string() + "-journal"));
}

}  // namespace
}  // namespace gl
