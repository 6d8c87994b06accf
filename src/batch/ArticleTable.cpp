// Import and listing of the article table for a batch run.
#include "batch/ArticleTable.h"

#include "batch/BatchError.h"
#include "data/Statements.h"
#include "data/csv/CsvImport.h"
#include "data/util/Text.h"

#include <climits>
#include <exception>

namespace tessaly::batch {

std::unique_ptr<data::ArticleBase> ImportArticles(data::ArticleBase& base, const std::string& programFolder,
                                                  const std::string& csvFile)
{
    // Declared outside the try so that its table can be moved out and returned.
    data::AutomationImport import;
    try {
        import = data::RunAutomationImport(base, programFolder, csvFile, data::ReadImportSettings(programFolder));
    } catch (const std::exception& error) {
        // Any exception thrown while reading the settings or running the import becomes a Table
        // error that names the file.
        throw BatchError(ExitCode::Table, "cannot import " + csvFile + ": " + error.what());
    }
    // A failed result without an exception ends the same way, carrying the import's own message.
    if (!import.result.ok())
        throw BatchError(ExitCode::Table, "cannot import " + csvFile + ": " + import.result.error);
    return std::move(import.table);
}

std::unique_ptr<data::ArticleStream> ListAllArticles(data::ArticleBase& base, const std::string& tableName)
{
    std::unique_ptr<data::ArticleStream> rows;
    // A table that is neither open nor on disk is reported as holding no record, with the same
    // message as a zero row count.
    if (!base.isOpen() && !data::FileExists(base.tablePath()))
        throw BatchError(ExitCode::Table, "the article table " + tableName + " holds no record to print");
    try {
        base.pouvrebase();
        rows = std::make_unique<data::ArticleStream>(base, "", data::fconstruittri(0, false));
    } catch (const std::exception& error) {
        throw BatchError(ExitCode::Table, "cannot read the article table " + tableName + ": " + error.what());
    }
    // The row count is checked outside the try, so an empty table gives its own message instead of
    // a read error.
    if (rows->rowCount() == 0)
        throw BatchError(ExitCode::Table, "the article table " + tableName + " holds no record to print");
    return rows;
}

} // namespace tessaly::batch
