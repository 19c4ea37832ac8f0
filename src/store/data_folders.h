#pragma once
// Where the program finds its own files and keeps the user's data.
//
// A portable build (the build tree, or a copy of the program's folder) keeps
// everything in the executable's folder, as it always has. An installed
// program (cmake --install, the Debian package) reads its own files from
// <prefix>/share/gensetlab and keeps each user's data in the user's XDG data
// folder.
//
// The program runs installed when
//   - its executable lies in a folder named bin (<prefix>/bin),
//   - <prefix>/share/gensetlab is a folder, and
//   - no file gensetlab.portable lies beside the executable.
// Anything else is portable: the data beside the executable. A prefix tree
// with the marker (an installed tree copied to a stick, say) keeps its data
// in its bin/ folder and still finds its own files in share/gensetlab; a
// portable build finds them beside the executable.

#include <QString>
#include <string>

namespace gl {

// Beside the executable, it keeps a <prefix>/bin tree portable.
inline constexpr const char* kPortableMarker = "gensetlab.portable";

struct DataFolderLayout {
    bool Installed = false;
    QString ProgramFolder;   // the artwork, examples, help, translations
    QString UserFolder;      // 数据库/, 录波数据/, gensetlab.ini
};

// The layout of a program whose executable lies in executableFolder. An
// installed program's user folder is <XDG data home>/gensetlab: the
// XDG_DATA_HOME of the environment when it is an absolute path, else
// $HOME/.local/share. Nothing is created.
DataFolderLayout LayoutOf(const QString& executableFolder);

// Creates the user's data folder when it is missing: the folder itself with
// mode 0700 (its data is the user's own), the folders above it as usual.
// An existing folder is left as it is. Empty, or the problem, naming the
// folder and the reason.
std::string MakeUserDataFolder(const QString& folder);

// The folder of the running executable (its links resolved).
QString ExecutableFolder();

// Whether this program runs from an installation rather than a portable folder.
bool RunsInstalled();

// The program's own files: the artwork ("图形/"), the examples, the help
// document ("Help/"), the translations ("translations/").
QString ProgramDataFolder();

// The user's data: "数据库/", "录波数据/", "gensetlab.ini". An installed
// program creates it when it does not exist yet (its first start); where
// that fails, the folder is still returned and whoever uses it first says
// why it cannot be made.
QString UserDataFolder();

}  // namespace gl
