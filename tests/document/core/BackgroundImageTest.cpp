// Background pictures of the document and of a page: stored bytes unchanged across save and
// reopen (and a second save writes the same streams), painted stretched or tiled behind the shapes.
#include "document/core/Document.h"
#include "document/storage/TdtpStorage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

// Encodes the image in the given format into memory. These bytes are what a file of that format
// holds, and the stored picture is compared against them.
QByteArray Encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// Writes the bytes into the temporary folder and returns the full path. The QFile closes as it
// goes out of scope, before LoadFromFile reads the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Saving and loading go through memory buffers, with no file involved.
QByteArray Save(TdtpDocument& doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc.SaveToStream(buffer);
    return buffer.data();
}

void Load(TdtpDocument& doc, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    doc.LoadFromStream(buffer);
}

QImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(BackgroundImage, DocumentAndPagePicturesKeepTheirBytesAcrossSaveAndReopen)
{
    QTemporaryDir dir;
    // The two pictures differ in size, colour and format, so the document's picture and the page's
    // cannot be mistaken for each other.
    const QByteArray bmp = Encoded(Filled(7, 5, qRgb(200, 10, 10)), "BMP");
    const QByteArray jpeg = Encoded(Filled(16, 8, qRgb(10, 10, 200)), "JPG");
    TdtpDocument doc;
    doc.DefaultBackgroundImage().LoadFromFile(WriteFile(dir, "paper.bmp", bmp));
    doc.SetPageCount(2);
    // Only the second page leaves default mode and gets its own tiled picture. The first page
    // stays on the document's picture.
    TdtpPage& own = *doc.Pages(1);
    own.SetIsDefaultPage(false);
    own.BackgroundImage().LoadFromFile(WriteFile(dir, "photo.jpg", jpeg));
    own.SetBackgroundTiled(true);
    const QByteArray saved = Save(doc);

    TdtpDocument copy;
    Load(copy, saved);
    EXPECT_EQ(copy.DefaultBackgroundImage().Data(), bmp);
    ASSERT_EQ(copy.PageCount(), 2);
    // Pages after the first are read on first use, so the second page is loaded before its picture
    // is checked.
    copy.Pages(1)->EnsureLoaded();
    EXPECT_TRUE(copy.Pages(0)->IsDefaultPage());
    // A default page uses the document's picture object itself, so the comparison is by address.
    EXPECT_EQ(copy.Pages(0)->EffectiveBackground(), &copy.DefaultBackgroundImage());
    EXPECT_EQ(copy.Pages(1)->BackgroundImage().Data(), jpeg);
    EXPECT_TRUE(copy.Pages(1)->BackgroundTiled());

    // Saved again unchanged, the settings and both pages are written byte for byte as before.
    TdtpStorage first, second;
    // The first save and a save of the reopened copy are read back as archives and compared stream
    // by stream.
    first.LoadFromBytes(saved);
    second.LoadFromBytes(Save(copy));
    for (const char* stream : {"Index.xml", "Page0001.xml", "Page0002.xml"})
        EXPECT_EQ(first.ReadStream(stream), second.ReadStream(stream)) << stream;
    EXPECT_TRUE(first.ReadStream("Index.xml").contains("<DefaultBgrImage>"));
    EXPECT_TRUE(first.ReadStream("Page0002.xml").contains("<BackgroundImage>"));
    // The first page is in default mode and writes no background picture element of its own.
    EXPECT_FALSE(first.ReadStream("Page0001.xml").contains("BackgroundImage"));
}

TEST(BackgroundImage, LeavingDefaultModeCopiesTheDocumentPicture)
{
    TdtpDocument doc;
    const QImage red = Filled(4, 4, qRgb(255, 0, 0));
    doc.DefaultBackgroundImage().SetBitmap(&red);
    TdtpPage& page = *doc.Pages(0);
    // Changing the page colour leaves default mode. The page's own picture then holds a copy of
    // the document picture, red at every pixel.
    page.SetPageColor(0x00FF00);   // leaves default mode
    ASSERT_FALSE(page.IsDefaultPage());
    ASSERT_EQ(page.EffectiveBackground(), &page.BackgroundImage());
    ASSERT_NE(page.BackgroundImage().GetBitmap(), nullptr);
    EXPECT_EQ(page.BackgroundImage().GetBitmap()->pixel(1, 1), qRgb(255, 0, 0));
}

class BackgroundPaint : public ::testing::Test {
protected:
    // Paints the 20 by 20 mm page as for a printer, at 10 pixels per millimetre, onto 200 by 200
    // pixels. The target is cleared to transparent first, so every coloured pixel comes from the
    // paint.
    QImage Render()
    {
        TdtpPage& page = *doc.Pages(0);
        page.SetPageSize(20, 20);
        QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
        target.fill(0);
        TDeviceContext dc;
        dc.Device = TDeviceType::dtPrinter;
        dc.DeviceDpm = dc.RenderDpm = 10;
        RenderShape(page, target, QRectF(0, 0, 20, 20), true, dc);
        return target;
    }
    TdtpDocument doc;
};

TEST_F(BackgroundPaint, StretchedPictureCoversThePaper)
{
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    // Stretched over 200 pixels, each of the two picture pixels covers one half. x 20 lies well
    // inside the red half and x 180 inside the blue half.
    doc.DefaultBackgroundImage().SetBitmap(&halves);
    const QImage target = Render();
    EXPECT_EQ(target.pixel(20, 100), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(180, 100), qRgb(0, 0, 255));
}

TEST_F(BackgroundPaint, TiledPictureRepeatsAtItsPrintedSize)
{
    // 59 pixels at 150 dots per inch are 9.99 mm: about 100 pixels at 10 pixels per millimetre.
    QImage tile(59, 59, QImage::Format_RGB32);
    tile.fill(qRgb(0, 128, 0));
    // The 20-pixel red corner of the 59-pixel tile spans about 20/59 of 100, some 34 target
    // pixels. So 5 and 105 land in the red corners of the first and second tiles, and 60 lands in
    // green.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            tile.setPixel(x, y, qRgb(255, 0, 0));
    doc.SetDefaultBackgroundTiled(true);
    doc.DefaultBackgroundImage().SetBitmap(&tile);
    const QImage target = Render();
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(105, 105), qRgb(255, 0, 0));   // the second tile starts again in red
    EXPECT_EQ(target.pixel(60, 60), qRgb(0, 128, 0));
}

} // namespace
} // namespace tessaly::document
