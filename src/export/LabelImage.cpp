// The label on a one-label sheet, handed to the print run's image and PDF sinks.
#include "export/LabelImage.h"

#include "export/ExportError.h"
#include "export/SafeFile.h"

#include "document/core/Document.h"
#include "document/raster/RasterRegistry.h"
#include "print/LabelShapeHooks.h"
#include "print/SheetAssembler.h"
#include "print/SheetSinks.h"
#include "values/Placeholders.h"
#include "values/SpecialValueCalculator.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cmath>

namespace tessaly::exporting {

namespace {

// A row whose every field holds its own placeholder: a label exported without a row shows which
// field goes where, and a barcode never carries a sample value its caption does not show.
class PlaceholderRow final : public data::CurrentRecordSource {
public:
    bool hasCurrentRecord() const override { return true; }
    std::string fieldValue(int n) const override { return values::PlaceholderText(n).toStdString(); }
    std::int64_t recordNumber() const override { return 0; }
    std::optional<std::int64_t> quantity() const override { return 1; }
};

// Copies the label page through its XML form onto a print document whose one page is the label,
// resolves its values as a one-label print does, then hands that page to `sink`.
void PaintLabel(const document::TdtpPage& labelPage, print::SheetSink& sink, const data::CurrentRecordSource* record)
{
    document::TdtpDocument printDocument;
    sheet::SheetLayout layout;
    layout.labelWidth = layout.pageWidth = labelPage.DocWidth();
    layout.labelHeight = layout.pageHeight = labelPage.DocHeight();
    const print::PrintHooks hooks = print::LabelShapeHooks();
    print::SheetAssembler sheet(printDocument, labelPage, layout, hooks, false);
    sheet.PrepareSheet();
    auto copy = sheet.CopyFromTemplate();
    const PlaceholderRow placeholders;
    values::Tvaleurspeciale calculator;
    // A null record and a record without a current row both fall back to the placeholder row; the
    // run numbers are default-constructed.
    const values::ResolveContext context{record && record->hasCurrentRecord() ? *record : placeholders,
                                         values::RunNumbers{}, calculator};
    // The copy is resolved and prepared while still held here, because PlaceCopy takes it by move
    // and it cannot be reached afterwards.
    hooks.resolvePage(*copy, context, values::ResolveScope::All);
    // Symbols painted at the output resolution, bars on whole pixels.
    print::PrepareBarcodeQuality(*copy, false);
    sheet.PlaceCopy(std::move(copy), 1);
    // The sink receives the whole print document and the sheet size in millimetres; with page and
    // label the same size, the output is that one page.
    sink.PrintSheet(printDocument, sheet.SheetMm());
}

void CheckResolution(float dpm)
{
    // The negated comparison also rejects NaN, since every comparison with NaN is false; isfinite
    // then rejects infinity.
    if (!(dpm > 0) || !std::isfinite(dpm))
        throw ExportError("The resolution must be greater than 0");
}

LabelFileFormat RasterRegistryFormat(const QString& name, const QString& extension)
{
    // The filter reads, for example, "JPEG (*.jpg)". The lambda captures `extension` by value
    // because the returned format outlives this call.
    return {name, extension, QStringLiteral("%1 (*.%2)").arg(name, extension),
            [extension](const QString& file, const document::TdtpPage& page, float dpm,
                        const data::CurrentRecordSource* record) {
                const QImage bitmap = RenderLabelBitmap(page, dpm, record);
                // The encoded file is built fully in memory first, so a failing encoder throws
                // before the target is touched.
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                try {
                    document::SaveBitmapToStream(&buffer, QStringLiteral(".") + extension, bitmap);
                } catch (const std::exception& error) {
                    // Errors from the picture registry become ExportError, as the `write` contract
                    // requires.
                    throw ExportError(error.what());
                }
                WriteFileSafely(file, buffer.data());
            }};
}

bool RasterRegistryWrites(const QString& extension)
{
    // The registry is looked up with a leading dot, ".jpg".
    const document::TdtpRasterFormat* format = document::FindRasterFormat(QStringLiteral(".") + extension);
    // A format that is found but not flagged rfSaveChoice counts as not writable.
    return format && (format->Flags & document::rfSaveChoice);
}

} // namespace

QImage RenderLabelBitmap(const document::TdtpPage& labelPage, float dpm, const data::CurrentRecordSource* record)
{
    // The resolution is checked before anything is painted.
    CheckResolution(dpm);
    QImage result;
    try {
        // The sink hands over each finished sheet, and the integer argument is ignored. With a
        // one-page document this captures the label; if the sink called back more than once, the
        // last sheet would be kept.
        print::ImageSheetSink sink(dpm, [&result](const QImage& sheet, int) { result = sheet; });
        PaintLabel(labelPage, sink, record);
    } catch (const ExportError&) {
        // An ExportError passes through unchanged; other standard exceptions are wrapped.
        // Exceptions not derived from std::exception propagate as they are.
        throw;
    } catch (const std::exception& error) {
        throw ExportError(error.what());
    }
    return result.convertToFormat(QImage::Format_RGB32);
}

std::vector<LabelFileFormat> LabelFileFormats(const QList<QByteArray>& imageWriters)
{
    // The push order fixes the fallback in LabelFormatForFile, which takes front(): PNG when a png
    // writer exists, otherwise PDF.
    std::vector<LabelFileFormat> formats;
    // The names are those QImageWriter::supportedImageFormats lists, so the check is for the
    // lowercase "png".
    if (imageWriters.contains("png")) {
        formats.push_back({QStringLiteral("PNG"), QStringLiteral("png"), QStringLiteral("PNG (*.png)"),
                           [](const QString& file, const document::TdtpPage& page, float dpm,
                              const data::CurrentRecordSource* record) {
                               WriteImageSafely(file, RenderLabelBitmap(page, dpm, record), "png");
                           }});
    }
    formats.push_back({QStringLiteral("PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"),
                       [](const QString& file, const document::TdtpPage& page, float dpm,
                          const data::CurrentRecordSource* record) {
                           CheckResolution(dpm);
                           WriteThroughTemporaryFile(file, [&](const QString& path) {
                               // Pixels per millimetre times 25.4 gives dots per inch. For
                               // example, 11.811 × 25.4 = 299.9994, which rounds to 300.
                               print::PdfSheetSink sink(path, int(std::lround(dpm * 25.4)));
                               sink.SetWholeDots(true);   // made at the resolution chosen
                               PaintLabel(page, sink, record);
                               sink.Finish();
                           });
                       }});
    if (RasterRegistryWrites(QStringLiteral("jpg")))
        formats.push_back(RasterRegistryFormat(QStringLiteral("JPEG"), QStringLiteral("jpg")));
    if (RasterRegistryWrites(QStringLiteral("gif")))
        formats.push_back(RasterRegistryFormat(QStringLiteral("GIF"), QStringLiteral("gif")));
    if (RasterRegistryWrites(QStringLiteral("bmp")))
        formats.push_back(RasterRegistryFormat(QStringLiteral("BMP"), QStringLiteral("bmp")));
    return formats;
}

std::vector<LabelFileFormat> LabelFileFormats()
{
    return LabelFileFormats(QImageWriter::supportedImageFormats());
}

const LabelFileFormat& LabelFormatForFile(const std::vector<LabelFileFormat>& formats, const QString& fileName)
{
    // The suffix is lowercased, so "Label.JPEG" gives "jpeg", which the second test maps to the
    // jpg format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const LabelFileFormat& format : formats) {
        if (format.extension == suffix || (format.extension == QLatin1String("jpg") && suffix == QLatin1String("jpeg")))
            return format;
    }
    // An unknown or missing suffix falls back to the first format. front() needs a non-empty
    // vector, and LabelFileFormats always pushes PDF.
    return formats.front();
}

} // namespace tessaly::exporting
