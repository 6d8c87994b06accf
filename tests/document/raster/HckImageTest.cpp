// ".hck" files: bitmaps round-trip bit for bit, the reduction to the requested size, the plane
// depths of files written elsewhere, pages, and every damaged file reported with its message.
#include "document/raster/HckGraphic.h"
#include "document/raster/HckImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace tessaly::document {
namespace {

// Each pixel gets a raw 32-bit random value, so alpha varies freely alongside colour and a round
// trip must keep unpremultiplied channels exactly.
QImage RandomImage(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random());
    return image;
}

// A fresh THckImage writes the image into an in-memory buffer, and every byte it wrote is
// returned.
QByteArray Save(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    THckImage().SaveToStream(&buffer, image);
    return buffer.data();
}

// A requested size of 0 x 0 leaves the bitmap at its stored size, which the 65535-pixel round
// trips below rely on; page picks one page of a multi-page file.
QImage Load(const QByteArray& bytes, QSize requested = QSize(0, 0), int page = 0)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    THckImage().LoadFromStream(&buffer, image, page, requested);
    return image;
}

// A file written by hand: header with the given depths, compression 0, raw payload.
QByteArray RawFile(int width, int height, std::array<std::uint8_t, 5> depths, const hck::Bytes& payload,
                   std::uint8_t compression = 0)
{
    // The header is filled field by field so that depths and compression can take values THckImage
    // itself never writes; with compression 0 the payload follows the header unpacked.
    THckHeader header;
    header.Width = width;
    header.Height = height;
    header.AlphaDepth = depths[0];
    header.RedDepth = depths[1];
    header.GreenDepth = depths[2];
    header.BlueDepth = depths[3];
    header.GrayDepth = depths[4];
    header.Compression = compression;
    hck::Bytes bytes = header.Encode();
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The message of the ERasterError thrown while loading is returned, or "loaded" when nothing is
// thrown, so one string comparison covers both outcomes.
std::string LoadError(const QByteArray& bytes, int page = 0)
{
    try {
        Load(bytes, QSize(0, 0), page);
    } catch (const ERasterError& error) {
        return error.what();
    }
    return "loaded";
}

TEST(HckImage, BitmapsRoundTripBitForBit)
{
    QImage gradient(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            gradient.setPixel(x, y, qRgba(x % 256, y, (x + y) % 256, 255));
    QImage flat(64, 64, QImage::Format_ARGB32);
    flat.fill(qRgba(10, 20, 30, 40));
    // The 1 x 65535 and 65535 x 1 strips push each dimension in turn to its largest tested value,
    // and the flat image checks a uniform colour that is not opaque.
    for (const QImage& image : {RandomImage(1, 1, 1), RandomImage(1, 65535, 2), RandomImage(65535, 1, 3),
                                RandomImage(97, 41, 4), gradient, flat}) {
        const QByteArray file = Save(image);
        EXPECT_EQ(file.left(4), QByteArray("HCK\0", 4));
        EXPECT_EQ(Load(file), image) << image.width() << "x" << image.height();
    }
}

TEST(HckImage, HeaderAsWritten)
{
    THckImage writer;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writer.SaveToStream(&buffer, RandomImage(3, 2, 5));
    // Only the 24 header bytes are compared, because the payload after them depends on the random
    // pixels.
    const QByteArray head = buffer.data().left(24);
    EXPECT_EQ(head, QByteArray("HCK\0\3\0\0\0\2\0\0\0\1\0\0\0\x08\x08\x08\x08\0\1\0\0", 24));
    // ByteCount must equal the full number of bytes the save put on the device.
    EXPECT_EQ(writer.ByteCount, buffer.data().size());
    QBuffer reader;
    reader.setData(buffer.data());
    reader.open(QIODevice::ReadOnly);
    reader.seek(0);
    EXPECT_TRUE(THckImage().CheckFormat(&reader));
    // CheckFormat must leave the device where it found it, so that a load that follows still
    // starts at the first byte.
    EXPECT_EQ(reader.pos(), 0);
    // A null device and a stream with another signature are both answered with false, not an
    // exception.
    EXPECT_FALSE(THckImage().CheckFormat(nullptr));
    QBuffer other;
    other.setData("BM not a raster of ours....");
    other.open(QIODevice::ReadOnly);
    EXPECT_FALSE(THckImage().CheckFormat(&other));
}

TEST(HckImage, LargeFilesAreReducedToTheRequestedSize)
{
    QImage wide(80, 20, QImage::Format_ARGB32);
    wide.fill(qRgba(200, 100, 50, 255));
    // Reduction keeps the aspect ratio and follows the tighter side: 80 x 20 into 40 x 40 scales
    // by 40 / 80 = 0.5, giving 40 x 10.
    EXPECT_EQ(Load(Save(wide), QSize(40, 40)).size(), QSize(40, 10)); // scale 0.5 by width
    // A request larger than the bitmap never enlarges it.
    EXPECT_EQ(Load(Save(wide), QSize(4000, 4000)).size(), QSize(80, 20));
    EXPECT_EQ(Load(Save(wide), QSize(40, 40)).pixel(3, 3), qRgba(200, 100, 50, 255));
    // Only the side over the request is cut: 5000 rows into 4000 gives 4000 rows, and the single
    // column stays one pixel wide.
    EXPECT_EQ(Load(Save(RandomImage(1, 5000, 6)), QSize(4000, 4000)).size(), QSize(1, 4000));
}

TEST(HckImage, PlaneDepthsOfOtherWriters)
{
    // 1-bit alpha, 8-bit colour planes; 10 pixels in a 5 x 2 bitmap.
    hck::Bytes payload = {0b10100000, 0b01000000};
    // The colour planes follow the two alpha bytes in red, green, blue order, each with one byte
    // for every one of the ten pixels: red 0 to 9, green 10 to 19, blue 20 to 29.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 10; ++i)
            payload.push_back(static_cast<std::uint8_t>(10 * c + i));
    // The 2 alpha bytes and 30 colour bytes make 32; padding to 40 gives the 4 bytes per pixel
    // times 10 pixels that the reader expects.
    payload.resize(40); // P counts (1 + 24 + 7) div 8 = 4 bytes per pixel
    QImage image = Load(RawFile(5, 2, {1, 8, 8, 8, 0}, payload));
    // Pixels are numbered row by row, so (0, 0) is pixel 0; its alpha bit is the top bit of
    // 0b10100000, which is set and gives 255.
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 10, 20, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(1, 11, 21, 0));
    // (4, 1) is pixel 9, the second bit of 0b01000000, so it is opaque with red 9, green 19 and
    // blue 29, while pixel 8 at (3, 1) takes the clear top bit.
    EXPECT_EQ(image.pixel(4, 1), qRgba(9, 19, 29, 255));
    EXPECT_EQ(image.pixel(3, 1), qRgba(8, 18, 28, 0));
    // Pixel 4 reads the fifth bit of the first alpha byte, which is clear; pixel 2 reads the third
    // bit, which is set.
    EXPECT_EQ(image.pixel(4, 0) >> 24, 0u);
    EXPECT_EQ(image.pixel(2, 0) >> 24, 255u);

    // Gray alone: 8 bits gives grey pixels, 1 bit black or white; no alpha plane means opaque.
    image = Load(RawFile(3, 1, {0, 0, 0, 0, 8}, {0, 128, 255}));
    EXPECT_EQ(image.pixel(1, 0), qRgba(128, 128, 128, 255));
    // With 1-bit gray, P is (1 + 7) div 8 = 1 byte per pixel, so 9 pixels need 9 bytes although
    // their bits sit in the first two; pixel 8 takes the top bit of the second byte.
    image = Load(RawFile(9, 1, {0, 0, 0, 0, 1}, {0b01000000, 0b10000000, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.pixel(1, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(8, 0), qRgba(255, 255, 255, 255));
}

TEST(HckImage, PagesOfAMultiPageFile)
{
    QByteArray file = RawFile(1, 1, {8, 0, 0, 0, 0}, {});
    file[12] = 2; // two pages, each preceded by its length
    // Each appended page is a four-byte length of 1 followed by its single alpha byte; the file's
    // own empty payload is not read as a page.
    file.append(QByteArray("\1\0\0\0\x11\1\0\0\0\x22", 10));
    EXPECT_EQ(qAlpha(Load(file, QSize(0, 0), 1).pixel(0, 0)), 0x22);
    EXPECT_EQ(qAlpha(Load(file, QSize(0, 0), 0).pixel(0, 0)), 0x11);
    EXPECT_EQ(LoadError(file, 2), "Requested non-existing page");
}

TEST(HckImage, DamagedFilesAreReportedNeverCrash)
{
    // The damage cases below all start from this valid 7 x 5 file.
    const QByteArray good = Save(RandomImage(7, 5, 7));
    auto patched = [&](int offset, char value) {
        QByteArray file = good;
        file[offset] = value;
        return file;
    };
    QByteArray wrongSize = good;
    // Changing the first byte after the 24-byte header leaves the header valid, so the failure
    // comes from decompression and not from the header check.
    wrongSize[24] = 1; // stored P no longer matches the header
    // Each case is a file damaged in one place, paired with the exact message its load must raise;
    // the last case's raw payload of 63 bytes is one short of the 4 x 4 pixels times 4 bytes that
    // its depths need.
    const struct {
        QByteArray file;
        int page;
        const char* message;
    } cases[] = {
        {patched(21, 2), 0, "No suitable codec found"},
        {patched(16, 4), 0, "Image file is corrupted"},
        {patched(7, char(0x80)), 0, "Image file is corrupted"}, // negative width
        {patched(0, 'X'), 0, "Image file is corrupted"},
        {wrongSize, 0, "Unable to decompress"},
        {good.left(good.size() - 1), 0, "Unable to decompress"},
        {good.left(10), 0, "Image file is corrupted"},
        {good, 1, "Requested non-existing page"},
        {RawFile(4, 4, {8, 8, 8, 8, 0}, hck::Bytes(63)), 0, "Image file is corrupted"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.file, c.page), c.message);
    // Every prefix of the good file, the empty one included, must fail with some error instead of
    // loading.
    for (int cut = 0; cut < good.size(); ++cut)
        EXPECT_NE(LoadError(good.left(cut)), "loaded") << cut;
    QImage image;
    EXPECT_THROW(THckImage().LoadFromStream(nullptr, image, 0, QSize()), ERasterError);
    EXPECT_THROW(THckImage().SaveToStream(nullptr, image), ERasterError);
}

} // namespace
} // namespace tessaly::document

namespace tessaly::document {
namespace {

TEST(HckGraphic, PlatformPictureObjectsReadHckFiles)
{
    // Registration makes the codec available to Qt's image format lookup, so QImage and
    // QImageReader can open ".hck" files.
    RegisterHckGraphic();
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("hck"));
    QImage bitmap(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            bitmap.setPixel(x, y, qRgba(x * 50, y * 80, 7, 255 - x));
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.hck");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        THckImage().SaveToStream(&file, bitmap);
    }
    // QImage's path constructor reads through the registered handler; the result is converted to
    // ARGB32 before the comparison.
    const QImage read(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), bitmap);
    // An empty format makes QImageReader choose the handler from the file's content, which must
    // identify the file as "hck".
    QImageReader byContent(path, QByteArray());
    EXPECT_EQ(byContent.format(), "hck");

    QFile damaged(dir.filePath("damaged.hck"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A valid signature followed by 40 bytes of 0x7f must give a null QImage when read through Qt.
    damaged.write(QByteArray("HCK\0", 4) + QByteArray(40, '\x7f'));
    damaged.close();
    EXPECT_TRUE(QImage(damaged.fileName()).isNull());
}

} // namespace
} // namespace tessaly::document
