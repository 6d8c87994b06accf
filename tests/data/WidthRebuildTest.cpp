// The rebuild with new field widths: records kept and cut, previous files kept, failures that
// put the previous table back, and a rebuild killed at any moment.
#include "Dbfread.h"
#include "TempFolder.h"

#include "data/ArticleBase.h"
#include "data/WidthRebuild.h"
#include "data/dbf/DbfTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tessaly::data {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;

// Every entry gets the same width; tests then change single entries by index, index 2 being the
// field f3.
FieldWidths Widths(int all) { FieldWidths w; w.fill(all); return w; }

// Appends records numbered 1 to count, so a base filled with 50 reports 51 as its next number.
// Field f1 holds "first N" and f3 holds 90 'c' followed by N, which is longer than any narrowed
// width, so a cut shows.
void Fill(ArticleBase& base, std::int64_t count)
{
    std::vector<ArticleRecord> records(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].num = static_cast<std::int64_t>(i) + 1;
        records[i].f[0] = "first " + std::to_string(i + 1);
        records[i].f[2] = std::string(90, 'c') + std::to_string(i + 1);
        records[i].quantite = 3;
    }
    base.appendArticles(records);
}

// The width of the named field in the table's field list. at() throws std::out_of_range rather
// than reading past the list if the index it gets is out of range.
int WidthOf(const DbfTable& table, const char* name)
{
    return table.fields().at(static_cast<std::size_t>(table.fieldIndex(name))).width;
}

TEST(WidthRebuild, RecordsAreKeptAndCutAndThePreviousFilesKept)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    Fill(base, 50);
    // Closing writes the table and index out, so these bytes are what the rebuild must keep as the
    // previous files.
    base.pfermebase();
    const std::string previousTable = ReadFile(dir.file("article.dbf"));
    const std::string previousIndex = ReadFile(dir.file("article.mdx"));
    base.pouvrebase();
    // Widths below 1 are expected to become 1, and a width of 300 to become 254, as the checks on
    // the rebuilt table below show.
    FieldWidths widths = Widths(100);
    widths[2] = 20;    // f3
    widths[3] = 0;     // f4: below 1
    widths[4] = -5;    // f5
    widths[5] = 300;   // f6: more than a character field holds
    RebuildArticleWidths(base, widths);

    ASSERT_TRUE(base.isOpen());
    // 50 records numbered 1 to 50 give 51, so every record reached the rebuilt table.
    EXPECT_EQ(base.fnumerosuivant(), 51);
    const auto record = base.findArticle(7);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->f[0], "first 7");
    // Cut to 20 characters, the 90 'c' followed by "7" leave only 'c'.
    EXPECT_EQ(record->f[2], std::string(20, 'c'));
    EXPECT_EQ(record->quantite, 3);
    const DbfTable& table = base.tarticle();
    EXPECT_EQ(WidthOf(table, "f3"), 20);
    EXPECT_EQ(WidthOf(table, "f4"), 1);
    EXPECT_EQ(WidthOf(table, "f5"), 1);
    EXPECT_EQ(WidthOf(table, "f6"), 254);
    // The previous table and index are kept under the .~BF and .~DX names with exactly their
    // earlier bytes.
    EXPECT_EQ(ReadFile(dir.file("article.~BF")), previousTable);
    EXPECT_EQ(ReadFile(dir.file("article.~DX")), previousIndex);
    // The failure test below shows that the rebuild needs the junk.dbf name. After a success, no
    // file of that name remains.
    EXPECT_FALSE(fs::exists(dir.file("junk.dbf")));

    base.pfermebase();
    const std::string read = test::ReadWithDbfread(dir.file("article.dbf"));
    // ReadWithDbfread returns empty text when python3 or dbfread is missing. The skip then comes
    // after all the in-process checks have run.
    if (read.empty())
        GTEST_SKIP() << "python3 with dbfread not available";
    EXPECT_NE(read.find("f3:C:20,f4:C:1,f5:C:1,f6:C:254"), std::string::npos) << read.substr(0, 300);
    EXPECT_NE(read.find("num=7|f1='first 7'|f2=''|f3='" + std::string(20, 'c') + "'"), std::string::npos);
}

TEST(WidthRebuild, WidthBoxesGiveOneForAnythingButAPositiveNumber)
{
    // Text of a positive number is kept without its leading spaces. Zero, negative, empty or
    // non-numeric text becomes "1". "999" is kept as text, while RebuildWidth below clamps it to
    // kMaxRebuildWidth.
    for (const auto& [typed, kept] : std::vector<std::pair<const char*, const char*>>{
             {"20", "20"}, {" 100", "100"}, {"0", "1"}, {"-3", "1"}, {"", "1"}, {"abc", "1"}, {"999", "999"}})
        EXPECT_EQ(CheckedWidthText(typed), kept) << typed;
    EXPECT_EQ(RebuildWidth("999"), kMaxRebuildWidth);
    EXPECT_EQ(RebuildWidth("x"), 1);
    EXPECT_EQ(RebuildWidth(" 40"), 40);
}

// A step that fails leaves the previous table in place, open, and says what failed.
TEST(WidthRebuild, AFailedStepLeavesThePreviousTable)
{
    // Each blocker gets a fresh folder: first the rebuild's junk.dbf, then the backup name
    // article.~BF.
    for (const char* blocker : {"junk.dbf", "article.~BF"}) {
        TempFolder dir;
        ArticleBase base(dir.folder());
        Fill(base, 10);
        // The base is closed before the rebuild, yet after the failure it must be open.
        base.pfermebase();
        const std::string previousTable = ReadFile(dir.file("article.dbf"));
        // A folder with content where a file must go cannot be removed or replaced.
        fs::create_directories(dir.file(blocker) + "/inside");
        try {
            RebuildArticleWidths(base, Widths(30));
            // Reached only when the rebuild returned without throwing.
            ADD_FAILURE() << blocker << ": rebuilt";
        } catch (const WidthRebuildError& e) {
            EXPECT_NE(std::string(e.what()).find("could not be rebuilt"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(base.isOpen()) << blocker;
        // Ten records numbered 1 to 10 give 11, so the previous records are all still there.
        EXPECT_EQ(base.fnumerosuivant(), 11) << blocker;
        base.pfermebase();
        EXPECT_EQ(ReadFile(dir.file("article.dbf")), previousTable) << blocker;
    }
}

// Killed at any moment, the table opens at the next start with all its records.
TEST(WidthRebuild, ARebuildKilledInTheMiddleLeavesAWholeTable)
{
    TempFolder dir;
    {
        ArticleBase base(dir.folder());
        Fill(base, 30000);
    }
    // The child rebuilds to width 60 and leaves with _exit, which skips the exit handlers it
    // shares with the parent. The parent gets the child's pid.
    const auto rebuildInChild = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            ArticleBase base(dir.folder());
            RebuildArticleWidths(base, Widths(60));
            ::_exit(0);
        }
        return child;
    };
    // A first rebuild that is left to finish measures how long a whole rebuild takes, and it must
    // exit with status 0.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(rebuildInChild(), &status, 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Kills fall at one to seven eighths of that time. For an 800 ms rebuild, that is 100 ms, then
    // 200 ms, up to 700 ms. Each round starts from whatever the previous round left.
    for (int eighth = 1; eighth <= 7; ++eighth) {
        const pid_t child = rebuildInChild();
        std::this_thread::sleep_for(whole * eighth / 8);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // After each kill, the reopened table must still hold all 30000 records, with the last one
        // readable.
        ArticleBase base(dir.folder());
        base.pouvrebase();
        EXPECT_EQ(base.fnumerosuivant(), 30001) << eighth;
        const auto record = base.findArticle(30000);
        ASSERT_TRUE(record) << eighth;
        EXPECT_EQ(record->f[0], "first 30000");
    }
}

} // namespace
} // namespace tessaly::data
