#include "data/TableBackup.h"

#include "data/ArticleBase.h"
#include "project/BackupFile.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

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
// removed with its content when the restore is over.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& programFolder)
    {
        std::string pattern = (programFolder / (std::string(kScratchPrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw TableBackupError(BackupFault::NotReplaced,
                "Cannot create a temporary folder in " + programFolder.string());
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Scratch folders of restores that were killed: older than an hour, so a restore running in
// another process meanwhile keeps its own.
void RemoveStaleScratchFolders(const fs::path& programFolder)
{
    std::error_code error;
    const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (fs::directory_iterator it(programFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.rfind(kScratchPrefix, 0) == 0 && it->is_directory(ignored) && it->last_write_time(ignored) < limit)
            fs::remove_all(it->path(), ignored);
    }
}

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
    const bool written = file.Backup({fs::path(base.tablePath()), fs::path(base.indexPath())}, archive);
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
        RemoveStaleScratchFolders(programFolder);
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
