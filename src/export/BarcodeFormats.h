// The file types of the barcode export: the metafile ("WMF"), TIFF, SVG and PNG writers, each
// offered only when its writer is there.
#pragma once

#include "export/BarcodeImage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace tessaly::exporting {

struct BarcodeFileFormat {
    QString item;              // the entry of the file type list
    QString extension;         // default extension, without the dot
    QString filter;            // the save dialog's filter, "Name (*.ext)"
    std::function<void(const QString& fileName, const ExportBarcodeImage& drawn)> write;  // throws ExportError
};

// In list order: "WMF" (written as an enhanced metafile, as the name has always meant here),
// "TIFF", "SVG", and "PNG" when `imageWriters` (the image formats Qt can write) holds "png".
std::vector<BarcodeFileFormat> BarcodeFileFormats(const QList<QByteArray>& imageWriters);
std::vector<BarcodeFileFormat> BarcodeFileFormats();

// `ExportBarcodeImage`: writes the drawn image as `fileName` in `format`. Throws ExportError,
// also when there is no barcode to write (the value could not be encoded).
void ExportBarcodeImageFile(const BarcodeFileFormat& format, const QString& fileName, const ExportBarcodeImage& drawn);

} // namespace tessaly::exporting
