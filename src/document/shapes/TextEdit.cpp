// In-place editing of a text shape: starting and ending, keys, mouse, the caret blink and the
// character positions that map the caret to the laid-out spans.
#include "document/shapes/TextBaseShape.h"

#include "document/core/Document.h"
#include "document/shapes/LineEdit.h"
#include "document/shapes/TextEditPaint.h"

#include <algorithm>

namespace tessaly::document {
namespace {

constexpr std::chrono::milliseconds kCaretBlink{400};
constexpr float kEditCurb = 2;  // mm round the shape while editing (the edit border lies 1 mm out)

bool IsCancelKey(int key, Qt::KeyboardModifiers shift)
{
    return key == Qt::Key_Escape || key == Qt::Key_Cancel || (key == Qt::Key_Pause && (shift & Qt::ControlModifier));
}

bool IsAcceptKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_F2 || key == Qt::Key_Execute;
}

}  // namespace

// ---- start and end ----

void TdtpTextBaseShape::StartEdit()
{
    FSavedText = FText;
    if (!AllowEdit()) {
        TdtpEffectShape::StartEdit();  // reports the double click and ends the edit at once
        return;
    }
    FEditor = std::make_unique<TdtpLineEdit>(FText, FMultiLine);
    FEditor->SelectAll();
    FEditLayoutStale = true;
    EnsureEditLayout();
    ShowCaret();
}

void TdtpTextBaseShape::EndEdit(bool accept)
{
    if (!FEditor)
        return;
    InvalidateScreen();  // still with the edit curbs: the border goes too
    FEditor.reset();
    FBorderPainter.reset();
    FMouseSelecting = false;
    if (!accept)
        SetText(FSavedText);
    InvalidateScreen();
}

void TdtpTextBaseShape::FinishEditing(bool accept)
{
    if (Document() && Document()->EditedShape() == this)
        Document()->EndShapeEdit(accept);
    else
        EndEdit(accept);
}

int TdtpTextBaseShape::CaretIndex() const { return FEditor ? FEditor->CaretPos() : -1; }

int TdtpTextBaseShape::SelStart() const { return FEditor ? FEditor->SelStart() : 0; }

int TdtpTextBaseShape::SelLength() const { return FEditor ? FEditor->SelLength() : 0; }

// ---- keeping the editor and the layout together ----

float TdtpTextBaseShape::EditDpm() const
{
    // The resolution of the shape's cache on screen: the caret sits where the cached glyphs are.
    return Document() ? Document()->ScreenContext().RenderDpm : kDpm150;
}

void TdtpTextBaseShape::EnsureEditLayout()
{
    if (!FEditor)
        return;
    if (FEditor->Text() != FText) {  // the text was set from outside (undo, a panel)
        FEditor->SetText(FText);
        FEditLayoutStale = true;
    }
    const float dpm = EditDpm();
    if (!FEditLayoutStale && dpm == FEditLayoutDpm)
        return;
    UpdateCharPositions(dpm);
    FEditor->SetLayout(FCharPositions, FCharSpans);
    FEditLayoutDpm = dpm;
    FEditLayoutStale = false;
}

void TdtpTextBaseShape::ApplyEditorChange()
{
    if (FEditor->Text() != FText)
        SetText(FEditor->Text());  // undo record, re-layout and auto-size
    EnsureEditLayout();
    ShowCaret();
}

void TdtpTextBaseShape::ShowCaret()
{
    FBlinkStart = std::chrono::steady_clock::now();
    FCaretVisible = true;
    InvalidateScreen();
}

void TdtpTextBaseShape::Animate()
{
    if (!FEditor)
        return;
    const bool visible = (std::chrono::steady_clock::now() - FBlinkStart) / kCaretBlink % 2 == 0;
    if (visible == FCaretVisible)
        return;
    FCaretVisible = visible;
    InvalidateScreen();
}

void TdtpTextBaseShape::AdjustCurbs(float& left, float& top, float& bottom, float& right) const
{
    TdtpEffectShape::AdjustCurbs(left, top, bottom, right);
    if (!FEditor)
        return;
    left = std::max(left, kEditCurb);
    top = std::max(top, kEditCurb);
    bottom = std::max(bottom, kEditCurb);
    right = std::max(right, kEditCurb);
}

// ---- keys ----

void TdtpTextBaseShape::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (!FEditor)
        return;
    if (IsCancelKey(key, shift) || IsAcceptKey(key) || ((key == Qt::Key_Return || key == Qt::Key_Enter) && !FMultiLine)) {
        const bool accept = !IsCancelKey(key, shift);
        key = 0;
        FinishEditing(accept);  // the editor is gone afterwards
        return;
    }
    EnsureEditLayout();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        FEditor->InsertText(QStringLiteral("\r\n"));
    else if (!FEditor->KeyDown(key, shift))
        return;  // a character key: its text arrives through KeyPress
    key = 0;
    ApplyEditorChange();
}

void TdtpTextBaseShape::KeyPress(QChar& key)
{
    if (!FEditor)
        return;
    EnsureEditLayout();
    if (!FEditor->InsertChar(key))
        return;
    key = QChar();
    ApplyEditorChange();
}

// ---- mouse ----

QPointF TdtpTextBaseShape::MirrorLocal(QPointF p) const
{
    return {Mirrored() ? DocWidth() - p.x() : p.x(), Flipped() ? DocHeight() - p.y() : p.y()};
}

QPointF TdtpTextBaseShape::EditLocal(int x, int y) const
{
    return MirrorLocal(ScreenToLocal(QPointF(x + 0.5, y + 0.5)));  // the centre of the pixel
}

// The line whose height holds `local`'s y (the nearest line above or below it), then the last
// caret position of that line that is not right of its x.
int TdtpTextBaseShape::CharAtLocal(QPointF local) const
{
    if (FSpans.empty())
        return 0;
    int line = 0;
    for (int s = 0; s < SpanCount(); ++s)
        if (local.y() >= FSpans[size_t(s)]->Y)
            line = s;
    int found = -1;
    for (int i = 0; i < int(FCharSpans.size()); ++i) {
        if (FCharSpans[size_t(i)] != line)
            continue;
        if (found < 0 || FCharPositions[size_t(i)].x() <= local.x())
            found = i;
        if (FCharPositions[size_t(i)].x() > local.x())
            break;
    }
    return std::max(found, 0);
}

void TdtpTextBaseShape::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!FEditor)
        return;
    const QPointF local = EditLocal(x, y);
    if (!QRectF(0, 0, DocWidth(), DocHeight()).contains(local)) {
        FinishEditing(true);  // a press outside the shape ends the edit
        return;
    }
    if (button != Qt::LeftButton)
        return;
    EnsureEditLayout();
    FEditor->SetCaret(CharAtLocal(local), shift & Qt::ShiftModifier);
    FMouseSelecting = true;
    ShowCaret();
}

void TdtpTextBaseShape::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!FEditor || !FMouseSelecting)
        return;
    EnsureEditLayout();
    const int caret = CharAtLocal(EditLocal(x, y));
    if (caret == FEditor->CaretPos())
        return;
    FEditor->SetCaret(caret, true);  // dragging selects
    ShowCaret();
}

void TdtpTextBaseShape::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { FMouseSelecting = false; }

void TdtpTextBaseShape::MouseDblClick(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (!FEditor || button != Qt::LeftButton)
        return;
    const QPointF local = EditLocal(x, y);
    if (!QRectF(0, 0, DocWidth(), DocHeight()).contains(local))
        return;
    EnsureEditLayout();
    FEditor->SelectWordAt(CharAtLocal(local));
    FMouseSelecting = false;
    ShowCaret();
}

Qt::CursorShape TdtpTextBaseShape::EditCursor(QPoint screenPoint) const
{
    if (!FEditor)
        return Qt::ArrowCursor;
    const QPointF local = EditLocal(screenPoint.x(), screenPoint.y());
    return QRectF(0, 0, DocWidth(), DocHeight()).contains(local) ? Qt::IBeamCursor : Qt::ArrowCursor;
}

}  // namespace tessaly::document
