#include "store/data_folders.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/text.h"

namespace gl {

namespace {

constexpr const char* kProgramName = "gensetlab";

// The XDG data home: XDG_DATA_HOME when it is absolute (a relative one is
// to be ignored), else ~/.local/share.
QString DataHome()
{
    const QString given = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!given.isEmpty() && QDir::isAbsolutePath(given)) return QDir::cleanPath(given);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

}  // namespace

DataFolderLayout LayoutOf(const QString& executableFolder)
{
    const QString exe = QDir::cleanPath(executableFolder);
    const QFileInfo bin(exe);
    const QString prefix = QDir::cleanPath(exe + QStringLiteral("/.."));
    const QString share = prefix + QStringLiteral("/share/") + QLatin1String(kProgramName);
    const bool prefixTree = bin.fileName() == QLatin1String("bin") && QFileInfo(share).isDir();
    DataFolderLayout layout;
    layout.Installed = prefixTree && !QFileInfo::exists(exe + QLatin1Char('/') + QLatin1String(kPortableMarker));
    // A marked prefix tree still finds its own files in its share folder.
    layout.ProgramFolder = prefixTree ? share : exe;
    layout.UserFolder = layout.Installed ? DataHome() + QLatin1Char('/') + QLatin1String(kProgramName) : exe;
    return layout;
}

std::string MakeUserDataFolder(const QString& folder)
{
    const auto problem = [&folder](const std::string& why) {
        return FillText(GL_TEXT("无法创建文件夹 %1：%2"), {folder.toStdString(), why});
    };
    const std::filesystem::path path(folder.toStdString());
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {};
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return problem(ec.message());
    }
    if (::mkdir(path.c_str(), 0700) != 0) {
        const int error = errno;
        // Made at the same time by another start of the program.
        if (error == EEXIST && std::filesystem::is_directory(path, ec)) return {};
        return problem(std::error_code(error, std::generic_category()).message());
    }
    return {};
}

QString ExecutableFolder()
{
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    // gensetlab-cli runs without an application object.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return QDir::currentPath();
    return QString::fromStdString(self.parent_path().string());
}

bool RunsInstalled()
{
    return LayoutOf(ExecutableFolder()).Installed;
}

QString ProgramDataFolder()
{
    return LayoutOf(ExecutableFolder()).ProgramFolder;
}

QString UserDataFolder()
{
    const DataFolderLayout layout = LayoutOf(ExecutableFolder());
    // A portable folder is there already: it holds the program.
    if (layout.Installed) MakeUserDataFolder(layout.UserFolder);
    return layout.UserFolder;
}

}  // namespace gl
