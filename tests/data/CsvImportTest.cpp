// The CSV import: a table of (file content, settings) -> stored records, numbering, errors,
// encodings, the preview and the automatic import.
#include "TempFolder.h"

#include "data/ArticleBase.h"
#include "data/Statements.h"
#include "data/csv/CsvImport.h"
#include "data/dbf/DbfTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tessaly::data {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The live records as "num:f1|f2|...|f15:quantite:topp" lines, trailing empty fields dropped.
std::string Dump(ArticleBase& base)
{
    // Reads the stored file directly instead of the list, so marked-deleted records are skipped by
    // hand.
    std::string out;
    DbfTable& t = base.tarticle();
    // refresh picks up records written through other handles before they are counted.
    t.refresh();
    const ArticleLayout layout(t);
    for (std::uint32_t r = 0; r < t.recordCount(); ++r) {
        if (t.isDeleted(r))
            continue;
        const ArticleRecord a = layout.decode(r);
        std::string fields;
        // last is one past the last non-empty field. For f1..f4 = "", "x", "", "y", it is 4, which
        // gives "|x||y".
        std::size_t last = 0;
        for (std::size_t i = 0; i < 15; ++i)
            if (!a.f[i].empty())
                last = i + 1;
        for (std::size_t i = 0; i < last; ++i)
            fields += (i ? "|" : "") + a.f[i];
        out += std::to_string(a.num) + ":" + fields + ":" + std::to_string(a.quantite) + ":" + a.topp + "\n";
    }
    return out;
}

ImportSettings Settings(int separator = 0, int headerLines = 0, int quantity = kNoColumn)
{
    ImportSettings s; // the defaults: f1-f3 from column 1, f4 from 2, f5 from 3
    s.separatorIndex = separator;
    s.headerLines = headerLines;
    s.quantitySource = quantity;
    return s;
}

ImportSettings Identity(int separator, int quantity = kNoColumn)
{
    // Field n is taken from column n, counted from 0, so column 0 fills f1.
    ImportSettings s = Settings(separator, 0, quantity);
    for (int n = 0; n < 15; ++n)
        s.fieldColumn[static_cast<std::size_t>(n)] = n;
    return s;
}

TEST(CsvImport, LinesBecomeRecords)
{
    const struct {
        const char* name;
        std::string content;
        ImportSettings settings;
        // Each expected line is num, then f1..fn joined by "|", then quantity and topp. The
        // defaults give "a|a|a|b|c" for "a,b,c". Quotes are stripped and do not protect the comma
        // inside them. A quoted quantity gives 1. " 3 " gives the quantity 3 while the field keeps
        // " 3". A non-number gives 1. Characters the table's encoding lacks become "?". Text
        // longer than the field is cut to 100 characters.
        std::string records;
    } cases[] = {
        {"defaults", "a,b,c\n", Settings(), "1:a|a|a|b|c:1:O\n"},
        {"empty fields with ;", ";x;;y\n", Identity(1), "1:|x||y:1:O\n"},
        {"final separator adds nothing", "a;b;\n", Identity(1), "1:a|b:1:O\n"},
        {"pipe separator, CR LF ends", "p|q\r\nr|s\r\n", Identity(2), "1:p|q:1:O\n2:r|s:1:O\n"},
        {"quotes removed, do not protect", "\"12\",\"x,y\"\n", Identity(0), "1:12|x|y:1:O\n"},
        {"quoted quantity gives 1", "\"12\"\n", Identity(0, 0), "1:12:1:O\n"},
        {"quantity column", "a,7\nb,x\nc, 3 \nd,-2\n", Identity(0, 1),
            "1:a|7:7:O\n2:b|x:1:O\n3:c| 3:3:O\n4:d|-2:-2:O\n"},
        {"fixed quantities", "a\n", Identity(0, kQuantityZero), "1:a:0:O\n"},
        {"fixed quantity one", "a\n", Identity(0, kQuantityOne), "1:a:1:O\n"},
        {"blank lines skipped, leading blanks kept (trailing ones are the padding)", "\n  \n a ,b\n\t\n\nc\n", Identity(0),
            "1: a|b:1:O\n2:c:1:O\n"},
        {"two header lines, the blank one not counted", "Title\n\nCol1,Col2\nv1,v2\n", Settings(0, 2),
            "1:v1|v1|v1|v2:1:O\n"},
        {"header lines only", "h1\nh2\n", Settings(0, 2), ""},
        {"empty file", "", Settings(), ""},
        {"last line without end", "a\nb", Identity(0), "1:a:1:O\n2:b:1:O\n"},
        {"more columns than fields", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n", Identity(0),
            "1:1|2|3|4|5|6|7|8|9|10|11|12|13|14|15:1:O\n"},
        {"Windows-1252 bytes", "caf\xE9,\x80 5\n", Identity(0), "1:café|€ 5:1:O\n"},
        {"UTF-8 text", "café,€ 5,日本\n", Identity(0), "1:café|€ 5|??:1:O\n"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFx,y\n", Identity(0), "1:x|y:1:O\n"},
        {"text cut to the field width", std::string(150, 'z') + "\n", Identity(0),
            "1:" + std::string(100, 'z') + ":1:O\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case gives an empty table, so the next number is imported + 1.
        TempFolder dir;
        WriteFile(dir.file("in.csv"), c.content);
        ArticleBase base(dir.folder());
        const ImportResult result = ImportCsv(base, dir.file("in.csv"), c.settings);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(Dump(base), c.records);
        EXPECT_EQ(base.fnumerosuivant(), static_cast<std::int64_t>(result.imported) + 1);
    }
}

TEST(CsvImport, NumbersFollowTheLargestNumberOfTheTable)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    ArticleRecord r;
    r.num = 17;
    base.appendArticles({r});
    WriteFile(dir.file("in.csv"), "a\nb\n");
    // The existing record 17 is the largest number, so the two new lines become 18 and 19.
    ASSERT_TRUE(ImportCsv(base, dir.file("in.csv"), Settings()).ok());
    base.prequetebase("", fconstruittri(0, false));
    ASSERT_EQ(base.list().rowCount(), 3u);
    EXPECT_EQ(base.list().value(1, "num"), "18");
    EXPECT_EQ(base.list().value(2, "num"), "19");
}

TEST(CsvImport, ErrorsKeepTheRecordsStoredBefore)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    const ImportResult missing = ImportCsv(base, dir.file("none.csv"), Settings());
    EXPECT_EQ(missing.error, "Could not open the file \"" + dir.file("none.csv") + "\" for reading");
    // A folder given as the file fails too, and neither failure stores anything.
    const ImportResult folder = ImportCsv(base, dir.folder(), Settings());
    EXPECT_FALSE(folder.ok());
    EXPECT_EQ(Dump(base), "");

    // A quantity the table cannot hold stops the import at that line.
    WriteFile(dir.file("in.csv"), "a,5\nb,1000\nc,6\n");
    const ImportResult tooBig = ImportCsv(base, dir.file("in.csv"), Identity(0, 1));
    EXPECT_EQ(tooBig.imported, 1u);
    EXPECT_EQ(tooBig.error, "The value 1000 does not fit the field quantite (N 3,0) (line 2 of \"" + dir.file("in.csv") + "\")");
    EXPECT_EQ(Dump(base), "1:a|5:5:O\n");
}

TEST(CsvImport, UnreadableFileGivesTheReadErrorAndKeepsEarlierRecords)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    // A line longer than the reader accepts is a read error after the first lines.
    std::string content = "a\nb\n" + std::string(17u << 20, 'x') + "\nc\n";
    // 17 << 20 bytes is 17 MiB, over the 16 MiB line limit. The lines a and b were stored before
    // the read fails.
    WriteFile(dir.file("in.csv"), content);
    const ImportResult result = ImportCsv(base, dir.file("in.csv"), Identity(0));
    EXPECT_EQ(result.error, "Read error while reading file \"" + dir.file("in.csv") +
                                "\": Invalid file format: a line is longer than 16 MiB");
    EXPECT_EQ(Dump(base), "1:a:1:O\n2:b:1:O\n");
}

TEST(CsvImport, LinesAreNotStoredWhileAnotherHolderKeepsTheAppendLock)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    base.pouvrebase();
    DbfTable other(dir.file("article.dbf"));
    // While the other handle holds the append lock, the import still reports success, but both
    // lines are counted as not stored and none as imported.
    ASSERT_TRUE(other.lockAppend());
    WriteFile(dir.file("in.csv"), "a\nb\n");
    const ImportResult result = ImportCsv(base, dir.file("in.csv"), Settings());
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.imported, 0u);
    EXPECT_EQ(result.notStored, 2u);
    other.unlockAppend();
    EXPECT_EQ(Dump(base), "");
}

TEST(CsvImport, PreviewShowsAtMost101LinesAsRead)
{
    TempFolder dir;
    std::string content = "header\n";
    for (int i = 1; i <= 150; ++i)
        content += "\"q" + std::to_string(i) + "\";x\n";
    WriteFile(dir.file("in.csv"), content);
    // Separator ';' with one header line skipped. The preview keeps the quotes as read and stops
    // at 101 of the 150 lines.
    const CsvPreview preview = PreviewCsv(dir.file("in.csv"), ';', 1);
    ASSERT_EQ(preview.rows.size(), 101u);
    EXPECT_EQ(preview.rows[0][0], "\"q1\"");
    EXPECT_EQ(preview.rows[0][1], "x");
    EXPECT_EQ(preview.rows[100][0], "\"q101\"");
    EXPECT_EQ(PreviewCsv(dir.file("none.csv"), ';', 0).error,
        "Could not open the file \"" + dir.file("none.csv") + "\" for reading");

    ArticleBase base(dir.folder());
    // Separator index 1 is the ';' of the earlier case. The import is not bound by the preview's
    // limit.
    EXPECT_EQ(ImportCsv(base, dir.file("in.csv"), Settings(1, 1)).imported, 150u) << "the import reads all lines";
}

TEST(CsvImport, AutomationReplacesTheTableAndKeepsItsFile)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    ArticleRecord old;
    old.num = 40;
    old.f[0] = "old";
    base.appendArticles({old});

    // An empty folder has no automation file. Once both names exist, impdataauto.csv is chosen
    // with mode 1.
    EXPECT_FALSE(FindAutomationFile(dir.folder()));
    WriteFile(dir.file("impdataautoprintquit.csv"), "q\n");
    WriteFile(dir.file("impdataauto.csv"), "x;1\ny;2\n");
    const auto found = FindAutomationFile(dir.folder());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mode, 1) << "impdataauto.csv wins";

    ImportSettings stored = Identity(1, 1);
    stored.valid = true;
    stored.path = "/somewhere/else.csv";
    // The table is replaced, not appended to: record 40 is gone and numbering starts again at 1.
    // The stored settings come back with the found file as path, while the separator is kept.
    const AutomationImport run = RunAutomationImport(base, dir.folder(), found->path, stored);
    EXPECT_TRUE(run.result.ok()) << run.result.error;
    EXPECT_EQ(Dump(base), "1:x|1:1:O\n2:y|2:2:O\n");
    EXPECT_EQ(run.settings.path, found->path);
    EXPECT_EQ(run.settings.separatorIndex, 1);
    EXPECT_TRUE(std::filesystem::exists(found->path)) << "the automation file is never deleted";
}

// The folder's table as it was: one record.
void StoreOldRecord(ArticleBase& base)
{
    ArticleRecord old;
    old.num = 40;
    old.f[0] = "old";
    base.appendArticles({old});
    // Closing the table leaves each test with its records on disk and no open handle.
    base.pfermebase();
}

TEST(CsvImport, AutomationChecksTheFileBeforeTouchingTheTable)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    StoreOldRecord(base);
    // A folder named like a CSV file, to test a path that exists but is not a regular file.
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("sub.csv")));
    struct Case {
        std::string file;
        std::string error;
    };
    // /dev/zero exists but is not a regular file, so it is refused before any read.
    const Case cases[] = {
        {dir.file("mistyped.csv"), "Could not open the file \"" + dir.file("mistyped.csv") + "\" for reading"},
        {dir.file("sub.csv"), "\"" + dir.file("sub.csv") + "\" is not a regular file"},
        {"/dev/zero", "\"/dev/zero\" is not a regular file"},   // endless: never read
    };
    for (const Case& c : cases) {
        const AutomationImport run = RunAutomationImport(base, dir.folder(), c.file, Identity(0));
        EXPECT_EQ(run.result.error, c.error);
        // A failed run gives no table, and the folder keeps its one old record.
        EXPECT_FALSE(run.table);
        EXPECT_EQ(Dump(base), "40:old:1:O\n") << c.file;
        // Dump opened the table, so it is closed again before the next case.
        base.pfermebase();
    }
    // The preview refuses /dev/zero the same way the import does.
    EXPECT_EQ(PreviewCsv("/dev/zero", ',', 0).error, "\"/dev/zero\" is not a regular file");
    // The encoding is judged on a bounded part of the stream.
    EXPECT_EQ(DetectTextEncoding("/dev/zero"), TextEncoding::Windows1252);
}

TEST(CsvImport, AutomationReplacesTheTableWholeOrNotAtAll)
{
    TempFolder dir;
    ArticleBase base(dir.folder());
    // Once the old record is stored, the table file is set to 0664 so that the last checks can see
    // whether the replacing table takes over these rights.
    StoreOldRecord(base);
    ::chmod(dir.file("article.dbf").c_str(), 0664);

    // A quantity the table cannot hold at line 2: the old table stays, not half an import.
    WriteFile(dir.file("bad.csv"), "a,5\nb,1000\n");
    const AutomationImport failed = RunAutomationImport(base, dir.folder(), dir.file("bad.csv"), Identity(0, 1));
    EXPECT_FALSE(failed.result.ok());
    EXPECT_EQ(Dump(base), "40:old:1:O\n");

    // Two imports one after the other: each keeps reading its own records, the folder holds the last.
    WriteFile(dir.file("one.csv"), "a\nb\n");
    WriteFile(dir.file("two.csv"), "c\n");
    const AutomationImport one = RunAutomationImport(base, dir.folder(), dir.file("one.csv"), Identity(0));
    // A second base on the same folder runs the second import. Each run's table still reads its
    // own records, while both bases now see the last import.
    ArticleBase window(dir.folder());
    const AutomationImport two = RunAutomationImport(window, dir.folder(), dir.file("two.csv"), Identity(0));
    ASSERT_TRUE(one.table && two.table) << one.result.error << two.result.error;
    EXPECT_EQ(Dump(*one.table), "1:a:1:O\n2:b:1:O\n");
    EXPECT_EQ(Dump(*two.table), "1:c:1:O\n");
    EXPECT_EQ(Dump(base), "1:c:1:O\n");
    EXPECT_EQ(base.findArticle(1)->f[0], "c");

    struct stat info{};
    ASSERT_EQ(::stat(dir.file("article.dbf").c_str(), &info), 0);
    // The replacing table got 0664 from the old one.
    EXPECT_EQ(info.st_mode & 0777, 0664u) << "the new table keeps the access rights of the old";
    std::size_t entries = 0;
    // Counts every entry of the folder, so any leftover staging file or folder would raise the
    // count above 5.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.folder()))
        ++entries;
    EXPECT_EQ(entries, 5u) << "article.dbf, article.mdx and the three CSV files: no staging folder left";
}

// A file that yields no record fails the automatic import: the old table stays, and no scratch
// path of the import is named.
TEST(CsvImport, AutomationOfAFileWithoutRecordsKeepsTheTable)
{
    // Each case yields no record: an empty file, header lines only, 64 NUL bytes or 64 CR bytes.
    // The error must say "no record" and must not name a path containing "article-import".
    const struct {
        const char* name;
        std::string content;
        ImportSettings settings;
    } cases[] = {
        {"empty", "", Identity(0)},
        {"header lines only", "h1\nh2\n", Settings(0, 2)},
        {"NUL bytes only", std::string(64, '\0'), Identity(0)},
        {"CR only", std::string(64, '\r'), Identity(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ArticleBase base(dir.folder());
        StoreOldRecord(base);
        WriteFile(dir.file("in.csv"), c.content);
        const AutomationImport run = RunAutomationImport(base, dir.folder(), dir.file("in.csv"), c.settings);
        EXPECT_FALSE(run.result.ok());
        EXPECT_EQ(run.table, nullptr);
        EXPECT_NE(run.result.error.find("no record"), std::string::npos) << run.result.error;
        EXPECT_EQ(run.result.error.find("article-import"), std::string::npos) << run.result.error;
        EXPECT_EQ(Dump(base), "40:old:1:O\n");
    }
}

} // namespace
} // namespace tessaly::data
