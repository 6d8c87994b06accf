#include "data/TableBackup.h"

#include "data/ArticleBase.h"
#include "data/util/RunLeftovers.h"
#include "project/BackupFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace tessaly::data {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTableName = "article.dbf";
constexpr const char* kIndexName = "article.mdx";
constexpr std::string_view kScratchPrefix = ".tessaly-restore-";

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The two table files, under their own lower-case names; every other entry is skipped.
std::optional<std::string> TableEntry(std::string_view fileName)
{
    for (const char* name : {kTableName, kIndexName})
        if (SameNameIgnoringCase(fileName, name))
            return std::string(name);
    return std::nullopt;
}

// A fresh folder inside the program folder (same file system, so the swap is a rename),
// removed with its content when the restore is over. It is named and locked as this run's, so
// the next restore removes it if this one is killed, and never while it runs.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& programFolder)
    {
        OwnedEntry entry = CreateOwnedFolder((programFolder / kScratchPrefix).string());
        if (entry.fd < 0)
            throw TableBackupError(BackupFault::NotReplaced,
                "Cannot create a temporary folder in " + programFolder.string() + ": " + entry.error);
        path_ = entry.path;
        fd_ = entry.fd;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        ::close(fd_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int fd_ = -1;
};

void ExtractTableFiles(const std::string& archive, const fs::path& into)
{
    project::TBackupFile file;
    file.RestoreMode = project::TRestoreMode::rmAll;
    file.SelectEntry = TableEntry;
    bool complete = false;
    std::string detail = "the file is missing or damaged";
    try {
        complete = file.Restore(archive, into);
        if (!complete && file.LastError() != project::NoBackupError)
            detail = project::BackupErrorText(file.LastError());
    } catch (const std::exception& e) {
        detail = e.what();
    }
    // The program folder could not take the files (full, not writable): the backup is fine.
    if (!complete && file.LastError() == project::OverwritingFailed) {
        const int reason = file.LastSystemError();
        throw TableBackupError(BackupFault::NotReplaced, "Cannot write the restored table into " + into.string() +
                                                             ": " + (reason ? std::strerror(reason) : detail));
    }
    if (!complete)
        throw TableBackupError(BackupFault::Unreadable, "Cannot read the backup " + archive + ": " + detail);
    std::error_code error;
    if (!fs::is_regular_file(into / kTableName, error))
        throw TableBackupError(BackupFault::NoTable, "The backup " + archive + " holds no article.dbf");
}

// Opens the restored table as the program will, so a file that is not an article table
// never replaces a good one. An index that does not open is dropped: it is rebuilt at opening.
void CheckRestoredTable(const fs::path& folder)
{
    const auto open = [&] {
        ArticleBase probe(folder.string());
        probe.pouvrebase();
        probe.fnumerosuivant();
        probe.pfermebase();
    };
    try {
        open();
        return;
    } catch (const std::exception&) {
    }
    std::error_code ignored;
    fs::remove(folder / kIndexName, ignored);
    try {
        open();
    } catch (const std::exception& e) {
        throw TableBackupError(BackupFault::DamagedTable,
            std::string("The table in the backup does not open: ") + e.what());
    }
}

// The table file is renamed over the current one in one step, so the table is either the old
// or the new one whatever happens; the index follows (a stale index is rebuilt at opening).
void SwapIn(ArticleBase& base, const fs::path& scratch)
{
    base.pfermebase();
    std::error_code error;
    fs::rename(scratch / kTableName, base.tablePath(), error);
    if (error) {
        throw TableBackupError(BackupFault::NotReplaced,
            "Cannot replace " + base.tablePath() + ": " + error.message());
    }
    if (fs::exists(scratch / kIndexName, error))
        fs::rename(scratch / kIndexName, base.indexPath(), error);
    else
        fs::remove(base.indexPath(), error);
    if (error)
        fs::remove(base.indexPath(), error);
}

void ReopenQuietly(ArticleBase& base)
{
    try {
        base.pouvrebase();
    } catch (...) {
    }
}

} // namespace

void SaveTableBackup(ArticleBase& base, const std::string& archive)
{
    base.pouvrebase();   // a missing table is created, so the backup always holds one
    base.pfermebase();
    project::TBackupFile file;
    file.CompressionLevel = project::TCompressionLevel::clFastest;
    // A table opened read-only may have no index: the restore rebuilds a missing one.
    std::vector<fs::path> files{fs::path(base.tablePath())};
    if (std::error_code ignored; fs::exists(base.indexPath(), ignored))
        files.emplace_back(base.indexPath());
    const bool written = file.Backup(files, archive);
    ReopenQuietly(base);
    if (!written) {
        throw TableBackupError(BackupFault::NotWritten,
            "Cannot write the backup " + archive + ": " + project::BackupErrorText(file.LastError()));
    }
}

void RestoreTableBackup(ArticleBase& base, const std::string& archive)
{
    try {
        const fs::path programFolder = fs::path(base.tablePath()).parent_path();
        RemoveStaleLeftovers(programFolder.string(), std::string(kScratchPrefix), "", true);
        const ScratchFolder scratch(programFolder);
        ExtractTableFiles(archive, scratch.path());
        CheckRestoredTable(scratch.path());
        SwapIn(base, scratch.path());
    } catch (...) {
        ReopenQuietly(base);
        throw;
    }
    base.pouvrebase();
}

} // namespace tessaly::data
