// Fitting a text's font height by search: a jump along the near-linear growth of the extent,
// then doubling and bisection, since a label text may ask for a font a hundred metres high.
#include "document/shapes/TextFit.h"

#include <algorithm>

namespace tessaly::document {

int FitCellHeight(const CellExtent& extent, int cell, QSizeF box)
{
    const auto overflows = [&](QSize e) { return e.width() > box.width() || e.height() > box.height(); };
    const auto reaches = [&](QSize e) { return e.width() >= box.width() || e.height() >= box.height(); };
    cell = std::clamp(cell, 0, kMaxCellPixels);
    if (cell <= 0)
        return 0;
    QSize e = extent(cell);
    // Jump close to the answer first: extents grow about linearly with the cell height.
    const double ratio = std::min(box.width() / std::max(1, e.width()), box.height() / std::max(1, e.height()));
    if (ratio < 0.9 || ratio > 1.1) {
        cell = int(std::clamp(cell * ratio, 0.0, double(kMaxCellPixels)));
        if (cell <= 0)
            return 0;
        e = extent(cell);
    }
    if (overflows(e)) {
        // The largest smaller height that does not overflow (0 when none does).
        int fits = 0, over = cell;
        while (over - fits > 1) {
            const int middle = fits + (over - fits) / 2;
            (overflows(extent(middle)) ? over : fits) = middle;
        }
        return fits;
    }
    if (reaches(e))
        return cell;
    // The first larger height that reaches an edge: doubled until one does, then bisected.
    int below = cell, at = cell;
    do {
        below = at;
        at = std::min(kMaxCellPixels, at * 2);
        e = extent(at);
    } while (at < kMaxCellPixels && !reaches(e));
    if (!reaches(e))
        return at;   // the cap: the box is larger than any text drawn
    while (at - below > 1) {
        const int middle = below + (at - below) / 2;
        const QSize m = extent(middle);
        if (reaches(m)) {
            at = middle;
            e = m;
        } else {
            below = middle;
        }
    }
    return overflows(e) ? at - 1 : at;
}

} // namespace tessaly::document
