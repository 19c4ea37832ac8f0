#pragma once
// Where the program finds its own files and keeps the user's data.
//
// A portable build (the build tree, or a copy of the program's folder) keeps
// everything in the executable's folder, as it always has. An installed
// program (cmake --install, the Debian package) reads its own files from
// <prefix>/share/gensetlab and keeps each user's data in the user's XDG data
// folder.

#include <QString>

namespace gl {

// Whether this program runs from an installation rather than a portable folder.
bool RunsInstalled();

// The program's own files: the artwork ("图形/"), the examples, the help
// document ("Help/"), the translations ("translations/").
QString ProgramDataFolder();

// The user's data: "数据库/", "录波数据/", "gensetlab.ini". Created when it
// does not exist yet (an installed program's first start).
QString UserDataFolder();

}  // namespace gl
