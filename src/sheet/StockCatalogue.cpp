// Loading the template folders into one catalogue, resolving aliases, searching.
#include "sheet/StockCatalogue.h"

#include "sheet/SheetGrid.h"
#include "sheet/StockSearch.h"
#include "sheet/TextCase.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tessaly::sheet {
namespace fs = std::filesystem;
namespace {

// The machine-wide folders, which TemplateFolders places ahead of the user's and the program's.
constexpr const char* SystemFolders[] = {"/usr/share/libglabels-3.0/templates",
                                         "/usr/local/share/libglabels-3.0/templates"};

bool IsTemplateFile(const fs::path& path)
{
    const std::string name = path.filename().string();
    const auto endsWith = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The suffix test is case-sensitive and looks at the file name only.
    return endsWith("-templates.xml") || endsWith(".template");
}

// The files of one folder, sorted so that every machine loads them in the same order.
std::vector<fs::path> FilesOf(const fs::path& folder, bool (*keep)(const fs::path&))
{
    std::vector<fs::path> files;
    std::error_code error;
    // Any error ends the loop, so a missing or unreadable folder gives an empty or partial list
    // instead of throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && keep(it->path()))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> ReadText(const fs::path& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // The size is checked before reading, so an oversized file is never loaded; a size that cannot
    // be obtained counts as unreadable.
    if (error || size > MaxTemplateFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file is the normal end of the read; any other stream failure discards the
    // text.
    if (!in.good() && !in.eof())
        return std::nullopt;
    return text;
}

LabelStock BuiltInStock(const LabelSize& size)
{
    LabelStock stock;
    // The name is split at its first space: "AVERY 5160" gives brand "AVERY" and part "5160". A
    // name without a space gets an empty brand, so Name() returns the part alone.
    const auto space = size.name.find(' ');
    stock.brand = space == std::string::npos ? "" : size.name.substr(0, space);
    stock.part = space == std::string::npos ? size.name : size.name.substr(space + 1);
    CopySheetLengths(size, stock, [](float v) { return double(v); });
    stock.paper = "Other";
    SheetLayout layout;
    CopySheetLengths(size, layout, [](float v) { return double(v); });
    // The counts come from SheetGrid on a layout without fixed counts, the same formulas
    // StockLayout leaves built-in stocks to.
    const SheetGrid grid(layout);
    stock.columns = grid.Columns();
    stock.rows = grid.Rows();
    stock.builtIn = true;
    return stock;
}

// Overloads let Finish's matcher run over both the stocks and the unsupported list; an unsupported
// entry is never built-in.
bool IsBuiltIn(const LabelStock& stock)
{
    return stock.builtIn;
}

bool IsBuiltIn(const UnsupportedStock&)
{
    return false;
}

std::string Number(double value)
{
    std::ostringstream out;
    // Four significant digits: 99.1 stays "99.1", and 1/3 becomes "0.3333".
    out.precision(4);
    out << value;
    return out.str();
}

} // namespace

std::vector<fs::path> TemplateFolders(const fs::path& programFolder, const fs::path& home, const fs::path& configHome)
{
    std::vector<fs::path> folders(std::begin(SystemFolders), std::end(SystemFolders));
    if (!configHome.empty())
        folders.push_back(configHome / "libglabels" / "templates");
    if (!home.empty())
        folders.push_back(home / ".glabels");
    // Folders are loaded in this order, so a later folder's stocks follow an earlier one's before
    // sorting.
    folders.push_back(programFolder / "templates");
    return folders;
}

fs::path OwnStockFolder(const fs::path& home, const fs::path& configHome)
{
    // Without XDG_CONFIG_HOME the folder falls back to ~/.config, where XDG places configuration
    // by default.
    return configHome.empty() ? home / ".config" / "libglabels" / "templates" : configHome / "libglabels" / "templates";
}

std::vector<fs::path> UserTemplateFolders(const fs::path& programFolder)
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path homePath = home ? fs::path(home) : fs::path();
    // An empty XDG_CONFIG_HOME counts as unset; with neither variable, both paths stay empty and
    // TemplateFolders skips the user folders.
    const fs::path configPath = config && *config ? fs::path(config) : homePath.empty() ? fs::path() : homePath / ".config";
    return TemplateFolders(programFolder, homePath, configPath);
}

StockCatalogue::StockCatalogue(const LabelSizeTable& builtIns)
{
    // Built-in stocks go in first, so Finish can find where the library's stocks begin.
    for (const LabelSize& size : builtIns.Entries())
        stocks_.push_back(BuiltInStock(size));
}

void StockCatalogue::Load(const std::vector<fs::path>& folders)
{
    // Paper sizes from every folder are gathered before any template is read, so a template can
    // name a paper size defined in any folder.
    for (const fs::path& folder : folders)
        if (const auto text = ReadText(folder / "paper-sizes.xml"))
            for (const PaperSize& size : ReadPaperSizes(*text))
                paperSizes_.push_back(size);
    for (const fs::path& folder : folders)
        for (const fs::path& file : FilesOf(folder, IsTemplateFile)) {
            if (const auto text = ReadText(file))
                AddFile(*text, file.string());
            else
                warnings_.push_back(file.string() + ": cannot be read");
        }
    Finish();
}

void StockCatalogue::AddFile(std::string_view text, const std::string& fileName)
{
    TemplateFile file = ReadTemplateFile(text, fileName, paperSizes_);
    // Counts every file handed in, including those that produced a warning.
    ++filesRead_;
    if (!file.warning.empty())
        warnings_.push_back(file.warning);
    std::move(file.stocks.begin(), file.stocks.end(), std::back_inserter(stocks_));
    std::move(file.aliases.begin(), file.aliases.end(), std::back_inserter(aliases_));
    std::move(file.unsupported.begin(), file.unsupported.end(), std::back_inserter(unsupported_));
}

void StockCatalogue::Finish()
{
    // An alias copies a part of its own brand; the original may come from any file.
    const auto sameStock = [](const std::string& brand, const std::string& part) {
        return [&](const auto& s) {
            return SameTextIgnoringCase(s.brand, brand) && SameTextIgnoringCase(s.part, part) && !IsBuiltIn(s);
        };
    };
    for (const StockAlias& alias : aliases_) {
        // Copies pushed earlier in this loop are searched too, so an alias of an alias resolves
        // only when its original's alias appears earlier in aliases_. The copy is taken before
        // push_back, which may reallocate.
        const auto original = std::find_if(stocks_.begin(), stocks_.end(), sameStock(alias.brand, alias.equivalentOf));
        if (original != stocks_.end()) {
            LabelStock copy = *original;
            copy.part = alias.part;
            copy.equivalentOf = alias.equivalentOf;
            copy.file = alias.file;
            stocks_.push_back(std::move(copy));   // an alias of this alias finds it too
            continue;
        }
        const auto refused = std::find_if(unsupported_.begin(), unsupported_.end(),
                                          sameStock(alias.brand, alias.equivalentOf));
        unsupported_.push_back({alias.brand, alias.part, alias.file,
                                refused != unsupported_.end() ? refused->reason
                                                              : "equivalent of unknown part \"" + alias.equivalentOf + '"'});
    }
    // Cleared so that a second Finish does not add the same aliases again.
    aliases_.clear();
    // Built-in stocks first, in table order; the library's by name.
    const auto firstLibrary = std::find_if(stocks_.begin(), stocks_.end(), [](const LabelStock& s) { return !s.builtIn; });
    // Stable, so stocks whose folded names are equal keep their load order.
    std::stable_sort(firstLibrary, stocks_.end(), [](const LabelStock& a, const LabelStock& b) {
        return FoldedText(a.Name()) < FoldedText(b.Name());
    });
}

std::vector<const LabelStock*> StockCatalogue::Search(std::string_view query) const
{
    return SearchStocks(stocks_, query);
}

const LabelStock* StockCatalogue::Find(std::string_view name) const
{
    // "AVERY 5160" is the built-in stock, "Avery 5160" the library's, whose lengths are the
    // maker's own rather than rounded to two decimals.
    const LabelStock* found = nullptr;
    for (const LabelStock& stock : stocks_) {
        if (stock.Name() == name)
            return &stock;
        // Without an exact match, the first case-insensitive match is kept, and it is replaced
        // once by a library stock if it was built-in.
        if (SameTextIgnoringCase(stock.Name(), name) && (!found || (found->builtIn && !stock.builtIn)))
            found = &stock;
    }
    return found;
}

std::string StockSummary(const LabelStock& stock)
{
    // Lengths are shown with Number's four significant digits; the count is columns times rows.
    return Number(stock.labelWidth) + " x " + Number(stock.labelHeight) + " mm, " +
           std::to_string(stock.LabelsPerSheet()) + " per sheet";
}

} // namespace tessaly::sheet
