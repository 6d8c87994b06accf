// Saving the article table into a backup archive (".tyb") and loading it back. Shared by the
// window and tessaly-batch, so both get the same checks.
#pragma once

#include <stdexcept>
#include <string>

namespace tessaly::data {

class ArticleBase;

// Why a backup could not be saved or loaded; the window turns it into its own text.
enum class BackupFault {
    Unreadable,    // the file is missing, not an archive, or damaged
    NoTable,       // the archive holds no article.dbf
    DamagedTable,  // the archive's article.dbf does not open as an article table
    NotReplaced,   // the restored table could not be put in place
    NotWritten,    // the backup file could not be written
};

// what() is an English message with the technical detail.
class TableBackupError : public std::runtime_error {
public:
    TableBackupError(BackupFault fault, const std::string& message) : std::runtime_error(message), fault_(fault) {}
    BackupFault fault() const { return fault_; }

private:
    BackupFault fault_;
};

// Closes the table so its files are complete, writes "article.dbf" and "article.mdx" into
// `archive` (written beside it and renamed into place, so an existing backup stays whole when
// this fails) and opens the table again. A table opened read-only is saved as it is, its index
// only when there is one. Throws TableBackupError (NotWritten).
void SaveTableBackup(ArticleBase& base, const std::string& archive);

// Replaces the table by the one held in `archive`. Only the entries named "article.dbf" and
// "article.mdx" (in any case) are read, into a temporary folder of the program folder; the
// restored table must open as an article table before it is renamed over the current one.
// On any failure the table files are left exactly as they were and TableBackupError says why.
// The table is open afterwards in both cases (when it opens at all).
void RestoreTableBackup(ArticleBase& base, const std::string& archive);

} // namespace tessaly::data
