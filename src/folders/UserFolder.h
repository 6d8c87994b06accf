// The user's data folder on the first start: made, then given the shipped defaults once.
#pragma once

#include "folders/ProgramFolderRule.h"

#include <filesystem>
#include <string>

namespace tessaly::folders {

// Written once the defaults have been copied: files the user deletes or changes later are
// never brought back.
inline constexpr const char* kDefaultsCopiedStamp = ".defaults-copied";

struct Preparation {
    std::string error;     // the folder could not be made: the program cannot run
    std::string warning;   // some defaults were not copied (tried again at the next start)
    bool Usable() const { return error.empty(); }
};

// Copies every regular file under `defaults` into `folder` (keeping subfolders) that `folder`
// does not already hold, then writes the stamp; does nothing once the stamp exists. A file is
// copied under a temporary name and renamed, so a start that stops midway leaves no cut file.
Preparation CopyDefaultsOnce(const std::filesystem::path& defaults, const std::filesystem::path& folder);

// Portable: nothing to do. Installed: makes the folder (private to the user) and copies the
// defaults of the installed data folder's "defaults" subfolder.
Preparation PrepareProgramFolder(const FolderChoice& choice);

} // namespace tessaly::folders
