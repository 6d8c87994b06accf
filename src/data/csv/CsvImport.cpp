/*
 * Imports the lines of a CSV file into the article table, previews them, and handles the
 * automation files. ImportCsv checks the file with CsvFileProblem, decides the encoding once with
 * DetectTextEncoding, then fills one record per data line from the blank record: the next number,
 * the mapped columns with quotes removed, the quantity and topp "O". BatchWriter collects these
 * records and appends them in batches of about 1 MiB under the table's append lock, counting
 * stored or refused lines into the ImportResult that ImportCsv returns. PreviewCsv reads the same
 * way but converts the cells to UTF-8 for display. RunAutomationImport hands the file to
 * ReplaceArticleTable.
 */
#include "data/csv/CsvImport.h"

#include "data/csv/TableReplacement.h"

#include "data/ArticleBase.h"
#include "data/dbf/DbfError.h"
#include "data/util/Text.h"
#include "lang/CodePage.h"
#include "lang/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::data {
namespace {

// Records are appended in batches of about this size, each under one append lock.
constexpr std::size_t kBatchBytes = 1 << 20;
// The encoding is decided on the first bytes of a file: a scan of a huge file would read it
// twice over, and the import refuses what is not a regular file, whose end may never come.
constexpr std::size_t kEncodingScanBytes = 16u << 20;

// Length of the UTF-8 sequence a lead byte starts (1 for anything else).
std::size_t SequenceLength(std::uint8_t lead)
{
    // The masks test the UTF-8 lead forms: 0xC3 & 0xE0 is 0xC0, so 2; continuation bytes
    // (10xxxxxx) and ASCII give 1.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Every double quote is dropped, not only the enclosing ones: "a""b" becomes ab. `out` is reused
// from cell to cell.
void RemoveQuotes(std::string_view text, std::string& out)
{
    out.clear();
    for (const char c : text)
        if (c != '"')
            out.push_back(c);
}

// The quantity of a line: the whole number its text holds, otherwise 1.
std::int64_t QuantityOf(std::string_view text) { return ParseWholeNumber(text).value_or(1); }

std::string QuantityText(const lang::TTextFile& reader, std::int32_t source)
{
    // Sources from 0 up to below kNoColumn are zero-based columns while ColumnView counts from 1,
    // so source 2 reads column 3.
    if (source >= 0 && source < kNoColumn)
        return std::to_string(QuantityOf(reader.ColumnView(source + 1)));
    if (source == kQuantityZero)
        return "0";
    return "1"; // no column, the fixed "1", or an index the list cannot hold
}

// Writes the records read so far into the table under its append lock.
class BatchWriter {
public:
    BatchWriter(DbfTable& table, ImportResult& result) : table_(table), result_(result) {}
    void add(const std::string& record)
    {
        batch_ += record;
        ++lines_;
        // The size is checked after appending, so a batch can pass kBatchBytes by one record.
        if (batch_.size() >= kBatchBytes)
            flush();
    }
    void flush()
    {
        if (lines_ == 0)
            return;
        // Only a refused lock is caught; any other exception leaves the batch and its count in
        // place and goes to the caller.
        try {
            table_.appendUnderLock(batch_);
            result_.imported += lines_;
        } catch (const DbfLockError&) {
            result_.notStored += lines_; // their numbers are used up all the same
        }
        batch_.clear();
        lines_ = 0;
    }

private:
    DbfTable& table_;
    ImportResult& result_;
    std::string batch_;
    std::size_t lines_ = 0;
};

} // namespace

TextEncoding DetectTextEncoding(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as Windows-1252.
    if (fd < 0)
        return TextEncoding::Windows1252;
    std::string buffer;
    std::vector<char> chunk(1 << 16);
    bool nonAscii = false;
    bool valid = true;
    bool first = true;
    std::size_t scanned = 0;
    // Stops at the first invalid chunk, after 16 MiB, or at end of file or a read error.
    while (valid && scanned < kEncodingScanBytes) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n <= 0)
            break;
        scanned += static_cast<std::size_t>(n);
        buffer.append(chunk.data(), static_cast<std::size_t>(n));
        // The byte order mark is tested once, as soon as three bytes are buffered; a file shorter
        // than three bytes is never taken as marked.
        if (first && buffer.size() >= 3) {
            first = false;
            if (buffer.compare(0, 3, "\xEF\xBB\xBF") == 0) {
                ::close(fd);
                return TextEncoding::Utf8;
            }
        }
        // Keep a sequence cut by the end of the chunk for the next round.
        std::size_t cut = buffer.size();
        // Walks back over continuation bytes to the lead byte; if its sequence needs more bytes
        // than are present, they are held back. Buffer ending E2 82: at back 2, E2 needs 3 bytes,
        // so cut is size-2.
        for (std::size_t back = 1; back <= 3 && back <= buffer.size(); ++back) {
            const auto b = static_cast<std::uint8_t>(buffer[buffer.size() - back]);
            if ((b & 0xC0) != 0x80) {
                if (b >= 0x80 && SequenceLength(b) > back)
                    cut = buffer.size() - back;
                break;
            }
        }
        // Only the complete part is tested; held-back bytes are tested with the next chunk.
        const std::string_view complete(buffer.data(), cut);
        for (const char c : complete)
            nonAscii = nonAscii || static_cast<std::uint8_t>(c) >= 0x80;
        valid = lang::IsValidUtf8(complete);
        buffer.erase(0, cut);
    }
    ::close(fd);
    // A sequence cut by the scan limit is not a fault of the file.
    if (scanned < kEncodingScanBytes)
        valid = valid && lang::IsValidUtf8(buffer);
    // A pure ASCII file reads the same either way and is reported as Windows-1252.
    return valid && nonAscii ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string CsvFileProblem(const std::string& path)
{
    const std::string cannotOpen = "Could not open the file \"" + path + "\" for reading";
    struct stat info{};
    // stat refuses a missing file, S_ISREG a folder, device or pipe, and the trial open checks
    // that the file can be read.
    if (::stat(path.c_str(), &info) != 0)
        return cannotOpen;
    if (!S_ISREG(info.st_mode))
        return "\"" + path + "\" is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen + ": " + std::strerror(errno);
    ::close(fd);
    return {};
}

ImportResult ImportCsv(ArticleBase& base, const std::string& file, const ImportSettings& settings)
{
    ImportResult result;
    result.error = CsvFileProblem(file);
    if (!result.ok())
        return result;
    lang::TTextFile reader(settings.separator());
    reader.SetSkipByteOrderMark(true);
    reader.SetControlLinesBlank(true);
    try {
        // next starts one below fnumerosuivant and is pre-incremented, so with 42 the lines get
        // 42, 43, and so on.
        std::int64_t next = base.fnumerosuivant() - 1;
        DbfTable& table = base.tarticle();
        const ArticleLayout layout(table);
        // UTF-8 cells go through setField, others through setFieldBytes.
        const bool utf8 = DetectTextEncoding(file) == TextEncoding::Utf8;
        BatchWriter writer(table, result);
        try {
            reader.Open(file);
            for (int i = 0; i < settings.headerLineCount() && !reader.AtEnd(); ++i)
                reader.NextLine();
            const std::string blank = table.blankRecord();
            std::string record;
            std::string cell;
            while (!reader.AtEnd()) {
                // Each record starts as a copy of the blank record, so unmapped fields stay blank.
                record = blank;
                table.setField(record, layout.num, std::to_string(++next));
                for (int n = 1; n <= 15; ++n) {
                    const int column = settings.columnOfField(n);
                    // Column 0 means the field is not mapped.
                    if (column == 0)
                        continue;
                    RemoveQuotes(reader.ColumnView(column), cell);
                    const int field = layout.f[static_cast<std::size_t>(n - 1)];
                    if (utf8)
                        table.setField(record, field, cell);
                    else
                        table.setFieldBytes(record, field, cell);
                }
                table.setField(record, layout.quantite, QuantityText(reader, settings.quantitySource));
                table.setField(record, layout.topp, "O");
                writer.add(record);
                reader.NextLine();
            }
        } catch (const DbfValueError& e) {
            writer.flush();
            result.error = std::string(e.what()) + " (line " + std::to_string(reader.LinesRead()) + " of \"" + file + "\")";
            return result;
        } catch (...) {
            writer.flush(); // the records read before the error stay in the table
            throw;
        }
        // Stores the last, partial batch.
        writer.flush();
    } catch (const std::exception& e) {
        // Errors from numbering, opening or reading the file, and those rethrown above, end up as
        // the result's message.
        result.error = e.what();
    }
    return result;
}

CsvPreview PreviewCsv(const std::string& file, char separator, int headerLines)
{
    CsvPreview preview;
    preview.error = CsvFileProblem(file);
    if (!preview.error.empty())
        return preview;
    try {
        const bool utf8 = DetectTextEncoding(file) == TextEncoding::Utf8;
        lang::TTextFile reader(separator);
        reader.SetSkipByteOrderMark(true);
        reader.SetControlLinesBlank(true);
        reader.Open(file);
        for (int i = 0; i < headerLines && !reader.AtEnd(); ++i)
            reader.NextLine();
        // Preview rows are cut at kPreviewLines, 101, after the header lines.
        while (!reader.AtEnd() && preview.rows.size() < kPreviewLines) {
            auto& row = preview.rows.emplace_back();
            for (int c = 1; c <= 15; ++c) {
                const std::string_view text = reader.ColumnView(c);
                // Quotes are kept here, unlike the import; cells are turned into UTF-8 for the
                // dialog.
                row[static_cast<std::size_t>(c - 1)] =
                    utf8 ? lang::SanitizeUtf8(text) : lang::Windows1252ToUtf8(text);
            }
            reader.NextLine();
        }
    } catch (const std::exception& e) {
        preview.error = e.what();
    }
    return preview;
}

std::optional<AutomationFile> FindAutomationFile(const std::string& programFolder)
{
    const std::string folder = WithSeparator(programFolder);
    const char* names[] = {"impdataauto.csv", "impdataautoprint.csv", "impdataautoprintquit.csv"};
    // The first existing file wins, so mode 1 goes before 2 and 2 before 3.
    for (int mode = 1; mode <= 3; ++mode) {
        const std::string path = folder + names[mode - 1];
        if (FileExists(path))
            return AutomationFile{path, mode};
    }
    return std::nullopt;
}

void DeleteArticleTable(ArticleBase& base, const std::string& programFolder)
{
    // The table is closed before its files are removed; failures of std::remove, such as a missing
    // file, are ignored.
    base.pfermebase();
    const std::string folder = WithSeparator(programFolder);
    std::remove((folder + "article.dbf").c_str());
    std::remove((folder + "article.mdx").c_str());
}

AutomationImport RunAutomationImport(ArticleBase& base, const std::string& programFolder,
    const std::string& file, const ImportSettings& stored)
{
    AutomationImport run;
    run.settings = stored;
    // The stored settings are copied, marked valid and pointed at this file; this copy is the one
    // returned.
    run.settings.valid = true;
    run.settings.path = file;
    TableReplacement replacement = ReplaceArticleTable(base, programFolder, file, run.settings);
    run.result = std::move(replacement.result);
    run.table = std::move(replacement.table);
    return run;
}

} // namespace tessaly::data
