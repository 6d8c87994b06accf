// The text fit searches its height: the same height as fitting pixel by pixel, in a bounded number
// of measures however far the font height is from the box.
#include "document/shapes/TextFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// Fitting pixel by pixel from the start height, as the shapes did before.
int SteppedFit(const CellExtent& extent, int cell, QSizeF box)
{
    const auto overflows = [&](QSize e) { return e.width() > box.width() || e.height() > box.height(); };
    QSize e = extent(cell);
    if (overflows(e)) {
        while (cell > 0 && overflows(e))
            if (--cell > 0)
                e = extent(cell);
        return cell;
    }
    while (cell < kMaxCellPixels && !overflows(e) && e.width() < box.width() && e.height() < box.height())
        e = extent(++cell);
    return overflows(e) ? cell - 1 : cell;
}

// A text's width grows about linearly with its cell height, rounded like font metrics and not
// quite proportional, as hinting and bearings make it.
CellExtent Linear(double widthPerPixel)
{
    return [=](int pixels) { return QSize(int(std::lround(widthPerPixel * pixels + std::sqrt(double(pixels)))), pixels); };
}

TEST(TextFit, SearchFindsTheSteppedHeightInFewMeasures)
{
    struct Case {
        const char* name;
        CellExtent extent;
        int start;
        QSizeF box;
    };
    const Case cases[] = {
        {"already fitting exactly", Linear(4.0), 50, {200 + 7, 50}},
        {"a little too large", Linear(4.0), 54, {200, 50}},
        {"a little too small", Linear(4.0), 46, {200, 50}},
        {"wide text, tall box", Linear(12.5), 300, {1000, 900}},
        {"font of 100000 mm at 600 dpi in a label", Linear(6.3), kMaxCellPixels, {1300, 700}},
        {"huge box, small font", Linear(3.1), 20, {1e7, 1e7}},
        {"box narrower than one pixel of font", Linear(5.0), 40, {3, 50}},
        // Near the box at the start, so no jump, yet thousands of pixels from the answer: the
        // measures of a face are not proportional over so wide a range.
        {"extent out of proportion at huge sizes",
         [](int pixels) { return QSize(4 * pixels + (pixels >= 50000 ? 50000 : 0), pixels); }, kMaxCellPixels,
         {420000, 2e5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int measures = 0;
        const auto counted = [&](int pixels) {
            ++measures;
            return c.extent(pixels);
        };
        const int searched = FitCellHeight(counted, c.start, c.box);
        EXPECT_EQ(searched, SteppedFit(c.extent, std::min(c.start, kMaxCellPixels), c.box));
        EXPECT_LE(measures, 40);
    }
}

} // namespace
} // namespace tessaly::document
