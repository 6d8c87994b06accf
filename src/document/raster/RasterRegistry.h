// The raster format registry: which reader/writer handles which file extension, and the loading
// and saving of bitmaps through it.
#pragma once

#include "document/raster/Raster.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace tessaly::document {

enum RasterFlag : std::uint16_t {
    rfReadsStream = 1,    // file bytes of such formats are stored as they are
    rfOpenDialog = 2,     // offered in the picture open dialog
    rfWritesStream = 4,
    rfSaveChoice = 8,     // can be chosen for saving
    rfTransparentKey = 64 // pixels equal to the bottom-left one become transparent (BMP)
};

struct TdtpRasterFormat {
    QString ClassName;   // identifies the entry: registering the same class again replaces it
    QString Description;
    QString Extensions;  // lower case, each with its dot and followed by ";"
    std::uint16_t Flags = 0;
    std::function<std::unique_ptr<TdtpRaster>()> Create;
};

// The registered formats in order; BMP, JPEG and ".hck" are there from the start.
const std::vector<TdtpRasterFormat>& RasterFormats();
void RegisterRasterFormat(TdtpRasterFormat format);

// The first format whose extension list holds the lower-cased extension of `fileName` (a bare
// extension such as ".hck" works too); none for an empty extension.
const TdtpRasterFormat* FindRasterFormat(const QString& fileName);
std::uint16_t RasterFormatFlags(const QString& className);

// The open-dialog filter: "Graphic formats|<all patterns>|<entries>|All Formats (*.*)|*.*".
QString GraphicFilter();

// Lower-cased extension with its dot ("" when the name has none).
QString LowerExtension(const QString& fileName);

// Loads page `pageIndex` of the picture in `stream` with the reader of `extension`; a requested
// size with no area means the default one. Errors are ERasterError.
void LoadBitmapFromStream(QIODevice* stream, const QString& extension, QImage& bitmap, int pageIndex = 0,
                          QSize requestedSize = DefaultRequestedSize);
// Writes the bitmap with the writer of `extension`; "Cannot save format" when none can.
void SaveBitmapToStream(QIODevice* stream, const QString& extension, const QImage& bitmap);

} // namespace tessaly::document
