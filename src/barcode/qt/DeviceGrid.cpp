// Snapping symbol rectangles to whole device pixels.
#include "barcode/qt/DeviceGrid.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::barcode {

namespace {

// tan(0.011 degrees): the tiny rotations the output modes give code shapes (0.001 degrees) are
// snapped away; over a 1,500-pixel symbol they move an edge by less than a third of a pixel.
constexpr double kMaxSkew = 1.92e-4;

double SignedLength(double main, double other)
{
    return std::copysign(std::hypot(main, other), main);
}

int PixelLine(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace

std::optional<DeviceGrid> DeviceGrid::Of(const QPainter& painter, QPointF reference)
{
    return Of(painter.worldTransform(), reference);
}

std::optional<DeviceGrid> DeviceGrid::Of(const QTransform& t, QPointF reference)
{
    if (t.type() == QTransform::TxProject)
        return std::nullopt;
    // x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    QTransform aligned;
    if (std::abs(b) <= kMaxSkew * std::abs(a) && std::abs(c) <= kMaxSkew * std::abs(d) && a != 0 && d != 0)
        aligned = QTransform(SignedLength(a, b), 0, 0, SignedLength(d, c), 0, 0);
    else if (std::abs(a) <= kMaxSkew * std::abs(b) && std::abs(d) <= kMaxSkew * std::abs(c) && b != 0 && c != 0)
        aligned = QTransform(0, SignedLength(b, a), SignedLength(c, d), 0, 0, 0);
    else
        return std::nullopt;
    if (!std::isfinite(aligned.m11() + aligned.m12() + aligned.m21() + aligned.m22()))
        return std::nullopt;
    // Exact at the reference point, so the symbol does not drift from where the shape sits.
    const QPointF shift = t.map(reference) - aligned.map(reference);
    aligned = aligned * QTransform::fromTranslate(shift.x(), shift.y());
    return DeviceGrid(aligned);
}

QRect DeviceGrid::Snap(const QRectF& logical) const
{
    const QRectF mapped = toDevice_.mapRect(logical);
    const int left = PixelLine(mapped.left()), right = PixelLine(mapped.right());
    const int top = PixelLine(mapped.top()), bottom = PixelLine(mapped.bottom());
    return QRect(left, top, right - left, bottom - top);
}

double DeviceGrid::ScaleX() const
{
    return std::hypot(toDevice_.m11(), toDevice_.m12());
}

double DeviceGrid::ScaleY() const
{
    return std::hypot(toDevice_.m21(), toDevice_.m22());
}

namespace {

// The unit step along the device axis an axis-aligned painter axis runs on.
QPoint UnitStep(double dx, double dy)
{
    return std::abs(dx) >= std::abs(dy) ? QPoint(dx < 0 ? -1 : 1, 0) : QPoint(0, dy < 0 ? -1 : 1);
}

} // namespace

DotLattice DeviceGrid::LatticeAt(QPointF logical) const
{
    const QPointF mapped = toDevice_.map(logical);
    return {QPoint(PixelLine(mapped.x()), PixelLine(mapped.y())), UnitStep(toDevice_.m11(), toDevice_.m12()),
            UnitStep(toDevice_.m21(), toDevice_.m22())};
}

QRect DotLattice::Span(int x0, int y0, int x1, int y1) const
{
    const QPoint a = origin + alongX * x0 + alongY * y0;
    const QPoint b = origin + alongX * x1 + alongY * y1;
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

} // namespace tessaly::barcode
