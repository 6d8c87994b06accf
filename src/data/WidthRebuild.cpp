/*
 * Rebuilds the article table with new label field widths by way of a scratch table "junk.dbf" in
 * the same folder. RebuildArticleWidths closes the table and builds the scratch table with clamped
 * widths from the current records. It copies the current files to the ".~BF/.~BT/.~DX" copies,
 * renames the scratch table over the table, drops the stale index and reopens. On failure it names
 * the step that failed, puts the kept table and index back if the rename already happened, and
 * reopens. CheckedWidthText and RebuildWidth turn a width box's text into a width.
 */
#include "data/WidthRebuild.h"

#include "data/ArticleBase.h"
#include "data/dbf/DbfField.h"
#include "data/util/Text.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tessaly::data {
namespace {

namespace fs = std::filesystem;

// The files of one table: the table file, its memo and its index.
struct TableFiles {
    fs::path table, memo, index;
};

// The memo and index names come from swapping the extension: "/p/article.dbf" gives
// "/p/article.dbt" and "/p/article.mdx"; replace_extension changes its path in place, hence the
// copies.
TableFiles FilesOf(const fs::path& table)
{
    fs::path memo = table, index = table;
    return {table, memo.replace_extension(".dbt"), index.replace_extension(".mdx")};
}

// Errors are ignored because files that do not exist are the usual case here.
void RemoveQuietly(const TableFiles& files)
{
    std::error_code ignored;
    for (const fs::path& file : {files.table, files.memo, files.index})
        fs::remove(file, ignored);
}

// Copies `from` to `to` through a temporary file and a rename, so `to` is never half written.
void CopyWhole(const fs::path& from, const fs::path& to)
{
    // The temporary name is the whole target name plus ".tmp", for example "article.~BF.tmp", in
    // the same folder, so the rename stays on one file system.
    fs::path temporary = to;
    temporary += ".tmp";
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
    fs::rename(temporary, to);
}

// The kept copies: "article.~BF", "article.~BT", "article.~DX" beside the table.
TableFiles KeptCopies(const TableFiles& files)
{
    fs::path table = files.table, memo = files.table, index = files.table;
    return {table.replace_extension(".~BF"), memo.replace_extension(".~BT"), index.replace_extension(".~DX")};
}

void KeepPreviousFiles(const TableFiles& current, const TableFiles& kept)
{
    // Each old copy is removed first (throwing on failure), so a file missing now, such as an
    // absent memo, leaves no copy from an earlier rebuild behind.
    const std::pair<fs::path, fs::path> pairs[] = {
        {current.table, kept.table}, {current.memo, kept.memo}, {current.index, kept.index}};
    for (const auto& [from, to] : pairs) {
        fs::remove(to);
        if (fs::exists(from))
            CopyWhole(from, to);
    }
}

// Only the table and its index are put back; the table copy must exist or CopyWhole throws, and
// without a kept index none is left, so it is rebuilt at opening.
void PutBack(const TableFiles& current, const TableFiles& kept)
{
    CopyWhole(kept.table, current.table);
    std::error_code ignored;
    fs::remove(current.index, ignored);
    if (fs::exists(kept.index, ignored))
        CopyWhole(kept.index, current.index);
}

void BuildScratchTable(const TableFiles& scratch, const fs::path& table, const FieldWidths& widths)
{
    // Each width is brought into range, for example 0 becomes 1 and 300 becomes 254.
    std::vector<int> clamped(widths.begin(), widths.end());
    for (int& width : clamped)
        width = std::clamp(width, 1, kMaxRebuildWidth);
    DbfTable::Create(scratch.table.string(), ArticleSchemaWithWidths(clamped));
    DbfTable(scratch.table.string()).appendFrom(table.string());
}

void Reopen(ArticleBase& base)
{
    base.pouvrebase();
    base.fnumerosuivant();   // the statement engine reads the new table too
}

} // namespace

// "12" stays "12"; "0", "-3" or "abc" give "1".
std::string CheckedWidthText(std::string_view typed)
{
    const auto width = ParseWholeNumber(typed);
    return width && *width >= 1 ? std::to_string(*width) : std::string("1");
}

// "300" gives 254 and "-5" gives 1; the minimum is taken in 64 bits before the cast, so a huge
// number cannot overflow int.
int RebuildWidth(std::string_view text)
{
    const auto width = ParseWholeNumber(text);
    if (!width || *width < 1)
        return 1;
    return static_cast<int>(std::min<std::int64_t>(*width, kMaxRebuildWidth));
}

void RebuildArticleWidths(ArticleBase& base, const FieldWidths& widths)
{
    const TableFiles current = FilesOf(base.tablePath());
    const TableFiles scratch = FilesOf(current.table.parent_path() / "junk.dbf");
    const TableFiles kept = KeptCopies(current);
    // The table is closed before its files are read, copied or replaced.
    base.pfermebase();
    // Removes scratch files left by an earlier failed run, so the new table is created fresh.
    RemoveQuietly(scratch);
    std::string step = "building the new table";
    // Tells the error path whether "article.dbf" already holds the new table; only then are the
    // kept copies put back.
    bool replaced = false;
    try {
        BuildScratchTable(scratch, current.table, widths);
        step = "keeping the previous table";
        KeepPreviousFiles(current, kept);
        step = "putting the new table in place";
        fs::rename(scratch.table, current.table);   // one step: the old or the new table
        replaced = true;
        fs::remove(current.index);                  // the scratch table has none: built at opening
        step = "opening the new table";
        Reopen(base);
        return;
    } catch (const std::exception& e) {
        // Closes whatever Reopen may have left half open before files are put back.
        base.pfermebase();
        RemoveQuietly(scratch);
        std::string message = "The table could not be rebuilt (" + step + ": " + e.what() + ")";
        // A failure while restoring is added to the first message instead of replacing it.
        try {
            if (replaced)
                PutBack(current, kept);
            Reopen(base);
        } catch (const std::exception& again) {
            message += "; the previous table could not be opened again: " + std::string(again.what());
        }
        throw WidthRebuildError(message);
    }
}

} // namespace tessaly::data
