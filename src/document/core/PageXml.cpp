// The XML form of a page: its own settings (only when it is not a default page), then the shape part.
#include "document/core/Page.h"

#include "document/core/Document.h"
#include "document/core/XmlKeys.h"
#include "document/raster/LegacyImage.h"

namespace tessaly::document {

// Writes IsDefaultPage first; a default page stores nothing else of its own, so on load its
// margins, grid, colours and background come from the document again. Only a non-default page
// writes its settings and its paper size, taken from the shape's width and height.
void TdtpPage::SaveToXml(const XmlOut& node) const
{
    WriteBool(node, "IsDefaultPage", FIsDefaultPage, true);
    if (!FIsDefaultPage) {
        WriteFloat(node, "MarginLeft", FMargins[0], 0.0);
        WriteFloat(node, "MarginTop", FMargins[1], 0.0);
        WriteFloat(node, "MarginRight", FMargins[2], 0.0);
        WriteFloat(node, "MarginBottom", FMargins[3], 0.0);
        WriteFloat(node, "GridSize", FGridSize, 0.0);
        WriteColour(node, "GridColor", FGridColor, 0xFFFFC0u);
        WriteColour(node, "PageColor", FPageColor, 0xFFFFFFu);
        WriteFloat(node, "PageWidth", DocWidth(), 0.0);
        WriteFloat(node, "PageHeight", DocHeight(), 0.0);
        if (FBackgroundImage->HasImage()) {
            // The resource is pointed at the document's archive (or at none when the page has no
            // document) before it writes its element.
            SetBackgroundArchive();
            FBackgroundImage->SaveToXml(AddElement(node, "BackgroundImage"));
        }
        WriteBool(node, "BackgroundTiled", FBackgroundTiled, false);
    }
    TdtpShape::SaveToXml(node);
}

void TdtpPage::LoadFromXml(const pugi::xml_node& node)
{
    XmlValueReader r(node);
    if (!node)
        throw DocumentError("XML Node is not assigned");
    // A node without the attribute gives a default page, and the whole settings block is skipped.
    FIsDefaultPage = r.Bool("IsDefaultPage", true);
    if (!FIsDefaultPage) {
        FMargins[0] = r.Single("MarginLeft", 0);
        FMargins[1] = r.Single("MarginTop", 0);
        FMargins[2] = r.Single("MarginRight", 0);
        FMargins[3] = r.Single("MarginBottom", 0);
        FGridSize = r.Single("GridSize", 0);
        FGridColor = r.Hex("GridColor", 0xFFFFC0u);
        FPageColor = r.Hex("PageColor", 0xFFFFFFu);
        LoadBackgroundImage(FindValue(node, "BackgroundImage"));
        FBackgroundTiled = r.Bool("BackgroundTiled", false);
    }
    // The base part is loaded before the paper size is applied, so a missing PageWidth or
    // PageHeight falls back to the size the base part just read.
    TdtpShape::LoadFromXml(node);
    if (!FIsDefaultPage) {
        const float width = r.Single("PageWidth", DocWidth());
        const float height = r.Single("PageHeight", DocHeight());
        StoreGeometryUnrecorded(DocLeft(), DocTop(), width, height);
    } else if (Document()) {
        StoreGeometryUnrecorded(DocLeft(), DocTop(), Document()->DefaultPageWidth(), Document()->DefaultPageHeight());
    }
}

void TdtpPage::LoadBackgroundImage(const pugi::xml_node& element)
{
    // The archive is set and the old picture cleared first, so a page whose XML has no
    // BackgroundImage element ends up with no picture rather than a leftover one.
    SetBackgroundArchive();
    FBackgroundImage->Clear();
    if (!element)
        return;
    try {
        LoadResourceElement(*FBackgroundImage, element);
    } catch (const std::exception& error) {
        LoadError(QString::fromUtf8(error.what())); // the page loads without its picture
    }
}

}  // namespace tessaly::document
