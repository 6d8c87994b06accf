/*
 * Tests for choosing and preparing the program's private folder, each run against a fresh
 * temporary tree that has a bin folder holding the installed marker and a share/tessaly/defaults
 * folder holding two files. ChooseProgramFolder gets the bin path plus an empty first string and
 * the tree's home folder, and PrepareProgramFolder then makes home/.local/share/tessaly. The tests
 * check that the defaults are copied once and only a complete copy leaves the stamp file, that the
 * user's own files win over the defaults, and that failures come back as an error or a warning. A
 * portable choice needs nothing made on disk.
 */
#include "folders/UserFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tessaly::folders {
namespace {

namespace fs = std::filesystem;

// Streams the whole file buffer into a string, so the comparisons check every byte of the content.
std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, so a test can place a file at any depth; an empty text leaves an
// empty file, as the marker needs.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// An installed tree: bin/ with the marker, share/tessaly/defaults/ with two files.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing X's in this writable array, so every test gets its own
        // fresh root.
        char name[] = "/tmp/tessaly-userfolder-XXXXXX";
        root = ::mkdtemp(name);
        Write(root / "bin" / kInstalledMarker, "");
        Write(root / "share/tessaly/defaults/deflab.tly", "label");
        Write(root / "share/tessaly/defaults/doc/sample.csv", "1;2");
    }
    // Removing the whole root also removes the user folder that the tests made under home.
    void TearDown() override { fs::remove_all(root); }

    // The program lies in root/bin and the home folder is root/home, so everything the preparation
    // writes stays inside the temporary root.
    FolderChoice Choice() const { return ChooseProgramFolder(root / "bin", {"", (root / "home").string()}); }
    fs::path UserFolder() const { return root / "home/.local/share/tessaly"; }

    fs::path root;
};

TEST_F(InstalledTree, TheFirstStartMakesThePrivateFolderWithTheDefaults)
{
    const Preparation done = PrepareProgramFolder(Choice());
    ASSERT_TRUE(done.Usable()) << done.error;
    EXPECT_TRUE(done.warning.empty()) << done.warning;
    EXPECT_EQ(Read(UserFolder() / "deflab.tly"), "label");
    EXPECT_EQ(Read(UserFolder() / "doc/sample.csv"), "1;2");
    EXPECT_TRUE(fs::exists(UserFolder() / kDefaultsCopiedStamp));
    // Masking with perms::all and expecting owner_all means that only the owner may read, write or
    // enter the folder.
    EXPECT_EQ(fs::status(UserFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    // The defaults go to the user folder and never next to the program.
    EXPECT_FALSE(fs::exists(root / "bin/deflab.tly"));
}

TEST_F(InstalledTree, DefaultsAreCopiedOnceAndNeverOverTheUsersFiles)
{
    // A user file already exists before the first start, so the copy has to leave it alone.
    Write(UserFolder() / "deflab.tly", "mine");
    ASSERT_TRUE(PrepareProgramFolder(Choice()).Usable());
    EXPECT_EQ(Read(UserFolder() / "deflab.tly"), "mine");
    // Deleted by the user after the first start: stays deleted.
    fs::remove(UserFolder() / "doc/sample.csv");
    // On the second start the stamp is present, so nothing is copied again and the deleted file
    // does not come back.
    ASSERT_TRUE(PrepareProgramFolder(Choice()).Usable());
    EXPECT_FALSE(fs::exists(UserFolder() / "doc/sample.csv"));
}

TEST_F(InstalledTree, WithoutInstalledDataTheFolderIsStillMade)
{
    // With no defaults installed there is nothing to copy, and this is neither an error nor a
    // warning.
    fs::remove_all(root / "share");
    const Preparation done = PrepareProgramFolder(Choice());
    EXPECT_TRUE(done.Usable());
    EXPECT_TRUE(done.warning.empty());
    EXPECT_TRUE(fs::is_directory(UserFolder()));
}

TEST_F(InstalledTree, AFolderThatCannotBeMadeIsAnError)
{
    // A regular file sitting at the folder's path makes creation fail.
    Write(root / "home/.local/share/tessaly", "a file in the way");
    const Preparation done = PrepareProgramFolder(Choice());
    EXPECT_FALSE(done.Usable());
    EXPECT_NE(done.error.find("cannot make the folder"), std::string::npos) << done.error;
    // Without any home string the folder cannot be placed at all, so preparation is not usable
    // either.
    EXPECT_FALSE(PrepareProgramFolder(ChooseProgramFolder(root / "bin", {"", ""})).Usable());
}

TEST_F(InstalledTree, ADefaultThatCannotBeCopiedIsRetriedAtTheNextStart)
{
    // A file where a default folder should go makes that copy fail.
    Write(UserFolder() / "doc", "in the way");
    // A failed default copy leaves the folder usable and names the file in the warning, but the
    // stamp is held back so the next start tries again.
    const Preparation first = PrepareProgramFolder(Choice());
    EXPECT_TRUE(first.Usable());
    EXPECT_NE(first.warning.find("sample.csv"), std::string::npos) << first.warning;
    EXPECT_FALSE(fs::exists(UserFolder() / kDefaultsCopiedStamp));
    fs::remove(UserFolder() / "doc");
    EXPECT_TRUE(PrepareProgramFolder(Choice()).warning.empty());
    EXPECT_EQ(Read(UserFolder() / "doc/sample.csv"), "1;2");
}

TEST(PortableFolder, NeedsNoPreparation)
{
    // Only the folder is set on a default choice; preparing it reports usable and creates nothing,
    // as the absent /nonexistent shows.
    FolderChoice portable;
    portable.folder = "/nonexistent/bin/";
    EXPECT_TRUE(PrepareProgramFolder(portable).Usable());
    EXPECT_FALSE(fs::exists("/nonexistent"));
}

} // namespace
} // namespace tessaly::folders
