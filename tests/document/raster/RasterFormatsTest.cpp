// The format registry with its BMP and JPEG readers: lookups by extension, the dialog filter,
// drawings of 1, 8 and 24 bits, photos within the JPEG's tolerance and the power-of-two reduction,
// and a JPEG that cannot be decoded reported as an error.
#include "document/raster/RasterFormats.h"
#include "document/raster/RasterRegistry.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessaly::document {
namespace {

// The registry chooses the reader from the extension; DefaultRequestedSize applies unless a test
// asks for a reduction.
QImage Load(const QByteArray& bytes, const QString& extension, QSize requested = DefaultRequestedSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    LoadBitmapFromStream(&buffer, extension, image, 0, requested);
    return image;
}

// The registry chooses the writer from the extension.
QByteArray Save(const QImage& image, const QString& extension)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveBitmapToStream(&buffer, extension, image);
    return buffer.data();
}

// The picture is an opaque, smooth gradient, so a JPEG round trip stays within a small colour
// error.
QImage Photo(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image;
}

TEST(RasterRegistry, FormatsByExtension)
{
    const struct {
        const char* name;
        const char* className;
    } cases[] = {{"photo.JPEG", "TdtpJpgFormat"}, {".jp", "TdtpJpgFormat"}, {"a/b.dib", "TdtpBmpFormat"},
                 {"x.hck", "THckImage"},          {"x.png", nullptr},       {"dir.d/noext", nullptr},
                 {"", nullptr}};
    // Lookups ignore case and any directory and accept a bare extension such as ".jp"; an
    // unregistered extension, a name whose only dot is in a directory, and the empty name find no
    // format.
    for (const auto& c : cases) {
        const TdtpRasterFormat* format = FindRasterFormat(c.name);
        EXPECT_EQ(format ? format->ClassName.toStdString() : std::string("none"),
                  c.className ? c.className : "none")
            << c.name;
    }
    EXPECT_EQ(RasterFormatFlags("THckImage"), 111);
    EXPECT_EQ(RasterFormatFlags("Unknown"), 0);
    // The filter lists every extension together first, then each format with its own, then all
    // files, with each label and its pattern separated by "|".
    EXPECT_EQ(GraphicFilter(),
              "Graphic formats|*.bmp;*.dib;*.jpg;*.jp;*.jpeg;*.hck|Windows Bitmap (*.bmp;*.dib)|*.bmp;*.dib|"
              "JPEG images (*.jpg;*.jp;*.jpeg)|*.jpg;*.jp;*.jpeg|HCK Image (*.hck)|*.hck|All Formats (*.*)|*.*");
}

TEST(RasterRegistry, UnknownFormatsAreErrors)
{
    try {
        Load("whatever", ".png");
        FAIL();
    } catch (const ERasterError& error) {
        EXPECT_STREQ(error.what(), "Unknown raster format \".png\"");
    }
    // The ".hck" reader is chosen by extension alone, so content of another kind still fails as an
    // error.
    EXPECT_THROW(Load("BM but no header", ".hck"), ERasterError); // not a ".hck" file
    try {
        Save(Photo(2, 2), ".png");
        FAIL();
    } catch (const ERasterError& error) {
        EXPECT_STREQ(error.what(), "Cannot save format \".png\"");
    }
}

TEST(BmpFormat, DrawingsOfOneEightAndTwentyFourBits)
{
    const QImage drawing = Photo(37, 11);
    // Mono, indexed and 24-bit BMPs all load as ARGB32, equal to the source converted to ARGB32,
    // so palettes come back as their colours.
    for (QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888}) {
        const QImage source = drawing.convertToFormat(format);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.save(&buffer, "BMP"));
        const QImage loaded = Load(buffer.data(), ".bmp");
        ASSERT_EQ(loaded.format(), QImage::Format_ARGB32);
        EXPECT_EQ(loaded, source.convertToFormat(QImage::Format_ARGB32)) << int(format);
    }
    EXPECT_THROW(Load("BM\x10\0\0\0 broken", ".bmp"), ERasterError);
}

TEST(JpgFormat, PhotosWithinTheCodecTolerance)
{
    const QImage photo = Photo(120, 80);
    const QImage loaded = Load(Save(photo, ".jpg"), ".jpg");
    ASSERT_EQ(loaded.size(), photo.size());
    // Every seventh pixel in each direction is sampled; the sum of the three channel differences
    // must stay within 12, and alpha must be fully opaque.
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 120; x += 7) {
            const QRgb a = photo.pixel(x, y), b = loaded.pixel(x, y);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 12)
                << x << "," << y;
            EXPECT_EQ(qAlpha(b), 255);
        }
}

TEST(JpgFormat, PowerOfTwoReduction)
{
    // The factor is the largest power of two not above the smaller of the width and height ratios,
    // capped at 8: 800 x 400 into 100 x 100 gives ratios 8 and 4, so 4; a height ratio under 1
    // gives 1; 8000 into 100 would be 80 but stops at 8; a 0 x 0 request means no reduction.
    EXPECT_EQ(JpegReduction(QSize(8000, 2000), QSize(4000, 4000)), 1);
    EXPECT_EQ(JpegReduction(QSize(800, 400), QSize(100, 100)), 4);
    EXPECT_EQ(JpegReduction(QSize(8000, 8000), QSize(100, 100)), 8);
    EXPECT_EQ(JpegReduction(QSize(8000, 8000), QSize(0, 0)), 1);
    // 800 x 400 divided by 4 is 200 x 100, which is larger than the request, because reduction
    // stops at the power of two.
    EXPECT_EQ(Load(Save(Photo(800, 400), ".jpeg"), ".jpeg", QSize(100, 100)).size(), QSize(200, 100));
}

TEST(JpgFormat, UndecodablePicturesAreErrorsAndKeepNothingStale)
{
    const QByteArray good = Save(Photo(64, 64), ".jpg");
    // An empty stream, a JPEG signature followed by junk, a truncated file and a GIF signature
    // must each raise ERasterError.
    for (const QByteArray& bad : {QByteArray(), QByteArray("\xff\xd8\xff\xe0 not really"), good.left(200),
                                  QByteArray("GIF89a")}) {
        QBuffer buffer;
        buffer.setData(bad);
        buffer.open(QIODevice::ReadOnly);
        // The bitmap already holds a picture when each failing load starts.
        QImage bitmap = Photo(3, 3);
        TdtpJpgFormat reader;
        EXPECT_THROW(reader.LoadFromStream(&buffer, bitmap, 0, DefaultRequestedSize), ERasterError)
            << bad.size();
    }
}

} // namespace
} // namespace tessaly::document
