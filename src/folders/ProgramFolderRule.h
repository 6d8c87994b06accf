// Which program folder a start uses. The same rule serves the window and tessaly-batch.
#pragma once

#include <filesystem>
#include <string>

namespace tessaly::folders {

// A file of this name beside the executable says the program is installed, even when its
// folder can be written (as /usr/bin can by root).
inline constexpr const char* kInstalledMarker = "tessaly.installed";

enum class FolderMode {
    Portable,    // everything beside the executable (a build tree, a copy on a USB stick)
    Installed,   // the user's data folder, filled from the installed data folder once
};

// The two variables the user's data folder depends on, as the process sees them.
struct Environment {
    std::string xdgDataHome;
    std::string home;
};
Environment EnvironmentOfProcess();

struct FolderChoice {
    FolderMode mode = FolderMode::Portable;
    std::filesystem::path folder;       // ends with a separator; empty when no home is known
    std::filesystem::path sharedData;   // installed data folder (share/tessaly), may be missing
};

// Portable when `executableFolder` is writable by this process and holds no marker.
FolderMode ModeOf(const std::filesystem::path& executableFolder);

// $XDG_DATA_HOME/tessaly/ when that variable holds an absolute path, else $HOME/.local/share/tessaly/;
// empty when neither is usable.
std::filesystem::path UserDataFolder(const Environment& environment);

// The installed data folder that belongs to an executable in `executableFolder`: ../share/tessaly.
std::filesystem::path SharedDataFolder(const std::filesystem::path& executableFolder);

FolderChoice ChooseProgramFolder(const std::filesystem::path& executableFolder, const Environment& environment);

// One line for --help and the about box: the folder and why it was chosen.
std::string DescribeChoice(const FolderChoice& choice);

} // namespace tessaly::folders
