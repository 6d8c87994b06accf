// TdtpPage: page settings with document defaults, paper painting, grid snapping.
#include "document/core/Page.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"

#include <QPainter>

#include <cmath>

namespace tessaly::document {

TESSALY_REGISTER_SHAPE_CLASS(TdtpPage)

TdtpPage::TdtpPage()
    : FBackgroundImage(std::make_unique<TdtpBitmapResource>())
{
    // The page gets a default size without an undo record.
    StoreGeometryUnrecorded(0, 0, 210, 297);
    // Any change to the background image invalidates the page's cache.
    FBackgroundImage->OnChange = [this] { InvalidateCache(); };
}

TdtpPage::~TdtpPage()
{
    // The callback captures this, so it is cleared before the resource is destroyed with the
    // page's members.
    FBackgroundImage->OnChange = nullptr;
}

// A default page in a document reads each setting from the document's defaults; otherwise, or
// without a document, it uses its own fields.
float TdtpPage::MarginLeft() const { return FIsDefaultPage && Document() ? Document()->DefaultMarginLeft() : FMargins[0]; }
float TdtpPage::MarginTop() const { return FIsDefaultPage && Document() ? Document()->DefaultMarginTop() : FMargins[1]; }
float TdtpPage::MarginRight() const { return FIsDefaultPage && Document() ? Document()->DefaultMarginRight() : FMargins[2]; }
float TdtpPage::MarginBottom() const { return FIsDefaultPage && Document() ? Document()->DefaultMarginBottom() : FMargins[3]; }
float TdtpPage::GridSize() const { return FIsDefaultPage && Document() ? Document()->DefaultGridSize() : FGridSize; }
TColor TdtpPage::GridColor() const { return FIsDefaultPage && Document() ? Document()->DefaultGridColor() : FGridColor; }
TColor TdtpPage::PageColor() const { return FIsDefaultPage && Document() ? Document()->DefaultPageColor() : FPageColor; }
bool TdtpPage::BackgroundTiled() const
{
    return FIsDefaultPage && Document() ? Document()->DefaultBackgroundTiled() : FBackgroundTiled;
}

// The current defaults are copied into the page's own fields first, so leaving default mode does
// not change what the page looks like. Without a document only the flag changes.
void TdtpPage::LeaveDefaultMode()
{
    if (!FIsDefaultPage)
        return;
    if (const TdtpDocument* doc = Document()) {
        FMargins[0] = doc->DefaultMarginLeft();
        FMargins[1] = doc->DefaultMarginTop();
        FMargins[2] = doc->DefaultMarginRight();
        FMargins[3] = doc->DefaultMarginBottom();
        FGridSize = doc->DefaultGridSize();
        FGridColor = doc->DefaultGridColor();
        FPageColor = doc->DefaultPageColor();
        FBackgroundTiled = doc->DefaultBackgroundTiled();
        SetBackgroundArchive();
        FBackgroundImage->Assign(doc->DefaultBackgroundImage());
    }
    FIsDefaultPage = false;
}

void TdtpPage::SetIsDefaultPage(bool value)
{
    if (value == FIsDefaultPage)
        return;
    if (!value) {
        LeaveDefaultMode();
    } else {
        FIsDefaultPage = true;
        // Entering default mode also takes the document's default page size, keeping the page's
        // position.
        FollowDefaults();
    }
    InvalidateCache();
    Changed();
}

void TdtpPage::FollowDefaults()
{
    if (FIsDefaultPage && Document())
        SetBounds(DocLeft(), DocTop(), Document()->DefaultPageWidth(), Document()->DefaultPageHeight());
}

namespace {
// Returns true only when the value differs, so setters skip repainting on an unchanged value.
template <class T>
bool StoreIfChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
}  // namespace

// Every setter leaves default mode first, even when the value matches: e.g. SetGridSize(5) on a
// default page with default grid 5 detaches the page but repaints nothing, since the copied field
// already holds 5.
#define TESSALY_PAGE_SETTER(Setter, Type, Field)  \
    void TdtpPage::Setter(Type value)              \
    {                                              \
        LeaveDefaultMode();                        \
        if (StoreIfChanged(Field, value)) {                \
            InvalidateCache();                     \
            InvalidateScreen();                    \
            Changed();                             \
        }                                          \
    }

TESSALY_PAGE_SETTER(SetMarginLeft, float, FMargins[0])
TESSALY_PAGE_SETTER(SetMarginTop, float, FMargins[1])
TESSALY_PAGE_SETTER(SetMarginRight, float, FMargins[2])
TESSALY_PAGE_SETTER(SetMarginBottom, float, FMargins[3])
TESSALY_PAGE_SETTER(SetGridSize, float, FGridSize)
TESSALY_PAGE_SETTER(SetGridColor, TColor, FGridColor)
TESSALY_PAGE_SETTER(SetPageColor, TColor, FPageColor)
TESSALY_PAGE_SETTER(SetBackgroundTiled, bool, FBackgroundTiled)

#undef TESSALY_PAGE_SETTER

void TdtpPage::SetPageSize(float width, float height)
{
    // Leaving default mode first stops FollowDefaults from resetting the size to the document
    // default later.
    LeaveDefaultMode();
    SetBounds(DocLeft(), DocTop(), width, height);
}

void TdtpPage::EnsureLoaded()
{
    // The page is loaded from the document only once; the flag is set even when there is no
    // document.
    if (!FLoaded && Document())
        Document()->LoadPage(PageIndex());
    FLoaded = true;
}

int TdtpPage::PageIndex() const { return Document() ? Document()->PageIndexOf(this) : -1; }

QString TdtpPage::GetDisplayName() const
{
    if (!Name().isEmpty())
        return Name();
    // Pages without a name are numbered from 1, e.g. index 0 is "Page 1"; a page outside a
    // document gives "Page 0".
    return QStringLiteral("Page %1").arg(PageIndex() + 1);
}

QPointF TdtpPage::SnapPoint(QPointF point) const
{
    const double step = GridSize();
    // Zero, negative or NaN grid sizes all fail this test and leave the point unchanged.
    if (!(step > 0))
        return point;
    // Each coordinate goes to the nearest grid multiple, e.g. step 5 and x 12.6 give round(2.52) =
    // 3, so 15.
    return {std::round(point.x() / step) * step, std::round(point.y() / step) * step};
}

void TdtpPage::SetModified(bool value)
{
    TdtpShape::SetModified(value);
    // Only marking the page modified flags the thumbnail; clearing the flag leaves it stale.
    if (value)
        FThumbnailStale = true;
}

void TdtpPage::PaintBitmap(QImage& bitmap, const TDeviceContext& dc)
{
    // Transparent output skips the paper colour and background image so only content shows.
    if (dc.Device != TDeviceType::dtTransparent) {
        QPainter painter(&bitmap);
        const QRectF paper(LocalToPixel({0, 0}), LocalToPixel({DocWidth(), DocHeight()}));
        painter.fillRect(paper, QColor::fromRgb(ColorToRgb(PageColor())));
        PaintBackgroundImage(painter, paper);
    }
    if (Document() && Document()->OnPaintBackground) {
        QPainter painter(&bitmap);
        painter.setTransform(RenderTransform().ToQTransform());
        Document()->OnPaintBackground(Document(), painter, dc);
    }
}

bool TdtpPage::PaintsVector() const
{
    // The foreground hook is painted only in PaintAfterChildren, which works on a bitmap, so a
    // page with that hook is not painted as vectors.
    return !(Document() && Document()->OnPaintForeground);
}

void TdtpPage::PaintVector(QPainter& canvas, const TDeviceContext& dc)
{
    if (dc.Device != TDeviceType::dtTransparent) {
        const QRectF paper(LocalToPixel({0, 0}), LocalToPixel({DocWidth(), DocHeight()}));
        canvas.fillRect(paper, QColor::fromRgb(ColorToRgb(PageColor())));
        PaintBackgroundImage(canvas, paper);
    }
    if (Document() && Document()->OnPaintBackground) {
        canvas.save();
        // The render transform is combined with the device mapping, and save/restore returns the
        // canvas to its state for the shapes painted after.
        canvas.setTransform(RenderTransform().ToQTransform() * dc.PixelToDevice);
        Document()->OnPaintBackground(Document(), canvas, dc);
        canvas.restore();
    }
}

void TdtpPage::PaintAfterChildren(QImage& bitmap, const TDeviceContext& dc)
{
    if (Document() && Document()->OnPaintForeground) {
        QPainter painter(&bitmap);
        painter.setTransform(RenderTransform().ToQTransform());
        Document()->OnPaintForeground(Document(), painter, dc);
    }
}

}  // namespace tessaly::document
