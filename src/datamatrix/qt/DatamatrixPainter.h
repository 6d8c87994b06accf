// Paints a TDatamatrix onto any QPainter: background rectangle, then one square per module.
#pragma once

class QPainter;

namespace tessaly::datamatrix {

class TDatamatrix;

// Rebuilds the symbol when `rebuild` is set, fills the background rectangle in BackColor and
// draws each module as a PixelsDot square (dark in BarColor, light in BackColor). The
// painter's pen, brush and font are left as they were. With `wholeDots`, where the painter keeps
// the symbol upright or turned by quarter turns, every module is the same whole number of device
// pixels, the nearest to its designed size: the symbol's size then differs from the designed one
// by less than a module.
void Paint(QPainter& painter, TDatamatrix& symbol, bool wholeDots = false);

}  // namespace tessaly::datamatrix
