#include "store/data_folders.h"

#include <QCoreApplication>

namespace gl {

bool RunsInstalled()
{
    return false;
}

QString ProgramDataFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString UserDataFolder()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace gl
