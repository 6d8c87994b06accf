// Matching typed text against label stocks.
#pragma once

#include "sheet/LabelStock.h"

#include <string_view>
#include <vector>

namespace tessaly::sheet {

// How far a typed label size may be from a stock's, in millimetres.
inline constexpr double SizeSearchTolerance = 0.5;

// See StockCatalogue::Search.
std::vector<const LabelStock*> SearchStocks(const std::vector<LabelStock>& stocks, std::string_view query);

} // namespace tessaly::sheet
