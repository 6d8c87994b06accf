// Backups of the article table: a large round trip, and hostile or damaged backups that must
// leave the program folder exactly as it was.
#include "Dbfread.h"
#include "TempFolder.h"

#include "data/ArticleBase.h"
#include "data/TableBackup.h"
#include "project/ArchiveBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <set>

namespace tessaly::data {
namespace {

namespace fs = std::filesystem;
using project::testing::ArchiveBuilder;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Derives every field from the number, so any record read back can be checked without keeping the
// originals; odd numbers are flagged "O" and even ones "N".
ArticleRecord Numbered(std::int64_t num)
{
    ArticleRecord r;
    r.num = num;
    r.f[0] = "article " + std::to_string(num);
    r.f[14] = "last field " + std::to_string(num * 7);
    r.quantite = num % 1000;
    r.topp = num % 2 ? "O" : "N";
    return r;
}

// Appends the numbers first to first + count - 1 in one call.
void Fill(ArticleBase& base, std::int64_t first, std::int64_t count)
{
    std::vector<ArticleRecord> records;
    for (std::int64_t num = first; num < first + count; ++num)
        records.push_back(Numbered(num));
    base.appendArticles(records);
}

// Every file under the folder (hidden ones and sub-folders included) with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    // Folders are recorded as "<dir>", so a folder added or removed changes the snapshot even when
    // it holds no files.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>";
    return files;
}

std::string Bytes(const ArchiveBuilder& archive)
{
    // The archive's bytes as a string, the form HostileBackup holds.
    return std::string(archive.Bytes().begin(), archive.Bytes().end());
}

// The table is changed after the save (records above 5000 deleted, 20000 to 20002 added) so the
// restore has to bring back the deleted records and remove the added ones.
TEST(TableBackup, TenThousandRecordsComeBackAsTheyWere)
{
    TempFolder dir;
    const std::string backup = dir.file("nightly.tyb");
    {
        ArticleBase base(dir.folder());
        Fill(base, 1, 10000);
        SaveTableBackup(base, backup);
        EXPECT_TRUE(base.isOpen());
        base.executeSql("delete from article where num>5000");
        Fill(base, 20000, 3);
        RestoreTableBackup(base, backup);
        EXPECT_TRUE(base.isOpen());
        // The next number is the highest number plus one: 10000 + 1 after the restore, not 20003.
        EXPECT_EQ(base.fnumerosuivant(), 10001);
        for (std::int64_t num : {1, 4999, 5001, 10000}) {
            const auto record = base.findArticle(num);
            ASSERT_TRUE(record) << num;
            EXPECT_EQ(record->f[0], Numbered(num).f[0]);
            EXPECT_EQ(record->f[14], Numbered(num).f[14]);
            EXPECT_EQ(record->quantite, Numbered(num).quantite);
            EXPECT_EQ(record->topp, Numbered(num).topp);
        }
        EXPECT_FALSE(base.findArticle(20000));
    }
    // No scratch folder is left behind, and another reader sees the restored records.
    for (const auto& entry : fs::directory_iterator(dir.folder()))
        EXPECT_EQ(entry.path().filename().string().rfind(".tessaly-restore", 0), std::string::npos);
    // An outside reader of the restored table file; an empty answer means the reader could not
    // run, so the check is skipped instead of failing.
    const std::string read = test::ReadWithDbfread(dir.file("article.dbf"));
    if (read.empty())
        GTEST_SKIP() << "python3 with dbfread not available";
    EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), 10001);
    // On failure the first 300 characters of the reader's output are shown.
    EXPECT_NE(read.find("num=10000|f1='article 10000'"), std::string::npos) << read.substr(0, 300);
}

TEST(TableBackup, OnlyTheTableFilesAreRestoredWhateverTheirCase)
{
    TempFolder source;
    std::string table;
    {
        ArticleBase other(source.folder());
        Fill(other, 1, 3);
        other.pfermebase();
        table = ReadFile(source.file("article.dbf"));
    }
    TempFolder dir;
    WriteFile(dir.file("TESSALY.PAR"), "parameters");
    const std::string backup = dir.file("mixed.tyb");
    // Entries that climb out of the folder or name other program files sit around the table, whose
    // name is given in upper case with a Windows path.
    ArchiveBuilder()
        .Header()
        .Entry("../TESSALY.PAR", "hostile")
        .Entry("C:\\TESSALY\\impdataautoprintquit.csv", "a;b")
        .Entry("C:\\TESSALY\\ARTICLE.DBF", table)
        .Entry("..\\..\\defaut.tly", "hostile")
        .End()
        .WriteTo(backup);
    ArticleBase base(dir.folder());
    Fill(base, 1, 10);
    RestoreTableBackup(base, backup);
    // The three records of the backup replace the ten filled here, so the next number is 4.
    EXPECT_EQ(base.fnumerosuivant(), 4);
    EXPECT_EQ(ReadFile(dir.file("TESSALY.PAR")), "parameters");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.folder()))
        names.insert(entry.path().filename().string());
    // The table is restored under its lower-case name, its index is present next to it, and
    // nothing else from the archive lands in the folder.
    EXPECT_EQ(names, (std::set<std::string>{"TESSALY.PAR", "article.dbf", "article.mdx", "mixed.tyb"}));
    // Nothing was written two folders up through the "../" entry.
    EXPECT_FALSE(fs::exists(fs::path(dir.folder()).parent_path().parent_path() / "TESSALY.PAR"));
}

struct HostileBackup {
    const char* name;
    std::string bytes;     // the whole backup file
    BackupFault fault;
};

// Runs the next test once for each backup listed in the instantiation below.
class TableBackupHostile : public ::testing::TestWithParam<HostileBackup> {};

TEST_P(TableBackupHostile, LeavesTheProgramFolderByteForByte)
{
    TempFolder dir;
    WriteFile(dir.file("TESSALY.PAR"), "parameters");
    WriteFile(dir.file("defaut.tly"), "default label");
    fs::create_directory(dir.file("tessalypb"));
    WriteFile(dir.file("tessalypb/page.xml"), "<page/>");
    const std::string backup = dir.file("hostile.tyb");
    WriteFile(backup, GetParam().bytes);
    ArticleBase base(dir.folder());
    Fill(base, 1, 25);
    // Reopening after the close makes the restore start from an open base whose files already hold
    // what a close writes, so the final close cannot alter them.
    base.pfermebase();   // the index is written, so the snapshot holds what a close writes
    base.pouvrebase();
    const auto before = Snapshot(dir.folder());

    try {
        RestoreTableBackup(base, backup);
        // Reached only when the restore did not throw.
        FAIL() << "restored";
    } catch (const TableBackupError& e) {
        EXPECT_EQ(e.fault(), GetParam().fault) << e.what();
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_TRUE(base.isOpen());
    // The 25 records filled above are still in place, so the next number stays 26.
    EXPECT_EQ(base.fnumerosuivant(), 26);
    // Closed before the second snapshot, the same state as when the first was taken.
    base.pfermebase();
    EXPECT_EQ(Snapshot(dir.folder()), before);
}

// A complete backup of a small table, as the program writes it.
std::string SmallBackup()
{
    // Each call builds its backup in a fresh temporary folder.
    TempFolder dir;
    ArticleBase base(dir.folder());
    Fill(base, 1, 40);
    SaveTableBackup(base, dir.file("small.tyb"));
    return ReadFile(dir.file("small.tyb"));
}

// Each case's name becomes the test's name; archives holding no table entry give NoTable, a table
// entry that is no table gives DamagedTable, and bytes that cannot be read as an archive give
// Unreadable.
INSTANTIATE_TEST_SUITE_P(Cases, TableBackupHostile,
    ::testing::Values(
        HostileBackup{"Truncated", SmallBackup().substr(0, SmallBackup().size() / 2), BackupFault::Unreadable},
        HostileBackup{"NotAnArchive", "article;quantite\nabc;1\n", BackupFault::Unreadable},
        HostileBackup{"Empty", "", BackupFault::Unreadable},
        HostileBackup{"ParentParameterFile", Bytes(ArchiveBuilder().Header().Entry("../TESSALY.PAR", "x").End()),
            BackupFault::NoTable},
        HostileBackup{"ParameterFile", Bytes(ArchiveBuilder().Header().Entry("TESSALY.PAR", "x").End()),
            BackupFault::NoTable},
        HostileBackup{"AutomationFile",
            Bytes(ArchiveBuilder().Header().Entry("impdataautoprintquit.csv", "a;b\n").End()), BackupFault::NoTable},
        HostileBackup{"TableNotATable",
            Bytes(ArchiveBuilder().Header().Entry("article.dbf", "this is no table").Entry("article.mdx", "x").End()),
            BackupFault::DamagedTable},
        HostileBackup{"IndexOnly", Bytes(ArchiveBuilder().Header().Entry("article.mdx", "TLYNDX01").End()),
            BackupFault::NoTable},
        HostileBackup{"DamagedBlock",
            Bytes(ArchiveBuilder().Header().EntryStart("article.dbf").Int(12).Raw("not deflate!").EndOfData().End()),
            BackupFault::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableBackup, MissingBackupFileIsReportedAndChangesNothing)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    Fill(base, 1, 2);
    // The file does not exist, and the two records are kept, so the next number stays 3.
    EXPECT_THROW(RestoreTableBackup(base, dir.file("none.tyb")), TableBackupError);
    EXPECT_EQ(base.fnumerosuivant(), 3);
}

TEST(TableBackup, AnUnwritableTargetIsReported)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    Fill(base, 1, 2);
    fs::create_directory(dir.file("sub"));
    try {
        // "sub" exists but "missing" does not, so the backup file cannot be created.
        SaveTableBackup(base, dir.file("sub/missing/backup.tyb"));
        FAIL() << "written";
    } catch (const TableBackupError& e) {
        EXPECT_EQ(e.fault(), BackupFault::NotWritten);
    }
    // A failed save leaves the base open.
    EXPECT_TRUE(base.isOpen());
}

} // namespace
} // namespace tessaly::data
