// Point generation of the polygon shapes: quarter arcs whose point count follows the size in
// pixels, rectangles, ellipses and rounded rectangles in local millimetres.
#pragma once

#include <QPointF>

#include <vector>

namespace tessaly::document {

using TdtpPointList = std::vector<QPointF>;
using TdtpPointLists = std::vector<TdtpPointList>;

// The unit quarter arc from (1, 0) to (0, 1), both included; an arc `sizePx` pixels in radius
// gets about one segment per 5 to 10 pixels of its length.
TdtpPointList QuarterArcPoints(double sizePx);

TdtpPointList RectanglePoints(double width, double height);
// 4n points around the centre, starting at the right extreme and running down (y grows downward).
TdtpPointList EllipsePoints(double width, double height, double pixelsPerMm);
// Corner radii rx, ry (already limited to half the size), four arcs joined by the straight sides.
TdtpPointList RoundRectPoints(double width, double height, double rx, double ry, double pixelsPerMm);

// Bounds of every point (a zero rectangle when there is none).
struct TdtpPointBounds {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty = true;
};
TdtpPointBounds PointBounds(const TdtpPointLists& lists);

}  // namespace tessaly::document
