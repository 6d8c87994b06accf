// QPainter adapter of the DataMatrix encoder.
#include "datamatrix/qt/DatamatrixPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "barcode/qt/SymbolFiller.h"
#include "datamatrix/Datamatrix.h"

namespace tessaly::datamatrix {

namespace {

// $00BBGGRR to a Qt colour.
QColor ColourOf(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Each module N x N device pixels, N the nearest whole number to the designed module size (at
// least 1), from the device pixel corner nearest to the first module; the margins scaled once.
void PaintWholeDots(barcode::SymbolFiller& filler, const PaintGeometry& g, const ModuleMatrix& m, const QColor& bar,
                    const QColor& back) {
    const barcode::DeviceGrid& grid = *filler.Grid();
    const double sx = grid.ScaleX(), sy = grid.ScaleY();
    const int nx = std::max(1, int(std::lround(g.moduleSize * sx)));
    const int ny = std::max(1, int(std::lround(g.moduleSize * sy)));
    const barcode::DotLattice lattice = grid.LatticeAt(QPointF(g.firstModuleX, g.firstModuleY));
    const auto margin = [](double logical, double scale) { return std::max(0, int(std::lround(logical * scale))); };
    const double symbolRight = double(g.firstModuleX) + double(g.moduleSize) * m.columns;
    const double symbolBottom = double(g.firstModuleY) + double(g.moduleSize) * m.rows;
    const int left = margin(double(g.firstModuleX) - g.backgroundLeft, sx);
    const int top = margin(double(g.firstModuleY) - g.backgroundTop, sy);
    const int right = margin(double(g.backgroundLeft) + g.backgroundWidth - symbolRight, sx);
    const int bottom = margin(double(g.backgroundTop) + g.backgroundHeight - symbolBottom, sy);
    filler.FillDevice(lattice.Span(-left, -top, m.columns * nx + right, m.rows * ny + bottom), back);
    for (int y = 0; y < m.rows; ++y) {
        for (int x = 0; x < m.columns;) {
            const bool dark = m.dark(x, y);
            int end = x + 1;
            while (end < m.columns && m.dark(end, y) == dark) ++end;
            filler.AddDevice(lattice.Span(x * nx, y * ny, end * nx, (y + 1) * ny), dark ? bar : back);
            x = end;
        }
        filler.Flush();
    }
}

}  // namespace

void Paint(QPainter& painter, TDatamatrix& symbol, bool wholeDots) {
    const PaintGeometry g = symbol.BeginPaint();
    const QColor bar = ColourOf(symbol.BarColor());
    const QColor back = ColourOf(symbol.BackColor());
    barcode::SymbolFiller filler(painter, QPointF(g.backgroundLeft, g.backgroundTop));
    const ModuleMatrix& m = symbol.Matrix();
    // Symbols beyond any sheet (millions of device pixels) keep the plain path and its clamping.
    const bool fits = filler.Grid() && g.moduleSize > 0 && m.rows > 0 &&
                      double(g.moduleSize) * std::max(m.rows, m.columns) *
                              std::max(filler.Grid()->ScaleX(), filler.Grid()->ScaleY()) < 1e7;
    if (wholeDots && fits) {
        PaintWholeDots(filler, g, m, bar, back);
        return;
    }
    filler.Fill(QRectF(g.backgroundLeft, g.backgroundTop, g.backgroundWidth, g.backgroundHeight), back);
    const long long size = g.moduleSize;
    if (size <= 0) return;
    // One rectangle per run of modules of the same colour in a row; the rows go out one after the
    // other, as a printer may let a row's fill cover the first pixel line of the next row.
    for (int y = 0; y < m.rows; ++y) {
        const int top = ClampToInt(g.firstModuleY + size * y);
        for (int x = 0; x < m.columns;) {
            const bool dark = m.dark(x, y);
            int end = x + 1;
            while (end < m.columns && m.dark(end, y) == dark) ++end;
            const int left = ClampToInt(g.firstModuleX + size * x);
            const int right = ClampToInt(g.firstModuleX + size * end);
            const int bottom = ClampToInt(top + size);
            filler.Add(QRectF(QPointF(left, top), QPointF(right, bottom)), dark ? bar : back);
            x = end;
        }
        filler.Flush();
    }
}

}  // namespace tessaly::datamatrix
