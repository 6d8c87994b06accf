// Every label stock the program offers: the 36 built-in ones first, then the template library
// of the machine and of the user, searchable by brand, part, description or size.
#pragma once

#include "sheet/LabelSizeTable.h"
#include "sheet/LabelStock.h"
#include "sheet/TemplateReader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sheet {

// Where template files are looked for: the machine's library, the user's two folders and the
// "templates" folder of the program folder. `home` and `configHome` may be empty.
std::vector<std::filesystem::path> TemplateFolders(const std::filesystem::path& programFolder,
                                                   const std::filesystem::path& home,
                                                   const std::filesystem::path& configHome);

// The same folders for this process's user (HOME, XDG_CONFIG_HOME).
std::vector<std::filesystem::path> UserTemplateFolders(const std::filesystem::path& programFolder);

// The folder the user's own stocks are written to.
std::filesystem::path OwnStockFolder(const std::filesystem::path& home, const std::filesystem::path& configHome);

class StockCatalogue {
public:
    StockCatalogue() = default;
    explicit StockCatalogue(const LabelSizeTable& builtIns);

    // Reads every template file of the folders (missing folders are skipped). Call once.
    void Load(const std::vector<std::filesystem::path>& folders);
    // One file's text, as Load reads it; aliases resolve when Finish runs.
    void AddFile(std::string_view text, const std::string& fileName);
    void Finish();

    const std::vector<LabelStock>& Stocks() const { return stocks_; }
    const std::vector<UnsupportedStock>& Unsupported() const { return unsupported_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    int FilesRead() const { return filesRead_; }

    // Stocks matching every word of the query (brand, part, equivalent, descriptions, size);
    // "99.1 x 38.1" matches label sizes within 0.5 mm. Built-in stocks first, then exact names,
    // then names starting with the query, then the others in catalogue order.
    std::vector<const LabelStock*> Search(std::string_view query) const;

    // The stock named "BRAND PART": spelt exactly, or else with case ignored (a library stock
    // before a built-in one); nullptr when there is none.
    const LabelStock* Find(std::string_view name) const;

private:
    std::vector<PaperSize> paperSizes_ = StandardPaperSizes();
    std::vector<LabelStock> stocks_;
    std::vector<StockAlias> aliases_;
    std::vector<UnsupportedStock> unsupported_;
    std::vector<std::string> warnings_;
    int filesRead_ = 0;
};

// "99.1 x 38.1 mm, 14 per sheet": what the stock list shows beside the name.
std::string StockSummary(const LabelStock& stock);

} // namespace tessaly::sheet
