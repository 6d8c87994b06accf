// The device pixel grid under a painter: symbols measure their bars and modules in the painter's
// units, which may be a scaled grid (a print quality's pixels on a finer printer) and may be
// turned by quarter turns; every edge is moved to the nearest whole device pixel, so a raster
// output carries no grey inside a symbol and a printer gets whole-pixel bars.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <optional>

class QPainter;

namespace tessaly::barcode {

// Whole device pixels counted along the painter's axes from a pixel corner: where a symbol whose
// modules are a whole number of device pixels lays them, at any quarter turn.
struct DotLattice {
    QPoint origin;           // the device pixel corner of lattice point (0, 0)
    QPoint alongX, alongY;   // one device pixel along the painter's x and y axes

    // The device pixels between lattice points (x0, y0) and (x1, y1).
    QRect Span(int x0, int y0, int x1, int y1) const;
};

class DeviceGrid {
public:
    // The grid of `painter`'s world transform, taken as exact about `reference` (the symbol's
    // origin in the painter's units). Empty when the transform turns rectangles into anything but
    // rectangles: a rotation other than quarter turns, give or take a hundredth of a degree.
    static std::optional<DeviceGrid> Of(const QPainter& painter, QPointF reference);
    static std::optional<DeviceGrid> Of(const QTransform& toDevice, QPointF reference);

    // The device pixels `logical` covers, each edge on the nearest pixel line. Rectangles sharing an
    // edge in the painter's units share it on the device too: no seam, no overlap.
    QRect Snap(const QRectF& logical) const;

    // Device pixels per painter unit along the painter's x and y axes.
    double ScaleX() const;
    double ScaleY() const;
    // The lattice whose origin is the device pixel corner nearest to `logical`.
    DotLattice LatticeAt(QPointF logical) const;

private:
    explicit DeviceGrid(const QTransform& axisAligned) : toDevice_(axisAligned) {}
    QTransform toDevice_;   // a scale, a translation and possibly a quarter turn: no shear
};

} // namespace tessaly::barcode
