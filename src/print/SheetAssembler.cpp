// Template snapshot, sheet preparation and copy placement.
#include "print/SheetAssembler.h"

#include "document/core/Types.h"
#include "document/storage/XmlStreamWriter.h"

#include <stdexcept>

namespace tessaly::print {

namespace {

// The root element name under which Snapshot saves a page and from which CopyFrom loads it back;
// the two must agree, or CopyFrom loads from an empty node.
constexpr char kPageNode[] = "Page";

void Snapshot(const document::TdtpPage& page, pugi::xml_document& into)
{
    // The tree is emptied first, so that it holds only this page and snapshot.child(kPageNode)
    // finds that page rather than one saved earlier into the same document.
    into.reset();
    document::SaveXmlTree(page, kPageNode, into);
}

// The grid of the print document's page: cells of the label page's size, not the size fields.
sheet::GridGeometry GridOf(const sheet::SheetLayout& mm, QSizeF sheetMm, QSizeF labelMm)
{
    // Only the four size fields are replaced; the rest of the layout carries over. For example, a
    // layout whose label is 50×30 mm with a label page of 52×31 mm gives cells of 52×31.
    sheet::SheetLayout cells = mm;
    cells.pageWidth = sheetMm.width();
    cells.pageHeight = sheetMm.height();
    cells.labelWidth = labelMm.width();
    cells.labelHeight = labelMm.height();
    return sheet::GeometryOf(cells);
}

} // namespace

SheetAssembler::SheetAssembler(document::TdtpDocument& target, const document::TdtpPage& labelPage,
                               const sheet::SheetLayout& layout, const PrintHooks& hooks, bool preview)
    : target_(target),
      layoutMm_(sheet::InMillimetres(layout)),
      sheetMm_(float(layoutMm_.pageWidth), float(layoutMm_.pageHeight)),
      labelMm_(labelPage.DocWidth(), labelPage.DocHeight()),
      grid_(GridOf(layoutMm_, sheetMm_, labelMm_)),
      preview_(preview)
{
    // Checked before any snapshot or copy is made, so a refused geometry costs nothing.
    if (grid_.LabelsPerPage() > kMaxLabelsPerSheet)
        throw std::runtime_error("The sheet holds too many labels");
    Snapshot(labelPage, template_);
    std::unique_ptr<document::TdtpPage> temporary = CopyFromTemplate();
    // A label that shows the document's background picture carries it in its own copy: the
    // print document has none.
    const document::TdtpDocument* design = labelPage.Document();
    if (labelPage.IsDefaultPage() && design && design->DefaultBackgroundImage().HasImage()) {
        temporary->SetBackgroundTiled(design->DefaultBackgroundTiled());   // leaves default mode
        temporary->BackgroundImage().Assign(design->DefaultBackgroundImage());
    }
    if (hooks.preparePictures)
        hooks.preparePictures(*temporary, preview ? 0.0f : document::kDpm300);
    if (hooks.pageUsesSource)
        usesSpecialValues_ = hooks.pageUsesSource(*temporary, 3);
    Snapshot(*temporary, template_);
}

void SheetAssembler::PrepareSheet()
{
    // A preview reuses the document it has, creating one only when there is no current page, and
    // empties just that page.
    if (preview_) {
        if (!target_.CurrentPage())
            target_.NewDocument();
        target_.CurrentPage()->Clear();
    } else {
        // For print the whole document is rebuilt on every call, leaving a single page at index 0.
        target_.ResetDocument();
        target_.NewDocument();
        target_.SetCurrentPageIndex(0);
        target_.CurrentPage()->Clear();
        // Rendered for the printer at 300 DPI; caches follow the same resolution.
        target_.SetPrintQuality(document::TdtpPrintQualityType::pqMedium);
        target_.SetRenderDpm(document::kDpm300);
    }
    // Undo is turned off before the sheet is sized and filled, in both modes.
    target_.SetUndoEnabled(false);
    document::TdtpPage& page = *target_.CurrentPage();
    // The page takes the paper size in millimetres, and both margins of an axis take the same
    // outer margin.
    page.SetPageSize(float(sheetMm_.width()), float(sheetMm_.height()));
    page.SetMarginLeft(float(layoutMm_.outerMarginX));
    page.SetMarginRight(float(layoutMm_.outerMarginX));
    page.SetMarginTop(float(layoutMm_.outerMarginY));
    page.SetMarginBottom(float(layoutMm_.outerMarginY));
}

std::unique_ptr<document::TdtpPage> SheetAssembler::CopyFrom(const pugi::xml_document& snapshot) const
{
    auto copy = std::make_unique<document::TdtpPage>();
    // The copy is loaded from the Page element that Snapshot wrote.
    copy->LoadFromXml(snapshot.child(kPageNode));
    // A default page takes its size from a document; the copy has none, so it gets the label's.
    copy->SetSize(float(labelMm_.width()), float(labelMm_.height()));
    return copy;
}

std::unique_ptr<document::TdtpPage> SheetAssembler::CopyFromTemplate() const
{
    return CopyFrom(template_);
}

std::unique_ptr<document::TdtpPage> SheetAssembler::CopyFromCache() const
{
    // Until StoreInCache is first called, this returns the same as CopyFromTemplate.
    return CopyFrom(cacheValid_ ? cache_ : template_);
}

void SheetAssembler::StoreInCache(const document::TdtpPage& copy)
{
    // Each call replaces the cached tree, so only the latest stored copy is kept.
    Snapshot(copy, cache_);
    cacheValid_ = true;
}

document::TdtpPage& SheetAssembler::PlaceCopy(std::unique_ptr<document::TdtpPage> copy, int cell)
{
    // The grid gives the cell's position and angle.
    const sheet::CellPlacement at = grid_.Placement(cell);
    copy->SetDocLeft(float(at.left));
    copy->SetDocTop(float(at.top));
    copy->SetDocAngle(float(at.angle));
    // The reference is taken before the unique_ptr is moved into the document, because `copy` is
    // empty afterwards.
    document::TdtpPage& placed = *copy;
    target_.AddShape(std::move(copy));
    placed.SetMarginLeft(0);
    placed.SetMarginTop(0);
    placed.SetMarginRight(0);
    placed.SetMarginBottom(0);
    return placed;
}

} // namespace tessaly::print
