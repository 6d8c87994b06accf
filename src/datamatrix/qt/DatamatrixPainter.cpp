// QPainter adapter of the DataMatrix encoder.
#include "datamatrix/qt/DatamatrixPainter.h"

#include <QPainter>

#include <optional>

#include "barcode/qt/DeviceGrid.h"
#include "datamatrix/Datamatrix.h"

namespace tessaly::datamatrix {

namespace {

// $00BBGGRR to a Qt colour.
QColor ColourOf(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Fills `logical` (the painter's units) in `colour`: on whole device pixels when the painter's
// transform keeps rectangles upright, exactly as given otherwise.
class ModuleFiller {
public:
    ModuleFiller(QPainter& painter, QPointF origin)
        : painter_(painter), grid_(barcode::DeviceGrid::Of(painter, origin))
    {
        painter_.save();
        if (grid_)
            painter_.setWorldTransform(QTransform());
    }
    ~ModuleFiller() { painter_.restore(); }
    ModuleFiller(const ModuleFiller&) = delete;
    ModuleFiller& operator=(const ModuleFiller&) = delete;

    void Fill(const QRectF& logical, const QColor& colour)
    {
        if (grid_)
            painter_.fillRect(grid_->Snap(logical), colour);
        else
            painter_.fillRect(logical, colour);
    }

private:
    QPainter& painter_;
    std::optional<barcode::DeviceGrid> grid_;
};

}  // namespace

void Paint(QPainter& painter, TDatamatrix& symbol) {
    const PaintGeometry g = symbol.BeginPaint();
    const QColor bar = ColourOf(symbol.BarColor());
    const QColor back = ColourOf(symbol.BackColor());
    ModuleFiller filler(painter, QPointF(g.backgroundLeft, g.backgroundTop));
    filler.Fill(QRectF(g.backgroundLeft, g.backgroundTop, g.backgroundWidth, g.backgroundHeight), back);
    const ModuleMatrix& m = symbol.Matrix();
    const long long size = g.moduleSize;
    if (size <= 0) return;
    // One rectangle per run of modules of the same colour in a row.
    for (int y = 0; y < m.rows; ++y) {
        const int top = ClampToInt(g.firstModuleY + size * y);
        for (int x = 0; x < m.columns;) {
            const bool dark = m.dark(x, y);
            int end = x + 1;
            while (end < m.columns && m.dark(end, y) == dark) ++end;
            const int left = ClampToInt(g.firstModuleX + size * x);
            const int right = ClampToInt(g.firstModuleX + size * end);
            const int bottom = ClampToInt(top + size);
            filler.Fill(QRectF(QPointF(left, top), QPointF(right, bottom)), dark ? bar : back);
            x = end;
        }
    }
}

}  // namespace tessaly::datamatrix
