// Leftovers of killed runs: removed at the next run when their maker is gone, never while a live
// process holds them, whatever their age.
#include "data/ArticleBase.h"
#include "data/TableBackup.h"
#include "data/csv/CsvImport.h"
#include "data/util/RunLeftovers.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessaly::data {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The id of a process that has ended.
pid_t DeadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A leftover folder `name` with a file in it, as a killed run leaves it.
void MakeLeftoverFolder(const TempFolder& dir, const std::string& name)
{
    fs::create_directory(dir.file(name));
    std::ofstream(dir.file(name + "/article.dbf")) << "half a table";
}

TEST(RunLeftovers, OnlyEntriesOfGoneProcessesAreRemoved)
{
    TempFolder dir;
    const std::string dead = std::to_string(DeadProcess());
    const std::string live = std::to_string(::getpid());
    for (const std::string& name : std::vector<std::string>{"o.pdf." + dead + "-aB3xYz.part", "o.pdf." + live + "-aB3xYz.part",
                                   "o.pdf." + dead + "-lockd1.part", "o.pdf.part", "o.pdf.12-short.part",
                                   "other.pdf." + dead + "-aB3xYz.part"})
        std::ofstream(dir.file(name)) << "%PDF";
    // Its maker's id is gone from this process's view, yet a process holds its lock (another pid
    // namespace sharing the folder): it is still written.
    const int held = ::open(dir.file("o.pdf." + dead + "-lockd1.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    RemoveStaleLeftovers(dir.folder(), "o.pdf.", ".part");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.folder()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"o.pdf." + live + "-aB3xYz.part", "o.pdf." + dead + "-lockd1.part",
                                            "o.pdf.part", "o.pdf.12-short.part", "other.pdf." + dead + "-aB3xYz.part"}));
    ::close(held);

    const OwnedEntry mine = CreateOwnedFile(dir.file("o.pdf."), ".part");
    ASSERT_GE(mine.fd, 0) << mine.error;
    RemoveStaleLeftovers(dir.folder(), "o.pdf.", ".part");
    EXPECT_TRUE(fs::exists(mine.path)) << "a live run's file";
    ::close(mine.fd);
}

// The import and the restore clear what killed runs of theirs left in the program folder.
TEST(RunLeftovers, ImportAndRestoreRemoveTheFoldersOfKilledRuns)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    std::ofstream(dir.file("in.csv")) << "a\n";
    const std::string dead = std::to_string(DeadProcess());
    const std::string live = std::to_string(::getpid());
    for (const char* prefix : {".article-import-", ".tessaly-restore-"})
        for (const std::string& pid : {dead, live})
            MakeLeftoverFolder(dir, prefix + pid + "-Qw3rt1");

    ImportSettings settings;
    ASSERT_TRUE(RunAutomationImport(base, dir.folder(), dir.file("in.csv"), settings).result.ok());
    EXPECT_FALSE(fs::exists(dir.file(".article-import-" + dead + "-Qw3rt1")));
    EXPECT_TRUE(fs::exists(dir.file(".article-import-" + live + "-Qw3rt1")));
    EXPECT_TRUE(fs::exists(dir.file(".tessaly-restore-" + dead + "-Qw3rt1"))) << "not the import's";

    SaveTableBackup(base, dir.file("b.tyb"));
    RestoreTableBackup(base, dir.file("b.tyb"));
    EXPECT_FALSE(fs::exists(dir.file(".tessaly-restore-" + dead + "-Qw3rt1")));
    EXPECT_TRUE(fs::exists(dir.file(".tessaly-restore-" + live + "-Qw3rt1")));
}

} // namespace
} // namespace tessaly::data
