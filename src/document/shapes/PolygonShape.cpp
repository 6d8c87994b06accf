// TdtpPolygonShape: properties with their undo records, the point lists, resizing, curbs and the
// outline region used for hit testing.
#include "document/shapes/PolygonShape.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/core/UndoText.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessaly::document {

TESSALY_REGISTER_SHAPE_CLASS(TdtpPolygonShape)

TdtpPolygonShape::TdtpPolygonShape()
{
    // The default box is 40 × 30 mm; the curbs are half the outline width, and never less than
    // 0.1.
    SetBounds(0, 0, 40, 30);
    SetCurbs(std::max(FOutlineWidth / 2, 0.1f));
}

// ---- properties ----

void TdtpPolygonShape::GeometryChanged()
{
    // The points are only marked stale here; Points() regenerates them when they are next read.
    FPolygonsStale = true;
    // The screen is invalidated both before and after Rebuild, so both the area covered before the
    // change and the area after it are marked for repainting.
    InvalidateScreen();
    InvalidateCache();
    Rebuild();
    InvalidateScreen();
    Changed();
}

void TdtpPolygonShape::SetIsClosed(bool value)
{
    if (value == FIsClosed) return;
    // The old value is recorded before the assignment; the property setters below follow the same
    // order.
    RecordBoolChange(ckProperty, QStringLiteral("IsClosed"), FIsClosed);
    FIsClosed = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetOutlineWidth(float value)
{
    if (value == FOutlineWidth || !std::isfinite(value)) return;
    RecordFloatChange(ckProperty, QStringLiteral("OutlineWidth"), FOutlineWidth);
    FOutlineWidth = value;
    // The curbs follow the outline width: 3 mm gives 1.5, while 0 or a negative width gives 0.1.
    SetCurbs(std::max(value / 2, 0.1f));
    GeometryChanged();
}

void TdtpPolygonShape::SetFillAlpha(int value)
{
    // Clamping comes before the comparison, so 300 counts as 255 and causes no change or record.
    value = std::clamp(value, 0, 255);
    if (value == FFillAlpha) return;
    RecordIntChange(ckProperty, QStringLiteral("FillAlpha"), FFillAlpha);
    FFillAlpha = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetFillColor(TColor value)
{
    if (value == FFillColor) return;
    RecordIntChange(ckProperty, QStringLiteral("FillColor"), FFillColor);
    FFillColor = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetOutlineColor(TColor value)
{
    if (value == FOutlineColor) return;
    RecordIntChange(ckProperty, QStringLiteral("OutlineColor"), FOutlineColor);
    FOutlineColor = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetUseFill(bool value)
{
    if (value == FUseFill) return;
    RecordBoolChange(ckProperty, QStringLiteral("UseFill"), FUseFill);
    FUseFill = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetUseOutline(bool value)
{
    if (value == FUseOutline) return;
    RecordBoolChange(ckProperty, QStringLiteral("UseOutline"), FUseOutline);
    FUseOutline = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetUseStipple(bool value)
{
    // The stipple setters change the shape without any undo record.
    if (value == FUseStipple) return;
    FUseStipple = value;
    GeometryChanged();
}

void TdtpPolygonShape::SetStippleSize(float value)
{
    // Zero, negative and NaN sizes are refused.
    if (value == FStippleSize || !(value > 0) || !std::isfinite(value)) return;
    FStippleSize = value;
    GeometryChanged();
}

void TdtpPolygonShape::ApplyProperty(const QString& name, const QString& value)
{
    const auto is = [&name](const char* key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
    const std::optional<long long> integer = ParseUndoInt(value);
    // The value is clamped while it is still a long long, so a large number cannot wrap when cast
    // to int.
    if (is("FillAlpha")) { if (integer) SetFillAlpha(int(std::clamp<long long>(*integer, 0, 255))); }
    else if (is("FillColor")) { if (integer) SetFillColor(TColor(*integer)); }
    else if (is("OutlineColor")) { if (integer) SetOutlineColor(TColor(*integer)); }
    else if (is("OutlineWidth")) { if (const auto v = ParseUndoFloat(value)) SetOutlineWidth(float(*v)); }
    else if (is("IsClosed")) SetIsClosed(ParseUndoBool(value));
    else if (is("UseFill")) SetUseFill(ParseUndoBool(value));
    else if (is("UseOutline")) SetUseOutline(ParseUndoBool(value));
    else if (is("Points")) SetPoints(ParsePointListsText(value));
    else if (is("Box")) {
        const TdtpPointLists box = ParsePointListsText(value);
        // The text is one list of two points: the origin, then the width and height as the second
        // point, the form RecordBox writes.
        if (box.size() == 1 && box[0].size() == 2)
            SetBox(QRectF(box[0][0], QSizeF(box[0][1].x(), box[0][1].y())));
    }
    else TdtpEffectShape::ApplyProperty(name, value);
}

// ---- points ----

double TdtpPolygonShape::PixelsPerMm() const
{
    const TdtpTransform& t = RenderTransform();
    // The length of the transform's first column is the pixels per local millimetre along x,
    // rotation included. A zero or non-finite scale falls back to the document's screen density.
    const double scale = std::hypot(t.a, t.b);
    return scale > 0 && std::isfinite(scale) ? scale : DocumentScreenDpm();
}

void TdtpPolygonShape::EnsurePoints() const
{
    // Stored points are never regenerated; the stale flag is cleared in both cases. The const_cast
    // lets the const Points() build generated points when they are first needed.
    if (!FStorePoints && FPolygonsStale)
        const_cast<TdtpPolygonShape*>(this)->BuildPoints();
    FPolygonsStale = false;
}

const TdtpPointLists& TdtpPolygonShape::Points() const
{
    EnsurePoints();
    return FPoints;
}

QRectF TdtpPolygonShape::GetPointsBounds() const
{
    const TdtpPointBounds b = PointBounds(Points());
    return b.Empty ? QRectF() : QRectF(QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom));
}

void TdtpPolygonShape::FitPointsToRect(const QRectF& rect)
{
    // Worked example: bounds (2, 3)-(12, 8) fitted into (0, 0, 20, 10) are moved to (0, 0)-(10,
    // 5), scaled by 2 and 2, then moved by 0. Bounds or a target with zero width or height are
    // only moved, not scaled.
    const QRectF bounds = GetPointsBounds();
    OffsetPoints(-bounds.left(), -bounds.top());
    if (bounds.width() > 0 && bounds.height() > 0 && rect.width() > 0 && rect.height() > 0)
        ScalePoints(rect.width() / bounds.width(), rect.height() / bounds.height());
    OffsetPoints(rect.left(), rect.top());
}

void TdtpPolygonShape::OffsetPoints(double dx, double dy)
{
    // A zero offset returns before marking anything stale.
    if (dx == 0 && dy == 0) return;
    for (TdtpPointList& list : FPoints)
        for (QPointF& p : list) p += QPointF(dx, dy);
    RebuildOutline();
}

void TdtpPolygonShape::ScalePoints(double sx, double sy)
{
    for (TdtpPointList& list : FPoints)
        for (QPointF& p : list) p = QPointF(p.x() * sx, p.y() * sy);
    RebuildOutline();
}

void TdtpPolygonShape::RebuildOutline()
{
    // Unlike GeometryChanged, nothing is repainted and no change is reported; callers that need
    // that must call it themselves.
    FPolygonsStale = true;
    InvalidateCache();
}

void TdtpPolygonShape::AddPoint(QPointF point)
{
    // The point goes into the last list; a list is created first when there is none.
    if (FPoints.empty()) FPoints.emplace_back();
    FPoints.back().push_back(point);
    RebuildOutline();
}

void TdtpPolygonShape::ClearPoints()
{
    // Cleared points leave one empty list rather than none, so AddPoint has a list to extend.
    FPoints.assign(1, TdtpPointList{});
    RebuildOutline();
}

void TdtpPolygonShape::NewPointList()
{
    FPoints.emplace_back();
    RebuildOutline();
}

void TdtpPolygonShape::RecordPoints()
{
    // The text of every point is built only while recording.
    if (Recording()) RecordChange(ckProperty, QStringLiteral("Points"), PointListsText(FPoints));
}

void TdtpPolygonShape::SetPoints(const TdtpPointLists& lists)
{
    RecordPoints();
    // An empty argument becomes one empty list, the same state ClearPoints leaves.
    FPoints = lists.empty() ? TdtpPointLists{TdtpPointList{}} : lists;
    GeometryChanged();
}

// ---- geometry ----

void TdtpPolygonShape::RecordBox()
{
    if (Recording())
        RecordChange(ckProperty, QStringLiteral("Box"),
                     PointListsText({{QPointF(DocLeft(), DocTop()), QPointF(DocWidth(), DocHeight())}}));
}

void TdtpPolygonShape::SetBox(const QRectF& box)
{
    // An unchanged box returns before anything is recorded.
    if (box == QRectF(DocLeft(), DocTop(), DocWidth(), DocHeight())) return;
    RecordBox();
    InvalidateScreen();
    // The geometry is stored without a record of its own, so the Box record made just above is the
    // only undo record for this change.
    StoreGeometryUnrecorded(float(box.left()), float(box.top()), float(box.width()), float(box.height()));
    GeometryChanged();
}

void TdtpPolygonShape::SetSize(float width, float height)
{
    const float oldWidth = DocWidth(), oldHeight = DocHeight();
    TdtpEffectShape::SetSize(width, height);
    // The stored points are scaled with the box, for example x doubled when the width goes from 40
    // to 80. This is skipped while the shape is being edited, and for sizes from or to zero, where
    // no ratio exists.
    if (DocWidth() == oldWidth && DocHeight() == oldHeight) return;
    const bool edited = Document() && Document()->EditedShape() == this;
    if (FStorePoints && !edited && oldWidth > 0 && oldHeight > 0 && DocWidth() > 0 && DocHeight() > 0)
        ScalePoints(double(DocWidth()) / oldWidth, double(DocHeight()) / oldHeight);
    // Generated points are rebuilt at the new size.
    FPolygonsStale = true;
}

void TdtpPolygonShape::SetRenderTransform(const TdtpTransform& matrix)
{
    TdtpEffectShape::SetRenderTransform(matrix);
    // The pixel density can change with the transform, and the arc point counts depend on it.
    FPolygonsStale = true;
}

void TdtpPolygonShape::Clear()
{
    TdtpEffectShape::Clear();
    ClearPoints();
}

void TdtpPolygonShape::Animate()
{
    if (!FUseStipple) return;
    // The phase drives the dash offset in DrawPolygons, so each step moves the stipple along the
    // edge.
    ++FStipplePhase;
    InvalidateCache();  // a turned or translucent shape shows its cache
    InvalidateScreen();
}

void TdtpPolygonShape::AdjustCurbs(float& left, float& top, float& bottom, float& right) const
{
    const TdtpPointBounds b = PointBounds(Points());
    if (!b.Empty) {
        // Points may lie outside the box, and the curbs must cover them and the outline, taken as
        // at least 0.5 mm. With points from -1 to 41 in a 40 mm box and a 2 mm outline, left and
        // right both become 3. Curbs only grow here.
        const double grow = FUseOutline ? std::max(FOutlineWidth, 0.5f) : 0.0f;
        left = std::max(left, float(-(b.Left - grow)));
        top = std::max(top, float(-(b.Top - grow)));
        right = std::max(right, float(b.Right + grow - DocWidth()));
        bottom = std::max(bottom, float(b.Bottom + grow - DocHeight()));
    }
    // The base takes its arguments in the order left, top, bottom, right.
    TdtpEffectShape::AdjustCurbs(left, top, bottom, right);
}

QPainterPath TdtpPolygonShape::CreateOutlineRegion() const
{
    // The fill where there is one, and the outline on its whole width; a frame without fill is
    // not hit inside, so that the shapes it surrounds can be reached. A shape with neither is
    // hit on its polygon.
    QPainterPath polygons, lines;
    polygons.setFillRule(Qt::OddEvenFill);
    for (const TdtpPointList& list : Points()) {
        if (list.empty()) continue;
        QPolygonF polygon;
        for (const QPointF& p : list) polygon << LocalToScreen(p);
        polygons.addPolygon(polygon);
        // The filled region always closes every list; the stroked lines close only for a closed
        // shape.
        polygons.closeSubpath();
        lines.addPolygon(polygon);
        if (FIsClosed) lines.closeSubpath();
    }
    // With no outline, a filled or closed shape is hit on its polygons alone; an open unfilled
    // shape without an outline still gets a 1-pixel stroke.
    if (polygons.isEmpty() || (!FUseOutline && (FUseFill || FIsClosed)))
        return polygons;
    // Screen pixels per local millimetre, measured along local x.
    const double screenDpm = QLineF(LocalToScreen({0, 0}), LocalToScreen({1, 0})).length();
    QPainterPathStroker stroker;
    // The stroke is at least 1 pixel wide; for example a 2 mm outline at 3 px/mm gives 6 pixels.
    stroker.setWidth(std::max(1.0, (FUseOutline ? FOutlineWidth : 0) * screenDpm));
    stroker.setJoinStyle(Qt::MiterJoin);
    const QPainterPath outline = stroker.createStroke(lines);
    return FUseFill ? polygons.united(outline) : outline;
}

// ---- undo text of point lists ----

namespace {

void AppendNumber(QString& text, double value)
{
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double, with no terminator, so
    // the length comes from result.ptr; 64 bytes hold any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text += QLatin1String(buffer, int(result.ptr - buffer));
}

}  // namespace

// Points are written as "x y", joined by commas, and lists are joined by semicolons: two lists
// {(0, 0), (1, 2.5)} and {(3, 4)} give "0 0,1 2.5;3 4".
QString PointListsText(const TdtpPointLists& lists)
{
    QString text;
    for (size_t l = 0; l < lists.size(); ++l) {
        if (l > 0) text += QLatin1Char(';');
        for (size_t i = 0; i < lists[l].size(); ++i) {
            if (i > 0) text += QLatin1Char(',');
            AppendNumber(text, lists[l][i].x());
            text += QLatin1Char(' ');
            AppendNumber(text, lists[l][i].y());
        }
    }
    return text;
}

TdtpPointLists ParsePointListsText(const QString& text)
{
    TdtpPointLists lists;
    // Every segment between semicolons becomes a list, even an empty one: "" gives one empty list
    // and "1 2;" gives two lists.
    for (const QString& listText : text.split(QLatin1Char(';'))) {
        TdtpPointList& list = lists.emplace_back();
        for (const QString& pointText : listText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList xy = pointText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const std::optional<double> x = xy.size() == 2 ? ParseUndoFloat(xy[0]) : std::nullopt;
            const std::optional<double> y = xy.size() == 2 ? ParseUndoFloat(xy[1]) : std::nullopt;
            // A point that is malformed or not finite is dropped, but its list is kept.
            if (x && y && std::isfinite(*x) && std::isfinite(*y)) list.emplace_back(*x, *y);
        }
    }
    return lists;
}

}  // namespace tessaly::document
