// The TIFF layouts: header, the values the directory points to, the pixels, then the directory.
#include "export/TiffWriter.h"

#include "export/ExportError.h"
#include "export/SafeFile.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <limits>

namespace tessaly::exporting {

namespace {

enum FieldType : std::uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

// The resolution both axes carry, per inch.
constexpr std::uint32_t kResolutionNumerator = 877;
constexpr std::uint32_t kResolutionDenominator = 10;
// Larger than any export: the offsets of the file stay well inside 32 bits.
constexpr std::int64_t kMaxPixelBytes = std::int64_t(1) << 31;

class Bytes {
public:
    void U16(std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); }
    void U32(std::uint32_t v) { U16(std::uint16_t(v)); U16(std::uint16_t(v >> 16)); }
    void Append(const std::uint8_t* data, std::size_t size) { out.insert(out.end(), data, data + size); }
    std::uint32_t Size() const { return std::uint32_t(out.size()); }
    void Patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = std::uint8_t(v >> (8 * i));
    }
    // The directory must start on a word boundary: one zero byte after data of odd length.
    void PadToEven()
    {
        if (out.size() % 2 != 0)
            out.push_back(0);
    }
    std::vector<std::uint8_t> out;
};

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;  // the value itself (a SHORT in the low half) or the offset of the values
};

// The width and length fields: SHORT as the layouts give them, LONG for sizes a SHORT cannot hold.
Entry SizeEntry(std::uint16_t tag, int size)
{
    const bool fitsShort = size <= std::numeric_limits<std::uint16_t>::max();
    return {tag, fitsShort ? kShort : kLong, 1, std::uint32_t(size)};
}

void WriteHeader(Bytes& file)
{
    file.out = {'I', 'I'};
    file.U16(42);
    file.U32(0);  // directory offset, patched when the directory is written
}

std::uint32_t WriteResolution(Bytes& file)
{
    const std::uint32_t at = file.Size();
    for (int axis = 0; axis < 2; ++axis) {
        file.U32(kResolutionNumerator);
        file.U32(kResolutionDenominator);
    }
    return at;
}

void WriteSoftware(Bytes& file)
{
    file.Append(reinterpret_cast<const std::uint8_t*>(kTiffSoftware), sizeof kTiffSoftware);
}

// XResolution, YResolution and the Software text; returns the offset of the first.
std::uint32_t WriteResolutionAndSoftware(Bytes& file)
{
    const std::uint32_t at = WriteResolution(file);
    WriteSoftware(file);
    return at;
}

void WriteRows(Bytes& file, const TiffRaster& raster, int rowBytes, int bytesPerPixelIn = 0)
{
    for (int y = 0; y < raster.height; ++y) {
        const std::uint8_t* row = raster.rows.data() + std::size_t(y) * std::size_t(raster.stride);
        if (bytesPerPixelIn == 4) {
            for (int x = 0; x < raster.width; ++x)
                file.Append(row + 4 * x, 3);  // the fourth byte is dropped
        } else {
            file.Append(row, std::size_t(rowBytes));
        }
    }
}

void WriteDirectory(Bytes& file, const std::vector<Entry>& entries)
{
    file.PadToEven();
    file.Patch32(4, file.Size());
    file.U16(std::uint16_t(entries.size()));
    for (const Entry& e : entries) {
        file.U16(e.tag);
        file.U16(e.type);
        file.U32(e.count);
        if (e.type == kShort && e.count == 1) {
            file.U16(std::uint16_t(e.value));
            file.U16(0);
        } else {
            file.U32(e.value);
        }
    }
    file.U32(0);  // no next directory
}

// What differs between the layouts' directories; the entries are the same tags in the same order.
struct DirectoryValues {
    int width, height;
    Entry bitsPerSample;
    std::uint32_t photometric, strip, samplesPerPixel, stripBytes, resolution, software;
    bool planarConfiguration;  // the RGB layout names it
};

std::vector<Entry> DirectoryOf(const DirectoryValues& v)
{
    std::vector<Entry> entries{
        {254, kLong, 1, 0},
        SizeEntry(256, v.width),
        SizeEntry(257, v.height),
        v.bitsPerSample,
        {259, kShort, 1, 1},
        {262, kShort, 1, v.photometric},
        {273, kLong, 1, v.strip},
        {277, kShort, 1, v.samplesPerPixel},
        {278, kLong, 1, std::uint32_t(v.height)},
        {279, kLong, 1, v.stripBytes},
        {282, kRational, 1, v.resolution},
        {283, kRational, 1, v.resolution + 8},
    };
    if (v.planarConfiguration)
        entries.push_back({284, kShort, 1, 1});
    entries.push_back({296, kShort, 1, 2});
    entries.push_back({305, kAscii, sizeof kTiffSoftware, v.software});
    return entries;
}

void CheckRaster(const TiffRaster& raster, int rowBytesIn)
{
    if (raster.width <= 0 || raster.height <= 0)
        throw ExportError("The image has no pixels");
    if (raster.stride < rowBytesIn || std::int64_t(raster.stride) * raster.height > kMaxPixelBytes)
        throw ExportError("The image is too large for a TIFF file");
    if (raster.rows.size() < std::size_t(raster.stride) * std::size_t(raster.height))
        throw ExportError("The image rows are incomplete");
}

std::vector<std::uint8_t> EncodeRgb(const TiffRaster& raster)
{
    const int bytesIn = raster.depth / 8;
    CheckRaster(raster, raster.width * bytesIn);
    const std::uint32_t pixelBytes = std::uint32_t(3 * std::int64_t(raster.width) * raster.height);
    Bytes file;
    WriteHeader(file);
    // Here the bits per sample sit between the resolution and the text.
    const std::uint32_t resolution = WriteResolution(file);  // 8
    const std::uint32_t bitsPerSample = file.Size();  // 24
    file.U16(8); file.U16(8); file.U16(8);
    const std::uint32_t text = file.Size();  // 30
    WriteSoftware(file);
    const std::uint32_t strip = file.Size();  // 40
    WriteRows(file, raster, raster.width * 3, bytesIn);
    WriteDirectory(file, DirectoryOf({raster.width, raster.height, {258, kShort, 3, bitsPerSample}, 2, strip, 3,
                                      pixelBytes, resolution, text, true}));
    return std::move(file.out);
}

std::vector<std::uint8_t> EncodePalette(const TiffRaster& raster)
{
    const int colourCount = 1 << raster.depth;
    // At depth 4 the width is cut to a multiple of 4, so every row is a whole number of bytes.
    const int width = raster.depth == 4 ? raster.width / 4 * 4 : raster.width;
    const int rowBytes = raster.depth == 4 ? width / 2 : width;
    if (width == 0)
        throw ExportError("The image has no pixels");
    CheckRaster(raster, rowBytes);
    Bytes file;
    WriteHeader(file);
    const std::uint32_t colourMap = file.Size();  // 8
    for (int shift : {16, 8, 0}) {
        for (int i = 0; i < colourCount; ++i) {
            const QRgb colour = i < int(raster.colours.size()) ? raster.colours[std::size_t(i)] : 0;
            file.U16(std::uint16_t(((colour >> shift) & 0xFF) * 256));
        }
    }
    const std::uint32_t resolution = WriteResolutionAndSoftware(file);  // 8 + 6n
    const std::uint32_t strip = file.Size();  // 34 + 6n
    WriteRows(file, raster, rowBytes);
    std::vector<Entry> entries = DirectoryOf({width, raster.height, {258, kShort, 1, std::uint32_t(raster.depth)}, 3,
                                              strip, 1, std::uint32_t(rowBytes) * std::uint32_t(raster.height),
                                              resolution, resolution + 16, false});
    entries.push_back({320, kShort, std::uint32_t(3 * colourCount), colourMap});
    WriteDirectory(file, entries);
    return std::move(file.out);
}

std::vector<std::uint8_t> EncodeBilevel(const TiffRaster& raster)
{
    const int rowBytes = (raster.width + 7) / 8;
    CheckRaster(raster, rowBytes);
    Bytes file;
    WriteHeader(file);
    const std::uint32_t strip = file.Size();  // 8
    WriteRows(file, raster, rowBytes);
    // The values that follow the pixels must start on a word boundary too.
    file.PadToEven();
    const std::uint32_t resolution = WriteResolutionAndSoftware(file);
    WriteDirectory(file, DirectoryOf({raster.width, raster.height, {258, kShort, 1, 1}, 1, strip, 1,
                                      std::uint32_t(rowBytes) * std::uint32_t(raster.height), resolution,
                                      resolution + 16, false}));
    return std::move(file.out);
}

TiffRaster RasterOf(const QImage& image, int depth)
{
    TiffRaster raster;
    raster.width = image.width();
    raster.height = image.height();
    raster.depth = depth;
    raster.stride = int(image.bytesPerLine());
    raster.rows.assign(image.constBits(), image.constBits() + image.sizeInBytes());
    return raster;
}

TiffRaster BilevelRaster(const QImage& bitmap)
{
    const QImage mono = bitmap.format() == QImage::Format_Mono ? bitmap : bitmap.convertToFormat(QImage::Format_Mono);
    TiffRaster raster = RasterOf(mono, 1);
    // The file's 0 is black: the bits are inverted when index 0 is the lighter colour.
    const QList<QRgb> table = mono.colorTable();
    const bool zeroIsLighter = table.size() >= 2 ? qGray(table[0]) > qGray(table[1]) : true;
    if (zeroIsLighter) {
        for (std::uint8_t& byte : raster.rows)
            byte = std::uint8_t(~byte);
    }
    return raster;
}

} // namespace

std::vector<std::uint8_t> EncodeTiff(const TiffRaster& raster)
{
    switch (raster.depth) {
    case 1:
        return EncodeBilevel(raster);
    case 4:
    case 8:
        return EncodePalette(raster);
    case 24:
    case 32:
        return EncodeRgb(raster);
    default:
        throw ExportError("No TIFF layout for this colour depth");
    }
}

TiffRaster TiffRasterFromImage(const QImage& bitmap)
{
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return BilevelRaster(bitmap);
    case QImage::Format_Indexed8: {
        TiffRaster raster = RasterOf(bitmap, 8);
        const QList<QRgb> table = bitmap.colorTable();
        raster.colours.assign(table.begin(), table.end());
        return raster;
    }
    case QImage::Format_RGB888:
        return RasterOf(bitmap, 24);
    default:
        break;
    }
    // Red, green, blue and one byte more, whatever the byte order of the platform.
    QImage rgb(bitmap.size(), QImage::Format_RGBX8888);
    rgb.fill(Qt::white);
    if (!bitmap.isNull()) {
        QPainter painter(&rgb);
        painter.drawImage(0, 0, bitmap);
    }
    return RasterOf(rgb, 32);
}

void WriteTiff(const QString& fileName, const QImage& bitmap)
{
    const std::vector<std::uint8_t> bytes = EncodeTiff(TiffRasterFromImage(bitmap));
    WriteFileSafely(fileName, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

} // namespace tessaly::exporting
