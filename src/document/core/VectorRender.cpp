// The vector walk of a shape tree, with the bitmap pipeline as the fallback for shapes that have
// no vector form (effects, transparency, mirroring, pictures).
#include "document/core/VectorRender.h"

#include <QPainter>

#include <cmath>

namespace tessaly::document {
namespace {

// Largest bitmap a fallback shape is rendered into; a bigger one gets a lower resolution.
constexpr double kMaxFallbackPixels = 64.0 * 1024 * 1024;

bool DrawsAsVector(const TdtpShape& shape)
{
    return shape.PaintsVector() && shape.MasterAlpha() == 255 && !shape.NeedsMirror();
}

// Upright and unmirrored: the shape's pixels can be laid on the device's own axes, so bars and
// module edges fall on whole device pixels exactly as in the bitmap pipeline.
bool IsUpright(const QTransform& t)
{
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
}

// Shapes lay themselves out in pixels of the grid at `gridDpm`, the print quality's resolution the
// preview shows, and the grid is scaled onto the device: sizes given in pixels (module widths,
// pixels per DataMatrix dot, the barcode text line) and the rounding of font sizes to whole pixels
// are the preview's at every printer resolution. The symbols' painters put each edge on the
// nearest device pixel.
void PaintOwnVector(TdtpShape& shape, QPainter& canvas, const QTransform& localToDevice, const TDeviceContext& dc,
                    double gridDpm)
{
    TDeviceContext own = dc;
    own.DeviceDpm = float(gridDpm);
    const double deviceToGrid = gridDpm / dc.DeviceDpm;
    TdtpTransform toPixels;
    if (IsUpright(localToDevice)) {
        toPixels = TdtpTransform::FromQTransform(localToDevice * QTransform::fromScale(deviceToGrid, deviceToGrid));
        own.PixelToDevice = QTransform::fromScale(1 / deviceToGrid, 1 / deviceToGrid);
    } else {
        toPixels.Scale(float(gridDpm), float(gridDpm));
        own.PixelToDevice = QTransform::fromScale(1.0 / gridDpm, 1.0 / gridDpm) * localToDevice;
    }
    shape.SetRenderTransform(toPixels);
    canvas.save();
    canvas.setTransform(own.PixelToDevice);
    shape.PaintVector(canvas, own);
    canvas.restore();
}

// Whether the shape or one below it paints with a canvas, giving sizes in pixels.
bool PaintsInPixels(const TdtpShape& shape)
{
    if (shape.PaintsWithCanvas())
        return true;
    for (int i = 0; i < shape.ChildCount(); ++i)
        if (PaintsInPixels(*shape.GetChild(i)))
            return true;
    return false;
}

// The shape with its children rendered by the bitmap pipeline into an image of its drawing box
// (parent millimetres) and drawn there: at the device's resolution, or at the grid's when pixel
// sizes are inside (a transparent or mirrored barcode keeps the previewed size, drawn unsmoothed).
void PaintThroughBitmap(TdtpShape& shape, QPainter& canvas, const QTransform& parentToDevice, const TDeviceContext& dc,
                        double gridDpm)
{
    const QRectF box = shape.DrawingBox();
    const bool pixels = PaintsInPixels(shape);
    double dpm = pixels ? gridDpm : dc.DeviceDpm;
    if (!(box.width() > 0) || !(box.height() > 0) || !(dpm > 0))
        return;
    if (box.width() * box.height() * dpm * dpm > kMaxFallbackPixels)
        dpm = std::sqrt(kMaxFallbackPixels / (box.width() * box.height()));
    const int width = int(std::ceil(box.width() * dpm)), height = int(std::ceil(box.height() * dpm));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(0);
    const QRectF area(box.topLeft(), QSizeF(width / dpm, height / dpm));
    TDeviceContext bitmapDc = dc;
    bitmapDc.DeviceDpm = float(dpm);
    if (pixels)
        bitmapDc.RenderDpm = float(dpm);
    bitmapDc.PixelToDevice = QTransform();
    RenderShape(shape, image, area, false, bitmapDc);
    canvas.save();
    canvas.setTransform(QTransform::fromScale(1 / dpm, 1 / dpm) * QTransform::fromTranslate(area.left(), area.top()) *
                        parentToDevice);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, !pixels);
    canvas.drawImage(QPointF(0, 0), image);
    canvas.restore();
}

void RenderTree(TdtpShape& shape, QPainter& canvas, const QTransform& localToDevice, const TDeviceContext& dc,
                double gridDpm)
{
    PaintOwnVector(shape, canvas, localToDevice, dc, gridDpm);
    for (int i = 0; i < shape.ChildCount(); ++i) {
        TdtpShape& child = *shape.GetChild(i);
        if (!child.Visible())
            continue;
        if (DrawsAsVector(child))
            RenderTree(child, canvas, child.LocalToParentTransform() * localToDevice, dc, gridDpm);
        else
            PaintThroughBitmap(child, canvas, localToDevice, dc, gridDpm);
    }
}

}  // namespace

bool RenderVector(TdtpShape& root, QPainter& canvas, const QTransform& rootToDevice, const TDeviceContext& dc,
                  float gridDpm)
{
    if (!DrawsAsVector(root) || !(dc.DeviceDpm > 0))
        return false;
    const QTransform base = canvas.worldTransform();
    RenderTree(root, canvas, rootToDevice * base, dc, gridDpm > 0 ? gridDpm : dc.DeviceDpm);
    return true;
}

}  // namespace tessaly::document
