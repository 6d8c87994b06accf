// TdtpLineShape: its two points, arrows, rotation, insertion from press to release and the point
// handles that move one end.
#include "document/shapes/LineShape.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/core/UndoText.h"

#include <QPainter>

#include <cmath>

namespace tessaly::document {

TESSALY_REGISTER_SHAPE_CLASS(TdtpLineShape)

// ---- arrows ----

void TdtpArrow::SetStyle(TdtpArrowStyle value)
{
    // Setting the style it already has records nothing and rebuilds nothing.
    if (value == FHead.Style) return;
    // The old style is captured as text before the assignment, so the undo record passed on
    // through ArrowChanged holds the previous value.
    const QString old = ArrowStyleName(FHead.Style);
    FHead.Style = value;
    FLine->ArrowChanged(FIndex, "Style", old);
}

void TdtpArrow::SetWidth(float value)
{
    // NaN compares unequal to everything, so without the isfinite test a NaN width would pass the
    // equality check and be stored; infinities are refused the same way.
    if (value == float(FHead.Width) || !std::isfinite(value)) return;
    const QString old = UndoFloatText(FHead.Width);
    FHead.Width = value;
    FLine->ArrowChanged(FIndex, "Width", old);
}

void TdtpArrow::SetLength(float value)
{
    // Same rule as SetWidth: an unchanged or non-finite length is ignored.
    if (value == float(FHead.Length) || !std::isfinite(value)) return;
    const QString old = UndoFloatText(FHead.Length);
    FHead.Length = value;
    FLine->ArrowChanged(FIndex, "Length", old);
}

void TdtpLineShape::ArrowChanged(int index, const char* property, const QString& oldValue)
{
    // The property name is built from the end index and the property, for example "Arrow1Width";
    // ApplyProperty splits such a name again by its "Arrow%1" prefix. The arrow heads are part of
    // the one outline, so the geometry is rebuilt.
    RecordChange(ckProperty, QStringLiteral("Arrow%1%2").arg(index).arg(QLatin1String(property)), oldValue);
    GeometryChanged();
}

// ---- line ----

TdtpLineShape::TdtpLineShape()
{
    // A line is drawn as one closed filled outline, not as a stroke: black fill, no outline pen.
    // Its points are not stored, so BuildPoints generates them from FLinePoints.
    SetFillColor(clBlack);
    SetUseOutline(false);
    SetUseFill(true);
    SetIsClosed(true);
    SetStorePoints(false);
}

void TdtpLineShape::SetLineWidth(float value)
{
    // NaN and infinities are ignored; the old width is recorded before it is replaced.
    if (value == FLineWidth || !std::isfinite(value)) return;
    RecordFloatChange(ckProperty, QStringLiteral("LineWidth"), FLineWidth);
    FLineWidth = value;
    GeometryChanged();
}

QPointF TdtpLineShape::LinePoint(int index) const
{
    // Normalised coordinates scaled by the box and moved to its corner; for example a box at (10,
    // 20) of 30 × 40 mm and uv (1, 0.5) give (40, 40).
    const QPointF uv = NormalisedPoint(index);
    return {uv.x() * DocWidth() + DocLeft(), uv.y() * DocHeight() + DocTop()};
}

void TdtpLineShape::SetNormalisedPoints(const TdtpPointList& points)
{
    // Only a pair is accepted, and an equal pair records nothing; the record text is built only
    // while recording.
    if (points.size() != 2 || points == FLinePoints) return;
    if (Recording()) RecordChange(ckProperty, QStringLiteral("Points"), PointListsText({FLinePoints}));
    FLinePoints = points;
    GeometryChanged();
}

void TdtpLineShape::SetLinePoints(QPointF p0, QPointF p1)
{
    if (!std::isfinite(p0.x()) || !std::isfinite(p0.y()) || !std::isfinite(p1.x()) || !std::isfinite(p1.y()))
        return;
    // Worked example: p0 (10, 5) and p1 (10, 25) give left 10, top 5, dx 0 and dy 20; the zero
    // width becomes 1, so p0 maps to (0, 0), p1 to (0, 1), and the box is (10, 5, 1, 20).
    const double left = std::min(p0.x(), p1.x()), top = std::min(p0.y(), p1.y());
    const double dx = std::abs(p1.x() - p0.x()), dy = std::abs(p1.y() - p0.y());
    const double width = dx > 0 ? dx : 1, height = dy > 0 ? dy : 1;
    const auto normalised = [&](QPointF p) { return QPointF((p.x() - left) / width, (p.y() - top) / height); };
    // Begin/EndUndo group the points record and the box record into one undo step; a shape without
    // a document changes both without grouping.
    if (Document()) Document()->BeginUndo();
    // Both setters call GeometryChanged, so the rebuild after SetBox sees the new points and the
    // new box together.
    SetNormalisedPoints({normalised(p0), normalised(p1)});
    SetBox(QRectF(left, top, width, height));
    if (Document()) Document()->EndUndo();
}

void TdtpLineShape::BuildPoints()
{
    // Local coordinates start at the box corner, so only the box size is applied here.
    const QPointF p0(FLinePoints[0].x() * DocWidth(), FLinePoints[0].y() * DocHeight());
    const QPointF p1(FLinePoints[1].x() * DocWidth(), FLinePoints[1].y() * DocHeight());
    TdtpPointList outline;
    // Coinciding ends give an empty outline. Each end is appended with its own head, the second
    // call with the direction reversed, so both halves go into the same single list.
    if (p0 != p1) {
        AppendArrowEnd(outline, p0, p1, FLineWidth, FArrow0.Head(), PixelsPerMm());
        AppendArrowEnd(outline, p1, p0, FLineWidth, FArrow1.Head(), PixelsPerMm());
    }
    PointLists() = {outline};
}

void TdtpLineShape::SetDocAngle(float value)
{
    // The box stays upright: the two points turn about its centre instead.
    if (value == 0 || !std::isfinite(value)) return;
    // For y growing downward, 90° gives c 0 and s 1: an end one millimetre right of the centre
    // moves to one millimetre above it.
    const double radians = value * M_PI / 180, c = std::cos(radians), s = std::sin(radians);
    const QPointF centre(DocLeft() + DocWidth() / 2.0, DocTop() + DocHeight() / 2.0);
    const auto turned = [&](QPointF p) {
        const QPointF d = p - centre;
        return centre + QPointF(c * d.x() + s * d.y(), -s * d.x() + c * d.y());
    };
    // SetLinePoints fits a new upright box around the turned ends, so the rotation lives only in
    // the points and is never stored.
    SetLinePoints(turned(LinePoint(0)), turned(LinePoint(1)));
}

void TdtpLineShape::SetBoundsRect(const QRectF& rect)
{
    // Not normalised: the line runs from the press corner to the release corner.
    SetLinePoints(rect.topLeft(), rect.bottomRight());
}

void TdtpLineShape::ApplyDragGeometry()
{
    // Only handles 0 and 1 of point kind move an end; any other handle falls through to the
    // polygon drag.
    const TdtpHandlePainter* painter = HandlePainter();
    const int index = Drag().HandleIndex;
    if (painter && index >= 0 && index < 2 && index < int(painter->Handles.size())
        && painter->Handles[size_t(index)].Kind == hcPoint) {
        const TdtpHandle& h = painter->Handles[size_t(index)];
        // An unmoved handle returns before SetLinePoints, so no undo record is made.
        if (h.DragX == h.X && h.DragY == h.Y) return;
        // Handle positions are local; the moved end is converted to parent millimetres and the
        // other end is kept through LinePoint.
        const QPointF moved = LocalToParent(QPointF(h.DragX, h.DragY));
        SetLinePoints(index == 0 ? moved : LinePoint(0), index == 1 ? moved : LinePoint(1));
        return;
    }
    TdtpPolygonShape::ApplyDragGeometry();
}

void TdtpLineShape::UpdateHandles()
{
    // The base handles are computed first and then discarded, leaving only the two end handles and
    // the line between them.
    TdtpPolygonShape::UpdateHandles();
    TdtpHandlePainter& painter = *HandlePainter();
    painter.Handles.clear();
    painter.Lines.clear();
    for (int i = 0; i < 2; ++i) {
        // Handle i sits on point i in local millimetres; ApplyDragGeometry relies on the handle
        // index being the point index.
        const float x = float(FLinePoints[size_t(i)].x() * DocWidth()), y = float(FLinePoints[size_t(i)].y() * DocHeight());
        painter.Handles.push_back(TdtpHandle{hcPoint, x, y, x, y});
    }
    // Joins handle 0 to handle 1.
    painter.Lines.push_back(TdtpDragLine{0, 1, hcBody, false, true});
}

void TdtpLineShape::PaintInsertFrame(QPainter& canvas, const QRect& screenRect, QColor color)
{
    // During insertion a dotted diagonal from the press corner to the release corner stands in for
    // the usual frame.
    canvas.setPen(QPen(color, 1, Qt::DotLine));
    canvas.drawLine(screenRect.topLeft(), screenRect.bottomRight());
}

void TdtpLineShape::ApplyProperty(const QString& name, const QString& value)
{
    // Property names match without regard to case.
    const auto is = [&name](const char* key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
    // Parsed once for every numeric property below; a value that does not parse leaves the
    // property unchanged.
    const std::optional<double> number = ParseUndoFloat(value);
    if (is("LineWidth")) { if (number) SetLineWidth(float(*number)); return; }
    if (is("Points")) {
        const TdtpPointLists lists = ParsePointListsText(value);
        // Only one list is taken; SetNormalisedPoints further requires exactly two points.
        if (lists.size() == 1) SetNormalisedPoints(lists[0]);
        return;
    }
    // For example "Arrow1Length" has prefix "Arrow1" and property "Length", which calls
    // Arrow(1).SetLength. A name with an arrow prefix returns here even when its suffix is
    // unknown.
    for (int i = 0; i < 2; ++i) {
        const QString prefix = QStringLiteral("Arrow%1").arg(i);
        if (!name.startsWith(prefix, Qt::CaseInsensitive)) continue;
        const QString property = name.mid(prefix.size());
        TdtpArrowStyle style;
        if (property.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0) {
            if (ParseArrowStyle(value, style)) Arrow(i).SetStyle(style);
        } else if (property.compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0) {
            if (number) Arrow(i).SetWidth(float(*number));
        } else if (property.compare(QLatin1String("Length"), Qt::CaseInsensitive) == 0) {
            if (number) Arrow(i).SetLength(float(*number));
        }
        return;
    }
    // Any other name goes to the polygon properties.
    TdtpPolygonShape::ApplyProperty(name, value);
}

}  // namespace tessaly::document
