// TTextFile: line splitting, blank lines, columns, the error texts and buffer boundaries.
#include "lang/TextFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly::lang {
namespace {

using test::TempFolder;

// After Open, the first non-blank line is already current. Line() returns it and NextLine()
// advances, so this loop collects every kept line in order.
std::vector<std::string> readAllLines(TTextFile& file)
{
    std::vector<std::string> lines;
    while (!file.AtEnd()) {
        lines.push_back(file.Line());
        file.NextLine();
    }
    return lines;
}

// Lines holding only spaces, tabs and line ends are skipped. Only CR and LF are stripped, so
// trailing blanks on a kept line stay. LinesRead counts every physical line, blank ones included,
// which makes eight here.
TEST(TTextFile, SkipsBlankLinesAndStripsLineEnds)
{
    TempFolder folder;
    const auto name = folder.write("a.txt", "\r\n  \t \nfirst\r\n\n\t\r\nsecond;x\n \nlast  \t");
    TTextFile file(';');
    file.Open(name);
    EXPECT_EQ(readAllLines(file), (std::vector<std::string>{"first", "second;x", "last  \t"}));
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.LinesRead(), 8);
    // At end of file, NextLine returns false and columns are empty rather than throwing.
    EXPECT_FALSE(file.NextLine());
    EXPECT_EQ(file.Column(1), "");
}

// Open already skips leading blank lines, so a file of blanks is at end straight after opening.
TEST(TTextFile, EmptyAndBlankFilesAreAtEndAtOnce)
{
    TempFolder folder;
    for (const char* content : {"", "\n", " \r\n\t\n   "}) {
        TTextFile file(';');
        file.Open(folder.write("blank.txt", content));
        EXPECT_TRUE(file.AtEnd()) << '"' << content << '"';
    }
}

struct ColumnCase {
    const char* name;
    char separator;
    const char* line;
    std::vector<std::string> columns; // columns 1..n; column n + 1 must be empty
};

class TTextFileColumns : public testing::TestWithParam<ColumnCase> {};

// Columns are numbered from 1. Column 0, negative numbers and the column after the last all give
// empty strings.
TEST_P(TTextFileColumns, SplitsTheLine)
{
    const ColumnCase& c = GetParam();
    TempFolder folder;
    TTextFile file(c.separator);
    file.Open(folder.write("c.txt", std::string(c.line) + "\r\n"));
    for (std::size_t i = 0; i < c.columns.size(); ++i)
        EXPECT_EQ(file.Column(static_cast<int>(i) + 1), c.columns[i]) << "column " << i + 1;
    EXPECT_EQ(file.Column(static_cast<int>(c.columns.size()) + 1), "");
    EXPECT_EQ(file.Column(0), "");
    EXPECT_EQ(file.Column(-1), "");
}

// With a separator, each separator starts a new column: ";x;;y" gives "", x, "", y, and "a;b;"
// gives a and b with column 3 empty. Spaces are kept and quotes are ordinary characters. A NUL
// separator instead splits on runs of spaces and tabs and drops blanks at both ends; semicolons
// are then ordinary characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, TTextFileColumns,
    testing::Values(
        ColumnCase{"LeadingAndDoubleSeparators", ';', ";x;;y", {"", "x", "", "y"}},
        ColumnCase{"FinalSeparatorAddsNothing", ';', "a;b;", {"a", "b"}},
        ColumnCase{"SpacesAreKept", ';', " a ; b", {" a ", " b"}},
        ColumnCase{"OnlySeparators", ';', ";;", {"", "", ""}},
        ColumnCase{"QuotesDoNotProtect", ',', "\"a,b\",c", {"\"a", "b\"", "c"}},
        ColumnCase{"BlankRuns", '\0', "  a \t b\tc  ", {"a", "b", "c"}},
        ColumnCase{"BlankRunsWithSemicolons", '\0', "x;y  z", {"x;y", "z"}}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

// Errors are ETextFileError with fixed English texts. Opening a missing path or a folder throws.
// NextLine throws after that failed Open, since no file is open. For the long file, the first line
// fits, so Open succeeds; the error comes from the NextLine that reaches the 100-byte line, and
// the message gives the limit set by SetMaxLineLength.
TEST(TTextFile, ErrorTexts)
{
    TempFolder folder;
    const std::string missing = (folder.path() / "missing.csv").string();
    TTextFile file(';');
    try {
        file.Open(missing);
        FAIL() << "opened a missing file";
    } catch (const ETextFileError& error) {
        EXPECT_STREQ(error.what(), ("Could not open the file \"" + missing + "\" for reading").c_str());
    }
    EXPECT_THROW(file.Open(folder.path()), ETextFileError) << "a folder is not a file";

    try {
        file.NextLine();
        FAIL() << "read without an open file";
    } catch (const ETextFileError& error) {
        EXPECT_STREQ(error.what(), "No valid file selected");
    }

    const auto name = folder.write("long.txt", "short\n" + std::string(100, 'x') + "\n");
    file.SetMaxLineLength(50);
    file.Open(name);
    try {
        file.NextLine();
        FAIL() << "read an over-long line";
    } catch (const ETextFileError& error) {
        EXPECT_STREQ(error.what(),
                     ("Read error while reading file \"" + name.string() + "\": Invalid file format: a line is longer than 50 bytes").c_str());
    }
}

// Fixed columns are given by 1-based start positions, and each column runs up to the next start.
// With 1, 4, 6 on "abcdefgh" that gives abc, de and fgh. Asking for a column with no start
// position throws. A short line gives empty columns past its end.
TEST(TTextFile, FixedColumns)
{
    TempFolder folder;
    TTextFile file;
    file.SetFixedColumns({1, 4, 6});
    file.Open(folder.write("f.txt", "abcdefgh\nab\n"));
    EXPECT_EQ(file.Column(1), "abc");
    EXPECT_EQ(file.Column(2), "de");
    EXPECT_EQ(file.Column(3), "fgh");
    try {
        file.Column(4);
        FAIL() << "column without a position";
    } catch (const ETextFileError& error) {
        EXPECT_STREQ(error.what(), "Invalid fixed column position in index 4");
    }
    file.NextLine();
    EXPECT_EQ(file.Column(1), "ab");
    EXPECT_EQ(file.Column(2), "");

    // Positions that do not increase are accepted by SetFixedColumns and only throw when a column
    // is read.
    file.SetFixedColumns({3, 2});
    EXPECT_THROW(file.Column(1), ETextFileError) << "positions must increase";
}

// Lines of every length around the 64 KiB buffer, CR LF split across reads, no final line end.
TEST(TTextFile, LinesAcrossBufferBoundaries)
{
    std::string content;
    std::vector<std::string> expected;
    // Line i holds i*37 % 9001 copies of one letter, so lengths vary up to 9000 bytes. Line ends
    // alternate between LF and CR LF: i=0 ends in LF, i=1 has 37 b's and ends in CR LF. Every
    // fifth line is followed by a blank line. The content grows past 400 KiB, several times the
    // buffer.
    for (int i = 0; content.size() < 400 * 1024; ++i) {
        std::string line = std::to_string(i) + ';' + std::string(static_cast<std::size_t>(i * 37 % 9001), 'a' + i % 26);
        expected.push_back(line);
        content += line + (i % 3 ? "\r\n" : "\n");
        if (i % 5 == 0)
            content += " \t\r\n";
    }
    // The tail has no line end, which checks that the last line is still returned at end of file.
    expected.emplace_back("tail;end");
    content += "tail;end";

    TempFolder folder;
    TTextFile file(';');
    file.Open(folder.write("big.csv", content));
    const std::vector<std::string> lines = readAllLines(file);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "line " << i;
}

// By default the byte order mark stays in the first column. After SetSkipByteOrderMark(true),
// reopening drops it, and HadByteOrderMark reports that it was there.
TEST(TTextFile, ByteOrderMarkIsDroppedOnlyOnRequest)
{
    TempFolder folder;
    const auto name = folder.write("bom.txt", "\xEF\xBB\xBF;a\n");
    TTextFile file(';');
    file.Open(name);
    EXPECT_EQ(file.Column(1), "\xEF\xBB\xBF");
    EXPECT_FALSE(file.HadByteOrderMark());
    file.SetSkipByteOrderMark(true);
    file.Open(name);
    EXPECT_EQ(file.Column(1), "");
    EXPECT_EQ(file.Column(2), "a");
    EXPECT_TRUE(file.HadByteOrderMark());
}

// No character conversion takes place: bytes, including a NUL inside a line, come back exactly as
// read.
TEST(TTextFile, BytesAreReturnedUnchanged)
{
    TempFolder folder;
    TTextFile file(';');
    file.Open(folder.write("bytes.txt", std::string("\xE9t\xE9;\x00\x81", 6) + "\n"));
    EXPECT_EQ(file.Column(1), "\xE9t\xE9");
    EXPECT_EQ(file.Column(2), std::string("\x00\x81", 2));
}

} // namespace
} // namespace tessaly::lang
