// TdtpProjectiveText: the text mapped bilinearly into the quadrilateral of its four corners,
// which are edited as point handles; the shape follows the corners' bounding box.
#include "document/core/Document.h"
#include "document/core/UndoText.h"
#include "document/shapes/PolygonShape.h"
#include "document/shapes/TransformText.h"
#include "document/storage/XmlValues.h"

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// Keeps a flag set for the duration of a nested adjustment.
class FlagScope {
public:
    // On exit the flag is set to false rather than restored to its old value. It is used only
    // where the flag was false on entry; FitToPoints returns before creating a scope when the flag
    // is already set.
    explicit FlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagScope() { FFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
};

}  // namespace

TdtpProjectiveText::TdtpProjectiveText()
{
    SetNormalize(false);
    SetAutoSizeUnrecorded(false);
    SetVertAlignUnrecorded(vaTop);
    StoreGeometryUnrecorded(0, 0, 40, 30);
    // The corner order is top-left, top-right, bottom-left, bottom-right, which is the order
    // ApplyTransform interpolates in; they span the 40 x 30 box.
    FPoints = {QPointF(0, 0), QPointF(40, 0), QPointF(0, 30), QPointF(40, 30)};
}

void TdtpProjectiveText::SetCorners(const std::array<QPointF, 4>& corners)
{
    // Equal corners make no undo record and no relayout.
    if (corners == FPoints)
        return;
    // The corners and the re-fitted box are one undo step.
    TdtpDocument* document = Document();
    if (document) document->BeginUndo();
    TdtpPointLists old{TdtpPointList(FPoints.begin(), FPoints.end())};
    // The old corners are recorded as text of one list, which ApplyProperty parses back under the
    // same name.
    RecordChange(ckProperty, QStringLiteral("Corners"), PointListsText(old));
    FPoints = corners;
    // The box is refitted before TextChanged so that layout sees the new box.
    FitToPoints();
    TextChanged();
    if (document) document->EndUndo();
}

float TdtpProjectiveText::GetFontHeight() const
{
    // The font height is the mean of the left edge height (corner 2 minus 0) and the right edge
    // height (corner 3 minus 1). Example: corner y values 0, 0, 30, 40 give (30 + 40) / 2 = 35.
    return float(((FPoints[2].y() - FPoints[0].y()) + (FPoints[3].y() - FPoints[1].y())) / 2);
}

void TdtpProjectiveText::SetFontHeight(float value)
{
    const float current = GetFontHeight();
    // A zero, negative or NaN current height would make the factor undefined, so the call is
    // ignored.
    if (FAdjusting || value == current || !(current > 0) || !std::isfinite(value))
        return;
    // Example: a current height of 30 and a value of 15 give a factor of 0.5, so a 40 x 30 box
    // becomes 20 x 15.
    const float factor = value / current;
    SetBounds(DocLeft(), DocTop(), DocWidth() * factor, DocHeight() * factor);
}

void TdtpProjectiveText::SetSize(float width, float height)
{
    const float oldWidth = DocWidth(), oldHeight = DocHeight();
    TdtpTransFormText::SetSize(width, height);
    // The corners are not scaled while FitToPoints is setting the box from them, or when the old
    // size was zero.
    if (FAdjusting || !(oldWidth > 0) || !(oldHeight > 0))
        return;
    // The corners scale about the local origin by the size ratio. For example, a width going from
    // 40 to 80 doubles every x.
    const double sx = DocWidth() / oldWidth, sy = DocHeight() / oldHeight;
    if (sx == 1 && sy == 1)
        return;
    for (QPointF& p : FPoints)
        p = QPointF(p.x() * sx, p.y() * sy);
    FitToPoints();
    TextChanged();
}

void TdtpProjectiveText::ApplyTransform(std::int32_t width, std::int32_t height)
{
    // A zero extent would divide by zero.
    if (width == 0 || height == 0)
        return;
    const double w = width, h = height;
    // Each outline point is made relative (u, v) to the extent and mapped bilinearly. The top edge
    // (corners 0 to 1) and the bottom edge (corners 2 to 3) are interpolated by u, then the two
    // results are interpolated by v. With the default corners, u = v = 0.5 maps to (20, 15).
    MapOutline([&](TFixedPoint p) {
        const double u = p.X / w, v = p.Y / h;
        const QPointF top = FPoints[0] * (1 - u) + FPoints[1] * u;
        const QPointF bottom = FPoints[2] * (1 - u) + FPoints[3] * u;
        const QPointF point = top * (1 - v) + bottom * v;
        return TFixedPoint{ToFixed(point.x()), ToFixed(point.y())};
    });
}

void TdtpProjectiveText::FitToPoints()
{
    // A box of zero area returns early.
    if (FAdjusting || !(double(DocWidth()) * DocHeight() != 0))
        return;
    FlagScope adjusting(FAdjusting);
    BeginUpdate();
    double left = FPoints[0].x(), top = FPoints[0].y(), right = left, bottom = top;
    for (const QPointF& p : FPoints) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    // When the corners' bounding box has zero height, the box is left unchanged.
    if (bottom - top != 0) {
        // The corners are shifted so that their bounding box starts at local (0, 0). The box moves
        // to where the old local (left, top) lay in the parent. Example: corners from (5, -2) to
        // (45, 30) shift by (-5, 2) and give a box 40 wide and 32 high.
        for (QPointF& p : FPoints)
            p -= QPointF(left, top);
        const QPointF origin = LocalToParent(QPointF(left, top));
        SetBounds(float(origin.x()), float(origin.y()), float(right - left), float(bottom - top));
    }
    EndUpdate();
}

void TdtpProjectiveText::UpdateHandles()
{
    TdtpTransFormText::UpdateHandles();
    TdtpHandlePainter& painter = *HandlePainter();
    // The base's handles are replaced. Indices 0 to 3 must stay the corners, because
    // ApplyDragGeometry treats exactly those indices as corners.
    painter.Handles.clear();
    painter.Lines.clear();
    for (const QPointF& p : FPoints)
        painter.Handles.push_back(TdtpHandle{hcPoint, float(p.x()), float(p.y()), float(p.x()), float(p.y())});
    // The rotate handle sits right of the right edge's midpoint, offset by 3% of the width.
    const float rx = float((FPoints[1].x() + FPoints[3].x()) / 2 + 0.03 * DocWidth());
    const float ry = float((FPoints[1].y() + FPoints[3].y()) / 2);
    painter.Handles.push_back(TdtpHandle{hcRotate, rx, ry, rx, ry});
    // The drag lines run 0-1-3-2-0, tracing the quadrilateral's outline rather than the corner
    // order.
    painter.Lines.push_back(TdtpDragLine{0, 1, hcTop, true, true});
    painter.Lines.push_back(TdtpDragLine{1, 3, hcRight, true, true});
    painter.Lines.push_back(TdtpDragLine{3, 2, hcBottom, true, true});
    painter.Lines.push_back(TdtpDragLine{2, 0, hcLeft, true, true});
}

void TdtpProjectiveText::ApplyDragGeometry()
{
    const TdtpHandlePainter* painter = HandlePainter();
    const int index = Drag().HandleIndex;
    if (painter && index >= 0 && index < 4 && index < int(painter->Handles.size())
        && painter->Handles[size_t(index)].Kind == hcPoint) {
        const TdtpHandle& h = painter->Handles[size_t(index)];
        // A handle released where it started changes nothing.
        if (h.DragX == h.X && h.DragY == h.Y)
            return;
        std::array<QPointF, 4> corners = FPoints;
        corners[size_t(index)] = QPointF(h.DragX, h.DragY);
        SetCorners(corners);
        Rebuild();
        Changed();
        return;
    }
    TdtpTransFormText::ApplyDragGeometry();
}

void TdtpProjectiveText::ApplyProperty(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("Corners"), Qt::CaseInsensitive) == 0) {
        const TdtpPointLists lists = ParsePointListsText(value);
        // Only text that parses to exactly one list of four points is applied. Anything else is
        // ignored and not passed to the base.
        if (lists.size() == 1 && lists[0].size() == 4)
            SetCorners({lists[0][0], lists[0][1], lists[0][2], lists[0][3]});
        return;
    }
    TdtpTransFormText::ApplyProperty(name, value);
}

void TdtpProjectiveText::SaveToXml(const XmlOut& node) const
{
    // The corners are written before the base's data.
    for (const QPointF& p : FPoints)
        WritePoint(node, "Point", p);
    TdtpTransFormText::SaveToXml(node);
}

void TdtpProjectiveText::LoadFromXml(const pugi::xml_node& node)
{
    int i = 0;
    // Only the first four Point children are read, and missing ones keep the current corners.
    // Non-finite coordinates become 0.
    for (pugi::xml_node element = node.child("Point"); element && i < 4; element = element.next_sibling("Point")) {
        const QPointF p = ReadPoint(element);
        FPoints[size_t(i++)] = QPointF(std::isfinite(p.x()) ? p.x() : 0, std::isfinite(p.y()) ? p.y() : 0);
    }
    TdtpTransFormText::LoadFromXml(node);
}

}  // namespace tessaly::document
