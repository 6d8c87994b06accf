// The template library from the command line: listing and searching stocks, printing on one.
#include "batch/StockCommand.h"

#include "batch/BatchError.h"
#include "sheet/StockCatalogue.h"
#include "sheet/StockFit.h"
#include "sheet/TextCase.h"

#include <variant>

namespace tessaly::batch {
namespace {

// The built-in stocks 5 and 6 are named by interface texts; the command speaks French names
// like the window's default language.
sheet::StockCatalogue LoadCatalogue(const std::string& folder)
{
    sheet::StockCatalogue catalogue(sheet::LabelSizeTable("Photo identitée", "Carte de visite"));
    // Templates found under the program folder are loaded into the catalogue after the built-in
    // table.
    catalogue.Load(sheet::UserTemplateFolders(folder));
    return catalogue;
}

} // namespace

// The first pass only looks for --list-stocks anywhere; the second pass reads the rest. Example:
// --list-stocks tags --folder /x gives query "tags" and folder /x. A text starting with "--" is
// never taken as the query. A --folder with no value after it, or any other argument, sets error.
std::optional<ListStocksCommand> ParseListStocksCommand(const std::vector<std::string>& arguments)
{
    std::optional<ListStocksCommand> command;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i] == "--list-stocks")
            command.emplace();
    if (!command)
        return command;
    // Parsing stops at the first error.
    for (std::size_t i = 0; i < arguments.size() && command->error.empty(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--folder" && i + 1 < arguments.size())
            command->folder = arguments[++i];
        else if (arg == "--list-stocks" && i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
            command->query = arguments[++i];
        else if (arg != "--list-stocks")
            command->error = "--list-stocks takes only --folder DIR and a search text (got " + arg + ")";
    }
    return command;
}

int RunListStocksCommand(const ListStocksCommand& command, const std::string& defaultFolder, std::ostream& out,
                         std::ostream& errors)
{
    const sheet::StockCatalogue catalogue = LoadCatalogue(command.folder.empty() ? defaultFolder : command.folder);
    for (const std::string& warning : catalogue.Warnings())
        errors << "tessaly-batch: " << warning << '\n';
    // Each stock found by the catalogue's search gives three tab-separated columns. Template
    // warnings have already gone to errors.
    for (const sheet::LabelStock* stock : catalogue.Search(command.query))
        out << stock->Name() << '\t' << sheet::StockSummary(*stock) << '\t' << stock->descriptionEn << '\n';
    return int(ExitCode::Success);
}

// When the name is not found, a matching unsupported stock gives its reason instead of the generic
// message.
sheet::SheetLayout LayoutOnStock(const std::string& name, const std::string& folder, double labelWidth,
                                 double labelHeight, bool verticalOrientation)
{
    const sheet::StockCatalogue catalogue = LoadCatalogue(folder);
    const sheet::LabelStock* stock = catalogue.Find(name);
    if (!stock) {
        for (const sheet::UnsupportedStock& u : catalogue.Unsupported())
            if (sheet::SameTextIgnoringCase(u.brand + ' ' + u.part, name))
                throw BatchError(ExitCode::Stock, "the stock \"" + name + "\" cannot be printed: " + u.reason);
        throw BatchError(ExitCode::Stock, "no stock is named \"" + name + "\" (see --list-stocks)");
    }
    // FitLabelToStock returns either a refusal text, which is thrown with ExitCode::Stock, or the
    // layout.
    auto fit = sheet::FitLabelToStock(*stock, labelWidth, labelHeight, verticalOrientation);
    if (auto* error = std::get_if<std::string>(&fit))
        throw BatchError(ExitCode::Stock, *error);
    return std::get<sheet::SheetLayout>(fit);
}

} // namespace tessaly::batch
