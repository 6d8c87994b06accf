// TdtpDocument: pages, current page, defaults, counters with deferred events, selection order.
#include "document/core/Document.h"

#include "document/storage/TdtpStorage.h"

#include <algorithm>
#include <cmath>

#include <utility>

namespace tessaly::document {

// Builds a document with its storage archive and a default background image tied to that archive,
// prepares the hit probes from the current sensitivity, and adds one page of default size.
TdtpDocument::TdtpDocument()
    : FArchive(std::make_unique<TdtpStorage>()), FDefaultBackgroundImage(std::make_unique<TdtpBitmapResource>())
{
    FDefaultBackgroundImage->SetArchive(FArchive.get());
    // Image changes count as document edits except while loading; DocumentChanged sets the
    // modified flag and raises OnDocumentChanged.
    FDefaultBackgroundImage->OnChange = [this] {
        if (!FLoading)
            DocumentChanged();
    };
    BuildHitProbes();
    SuspendUndo();
    AddPage();
    ResumeUndo();
    // AddPage reported the new page through ShapeChanged, which sets FModified, so the flag is
    // cleared here to leave a fresh document unmodified.
    FModified = false;
}

TdtpDocument::~TdtpDocument()
{
    // Pages detach from the document first so that no shape reports to a half-destroyed one.
    OnInvalidate = nullptr;
    // Cleared so a late image change cannot call DocumentChanged on a document that is being
    // destroyed.
    FDefaultBackgroundImage->OnChange = nullptr;
    for (auto& page : FPages)
        page->SetDocument(nullptr);
    FPages.clear();
}

// ---- pages ----

TdtpPage* TdtpDocument::Pages(int index) const
{
    // Out-of-range indices give nullptr; DeletePage and SetCurrentPageIndex rely on this as their
    // range check.
    if (index < 0 || index >= int(FPages.size()))
        return nullptr;
    return FPages[size_t(index)].get();
}

// Linear search; returns -1 for a page that is not in this document, including nullptr.
int TdtpDocument::PageIndexOf(const TdtpPage* page) const
{
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i].get() == page)
            return int(i);
    return -1;
}

// Throws DocumentError outside 0..kMaxPages. Grows with default pages and shrinks from the end:
// going from 3 pages to 1 deletes index 2, then index 1.
void TdtpDocument::SetPageCount(int count)
{
    if (count < 0 || count > kMaxPages)
        throw DocumentError("Invalid page count");
    while (PageCount() < count)
        AddPage();
    while (PageCount() > count)
        DeletePage(PageCount() - 1);
}

// A null argument gets a new page at the default width and height. The page is appended, becomes
// current only when no page was current (index -1), and the new index is returned.
int TdtpDocument::AddPage(std::unique_ptr<TdtpPage> page)
{
    if (!page) {
        page = std::make_unique<TdtpPage>();
        page->StoreGeometryUnrecorded(0, 0, FDefaultPageWidth, FDefaultPageHeight);
    }
    TdtpPage* raw = page.get();
    FPages.push_back(std::move(page));
    raw->SetParent(nullptr);
    raw->SetDocument(this);
    const int index = int(FPages.size()) - 1;
    if (FCurrentPageIndex < 0)
        FCurrentPageIndex = index;
    // Reports the page both as a changed shape (which marks the document modified unless loading)
    // and as a changed page.
    ShapeChanged(raw);
    PageChanged(raw);
    return index;
}

// No range check: callers must pass a valid index. Ownership moves to the caller; ShapeDestroyed
// runs after the page has left the list but before it loses its document.
std::unique_ptr<TdtpPage> TdtpDocument::TakePage(int index)
{
    std::unique_ptr<TdtpPage> page = std::move(FPages[size_t(index)]);
    FPages.erase(FPages.begin() + index);
    ShapeDestroyed(page.get());
    page->SetDocument(nullptr);
    return page;
}

// Invalid indices are ignored. Stream renumbering runs while the page is still in the list; the
// page returned by TakePage is discarded, which frees it.
void TdtpDocument::DeletePage(int index)
{
    if (!Pages(index))
        return;
    RenumberStreamsAfterDelete(index);
    TakePage(index);  // freed here
    SetModified(true);
    // Every page from the deleted index onward has a new index, so each one gets a PageChanged.
    for (int k = index; k < PageCount(); ++k)
        PageChanged(Pages(k));
    // With pages 0..3 and current 2: deleting 1 makes current 1; deleting 2 keeps index 2, now the
    // former page 3. With current 3, deleting 3 leaves 3 >= 3 pages, so current steps back to 2.
    if (FPages.empty())
        FCurrentPageIndex = -1;
    else if (index < FCurrentPageIndex || FCurrentPageIndex >= PageCount())
        FCurrentPageIndex = std::max(0, FCurrentPageIndex - 1);
    if (TdtpPage* current = CurrentPage())
        current->EnsureLoaded();
}

// Ignores invalid indices. The target is loaded and PageChanged fires even when it is already
// current; a real switch fires PageChanged a second time.
void TdtpDocument::SetCurrentPageIndex(int index)
{
    TdtpPage* target = Pages(index);
    if (!target)
        return;
    target->EnsureLoaded();
    PageChanged(target);
    if (index == FCurrentPageIndex)
        return;
    // In memory-over-speed mode the page being left frees its caches.
    if (TdtpPage* old = CurrentPage(); old && FPerformance == TdtpDocPerformanceType::dpMemoryOverSpeed)
        old->FreeCaches();
    FCurrentPageIndex = index;
    // The focused shape belonged to the old page, so focus is dropped.
    SetFocusedShape(nullptr);
    PageChanged(target);
}

// Both size getters return 0 without a current page.
float TdtpDocument::PageWidth() const { return CurrentPage() ? CurrentPage()->DocWidth() : 0.0f; }

float TdtpDocument::PageHeight() const { return CurrentPage() ? CurrentPage()->DocHeight() : 0.0f; }

// Both size setters do nothing without a current page and keep the other dimension.
void TdtpDocument::SetPageWidth(float value)
{
    if (TdtpPage* page = CurrentPage())
        page->SetPageSize(value, page->DocHeight());
}

void TdtpDocument::SetPageHeight(float value)
{
    if (TdtpPage* page = CurrentPage())
        page->SetPageSize(page->DocWidth(), value);
}

void TdtpDocument::ClearDocument()
{
    // Nulled directly so the ForgetShape calls made by TakePage find no focused shape and raise no
    // focus event.
    FFocusedShape = nullptr;
    // Removes pages from the end; each removal raises ShapeDestroyed. The document is left with no
    // pages and current index -1.
    while (!FPages.empty())
        TakePage(int(FPages.size()) - 1);
    FCurrentPageIndex = -1;
    ClearUndo();
    FArchive->Clear();
    FDefaultBackgroundImage->Clear();
}

// Writes the default fields directly rather than through the setters, so no DocumentChanged or
// page updates fire; no pages exist at this point anyway.
void TdtpDocument::ResetDocument()
{
    ClearDocument();
    FHandleColor = 0xFFFFFF;
    FHandleEdgeColor = 0;
    FHotzoneScrolling = TdtpHZScrollingType::hzsNoScroll;
    FModified = true;
    FQuality = TdtpStretchFilter::sfLinear;
    FRenderDpm = kDpm150;
    FScreenDpm = kDpm150;
    FThumbnailWidth = 80;
    FThumbnailHeight = 60;
    FViewStyle = TdtpViewStyleType::vsPrintLayout;
    FStoreThumbnails = true;
    FShowMargins = true;
    std::fill(std::begin(FDefaultMargins), std::end(FDefaultMargins), 10.0f);
    FDefaultPageColor = 0xFFFFFF;
    FDefaultPageWidth = 210;
    FDefaultPageHeight = 297;
    FDefaultGridColor = 0xFFFFC0;
    FDefaultGridSize = 5;
}

// Reset, then one page at the restored 210 × 297 default; SetModified(false) also clears every
// page's modified flag.
void TdtpDocument::NewDocument()
{
    ResetDocument();
    SuspendUndo();
    AddPage();
    ResumeUndo();
    SetModified(false);
    PageChanged(nullptr);
}

// ---- shapes of the current page ----

int TdtpDocument::ShapeCount() const { return CurrentPage() ? CurrentPage()->ChildCount() : 0; }

TdtpShape* TdtpDocument::Shapes(int index) const
{
    return CurrentPage() ? CurrentPage()->GetChild(index) : nullptr;
}

// Returns -1 without a current page or shape. OnShapeListChanged fires at once and is not deferred
// by BeginUpdate.
int TdtpDocument::AddShape(std::unique_ptr<TdtpShape> shape)
{
    TdtpPage* page = CurrentPage();
    if (!page || !shape)
        return -1;
    const int index = page->AddChild(std::move(shape));
    ShapeListChanged();
    return index;
}

void TdtpDocument::DeleteShape(int index)
{
    TdtpPage* page = CurrentPage();
    if (!page || !page->GetChild(index))
        return;
    // Runs before deletion so the edited and focused pointers cannot outlive the shape.
    ForgetShape(page->GetChild(index));
    page->DeleteChild(index);
    ShapeListChanged();
}

void TdtpDocument::MoveShape(int fromIndex, int toIndex)
{
    if (TdtpPage* page = CurrentPage()) {
        page->MoveChild(fromIndex, toIndex);
        ShapeListChanged();
    }
}

// Each unselected shape directly below a selected one moves up past it, so selected runs step one
// place toward index 0 in their order: A, B, C*, D* becomes A, C*, D*, B. Throws while busy.
void TdtpDocument::SendSelectionBackward()
{
    CheckNotBusy();
    for (int i = 1; i < ShapeCount(); ++i)
        if (!Shapes(i - 1)->Selected() && Shapes(i)->Selected())
            MoveShape(i - 1, i);
}

// Mirror of SendSelectionBackward; walking downward moves each selected run one place toward the
// end.
void TdtpDocument::BringSelectionForward()
{
    CheckNotBusy();
    for (int i = ShapeCount() - 2; i >= 0; --i)
        if (!Shapes(i + 1)->Selected() && Shapes(i)->Selected())
            MoveShape(i + 1, i);
}

int TdtpDocument::SelectionCount() const
{
    int count = 0;
    for (int i = 0; i < ShapeCount(); ++i)
        count += Shapes(i)->Selected() ? 1 : 0;
    return count;
}

// The index-th selected shape in page order; nullptr when fewer are selected or index is negative.
TdtpShape* TdtpDocument::Selection(int index) const
{
    for (int i = 0; i < ShapeCount(); ++i)
        if (Shapes(i)->Selected() && index-- == 0)
            return Shapes(i);
    return nullptr;
}

void TdtpDocument::ClearSelection()
{
    // Batches the selection events of the loop into one, raised by EndUpdate.
    BeginUpdate();
    for (int i = 0; i < ShapeCount(); ++i)
        Shapes(i)->SetSelected(false);
    EndUpdate();
}

void TdtpDocument::DeleteSelection()
{
    CheckNotBusy();
    BeginUpdate();
    // Walks downward so deletions do not shift indices still to be visited; shapes whose
    // AllowDelete is false stay.
    for (int i = ShapeCount() - 1; i >= 0; --i)
        if (Shapes(i)->Selected() && Shapes(i)->AllowDelete())
            DeleteShape(i);
    EndUpdate();
}

TdtpShape* TdtpDocument::FocusedShape() const
{
    const TdtpPage* page = CurrentPage();
    // The stored pointer is returned only while it is a direct child of the current page.
    return page && page->IndexOfChild(FFocusedShape) >= 0 ? FFocusedShape : nullptr;
}

void TdtpDocument::SetFocusedShape(TdtpShape* shape)
{
    if (shape == FFocusedShape)
        return;
    FFocusedShape = shape;
    // During an update the event is deferred; EndUpdate then reports FocusedShape().
    if (IsUpdating())
        FPendingFocusChanged = true;
    else if (OnFocusShape)
        OnFocusShape(this, shape);
}

// Walks the parent chains of the edited and focused shapes, so removing an ancestor also clears
// them.
void TdtpDocument::ForgetShape(TdtpShape* shape)
{
    for (TdtpShape* s = FEditedShape; s; s = s->Parent())
        if (s == shape) {
            FEditedShape = nullptr;  // gone without its EndEdit: only the undo group is left to close
            EndUndo();
            break;
        }
    for (TdtpShape* s = FFocusedShape; s; s = s->Parent())
        if (s == shape) {
            SetFocusedShape(nullptr);
            return;
        }
}

// ---- in-place editing ----

void TdtpDocument::StartShapeEdit(TdtpShape* shape)
{
    // Ignores null and the shape already edited; an edit in progress is first accepted and closed.
    if (!shape || shape == FEditedShape)
        return;
    if (FEditedShape)
        EndShapeEdit(true);
    FEditedShape = shape;
    BeginUndo();  // the whole edit is one undo step
    shape->StartEdit();
    // StartEdit can call EndShapeEdit, which clears FEditedShape, so the start event fires only if
    // the edit is still open.
    if (FEditedShape == shape && OnShapeEditStart)  // a shape may refuse and end the edit at once
        OnShapeEditStart(this, shape);
}

void TdtpDocument::EndShapeEdit(bool accept)
{
    // Taking the pointer first makes nested calls from listeners or EndEdit return early.
    TdtpShape* shape = std::exchange(FEditedShape, nullptr);
    if (!shape)
        return;
    if (OnShapeEditClosed)
        OnShapeEditClosed(this, shape);
    // EndUndo runs on both paths so the undo group opened in StartShapeEdit is always closed, even
    // when EndEdit throws.
    try {
        shape->EndEdit(accept);
    } catch (...) {
        EndUndo();
        throw;
    }
    EndUndo();
}

// ---- defaults ----

void TdtpDocument::ApplyDefaultsToPages()
{
    for (auto& page : FPages)
        page->FollowDefaults();
}

// Skips equal values; only the page-size setters push the new defaults to existing pages. Each
// change marks the document modified and raises OnDocumentChanged.
#define TESSALY_DEFAULT_SETTER(Setter, Type, Field, Follow) \
    void TdtpDocument::Setter(Type value)                    \
    {                                                        \
        if (Field == value)                                  \
            return;                                          \
        Field = value;                                       \
        if (Follow)                                          \
            ApplyDefaultsToPages();                          \
        DocumentChanged();                                   \
    }

TESSALY_DEFAULT_SETTER(SetDefaultPageWidth, float, FDefaultPageWidth, true)
TESSALY_DEFAULT_SETTER(SetDefaultPageHeight, float, FDefaultPageHeight, true)
TESSALY_DEFAULT_SETTER(SetDefaultMarginLeft, float, FDefaultMargins[0], false)
TESSALY_DEFAULT_SETTER(SetDefaultMarginTop, float, FDefaultMargins[1], false)
TESSALY_DEFAULT_SETTER(SetDefaultMarginRight, float, FDefaultMargins[2], false)
TESSALY_DEFAULT_SETTER(SetDefaultMarginBottom, float, FDefaultMargins[3], false)
TESSALY_DEFAULT_SETTER(SetDefaultGridSize, float, FDefaultGridSize, false)
TESSALY_DEFAULT_SETTER(SetDefaultGridColor, TColor, FDefaultGridColor, false)
TESSALY_DEFAULT_SETTER(SetDefaultPageColor, TColor, FDefaultPageColor, false)
TESSALY_DEFAULT_SETTER(SetDefaultBackgroundTiled, bool, FDefaultBackgroundTiled, false)
TESSALY_DEFAULT_SETTER(SetShowMargins, bool, FShowMargins, false)

#undef TESSALY_DEFAULT_SETTER

// ---- settings ----

void TdtpDocument::SetModified(bool value)
{
    // Setting true touches only the document flag; clearing it also clears every page's flag.
    FModified = value;
    if (!value)
        for (auto& page : FPages)
            page->SetModified(false);
}

// Becoming read-only clears the selection and drops edit mode to browse; SetMode then refuses edit
// mode until read-only is lifted.
void TdtpDocument::SetReadOnly(bool value)
{
    FReadOnly = value;
    if (value) {
        ClearSelection();
        if (FMode == TdtpViewerModeType::vmEdit)
            FMode = TdtpViewerModeType::vmBrowse;
    }
}

void TdtpDocument::SetMode(TdtpViewerModeType mode)
{
    if (mode == TdtpViewerModeType::vmEdit && FReadOnly)
        return;
    FMode = mode;
}

// Converts dots per inch to dots per millimetre: 300 dpi gives about 11.81.
void TdtpDocument::SetRenderDPI(float value) { SetRenderDpm(float(double(value) / 25.4)); }

// Only the current page frees its caches and rebuilds at the new resolution.
void TdtpDocument::SetRenderDpm(float value)
{
    if (value == FRenderDpm)
        return;
    FRenderDpm = value;
    if (TdtpPage* page = CurrentPage()) {
        page->FreeCaches();
        page->Rebuild();
    }
}

float TdtpDocument::PrinterDpm() const
{
    switch (FPrintQuality) {
    case TdtpPrintQualityType::pqLow: return kDpm150;
    case TdtpPrintQualityType::pqMedium: return kDpm300;
    case TdtpPrintQualityType::pqHigh: return kDpm600;
    // Device quality, and any value outside the switch, gives 0.
    case TdtpPrintQualityType::pqDevice: return 0;
    }
    return 0;
}

// Screen pixels divided by the screen dots per millimetre, offset by the window origin;
// DocToScreenF is the inverse and DocToScreen rounds it to whole pixels.
QPointF TdtpDocument::ScreenToDoc(QPointF p) const
{
    return {p.x() / FScreenDpm + FWindowLeft, p.y() / FScreenDpm + FWindowTop};
}

QPointF TdtpDocument::DocToScreenF(QPointF p) const
{
    return {(p.x() - FWindowLeft) * FScreenDpm, (p.y() - FWindowTop) * FScreenDpm};
}

QPoint TdtpDocument::DocToScreen(QPointF p) const { return DocToScreenF(p).toPoint(); }

void TdtpDocument::SetHitSensitivity(float value)
{
    FHitSensitivity = value;
    BuildHitProbes();
}

void TdtpDocument::BuildHitProbes()
{
    // Non-finite sensitivities give radius 0. Sensitivity 2.5 gives 10, then r = 5 and q =
    // round(3.55) = 4.
    const double scaled = std::nearbyint(double(FHitSensitivity) * 4);  // rounds half to even
    const int r = std::isfinite(scaled) ? std::clamp(int(scaled), 0, 400) / 2 : 0;
    const int q = int(std::nearbyint(r * 0.71));
    // Probes are the origin, four axis points for each radius from r down to 1, then four diagonal
    // points at q: 25 probes for r = 5. With r = 0 the diagonal probes all repeat the origin.
    FHitProbes.assign(1, QPoint(0, 0));
    for (int k = r; k >= 1; --k)
        FHitProbes.insert(FHitProbes.end(), {QPoint(k, 0), QPoint(-k, 0), QPoint(0, k), QPoint(0, -k)});
    FHitProbes.insert(FHitProbes.end(), {QPoint(q, q), QPoint(-q, q), QPoint(q, -q), QPoint(-q, -q)});
}

void TdtpDocument::SetThumbnailSize(int width, int height)
{
    // An unchanged size is a no-op; otherwise every page's thumbnail is marked stale.
    if (width == FThumbnailWidth && height == FThumbnailHeight)
        return;
    FThumbnailWidth = width;
    FThumbnailHeight = height;
    for (auto& page : FPages)
        page->SetThumbnailStale();
}

// ---- counters and events ----

void TdtpDocument::EndUpdate()
{
    // Throws when unbalanced. Only the outermost EndUpdate raises the deferred events, in the
    // order shape, selection, focus, clearing each flag before its event; the shape event carries
    // nullptr because several shapes may have changed.
    if (FUpdateCount <= 0)
        throw DocumentError("EndUpdate called more often than BeginUpdate");
    if (--FUpdateCount > 0)
        return;
    if (std::exchange(FPendingShapeChanged, false) && OnShapeChanged)
        OnShapeChanged(this, nullptr);
    if (std::exchange(FPendingSelectionChanged, false) && OnSelectionChanged)
        OnSelectionChanged(this);
    if (std::exchange(FPendingFocusChanged, false) && OnFocusShape)
        OnFocusShape(this, FocusedShape());
}

void TdtpDocument::BeginUndo()
{
    // Only the outermost BeginUndo resets FUndoGroupHasRecord; nested groups join the open one.
    if (FUndoGroupDepth++ == 0)
        FUndoGroupHasRecord = false;
}

void TdtpDocument::EndUndo()
{
    if (FUndoGroupDepth <= 0)
        throw DocumentError("EndUndo called more often than BeginUndo");
    --FUndoGroupDepth;
}

void TdtpDocument::EndPrinting()
{
    if (FPrintingCount <= 0)
        throw DocumentError("EndPrinting called more often than BeginPrinting");
    --FPrintingCount;
}

void TdtpDocument::CheckNotBusy() const
{
    if (FBusyCount > 0)
        throw DocumentError("Threading error (working already)");
}

// Ignored while loading; otherwise marks the document modified and raises or defers the event.
void TdtpDocument::ShapeChanged(TdtpShape* shape)
{
    if (FLoading)
        return;
    FModified = true;
    if (IsUpdating())
        FPendingShapeChanged = true;
    else if (OnShapeChanged)
        OnShapeChanged(this, shape);
}

void TdtpDocument::SelectionChanged()
{
    if (IsUpdating())
        FPendingSelectionChanged = true;
    else if (OnSelectionChanged)
        OnSelectionChanged(this);
}

void TdtpDocument::ShapeDestroyed(TdtpShape* shape)
{
    // Edited and focused pointers are cleared before listeners hear of the destruction.
    ForgetShape(shape);
    if (OnShapeDestroy)
        OnShapeDestroy(this, shape);
}

void TdtpDocument::ShapeListChanged()
{
    if (OnShapeListChanged)
        OnShapeListChanged(this);
}

void TdtpDocument::ReportLoadError(TdtpShape* shape, const QString& message)
{
    if (OnLoadError)
        OnLoadError(this, shape, message);
}

void TdtpDocument::Invalidate(const QRect& screenRect)
{
    // Repaint requests are dropped while loading or printing.
    if (OnInvalidate && !FLoading && !IsPrinting())
        OnInvalidate(this, screenRect);
}

void TdtpDocument::DocumentChanged()
{
    SetModified(true);
    if (OnDocumentChanged)
        OnDocumentChanged(this);
}

void TdtpDocument::PageChanged(TdtpPage* page)
{
    if (OnPageChanged)
        OnPageChanged(this, page);
}

void TdtpDocument::DeleteArchiveStream(const QString& name) { FArchive->DeleteStream(name); }

// ---- rendering contexts ----

TDeviceContext TdtpDocument::PrintContext(float dpm) const
{
    TDeviceContext dc;
    dc.Device = TDeviceType::dtPrinter;
    // The background is the current page's colour, or the default page colour without a page; the
    // given dots per millimetre serve as both device and render resolution.
    dc.BackColor = ColorToRgb(CurrentPage() ? CurrentPage()->PageColor() : FDefaultPageColor, 0);
    dc.DeviceDpm = dpm;
    dc.RenderDpm = dpm;
    dc.StretchFilter = FQuality;
    return dc;
}

TDeviceContext TdtpDocument::ScreenContext() const
{
    TDeviceContext dc = PrintContext(FScreenDpm);
    dc.Device = TDeviceType::dtScreen;
    // The screen context renders at screen resolution only when FRenderAtScreenRes is set,
    // otherwise at FRenderDpm.
    dc.RenderDpm = FRenderAtScreenRes ? FScreenDpm : FRenderDpm;
    return dc;
}

}  // namespace tessaly::document
