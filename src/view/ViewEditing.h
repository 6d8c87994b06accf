// TdtpEditingInteraction: the interactive editing of the document, plugged into the document view:
// mouse and keys go to the widget-free TdtpInteraction, and its cursors, hints, repaints and
// messages come back to the widget.
#pragma once

#include "document/editing/Interaction.h"
#include "view/DocumentView.h"

namespace tessaly::view {

class TdtpEditingInteraction : public TdtpViewInteraction {
public:
    explicit TdtpEditingInteraction(TdtpDocumentView& view);
    ~TdtpEditingInteraction() override;

    document::TdtpInteraction& Editing() { return FEditing; }

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position) override;
    void MouseDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position) override;
    bool KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool KeyPress(QChar& key) override;
    bool KeyUp(int& key, Qt::KeyboardModifiers modifiers) override;
    void CancelInteraction() override;
    void StartEditSelection() override;
    void CopyToClipboard() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    bool Dragging() const override { return FEditing.Dragging(); }
    bool Editing() const override;
    void PaintOverlay(QPainter& painter) override;

private:
    template <class Command>
    void Guarded(Command command);  // a command refused while the document is busy does nothing
    void ApplyCursor(document::TdtpCursorKind kind);

    TdtpDocumentView& FView;
    document::TdtpInteraction FEditing;
};

// The rotation cursor: a circular arrow.
QCursor RotationCursor();

}  // namespace tessaly::view
