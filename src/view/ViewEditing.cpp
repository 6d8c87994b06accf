// The document view's editing: forwards input, maps cursor kinds onto Qt cursors, shows hints as
// tool tips and the "Unable to execute Undo" message in a box.
#include "view/ViewEditing.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolTip>

namespace tessaly::view {

using document::TdtpCursorKind;

// Builds a 24×24 pixmap cursor with its hot spot at the centre (12,12). It has an open arc of 270°
// that starts at 120° (Qt angles run counter-clockwise from three o'clock) on a 16×16 square
// centred in the pixmap, and a triangular head near the arc's start.
QCursor RotationCursor()
{
    QPixmap pixmap(24, 24);
    // A new QPixmap has undefined contents, so it is cleared to transparent first; only the arc
    // and the head then show.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arc;
    // arcMoveTo puts the current point on the ellipse at 120°, so arcTo starts there instead of
    // drawing a straight line from the origin.
    arc.arcMoveTo(4, 4, 16, 16, 120);
    arc.arcTo(4, 4, 16, 16, 120, 270);
    // Each part is drawn twice, first white 4 px wide and then black 2 px wide on top. This leaves
    // a 1 px white rim on each side, so the cursor shows on dark and light ground alike.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 2.0}}) {
        p.setPen(QPen(colour, width));
        p.drawPath(arc);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{QPointF(4, 2), QPointF(11, 6), QPointF(4, 11)});
    }
    p.end();
    return QCursor(pixmap, 12, 12);
}

// The four callbacks capture this; they belong to FEditing, a member that is destroyed together
// with this object.
TdtpEditingInteraction::TdtpEditingInteraction(TdtpDocumentView& view) : FView(view), FEditing(view.Document())
{
    FEditing.OnCursor = [this](TdtpCursorKind kind) { ApplyCursor(kind); };
    FEditing.OnRepaint = [this](const QRect& rect) {
        // An empty rect repaints the whole viewport; any other rect repaints only that area.
        if (rect.isEmpty()) FView.viewport()->update();
        else FView.viewport()->update(rect);
    };
    FEditing.OnHint = [this](QPoint at, const QString& text) {
        // Empty text hides the current tool tip. Otherwise the hint is shown at the viewport point
        // mapped to screen coordinates, and it hides after 2500 ms.
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(FView.viewport()->mapToGlobal(at), text, FView.viewport(), QRect(), 2500);
    };
    // A modal warning box with an empty title, parented on the view.
    FEditing.OnMessage = [this](const QString& text) { QMessageBox::warning(&FView, QString(), text); };
}

TdtpEditingInteraction::~TdtpEditingInteraction() = default;

// Sets the cursor on the viewport rather than on the scroll area, so the scroll bars keep their
// own. Rotation builds its pixmap anew on each call. Any kind not listed restores the inherited
// cursor.
void TdtpEditingInteraction::ApplyCursor(TdtpCursorKind kind)
{
    QWidget* target = FView.viewport();
    switch (kind) {
    case TdtpCursorKind::HandPoint: target->setCursor(Qt::PointingHandCursor); break;
    case TdtpCursorKind::SizeAll: target->setCursor(Qt::SizeAllCursor); break;
    case TdtpCursorKind::SizeNWSE: target->setCursor(Qt::SizeFDiagCursor); break;
    case TdtpCursorKind::SizeWE: target->setCursor(Qt::SizeHorCursor); break;
    case TdtpCursorKind::SizeNESW: target->setCursor(Qt::SizeBDiagCursor); break;
    case TdtpCursorKind::SizeNS: target->setCursor(Qt::SizeVerCursor); break;
    case TdtpCursorKind::Rotation: target->setCursor(RotationCursor()); break;
    case TdtpCursorKind::SizeCopy: target->setCursor(Qt::DragCopyCursor); break;
    case TdtpCursorKind::Insert: target->setCursor(Qt::CrossCursor); break;
    case TdtpCursorKind::Edit: target->setCursor(Qt::IBeamCursor); break;
    default: target->unsetCursor(); break;
    }
}

// Runs the command and turns a DocumentError into a beep; any other exception passes on to the
// caller. The lambdas below capture by reference, which holds because the command runs before
// Guarded returns.
template <class Command>
void TdtpEditingInteraction::Guarded(Command command)
{
    try {
        command();
    } catch (const document::DocumentError&) {
        QApplication::beep();
    }
}

void TdtpEditingInteraction::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    // Each mouse command is guarded, so a refused one gives only a beep and leaves FEditing's
    // state as it was at the throw.
    Guarded([&] { FEditing.MouseDown(button, modifiers, position); });
}

void TdtpEditingInteraction::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position)
{
    Guarded([&] { FEditing.MouseMove(buttons, modifiers, position); });
}

void TdtpEditingInteraction::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    Guarded([&] { FEditing.MouseUp(button, modifiers, position); });
}

void TdtpEditingInteraction::MouseDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    Guarded([&] { FEditing.MouseDblClick(button, modifiers, position); });
}

// key goes by reference so FEditing may change it. consumed stays false when a DocumentError is
// thrown, so the view then handles the key itself.
bool TdtpEditingInteraction::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    bool consumed = false;
    Guarded([&] { consumed = FEditing.KeyDown(key, modifiers); });
    return consumed;
}

// KeyPress, KeyUp and CancelInteraction are not guarded: a DocumentError from them reaches the
// view.
bool TdtpEditingInteraction::KeyPress(QChar& key) { return FEditing.KeyPress(key); }

bool TdtpEditingInteraction::KeyUp(int& key, Qt::KeyboardModifiers modifiers) { return FEditing.KeyUp(key, modifiers); }

void TdtpEditingInteraction::CancelInteraction() { FEditing.CancelInteraction(); }

void TdtpEditingInteraction::StartEditSelection() { Guarded([&] { FEditing.StartEditSelection(); }); }

void TdtpEditingInteraction::CopyToClipboard() { Guarded([&] { FEditing.CopyToClipboard(); }); }

void TdtpEditingInteraction::CutToClipboard() { Guarded([&] { FEditing.CutToClipboard(); }); }

void TdtpEditingInteraction::PasteFromClipboard() { Guarded([&] { FEditing.PasteFromClipboard(); }); }

// True only in imEditing mode. The view uses it to take shortcut keys and input-method text.
bool TdtpEditingInteraction::Editing() const { return FEditing.Mode() == document::TdtpInteractionMode::imEditing; }

void TdtpEditingInteraction::PaintOverlay(QPainter& painter) { FEditing.Paint(painter); }

}  // namespace tessaly::view
