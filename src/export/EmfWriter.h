// An enhanced metafile holding one bitmap: the header, one stretch-DIB record that draws the
// bitmap at (0, 0) in its own size, and the end-of-file record.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tessaly::exporting {

// The reference device of the metafile: a screen of 96 pixels per inch, so one bitmap pixel
// is 1/96 inch.
inline constexpr int kEmfDevicePixelsPerInch = 96;

// The file bytes; the bitmap is stored as a 24-bit bottom-up DIB. Throws ExportError for a
// bitmap without pixels or too large for the 32-bit record sizes.
QByteArray EncodeEmf(const QImage& bitmap);

// Writes `bitmap` as `fileName` through a temporary file, whatever the name's extension.
// Throws ExportError.
void WriteEmf(const QString& fileName, const QImage& bitmap);

} // namespace tessaly::exporting
