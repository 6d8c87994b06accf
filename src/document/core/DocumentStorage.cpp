// Reading and writing the document archive: "Index.xml", one XML stream per page, thumbnails,
// lazy page loading, renumbering after a page deletion, the clipboard text.
#include "document/core/Document.h"
#include "document/raster/LegacyImage.h"

#include "document/core/ShapeRegistry.h"
#include "document/core/XmlKeys.h"
#include "document/storage/BmpThumbnail.h"
#include "document/storage/TdtpStorage.h"
#include "document/storage/XmlWriter.h"

#include <QFileInfo>

#include <string_view>
#include <utility>
#include <vector>

namespace tessaly::document {
namespace {

// Zero-padded to four digits: number 7 gives Page0007.xml and 12 gives Page0012.xml. Callers pass
// the page index + 1.
QString PageStreamName(int number) { return QStringLiteral("Page%1.xml").arg(number, 4, 10, QLatin1Char('0')); }
QString ThumbStreamName(int number) { return QStringLiteral("Thumb%1.bmp").arg(number, 4, 10, QLatin1Char('0')); }

// Highest N over the stream names "PageN...": characters 5 to 8 read as a decimal number.
int CountPages(const QStringList& names)
{
    int count = 0;
    for (const QString& name : names) {
        // Thumbnail streams, Index.xml and Fonts.dat fail this test, so only page streams are
        // counted.
        if (!name.startsWith(QLatin1String("Page"), Qt::CaseSensitive))
            continue;
        bool ok = false;
        // mid(4, 4) takes the four digits after "Page", so Page0012.xml gives 12, and a name with
        // non-digits there gives ok false and is skipped. The result is the highest number, not a
        // count. With only Page0001 and Page0003 present, ReadDocument makes three pages, and
        // LoadPage leaves the second one empty.
        const int number = name.mid(4, 4).toInt(&ok);
        if (ok && number > count)
            count = number;
    }
    return count;
}

TdtpFontCacheFactory& FontCacheFactory()
{
    // A function-local static, so every document shares one factory, which stays null until
    // SetFontCacheFactory installs one.
    static TdtpFontCacheFactory factory = nullptr;
    return factory;
}

const QString kFontsStreamName = QStringLiteral("Fonts.dat");

}  // namespace

void TdtpDocument::SetFontCacheFactory(TdtpFontCacheFactory factory) { FontCacheFactory() = factory; }

TdtpFontCache* TdtpDocument::FontCache()
{
    // Made lazily. Without a factory this returns null every time, and ReadDocument and
    // SaveToArchive then skip Fonts.dat.
    if (!FFontCache && FontCacheFactory())
        FFontCache = FontCacheFactory()();
    return FFontCache.get();
}

// Raises the busy counter for the duration of a load, save or print.
class BusyScope {
public:
    explicit BusyScope(TdtpDocument& document) : FDocument(document) { ++FDocument.FBusyCount; }
    // Runs during stack unwinding as well, so a load or save that throws still lowers the counter.
    ~BusyScope() { --FDocument.FBusyCount; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TdtpDocument& FDocument;
};

namespace {

// Keeps IsLoading true while a document or page is read, restoring the old state afterwards.
class LoadingScope {
public:
    // std::exchange sets the flag to true and keeps its old value, so a nested scope restores the
    // outer scope's true instead of clearing it.
    explicit LoadingScope(bool& flag) : FFlag(flag), FOld(std::exchange(flag, true)) {}
    ~LoadingScope() { FFlag = FOld; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

}  // namespace

// ---- document settings ("Index.xml") ----

void TdtpDocument::SaveSettingsToXml(const XmlOut& node) const
{
    // The element names here have to match the ones LoadSettingsFromXml reads, or a setting will
    // not survive a round trip.
    WriteHex(node, "HandleColor", FHandleColor, 8, 0u);
    WriteHex(node, "HandleEdgeColor", FHandleEdgeColor, 8, 0u);
    WriteInteger(node, "HotzoneScrolling", int(FHotzoneScrolling), 0);
    WriteInteger(node, "StretchFilter", int(FQuality), 0);
    WriteBool(node, "ReadOnly", FReadOnly, false);
    WriteFloat(node, "RenderDpm", FRenderDpm, 0.0);
    WriteFloat(node, "ScreenDpm", FScreenDpm, 0.0);
    WriteBool(node, "StoreThumbnails", FStoreThumbnails, true);
    WriteBool(node, "ShowMargins", FShowMargins, false);
    WriteBool(node, "SnapToGrid", FSnapToGrid, false);
    WriteFloat(node, "StepAngle", FStepAngle, 0.0);
    WriteInteger(node, "ViewStyle", int(FViewStyle), 0);
    WriteFloat(node, "DefaultPageWidth", FDefaultPageWidth, 0.0);
    WriteFloat(node, "DefaultPageHeight", FDefaultPageHeight, 0.0);
    WriteFloat(node, "DefaultMarginLeft", FDefaultMargins[0], 0.0);
    WriteFloat(node, "DefaultMarginTop", FDefaultMargins[1], 0.0);
    WriteFloat(node, "DefaultMarginRight", FDefaultMargins[2], 0.0);
    WriteFloat(node, "DefaultMarginBottom", FDefaultMargins[3], 0.0);
    WriteFloat(node, "DefaultGridSize", FDefaultGridSize, 0.0);
    WriteColour(node, "DefaultGridColor", FDefaultGridColor, 0u);
    WriteColour(node, "DefaultPageColor", FDefaultPageColor, 0u);
    // The element is written only when a picture is set. On reading, LoadDefaultBackground clears
    // the picture when the element is absent.
    if (FDefaultBackgroundImage->HasImage())
        FDefaultBackgroundImage->SaveToXml(AddElement(node, "DefaultBgrImage"));
    WriteBool(node, "DefaultBgrTiled", FDefaultBackgroundTiled, false);
    WriteInteger(node, "ThumbnailWidth", FThumbnailWidth, 0);
    WriteInteger(node, "ThumbnailHeight", FThumbnailHeight, 0);
    WriteBool(node, "FontEmbedding", FFontEmbedding, false);
}

void TdtpDocument::LoadSettingsFromXml(const pugi::xml_node& node)
{
    XmlValueReader r(node);
    FHandleColor = r.Hex("HandleColor", 0);
    FHandleEdgeColor = r.Hex("HandleEdgeColor", 0);
    FHotzoneScrolling = r.EnumValue("HotzoneScrolling", TdtpHZScrollingType::hzsNoScroll, 3);
    FQuality = r.EnumValue("StretchFilter", TdtpStretchFilter::sfNearest, kStretchFilterCount);
    FReadOnly = r.Bool("ReadOnly", false);
    FRenderDpm = r.Single("RenderDpm", kDpm150);
    FScreenDpm = r.Single("ScreenDpm", kDpm150);
    FStoreThumbnails = r.Bool("StoreThumbnails", true);
    FShowMargins = r.Bool("ShowMargins", false);
    FSnapToGrid = r.Bool("SnapToGrid", false);
    FStepAngle = r.Single("StepAngle", 0);
    FViewStyle = r.EnumValue("ViewStyle", TdtpViewStyleType::vsPrintLayout, 2);
    FDefaultPageWidth = r.Single("DefaultPageWidth", 210);
    FDefaultPageHeight = r.Single("DefaultPageHeight", 297);
    FDefaultMargins[0] = r.Single("DefaultMarginLeft", 10);
    FDefaultMargins[1] = r.Single("DefaultMarginTop", 10);
    FDefaultMargins[2] = r.Single("DefaultMarginRight", 10);
    FDefaultMargins[3] = r.Single("DefaultMarginBottom", 10);
    FDefaultGridSize = r.Single("DefaultGridSize", 5);
    FDefaultGridColor = r.Hex("DefaultGridColor", 0xFFFFC0u);
    FDefaultPageColor = r.Hex("DefaultPageColor", 0xFFFFFFu);
    // LoadDefaultBackground accepts a null node and then leaves the document without a picture.
    LoadDefaultBackground(FindValue(node, "DefaultBgrImage"));
    FDefaultBackgroundTiled = r.Bool("DefaultBgrTiled", false);
    FThumbnailWidth = r.Int("ThumbnailWidth", 80);
    FThumbnailHeight = r.Int("ThumbnailHeight", 60);
    FFontEmbedding = r.Bool("FontEmbedding", false);
    // Written as !(x > 0) so that a NaN read from the file is replaced as well.
    if (!(FRenderDpm > 0)) FRenderDpm = kDpm150;  // a resolution of 0 or less cannot render
    if (!(FScreenDpm > 0)) FScreenDpm = kDpm150;
}

// The default background picture; one that cannot be read leaves the document without it.
void TdtpDocument::LoadDefaultBackground(const pugi::xml_node& element)
{
    // Cleared first so that an absent or unreadable element never leaves the previous document's
    // picture in place.
    FDefaultBackgroundImage->Clear();
    if (!element)
        return;
    try {
        LoadResourceElement(*FDefaultBackgroundImage, element);
    } catch (const std::exception& error) {
        ReportLoadError(nullptr, QString::fromUtf8(error.what()));
    }
}

// ---- reading ----

void TdtpDocument::LoadFromFile(const QString& fileName)
{
    // The busy check comes before anything else, so a call made during another load or save throws
    // without touching the open document.
    CheckNotBusy();
    if (!QFileInfo::exists(fileName))
        throw DocumentError(QStringLiteral("Cannot find file \"%1\"").arg(fileName).toStdString());
    BusyScope busy(*this);
    // Runs only after the file is known to exist, so a missing file leaves the current document as
    // it was.
    ResetDocument();
    if (FArchiveDirect)
        FArchive->OpenLive(fileName);
    else
        FArchive->OpenFile(fileName);
    ReadDocument();
}

void TdtpDocument::LoadFromStream(QIODevice& stream)
{
    CheckNotBusy();
    BusyScope busy(*this);
    ResetDocument();
    FArchive->LoadFromDevice(stream);
    ReadDocument();
}

void TdtpDocument::ReadDocument()
{
    LoadingScope loading(FLoading);
    const QString indexName = QStringLiteral("Index.xml");
    // A missing Index.xml and an empty one are treated alike.
    const QByteArray index = FArchive->Contains(indexName) ? FArchive->ReadStream(indexName) : QByteArray();
    if (index.isEmpty())
        throw DocumentError("No index found in archive");
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = ParseXml(xml, index);
    if (!parsed)
        throw DocumentError(std::string("Index.xml: ") + parsed.description());
    pugi::xml_node root = xml.document_element();
    // Settings are read first because the page loop below uses DefaultPageWidth, DefaultPageHeight
    // and StoreThumbnails from them.
    LoadSettingsFromXml(root);
    if (OnLoadAdditionalInfo)
        OnLoadAdditionalInfo(this, root);

    // FontCache() comes last in the condition, so the cache is only made when there is a stream to
    // read into it.
    if (FFontEmbedding && FArchive->Contains(kFontsStreamName) && FontCache()) {
        try {
            FFontCache->LoadFromBytes(FArchive->ReadStream(kFontsStreamName));
        } catch (const std::exception& error) {
            // A damaged glyph cache does not stop the load: glyphs are extracted from the installed
            // fonts again. The error is reported with no shape.
            ReportLoadError(nullptr, kFontsStreamName + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
    }
    const int count = CountPages(FArchive->StreamNames());
    for (int i = 1; i <= count; ++i) {
        if (OnProgress)
            OnProgress(this, TdtpProgressType::ptLoad, i, count, float(i - 1) / count);
        auto page = std::make_unique<TdtpPage>();
        // Pages start unloaded at the default size, and their content waits for LoadPage.
        page->SetLoaded(false);
        page->StoreGeometryUnrecorded(0, 0, FDefaultPageWidth, FDefaultPageHeight);
        // A thumbnail is read only while StoreThumbnails is on. An empty or unreadable bitmap
        // leaves the page without one.
        if (FStoreThumbnails && FArchive->Contains(ThumbStreamName(i))) {
            const QByteArray bmp = FArchive->ReadStream(ThumbStreamName(i));
            const QImage thumbnail = bmp.isEmpty() ? QImage() : BmpToThumbnail(bmp);
            if (!thumbnail.isNull())
                page->SetThumbnail(thumbnail);
        }
        AddPage(std::move(page));
    }
    // When pages were read, the index goes to -1 first so that SetCurrentPageIndex(0) starts from
    // no current page. With no pages it is left alone.
    FCurrentPageIndex = count > 0 ? -1 : FCurrentPageIndex;
    SetCurrentPageIndex(0);
    SetModified(false);
    if (OnProgress)
        OnProgress(this, TdtpProgressType::ptLoad, count, count, 1.0f);
}

void TdtpDocument::LoadPage(int index)
{
    TdtpPage* page = Pages(index);
    if (!page)
        return;
    LoadingScope loading(FLoading);
    // Marked loaded before reading, so a page whose stream is missing or fails to read still
    // counts as loaded, empty or partly read.
    page->SetLoaded(true);
    const QString name = PageStreamName(index + 1);
    const QByteArray text = FArchive->Contains(name) ? FArchive->ReadStream(name) : QByteArray();
    if (text.isEmpty())
        return;  // a missing page stream leaves an empty page
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = ParseXml(xml, text);
    try {
        // The parse failure is thrown inside the try so it takes the same path as page read
        // errors: it is reported against the page and not passed to the caller.
        if (!parsed)
            throw DocumentError(std::string(name.toStdString()) + ": " + parsed.description());
        page->LoadFromXml(xml.document_element());
        page->AfterLoad();
    } catch (const std::exception& error) {
        ReportLoadError(page, QString::fromUtf8(error.what()));
    }
    // Runs even after an error, on whatever the page managed to read.
    page->Rebuild();
}

// ---- writing ----

void TdtpDocument::SaveToArchive()
{
    {
        XmlStreamWriter xml(XmlForm::Readable);
        const XmlOut root = xml.Root("Document");
        SaveSettingsToXml(root);
        if (OnSaveAdditionalInfo)
            OnSaveAdditionalInfo(this, root);
        FArchive->WriteStream(QStringLiteral("Index.xml"), xml.Finish());
        // Fonts.dat is written only with embedding on and a factory installed. Otherwise an
        // existing Fonts.dat stream is left untouched.
        if (FFontEmbedding && FontCache())
            FArchive->WriteStream(kFontsStreamName, FFontCache->SaveToBytes());
    }
    const int count = PageCount();
    for (int i = 0; i < count; ++i) {
        TdtpPage* page = Pages(i);
        const QString name = PageStreamName(i + 1);
        // Only modified pages and pages without a stream yet are rewritten. An untouched page
        // keeps its stored stream and is not loaded for the save.
        if (page->Modified() || !FArchive->Contains(name)) {
            page->EnsureLoaded();
            // Progress within page i. For page 0 of 4, the steps 0.2, 0.6 and 0.7 report 0.05,
            // 0.15 and 0.175.
            const auto progress = [&](double step) {
                if (OnProgress)
                    OnProgress(this, TdtpProgressType::ptSave, i, count, float((i + step) / count));
            };
            progress(0.2);
            XmlStreamWriter xml(XmlForm::Compact);
            const XmlOut root = xml.Root("Page");
            // The page element carries the same 1-based number as its stream name.
            SetIndexAttribute(root, i + 1);
            page->SaveToXml(root);
            if (OnShapeSaveAdditionalInfo)
                OnShapeSaveAdditionalInfo(this, page, root);
            progress(0.6);
            FArchive->WriteStream(name, xml.Finish());
            progress(0.7);
        }
        if (FStoreThumbnails) {
            // Thumbnails are regenerated only for loaded pages. A null thumbnail deletes its
            // stream, and a stored bitmap is rewritten only for a loaded page or when none exists,
            // so unloaded pages keep the bitmap they already had.
            if (page->Loaded() && page->ThumbnailStale())
                UpdateThumbnail(i);
            if (page->Thumbnail().isNull())
                FArchive->DeleteStream(ThumbStreamName(i + 1));
            else if (page->Loaded() || !FArchive->Contains(ThumbStreamName(i + 1)))
                FArchive->WriteStream(ThumbStreamName(i + 1), ThumbnailToBmp(page->Thumbnail()));
        }
    }
    if (OnProgress)
        OnProgress(this, TdtpProgressType::ptSave, count, count, 1.0f);
    SetModified(false);
    // With UndoPastSave off, every save clears the undo history.
    if (!FUndoPastSave)
        ClearUndo();
}

void TdtpDocument::SaveToFile(const QString& fileName)
{
    CheckNotBusy();
    BusyScope busy(*this);
    SaveToArchive();
    // SaveToArchive updates the archive first, and only then is the whole archive written out to
    // the file.
    FArchive->SaveToFile(fileName);
}

void TdtpDocument::SaveToStream(QIODevice& stream)
{
    CheckNotBusy();
    BusyScope busy(*this);
    SaveToArchive();
    FArchive->SaveToDevice(stream);
}

void TdtpDocument::RenumberStreamsAfterDelete(int index)
{
    FArchive->DeleteStream(PageStreamName(index + 1));
    FArchive->DeleteStream(ThumbStreamName(index + 1));
    // Stream numbers are index + 1, so each later pair moves down by one. With PageCount() at 4
    // and index 1, Page0002 is deleted, then Page0003 becomes Page0002 and Page0004 becomes
    // Page0003, and the same happens to the Thumb streams.
    for (int k = index + 1; k < PageCount(); ++k) {
        FArchive->RenameStream(PageStreamName(k + 1), PageStreamName(k));
        FArchive->RenameStream(ThumbStreamName(k + 1), ThumbStreamName(k));
    }
}

// ---- clipboard text ----

QByteArray TdtpDocument::SaveSelectionToString() const
{
    XmlStreamWriter xml(XmlForm::Readable);
    const XmlOut root = xml.Root("Selection");
    // Each selected shape becomes one shape element naming its class and holding its own data as
    // binary text. LoadSelectionFromString reads this form back.
    for (int i = 0; i < SelectionCount(); ++i) {
        const TdtpShape* shape = Selection(i);
        XmlOut element = AddElement(root, "shape");
        WriteString(element, "ClassName", shape->ClassName());
        SetBinaryText(element, shape->SaveShapeToString());
    }
    return xml.Finish();
}

int TdtpDocument::LoadSelectionFromString(const QByteArray& text)
{
    pugi::xml_document xml;
    // Nothing is pasted without a current page, when the text does not parse, or when its root
    // element is not Selection.
    if (!CurrentPage() || !ParseXml(xml, text) || std::string_view(xml.document_element().name()) != "Selection")
        return 0;
    // Every shape is read off the page first; only shape classes are taken (never a page), and a
    // shape whose data does not read is left out, so a foreign text changes nothing.
    std::vector<std::unique_ptr<TdtpShape>> pasted;
    ForEachElement(xml.document_element(), "shape", [&](const pugi::xml_node& element) {
        const QString className = ReadString(element, "ClassName");
        if (className == QLatin1String("TdtpPage") || !RegisteredShapeClasses().contains(className))
            return;
        std::unique_ptr<TdtpShape> shape = CreateShape(className);
        shape->SetDocument(this);
        try {
            shape->LoadPastedShape(BinaryText(element));
        } catch (const std::exception&) {
            // The document link is removed before the unique_ptr deletes the shape at the end of
            // this lambda.
            shape->SetDocument(nullptr);
            return;
        }
        pasted.push_back(std::move(shape));
    });
    if (pasted.empty())
        return 0;
    // The whole paste sits inside one update bracket, and the old selection is cleared so that
    // only the pasted shapes end up selected.
    BeginUpdate();
    ClearSelection();
    for (auto& owned : pasted) {
        // The raw pointer is taken first because owned is empty once it has moved into AddShape.
        TdtpShape* shape = owned.get();
        AddShape(std::move(owned));
        shape->AfterPaste();
        shape->Rebuild();
        shape->SetSelected(true);
    }
    EndUpdate();
    // pasted still holds one emptied entry for each shape that was added, so its size is the
    // number pasted.
    return int(pasted.size());
}

}  // namespace tessaly::document
