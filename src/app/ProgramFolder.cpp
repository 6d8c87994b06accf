/*
 * Works out the program folder from the executable's directory and the process environment, and
 * converts the chosen folder to a QString for Qt code.
 */
#include "app/ProgramFolder.h"

#include <QCoreApplication>

namespace tessaly::app {

folders::FolderChoice RunningFolderChoice()
{
    return folders::ChooseProgramFolder(QCoreApplication::applicationDirPath().toStdString(),
                                        folders::EnvironmentOfProcess());
}

QString ProgramFolder(const folders::FolderChoice& choice)
{
    return QString::fromStdString(choice.folder.string());
}

} // namespace tessaly::app
