// TdtpDocumentView: construction, the screen paint of the exposed area, scroll extent and page
// origin, rulers, thumbnails and the 50 ms tick.
#include "view/DocumentView.h"

#include "document/shapes/TextBaseShape.h"
#include "view/ViewEditing.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tessaly::view {

using namespace tessaly::document;

namespace {

// Period in milliseconds of both the general tick and the hot-zone timer.
constexpr int kTickMs = 50;
// Pixels of background on each side of the paper in print layout; UpdateScrollExtent adds it twice
// per axis.
constexpr int kPrintLayoutBorder = 10;

// Every live view, so that a text shape asking to be removed reaches the view of its document.
QList<QPointer<TdtpDocumentView>>& LiveViews()
{
    // A function-local static shared by all views. The QPointer entries turn null when a view is
    // destroyed, and each destructor also removes its own entry.
    static QList<QPointer<TdtpDocumentView>> views;
    return views;
}

}  // namespace

TdtpDocumentView::TdtpDocumentView(QWidget* parent)
    : QAbstractScrollArea(parent), FDocument(std::make_unique<TdtpDocument>())
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The view's own editing interaction is the default target for input until SetInteraction
    // replaces it.
    FEditing = std::make_unique<TdtpEditingInteraction>(*this);
    FInteraction = FEditing.get();
    viewport()->setMouseTracking(true);
    // paintEvent covers every exposed pixel, since each rendered image starts filled with the
    // background, so Qt is told it need not erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Grows each invalidated rectangle by one pixel up and left and two pixels down and right:
    // (10,10) 20x20 becomes (9,9) 23x23.
    FDocument->OnInvalidate = [this](TdtpDocument*, const QRect& rect) { viewport()->update(rect.adjusted(-1, -1, 2, 2)); };
    LiveViews().append(this);
    // The handler is static on the text shape class and every new view installs the same lambda.
    // It finds the live view that owns the shape's document and defers the removal there.
    TdtpTextBaseShape::SetRemoveRequestHandler([](TdtpDocument* document, TdtpShape* shape) {
        for (const QPointer<TdtpDocumentView>& view : LiveViews())
            if (view && &view->Document() == document)
                view->RemoveShapeLater(document, shape);
    });
    // FIdle measures the time since the last activity, which NoteActivity restarts. Automatic
    // thumbnail updates wait for FPageUpdateInterval of it.
    FIdle.start();
    FHotZoneClock.start();
    connect(&FTimer, &QTimer::timeout, this, &TdtpDocumentView::Tick);
    FTimer.start(kTickMs);
    connect(&FHotZoneTimer, &QTimer::timeout, this, &TdtpDocumentView::HotZoneStep);
    UpdateScrollExtent();
}

TdtpDocumentView::~TdtpDocumentView()
{
    // Unregisters before the members go away, so the remove handler can no longer reach this view,
    // and detaches the document callback.
    LiveViews().removeAll(this);
    FDocument->OnInvalidate = nullptr;
    FInteraction = nullptr;
    // FInteraction is cleared before the interaction it may point to is destroyed.
    FEditing.reset();
}

QColor TdtpDocumentView::BackgroundColor() const { return QColor::fromRgb(ColorToRgb(FDocument->Color())); }

int TdtpDocumentView::PageBorder() const
{
    return FDocument->ViewStyle() == TdtpViewStyleType::vsPrintLayout ? kPrintLayoutBorder : 0;
}

QPoint TdtpDocumentView::PageOrigin() const
{
    const TdtpPage* page = FDocument->CurrentPage();
    // With no current page, the document's origin is used instead.
    return FDocument->DocToScreen(page ? page->LocalToDoc({0, 0}) : QPointF());
}

// ---- painting ----

QImage TdtpDocumentView::RenderViewport(const QRect& clip)
{
    QImage image(clip.size(), QImage::Format_ARGB32_Premultiplied);
    // An empty clip gives a null image, which is returned as is.
    if (image.isNull())
        return image;
    image.fill(BackgroundColor());
    TdtpPage* page = FDocument->CurrentPage();
    if (!page)
        return image;
    page->EnsureLoaded();
    const QPointF origin(page->DocLeft(), page->DocTop());
    // Converts the clip's top-left and bottom-right corners from viewport pixels to millimetres
    // relative to the page's own top-left.
    const QRectF areaMm(ScreenToDoc(clip.topLeft()) - origin, ScreenToDoc(clip.topLeft() + QPoint(clip.width(), clip.height())) - origin);
    TDeviceContext dc = FDocument->ScreenContext();
    dc.BackColor = ColorToRgb(page->PageColor(), 0);
    TdtpScreenHelpers helpers;
    helpers.HelperMethod = FHelperMethod;
    helpers.ShowMargins = FDocument->ShowMargins();
    helpers.FrameAndShadow = FDocument->ViewStyle() == TdtpViewStyleType::vsPrintLayout;
    RenderPageArea(*page, image, areaMm, dc, &helpers);
    return image;
}

void TdtpDocumentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (FDocument->IsPrinting() || FDocument->IsLoading()) {
        // Resetting FWatchedPage to its initial value makes the next tick's WatchPage recompute
        // the extent and repaint the whole viewport once printing or loading ends.
        painter.fillRect(event->rect(), BackgroundColor());  // repainted by the tick once it is over
        FWatchedPage = -2;
        return;
    }
    // Each rectangle of the exposed region is rendered separately rather than as one bounding box.
    for (const QRect& rect : event->region())
        painter.drawImage(rect.topLeft(), RenderViewport(rect));
    if (OnPaintPageDecoration && FDocument->CurrentPage()) {
        const QPoint origin = PageOrigin();
        const double dpm = FDocument->ScreenDpm();
        // Maps millimetres (x, y) to origin + dpm·(x, y). For example, with dpm 4 and origin
        // (10,10), the point (5,5) mm lands at pixel (30,30).
        OnPaintPageDecoration(painter, QTransform(dpm, 0, 0, dpm, origin.x(), origin.y()));
    }
    // The overlay is painted last, over any decoration, and only in edit mode on a writable
    // document.
    if (FInteraction && FDocument->Mode() == TdtpViewerModeType::vmEdit && !FDocument->ReadOnly())
        FInteraction->PaintOverlay(painter);
}

// ---- scrolling ----

void TdtpDocumentView::UpdateScrollExtent()
{
    const TdtpPage* page = FDocument->CurrentPage();
    const double dpm = FDocument->ScreenDpm();
    const int border = PageBorder();
    if (page) {
        const QRectF box = page->BoundingBox();
        // The page's right and bottom edges in pixels are clamped to [0, 1e8] before rounding so
        // the int conversion cannot overflow, then the border is added on both sides. For example,
        // 210 mm at dpm 4 in print layout gives 840 + 20 = 860.
        FExtent = QSize(int(std::lround(std::clamp(box.right() * dpm, 0.0, 1.0e8))) + 2 * border,
                        int(std::lround(std::clamp(box.bottom() * dpm, 0.0, 1.0e8))) + 2 * border);
    } else {
        FExtent = QSize();
    }
    const QSize client = viewport()->size();
    // The range is the extent minus the viewport. Content smaller than the viewport gives a range
    // of 0, so no scrolling.
    horizontalScrollBar()->setRange(0, std::max(0, FExtent.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, FExtent.height() - client.height()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // The new ranges may have clamped the scroll values, so the document's window position is
    // recomputed.
    SyncWindowPosition();
}

void TdtpDocumentView::SyncWindowPosition()
{
    const double dpm = FDocument->ScreenDpm();
    const int border = PageBorder();
    // Converts the scroll value minus the border from pixels to millimetres. A value of 0 with
    // border 10 and dpm 4 gives -2.5 mm, so the page starts 10 pixels in.
    FDocument->SetWindowPosition(float((horizontalScrollBar()->value() - border) / dpm),
                                 float((verticalScrollBar()->value() - border) / dpm));
    // Rulers are rescaled because PageOrigin depends on the window position just set.
    UpdateRulers();
}

void TdtpDocumentView::SetScrollPosition(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    SyncWindowPosition();
}

// The deltas are ignored; the whole viewport is repainted rather than scrolled.
void TdtpDocumentView::scrollContentsBy(int, int)
{
    SyncWindowPosition();
    viewport()->update();
    if (OnUpdateScrollPosition)
        OnUpdateScrollPosition();
}

void TdtpDocumentView::SetViewStyle(TdtpViewStyleType style)
{
    FDocument->SetViewStyle(style);
    // The border depends on the style, so the extent changes with it.
    UpdateScrollExtent();
    viewport()->update();
}

void TdtpDocumentView::SetShowMargins(bool value)
{
    FDocument->SetShowMargins(value);
    viewport()->update();
}

void TdtpDocumentView::SetHelperMethod(TdtpHelperMethodType value)
{
    FHelperMethod = value;
    viewport()->update();
}

// ---- rulers ----

void TdtpDocumentView::SetRulers(TdtpRuler* top, TdtpRuler* left, TdtpRulerCorner* corner)
{
    FRulerTop = top;
    FRulerLeft = left;
    FRulerCorner = corner;
    UpdateRulers();
}

void TdtpDocumentView::SetRulerUnits(TRulerUnit units)
{
    FRulerUnits = units;
    UpdateRulers();
}

void TdtpDocumentView::UpdateRulers()
{
    // Without a page, the rulers keep their previous scale.
    if (!FDocument->CurrentPage())
        return;
    const QPoint origin = PageOrigin();
    const double dpm = FDocument->ScreenDpm();
    if (FRulerTop) {
        FRulerTop->SetUnits(FRulerUnits);
        FRulerTop->SetScale(origin.x(), dpm);
    }
    if (FRulerLeft) {
        FRulerLeft->SetUnits(FRulerUnits);
        FRulerLeft->SetScale(origin.y(), dpm);
    }
    if (FRulerCorner)
        FRulerCorner->SetUnits(FRulerUnits);
}

// ---- thumbnails ----

void TdtpDocumentView::UpdateThumbnail(int index)
{
    // An index with no page does nothing.
    if (TdtpPage* page = FDocument->Pages(index)) {
        page->EnsureLoaded();
        FDocument->UpdateThumbnail(index);
    }
}

QImage TdtpDocumentView::GetThumbnail(int index) { return FDocument->GetThumbnail(index); }

// ---- the 50 ms tick ----

void TdtpDocumentView::WatchPage()
{
    const TdtpPage* page = FDocument->CurrentPage();
    const int index = FDocument->CurrentPageIndex();
    const QSizeF size = page ? QSizeF(page->DocWidth(), page->DocHeight()) : QSizeF();
    // Only a change of page or of page size recomputes the extent and repaints everything.
    if (index == FWatchedPage && size == FWatchedSize)
        return;
    FWatchedPage = index;
    FWatchedSize = size;
    UpdateScrollExtent();
    viewport()->update();
}

void TdtpDocumentView::Tick()
{
    // While printing or loading, the tick does nothing at all, including timer management.
    if (FDocument->IsPrinting() || FDocument->IsLoading())
        return;
    WatchPage();
    const bool hotZone = FDocument->HotzoneScrolling() != TdtpHZScrollingType::hzsNoScroll;
    // The hot-zone timer follows the document's setting. It is started or stopped only on a
    // change, so a running timer is never restarted.
    if (hotZone != FHotZoneTimer.isActive()) {
        if (hotZone) FHotZoneTimer.start(kTickMs);
        else FHotZoneTimer.stop();
    }
    if (!FDocument->CurrentPage())
        return;
    // Runs only when automatic update is on and nothing has happened for the interval (2000 ms by
    // default). It touches only loaded pages with stale thumbnails, so unloaded pages are never
    // loaded here.
    if (FAutoPageUpdate && FIdle.elapsed() >= FPageUpdateInterval) {
        for (int i = 0; i < FDocument->PageCount(); ++i) {
            TdtpPage* page = FDocument->Pages(i);
            if (page->Loaded() && page->ThumbnailStale())
                UpdateThumbnail(i);
        }
    }
    if (OnAnimate)
        OnAnimate();
    if (TdtpPage* page = FDocument->CurrentPage())
        for (int i = 0; i < page->ChildCount(); ++i)
            page->GetChild(i)->Animate();
}

void TdtpDocumentView::RemoveShapeLater(TdtpDocument*, TdtpShape* shape)
{
    // Removed once the selection change that asked for it is over; by then the shape may be gone.
    QTimer::singleShot(0, this, [this, shape] {
        // When automatic deletion is off, nothing is removed.
        if (!FDocument->AutoDeleteShape())
            return;
        for (int p = 0; p < FDocument->PageCount(); ++p) {
            TdtpPage* page = FDocument->Pages(p);
            const int index = page->IndexOfChild(shape);
            if (index < 0)
                continue;
            const auto* text = dynamic_cast<const TdtpTextBaseShape*>(shape);
            // The shape is deleted only if it is still empty and unselected when the deferred call
            // runs, so typing or reselecting in between keeps it.
            if (text && text->Text().isEmpty() && !text->Selected()) {
                // The document forgets the page's own child pointer before the page deletes it.
                FDocument->ForgetShape(page->GetChild(index));
                page->DeleteChild(index);
                FDocument->ShapeListChanged();
            }
            // Stops at the first page that holds the shape, whether or not it was deleted.
            return;
        }
    });
}

}  // namespace tessaly::view
