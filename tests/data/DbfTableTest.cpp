// The dBase table file: creation, another reader's view, damaged files, values that do not fit,
// pack, append from another table and two processes writing at once.
#include "Dbfread.h"
#include "TempFolder.h"

#include "data/ArticleBase.h"
#include "data/Statements.h"
#include "data/dbf/DbfError.h"
#include "data/dbf/DbfTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaly::data {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

using test::PythonWithDbfread;
using test::ReadWithDbfread;

// Builds a record with only the number, the first text field and the quantity set; the quantity
// defaults to 1, which is the value the later checks expect in records they never change.
ArticleRecord Article(std::int64_t num, const std::string& f1, std::int64_t quantity = 1)
{
    ArticleRecord r;
    r.num = num;
    r.f[0] = f1;
    r.quantite = quantity;
    return r;
}

TEST(DbfTable, CreatedFromNothingWithTheDefaultSchemaAndReadByAnotherReader)
{
    TempFolder dir;
    {
        ArticleBase base(dir.folder());
        // The appended texts carry accented letters, a euro sign and leading blanks, so the checks
        // below see both the encoding and that blanks on the left are kept.
        base.pouvrebase();
        base.appendArticles({Article(1, "Crème brûlée €5"), Article(2, "  left blanks", 12)});
    }
    const std::string bytes = ReadFile(dir.file("article.dbf"));
    // The file holds a 609-byte header, two records of 1512 bytes and one trailing byte; 1512 is
    // the deletion flag plus num 6, fifteen texts of 100, quantite 3 and topp 2 (1 + 6 + 1500 + 3
    // + 2).
    ASSERT_GE(bytes.size(), 609u + 2 * 1512 + 1);
    EXPECT_EQ(bytes[0], 0x03);
    // Header length and record length are 16-bit little-endian values at offsets 8 and 10.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, 609); // 32 + 18*32 + 1
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8, 1512);
    EXPECT_EQ(bytes[28], 0) << "no production index is claimed";
    EXPECT_EQ(bytes[29], 0x03) << "language driver Windows-1252";
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 0x1A);

    DbfTable table(dir.file("article.dbf"));
    // Descriptors read back as "name, type, width, decimals" texts, and index 3 is f3 because num
    // comes first.
    EXPECT_EQ(table.fieldDescriptorTexts().front(), "num, N, 6, 0");
    EXPECT_EQ(table.fieldDescriptorTexts()[3], "f3, C, 100, 0");
    EXPECT_EQ(table.fieldDescriptorTexts().back(), "topp, C, 2, 0");
    // Numbers are stored right-aligned in their width, so 1 becomes five blanks and a digit.
    EXPECT_EQ(table.rawField(0, 0), "     1");

    // An empty result means no python3 with dbfread was found, so the cross-check is skipped while
    // the byte checks above still count.
    const std::string seen = ReadWithDbfread(dir.file("article.dbf"));
    if (seen.empty())
        GTEST_SKIP() << "python3 with dbfread not available";
    EXPECT_NE(seen.find("num:N:6,f1:C:100,"), std::string::npos) << seen;
    EXPECT_NE(seen.find("quantite:N:3,topp:C:2"), std::string::npos) << seen;
    EXPECT_NE(seen.find("num=1|f1='Crème brûlée €5'|f2=''"), std::string::npos) << seen;
    EXPECT_NE(seen.find("num=2|f1='  left blanks'"), std::string::npos) << seen;
    // Article never sets topp, yet record 2 reads back as 'O', so a flag that was never set is
    // stored as O.
    EXPECT_NE(seen.find("quantite=12|topp='O'"), std::string::npos) << seen;
}

TEST(DbfTable, WideTextFieldsUseTheHighByteOfTheDecimals)
{
    TempFolder dir;
    const std::string path = dir.file("wide.dbf");
    // A width of 300 does not fit the descriptor's one-byte width; dbfread reporting length 300
    // shows that an independent reader decodes it the same way.
    DbfTable::Create(path, {ParseFieldDescriptor("num,N,6,0"), ParseFieldDescriptor("f1,C,300,0")});
    {
        DbfTable table(path);
        std::string record = table.blankRecord();
        // 299 x's plus "yz" is 301 characters, one more than the width, so setField keeps the
        // first 300 and drops the final z.
        table.setField(record, 1, std::string(299, 'x') + "yz"); // one too many: cut
        // The append is taken under the append lock, the same lock that other tests take from a
        // second DbfTable to make saves fail.
        table.lockAppend();
        table.appendRecords(record);
        table.unlockAppend();
    }
    DbfTable table(path);
    EXPECT_EQ(table.fields()[1].width, 300);
    EXPECT_EQ(table.text(0, 1), std::string(299, 'x') + "y");
    const std::string seen = ReadWithDbfread(path);
    if (seen.empty())
        GTEST_SKIP() << "python3 with dbfread not available";
    EXPECT_NE(seen.find("f1:C:300"), std::string::npos) << seen;
    EXPECT_NE(seen.find("f1='" + std::string(299, 'x') + "y'"), std::string::npos);
}

TEST(DbfTable, DamagedFilesGiveAClearErrorAndAreNeverRewritten)
{
    TempFolder dir;
    {
        ArticleBase base(dir.folder());
        base.pouvrebase();
        base.appendArticles({Article(1, "a"), Article(2, "b")});
    }
    // good is a valid two-record table, and every case below either changes one byte of it or cuts
    // it short.
    const std::string good = ReadFile(dir.file("article.dbf"));
    const auto withByte = [&](std::size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    // Offsets follow the header layout: byte 4 starts the record count (9 claimed, 2 present),
    // byte 9 is the high byte of the header length (0x7061 instead of 0x0261 = 609), byte 10 the
    // low byte of the record length (0x05E9, one more than 1512 = 0x05E8), 32+11 and 32+16 are the
    // first descriptor's type and width, 608 is the byte that ends the descriptors, and 0 is the
    // version byte.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "too short"},
        {"truncated record", good.substr(0, 609 + 1512 + 100), "more records than the file holds"},
        {"count lies", withByte(4, 9), "more records than the file holds"},
        {"record length lies", withByte(10, static_cast<char>(0xE9)), "record length"},
        {"header length lies", withByte(9, 0x70), "header length"},
        {"bad field type", withByte(32 + 11, 'Q'), "unsupported field type"},
        {"zero width", withByte(32 + 16, 0), "width"},
        {"no end of fields", withByte(608, 'x'), "cut short"},
        {"not a table", withByte(0, 0x7F), "not a dBase table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is overwritten for each case, and a fresh ArticleBase is built so that no
        // state from an earlier open carries over.
        WriteFile(dir.file("article.dbf"), c.bytes);
        ArticleBase base(dir.folder());
        try {
            base.pouvrebase();
            ADD_FAILURE() << "opened a damaged table";
        } catch (const DbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // The message must name the file as well as the fault.
            EXPECT_NE(std::string(e.what()).find("article.dbf"), std::string::npos) << e.what();
        }
        // After a failed open, closing and packing must do no harm: the pack reports false and the
        // bytes on disk stay exactly as written.
        base.pfermebase();
        EXPECT_FALSE(base.pcompactebase());
        EXPECT_EQ(ReadFile(dir.file("article.dbf")), c.bytes);
    }
}

TEST(DbfTable, ValuesThatDoNotFitAreRefusedAndTheRecordKept)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    base.appendArticles({Article(7, "kept", 5)});
    // The bytes are compared at the end, because none of the refused writes may change the file.
    const std::string before = ReadFile(dir.file("article.dbf"));

    // quantite is N 3,0, so 1000 needs four places and abc is no number; both are refused.
    EXPECT_THROW(base.updateByNumber(7, "quantite", "1000"), DbfValueError);
    EXPECT_THROW(base.updateByNumber(7, "quantite", "abc"), DbfValueError);
    // The same overflow sent through pmajquantite is reported by a false return instead of an
    // exception.
    EXPECT_FALSE(base.pmajquantite(7, 1000));
    // num is N 6, so a seven-digit number cannot be appended.
    EXPECT_THROW(base.appendArticles({Article(1000000, "too big")}), DbfValueError);
    // Sent through SQL, the refusal surfaces as std::runtime_error.
    EXPECT_THROW(base.executeSql("UPDATE article  SET quantite=1000"), std::runtime_error);
    try {
        base.updateByNumber(7, "quantite", "1000");
    } catch (const DbfValueError& e) {
        EXPECT_STREQ(e.what(), "The value 1000 does not fit the field quantite (N 3,0)");
    }
    EXPECT_EQ(ReadFile(dir.file("article.dbf")), before);

    EXPECT_TRUE(base.pmajquantite(7, 999));
    // 999 fills the three places, and -99 fits because the minus sign takes the third.
    EXPECT_TRUE(base.pmajquantite(7, -99));
    EXPECT_EQ(base.findArticle(7)->quantite, -99);
}

// Resident kilobytes of this process's mappings of `file` (from /proc/self/smaps).
long ResidentKiBOf(const std::string& file)
{
    // Each mapping in smaps starts with a "start-end perms ..." line followed by key lines such as
    // "Rss:  N kB"; the loop tracks whether the current mapping's first line ends with file and
    // adds up that mapping's Rss lines.
    std::ifstream smaps("/proc/self/smaps");
    long total = 0;
    bool inFile = false;
    // stol skips the blanks after "Rss:" and stops at " kB", so a file mapped in several pieces
    // adds all of them.
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0, end = 0;
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) == 3)   // a mapping's first line
            inFile = line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0;
        else if (inFile && line.rfind("Rss:", 0) == 0)
            total += std::stol(line.substr(4));
    }
    // The result is 0 when the file is not mapped at all.
    return total;
}

TEST(DbfTable, ScansOfALargeTableHoldAWindowOfItNotTheWholeFile)
{
    TempFolder dir;
    // The records take 24000 × 1512 = 36,288,000 bytes, far above the 20 MiB limit checked below.
    constexpr int kRecords = 24000;   // 36 MB of records
    {
        ArticleBase base(dir.folder());
        std::vector<ArticleRecord> records;
        for (int n = 1; n <= kRecords; ++n)
            records.push_back(Article(n, "r" + std::to_string(n)));
        base.appendArticles(records);
    }
    ArticleBase base(dir.folder());   // reopening rebuilds and saves the index: one scan
    ASSERT_EQ(base.prequetebase("", fconstruittri(0, false)), std::size_t(kRecords));   // the list query: another
    // Two full scans have run, yet under 20 MiB of the table may be resident, so reading must go
    // through a window and not through the whole file at once.
    EXPECT_LT(ResidentKiBOf(dir.file("article.dbf")), 20 * 1024);
    // The list is in creation order, so row n holds record n + 1; the rows checked come from the
    // start, the middle and the end of the file.
    for (const int row : {0, 9000, kRecords - 1})
        EXPECT_EQ(base.list().value(std::size_t(row), "f1"), "r" + std::to_string(row + 1));
    EXPECT_EQ(base.findArticle(17000)->f[0], "r17000");
}

TEST(DbfTable, PackRemovesDeletedRecordsOnly)
{
    TempFolder dir;
    {
        ArticleBase base(dir.folder());
        std::vector<ArticleRecord> records;
        for (int n = 1; n <= 5; ++n)
            records.push_back(Article(n, "r" + std::to_string(n), n));
        base.appendArticles(records);
        // A delete only flags the record, so recordCount still includes both deleted ones.
        base.pexecutesql("delete from article where num=2");
        base.pexecutesql("delete from article where num=4");
        EXPECT_EQ(base.tarticle().recordCount(), 5u) << "deleted records keep their place until the pack";
        // The pack rewrites the file without records 2 and 4 and reopens the table.
        EXPECT_TRUE(base.pcompactebase());
        EXPECT_TRUE(base.isOpen()) << "the table gets its open state back";
        EXPECT_EQ(base.findArticle(5)->f[0], "r5") << "the index follows the moved records";
    }
    DbfTable table(dir.file("article.dbf"));
    ASSERT_EQ(table.recordCount(), 3u);
    EXPECT_EQ(table.text(0, 1), "r1");
    EXPECT_EQ(table.text(1, 1), "r3");
    EXPECT_EQ(table.text(2, 1), "r5");
    // The size 609 + 3 × 1512 + 1 means exactly three records remain, followed by the trailing
    // byte.
    EXPECT_EQ(ReadFile(dir.file("article.dbf")).size(), 609u + 3 * 1512 + 1);
}

TEST(DbfTable, AppendFromMatchesFieldsByNameAndCutsTexts)
{
    TempFolder dir;
    {
        ArticleBase base(dir.folder());
        base.appendArticles({Article(1, "abcdefgh", 3), Article(2, "xy", 4)});
        base.pexecutesql("delete from article where num=2");
    }
    // The target uses the article schema with f1 renamed to upper-case F1 and narrowed to 4, so
    // the match must still find f1 and the text must be cut.
    std::vector<FieldDescriptor> fields = ArticleSchemaWithWidths(std::vector<int>(15, 100));
    fields[1].name = "F1";
    fields[1].width = 4;
    DbfTable::Create(dir.file("junk.dbf"), fields);
    DbfTable junk(dir.file("junk.dbf"));
    // Only record 1 is copied, because record 2 was deleted in the source.
    EXPECT_EQ(junk.appendFrom(dir.file("article.dbf")), 1u);
    ASSERT_EQ(junk.recordCount(), 1u);
    EXPECT_EQ(junk.text(0, 1), "abcd");
    // quantite is matched by name too and keeps its value of 3.
    EXPECT_EQ(junk.integer(0, junk.fieldIndex("quantite")), 3);
}

TEST(DbfTable, TwoProcessesAppendingAndWritingDoNotCorruptTheTable)
{
    TempFolder dir;
    // The table is created once before the fork, so both processes open a file that already
    // exists.
    ArticleBase(dir.folder()).pouvrebase();
    constexpr int kEach = 200;
    // Each process appends its own 200 numbers and rewrites each new record's quantity, so its
    // appends and in-place writes interleave with those of the other process.
    const auto work = [&](int offset) {
        ArticleBase base(dir.folder());
        for (int i = 0; i < kEach; ++i) {
            base.appendArticles({Article(offset + i, "p" + std::to_string(offset + i), 1)});
            base.pmajquantite(offset + i, 2);
        }
    };
    const pid_t child = ::fork();
    if (child == 0) {
        work(100000);
        // std::_Exit ends the child at once, without returning into the test or running
        // destructors, so the child never removes the temporary folder or goes on to run the rest
        // of the test.
        std::_Exit(0);
    }
    work(200000);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    DbfTable table(dir.file("article.dbf"));
    // No record from either process was lost or overwritten: there are 400 in all.
    ASSERT_EQ(table.recordCount(), 2u * kEach);
    for (std::uint32_t r = 0; r < table.recordCount(); ++r) {
        // value_or(-1) turns an unreadable number into a value that fails the range check.
        const std::int64_t num = table.integer(r, 0).value_or(-1);
        ASSERT_TRUE((num >= 100000 && num < 100000 + kEach) || (num >= 200000 && num < 200000 + kEach)) << r;
        EXPECT_EQ(table.text(r, 1), "p" + std::to_string(num));
        // Every record must show the quantity 2 written after its append, not the 1 it was
        // appended with.
        EXPECT_EQ(table.integer(r, table.fieldIndex("quantite")), 2);
    }
}

} // namespace
} // namespace tessaly::data
