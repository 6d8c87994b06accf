// Point generation of the polygon shapes.
#include "document/shapes/PolygonPoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::document {
namespace {

// More points than any screen or printer needs; keeps a damaged size from exhausting memory.
constexpr int kMaxArcSegments = 4096;

int ArcSegments(double sizePx)
{
    // The quarter arc's length in pixels. For example sizePx 10 gives a ≈ 15.7 and ceil(3.14) = 4
    // segments; sizePx 1000 gives a ≈ 1571 and 158 segments.
    const double a = sizePx * std::numbers::pi / 2;
    if (!(a > 0.5)) return 1;  // NaN included
    if (a < 3) return 2;
    if (a < 7) return 3;
    if (a < 100) return int(std::ceil(a / 5));
    // Large arcs get one segment per 10 pixels, capped at kMaxArcSegments.
    return int(std::min<double>(std::ceil(a / 10), kMaxArcSegments));
}

// Appends `p` unless it repeats the last point.
void Append(TdtpPointList& list, QPointF p)
{
    if (list.empty() || list.back() != p)
        list.push_back(p);
}

}  // namespace

TdtpPointList QuarterArcPoints(double sizePx)
{
    const int n = ArcSegments(sizePx);
    TdtpPointList points;
    points.reserve(size_t(n) + 1);
    // The two ends are placed exactly rather than through cos and sin, so neighbouring quarters
    // meet on the same point; n segments give n + 1 points.
    points.emplace_back(1, 0);
    for (int i = 1; i < n; ++i) {
        const double theta = double(i) / n * std::numbers::pi / 2;
        points.emplace_back(std::cos(theta), std::sin(theta));
    }
    points.emplace_back(0, 1);
    return points;
}

TdtpPointList RectanglePoints(double width, double height)
{
    return {{0, 0}, {width, 0}, {width, height}, {0, height}};
}

TdtpPointList EllipsePoints(double width, double height, double pixelsPerMm)
{
    const double rx = width / 2, ry = height / 2;
    // Worked example: width 20 mm at 4 px/mm passes about 502.7, which ArcSegments turns into a ≈
    // 789.6 and 79 segments per quarter.
    const TdtpPointList arc = QuarterArcPoints(std::max(width, height) * 2 * std::numbers::pi * pixelsPerMm);
    // Each quarter leaves out its last point, because the next quarter starts there; this gives 4n
    // points with no repeats.
    const size_t n = arc.size() - 1;
    TdtpPointList points;
    points.reserve(4 * n);
    // The quarters run right to bottom, bottom to left (the arc reversed and mirrored in x), left
    // to top, and top back to the right.
    for (size_t i = 0; i < n; ++i) points.emplace_back(rx + rx * arc[i].x(), ry + ry * arc[i].y());
    for (size_t i = 0; i < n; ++i) points.emplace_back(rx - rx * arc[n - i].x(), ry + ry * arc[n - i].y());
    for (size_t i = 0; i < n; ++i) points.emplace_back(rx - rx * arc[i].x(), ry - ry * arc[i].y());
    for (size_t i = 0; i < n; ++i) points.emplace_back(rx + rx * arc[n - i].x(), ry - ry * arc[n - i].y());
    return points;
}

TdtpPointList RoundRectPoints(double width, double height, double rx, double ry, double pixelsPerMm)
{
    // Negative radii become 0. Then the arc has 2 points that both fall on the corner, Append
    // keeps one of them, and the result is the 4 corners.
    rx = std::max(0.0, rx);
    ry = std::max(0.0, ry);
    const TdtpPointList arc = QuarterArcPoints(std::max(rx, ry) * pixelsPerMm);
    const size_t n = arc.size() - 1;
    TdtpPointList points;
    points.reserve(4 * (n + 1));
    const QPointF br(width - rx, height - ry), bl(rx, height - ry), tl(rx, ry), tr(width - rx, ry);
    // Each corner adds its whole arc, both ends included; the straight sides are the joins between
    // consecutive corners.
    for (size_t i = 0; i <= n; ++i) Append(points, br + QPointF(rx * arc[i].x(), ry * arc[i].y()));
    for (size_t i = 0; i <= n; ++i) Append(points, bl + QPointF(-rx * arc[n - i].x(), ry * arc[n - i].y()));
    for (size_t i = 0; i <= n; ++i) Append(points, tl + QPointF(-rx * arc[i].x(), -ry * arc[i].y()));
    for (size_t i = 0; i <= n; ++i) Append(points, tr + QPointF(rx * arc[n - i].x(), -ry * arc[n - i].y()));
    // When ry is half the height, the first point (width, height - ry) equals the last point
    // (width, ry), and the last one is dropped.
    if (points.size() > 1 && points.front() == points.back())
        points.pop_back();
    return points;
}

TdtpPointBounds PointBounds(const TdtpPointLists& lists)
{
    TdtpPointBounds b;
    for (const TdtpPointList& list : lists)
        for (const QPointF& p : list) {
            // The first point found sets all four bounds; lists with no points leave Empty true
            // and the rectangle at zero.
            if (b.Empty) {
                b = {p.x(), p.y(), p.x(), p.y(), false};
                continue;
            }
            b.Left = std::min(b.Left, p.x());
            b.Top = std::min(b.Top, p.y());
            b.Right = std::max(b.Right, p.x());
            b.Bottom = std::max(b.Bottom, p.y());
        }
    return b;
}

}  // namespace tessaly::document
