// The picture shape: inserted pictures take their size at 150 dots per inch and keep the file's
// bytes, survive saving and reopening the document, and paint on vector devices where the bitmap
// rendering puts them.
#include "ShapesTestSupport.h"

#include "document/raster/RasterRegistry.h"
#include "document/shapes/BitmapShape.h"
#include "document/shapes/DocumentPainter.h"
#include "document/shapes/SnapBitmap.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tessaly::document {
namespace {

// A flat dark image is encoded with the registry's JPEG writer; the encoded bytes go to the caller
// through bytes and to photo.jpg in dir, and the file's path is returned.
QString WriteJpeg(const QTemporaryDir& dir, int width, int height, QByteArray* bytes)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(20, 20, 20));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveBitmapToStream(&buffer, ".jpg", image);
    *bytes = buffer.data();
    const QString path = dir.filePath("photo.jpg");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(*bytes);
    return path;
}

TEST(BitmapShape, InsertedPictureTakesItsSizeAt150DpiAndKeepsTheFileBytes)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    const QString path = WriteJpeg(dir, 1181, 591, &jpeg);
    TdtpBitmapShape shape;
    shape.Resource().LoadFromFile(path);
    // At 150 dots per inch one pixel is 25.4 / 150 mm, so 1181 pixels give 199.98 mm and 591 give
    // 100.08 mm.
    EXPECT_NEAR(shape.DocWidth(), 199.98, 0.01);
    EXPECT_NEAR(shape.DocHeight(), 100.08, 0.01);
    // The resource holds the file's bytes exactly as read, and new pictures are embedded.
    EXPECT_EQ(shape.Resource().Data(), jpeg);
    EXPECT_EQ(shape.GetResourceStorage(), TdtpResourceStorage::Embedded);
}

TEST(BitmapShape, SavedAndReopenedWithItsPicture)
{
    // The shape classes are registered so that the reopened document can create the bitmap shape
    // while it loads.
    RegisterBitmapShapeClasses();
    QTemporaryDir dir;
    QByteArray jpeg;
    const QString path = WriteJpeg(dir, 120, 60, &jpeg);
    // Each storage mode is saved to its own file and reopened; the bytes and the storage mode must
    // survive, and only Archive storage lists one archive stream.
    for (TdtpResourceStorage storage : {TdtpResourceStorage::Embedded, TdtpResourceStorage::Archive}) {
        TdtpDocument document;
        auto* shape = test::AddShape(document, std::make_unique<TdtpBitmapShape>());
        shape->SetResourceStorage(storage);
        shape->Resource().LoadFromFile(path);
        const QString file = dir.filePath(QStringLiteral("label%1.lbl").arg(int(storage)));
        document.SaveToFile(file);

        TdtpDocument reopened;
        reopened.LoadFromFile(file);
        ASSERT_EQ(reopened.ShapeCount(), 1);
        auto* loaded = dynamic_cast<TdtpBitmapShape*>(reopened.Shapes(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Resource().Data(), jpeg) << int(storage);
        EXPECT_EQ(loaded->GetResourceStorage(), storage);
        QStringList streams;
        loaded->ListArchiveStreams(streams);
        EXPECT_EQ(streams.size(), storage == TdtpResourceStorage::Archive ? 1 : 0);
        if (!streams.isEmpty()) {
            // Renaming the listed stream must also change the resource's ArchiveName.
            loaded->RenameArchiveStream(streams[0], "TMP1234567.jpg");
            EXPECT_EQ(loaded->Resource().ArchiveName, "TMP1234567.jpg");
        }
    }
}

TEST(BitmapShape, VectorFormLandsWhereTheBitmapRenderingPutsIt)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    const QString path = WriteJpeg(dir, 200, 100, &jpeg);
    TdtpDocument document;
    // A 100 x 50 page at a render density of 10 matches the 1000 x 500 canvas, so the shape at
    // left 20 and width 40 should cover pixels 200 to 600.
    document.SetPageWidth(100);
    document.SetPageHeight(50);
    document.SetPrintQuality(TdtpPrintQualityType::pqDevice);
    document.SetRenderDpm(10);
    auto* shape = test::AddShape(document, std::make_unique<TdtpBitmapShape>());
    shape->Resource().LoadFromFile(path);
    shape->SetGeometry(20, 10, 40, 20, 0);
    QRect boxes[2];
    for (bool vector : {false, true}) {
        QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFF336699);
        QPainter painter(&image);
        if (vector)
            EXPECT_TRUE(PaintPageVector(document, 0, painter, QPointF(0, 0), 10));
        else
            EXPECT_TRUE(PaintToCanvas(document, 0, painter, image.rect()));
        painter.end();
        // The picture's gray of 20 is below 60 while the background 0xFF336699 has a gray of 92,
        // so the box bounds only the picture.
        boxes[vector] = test::InkBox(image, [](QRgb p) { return qGray(p) < 60; });
    }
    ASSERT_FALSE(boxes[0].isEmpty());
    EXPECT_NEAR(boxes[0].left(), 200, 2);
    EXPECT_NEAR(boxes[0].width(), 400, 3);
    // The vector painting must put every edge within one pixel of the bitmap rendering.
    EXPECT_NEAR(boxes[1].left(), boxes[0].left(), 1);
    EXPECT_NEAR(boxes[1].top(), boxes[0].top(), 1);
    EXPECT_NEAR(boxes[1].right(), boxes[0].right(), 1);
    EXPECT_NEAR(boxes[1].bottom(), boxes[0].bottom(), 1);
}


TEST(SnapBitmap, PictureTakesTheFramesAreaAroundItsCentreAndHidesThePlaceholder)
{
    TdtpSnapBitmap snap;
    // A new snap frame has two children and measures 120 x 80.
    ASSERT_EQ(snap.ChildCount(), 2);
    EXPECT_FLOAT_EQ(snap.DocWidth(), 120);
    EXPECT_FLOAT_EQ(snap.DocHeight(), 80);
    snap.SetBounds(10, 20, 120, 80);
    QImage picture(400, 400, QImage::Format_ARGB32);
    picture.fill(qRgb(10, 200, 10));
    snap.Resource().SetBitmapWithExtension(picture, QStringLiteral(".hck"));
    // The square picture is fitted to keep the frame's area, a side of sqrt(120 * 80) ≈ 97.98,
    // centred on the frame's centre at (10 + 60, 20 + 40) = (70, 60).
    const float side = float(std::sqrt(120.0 * 80.0));   // about 97.98 mm
    EXPECT_NEAR(snap.DocWidth(), side, 0.01);
    EXPECT_NEAR(snap.DocHeight(), side, 0.01);
    EXPECT_NEAR(snap.DocLeft() + snap.DocWidth() / 2, 70, 0.01);
    EXPECT_NEAR(snap.DocTop() + snap.DocHeight() / 2, 60, 0.01);
    // Both children are hidden once a picture is set.
    EXPECT_FALSE(snap.GetChild(0)->Visible());
    EXPECT_FALSE(snap.GetChild(1)->Visible());
    // After the bitmap is cleared, ResourceLoaded must make child 1 visible again.
    snap.Resource().SetBitmap(nullptr);
    snap.ResourceLoaded();
    EXPECT_TRUE(snap.GetChild(1)->Visible());
}

} // namespace
} // namespace tessaly::document
