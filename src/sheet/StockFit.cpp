// The stock's grid with the label's own size: margins and gaps take up the difference.
#include "sheet/StockFit.h"

#include <cmath>
#include <sstream>

namespace tessaly::sheet {
namespace {

std::string Size(double width, double height)
{
    std::ostringstream out;
    out.precision(5);
    out << width << " x " << height << " mm";
    return out.str();
}

} // namespace

std::variant<SheetLayout, std::string> FitLabelToStock(const LabelStock& stock, double labelWidth, double labelHeight,
                                                       bool verticalOrientation)
{
    // What the label covers on the sheet.
    const double across = verticalOrientation ? labelHeight : labelWidth;
    const double down = verticalOrientation ? labelWidth : labelHeight;
    const double dx = stock.labelWidth - across;
    const double dy = stock.labelHeight - down;
    if (!(std::abs(dx) <= StockFitTolerance && std::abs(dy) <= StockFitTolerance))
        return "the label is " + Size(across, down) + " on the sheet, but the stock " + stock.Name() + " takes " +
               Size(stock.labelWidth, stock.labelHeight) + " labels";
    SheetLayout layout = StockLayout(stock);
    layout.labelWidth = labelWidth;
    layout.labelHeight = labelHeight;
    layout.verticalOrientation = verticalOrientation;
    layout.fixedColumns = stock.columns;
    layout.fixedRows = stock.rows;
    layout.outerMarginX = stock.outerMarginX + dx / 2;
    layout.gapX = stock.gapX + dx;
    layout.gapY = stock.gapY + dy;
    // Turned labels are placed from the bottom edge up: the margin is the one below the last row.
    const double bottom = stock.pageHeight - stock.outerMarginY - stock.rows * stock.labelHeight -
                          (stock.rows - 1) * stock.gapY;
    layout.outerMarginY = (verticalOrientation ? bottom : stock.outerMarginY) + dy / 2;
    return layout;
}

} // namespace tessaly::sheet
