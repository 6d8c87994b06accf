#include "folders/ProgramFolderRule.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace tessaly::folders {

namespace fs = std::filesystem;

namespace {

fs::path WithSeparator(fs::path folder)
{
    // An empty last element makes the path end with '/' as every caller expects.
    if (!folder.empty() && folder.has_filename())
        folder /= "";
    return folder;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

Environment EnvironmentOfProcess()
{
    return {Variable("XDG_DATA_HOME"), Variable("HOME")};
}

FolderMode ModeOf(const fs::path& executableFolder)
{
    std::error_code error;
    if (fs::exists(executableFolder / kInstalledMarker, error))
        return FolderMode::Installed;
    // access() answers for this process's user (root may write anywhere, hence the marker).
    return ::access(executableFolder.c_str(), W_OK) == 0 ? FolderMode::Portable : FolderMode::Installed;
}

fs::path UserDataFolder(const Environment& environment)
{
    // A relative XDG_DATA_HOME is not to be used: it would depend on the current folder.
    const fs::path xdg(environment.xdgDataHome);
    if (xdg.is_absolute())
        return WithSeparator(xdg / "tessaly");
    const fs::path home(environment.home);
    if (home.is_absolute())
        return WithSeparator(home / ".local" / "share" / "tessaly");
    return {};
}

fs::path SharedDataFolder(const fs::path& executableFolder)
{
    return WithSeparator((executableFolder / ".." / "share" / "tessaly").lexically_normal());
}

FolderChoice ChooseProgramFolder(const fs::path& executableFolder, const Environment& environment)
{
    FolderChoice choice;
    choice.mode = ModeOf(executableFolder);
    choice.sharedData = SharedDataFolder(executableFolder);
    choice.folder = choice.mode == FolderMode::Portable ? WithSeparator(executableFolder) : UserDataFolder(environment);
    return choice;
}

std::string DescribeChoice(const FolderChoice& choice)
{
    if (choice.mode == FolderMode::Portable)
        return choice.folder.string() + " (portable: the folder of the executable)";
    if (choice.folder.empty())
        return "none (installed, but neither XDG_DATA_HOME nor HOME names a folder)";
    return choice.folder.string() + " (installed: the user's data folder)";
}

} // namespace tessaly::folders
