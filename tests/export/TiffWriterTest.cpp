// The TIFF layouts byte by byte, and the files read by libtiff and its tools tiffinfo and
// tiffdump: tags, values and pixels as written, without a warning.
#include "ExportTestSupport.h"

#include "export/ExportError.h"
#include "export/TiffWriter.h"

#include <QTemporaryDir>

#include <cstring>

namespace tessaly::exporting {
namespace {

// Little-endian readers, since the files written start with 'I', the Intel byte order.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | std::uint32_t(U16(b, at + 2)) << 16; }

// One 12-byte directory entry: tag, field type, value count, and either the value itself or the
// offset of the values.
struct Tag {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// The directory as a list of entries (SHORT values read from the low half).
std::vector<Tag> Directory(const std::vector<std::uint8_t>& file)
{
    // The header's 32-bit field at byte 4 gives the offset of the first directory.
    const std::uint32_t at = U32(file, 4);
    std::vector<Tag> tags;
    // A directory is a 16-bit entry count followed by 12-byte entries.
    for (int i = 0; i < U16(file, at); ++i) {
        const std::size_t e = at + 2 + 12 * std::size_t(i);
        const std::uint16_t type = U16(file, e + 2);
        const std::uint32_t count = U32(file, e + 4);
        // A single SHORT sits in the first two bytes of the value field, so it is read as 16 bits.
        // Every other entry is read as 32 bits, which is an offset whenever the values do not fit
        // in four bytes.
        tags.push_back({U16(file, e), type, count, type == 3 && count == 1 ? U16(file, e + 8) : U32(file, e + 8)});
    }
    return tags;
}

// Returns the first entry with this tag. A missing tag fails the test and gives 0.
std::uint32_t Value(const std::vector<Tag>& tags, std::uint16_t tag)
{
    for (const Tag& t : tags)
        if (t.tag == tag)
            return t.value;
    ADD_FAILURE() << "no tag " << tag;
    return 0;
}

// Each channel varies differently with position, so swapped channels or rows would show. Pixel (0,
// 0) is (1, 100, 200), and on 3 by 2 the extremes are red 21, green 120 and blue 197.
QImage Rgb32(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 * x + 1, 100 + 20 * y, 200 - x - y));
    return image;
}

TEST(TiffLayout, TwentyFourBitImageOfThreeByTwoIs244BytesWithItsDirectoryAt58)
{
    const QImage source = Rgb32(3, 2);
    const std::vector<std::uint8_t> from24 = EncodeTiff(TiffRasterFromImage(source.convertToFormat(QImage::Format_RGB888)));
    const std::vector<std::uint8_t> from32 = EncodeTiff(TiffRasterFromImage(source));
    ASSERT_EQ(from24.size(), 244u);
    EXPECT_EQ(from24, from32);  // a 32-bit source drops its fourth byte
    EXPECT_EQ(from24[0], 'I');
    EXPECT_EQ(U16(from24, 2), 42);
    EXPECT_EQ(U32(from24, 4), 58u);
    EXPECT_EQ(U32(from24, 8), 877u);
    EXPECT_EQ(U32(from24, 12), 10u);
    EXPECT_EQ(U16(from24, 24), 8);
    EXPECT_EQ(0, std::memcmp(from24.data() + 30, "Tessaly-1\0", 10));
    // First file row is the top row, red, green, blue.
    EXPECT_EQ(from24[40], 1);
    EXPECT_EQ(from24[41], 100);
    EXPECT_EQ(from24[42], 200);
    // Offset 40 + 9 skips the first row of three 3-byte pixels, and + 4 lands on the green byte of
    // the second pixel: 100 + 20 × 1 = 120.
    EXPECT_EQ(from24[40 + 9 + 4], 120);  // second row, green of its second pixel

    const std::vector<Tag> tags = Directory(from24);
    // The entries are in ascending tag order.
    const std::vector<std::uint16_t> order{254, 256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 284, 296, 305};
    ASSERT_EQ(tags.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(tags[i].tag, order[i]);
    EXPECT_EQ(Value(tags, 258), 24u);
    EXPECT_EQ(Value(tags, 262), 2u);
    EXPECT_EQ(Value(tags, 273), 40u);
    EXPECT_EQ(Value(tags, 279), 18u);
    EXPECT_EQ(Value(tags, 282), 8u);
    EXPECT_EQ(Value(tags, 283), 16u);
    EXPECT_EQ(tags.back().count, 10u);  // nine characters and the zero
    // The field after the 15 entries is the next-directory offset. A zero means this is the only
    // image.
    EXPECT_EQ(U32(from24, 58 + 2 + 15 * 12), 0u);
}

// The directory, and every value an entry points to, starts on an even offset; one pad byte
// follows pixel data of odd length and none follows data of even length.
struct ParityCase {
    // Expected sizes add up the parts. For RGB that is 40 bytes of header and values, the pixels,
    // a pad byte when they are odd, and a 186-byte directory. For bilevel it is the 8-byte header,
    // the pixels and any pad, 26 value bytes, and a 14-entry directory (2 + 168 + 4). For palette
    // it is 34 bytes of header and values, a 1536-byte colour map (3 × 256 × 2), the pixels and a
    // 186-byte directory.
    const char* name;
    QImage::Format format;
    int width, height;
    std::size_t expectedSize;
};

class TiffParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(TiffParity, DirectoryAndValuesOnEvenOffsets)
{
    const ParityCase& c = GetParam();
    QImage image = Rgb32(c.width, c.height).convertToFormat(c.format, Qt::ThresholdDither);
    const std::vector<std::uint8_t> file = EncodeTiff(TiffRasterFromImage(image));
    EXPECT_EQ(file.size(), c.expectedSize);
    EXPECT_EQ(U32(file, 4) % 2, 0u);
    for (const Tag& tag : Directory(file)) {
        // These entries hold offsets rather than values: BitsPerSample only when it has more than
        // one value (RGB), plus XResolution, YResolution, Software and ColorMap.
        const bool offset = tag.tag == 258 ? tag.count > 1 : (tag.tag == 282 || tag.tag == 283 || tag.tag == 305 || tag.tag == 320);
        if (offset) {
            EXPECT_EQ(tag.value % 2, 0u) << "tag " << tag.tag;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tiff, TiffParity,
    ::testing::Values(
        ParityCase{"RgbOddData", QImage::Format_RGB32, 1, 1, 40 + 3 + 1 + 186},
        ParityCase{"RgbEvenData", QImage::Format_RGB32, 2, 1, 40 + 6 + 186},
        ParityCase{"BilevelOddData", QImage::Format_Mono, 8, 3, 8 + 3 + 1 + 26 + 2 + 168 + 4},
        ParityCase{"BilevelEvenData", QImage::Format_Mono, 9, 3, 8 + 6 + 26 + 2 + 168 + 4},
        ParityCase{"PaletteOddData", QImage::Format_Indexed8, 3, 1, 34 + 1536 + 3 + 1 + 186},
        ParityCase{"PaletteEvenData", QImage::Format_Indexed8, 3, 2, 34 + 1536 + 6 + 186}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TiffLayout, FourBitPaletteCutsTheWidthToAMultipleOfFour)
{
    TiffRaster raster;
    raster.depth = 4;
    // The encoder keeps only the first four pixels of each row, the bytes 0x01 0x23 and 0x89 0xAB.
    raster.width = 7;  // written as 4 pixels, two bytes a row
    raster.height = 2;
    raster.stride = 4;
    raster.rows = {0x01, 0x23, 0x45, 0x60, 0x89, 0xAB, 0xCD, 0xE0};
    raster.colours = {qRgb(255, 0, 0), qRgb(0, 255, 0)};
    const std::vector<std::uint8_t> file = EncodeTiff(raster);
    const std::vector<Tag> tags = Directory(file);
    EXPECT_EQ(Value(tags, 256), 4u);
    EXPECT_EQ(Value(tags, 258), 4u);
    EXPECT_EQ(Value(tags, 262), 3u);
    // The colour map is 3 × 16 SHORTs, 96 bytes at offset 8. The 26 value bytes follow it, so the
    // pixels start at 8 + 96 + 26 = 130.
    EXPECT_EQ(Value(tags, 273), 34u + 96u);
    EXPECT_EQ(Value(tags, 279), 4u);
    EXPECT_EQ(Value(tags, 320), 8u);
    EXPECT_EQ(tags.back().count, 48u);
    // Each colour map channel is 16 entries of 16 bits, so a channel is 32 bytes, and 8-bit 255 is
    // stored as 255 × 256.
    EXPECT_EQ(U16(file, 8), 255 * 256);       // red of colour 0
    EXPECT_EQ(U16(file, 8 + 32 + 2), 255 * 256);  // green of colour 1
    EXPECT_EQ(U16(file, 8 + 64 + 4), 0);      // blue of colour 2, missing: black
    const std::vector<std::uint8_t> pixels(file.begin() + 130, file.begin() + 134);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0x01, 0x23, 0x89, 0xAB}));
}

TEST(TiffLayout, BilevelZeroIsBlackWhateverThePaletteOrder)
{
    QImage image(10, 1, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    image.setPixel(0, 0, 0);  // one black pixel at the left
    QImage inverted = image;
    inverted.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    inverted.fill(0);
    inverted.setPixel(0, 0, 1);
    for (const QImage& source : {image, inverted}) {
        const std::vector<std::uint8_t> file = EncodeTiff(TiffRasterFromImage(source));
        // Pixels are packed from the top bit down with 0 for black (min-is-black). The single
        // black pixel and seven white ones give 0x7F whichever index means black. Only the two top
        // bits of the second byte are pixels.
        EXPECT_EQ(file[8], 0x7F);
        EXPECT_EQ(file[9] & 0xC0, 0xC0);
    }
}

TEST(TiffLayout, NoLayoutAndNoPixelsAreRefused)
{
    TiffRaster sixteen;
    sixteen.depth = 16;
    sixteen.width = sixteen.height = 1;
    sixteen.stride = 2;
    sixteen.rows = {0, 0};
    EXPECT_THROW(EncodeTiff(sixteen), ExportError);
    // Encoding a null image throws ExportError just as the 16-bit raster does.
    EXPECT_THROW(EncodeTiff(TiffRasterFromImage(QImage())), ExportError);
    // Any other QImage format is written as RGB.
    const QImage rgb16 = Rgb32(4, 4).convertToFormat(QImage::Format_RGB16);
    EXPECT_EQ(Value(Directory(EncodeTiff(TiffRasterFromImage(rgb16))), 262), 2u);
}

// Each layout read by libtiff (pixels) and described by tiffinfo and tiffdump, with no warning.
struct ReaderCase {
    const char* name;
    QImage::Format format;
    const char* photometric;  // as tiffinfo names it
    const char* bitsPerSample;
};

class TiffReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(TiffReaders, ReadBackAsWritten)
{
    const ReaderCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("image.tif"));
    QImage source(13, 5, QImage::Format_RGB32);
    source.fill(Qt::white);
    // Only even columns vary, black where (x + y) % 4 is 0, so the picture stays black and white
    // through the mono and palette conversions. The one coloured pixel is added for the RGB case
    // only.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; x += 2)
            source.setPixel(x, y, (x + y) % 4 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    if (c.format == QImage::Format_RGB32)
        source.setPixel(12, 4, qRgb(200, 30, 60));
    const QImage image = source.convertToFormat(c.format, Qt::ThresholdDither);
    WriteTiff(path, image);

    const QImage read = test::ReadTiff(path);
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), image.size());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(read.pixel(x, y) | 0xFF000000, image.pixel(x, y) | 0xFF000000) << x << "," << y;

    const auto info = test::Tool("/usr/bin/tiffinfo", {path.toStdString()});
    EXPECT_EQ(info.exitCode, 0);
    const std::string& text = info.output;
    EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
    // "rror" matches both "Error" and "error".
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    EXPECT_NE(text.find("Image Width: 13 Image Length: 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Resolution: 87.7, 87.7 pixels/inch"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Bits/Sample: ") + c.bitsPerSample), std::string::npos) << text;
    EXPECT_NE(text.find("Compression Scheme: None"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Photometric Interpretation: ") + c.photometric), std::string::npos) << text;
    // Five rows a strip on a five-row image means the pixels are one strip.
    EXPECT_NE(text.find("Rows/Strip: 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Software: Tessaly-1\n"), std::string::npos) << text;

    const auto dump = test::Tool("/usr/bin/tiffdump", {path.toStdString()});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_NE(dump.output.find("Software (305) ASCII (2) 10<Tessaly-1\\0>"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("XResolution (282) RATIONAL (5) 1<87.7>"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("ResolutionUnit (296) SHORT (3) 1<2>"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("next 0"), std::string::npos) << dump.output;
}

INSTANTIATE_TEST_SUITE_P(
    Tiff, TiffReaders,
    ::testing::Values(ReaderCase{"Rgb", QImage::Format_RGB32, "RGB color", "8"},
                      ReaderCase{"Palette", QImage::Format_Indexed8, "palette color (RGB from colormap)", "8"},
                      ReaderCase{"Bilevel", QImage::Format_Mono, "min-is-black", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::exporting
