// Drag geometry of a shape for the handle codes: move (1), the eight resize handles (2 to 9),
// rotation (10), a point of the outline (11) and the shape's own handles (12 and up).
#include "document/editing/DragGeometry.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessaly::document {
namespace {

// Dividing an atan2 result in radians by this gives degrees.
constexpr double kRadian = std::numbers::pi / 180.0;

// The document offset turned into the shape's local frame, through the rotation of every ancestor
// from the root down and the shape's own.
QPointF LocalOffset(const TdtpShape& shape, float dx, float dy)
{
    // Holds the shape first, then each parent up to the root. The reverse walk below applies the
    // root's rotation first and the shape's own last. For one shape with cos 0 and sin 1, (1, 0)
    // becomes (0, 1).
    std::vector<const TdtpShape*> chain;
    for (const TdtpShape* s = &shape; s; s = s->Parent())
        chain.push_back(s);
    double x = dx, y = dy;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const double c = (*it)->AngleCos(), s = (*it)->AngleSin();
        const double nx = c * x - s * y, ny = s * x + c * y;
        x = nx;
        y = ny;
    }
    return {x, y};
}

// A corner falls in one horizontal and one vertical group, a side handle in only one. A side drag
// so leaves the other scale at 1.
bool ShrinksFromLeft(int c) { return c == hcTopLeft || c == hcLeft || c == hcBottomLeft; }
bool GrowsToRight(int c) { return c == hcBottomRight || c == hcRight || c == hcTopRight; }
bool ShrinksFromTop(int c) { return c == hcTopLeft || c == hcTopRight || c == hcTop; }
bool GrowsDown(int c) { return c == hcBottomLeft || c == hcBottom || c == hcBottomRight; }

// Offset of the new top-left in the old local frame, the two scale factors and the angle change in
// degrees. The defaults mean no change.
struct DragParts {
    double ox = 0, oy = 0, sx = 1, sy = 1, a = 0;
};

void Resize(const TdtpShape& shape, int c, QPointF local, DragParts& d)
{
    // With w = 100, a left handle moved 20 gives sx = 0.8, width 80 and ox = 20, so the right edge
    // stays put. A right handle moved 20 gives sx = 1.2 and ox = 0.
    const double w = shape.DocWidth(), h = shape.DocHeight();
    if (ShrinksFromLeft(c)) d.sx = (w - local.x()) / w;
    if (GrowsToRight(c)) d.sx = (w + local.x()) / w;
    if (ShrinksFromTop(c)) d.sy = (h - local.y()) / h;
    if (GrowsDown(c)) d.sy = (h + local.y()) / h;
    if (shape.PreserveAspect()) {
        // With a kept aspect a side handle sets both scales, and the centring below splits the
        // change: h = 50 and sy = 1.2 give oy = -5.
        if (c == hcLeft || c == hcRight) d.sy = d.sx;
        if (c == hcBottom || c == hcTop) d.sx = d.sy;
    }
    // Sizes are held to at least 1 before the shape's own limits. The scales are then worked out
    // again from the allowed size, so the offsets follow it.
    float width = float(std::max(1.0, d.sx * w)), height = float(std::max(1.0, d.sy * h));
    shape.ConstrainSize(width, height);
    d.sx = width / w;
    d.sy = height / h;
    if (ShrinksFromLeft(c)) d.ox = w - width;
    if (ShrinksFromTop(c)) d.oy = h - height;
    if (c == hcLeft || c == hcRight) d.oy = (h - height) / 2;
    if (c == hcBottom || c == hcTop) d.ox = (w - width) / 2;
}

// Leaves a at 0 without a painter or a grabbed handle in range. Otherwise a is how far the grabbed
// handle, moved by the offset, turns about the centre.
void Rotate(const TdtpShape& shape, const TdtpDragInput& input, QPointF local, DragParts& d)
{
    const TdtpHandlePainter* painter = shape.HandlePainter();
    const int index = shape.Drag().HandleIndex;
    if (!painter || index < 0 || index >= int(painter->Handles.size()))
        return;
    const TdtpHandle& grabbed = painter->Handles[size_t(index)];
    const double cx = shape.DocWidth() / 2.0, cy = shape.DocHeight() / 2.0;
    const double theta1 = std::atan2(grabbed.Y - cy, grabbed.X - cx);
    const double theta2 = std::atan2(grabbed.Y + local.y() - cy, grabbed.X + local.x() - cx);
    d.a = (theta1 - theta2) / kRadian;
    const float s = input.StepAngle;
    // Snaps when a step is set and Alt is up, or with no step and Alt down (5°). DocAngle 30, a =
    // 12.4 and step 15 give round(42.4 / 15) = 3, so a = 15 and the shape ends at 45.
    if ((s > 0) != input.AltHeld) {
        const double step = s > 0 ? s : 5.0;
        d.a = step * std::round((shape.DocAngle() + d.a) / step) - shape.DocAngle();
    }
}

}  // namespace

void ResetDragPositions(TdtpShape& shape)
{
    if (TdtpHandlePainter* painter = shape.HandlePainter())
        for (TdtpHandle& h : painter->Handles) {
            h.DragX = h.X;
            h.DragY = h.Y;
        }
}

void ComputeDragGeometry(TdtpShape& shape, const TdtpDragInput& input)
{
    const QPointF local = LocalOffset(shape, input.Dx, input.Dy);
    const int c = input.Code;
    DragParts d;
    // A point drag or an unknown code keeps the identity parts, so the shape's geometry stays
    // unchanged.
    if (c == hcBody) {
        d.ox = local.x();
        d.oy = local.y();
    } else if (c >= hcTopLeft && c <= hcTop) {
        Resize(shape, c, local, d);
    } else if (c == hcRotate) {
        Rotate(shape, input, local, d);
    } else if (c > hcPoint) {
        float ox = 0, oy = 0, sx = 1, sy = 1, a = 0;
        shape.DragCustomHandle(c, float(local.x()), float(local.y()), ox, oy, sx, sy, a);
        d = DragParts{ox, oy, sx, sy, a};
    }
    // Turns the local offset back by the shape's own rotation only, the transpose of what
    // LocalOffset applies for it, to shift Left and Top.
    const double cs = shape.AngleCos(), sn = shape.AngleSin();
    const double width = d.sx * shape.DocWidth(), height = d.sy * shape.DocHeight();
    TdtpDragGeometry& g = shape.Drag();
    g.Left = float(cs * d.ox + shape.DocLeft() + sn * d.oy);
    g.Top = float(shape.DocTop() - sn * d.ox + cs * d.oy);
    g.Width = float(width);
    g.Height = float(height);
    g.Angle = float(shape.DocAngle() + d.a);

    TdtpHandlePainter* painter = shape.HandlePainter();
    if (!painter)
        return;
    // An outline point drag moves only the grabbed handle; every other handle keeps its drag
    // position.
    if (c == hcPoint) {
        const int index = shape.Drag().HandleIndex;
        if (index >= 0 && index < int(painter->Handles.size())) {
            TdtpHandle& h = painter->Handles[size_t(index)];
            h.DragX = float(h.X + local.x());
            h.DragY = float(h.Y + local.y());
        }
        return;
    }
    // Scale, then turn by −a about the new centre, then shift: the handles in the old local frame.
    QTransform t;
    t.translate(d.ox, d.oy);
    if (d.a != 0) {
        t.translate(width / 2, height / 2);
        t.rotate(-d.a);
        t.translate(-width / 2, -height / 2);
    }
    t.scale(d.sx, d.sy);
    for (TdtpHandle& h : painter->Handles) {
        const QPointF p = t.map(QPointF(h.X, h.Y));
        h.DragX = float(p.x());
        h.DragY = float(p.y());
    }
}

}  // namespace tessaly::document
