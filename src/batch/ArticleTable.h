// The article table of a batch run: the optional import and the rows a database run walks.
#pragma once

#include "data/ArticleBase.h"
#include "data/ArticleStream.h"

#include <memory>
#include <string>

namespace tessaly::batch {

// Replaces the table of `programFolder` by the records of `csvFile` with the stored import
// settings, as the automatic import does: whole or not at all. Returns the new table open
// read-only, which the run prints from even if another run replaces the folder's table
// meanwhile. Throws BatchError(ExitCode::Table) with the import's message.
std::unique_ptr<data::ArticleBase> ImportArticles(data::ArticleBase& base, const std::string& programFolder,
                                                  const std::string& csvFile);

// Opens the table and lists every record in creation order, read row by row as the run goes.
// Throws BatchError(ExitCode::Table) when the table cannot be read or holds no record (a missing
// table holds none); its messages name the table `tableName` (an imported table is read where
// the import made it, a private path).
std::unique_ptr<data::ArticleStream> ListAllArticles(data::ArticleBase& base, const std::string& tableName);

} // namespace tessaly::batch
