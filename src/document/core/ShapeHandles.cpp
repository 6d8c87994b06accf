// A shape's selection handles: creating the painter the document asks for, hit testing the handles
// and the lines between them, and drawing them over the page.
#include "document/core/Document.h"
#include "document/core/Shape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// Distance in pixels from `p` to the segment a–b.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    // Projects p onto a–b and clamps t to [0,1], so points past either end measure to that
    // endpoint. Example: a (0,0), b (10,0) and p (15,3) give t = 1 and a distance of about 5.83. A
    // zero-length segment measures to a.
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Relies on the resize kinds lying in one run from hcTopLeft to hcTop; the point handle counts as
// a resize too.
bool IsResizeOrPoint(int kind) { return (kind >= hcTopLeft && kind <= hcTop) || kind == hcPoint; }

}  // namespace

// The painter is created once per shape. A custom callback is tried only for hpCustomHandle, and
// the W2K3 painter is the fallback, including when the callback returns null. The handles are
// rebuilt on every call.
void TdtpShape::UpdateHandles()
{
    if (!FHandlePainter) {
        const TdtpHandlePainterType type = FDocument ? FDocument->HandlePainter() : TdtpHandlePainterType::hpW2K3Handle;
        if (type == TdtpHandlePainterType::hpCustomHandle && FDocument && FDocument->OnCreateHandlePainter)
            FHandlePainter = FDocument->OnCreateHandlePainter(FDocument, this);
        if (!FHandlePainter && type == TdtpHandlePainterType::hpStippleHandle)
            FHandlePainter = std::make_unique<TdtpHandlePainter>(this);
        if (!FHandlePainter)
            FHandlePainter = std::make_unique<TdtpW2K3HandlePainter>(this);
    }
    FHandlePainter->BuildHandles();
}

int TdtpShape::HitTestHandles(QPoint screenPoint)
{
    // Cleared first, so any miss or refusal leaves no handle index behind.
    FDrag.HandleIndex = -1;
    if (!FSelected)
        return hcNone;
    UpdateHandles();
    const TdtpHandlePainter& painter = *FHandlePainter;
    const int size = painter.GetHandleSize();
    // The screen bounds grown by the handles, so that handles outside the rectangle (the rotation
    // handle above the top edge) can be reached.
    QRect bounds = GetScreenBounds();
    for (const TdtpHandle& h : painter.Handles) {
        const QPointF c = LocalToScreen({h.X, h.Y});
        bounds |= QRect(int(std::floor(c.x())) - size, int(std::floor(c.y())) - size, 2 * size + 2, 2 * size + 2);
    }
    // A point outside the grown box fails before any handle or line is tested.
    if (!bounds.contains(screenPoint))
        return hcNone;
    // Without resizing allowed, resize and point handles report hcNone but still count as a match.
    // That ends the search, so the lines and later handles are skipped.
    const auto filtered = [this](int kind) { return !FAllowResize && IsResizeOrPoint(kind) ? int(hcNone) : kind; };
    int kind = hcNone;
    bool matched = false;
    for (int i = 0; i < int(painter.Handles.size()) && !matched; ++i) {
        const TdtpHandle& h = painter.Handles[size_t(i)];
        const QPointF c = LocalToScreen({h.X, h.Y});
        // The hit area is a square of ±size pixels around the rounded handle centre.
        matched = std::abs(screenPoint.x() - std::lround(c.x())) <= size
                  && std::abs(screenPoint.y() - std::lround(c.y())) <= size;
        if (matched) {
            kind = filtered(h.Kind);
            if (kind != hcNone)
                FDrag.HandleIndex = i;
        }
    }
    // Lines are tested only when no handle matched. They hit within 10 pixels and set no handle
    // index.
    for (size_t i = 0; !matched && i < painter.Lines.size(); ++i) {
        const TdtpDragLine& line = painter.Lines[i];
        const TdtpHandle& a = painter.Handles[size_t(line.Index1)];
        const TdtpHandle& b = painter.Handles[size_t(line.Index2)];
        matched = DistanceToSegment(QPointF(screenPoint), LocalToScreen({a.X, a.Y}), LocalToScreen({b.X, b.Y})) < 10;
        if (matched)
            kind = filtered(line.Kind);
    }
    // A rotate hit is refused when rotation is off, and the index set by the handle loop is
    // cleared with it.
    if (kind == hcRotate && !FAllowRotate) {
        FDrag.HandleIndex = -1;
        return hcNone;
    }
    return kind;
}

void TdtpShape::PaintHandles(QPainter& canvas)
{
    UpdateHandles();
    FHandlePainter->Paint(canvas);
}

void TdtpShape::PaintInsertFrame(QPainter& canvas, const QRect& screenRect, QColor color)
{
    // A one-pixel dotted outline with no fill, normalised so a rectangle dragged up or left still
    // draws.
    canvas.setPen(QPen(color, 1, Qt::DotLine));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(screenRect.normalized());
}

}  // namespace tessaly::document
