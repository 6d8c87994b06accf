// Printing a designed label on a library stock: the stock's sheet around the label's own size.
#pragma once

#include "sheet/LabelStock.h"
#include "sheet/SheetLayout.h"

#include <string>
#include <variant>

namespace tessaly::sheet {

// How far the label may differ from the stock's label in each direction, in millimetres.
inline constexpr double StockFitTolerance = 0.5;

// The layout, in millimetres, that prints a label designed at labelWidth x labelHeight mm
// (turned a quarter with vertical orientation) into the stock's cells with the stock's counts:
// a label up to 0.5 mm smaller or larger is centred on its cell, so the pitch stays the
// stock's. Otherwise the text of the error, naming both sizes.
std::variant<SheetLayout, std::string> FitLabelToStock(const LabelStock& stock, double labelWidth, double labelHeight,
                                                       bool verticalOrientation);

} // namespace tessaly::sheet
