// Fitting a template's layouts to the one regular grid the sheet model holds.
#pragma once

#include <string>
#include <vector>

namespace tessaly::sheet {

// One Layout of a template, lengths in millimetres: nx x ny labels from (x0, y0), pitch dx, dy.
struct TemplateLayout {
    int nx = 1;
    int ny = 1;
    double x0 = 0;
    double y0 = 0;
    double dx = 0;
    double dy = 0;
};

struct StockGridFit {
    int columns = 1;
    int rows = 1;
    double marginX = 0;   // left edge of the first column
    double marginY = 0;   // top edge of the first row
    double gapX = 0;
    double gapY = 0;
    std::string reason;   // empty when the layouts fit; otherwise why the stock is unsupported
};

// Labels a template may place on one sheet; beyond this the template is refused.
inline constexpr int MaxStockLabels = 10000;

// How far a label may run beyond the page's edge before the template is refused.
inline constexpr double OffPageTolerance = 1.0;

// Butting labels whose sizes were rounded up by the template's author overlap slightly: up to
// this much they are taken as the maker's sheet, with a negative gap.
inline constexpr double OverlapTolerance = 0.5;

// Several layouts are accepted only when together they place labels on one regular grid
// (two half-sheets side by side); staggered rows, overlapping labels and labels running off
// the page give a reason instead.
StockGridFit FitStockGrid(const std::vector<TemplateLayout>& layouts, double labelWidth, double labelHeight,
                          double pageWidth, double pageHeight);

} // namespace tessaly::sheet
