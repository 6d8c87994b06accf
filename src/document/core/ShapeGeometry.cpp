// TdtpShape geometry: the coordinate chain, bounding boxes, curbs, SetGeometry with the anchor layout
// of grouped children, constraints and rotation about the centre.
#include "document/core/Shape.h"

#include "document/core/AnchorLayout.h"
#include "document/core/Document.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::document {
namespace {

// Maps the four corners of a local rectangle into the parent and takes their extremes, giving the
// upright box that holds the turned one. Example: a 10×20 shape at 90° (FCos 0, FSin 1) sends
// (0,0), (10,0), (10,20) and (0,20) to (L,T), (L,T−10), (L+20,T−10) and (L+20,T), so the box is x
// L..L+20 and y T−10..T.
QRectF BoxOfCorners(const TdtpShape& shape, float left, float top, float right, float bottom)
{
    const QPointF corners[4] = {shape.LocalToParent({left, top}), shape.LocalToParent({right, top}),
                                shape.LocalToParent({right, bottom}), shape.LocalToParent({left, bottom})};
    double x0 = corners[0].x(), x1 = x0, y0 = corners[0].y(), y1 = y0;
    for (const QPointF& p : corners) {
        x0 = std::min(x0, p.x()); x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y()); y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

}  // namespace

// ---- coordinate chain ----

QPointF TdtpShape::LocalToParent(QPointF p) const
{
    // Rotates by the stored cosine and sine, then translates, so the local origin lands at
    // (FDocLeft, FDocTop). The position is therefore where the turned top-left corner sits, not
    // the corner of the bounding box.
    return {FCos * p.x() + FSin * p.y() + FDocLeft, -FSin * p.x() + FCos * p.y() + FDocTop};
}

QTransform TdtpShape::LocalToParentTransform() const
{
    // In QTransform's row-vector order, m11/m21/dx give x and m12/m22/dy give y, so this matches
    // LocalToParent term for term.
    return QTransform(FCos, -FSin, FSin, FCos, FDocLeft, FDocTop);
}

QPointF TdtpShape::ParentToLocal(QPointF p) const
{
    const double dx = p.x() - FDocLeft, dy = p.y() - FDocTop;
    // The inverse subtracts the offset and applies the transposed rotation. This holds only while
    // FCos² + FSin² = 1, which SetDocAngle keeps by setting both from one angle.
    return {FCos * dx - FSin * dy, FSin * dx + FCos * dy};
}

QPointF TdtpShape::LocalToDoc(QPointF p) const
{
    // Each level applies its own rotation and offset, the root included, until no parent is left.
    for (const TdtpShape* shape = this; shape; shape = shape->FParent)
        p = shape->LocalToParent(p);
    return p;
}

QPointF TdtpShape::DocToLocal(QPointF p) const
{
    // The parent first turns the document point into its own local space, which is this shape's
    // parent space.
    if (FParent)
        p = FParent->DocToLocal(p);
    return ParentToLocal(p);
}

QPointF TdtpShape::LocalToScreen(QPointF p) const
{
    p = LocalToDoc(p);
    if (FDocument)
        return FDocument->DocToScreenF(p);
    // With no document, a fixed kDpm150 scale stands in for the document's view mapping;
    // ScreenToLocal divides by the same factor.
    return p * double(kDpm150);
}

QPointF TdtpShape::ScreenToLocal(QPointF p) const
{
    p = FDocument ? FDocument->ScreenToDoc(p) : p / double(kDpm150);
    return DocToLocal(p);
}

QRectF TdtpShape::BoundingBox() const { return BoxOfCorners(*this, 0, 0, FDocWidth, FDocHeight); }

QRectF TdtpShape::DrawingBox() const
{
    float l, t, r, b;
    GetEffectiveCurbs(l, t, r, b);
    // The curbs widen the local rectangle outward on each side before it is turned, so the box
    // covers whatever is painted past the shape's edges.
    return BoxOfCorners(*this, -l, -t, FDocWidth + r, FDocHeight + b);
}

void TdtpShape::SetBoundsLeft(float value)
{
    // Moves the shape by the gap between the wanted and the current BoundsLeft(), so width, height
    // and angle stay as they are.
    SetBounds(FDocLeft + (value - BoundsLeft()), FDocTop, FDocWidth, FDocHeight);
}

void TdtpShape::SetBoundsTop(float value)
{
    SetBounds(FDocLeft, FDocTop + (value - BoundsTop()), FDocWidth, FDocHeight);
}

QRectF TdtpShape::GetChildrenBounds() const
{
    // A default QRectF is null, so the first child's box seeds the union; with no children the
    // result stays null.
    QRectF united;
    for (const auto& child : FChildren)
        united = united.isNull() ? child->BoundingBox() : united.united(child->BoundingBox());
    return united;
}

// ---- curbs ----

void TdtpShape::SetCurbs(float left, float top, float right, float bottom)
{
    // Equal curbs return before the cache is touched, so a repeated call does not force a
    // re-render.
    if (left == FCurbLeft && top == FCurbTop && right == FCurbRight && bottom == FCurbBottom)
        return;
    FCurbLeft = left;
    FCurbTop = top;
    FCurbRight = right;
    FCurbBottom = bottom;
    // A zero resolution makes CacheValidFor fail, so the next cached render rebuilds with the new
    // margins.
    FCacheDpm = 0;
}

// The parameters run left, top, bottom, right. A mirrored or flipped bitmap swaps the two opposite
// sides, so both take the larger one. Example: left 2 and right 5 on a mirrored shape give 5 and
// 5.
void TdtpShape::AdjustCurbs(float& left, float& top, float& bottom, float& right) const
{
    if (FMirrored)
        left = right = std::max(left, right);
    if (FFlipped)
        top = bottom = std::max(top, bottom);
}

void TdtpShape::GetEffectiveCurbs(float& left, float& top, float& right, float& bottom) const
{
    left = FCurbLeft;
    top = FCurbTop;
    right = FCurbRight;
    bottom = FCurbBottom;
    // The arguments follow AdjustCurbs' left, top, bottom, right order.
    AdjustCurbs(left, top, bottom, right);
    // Only a grouped shape draws its children from its own cache, so only then do their curbs
    // widen its own.
    if (!FGrouped)
        return;
    for (const auto& child : FChildren) {
        float c[4] = {child->FCurbLeft, child->FCurbTop, child->FCurbRight, child->FCurbBottom};
        // Indices 3 and 2 put right and bottom into AdjustCurbs' bottom and right slots.
        child->AdjustCurbs(c[0], c[1], c[3], c[2]);
        const float most = *std::max_element(c, c + 4);  // a rotated child may reach out on any side
        // Every side grows to the child's largest curb, wherever the child sits. Example: child
        // curbs (1, 0, 3, 0) raise all four group curbs to at least 3.
        left = std::max(left, most);
        top = std::max(top, most);
        right = std::max(right, most);
        bottom = std::max(bottom, most);
    }
}

// ---- setters ----

void TdtpShape::SetDocHeight(float value)
{
    // Each single-field setter goes through SetBounds only on a real change, so an equal value
    // records no undo and sends no notifications.
    if (value != FDocHeight)
        SetBounds(FDocLeft, FDocTop, FDocWidth, value);
}

void TdtpShape::SetDocLeft(float value)
{
    if (value != FDocLeft)
        SetBounds(value, FDocTop, FDocWidth, FDocHeight);
}

void TdtpShape::SetDocTop(float value)
{
    if (value != FDocTop)
        SetBounds(FDocLeft, value, FDocWidth, FDocHeight);
}

void TdtpShape::SetDocWidth(float value)
{
    if (value != FDocWidth)
        SetBounds(FDocLeft, FDocTop, value, FDocHeight);
}

void TdtpShape::SetDocAngle(float value)
{
    if (value == FDocAngle)
        return;
    // The old angle is recorded before it is overwritten, so undo restores the previous value.
    RecordFloatChange(ckProperty, QStringLiteral("DocAngle"), FDocAngle);
    // Invalidation runs both before and after the angle changes, so the placements on both sides
    // of the change are covered.
    InvalidateScreen();
    // Wraps the angle into [0, 360). Examples: −90 gives −90 − floor(−0.25)·360 = 270, and 450
    // gives 90.
    float angle = float(value - std::floor(value / 360.0) * 360.0);
    if (!std::isfinite(angle) || angle >= 360.0f || angle < 0.0f)
        angle = 0.0f;  // rounding of a tiny negative angle, or no angle at all
    FDocAngle = angle;
    const double radians = double(angle) * std::numbers::pi / 180.0;
    // The cosine and sine are stored so that the coordinate chain and the cache transform never
    // recompute them.
    FCos = std::cos(radians);
    FSin = std::sin(radians);
    // The parent's cached image includes this child, so it has to be redrawn.
    if (FParent)
        FParent->InvalidateCache();
    InvalidateScreen();
    Changed();
}

void TdtpShape::SetPosition(float left, float top)
{
    // SetPosition only records and stores the new position. Invalidation, cache upkeep and Changed
    // are left to SetGeometry.
    if (FDocument) FDocument->BeginUndo();
    if (left != FDocLeft)
        RecordFloatChange(ckProperty, QStringLiteral("DocLeft"), FDocLeft);
    if (top != FDocTop)
        RecordFloatChange(ckProperty, QStringLiteral("DocTop"), FDocTop);
    FDocLeft = left;
    FDocTop = top;
    if (FDocument) FDocument->EndUndo();
}

void TdtpShape::SetSize(float width, float height)
{
    if (FDocument) FDocument->BeginUndo();
    // Changed is worked out before the fields are written, because the recording checks compare
    // against the old values.
    const bool changed = width != FDocWidth || height != FDocHeight;
    if (width != FDocWidth)
        RecordFloatChange(ckProperty, QStringLiteral("DocWidth"), FDocWidth);
    if (height != FDocHeight)
        RecordFloatChange(ckProperty, QStringLiteral("DocHeight"), FDocHeight);
    if (changed) {
        FDocWidth = width;
        FDocHeight = height;
        // The cache size depends on width and height, so a resize discards it.
        InvalidateCache();
    }
    if (FDocument) FDocument->EndUndo();
}

void TdtpShape::SetBounds(float left, float top, float width, float height)
{
    // Keeps the current angle. Every position or size setter in this file ends up in SetGeometry.
    SetGeometry(left, top, width, height, FDocAngle);
}

// Writes the four fields with no undo record, invalidation, cache reset or notification.
void TdtpShape::StoreGeometryUnrecorded(float left, float top, float width, float height)
{
    FDocLeft = left;
    FDocTop = top;
    FDocWidth = width;
    FDocHeight = height;
}

void TdtpShape::SetGeometry(float left, float top, float width, float height, float angle)
{
    const bool moved = left != FDocLeft || top != FDocTop;
    const bool sized = width != FDocWidth || height != FDocHeight;
    const bool turned = angle != FDocAngle;
    // An unchanged geometry returns before any undo step or notification is produced.
    if (!moved && !sized && !turned)
        return;
    InvalidateScreen();
    // Children are laid out against the old FDocWidth/FDocHeight, so this must run before SetSize
    // overwrites them.
    if (FGrouped && sized)
        LayoutGroupChildren(FDocWidth, FDocHeight, width, height);
    // The nested undo brackets of SetPosition and SetSize run inside this pair.
    if (FDocument) FDocument->BeginUndo();
    if (moved)
        SetPosition(left, top);
    if (sized)
        SetSize(width, height);
    if (turned)
        SetDocAngle(angle);
    if (FDocument) FDocument->EndUndo();
    if (FParent)
        FParent->InvalidateCache();
    InvalidateScreen();
    Changed();
    // The callback fires only for size changes, after the new geometry and Changed are in place.
    if (sized && OnSizeChanged)
        OnSizeChanged(this);
}

void TdtpShape::LayoutGroupChildren(float oldWidth, float oldHeight, float newWidth, float newHeight)
{
    for (auto& owned : FChildren) {
        TdtpShape& child = *owned;
        const std::uint16_t a = child.FAnchors;
        // With anDefault, the position scales with the group and the size scales only if the group
        // allows resizing; the lock flags are ignored.
        const bool byDefault = a & anDefault;
        const float savedAngle = child.FDocAngle;
        // The angle is zeroed so the layout works on the child's upright box along the group's
        // axes.
        child.SetDocAngle(0);
        const AnchorAxis x = LayoutAnchorAxis(
            child.FDocLeft, child.FDocWidth, oldWidth, newWidth, byDefault || (a & anPosXProp),
            byDefault ? FAllowResize : bool(a & anSizeXProp), !byDefault && (a & anRightLock),
            !byDefault && (a & anLeftLock));
        const AnchorAxis y = LayoutAnchorAxis(
            child.FDocTop, child.FDocHeight, oldHeight, newHeight, byDefault || (a & anPosYProp),
            byDefault ? FAllowResize : bool(a & anSizeYProp), !byDefault && (a & anBottomLock),
            !byDefault && (a & anTopLock));
        // SetBounds runs the full SetGeometry path, so a grouped child lays out its own children
        // in turn.
        child.SetBounds(x.position, y.position, x.size, y.size);
        // Only an angle that was set aside comes back: a shape that keeps its box upright (a
        // line turns its points instead) was not turned, and must not turn again.
        if (child.FDocAngle != savedAngle)
            child.SetDocAngle(savedAngle);
        // A child locked on both edges of an axis is recentred on the middle of its laid-out box
        // once its angle is back.
        const bool bothX = !byDefault && (a & anLeftLock) && (a & anRightLock);
        const bool bothY = !byDefault && (a & anTopLock) && (a & anBottomLock);
        if (bothX || bothY)
            child.CenterAt(x.position + x.size / 2, y.position + y.size / 2);
    }
}

void TdtpShape::CenterAt(float x, float y)
{
    // The centre of the turned shape's parent-space box is moved onto (x, y) by shifting the
    // origin. Example: a centre at (15,10) and a target of (20,10) add 5 to FDocLeft.
    const QRectF box = BoundingBox();
    const QPointF centre = box.center();
    SetBounds(float(FDocLeft + (x - centre.x())), float(FDocTop + (y - centre.y())), FDocWidth, FDocHeight);
}

void TdtpShape::RotateAroundCenter(float angle)
{
    if (angle == FDocAngle)
        return;
    // The centre in the parent is the origin plus the turned offset of (w, h). The new origin
    // cancels the change in that offset, so the centre stays put. Example: 10×20 at (0,0) going
    // 0°→90° gives the old offset (5,10) and the new offset (10,−5), so the origin becomes (−5,15)
    // and (5,10) still maps to (5,10).
    const double w = FDocWidth / 2.0, h = FDocHeight / 2.0;
    const double c0 = FCos, s0 = FSin;
    const double r = double(angle) * std::numbers::pi / 180.0;
    const double c1 = std::cos(r), s1 = std::sin(r);
    const double left = FDocLeft + (w * c0 + h * s0) - (w * c1 + h * s1);
    const double top = FDocTop + (-w * s0 + h * c0) - (-w * s1 + h * c1);
    SetGeometry(float(left), float(top), FDocWidth, FDocHeight, angle);
}

void TdtpShape::Inflate(float dx, float dy)
{
    // Grows each side by dx and dy around the same centre; negative values shrink the shape.
    SetBounds(FDocLeft - dx, FDocTop - dy, FDocWidth + 2 * dx, FDocHeight + 2 * dy);
}

bool TdtpShape::ConstrainSize(float& width, float& height) const
{
    // When resizing is off, the current size is handed back and the false result tells the caller
    // so.
    if (!FAllowResize) {
        width = FDocWidth;
        height = FDocHeight;
        return false;
    }
    // A limit of zero or less means no limit on that side.
    if (FMinWidth > 0) width = std::max(width, FMinWidth);
    if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
    if (FMinHeight > 0) height = std::max(height, FMinHeight);
    if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
    // The 0.1 floor keeps the ratio division below away from zero.
    width = std::max(width, 0.1f);
    height = std::max(height, 0.1f);
    // Cuts whichever side is too long for width/height = FAspectRatio. Example: ratio 2 turns
    // 300×100 into 200×100 and 100×100 into 100×50.
    if (FPreserveAspect && FAspectRatio > 0 && std::isfinite(FAspectRatio)) {
        if (width / height > FAspectRatio)
            width = height * FAspectRatio;
        else
            height = width / FAspectRatio;
        // The minimums are applied again after the cut, with the other side scaled to keep the
        // ratio.
        if (width < FMinWidth) {
            width = FMinWidth;
            height = width / FAspectRatio;
        }
        if (height < FMinHeight) {
            height = FMinHeight;
            width = height * FAspectRatio;
        }
    }
    return true;
}

bool TdtpShape::ConstrainMove(float& left, float& top, float width, float height) const
{
    // Moving is blocked only when the size is unchanged, so a constrained resize may still shift
    // the origin. The result reports FAllowMove either way.
    if (!FAllowMove && width == FDocWidth && height == FDocHeight) {
        left = FDocLeft;
        top = FDocTop;
    }
    return FAllowMove;
}

void TdtpShape::SetBoundsConstrained(float left, float top, float width, float height)
{
    // Size goes first, because ConstrainMove compares the constrained size with the current one.
    ConstrainSize(width, height);
    ConstrainMove(left, top, width, height);
    SetBounds(left, top, width, height);
}

void TdtpShape::SetBoundsRect(const QRectF& rect)
{
    // Normalising turns a rectangle dragged up or left into one with a positive width and height.
    const QRectF r = rect.normalized();
    SetBoundsConstrained(float(r.left()), float(r.top()), float(r.width()), float(r.height()));
}

void TdtpShape::ApplyConstraintsAgain()
{
    float width = FDocWidth, height = FDocHeight;
    ConstrainSize(width, height);
    SetBounds(FDocLeft, FDocTop, width, height);
}

void TdtpShape::ApplyDragGeometry()
{
    // The bounds come first, so the rotation then turns about the centre of the new box.
    SetBoundsConstrained(FDrag.Left, FDrag.Top, FDrag.Width, FDrag.Height);
    RotateAroundCenter(FDrag.Angle);
}

void TdtpShape::GroupChildren()
{
    if (FChildren.empty())
        return;
    const QRectF united = GetChildrenBounds();
    // Each child is shifted by the group's left/top minus the united box's corner, before the
    // group takes on that box.
    for (auto& child : FChildren)
        child->SetBounds(float(child->FDocLeft + FDocLeft - united.left()),
                         float(child->FDocTop + FDocTop - united.top()), child->FDocWidth, child->FDocHeight);
    // FGrouped is cleared so this SetBounds does not run LayoutGroupChildren and rescale the
    // children just placed.
    FGrouped = false;
    SetBounds(float(united.left()), float(united.top()), float(united.width()), float(united.height()));
    FGrouped = true;
    bool keepsAspect = false;
    // Any child that keeps its aspect locks the group's aspect. The children are deselected and
    // made unselectable, so hits select the group.
    for (auto& child : FChildren) {
        keepsAspect = keepsAspect || child->FPreserveAspect;
        child->SetSelected(false);
        child->FAllowSelect = false;
    }
    if (keepsAspect)
        LockAspect();
}

}  // namespace tessaly::document
