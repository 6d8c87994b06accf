// The three records of a bitmap metafile, little-endian as the format requires.
#include "export/EmfWriter.h"

#include "export/ExportError.h"
#include "export/SafeFile.h"

#include <QPainter>

#include <cstdint>

namespace tessaly::exporting {

namespace {

enum RecordType : std::uint32_t { kHeader = 1, kEndOfFile = 14, kStretchDiBits = 81 };
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kVersion = 0x00010000;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kDibRgbColors = 0;
constexpr std::uint32_t kHeaderSize = 108;        // with both header extensions
constexpr std::uint32_t kStretchFixedSize = 80;
constexpr std::uint32_t kBitmapInfoSize = 40;
constexpr std::uint32_t kEndOfFileSize = 20;
// The reference screen: 1024 x 768 pixels at 96 per inch.
constexpr int kDeviceWidth = 1024;
constexpr int kDeviceHeight = 768;

class Record {
public:
    void U16(std::uint16_t v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); }
    void U32(std::uint32_t v) { U16(std::uint16_t(v)); U16(std::uint16_t(v >> 16)); }
    void I32(std::int32_t v) { U32(std::uint32_t(v)); }
    void Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    {
        I32(left); I32(top); I32(right); I32(bottom);
    }
    QByteArray bytes;
};

// Millimetres of `pixels` at the reference resolution, and the same in hundredths and micrometres.
std::int32_t Hundredths(int pixels) { return std::int32_t(std::int64_t(pixels) * 2540 / kEmfDevicePixelsPerInch); }

void WriteHeader(Record& out, int width, int height, std::uint32_t fileSize)
{
    out.U32(kHeader);
    out.U32(kHeaderSize);
    out.Rect(0, 0, width - 1, height - 1);                      // bounds, device pixels, inclusive
    out.Rect(0, 0, Hundredths(width) - 1, Hundredths(height) - 1);  // frame, 0.01 mm, inclusive
    out.U32(kSignature);
    out.U32(kVersion);
    out.U32(fileSize);
    out.U32(3);  // records
    out.U16(1);  // handles: the metafile's own
    out.U16(0);
    out.U32(0);  // no description
    out.U32(0);
    out.U32(0);  // no palette entries
    out.I32(kDeviceWidth);
    out.I32(kDeviceHeight);
    out.I32(Hundredths(kDeviceWidth) / 100);
    out.I32(Hundredths(kDeviceHeight) / 100);
    out.U32(0);  // no pixel format
    out.U32(0);
    out.U32(0);  // no OpenGL records
    out.U32(std::uint32_t(std::int64_t(kDeviceWidth) * 25400 / kEmfDevicePixelsPerInch));
    out.U32(std::uint32_t(std::int64_t(kDeviceHeight) * 25400 / kEmfDevicePixelsPerInch));
}

// The 24-bit bitmap rows bottom-up, blue, green, red, each padded to four bytes.
QByteArray DibBits(const QImage& rgb)
{
    const int rowBytes = (rgb.width() * 3 + 3) / 4 * 4;
    QByteArray bits(qsizetype(rowBytes) * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(rgb.height() - 1 - y));
        char* target = bits.data() + qsizetype(y) * rowBytes;
        for (int x = 0; x < rgb.width(); ++x) {
            target[3 * x] = char(qBlue(source[x]));
            target[3 * x + 1] = char(qGreen(source[x]));
            target[3 * x + 2] = char(qRed(source[x]));
        }
    }
    return bits;
}

void WriteStretchDiBits(Record& out, int width, int height, const QByteArray& bits)
{
    out.U32(kStretchDiBits);
    out.U32(kStretchFixedSize + kBitmapInfoSize + std::uint32_t(bits.size()));
    out.Rect(0, 0, width - 1, height - 1);
    out.I32(0); out.I32(0);            // destination
    out.I32(0); out.I32(0);            // source origin
    out.I32(width); out.I32(height);   // source size
    out.U32(kStretchFixedSize);        // bitmap header
    out.U32(kBitmapInfoSize);
    out.U32(kStretchFixedSize + kBitmapInfoSize);  // bits
    out.U32(std::uint32_t(bits.size()));
    out.U32(kDibRgbColors);
    out.U32(kSrcCopy);
    out.I32(width); out.I32(height);   // destination size
    // BITMAPINFOHEADER
    out.U32(kBitmapInfoSize);
    out.I32(width);
    out.I32(height);  // positive: rows bottom-up
    out.U16(1);       // planes
    out.U16(24);      // bits per pixel
    out.U32(0);       // no compression
    out.U32(std::uint32_t(bits.size()));
    out.I32(3780);    // 96 pixels per inch in pixels per metre
    out.I32(3780);
    out.U32(0);
    out.U32(0);
    out.bytes.append(bits);
}

void WriteEndOfFile(Record& out)
{
    out.U32(kEndOfFile);
    out.U32(kEndOfFileSize);
    out.U32(0);   // no palette entries
    out.U32(16);  // where they would start
    out.U32(kEndOfFileSize);
}

} // namespace

QByteArray EncodeEmf(const QImage& bitmap)
{
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        throw ExportError("The image has no pixels");
    const std::int64_t rowBytes = (std::int64_t(bitmap.width()) * 3 + 3) / 4 * 4;
    if (rowBytes * bitmap.height() > (std::int64_t(1) << 30))
        throw ExportError("The image is too large for a metafile");
    // Opaque pixels: what is transparent in the bitmap is white in the metafile.
    QImage rgb(bitmap.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        QPainter painter(&rgb);
        painter.drawImage(0, 0, bitmap);
    }
    const QByteArray bits = DibBits(rgb);
    const std::uint32_t fileSize = kHeaderSize + kStretchFixedSize + kBitmapInfoSize + std::uint32_t(bits.size()) + kEndOfFileSize;
    Record out;
    out.bytes.reserve(qsizetype(fileSize));
    WriteHeader(out, bitmap.width(), bitmap.height(), fileSize);
    WriteStretchDiBits(out, bitmap.width(), bitmap.height(), bits);
    WriteEndOfFile(out);
    return out.bytes;
}

void WriteEmf(const QString& fileName, const QImage& bitmap)
{
    WriteFileSafely(fileName, EncodeEmf(bitmap));
}

} // namespace tessaly::exporting
