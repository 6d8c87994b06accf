// Outlines of the label shapes the template library describes.
#include "view/LabelOutlinePath.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace tessaly::view {

QPainterPath LabelOutlinePath(const sheet::LabelOutline& outline, const QRectF& cell)
{
    QPainterPath path;
    switch (outline.shape) {
    case sheet::LabelShape::Rectangle:
        // A square-cornered rectangle leaves the path empty, and DrawLabelOutline then draws
        // nothing. The radius is capped at half of each side: radius 5 on a 6x20 cell gives 3.
        if (outline.cornerRadius > 0) {
            const double r = std::min({outline.cornerRadius, cell.width() / 2, cell.height() / 2});
            path.addRoundedRect(cell, r, r);
        }
        break;
    case sheet::LabelShape::Round:
    case sheet::LabelShape::Ellipse:
        // Both shapes fill the cell, so the result is a circle only when the cell is square.
        path.addEllipse(cell);
        break;
    case sheet::LabelShape::Disc: {
        // A disc centred on its cell, clipped to the cell for card-sized discs, with its hole.
        const double r = outline.cornerRadius > 0 ? outline.cornerRadius : std::min(cell.width(), cell.height()) / 2;
        QPainterPath disc;
        disc.addEllipse(cell.center(), r, r);
        QPainterPath box;
        box.addRect(cell);
        path = disc.intersected(box);
        if (outline.holeRadius > 0)
            path.addEllipse(cell.center(), outline.holeRadius, outline.holeRadius);
        break;
    }
    }
    return path;
}

void DrawLabelOutline(QPainter& painter, const QPainterPath& path, const QTransform& mmToDevice)
{
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath device = mmToDevice.map(path);
    QPen light(Qt::white, 1);
    light.setCosmetic(true);
    painter.setPen(light);
    // The white line under the blue dashes shows through the dash gaps instead of the page.
    painter.drawPath(device);
    QPen dashes(QColor(0, 120, 215), 1, Qt::DashLine);
    dashes.setCosmetic(true);
    painter.setPen(dashes);
    painter.drawPath(device);
    painter.restore();
}

} // namespace tessaly::view
