/*
 * Tests how the data folder is chosen: the per-user folder taken from XDG_DATA_HOME or HOME, the
 * shared folder beside the executables, and ChooseProgramFolder's choice between portable and
 * installed mode. Each choice test makes a fresh folder with ScratchFolder, may put the installed
 * marker in it or make it read-only, and then checks both the chosen folder and the text
 * DescribeChoice gives for it. Every folder returned ends in a separator, and an environment with
 * no usable absolute path gives an empty path.
 */
#include "folders/ProgramFolderRule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tessaly::folders {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place, so the name must be a writable array and
        // not a string literal.
        char name[] = "/tmp/tessaly-folders-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        // Owner permissions are restored first so remove_all can enter a folder a test made
        // read-only; the error_code overloads keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, error);
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(UserDataFolder, FollowsTheBaseDirectoryVariables)
{
    struct Case {
        Environment environment;
        fs::path expected;
    };
    // Each Environment is {XDG_DATA_HOME, HOME}. An absolute XDG_DATA_HOME wins. An empty or
    // relative one falls back to HOME/.local/share. A missing or relative HOME then gives no
    // folder.
    const Case cases[] = {
        {{"/data/u", "/home/u"}, "/data/u/tessaly/"},
        {{"", "/home/u"}, "/home/u/.local/share/tessaly/"},
        // A relative XDG_DATA_HOME is to be ignored.
        {{"data", "/home/u"}, "/home/u/.local/share/tessaly/"},
        {{"", ""}, ""},
        {{"", "relative"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDataFolder(c.environment), c.expected) << c.environment.xdgDataHome << "|" << c.environment.home;
}

TEST(SharedDataFolder, IsTheShareFolderBesideTheExecutables)
{
    EXPECT_EQ(SharedDataFolder("/usr/bin"), fs::path("/usr/share/tessaly/"));
    // A trailing slash on the bin folder makes no difference: its parent's share/tessaly is still
    // chosen.
    EXPECT_EQ(SharedDataFolder("/opt/x/bin/"), fs::path("/opt/x/share/tessaly/"));
}

TEST(ChooseProgramFolder, AWritableFolderWithoutMarkerIsPortable)
{
    ScratchFolder bin;
    const FolderChoice choice = ChooseProgramFolder(bin.path(), {"/data/u", "/home/u"});
    EXPECT_EQ(choice.mode, FolderMode::Portable);
    // Appending an empty name adds the trailing separator that the chosen folder carries.
    EXPECT_EQ(choice.folder, bin.path() / "");
    EXPECT_NE(DescribeChoice(choice).find("portable"), std::string::npos);
}

TEST(ChooseProgramFolder, TheMarkerMakesAnyFolderInstalled)
{
    ScratchFolder bin;
    std::ofstream(bin.path() / kInstalledMarker);
    const FolderChoice choice = ChooseProgramFolder(bin.path(), {"", "/home/u"});
    EXPECT_EQ(choice.mode, FolderMode::Installed);
    EXPECT_EQ(choice.folder, fs::path("/home/u/.local/share/tessaly/"));
    EXPECT_EQ(DescribeChoice(choice), "/home/u/.local/share/tessaly/ (installed: the user's data folder)");
}

TEST(ChooseProgramFolder, AFolderThisUserCannotWriteIsInstalled)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder; the package test covers this as an unprivileged user";
    ScratchFolder bin;
    fs::permissions(bin.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ChooseProgramFolder(bin.path(), {"", "/home/u"}).mode, FolderMode::Installed);
}

TEST(ChooseProgramFolder, InstalledWithoutAHomeNamesNoFolder)
{
    ScratchFolder bin;
    std::ofstream(bin.path() / kInstalledMarker);
    const FolderChoice choice = ChooseProgramFolder(bin.path(), {"", ""});
    EXPECT_TRUE(choice.folder.empty());
    EXPECT_NE(DescribeChoice(choice).find("neither XDG_DATA_HOME nor HOME"), std::string::npos);
}

} // namespace
} // namespace tessaly::folders
