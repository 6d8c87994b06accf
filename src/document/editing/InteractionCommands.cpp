// The commands of the interaction: insertion, selection by rectangle, the clipboard, deleting,
// moving by the arrow keys, undo and redo. Each command that changes the page is one undo step.
#include "document/editing/Interaction.h"

#include "document/editing/DragGeometry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPolygonF>

#include <vector>

namespace tessaly::document {
namespace {

// Opens an undo group for the lifetime of the scope, closed even when the command throws.
class UndoStep {
public:
    // Pairs BeginUndo with EndUndo for the scope. CutToClipboard and PasteFromClipboard call
    // CopyToClipboard while their own step is open, so a second BeginUndo comes before the outer
    // EndUndo.
    explicit UndoStep(TdtpDocument& document) : FDocument(document) { FDocument.BeginUndo(); }
    ~UndoStep() { FDocument.EndUndo(); }
    // Copying is deleted so that exactly one EndUndo runs for each BeginUndo.
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    TdtpDocument& FDocument;
};

// Takes the selection into a vector before the callers change any shape, so their loops go over a
// fixed list instead of indexing Selection(i) as it changes.
std::vector<TdtpShape*> SelectedShapes(const TdtpDocument& document)
{
    std::vector<TdtpShape*> shapes;
    for (int i = 0; i < document.SelectionCount(); ++i)
        shapes.push_back(document.Selection(i));
    return shapes;
}

// Shifts only the left and top of the bounds. The sums are formed in double and then narrowed to
// float.
void MoveBy(TdtpShape& shape, double dx, double dy)
{
    shape.SetBoundsLeft(float(shape.BoundsLeft() + dx));
    shape.SetBoundsTop(float(shape.BoundsTop() + dy));
}

}  // namespace

// ---- selection ----

void TdtpInteraction::ToggleSelection(TdtpShape* shape)
{
    // A null shape is ignored.
    if (!shape)
        return;
    // Only a shape that ends up selected takes the focus. Deselecting a shape leaves the focus
    // where it was.
    shape->SetSelected(!shape->Selected());
    if (shape->Selected())
        FDocument.SetFocusedShape(shape);
}

void TdtpInteraction::SelectInRect(const QRect& screenRect)
{
    // The rectangle is normalised, so a band dragged up or to the left still has a positive size.
    const QPolygonF band(QRectF(screenRect.normalized()));
    FDocument.BeginUpdate();
    for (int i = 0; i < FDocument.ShapeCount(); ++i) {
        TdtpShape* shape = FDocument.Shapes(i);
        // Every shape on the page is set, not only the ones that meet the band, so shapes outside
        // the band are deselected.
        shape->SetSelected(shape->CreateBoundsRegion().intersects(band));
    }
    // The focus goes to the first selected shape.
    FDocument.SetFocusedShape(FDocument.Selection(0));
    FDocument.EndUpdate();
    Repaint();
}

QRect TdtpInteraction::RubberBand() const { return QRect(FPressPixel, FCurrentPixel).normalized(); }

// ---- insertion ----

void TdtpInteraction::InsertShape(std::unique_ptr<TdtpShape> shape, bool dragToSize)
{
    FDocument.CheckNotBusy();
    if (!shape)
        return;
    // An open shape edit is ended and any pending insertion is dropped through FinishInsert(false)
    // before the new shape is taken. Only one inserted shape is held at a time.
    if (Editing())
        FDocument.EndShapeEdit(true);
    if (FInserted)
        FinishInsert(false);
    EndRunningInteraction();
    // FInserted owns the shape until FinishInsert either hands it to the document or drops it.
    FInserted = std::move(shape);
    FDragToSize = dragToSize;
    FDocument.ClearSelection();
    FMode = TdtpInteractionMode::imInsertPending;
    SetCursor(TdtpCursorKind::Insert);
    Repaint();
    if (FDocument.OnShapeInsertStart)
        FDocument.OnShapeInsertStart(&FDocument, FInserted.get());
}

void TdtpInteraction::FinishInsert(bool accept)
{
    if (!FInserted)
        return;
    FMode = TdtpInteractionMode::imIdle;
    // The shape is moved out first, so FInserted is already empty on the early return below.
    std::unique_ptr<TdtpShape> shape = std::move(FInserted);
    SetCursor(TdtpCursorKind::Default);
    Repaint();
    TdtpPage* page = FDocument.CurrentPage();
    // When the insertion is rejected or there is no page, OnShapeInsertClosed receives nullptr.
    // OnShapeDestroy still sees the shape, because the unique_ptr frees it only when the function
    // returns.
    if (!accept || !page) {
        if (FDocument.OnShapeInsertClosed)
            FDocument.OnShapeInsertClosed(&FDocument, nullptr);
        if (FDocument.OnShapeDestroy)
            FDocument.OnShapeDestroy(&FDocument, shape.get());
        return;
    }
    const QPointF corner = FOrigin - QPointF(page->DocLeft(), page->DocTop());
    // Without a drag offset the shape keeps its own size. For example, an origin of (10,20) on a
    // page at (0,0) with a 30×40 shape gives a far corner of (40,60).
    const QPointF far = FOffset.isNull() ? corner + QPointF(shape->DocWidth(), shape->DocHeight()) : corner + FOffset;
    // Not normalised: a line drawn leftward or upward runs from the press to the release point.
    shape->SetBoundsRect(QRectF(corner, far));
    // The raw pointer is kept because ownership passes to the document in the next step.
    TdtpShape* raw = shape.get();
    {
        // Only AddShape falls inside the undo step. The step closes before the callback and the
        // selection changes.
        UndoStep step(FDocument);
        FDocument.AddShape(std::move(shape));
    }
    if (FDocument.OnShapeInsertClosed)
        FDocument.OnShapeInsertClosed(&FDocument, raw);
    raw->Rebuild();
    FDocument.BeginUpdate();
    FDocument.ClearSelection();
    raw->SetSelected(true);
    FDocument.SetFocusedShape(raw);
    FDocument.EndUpdate();
    // A freehand shape goes straight into shape editing after it is inserted.
    if (raw->ClassName() == QLatin1String("TdtpFreehandShape"))
        FDocument.StartShapeEdit(raw);
    Repaint();
}

QRect TdtpInteraction::InsertFrame() const
{
    const QPoint origin = FDocument.DocToScreen(FOrigin);
    QPoint far = FDocument.DocToScreen(FOrigin + FOffset);
    // Keeping the aspect uses the smaller scale, so the frame fits inside the dragged rectangle
    // and follows the drag's direction. For example, a 10×5 shape at dpm 2 gives w=20, h=10. A
    // drag of dx=60, dy=−20 gives s=min(2,3)=2, so the far corner is origin+(40,−20).
    if (FInserted && FInserted->PreserveAspect() && FInserted->DocWidth() > 0 && FInserted->DocHeight() > 0) {
        const double dpm = FDocument.ScreenDpm();
        const double dx = far.x() - origin.x(), dy = far.y() - origin.y();
        const double w = FInserted->DocWidth() * dpm, h = FInserted->DocHeight() * dpm;
        const double s = std::min(std::abs(dy) / h, std::abs(dx) / w);
        far = origin + QPoint(int((dx < 0 ? -1 : 1) * std::lround(s * w)), int((dy < 0 ? -1 : 1) * std::lround(s * h)));
    }
    return QRect(origin, far);  // from the press point: a line draws itself from there
}

// ---- clipboard ----

void TdtpInteraction::CopyToClipboard()
{
    FDocument.CheckNotBusy();
    // With nothing selected, nothing is copied and FCopySource is left unchanged.
    if (FDocument.SelectionCount() == 0)
        return;
    UndoStep step(FDocument);
    const QByteArray text = FDocument.SaveSelectionToString();
    // The serialised selection goes either to the system clipboard as UTF-8 text or to the private
    // buffer.
    if (FUseClipboard)
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    else
        FPrivateClipboard = text;
    // The page is recorded so that a paste onto the same page can be offset from the originals.
    FCopySource = FDocument.CurrentPage();
}

void TdtpInteraction::CutToClipboard()
{
    FDocument.CheckNotBusy();
    // A read-only document or an empty selection makes the cut do nothing, and the clipboard is
    // left untouched.
    if (FDocument.ReadOnly() || FDocument.SelectionCount() == 0)
        return;
    UndoStep step(FDocument);
    CopyToClipboard();
    FDocument.DeleteSelection();
    FCopySource = nullptr;  // the paste then lands where the shapes were
    Repaint();
}

void TdtpInteraction::PasteFromClipboard()
{
    FDocument.CheckNotBusy();
    if (FDocument.ReadOnly())
        return;   // a locked label takes no shapes
    const QByteArray text = FUseClipboard ? QGuiApplication::clipboard()->text().toUtf8() : FPrivateClipboard;
    UndoStep step(FDocument);
    // When no shapes load, the paste stops here. The loop below treats the selection as the pasted
    // shapes.
    if (FDocument.LoadSelectionFromString(text) == 0)
        return;
    // Each shape is shifted by its own paste offset, but only when pasting onto the page the
    // shapes were copied from.
    if (FDocument.CurrentPage() == FCopySource)
        for (TdtpShape* shape : SelectedShapes(FDocument)) {
            float dx = 0, dy = 0;
            shape->GetPasteOffset(dx, dy);
            MoveBy(*shape, dx, dy);
        }
    // A paste onto another page keeps the positions but records that page. A second paste there is
    // then offset.
    FCopySource = FDocument.CurrentPage();
    CopyToClipboard();  // the next paste steps further
    FDocument.SetFocusedShape(FDocument.Selection(0));
    Repaint();
}

// ---- other commands ----

void TdtpInteraction::DeleteSelection()
{
    // Delete does nothing while a shape is being edited.
    if (Editing())
        return;
    UndoStep step(FDocument);
    FDocument.DeleteSelection();
    Repaint();
}

void TdtpInteraction::MoveSelectionBy(float dx, float dy)
{
    FDocument.CheckNotBusy();
    {
        UndoStep step(FDocument);
        // All the moves form one undo step. Shapes whose AllowMove is false stay where they are.
        for (TdtpShape* shape : SelectedShapes(FDocument))
            if (shape->AllowMove())
                MoveBy(*shape, dx, dy);
    }
    // Repainting and the ShapeChanged notice come after the undo step has closed.
    Repaint();
    FDocument.ShapeChanged(FDocument.FocusedShape());
}

bool TdtpInteraction::Undo() { return RunHistory(false); }

bool TdtpInteraction::Redo() { return RunHistory(true); }

bool TdtpInteraction::RunHistory(bool redo)
{
    // Any edit or running interaction is finished first, so the history acts on a settled
    // document.
    if (Editing())
        FDocument.EndShapeEdit(true);
    EndRunningInteraction();
    // An empty history returns false without showing any message.
    if ((redo ? FDocument.RedoCount() : FDocument.UndoCount()) == 0)
        return false;
    const bool done = redo ? FDocument.Redo() : FDocument.Undo();
    // A failed Undo or Redo is reported through OnMessage, when it is set, and still returns
    // false.
    if (!done && OnMessage)
        OnMessage(QStringLiteral("Unable to execute Undo"));
    Repaint();
    return done;
}

void TdtpInteraction::StartEditSelection()
{
    // Editing starts only in vmEdit mode on a document that is not read-only. It uses the first
    // selected shape, if there is one.
    if (FDocument.ReadOnly() || FDocument.Mode() != TdtpViewerModeType::vmEdit)
        return;
    EndRunningInteraction();
    if (TdtpShape* shape = FDocument.Selection(0))
        FDocument.StartShapeEdit(shape);
    Repaint();
}

void TdtpInteraction::CancelInteraction()
{
    if (Editing())
        return;  // the edited shape takes Escape itself
    // Ends any drag, band or insertion that is still running and resets the cursor.
    EndRunningInteraction();
    SetCursor(TdtpCursorKind::Default);
}

}  // namespace tessaly::document
