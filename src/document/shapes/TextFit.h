// The font cell height at which a text fits its box. Each try measures the text with a font of
// that size, which costs a font load, so the height is searched for, never stepped to.
#pragma once

#include <QSize>
#include <QSizeF>

#include <functional>

namespace tessaly::document {

// Font cell heights beyond this are not drawn (the box is then far larger than any target).
inline constexpr int kMaxCellPixels = 100000;

// The text's extent in pixels with a font cell of the given height; it grows with the height.
using CellExtent = std::function<QSize(int cellPixels)>;

// The cell height at which the text fits `box`, searched from `cell`: the largest smaller height
// that does not overflow when `cell` overflows, else the first larger one that reaches an edge of
// the box (one less when it overflows there), at most kMaxCellPixels. The result is the one
// stepping a pixel at a time would give; it takes about 2 log2(kMaxCellPixels) measures at most.
int FitCellHeight(const CellExtent& extent, int cell, QSizeF box);

} // namespace tessaly::document
