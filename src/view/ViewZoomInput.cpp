// TdtpDocumentView: zoom (keeping the window centre on its document point), the mouse wheel,
// hot-zone scrolling, mouse input with the rulers' hair lines, and the view's keyboard commands.
#include "view/DocumentView.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tessaly::view {

using namespace tessaly::document;

namespace {

// Bounds of screen dots per millimetre; every zoom is clamped into this range.
constexpr float kMinDpm = 0.01f, kMaxDpm = 2000.0f;
// Each edge's hot zone is 7% of the viewport: an 800 px wide viewport has 56 px zones at left and
// right.
constexpr double kHotZoneFraction = 0.07;
// Caps the time counted for one hot-zone step, so a late step after a pause does not scroll a long
// way at once.
constexpr int kMaxHotZoneStepMs = 200;

}  // namespace

// ---- zoom ----

void TdtpDocumentView::SetScreenDpmRaw(float value)
{
    // The negated comparison also rejects NaN, so NaN, infinities, zero and negatives are all
    // ignored.
    if (!std::isfinite(value) || !(value > 0))
        return;
    value = std::clamp(value, kMinDpm, kMaxDpm);
    FDocument->SetScreenDpm(value);
    // When rendering follows screen resolution, the render resolution takes the new zoom too.
    if (FDocument->RenderAtScreenRes())
        FDocument->SetRenderDpm(value);
}

// Unlike the raw setter, this one also recomputes the scroll extent and repaints.
void TdtpDocumentView::SetScreenDpm(float value)
{
    SetScreenDpmRaw(value);
    UpdateScrollExtent();
    viewport()->update();
}

void TdtpDocumentView::ZoomBy(double factor)
{
    if (!std::isfinite(factor) || !(factor > 0))
        return;
    // The old scroll positions are read before zooming, because the new positions are derived from
    // them.
    const int oldX = horizontalScrollBar()->value(), oldY = verticalScrollBar()->value();
    const QSize client = viewport()->size();
    SetScreenDpmRaw(float(FDocument->ScreenDpm() * factor));
    UpdateScrollExtent();
    // The paper's border does not grow with the zoom: it is kept out of the scaling so that the
    // centre stays exactly on its point.
    const double border = PageBorder();
    // Keeps the document point at the window centre. For example, factor 2, old 100, half 300 and
    // border 10 give 2·(300+100−10)−300+10 = 490.
    const auto scaled = [&](int old, int half) { return int(std::lround(factor * (half + old - border) - half + border)); };
    // At scroll position (0,0) the view stays at the top-left corner instead of following the
    // centre.
    if (oldX != 0 || oldY != 0)
        SetScrollPosition(scaled(oldX, client.width() / 2), scaled(oldY, client.height() / 2));
    viewport()->update();
}

void TdtpDocumentView::ZoomIn()
{
    // The percent is scaled by the same 1.1 step as the zoom, so ten ZoomIn calls from 100 reach
    // about 259.
    FZoomPercent *= 1.1f;
    ZoomBy(1.1);
}

void TdtpDocumentView::ZoomOut()
{
    FZoomPercent /= 1.1f;
    ZoomBy(1 / 1.1);
}

void TdtpDocumentView::ZoomToWidth()
{
    const double width = FDocument->PageWidth();
    if (!(width > 0))
        return;
    const int allowance = FDocument->ViewStyle() == TdtpViewStyleType::vsPrintLayout ? 22 : 0;
    // The new zoom can add or remove the vertical scroll bar, which changes the viewport width. A
    // second pass fits again; the loop stops after one pass if the width did not change.
    for (int pass = 0; pass < 2; ++pass) {  // again when a scroll bar came or went
        const int client = viewport()->width();
        SetScreenDpmRaw(float((client - allowance) / width));
        UpdateScrollExtent();
        if (viewport()->width() == client)
            break;
    }
    viewport()->update();
}

void TdtpDocumentView::ZoomToPage()
{
    const double width = FDocument->PageWidth(), height = FDocument->PageHeight();
    if (!(width > 0) || !(height > 0))
        return;
    const bool printLayout = FDocument->ViewStyle() == TdtpViewStyleType::vsPrintLayout;
    const int allowance = printLayout ? 23 : 1;
    for (int pass = 0; pass < 2; ++pass) {
        const QSize client = viewport()->size();
        // Takes the smaller of the two fits. For example, an 800×600 client, allowance 1 and a
        // 100×50 mm page give min(7.99, 11.98) = 7.99 dpm.
        SetScreenDpmRaw(float(std::min((client.width() - allowance) / width, (client.height() - allowance) / height)));
        UpdateScrollExtent();
    }
    // The page's width on screen as a percentage of the viewport width; 100 mm at 7.99 dpm over
    // 800 px gives about 99.9. max(1, …) avoids dividing by zero on an empty viewport.
    FZoomPercent = float(width * FDocument->ScreenDpm() / std::max(1, viewport()->width()) * 100);
    viewport()->update();
}

void TdtpDocumentView::SetZoomPercent(float value)
{
    // Acts only in auto-width mode. It fits the width first and then scales by the percent, so 150
    // means 1.5 times the fitted width.
    if (!FAutoWidth || !std::isfinite(value) || !(value > 0))
        return;
    FZoomPercent = value;
    ZoomToWidth();
    ZoomBy(value / 100.0);
}

void TdtpDocumentView::ResetZoom()
{
    FZoomPercent = 100;
    ZoomToWidth();
}

void TdtpDocumentView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int width = viewport()->width();
    const bool widthChanged = width != FLastClientWidth;
    FLastClientWidth = width;
    // Refits only when the width changed, auto width is on and the percent is exactly 100; every
    // other resize just recomputes the extent.
    if (widthChanged && FAutoWidth && FZoomPercent == 100)
        ZoomToWidth();
    else
        UpdateScrollExtent();
}

// ---- wheel and hot zone ----

void TdtpDocumentView::wheelEvent(QWheelEvent* event)
{
    if (!FScrollWithMouseWheel) {
        // Ignoring the event lets Qt pass it on to the parent widget.
        event->ignore();
        return;
    }
    NoteActivity();
    const QPoint delta = event->angleDelta();
    const int raw = delta.y() != 0 ? delta.y() : delta.x();
    // Shift, or a wheel that turns only sideways, scrolls horizontally.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    // angleDelta counts 120 per notch, so one notch with 3 wheel lines scrolls 3 single steps.
    // Integer division truncates: a fine delta of 30 gives 90/120 = 0, and nothing scrolls.
    const int lines = raw * QApplication::wheelScrollLines() / 120;
    bar->setValue(bar->value() - lines * bar->singleStep());
    event->accept();
}

void TdtpDocumentView::HotZoneStep()
{
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    // restart returns the milliseconds since the previous step and restarts the clock.
    const int elapsed = int(std::min<qint64>(FHotZoneClock.restart(), kMaxHotZoneStepMs));
    const QWidget* area = parentWidget() ? parentWidget() : viewport();
    // The cursor must lie inside the parent widget, or inside the viewport when there is no
    // parent.
    const bool inParent = area->rect().contains(area->mapFromGlobal(QCursor::pos()));
    const QSize size = viewport()->size();
    const double zoneX = size.width() * kHotZoneFraction, zoneY = size.height() * kHotZoneFraction;
    // Depth runs from −1 to 0 in the leading zone and from 0 to 1 in the trailing one. For
    // example, zone 56 at position 14 gives −(42/56) = −0.75.
    const auto depth = [](double position, double length, double zone) {
        if (position < zone) return -std::min(1.0, (zone - position) / zone);
        if (position > length - zone) return std::min(1.0, (position - (length - zone)) / zone);
        return 0.0;
    };
    const double dx = depth(cursor.x(), size.width(), zoneX), dy = depth(cursor.y(), size.height(), zoneY);
    const bool wanted = FDocument->HotzoneScrolling() == TdtpHZScrollingType::hzsAlways
                        || (FInteraction && FInteraction->Dragging())
                        || QApplication::mouseButtons() != Qt::NoButton;
    // Cursor speed in pixels per second since the last step.
    const double speed = std::hypot(cursor.x() - FHotZoneLastCursor.x(), cursor.y() - FHotZoneLastCursor.y())
                         / std::max(1, elapsed) * 1000;
    FHotZoneLastCursor = cursor;
    if (!inParent || (dx == 0 && dy == 0) || !wanted) {
        // A fast cursor (over 30 px/s) or one outside the area resets the dwell, so scrolling
        // starts slowly again next time.
        if (speed > 30 || !inParent)
            FHotZoneDwell = 10;  // a cursor moving on outside the zone ends the scrolling
        return;
    }
    // Speed grows with the square of the depth, the time since the last step and the dwell time.
    const double deepest = std::max(std::fabs(dx), std::fabs(dy));
    // Dwell adds up the elapsed ms, capped at 700·(1+4·depth). The factor therefore rises to at
    // most 1 at the edge of the zone and at most 5 at full depth.
    FHotZoneDwell = std::min(FHotZoneDwell + elapsed, 700.0 * (1 + 4 * deepest));
    const double factor = FHotZoneDwell / 700.0;
    // For example, d = −0.75, 50 ms and factor 1 give −0.5625·50 = −28.125, which rounds to −28
    // px.
    const auto step = [&](double d) { return int(std::lround((d < 0 ? -1 : 1) * d * d * elapsed * factor)); };
    SetScrollPosition(horizontalScrollBar()->value() + step(dx), verticalScrollBar()->value() + step(dy));
}

// ---- mouse ----

void TdtpDocumentView::mousePressEvent(QMouseEvent* event)
{
    NoteActivity();
    // Taking focus on a press sends the following keys to the view.
    setFocus(Qt::MouseFocusReason);
    if (FInteraction)
        FInteraction->MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TdtpDocumentView::mouseMoveEvent(QMouseEvent* event)
{
    NoteActivity();
    const QPoint p = event->position().toPoint();
    // The rulers' hair lines follow the cursor in viewport coordinates.
    if (FRulerTop) FRulerTop->SetHairLine(p.x());
    if (FRulerLeft) FRulerLeft->SetHairLine(p.y());
    if (FInteraction)
        FInteraction->MouseMove(event->buttons(), event->modifiers(), p);
}

void TdtpDocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    NoteActivity();
    if (FInteraction)
        FInteraction->MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TdtpDocumentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    NoteActivity();
    if (FInteraction)
        FInteraction->MouseDblClick(event->button(), event->modifiers(), event->position().toPoint());
}

void TdtpDocumentView::leaveEvent(QEvent* event)
{
    // −1 is sent to both rulers when the cursor leaves the viewport.
    if (FRulerTop) FRulerTop->SetHairLine(-1);
    if (FRulerLeft) FRulerLeft->SetHairLine(-1);
    QAbstractScrollArea::leaveEvent(event);
}

// ---- keyboard ----

void TdtpDocumentView::keyPressEvent(QKeyEvent* event)
{
    // With key input off, the base class handles the key.
    if (!FAllowKeyInput) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    NoteActivity();
    int key = event->key();
    // The interaction sees the key first. When it takes the key, the event's text also goes to
    // KeyPress one character at a time.
    if (FInteraction && FInteraction->KeyDown(key, event->modifiers())) {
        for (QChar c : event->text())  // a shape being edited takes the characters too
            FInteraction->KeyPress(c);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    try {
        if (key == Qt::Key_Escape) {
            if (FInteraction) FInteraction->CancelInteraction();
        } else if (key == Qt::Key_Delete) {
            // Delete goes straight to the document, not through the interaction.
            FDocument->DeleteSelection();
        } else if (key == Qt::Key_F2) {
            // Without an interaction, F2 starts editing the first selected shape, if there is one.
            if (FInteraction) FInteraction->StartEditSelection();
            else if (TdtpShape* shape = FDocument->Selection(0)) FDocument->StartShapeEdit(shape);
        } else if (key == Qt::Key_F5) {
            if (TdtpPage* page = FDocument->CurrentPage()) page->Rebuild();
            viewport()->update();
        } else if (ctrl && key == Qt::Key_C) {
            if (FInteraction) FInteraction->CopyToClipboard();
        } else if (ctrl && key == Qt::Key_V) {
            if (FInteraction) FInteraction->PasteFromClipboard();
        } else if (ctrl && key == Qt::Key_X) {
            if (FInteraction) FInteraction->CutToClipboard();
        } else {
            // Unhandled keys go to the base class, which scrolls.
            QAbstractScrollArea::keyPressEvent(event);
        }
    } catch (const DocumentError&) {
        // a command refused while the document is busy does nothing
    }
}

// While a shape is edited in place it takes every key, the shortcuts of the window included
// (Ctrl+C in a text copies text, not shapes).
bool TdtpDocumentView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && FInteraction && FInteraction->Editing()) {
        // Accepting ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
        // firing the window's shortcut.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// Characters composed by the input method (accents, dead keys) reach the edited shape as typed.
void TdtpDocumentView::inputMethodEvent(QInputMethodEvent* event)
{
    NoteActivity();
    if (FInteraction && FInteraction->Editing())
        for (QChar c : event->commitString())
            FInteraction->KeyPress(c);
    event->accept();
}

QVariant TdtpDocumentView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods stay enabled at all times; inputMethodEvent passes committed text on only
    // while editing.
    if (query == Qt::ImEnabled)
        return true;  // commits outside an edit are dropped
    return QAbstractScrollArea::inputMethodQuery(query);
}

void TdtpDocumentView::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    // A key release goes to the base class unless the interaction takes it.
    if (!FAllowKeyInput || !FInteraction || !FInteraction->KeyUp(key, event->modifiers()))
        QAbstractScrollArea::keyReleaseEvent(event);
}

}  // namespace tessaly::view
