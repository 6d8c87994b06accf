// The barcode export's writers in their list order.
#include "export/BarcodeFormats.h"

#include "export/EmfWriter.h"
#include "export/ExportError.h"
#include "export/SafeFile.h"
#include "export/SvgWriter.h"
#include "export/TiffWriter.h"

#include <QImageWriter>

namespace tessaly::exporting {

// Builds the list anew on each call: three fixed entries, then PNG last only when `imageWriters`
// holds exactly "png" (QByteArray comparison is case-sensitive).
std::vector<BarcodeFileFormat> BarcodeFileFormats(const QList<QByteArray>& imageWriters)
{
    // "WMF" goes through WriteEmf, so it gets the three-record enhanced metafile holding the image
    // as a 24-bit bitmap; SVG receives the whole drawn result, not just the image.
    std::vector<BarcodeFileFormat> formats{
        {QStringLiteral("WMF"), QStringLiteral("wmf"), QStringLiteral("Windows Meta File (*.wmf)"),
         [](const QString& file, const ExportBarcodeImage& drawn) { WriteEmf(file, drawn.image); }},
        {QStringLiteral("TIFF"), QStringLiteral("TIF"), QStringLiteral("TIFF (*.tif)"),
         [](const QString& file, const ExportBarcodeImage& drawn) { WriteTiff(file, drawn.image); }},
        {QStringLiteral("SVG"), QStringLiteral("svg"), QStringLiteral("SVG (*.svg)"),
         [](const QString& file, const ExportBarcodeImage& drawn) { WriteFileSafely(file, EncodeBarcodeSvg(drawn)); }},
    };
    if (imageWriters.contains("png")) {
        formats.push_back({QStringLiteral("PNG"), QStringLiteral("png"), QStringLiteral("PNG (*.png)"),
                           [](const QString& file, const ExportBarcodeImage& drawn) {
                               WriteImageSafely(file, drawn.image, "png");
                           }});
    }
    return formats;
}

std::vector<BarcodeFileFormat> BarcodeFileFormats()
{
    // Qt's writable image formats decide whether PNG is offered.
    return BarcodeFileFormats(QImageWriter::supportedImageFormats());
}

void ExportBarcodeImageFile(const BarcodeFileFormat& format, const QString& fileName, const ExportBarcodeImage& drawn)
{
    // DrawExportBarcode leaves the image null on engine failure, zero bar width or an oversized
    // image, so every writer is spared an empty image here.
    if (!drawn.Visible())
        throw ExportError("There is no barcode to export: the value cannot be encoded");
    format.write(fileName, drawn);
}

} // namespace tessaly::exporting
