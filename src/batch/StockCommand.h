// tessaly-batch --list-stocks [TEXT] and the stock a print run is put on (--stock).
#pragma once

#include "sheet/SheetLayout.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaly::batch {

struct ListStocksCommand {
    std::string folder;   // empty: the program folder (as --help names it)
    std::string query;    // empty: every stock
    std::string error;
};

// No value when the arguments do not ask for --list-stocks.
std::optional<ListStocksCommand> ParseListStocksCommand(const std::vector<std::string>& arguments);

// One line per matching stock: name, label size, labels per sheet, description; then one
// line per template file that could not be read, on `errors`. Exit status 0.
int RunListStocksCommand(const ListStocksCommand& command, const std::string& defaultFolder, std::ostream& out,
                         std::ostream& errors);

// The layout, in millimetres, that prints a label of that size (as designed) on the stock named
// `name` ("BRAND PART"). Throws BatchError(ExitCode::Stock) when there is no such stock or its
// labels differ from this one by more than half a millimetre.
sheet::SheetLayout LayoutOnStock(const std::string& name, const std::string& folder, double labelWidth,
                                 double labelHeight, bool verticalOrientation);

} // namespace tessaly::batch
