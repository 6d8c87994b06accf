// Replacing the article table by the records of a CSV file, whole or not at all.
#pragma once

#include "data/csv/CsvImport.h"

#include <memory>
#include <string>

namespace tessaly::data {

// The records are imported into a new table in a private folder beside the table, then the new
// table is renamed over "article.dbf" (and its index over "article.mdx"). Another process sees
// the old table or the new one, never a mix of two imports, and a failed run leaves the old
// table as it was.
struct TableReplacement {
    ImportResult result;                 // on error the folder's table is untouched
    std::unique_ptr<ArticleBase> table;  // on success: the new table, open read-only; it keeps
                                         // reading what this import stored even when another
                                         // import replaces the folder's table meanwhile
};

// Checks the file first (CsvFileProblem). A file that yields no record (empty, header lines only,
// no line the settings can read) fails the import. `base` is the folder's table: it is closed before the
// swap, so that it opens the new table next.
TableReplacement ReplaceArticleTable(ArticleBase& base, const std::string& programFolder, const std::string& file,
                                     const ImportSettings& settings);

} // namespace tessaly::data
