// TdtpFreehandShape: drawing strokes with the mouse while the shape is edited.
#include "document/shapes/FreehandShape.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// A mouse move closer than this to the last point adds nothing.
constexpr double kMinStepMm = 0.5;
// The release point counts as another point beyond this distance (screen conversions of one
// pixel differ in the last bits once the box has moved onto the points).
constexpr double kSamePointMm = 1e-3;
// The box of a stroke without extent.
constexpr float kMinExtentMm = 0.1f;

}  // namespace

TESSALY_REGISTER_SHAPE_CLASS(TdtpFreehandShape)

TdtpFreehandShape::TdtpFreehandShape()
{
    SetStorePoints(true);
    SetIsClosed(false);
    SetUseFill(false);
}

bool TdtpFreehandShape::Edited() const { return Document() && Document()->EditedShape() == this; }

QRect TdtpFreehandShape::GetScreenBounds() const
{
    // While strokes are drawn every press belongs to the shape, wherever it falls.
    if (Edited())
        return QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
    return TdtpPolygonShape::GetScreenBounds();
}

void TdtpFreehandShape::NewPointList()
{
    DropShortLists();
    TdtpPolygonShape::NewPointList();
}

void TdtpFreehandShape::DropShortLists()
{
    TdtpPointLists& lists = PointLists();
    lists.erase(std::remove_if(lists.begin(), lists.end(), [](const TdtpPointList& l) { return l.size() < 2; }),
                lists.end());
    if (lists.empty()) lists.emplace_back();
    RebuildOutline();
}

void TdtpFreehandShape::StartEdit()
{
    // The edit is one undo step: the box and the points as they were come back together.
    RecordBox();
    RecordPoints();
    FDrawing = false;
}

void TdtpFreehandShape::FitBoxToPoints()
{
    const TdtpPointBounds b = PointBounds(PointLists());
    if (b.Empty) return;
    InvalidateScreen();
    const QPointF origin = LocalToParent(QPointF(b.Left, b.Top));
    OffsetPoints(-b.Left, -b.Top);
    StoreGeometryUnrecorded(float(origin.x()), float(origin.y()), std::max(float(b.Right - b.Left), kMinExtentMm),
                            std::max(float(b.Bottom - b.Top), kMinExtentMm));
    GeometryChanged();
}

void TdtpFreehandShape::AddStrokePoint(QPointF local)
{
    AddPoint(local);
    FitBoxToPoints();
}

void TdtpFreehandShape::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton) return;
    NewPointList();
    FDrawing = true;
    AddStrokePoint(ScreenToLocal(QPointF(x, y)));
}

void TdtpFreehandShape::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!FDrawing) return;
    const QPointF local = ScreenToLocal(QPointF(x, y));
    const TdtpPointList& last = PointLists().back();
    if (last.empty() || QLineF(last.back(), local).length() > kMinStepMm)
        AddStrokePoint(local);
}

void TdtpFreehandShape::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || !FDrawing) return;
    FDrawing = false;
    const QPointF local = ScreenToLocal(QPointF(x, y));
    const TdtpPointList& last = PointLists().back();
    if (last.empty() || QLineF(last.back(), local).length() > kSamePointMm)
        AddStrokePoint(local);
    if (FAutoRestart)
        NewPointList();
    else if (Document())
        Document()->EndShapeEdit(true);
}

void TdtpFreehandShape::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (!Edited()) return;
    const int pressed = key;
    key = 0;
    if (pressed == Qt::Key_Escape || (pressed == Qt::Key_Pause && (shift & Qt::ControlModifier))
        || pressed == Qt::Key_Cancel) {
        Document()->EndShapeEdit(false);
    } else if (pressed == Qt::Key_Space) {
        SetIsClosed(true);
        Document()->EndShapeEdit(true);
    } else if (pressed == Qt::Key_Tab || pressed == Qt::Key_Return || pressed == Qt::Key_Enter
               || pressed == Qt::Key_Execute || pressed == Qt::Key_F2) {
        Document()->EndShapeEdit(true);
    } else {
        key = pressed;
    }
}

void TdtpFreehandShape::EndEdit(bool accept)
{
    FDrawing = false;
    DropShortLists();
    const bool empty = PointLists().size() == 1 && PointLists().front().empty();
    if ((!accept || empty) && Parent()) {
        Parent()->RemoveChild(this);  // frees this shape
        return;
    }
    FitBoxToPoints();
}

}  // namespace tessaly::document
