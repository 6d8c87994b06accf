// Fuzzes the loading of a table backup: any bytes as a ".tyb" either replace the table by one
// that opens, or give a TableBackupError and leave every file of the program folder as it was.
#include "data/ArticleBase.h"
#include "data/TableBackup.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tessaly::data;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? Read(entry.path()) : "<dir>";
    return files;
}

struct Setup {
    fs::path folder;
    fs::path backup;
    std::map<std::string, std::string> files;   // the program folder before every input
};

const Setup& Folder()
{
    static const Setup setup = [] {
        std::string pattern = (fs::temp_directory_path() / "tessaly-fuzz-backup-XXXXXX").string();
        Setup s;
        s.folder = ::mkdtemp(pattern.data());
        s.backup = s.folder.string() + ".tyb";
        Write(s.folder / "TESSALY.PAR", "parameters");
        {
            ArticleBase base(s.folder.string());
            ArticleRecord record;
            record.num = 1;
            record.f[0] = "kept";
            base.appendArticles({record});
        }
        s.files = Snapshot(s.folder);
        return s;
    }();
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Setup& setup = Folder();
    Write(setup.backup, std::string(reinterpret_cast<const char*>(data), size));
    bool restored = false;
    {
        ArticleBase base(setup.folder.string());
        try {
            RestoreTableBackup(base, setup.backup.string());
            restored = true;
            base.fnumerosuivant();
        } catch (const TableBackupError&) {
        }
    }
    if (!restored && Snapshot(setup.folder) != setup.files)
        std::abort();   // a refused backup changed the program folder
    if (restored) {
        for (const auto& [path, bytes] : setup.files)
            if (bytes != "<dir>")
                Write(path, bytes);
    }
    return 0;
}
