// The outline of a round, elliptic, disc or rounded label inside its cell, for drawing dashed
// over the design surface and the preview.
#pragma once

#include "sheet/LabelStock.h"

#include <QPainterPath>
#include <QRectF>

namespace tessaly::view {

// The outline in the coordinates of `cell` (the label's bounding box); an empty path for a
// plain rectangle, whose outline is the cell's edge already shown.
QPainterPath LabelOutlinePath(const sheet::LabelOutline& outline, const QRectF& cell);

// Draws `path` (millimetres, mapped by `mmToDevice`) as a thin dashed line that shows on any
// label: dark dashes over light gaps.
void DrawLabelOutline(QPainter& painter, const QPainterPath& path, const QTransform& mmToDevice);

} // namespace tessaly::view
