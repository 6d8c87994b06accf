// WriteTiff: an uncompressed little-endian TIFF of one strip, in the fixed layouts of the barcode
// export (bilevel, 4- and 8-bit palette, 24-bit RGB from 24- or 32-bit sources).
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace tessaly::exporting {

// The "Software" text: nine characters and the zero that ends an ASCII field.
inline constexpr char kTiffSoftware[10] = "Tessaly-1";

// A bitmap as the layouts take it: rows top to bottom, each `stride` bytes of which the file
// keeps what its depth needs.
struct TiffRaster {
    int width = 0;
    int height = 0;
    int depth = 24;                  // 1, 4, 8, 24 or 32
    std::vector<std::uint8_t> rows;  // 1: bits, first pixel in the high bit, 0 black; 4: two
                                     // indexes a byte, high nibble first; 8: one index a byte;
                                     // 24 and 32: red, green, blue (and one byte more at 32)
    int stride = 0;
    std::vector<QRgb> colours;       // palette of depths 4 and 8 (missing entries are black)
};

// The file bytes. Throws ExportError for a depth with no layout or a bitmap without pixels.
std::vector<std::uint8_t> EncodeTiff(const TiffRaster& raster);

// The raster of a QImage: a two-colour image is bilevel (black as 0), an 8-bit indexed one keeps
// its palette, a 24-bit one is RGB, and every other format is taken as 32-bit RGB (its alpha
// dropped, the colours put on white where transparent).
TiffRaster TiffRasterFromImage(const QImage& bitmap);

// Writes `bitmap` as `fileName` through a temporary file. Throws ExportError.
void WriteTiff(const QString& fileName, const QImage& bitmap);

} // namespace tessaly::exporting
