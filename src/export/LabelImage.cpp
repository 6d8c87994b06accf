// The label on a one-label sheet, handed to the print run's image and PDF sinks.
#include "export/LabelImage.h"

#include "export/ExportError.h"
#include "export/SafeFile.h"

#include "document/core/Document.h"
#include "document/raster/RasterRegistry.h"
#include "print/LabelShapeHooks.h"
#include "print/SheetAssembler.h"
#include "print/SheetSinks.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cmath>

namespace tessaly::exporting {

namespace {

// Copies the label page through its XML form onto a print document whose one page is the label,
// then hands that page to `sink`.
void PaintLabel(const document::TdtpPage& labelPage, print::SheetSink& sink)
{
    document::TdtpDocument printDocument;
    sheet::SheetLayout layout;
    layout.labelWidth = layout.pageWidth = labelPage.DocWidth();
    layout.labelHeight = layout.pageHeight = labelPage.DocHeight();
    print::SheetAssembler sheet(printDocument, labelPage, layout, print::LabelShapeHooks(), false);
    sheet.PrepareSheet();
    auto copy = sheet.CopyFromTemplate();
    // Symbols painted at the output resolution, bars on whole pixels.
    print::PrepareBarcodeQuality(*copy, false);
    sheet.PlaceCopy(std::move(copy), 1);
    sink.PrintSheet(printDocument, sheet.SheetMm());
}

void CheckResolution(float dpm)
{
    if (!(dpm > 0) || !std::isfinite(dpm))
        throw ExportError("The resolution must be greater than 0");
}

LabelFileFormat RasterRegistryFormat(const QString& name, const QString& extension)
{
    return {name, extension, QStringLiteral("%1 (*.%2)").arg(name, extension),
            [extension](const QString& file, const document::TdtpPage& page, float dpm) {
                const QImage bitmap = RenderLabelBitmap(page, dpm);
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                try {
                    document::SaveBitmapToStream(&buffer, QStringLiteral(".") + extension, bitmap);
                } catch (const std::exception& error) {
                    throw ExportError(error.what());
                }
                WriteFileSafely(file, buffer.data());
            }};
}

bool RasterRegistryWrites(const QString& extension)
{
    const document::TdtpRasterFormat* format = document::FindRasterFormat(QStringLiteral(".") + extension);
    return format && (format->Flags & document::rfSaveChoice);
}

} // namespace

QImage RenderLabelBitmap(const document::TdtpPage& labelPage, float dpm)
{
    CheckResolution(dpm);
    QImage result;
    try {
        print::ImageSheetSink sink(dpm, [&result](const QImage& sheet, int) { result = sheet; });
        PaintLabel(labelPage, sink);
    } catch (const ExportError&) {
        throw;
    } catch (const std::exception& error) {
        throw ExportError(error.what());
    }
    return result.convertToFormat(QImage::Format_RGB32);
}

std::vector<LabelFileFormat> LabelFileFormats(const QList<QByteArray>& imageWriters)
{
    std::vector<LabelFileFormat> formats;
    if (imageWriters.contains("png")) {
        formats.push_back({QStringLiteral("PNG"), QStringLiteral("png"), QStringLiteral("PNG (*.png)"),
                           [](const QString& file, const document::TdtpPage& page, float dpm) {
                               WriteImageSafely(file, RenderLabelBitmap(page, dpm), "png");
                           }});
    }
    formats.push_back({QStringLiteral("PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"),
                       [](const QString& file, const document::TdtpPage& page, float dpm) {
                           CheckResolution(dpm);
                           WriteThroughTemporaryFile(file, [&](const QString& path) {
                               print::PdfSheetSink sink(path, int(std::lround(dpm * 25.4)));
                               PaintLabel(page, sink);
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
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const LabelFileFormat& format : formats) {
        if (format.extension == suffix || (format.extension == QLatin1String("jpg") && suffix == QLatin1String("jpeg")))
            return format;
    }
    return formats.front();
}

} // namespace tessaly::exporting
