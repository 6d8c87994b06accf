// The mouse and keyboard of the interaction: presses, moves and releases in each mode, double
// clicks, keys, and the hover feedback (cursor and hint).
#include "document/editing/Interaction.h"

#include "document/editing/DragGeometry.h"

#include <cmath>

namespace tessaly::document {
namespace {

// Alt with a drag is taken by most Linux window managers; Meta does the same here.
bool AltHeld(Qt::KeyboardModifiers m) { return m & (Qt::AltModifier | Qt::MetaModifier); }
// The eight resize handles lie in one range, hcTopLeft through hcTop.
bool IsResizeCode(int code) { return code >= hcTopLeft && code <= hcTop; }
// Body, resize and outline point drags read a grid-snapped point. Rotation and the shape's own
// handles read the raw point.
bool SnapsWhileDragging(int code) { return (code >= hcBody && code <= hcTop) || code == hcPoint; }

}  // namespace

// Each 45° of turn moves the code one place round the ring of resize codes, so the cursor follows
// the rotated handle. Opposite handles share one cursor.
TdtpCursorKind ResizeCursor(int code, float angle)
{
    // Delphi's Round: halves go to the even neighbour.
    const int steps = (int(std::nearbyint(double(angle) + 22.5)) / 45) % 8;
    // Integer division truncates toward zero, so negative steps occur. For angle -100:
    // nearbyint(-77.5) = -78, -78 / 45 = -1, and the wrap gives 7 turns.
    int turned = code;
    for (int i = 0; i < ((steps % 8) + 8) % 8; ++i)
        turned = turned == hcTop ? hcTopLeft : turned + 1;
    switch (turned) {
    case hcTopLeft: case hcBottomRight: return TdtpCursorKind::SizeNWSE;
    case hcLeft: case hcRight: return TdtpCursorKind::SizeWE;
    case hcBottomLeft: case hcTopRight: return TdtpCursorKind::SizeNESW;
    default: return TdtpCursorKind::SizeNS;
    }
}

TdtpInteraction::TdtpInteraction(TdtpDocument& document) : FDocument(document) {}

TdtpInteraction::~TdtpInteraction() = default;

// While a shape is being edited, that overrides the stored mode.
TdtpInteractionMode TdtpInteraction::Mode() const
{
    return Editing() ? TdtpInteractionMode::imEditing : FMode;
}

// Pending insertion is not counted: there the pointer is only moving, with no frame yet.
bool TdtpInteraction::Dragging() const
{
    return FMode == TdtpInteractionMode::imDragging || FMode == TdtpInteractionMode::imRubberBand
           || FMode == TdtpInteractionMode::imInsertDragging;
}

// Alt or Meta inverts the document's setting: with snapping on, Alt turns it off, and with it off,
// Alt turns it on.
bool TdtpInteraction::SnapWanted() const { return FDocument.SnapToGrid() != AltHeld(FModifiers); }

QPointF TdtpInteraction::DocPoint(QPoint screenPoint, bool snapped) const
{
    const QPointF mm = FDocument.ScreenToDoc(screenPoint);
    const TdtpPage* page = FDocument.CurrentPage();
    // Snapping works on the point relative to the page's top-left, and the origin is added back
    // afterwards.
    if (!snapped || !page || !SnapWanted())
        return mm;
    const QPointF origin(page->DocLeft(), page->DocTop());
    return page->SnapPoint(mm - origin) + origin;
}

void TdtpInteraction::SetCursor(TdtpCursorKind cursor)
{
    // Only changes are reported, so repeated moves over one spot do not call OnCursor each time.
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    if (OnCursor)
        OnCursor(cursor);
}

void TdtpInteraction::Repaint(const QRect& rect)
{
    if (OnRepaint)
        OnRepaint(rect);
}

// Nothing can be hit on a read-only document. Both passes run from the last shape back to the
// first. Handles of selected shapes are tried first, so they beat any body, even one in front.
std::pair<int, TdtpShape*> TdtpInteraction::HitTestAt(QPoint screenPoint) const
{
    if (FDocument.ReadOnly())
        return {hcNone, nullptr};
    for (int i = FDocument.ShapeCount() - 1; i >= 0; --i) {
        TdtpShape* shape = FDocument.Shapes(i);
        if (shape->Selected())
            if (const int code = shape->HitTestHandles(screenPoint); code != hcNone)
                return {code, shape};
    }
    for (int i = FDocument.ShapeCount() - 1; i >= 0; --i) {
        TdtpShape* shape = FDocument.Shapes(i);
        if (shape->Visible() && shape->HitTest(screenPoint))
            return {hcBody, shape};
    }
    return {hcNone, nullptr};
}

// An insertion is dropped, and a drag restores every handle's resting position. The whole view is
// repainted to erase any preview.
void TdtpInteraction::EndRunningInteraction()
{
    switch (FMode) {
    case TdtpInteractionMode::imDragging:
        for (int i = 0; i < FDocument.SelectionCount(); ++i)
            ResetDragPositions(*FDocument.Selection(i));
        FMode = TdtpInteractionMode::imIdle;
        break;
    case TdtpInteractionMode::imRubberBand:
        FMode = TdtpInteractionMode::imIdle;
        break;
    case TdtpInteractionMode::imInsertDragging:
    case TdtpInteractionMode::imInsertPending:
        FinishInsert(false);
        break;
    default:
        break;
    }
    FPreviewDrawn = false;
    Repaint();
}

// ---- mouse ----

void TdtpInteraction::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    // Stored for every event, since snapping and the Alt state read it later.
    FModifiers = modifiers;
    if (OnMouseDown)
        OnMouseDown(button, modifiers, position);
    if (button != Qt::LeftButton)
        return;  // the other buttons only report themselves
    FLeftDown = true;
    // A press while the insertion frame is being dragged does not start anything new.
    if (FMode == TdtpInteractionMode::imInsertDragging)
        return;
    // The origin is snapped like later points, so with the grid on the offset is a difference of
    // two grid points.
    FOffset = QPointF();
    FPressPixel = FCurrentPixel = position;
    FOrigin = DocPoint(position, true);
    std::tie(FCode, FHitShape) = HitTestAt(position);
    // The edited shape always receives the press. If the press falls inside its screen bounds and
    // editing is still on afterwards, the press stops here; otherwise it goes on as a normal
    // press.
    if (TdtpShape* edited = FDocument.EditedShape()) {
        const bool onEdited = edited->GetScreenBounds().contains(position);
        edited->MouseDown(button, modifiers, position.x(), position.y());
        if (onEdited && Editing())
            return;
    }
    // A pending insertion either starts dragging its frame or is placed at once, depending on how
    // it was begun.
    if (FMode == TdtpInteractionMode::imInsertPending) {
        if (FDragToSize) {
            FMode = TdtpInteractionMode::imInsertDragging;
            Repaint();
        } else {
            FinishInsert(true);
        }
        return;
    }
    if (FDocument.Mode() == TdtpViewerModeType::vmEdit && !FDocument.ReadOnly())
        PressLeft(modifiers, position);
}

void TdtpInteraction::PressLeft(Qt::KeyboardModifiers modifiers, QPoint position)
{
    // Ctrl in Ctrl mode starts a rubber band and leaves the selection as it is.
    if ((modifiers & Qt::ControlModifier) && FMultiSelect == TMultiSelectMethodType::msmCtrl) {
        FMode = TdtpInteractionMode::imRubberBand;
        return;
    }
    if (FHitShape) {
        if (modifiers & Qt::ShiftModifier) {
            ToggleSelection(FHitShape);
        } else if (FCode != hcBody || !FHitShape->Selected()) {
            FDocument.BeginUpdate();
            FDocument.ClearSelection();
            FDocument.SetFocusedShape(FHitShape);
            FHitShape->SetSelected(true);
            FDocument.EndUpdate();
        }
        Repaint();
    }
    // FHitShape is set here, because HitTestAt pairs every code other than hcNone with a shape.
    if (IsResizeCode(FCode))
        SetCursor(ResizeCursor(FCode, FHitShape->DocAngle()));
    else if (FCode == hcRotate)
        SetCursor(TdtpCursorKind::Rotation);
    else if (FCode == hcPoint)
        SetCursor(TdtpCursorKind::SizeAll);
    else
        SetCursor(TdtpCursorKind::Default);
    // A press on empty space starts a rubber band in simple mode; in Ctrl mode it only clears the
    // selection.
    if (FCode == hcNone) {
        if (FMultiSelect == TMultiSelectMethodType::msmSimple) {
            FMode = TdtpInteractionMode::imRubberBand;
        } else {
            FDocument.ClearSelection();
            Repaint();
        }
        FDocument.SetFocusedShape(nullptr);
    }
}

void TdtpInteraction::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position)
{
    FModifiers = modifiers;
    // The previous pixel is kept so the rubber band can erase its old frame.
    const QPoint previous = std::exchange(FCurrentPixel, position);
    if (TdtpShape* edited = FDocument.EditedShape()) {
        edited->MouseMove(modifiers, position.x(), position.y());
        SetCursor(edited->EditCursor(position) == Qt::IBeamCursor ? TdtpCursorKind::Edit : TdtpCursorKind::Default);
        return;
    }
    const bool left = buttons & Qt::LeftButton;
    // With a pending insertion and no button down, the pointer only shows the insert cursor.
    if (FMode == TdtpInteractionMode::imInsertPending && !left) {
        SetCursor(TdtpCursorKind::Insert);
        return;
    }
    FOffset = DocPoint(position, left && SnapsWhileDragging(FCode)) - FOrigin;
    // Shift keeps a body drag on its longer axis: (3, -7) becomes (0, -7).
    if ((modifiers & Qt::ShiftModifier) && FCode == hcBody) {
        if (std::abs(FOffset.x()) < std::abs(FOffset.y())) FOffset.setX(0);
        else FOffset.setY(0);
    }
    switch (FMode) {
    case TdtpInteractionMode::imRubberBand:
        // The old and new bands, each grown by 2 px, are repainted together so the old frame is
        // erased.
        if (position != previous)
            Repaint(QRect(FPressPixel, previous).normalized().adjusted(-2, -2, 2, 2)
                    | QRect(FPressPixel, position).normalized().adjusted(-2, -2, 2, 2));
        return;
    case TdtpInteractionMode::imInsertDragging:
        Repaint();
        SetCursor(TdtpCursorKind::Insert);
        return;
    case TdtpInteractionMode::imDragging:
        UpdateDragPreview();
        if (FCode == hcBody)
            SetCursor(modifiers & Qt::ControlModifier ? TdtpCursorKind::SizeCopy : TdtpCursorKind::SizeAll);
        return;
    default:
        break;
    }
    if (!left || !FLeftDown) {
        Hover(position);
        return;
    }
    const double dpm = FDocument.ScreenDpm();
    // A drag starts only past a threshold of 10 on the squared offset scaled by ScreenDpm. With
    // ScreenDpm 4, an offset of 0.5 gives 0.25·16 = 4 and no drag; an offset of 1 gives 16 and
    // starts one.
    if (FMode == TdtpInteractionMode::imIdle && FCode != hcNone
        && (FOffset.x() * FOffset.x() + FOffset.y() * FOffset.y()) * dpm * dpm > 10)
        StartDrag();
}

void TdtpInteraction::Hover(QPoint position)
{
    const auto [code, shape] = HitTestAt(position);
    if (code == hcBody) SetCursor(TdtpCursorKind::HandPoint);
    else if (IsResizeCode(code)) SetCursor(ResizeCursor(code, shape->DocAngle()));
    else if (code == hcRotate) SetCursor(TdtpCursorKind::Rotation);
    else if (code == hcPoint) SetCursor(TdtpCursorKind::SizeAll);
    else SetCursor(TdtpCursorKind::Default);
    // OnHint is called only when the hinted shape changes; the hint sits 24 px below the pointer,
    // and empty text hides it.
    TdtpShape* hinted = code == hcBody && !shape->Hint().isEmpty() ? shape : nullptr;
    if (hinted != FHintShape) {
        FHintShape = hinted;
        if (OnHint)
            OnHint(position + QPoint(0, 24), hinted ? hinted->Hint() : QString());
    }
}

void TdtpInteraction::StartDrag()
{
    // A handle drag focuses its shape. A body drag is refused if any selected shape may not move,
    // and FCode is set to hcNone so later moves do not try again.
    if (FCode != hcBody) {
        FDocument.SetFocusedShape(FHitShape);
    } else {
        for (int i = 0; i < FDocument.SelectionCount(); ++i)
            if (!FDocument.Selection(i)->AllowMove()) {
                FCode = hcNone;
                return;
            }
    }
    // Only the shape whose handle was pressed has a grabbed handle.
    for (int i = 0; i < FDocument.SelectionCount(); ++i)
        if (TdtpShape* shape = FDocument.Selection(i); shape != FHitShape)
            shape->Drag().HandleIndex = -1;
    FMode = TdtpInteractionMode::imDragging;
    // The Alt state is captured once, so angle snapping stays the same for the whole drag.
    FAltState = AltHeld(FModifiers);
    // Cleared, so the first repaint covers only the new preview.
    FLastPreview = QRect();
    UpdateDragPreview();
    if (FCode == hcBody)
        SetCursor(TdtpCursorKind::SizeAll);
}

void TdtpInteraction::UpdateDragPreview()
{
    // Every selected shape gets the same input. Its handles are refreshed before the geometry is
    // computed from them.
    const TdtpDragInput input{FCode, float(FOffset.x()), float(FOffset.y()), FAltState, FDocument.StepAngle()};
    for (int i = 0; i < FDocument.SelectionCount(); ++i) {
        TdtpShape* shape = FDocument.Selection(i);
        shape->UpdateHandles();
        ComputeDragGeometry(*shape, input);
    }
    FPreviewDrawn = true;
    const QRect bounds = PreviewBounds();
    // The union with the last bounds erases the previous outline.
    Repaint(bounds | FLastPreview);
    FLastPreview = bounds;
}

QRect TdtpInteraction::PreviewBounds() const
{
    QRectF box;
    for (int i = 0; i < FDocument.SelectionCount(); ++i) {
        const TdtpShape* shape = FDocument.Selection(i);
        if (const TdtpHandlePainter* painter = shape->HandlePainter())
            for (const TdtpHandle& h : painter->Handles) {
                const QPointF p = shape->LocalToScreen({h.DragX, h.DragY});
                // Each handle adds a 1 × 1 box; the result is grown by 3 px for the handle
                // drawing.
                box |= QRectF(p, QSizeF(1, 1));
            }
    }
    return box.toAlignedRect().adjusted(-3, -3, 3, 3);
}

void TdtpInteraction::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    FModifiers = modifiers;
    if (button == Qt::LeftButton) {
        FLeftDown = false;
        // A release that follows a double click is swallowed. A drag it would end is dropped
        // without being applied.
        if (std::exchange(FIgnoreNextUp, false)) {
            if (FMode == TdtpInteractionMode::imDragging)
                EndRunningInteraction();
        } else if (TdtpShape* edited = FDocument.EditedShape()) {
            edited->MouseUp(button, modifiers, position.x(), position.y());
        } else if (FMode == TdtpInteractionMode::imInsertDragging) {
            // A release without movement leaves the frame drag running, so the frame can still be
            // pulled open.
            if (!FOffset.isNull())
                FinishInsert(true);
        } else if (FMode == TdtpInteractionMode::imRubberBand) {
            const QRect band = RubberBand();
            FMode = TdtpInteractionMode::imIdle;
            FDocument.BeginUpdate();
            FDocument.ClearSelection();
            // The selection is cleared first, so a band of 1 px or less, such as a plain click,
            // only deselects.
            if (band.width() > 1 && band.height() > 1)
                SelectInRect(band);
            FDocument.EndUpdate();
            Repaint();
        } else if (FMode == TdtpInteractionMode::imDragging) {
            CommitDrag(modifiers);
        }
    }
    if (OnMouseUp)
        OnMouseUp(button, modifiers, position);
}

void TdtpInteraction::CommitDrag(Qt::KeyboardModifiers modifiers)
{
    FMode = TdtpInteractionMode::imIdle;
    FPreviewDrawn = false;
    // Ctrl is read at release, not at the start, to decide between copying and moving.
    if (FCode == hcBody && (modifiers & Qt::ControlModifier)) {
        for (int i = 0; i < FDocument.SelectionCount(); ++i)
            ResetDragPositions(*FDocument.Selection(i));
        CopyByDrag();
    } else {
        std::vector<TdtpShape*> moved;
        for (int i = 0; i < FDocument.SelectionCount(); ++i)
            moved.push_back(FDocument.Selection(i));
        // All moved shapes form one undo step.
        FDocument.BeginUndo();
        for (TdtpShape* shape : moved) {
            shape->ApplyDragGeometry();
            ResetDragPositions(*shape);
        }
        FDocument.EndUndo();
    }
    Repaint();
    FDocument.ShapeChanged(FDocument.FocusedShape());
}

void TdtpInteraction::CopyByDrag()
{
    FDocument.BeginUndo();
    const QByteArray copy = FDocument.SaveSelectionToString();
    FDocument.ClearSelection();
    FDocument.LoadSelectionFromString(copy);
    // The loop moves whatever is selected after loading by the drag offset. The originals' drag
    // positions were reset before, so they stay where they are.
    for (int i = 0; i < FDocument.SelectionCount(); ++i) {
        TdtpShape* shape = FDocument.Selection(i);
        shape->SetBoundsLeft(float(shape->BoundsLeft() + FOffset.x()));
        shape->SetBoundsTop(float(shape->BoundsTop() + FOffset.y()));
    }
    FDocument.EndUndo();
}

void TdtpInteraction::MouseDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    FModifiers = modifiers;
    if (button != Qt::LeftButton)
        return;
    // Lets MouseUp swallow the release that ends this click.
    FIgnoreNextUp = true;
    if (TdtpShape* edited = FDocument.EditedShape()) {
        edited->MouseDblClick(button, modifiers, position.x(), position.y());
        return;
    }
    if (FMode == TdtpInteractionMode::imInsertPending || FMode == TdtpInteractionMode::imInsertDragging)
        return;
    TdtpShape* found = nullptr;
    // HitTestDeep fills found through its reference argument; a miss sets it back to null. The
    // loop stops at the first hit from the last shape back.
    for (int i = FDocument.ShapeCount() - 1; i >= 0 && !found; --i)
        if (TdtpShape* shape = FDocument.Shapes(i); shape->Visible() && !shape->HitTestDeep(position, found))
            found = nullptr;
    if (!found)
        return;
    // Shapes that cannot be edited, or any shape on a read-only document, only receive the double
    // click.
    if (FDocument.ReadOnly() || !found->AllowEdit())
        found->DblClick();
    else
        FDocument.StartShapeEdit(found);
    Repaint();
}

// ---- keys ----

bool TdtpInteraction::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    FModifiers = modifiers;
    // The edited shape takes every key, and the key is always reported as consumed.
    if (TdtpShape* edited = FDocument.EditedShape()) {
        edited->KeyDown(key, modifiers);
        Repaint();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Only between gestures: a shape deleted under a running drag would be dragged no more.
        if (FMode == TdtpInteractionMode::imIdle)
            DeleteSelection();
        return true;
    }
    // Arrow keys act only between gestures and only with something selected.
    if (FMode != TdtpInteractionMode::imIdle || FDocument.SelectionCount() == 0)
        return false;
    // With the default step of 0.1, Shift moves 1 per press.
    const float step = FArrowStep * (modifiers & Qt::ShiftModifier ? 10 : 1);
    switch (key) {
    case Qt::Key_Left: MoveSelectionBy(-step, 0); return true;
    case Qt::Key_Right: MoveSelectionBy(step, 0); return true;
    case Qt::Key_Up: MoveSelectionBy(0, -step); return true;
    case Qt::Key_Down: MoveSelectionBy(0, step); return true;
    default: return false;
    }
}

bool TdtpInteraction::KeyPress(QChar& key)
{
    // Character input is used only by a shape being edited.
    TdtpShape* edited = FDocument.EditedShape();
    if (!edited)
        return false;
    edited->KeyPress(key);
    Repaint();
    return true;
}

bool TdtpInteraction::KeyUp(int& key, Qt::KeyboardModifiers modifiers)
{
    FModifiers = modifiers;
    TdtpShape* edited = FDocument.EditedShape();
    if (!edited)
        return false;
    edited->KeyUp(key, modifiers);
    return true;
}

}  // namespace tessaly::document
