// Layouts to one grid: every label origin is collected, then the distinct columns and rows
// must be evenly spaced and every column meet every row exactly once.
#include "sheet/StockGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tessaly::sheet {
namespace {

// Template lengths come from inches and points: positions closer than this are the same.
constexpr double Tolerance = 0.01;

using Origin = std::pair<double, double>;

std::optional<std::vector<Origin>> Origins(const std::vector<TemplateLayout>& layouts, std::string& reason)
{
    std::vector<Origin> origins;
    long long total = 0;
    for (const TemplateLayout& l : layouts) {
        if (l.nx < 1 || l.ny < 1) {
            reason = "a layout without labels";
            return std::nullopt;
        }
        total += static_cast<long long>(l.nx) * l.ny;
        if (total > MaxStockLabels) {
            reason = "too many labels on one sheet";
            return std::nullopt;
        }
        for (int j = 0; j < l.ny; ++j)
            for (int i = 0; i < l.nx; ++i)
                origins.emplace_back(l.x0 + i * l.dx, l.y0 + j * l.dy);
    }
    return origins;
}

// The distinct values, ascending, near neighbours merged.
std::vector<double> Distinct(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> distinct;
    for (double v : values)
        if (distinct.empty() || v - distinct.back() > Tolerance)
            distinct.push_back(v);
    return distinct;
}

bool EvenlySpaced(const std::vector<double>& values)
{
    for (std::size_t i = 2; i < values.size(); ++i)
        if (std::abs((values[i] - values[i - 1]) - (values[1] - values[0])) > Tolerance)
            return false;
    return true;
}

// Origins on a grid of the tolerance: sorting them makes duplicates neighbours, in n log n even
// for a hostile template of ten thousand labels in one column.
bool HasDuplicates(const std::vector<Origin>& origins)
{
    std::vector<std::pair<long long, long long>> cells;
    cells.reserve(origins.size());
    for (const Origin& o : origins)
        cells.emplace_back(std::llround(o.first / Tolerance), std::llround(o.second / Tolerance));
    std::sort(cells.begin(), cells.end());
    return std::adjacent_find(cells.begin(), cells.end()) != cells.end();
}

// The pitch along one direction: the spacing of the distinct positions, or the label itself
// when there is only one.
double Pitch(const std::vector<double>& positions, double label)
{
    return positions.size() > 1 ? positions[1] - positions[0] : label;
}

std::string CheckPlacement(const StockGridFit& fit, const std::vector<double>& xs, const std::vector<double>& ys,
                           double labelWidth, double labelHeight, double pageWidth, double pageHeight)
{
    if (fit.gapX < -OverlapTolerance || fit.gapY < -OverlapTolerance)
        return "labels overlap";
    const bool offPage = xs.front() < -OffPageTolerance || ys.front() < -OffPageTolerance ||
                         xs.back() + labelWidth > pageWidth + OffPageTolerance ||
                         ys.back() + labelHeight > pageHeight + OffPageTolerance;
    return offPage ? "labels run off the page" : "";
}

} // namespace

StockGridFit FitStockGrid(const std::vector<TemplateLayout>& layouts, double labelWidth, double labelHeight,
                          double pageWidth, double pageHeight)
{
    StockGridFit fit;
    if (layouts.empty()) {
        fit.reason = "no layout";
        return fit;
    }
    const auto origins = Origins(layouts, fit.reason);
    if (!origins)
        return fit;
    if (HasDuplicates(*origins)) {
        fit.reason = "labels overlap";
        return fit;
    }
    std::vector<double> xs, ys;
    for (const Origin& o : *origins) {
        xs.push_back(o.first);
        ys.push_back(o.second);
    }
    xs = Distinct(std::move(xs));
    ys = Distinct(std::move(ys));
    // Distinct origins, as many as columns x rows: every column meets every row once.
    if (xs.size() * ys.size() != origins->size() || !EvenlySpaced(xs) || !EvenlySpaced(ys)) {
        fit.reason = "staggered layouts";
        return fit;
    }
    fit.columns = static_cast<int>(xs.size());
    fit.rows = static_cast<int>(ys.size());
    fit.marginX = xs.front();
    fit.marginY = ys.front();
    fit.gapX = fit.columns > 1 ? Pitch(xs, labelWidth) - labelWidth : 0;
    fit.gapY = fit.rows > 1 ? Pitch(ys, labelHeight) - labelHeight : 0;
    // A slight overlap stays a negative gap, so that the pitch, and the last row, stay exact.
    fit.reason = CheckPlacement(fit, xs, ys, labelWidth, labelHeight, pageWidth, pageHeight);
    return fit;
}

} // namespace tessaly::sheet
