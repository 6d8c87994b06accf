// Fuzzes the CSV import: byte 0 picks the separator, the header lines and the quantity column,
// byte 1 shifts the field columns, the rest is the file. Every file either imports (each
// stored record read back) or gives its message, and the preview reads it too.
#include "data/ArticleBase.h"
#include "data/ArticleRecord.h"
#include "data/csv/CsvImport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tessaly::data;

namespace {

// One program folder for the whole run; the table is deleted before each input.
const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-csv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    return folder;
}

ImportSettings SettingsFrom(std::uint8_t choice, std::uint8_t shift)
{
    ImportSettings settings;
    settings.separatorIndex = choice % 4;   // 3 is out of the list: "," then
    settings.headerLines = (choice >> 2) % 8;
    settings.quantitySource = (choice >> 5) * 3;   // columns, "no column", "1" and "0"
    for (std::size_t n = 0; n < settings.fieldColumn.size(); ++n)
        settings.fieldColumn[n] = static_cast<std::int32_t>((n + shift) % 17);
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string csv = Folder() + "in.csv";
    {
        FILE* file = std::fopen(csv.c_str(), "wb");
        if (!file)
            std::abort();
        std::fwrite(data + 2, 1, size - 2, file);
        std::fclose(file);
    }
    std::filesystem::remove(Folder() + "article.dbf");
    std::filesystem::remove(Folder() + "article.mdx");
    const ImportSettings settings = SettingsFrom(data[0], data[1]);

    ArticleBase base(Folder());
    const ImportResult result = ImportCsv(base, csv, settings);
    if (result.ok() && result.notStored != 0)
        std::abort();   // nobody else holds the table
    DbfTable& table = base.tarticle();
    table.refresh();
    if (table.recordCount() != result.imported)
        std::abort();
    const ArticleLayout layout(table);
    for (std::uint32_t r = 0; r < table.recordCount(); ++r)
        if (layout.decode(r).num != std::int64_t(r) + 1)
            std::abort();   // numbered from 1 in file order

    const CsvPreview preview = PreviewCsv(csv, settings.separator(), settings.headerLineCount());
    if (preview.rows.size() > kPreviewLines)
        std::abort();
    return 0;
}
