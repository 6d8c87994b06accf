// The compressed image element of older documents: a BMP split into four planes and coded with
// the ".hck" codec reads back as the same bitmap; sizes of 0 mean no image; damage is an error.
#include "document/raster/BitmapResource.h"
#include "document/raster/HckCodec.h"
#include "document/raster/LegacyImage.h"
#include "document/raster/RasterError.h"
#include "document/storage/XmlValues.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

// The element as older writers made it, with `compressedSize` stated (-1: the true size).
std::string LegacyElement(const QImage& image, int compressedSize = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    const QByteArray bmp = buffer.data();
    const std::size_t quarter = std::size_t(bmp.size()) / 4;
    hck::Bytes planar(std::size_t(bmp.size()));
    // Byte 4i + k of the BMP goes to plane k at position k * quarter + i, and bytes past the last
    // whole group of four stay at the end; for a 10-byte file quarter is 2, bytes 0 and 4 form
    // plane 0, and bytes 8 and 9 keep their places.
    for (std::size_t i = 0; i < quarter; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            planar[k * quarter + i] = std::uint8_t(bmp[qsizetype(4 * i + k)]);
    for (std::size_t i = 4 * quarter; i < planar.size(); ++i)
        planar[i] = std::uint8_t(bmp[qsizetype(i)]);
    const hck::Bytes packed = hck::Compress(planar);
    // Compress starts its output with two 32-bit sizes, the payload's and the rest's; the element
    // drops those 8 bytes and states the sizes in its CompressedSize and SourceSize children
    // instead.
    const QByteArray coded(reinterpret_cast<const char*>(packed.data()) + 8, qsizetype(packed.size() - 8));
    return "<Image><CompressedSize>" + std::to_string(compressedSize < 0 ? coded.size() : compressedSize) +
           "</CompressedSize><SourceSize>" + std::to_string(bmp.size()) + "</SourceSize><Buffer>" +
           coded.toBase64().toStdString() + "</Buffer></Image>";
}

QImage Read(const std::string& xml)
{
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return ReadLegacyCompressedImage(doc.first_child());
}

TEST(LegacyImage, PlanesOfABmpReadBackAsTheBitmap)
{
    QImage image(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            image.setPixel(x, y, qRgba(x * 19, y * 30, 200, 255));
    // A 24-bit BMP of odd width has padded rows; it must still read back equal to the same picture
    // in ARGB32.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888); // an odd-sized 24-bit file
    EXPECT_EQ(Read(LegacyElement(rgb)), rgb.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(Read(LegacyElement(image)), image);
}

TEST(LegacyImage, EmptyAndDamagedElements)
{
    // A CompressedSize of 0, or a missing SourceSize, means there is no image: a null QImage comes
    // back and nothing is thrown.
    EXPECT_TRUE(Read("<Image><CompressedSize>0</CompressedSize><SourceSize>10</SourceSize></Image>").isNull());
    EXPECT_TRUE(Read("<Image><CompressedSize>5</CompressedSize></Image>").isNull());
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 255));
    // A stated size too large or too small for the buffer, a negative size, and a buffer that does
    // not decompress are all errors.
    for (const std::string& bad : {LegacyElement(image, 100000), LegacyElement(image, 10),
                                   std::string("<Image><CompressedSize>-3</CompressedSize><SourceSize>9</SourceSize></Image>"),
                                   std::string("<Image><CompressedSize>4</CompressedSize><SourceSize>9</SourceSize>"
                                               "<Buffer>AAAAAA==</Buffer></Image>")})
        EXPECT_THROW(Read(bad), ERasterError) << bad;
}

TEST(LegacyImage, ResourceElementReaderTakesEitherFormAndWritesTheCurrentOne)
{
    QImage image(6, 5, QImage::Format_ARGB32);
    image.fill(qRgba(40, 90, 160, 255));
    pugi::xml_document doc;
    doc.load_string(LegacyElement(image).c_str());
    TdtpBitmapResource resource;
    // The resource reader accepts the legacy element, decodes the bitmap and records ".hck" as the
    // file name.
    LoadResourceElement(resource, doc.first_child());
    ASSERT_NE(resource.GetBitmap(), nullptr);
    EXPECT_EQ(*resource.GetBitmap(), image);
    EXPECT_EQ(resource.FileName, ".hck");

    pugi::xml_document saved;
    // Saving writes the current form, which has no SourceSize child, and that form reads back to
    // the same bitmap.
    SaveXmlTree(resource, "BackgroundImage", saved);
    EXPECT_FALSE(saved.first_child().child("SourceSize"));
    TdtpBitmapResource reread;
    LoadResourceElement(reread, saved.first_child());
    ASSERT_NE(reread.GetBitmap(), nullptr);
    EXPECT_EQ(*reread.GetBitmap(), image);
}

} // namespace
} // namespace tessaly::document
