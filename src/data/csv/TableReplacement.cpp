#include "data/csv/TableReplacement.h"

#include "data/ArticleBase.h"
#include "data/util/RunLeftovers.h"
#include "data/util/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::data {
namespace {

// A folder of its own beside the table, removed with whatever is left in it. It carries the
// process id and stays locked while this run lives: the next import removes it if the run was
// killed, and never while it runs.
class StagingFolder {
public:
    explicit StagingFolder(const std::string& folder)
    {
        RemoveStaleLeftovers(folder, kStagingPrefix, "", true);
        OwnedEntry entry = CreateOwnedFolder(folder + kStagingPrefix);
        if (entry.fd < 0) {
            error_ = "Could not create a folder in \"" + folder + "\": " + entry.error;
            return;
        }
        path_ = entry.path;
        fd_ = entry.fd;
    }
    ~StagingFolder()
    {
        if (path_.empty())
            return;
        ::unlink((path_ + "/article.dbf").c_str());
        ::unlink((path_ + "/article.mdx").c_str());
        ::rmdir(path_.c_str());
        ::close(fd_);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::string& error() const { return error_; }
    std::string path() const { return path_ + "/"; }

private:
    static constexpr const char* kStagingPrefix = ".article-import-";
    std::string path_;
    int fd_ = -1;
    std::string error_;
};

// The new table keeps the access rights of the one it replaces (a table shared by several
// users stays writable for them).
void KeepMode(const std::string& from, const std::string& to)
{
    struct stat info{};
    if (::stat(from.c_str(), &info) == 0)
        ::chmod(to.c_str(), info.st_mode & 07777);
}

} // namespace

TableReplacement ReplaceArticleTable(ArticleBase& base, const std::string& programFolder, const std::string& file,
                                     const ImportSettings& settings)
{
    TableReplacement replacement;
    ImportResult& result = replacement.result;
    result.error = CsvFileProblem(file);
    if (!result.ok())
        return replacement;
    const std::string folder = WithSeparator(programFolder);
    StagingFolder staging(folder);
    if (!staging.error().empty()) {
        result.error = staging.error();
        return replacement;
    }
    {
        ArticleBase staged(staging.path());
        result = ImportCsv(staged, file, settings);
        if (result.ok() && result.notStored > 0)
            result.error = std::to_string(result.notStored) + " lines were not stored";
        // An empty table in place of the old one would be a lost table, not an import.
        if (result.ok() && result.imported == 0)
            result.error = "The file holds no record to import";
        if (!result.ok())
            return replacement;
    } // closed: the index is written
    auto table = std::make_unique<ArticleBase>(staging.path(), true);
    try {
        table->pouvrebase();   // opened before the swap: it reads this import whatever comes after
    } catch (const std::exception& error) {
        result.error = error.what();
        return replacement;
    }
    base.pfermebase();
    const std::string newTable = staging.path() + "article.dbf";
    KeepMode(base.tablePath(), newTable);
    if (std::rename(newTable.c_str(), base.tablePath().c_str()) != 0) {
        result.error = "Could not replace the table file \"" + base.tablePath() + "\": " + std::strerror(errno);
        return replacement;
    }
    // An index that does not match its table is rebuilt on opening: losing this one costs time only.
    KeepMode(base.indexPath(), staging.path() + "article.mdx");
    if (std::rename((staging.path() + "article.mdx").c_str(), base.indexPath().c_str()) != 0)
        std::remove(base.indexPath().c_str());
    replacement.table = std::move(table);
    return replacement;
}

} // namespace tessaly::data
