// tessaly-batch --backup and --restore run as a script would: exit statuses, messages, and a
// restore killed in the middle that leaves a table that opens with the old or the new records.
#include "batch/TableCommand.h"
#include "data/ArticleBase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tessaly::batch {
namespace {

namespace fs = std::filesystem;

class TableCommandRun : public ::testing::Test {
protected:
    // mkdtemp creates a folder with a unique suffix in place of XXXXXX. It writes that suffix into
    // the buffer, which is why it is given pattern.data().
    TableCommandRun()
    {
        std::string pattern = (fs::temp_directory_path() / "tessaly-batch-table-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    // Removes the folder and everything the test or the program left in it.
    ~TableCommandRun() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Removing both the table and its index first makes the table start empty. The new table then
    // holds count records numbered 1..count, each with the given f1. For example, Fill(30,
    // "saved") gives numbers 1..30, so the next number is 31.
    void Fill(std::int64_t count, const std::string& text)
    {
        fs::remove(folder_ / "article.dbf");
        fs::remove(folder_ / "article.mdx");
        data::ArticleBase base(folder_.string());
        std::vector<data::ArticleRecord> records(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].num = static_cast<std::int64_t>(i) + 1;
            records[i].f[0] = text;
        }
        base.appendArticles(records);
    }
    // The next record number and the f1 of record 1, read as the program reads them.
    std::pair<std::int64_t, std::string> Table() const
    {
        data::ArticleBase base(folder_.string());
        base.pouvrebase();
        const auto first = base.findArticle(1);
        return {base.fnumerosuivant(), first ? first->f[0] : std::string()};
    }

    // The caller owns the returned process. The folder option always comes before the test's own
    // arguments.
    QProcess* Start(const QStringList& arguments)
    {
        auto* process = new QProcess;
        process->setProgram(QStringLiteral(TESSALY_BIN_DIR "/tessaly-batch"));
        process->setArguments(QStringList{"--folder", QString::fromStdString(folder_.string())} + arguments);
        process->start();
        return process;
    }
    // Waits up to 120 s. Only the exit code and stderr are kept; stdout is dropped.
    std::pair<int, std::string> Run(const QStringList& arguments)
    {
        std::unique_ptr<QProcess> process(Start(arguments));
        process->waitForFinished(120000);
        return {process->exitCode(), process->readAllStandardError().toStdString()};
    }

    fs::path folder_;
};

TEST_F(TableCommandRun, BackupAndRestoreThroughTheCommand)
{
    Fill(30, "saved");
    const auto backup = QString::fromStdString(Path("nightly.tyb"));
    auto [status, errors] = Run({"--backup", backup});
    EXPECT_EQ(status, 0) << errors;
    // Between backup and restore the table is replaced by five other records, so the final check
    // can only pass if the restore brought back the 30 saved ones.
    Fill(5, "changed");
    std::tie(status, errors) = Run({"--restore", backup});
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(Table(), std::make_pair(std::int64_t(31), std::string("saved")));
}

TEST_F(TableCommandRun, FailuresGiveTheirStatusAndLeaveTheTable)
{
    Fill(3, "kept");
    std::ofstream(Path("junk.tyb")) << "not a backup";
    struct Case {
        QStringList arguments;
        int status;
    };
    // Status 10 is a backup that cannot be read (junk or missing), 11 is a backup that cannot be
    // written, and 2 is misuse: --restore without a file, two table commands, or a table command
    // mixed with an output.
    const Case cases[] = {
        {{"--restore", QString::fromStdString(Path("junk.tyb"))}, 10},
        {{"--restore", QString::fromStdString(Path("missing.tyb"))}, 10},
        {{"--backup", QString::fromStdString(Path("no/such/folder/b.tyb"))}, 11},
        {{"--restore"}, 2},
        {{"--backup", "a.tyb", "--restore", "b.tyb"}, 2},
        {{"--backup", "a.tyb", "--pdf", "out.pdf"}, 2},
    };
    for (const Case& c : cases) {
        const auto [status, errors] = Run(c.arguments);
        EXPECT_EQ(status, c.status) << c.arguments.join(' ').toStdString() << ": " << errors;
        // Every failure must write a message to stderr.
        EXPECT_FALSE(errors.empty());
    }
    // None of the failures touched the three records: the next number is still 4 and f1 is still
    // "kept".
    EXPECT_EQ(Table(), std::make_pair(std::int64_t(4), std::string("kept")));
}

// A user who may only read the program folder backs its table up all the same.
TEST_F(TableCommandRun, BackupOfAFolderTheUserMayOnlyRead)
{
    // Only root can start the program under another user and group id.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as another user";
    Fill(12, "shared");
    fs::create_directory(folder_ / "out");
    // With 0755, other users may read and enter the folder but not write in it. The 0777 out
    // folder is the one place they can write the backup.
    fs::permissions(folder_, fs::perms(0755));
    fs::permissions(folder_ / "out", fs::perms(0777));
    const auto backup = QString::fromStdString(Path("out/b.tyb"));
    QProcess asNobody;
    // setpriv sets the real and effective user and group ids and drops the supplementary groups
    // before starting the program.
    asNobody.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                               QStringLiteral(TESSALY_BIN_DIR "/tessaly-batch"), "--folder",
                               QString::fromStdString(folder_.string()), "--backup", backup});
    ASSERT_TRUE(asNobody.waitForFinished(120000));
    EXPECT_EQ(asNobody.exitCode(), 0) << asNobody.readAllStandardError().toStdString();
    // Restoring as the current user over a two-record table proves that the backup holds all 12
    // records (next number 13).
    Fill(2, "changed");
    const auto [status, errors] = Run({"--restore", backup});
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(Table(), std::make_pair(std::int64_t(13), std::string("shared")));
}

// A program folder too full to take the restored table: the backup is fine, the table could not
// be put in place (status 11, the system's reason), and the table is left as it was.
TEST_F(TableCommandRun, RestoreIntoAFullFolderNamesTheFullDisk)
{
    // 20000 records make a backup far larger than the 256 KiB tmpfs mounted below, so the restore
    // cannot put its table there.
    Fill(20000, "big");
    const auto backup = QString::fromStdString(Path("big.tyb"));
    ASSERT_EQ(Run({"--backup", backup}).first, 0);
    const fs::path small = folder_ / "small";
    fs::create_directory(small);
    // Mounting needs root. Outside CI a refusal skips the test, but with CI=true it fails, so the
    // test cannot silently pass there.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", QString::fromStdString(small.string())}) != 0) {
        if (qgetenv("CI") == "true")
            FAIL() << "mounting a small tmpfs was refused";
        GTEST_SKIP() << "mounting a small tmpfs was refused (needs root)";
    }
    {
        // The small folder gets its own table: record 1 with "kept" and record 2 with an empty f1,
        // so its next number is 3.
        data::ArticleBase base(small.string());
        std::vector<data::ArticleRecord> records(2);
        records[0].num = 1;
        records[0].f[0] = "kept";
        records[1].num = 2;
        base.appendArticles(records);
    }
    QProcess restore;
    restore.start(QStringLiteral(TESSALY_BIN_DIR "/tessaly-batch"),
                  {"--folder", QString::fromStdString(small.string()), "--restore", backup});
    ASSERT_TRUE(restore.waitForFinished(120000));
    const std::string errors = restore.readAllStandardError().toStdString();
    EXPECT_EQ(restore.exitCode(), 11) << errors;
    EXPECT_NE(errors.find("No space left on device"), std::string::npos) << errors;
    {
        data::ArticleBase base(small.string());
        base.pouvrebase();
        EXPECT_EQ(base.fnumerosuivant(), 3);
        EXPECT_EQ(base.findArticle(1)->f[0], "kept");
    }
    // -l detaches the mount even if something still holds it, so the fixture can remove the
    // folder.
    QProcess::execute("umount", {"-l", QString::fromStdString(small.string())});
}

TEST_F(TableCommandRun, HelpNamesTheTableCommands)
{
    std::unique_ptr<QProcess> process(Start({"--help"}));
    process->waitForFinished(60000);
    const std::string help = process->readAllStandardOutput().toStdString();
    // The help must name both options and the lines for statuses 10 and 11.
    for (const char* text : {"--backup FILE", "--restore FILE", "10 the backup", "11 the backup"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

// Killed at any moment of a restore, the table still opens with every record of one side.
TEST_F(TableCommandRun, ARestoreKilledInTheMiddleLeavesTheOldOrTheNewTable)
{
    // The backup holds 40000 "new" records. Before each restore the table is set back to 25000
    // "old" ones, so the two sides can be told apart by f1 and by the next number.
    Fill(40000, "new");
    const auto backup = QString::fromStdString(Path("big.tyb"));
    ASSERT_EQ(Run({"--backup", backup}).first, 0);
    Fill(25000, "old");
    QElapsedTimer clock;
    clock.start();
    // A restore that runs to its end gives the length of a whole restore in ms. The kills below
    // are spread over that time.
    ASSERT_EQ(Run({"--restore", backup}).first, 0);
    const qint64 whole = clock.elapsed();
    int old = 0;
    // Each pass kills the restore at eighth/8 of a whole restore. For example, with whole = 800 ms
    // and eighth = 3, it sleeps 800 * 3 / 8 * 1000 = 300000 µs. SIGKILL cannot be caught, so the
    // restore gets no chance to tidy up.
    for (int eighth = 1; eighth <= 7; ++eighth) {
        Fill(25000, "old");
        std::unique_ptr<QProcess> process(Start({"--restore", backup}));
        ASSERT_TRUE(process->waitForStarted());
        ::usleep(static_cast<useconds_t>(whole * eighth / 8 * 1000));
        ::kill(static_cast<pid_t>(process->processId()), SIGKILL);
        process->waitForFinished();
        const auto table = Table();
        // Whatever the moment, the table must be entirely one side: 25000 old records (next number
        // 25001) or 40000 new ones (next number 40001).
        if (table.second == "old") {
            ++old;
            EXPECT_EQ(table.first, 25001) << eighth;
        } else {
            EXPECT_EQ(table, std::make_pair(std::int64_t(40001), std::string("new"))) << eighth;
        }
    }
    // At least one kill must land before the new table is put in place, or the test would never
    // see the old side survive.
    EXPECT_GT(old, 0) << "no kill landed before the swap (a whole restore took " << whole << " ms)";
}

} // namespace
} // namespace tessaly::batch
