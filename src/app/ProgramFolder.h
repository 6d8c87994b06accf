// The program folder: where every file of the program lives.
#pragma once

#include "folders/ProgramFolderRule.h"

#include <QString>

namespace tessaly::app {

// Which folder this start uses: the executable's folder when it may be written and holds no
// marker (portable), else the user's data folder (installed).
folders::FolderChoice RunningFolderChoice();

// The chosen folder, ending with the path separator.
QString ProgramFolder(const folders::FolderChoice& choice);

} // namespace tessaly::app
