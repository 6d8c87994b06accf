// Painting of the polygon shapes: the fill, the outline centred on the edge (or one pixel wide),
// the stippled outline and single points, the same on a bitmap and on a print device.
#include "document/shapes/PolygonShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// Device pixels per render-transform pixel along the shorter axis.
double DeviceScale(const QTransform& pixelToDevice)
{
    const double sx = std::hypot(pixelToDevice.m11(), pixelToDevice.m12());
    const double sy = std::hypot(pixelToDevice.m21(), pixelToDevice.m22());
    const double s = std::min(sx, sy);
    return s > 0 && std::isfinite(s) ? s : 1;
}

}  // namespace

QPainterPath TdtpPolygonShape::PixelPath() const
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const TdtpPointList& list : Points()) {
        if (list.size() < 2) continue;
        QPolygonF polygon;
        polygon.reserve(qsizetype(list.size()));
        for (const QPointF& p : list) polygon << LocalToPixel(p);
        path.addPolygon(polygon);
        if (FIsClosed) path.closeSubpath();
    }
    return path;
}

void TdtpPolygonShape::DrawPolygons(QPainter& canvas, double minPenPixels) const
{
    const QPainterPath path = PixelPath();
    canvas.setRenderHint(QPainter::Antialiasing);
    if (FUseFill && FFillAlpha > 0 && !path.isEmpty())
        canvas.fillPath(path, QColor::fromRgba(ColorToRgb(FFillColor, FFillAlpha)));
    const QColor outline = QColor::fromRgba(ColorToRgb(FOutlineColor));
    if (FUseOutline && !path.isEmpty()) {
        const double ppm = PixelsPerMm();
        if (FOutlineWidth != 0) {
            QPen pen(outline, std::max(std::abs(double(FOutlineWidth)) * ppm, minPenPixels));
            pen.setJoinStyle(FIsClosed ? Qt::MiterJoin : Qt::RoundJoin);
            pen.setCapStyle(FIsClosed ? Qt::FlatCap : Qt::RoundCap);
            canvas.strokePath(path, pen);
        } else if (!FUseStipple) {
            canvas.strokePath(path, QPen(outline, minPenPixels));
        }
    }
    if (FUseStipple && !path.isEmpty()) {
        // Four white and four black steps over StippleSize mm, marching with the phase.
        canvas.strokePath(path, QPen(Qt::black, minPenPixels));
        const double dash = std::max(1.0, FStippleSize * PixelsPerMm() / 2 / minPenPixels);
        QPen pen(Qt::white, minPenPixels, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({dash, dash});
        pen.setDashOffset(std::fmod(PixelsPerMm() * FStipplePhase / 10 / minPenPixels, 2 * dash));
        canvas.strokePath(path, pen);
    }
    // A list of one point is one pixel.
    const QColor dot = FUseOutline ? outline : QColor::fromRgba(ColorToRgb(FFillColor, FFillAlpha));
    for (const TdtpPointList& list : FPoints)
        if (list.size() == 1) {
            const QPointF p = LocalToPixel(list.front());
            canvas.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), minPenPixels, minPenPixels), dot);
        }
}

void TdtpPolygonShape::PaintBitmap(QImage& bitmap, const TDeviceContext&)
{
    QPainter painter(&bitmap);
    DrawPolygons(painter, 1);
}

void TdtpPolygonShape::PaintVector(QPainter& canvas, const TDeviceContext& dc)
{
    // Hairlines keep at least one device pixel and one pixel of the grid the bitmap is drawn on.
    canvas.save();
    DrawPolygons(canvas, std::max(1.0, 1.0 / DeviceScale(dc.PixelToDevice)));
    canvas.restore();
}

}  // namespace tessaly::document
