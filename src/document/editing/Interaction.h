// TdtpInteraction: how the user works on the current page of a document with mouse and keyboard:
// hit testing, selection and rubber band, moving, resizing and rotating through handles with grid
// and angle snapping, Ctrl-drag copies, insertion by click or by dragging a frame, in-place editing,
// the clipboard and undo steps. Widget-free: the view feeds it viewport pixels and paints what it
// draws; cursors, hints and repaints go back through callbacks.
#pragma once

#include "document/core/Document.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <utility>

class QPainter;

namespace tessaly::document {

enum class TMultiSelectMethodType { msmCtrl, msmSimple };

enum class TdtpInteractionMode { imIdle, imDragging, imRubberBand, imInsertPending, imInsertDragging, imEditing };

// Mouse cursors the interaction asks for; the view turns them into real cursors.
enum class TdtpCursorKind {
    Default, HandPoint, SizeAll, SizeNWSE, SizeWE, SizeNESW, SizeNS, Rotation, SizeCopy, Insert, Edit
};

// The resize cursor of handle code 2 to 9 on a shape turned by `angle` degrees.
TdtpCursorKind ResizeCursor(int code, float angle);

class TdtpInteraction {
public:
    explicit TdtpInteraction(TdtpDocument& document);
    ~TdtpInteraction();
    TdtpInteraction(const TdtpInteraction&) = delete;
    TdtpInteraction& operator=(const TdtpInteraction&) = delete;

    TdtpDocument& Document() { return FDocument; }
    TdtpInteractionMode Mode() const;
    TMultiSelectMethodType MultiSelectMethod() const { return FMultiSelect; }
    void SetMultiSelectMethod(TMultiSelectMethodType v) { FMultiSelect = v; }
    bool UseClipboard() const { return FUseClipboard; }
    void SetUseClipboard(bool v) { FUseClipboard = v; }
    // Distance the arrow keys move the selection (mm); with Shift ten times as far.
    float ArrowStep() const { return FArrowStep; }
    void SetArrowStep(float mm) { FArrowStep = mm; }

    // ---- hit testing and selection ----
    std::pair<int, TdtpShape*> HitTestAt(QPoint screenPoint) const;  // (handle code, shape)
    void ToggleSelection(TdtpShape* shape);
    void SelectInRect(const QRect& screenRect);

    // ---- insertion: the caller hands over a shape it created ----
    void InsertShape(std::unique_ptr<TdtpShape> shape, bool dragToSize);
    void InsertShapeByClick(std::unique_ptr<TdtpShape> shape) { InsertShape(std::move(shape), false); }
    void InsertShapeByDrag(std::unique_ptr<TdtpShape> shape) { InsertShape(std::move(shape), true); }
    void FinishInsert(bool accept);
    TdtpShape* InsertedShape() const { return FInserted.get(); }

    // ---- commands (each one undo step) ----
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void DeleteSelection();
    void MoveSelectionBy(float dx, float dy);
    bool Undo();
    bool Redo();
    void StartEditSelection();  // F2
    void CancelInteraction();   // Escape

    // ---- input from the view (viewport pixels) ----
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void MouseDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    bool KeyDown(int& key, Qt::KeyboardModifiers modifiers);  // true: consumed
    bool KeyPress(QChar& key);
    bool KeyUp(int& key, Qt::KeyboardModifiers modifiers);
    bool Dragging() const;

    // Handles of the selected shapes, the drag preview, the rubber band, the insertion frame and the
    // decorations of the shape being edited, over the painted page.
    void Paint(QPainter& canvas);

    TdtpCursorKind Cursor() const { return FCursor; }

    std::function<void(TdtpCursorKind)> OnCursor;
    std::function<void(QPoint screenPoint, const QString& text)> OnHint;  // empty text: hide
    std::function<void(const QRect& screenRect)> OnRepaint;              // an empty rect: everything
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseDown, OnMouseUp;
    std::function<void(const QString& message)> OnMessage;               // "Unable to execute Undo"

private:
    struct Clipboard;

    QPointF DocPoint(QPoint screenPoint, bool snapped) const;
    bool SnapWanted() const;
    void SetCursor(TdtpCursorKind cursor);
    void Repaint(const QRect& rect = QRect());
    void EndRunningInteraction();  // a drag without change, a rubber band without selecting
    bool RunHistory(bool redo);    // one group of the undo (or redo) list
    void PressLeft(Qt::KeyboardModifiers modifiers, QPoint position);
    void Hover(QPoint position);
    void StartDrag();
    void UpdateDragPreview();
    void CommitDrag(Qt::KeyboardModifiers modifiers);
    void CopyByDrag();
    void ReleaseInsertFrame();
    QRect InsertFrame() const;
    QRect RubberBand() const;
    QRect PreviewBounds() const;
    bool Editing() const { return FDocument.EditedShape() != nullptr; }

    TdtpDocument& FDocument;
    std::unique_ptr<TdtpShape> FInserted;
    TdtpInteractionMode FMode = TdtpInteractionMode::imIdle;
    TMultiSelectMethodType FMultiSelect = TMultiSelectMethodType::msmSimple;
    TdtpCursorKind FCursor = TdtpCursorKind::Default;
    TdtpShape* FHitShape = nullptr;
    TdtpShape* FHintShape = nullptr;
    TdtpPage* FCopySource = nullptr;
    QByteArray FPrivateClipboard;
    QPointF FOrigin, FOffset;  // document mm
    QPoint FPressPixel, FCurrentPixel;
    QRect FLastPreview;
    Qt::KeyboardModifiers FModifiers;
    int FCode = 0;
    float FArrowStep = 0.1f;
    bool FDragToSize = false, FAltState = false, FPreviewDrawn = false, FIgnoreNextUp = false;
    bool FLeftDown = false, FUseClipboard = true;
};

}  // namespace tessaly::document
