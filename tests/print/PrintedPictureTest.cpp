// Pictures printed to PDF: a photo (JPEG) and drawings (BMP of 1, 8 and 24 bits) stored embedded
// in the label, saved and reopened, come out of the PDF at their own pixel sizes (pdfimages) with
// their colours kept.
#include "PrintedRunSupport.h"

#include "document/core/Document.h"
#include "document/raster/BitmapResource.h"
#include "document/shapes/BitmapShape.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintRun.h"
#include "print/SheetSinks.h"
#include "values/SpecialValueCalculator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tessaly::print {
namespace {

// A 1181 x 591 gradient: red rises left to right and green falls top to bottom, with blue fixed at
// 90. Pixel (0,0) is (40,200,90); with integer division, the last column reaches red 40 +
// 1180*180/1181 = 219 and the last row green 200 - 590*150/591 = 51.
QImage Photo()
{
    QImage photo(1181, 591, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(40 + x * 180 / 1181, 200 - y * 150 / 591, 90));
    return photo;
}

QImage Drawing()
{
    // An 8-bit indexed picture with a three-colour table: the top 16 rows use index 0 (white), and
    // below them the left half is blue and the right half red.
    QImage drawing(64, 48, QImage::Format_Indexed8);
    drawing.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 200), qRgb(220, 0, 0)});
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            drawing.setPixel(x, y, y < 16 ? 0 : (x < 32 ? 1 : 2));
    return drawing;
}

// A drawing of `format` (1-bit: black and white halves; 24-bit: three bands).
QImage DrawingOf(QImage::Format format, QSize size)
{
    if (format == QImage::Format_Indexed8)
        return Drawing().scaled(size);
    QImage drawing(size, format);
    if (format == QImage::Format_Mono) {
        // Index 0 is black and index 1 is white, so the left half is black and the right half
        // white.
        drawing.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                drawing.setPixel(x, y, x < size.width() / 2 ? 0 : 1);
        return drawing;
    }
    // Three horizontal bands of equal height; with the 27 rows used below, the bands are rows 0-8,
    // 9-17 and 18-26.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            drawing.setPixel(x, y, y < size.height() / 3 ? qRgb(250, 200, 0) : (y < 2 * size.height() / 3 ? qRgb(0, 120, 120) : qRgb(90, 0, 160)));
    return drawing;
}

TEST(PrintedPicture, PhotoAndDrawingsSavedAndReopenedKeepTheirPixelSizesAndColoursInThePdf)
{
    document::RegisterBitmapShapeClasses();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Picture {
        QString file;
        QImage image;
        QRectF box;
        // The tolerance is the largest difference allowed in each channel of the mean colour,
        // since JPEG changes pixel values slightly.
        int tolerance;   // the JPEG's; drawings are exact
    };
    // Each picture gets its own area of the 210 x 110 page, and each image has a different pixel
    // size so the PDF's images can be told apart.
    const std::vector<Picture> pictures = {
        {QStringLiteral("photo.jpg"), Photo(), QRectF(2, 2, 150, 75), 6},
        {QStringLiteral("mono.bmp"), DrawingOf(QImage::Format_Mono, {40, 20}), QRectF(160, 2, 40, 20), 0},
        {QStringLiteral("drawing.bmp"), DrawingOf(QImage::Format_Indexed8, {64, 48}), QRectF(160, 30, 40, 30), 0},
        {QStringLiteral("bands.bmp"), DrawingOf(QImage::Format_RGB888, {33, 27}), QRectF(160, 70, 33, 27), 0},
    };
    document::TdtpDocument designed;
    designed.SetPageWidth(210);
    designed.SetPageHeight(110);
    for (const Picture& p : pictures) {
        const QString path = folder.filePath(p.file);
        // The file's extension chooses the encoder, JPEG or BMP.
        ASSERT_TRUE(p.image.save(path, p.file.endsWith(QStringLiteral(".jpg")) ? "JPG" : "BMP", 95));
        auto picture = std::make_unique<document::TdtpBitmapShape>();
        picture->Resource().LoadFromFile(path);
        // The picture must be embedded, because its file is deleted below and the reopened project
        // then has to carry the pixels on its own.
        ASSERT_EQ(picture->Resource().Storage(), document::TdtpResourceStorage::Embedded);
        picture->SetBounds(float(p.box.x()), float(p.box.y()), float(p.box.width()), float(p.box.height()));
        designed.AddShape(std::move(picture));
        QFile::remove(path);   // the saved project is all there is
    }
    const QString project = folder.filePath(QStringLiteral("label.tp"));
    designed.SaveToFile(project);
    document::TdtpDocument label;
    // Loading the saved project into a new document tests that the embedded pictures survive
    // saving and reopening.
    label.LoadFromFile(project);
    ASSERT_EQ(label.Pages(0)->ChildCount(), int(pictures.size()));

    values::Tvaleurspeciale calculator;
    // The label is as large as the page, so each sheet holds one label.
    RunSetup setup = testing::LabelRunSetup(label.Pages(0), testing::PlainSheet(210, 110, 210, 110), calculator);
    const QString pdf = folder.filePath(QStringLiteral("pictures.pdf"));
    {
        PdfSheetSink sink(pdf);
        ASSERT_TRUE(PrintFullSheets(setup, sink, 1).Completed());
        sink.Finish();
    }

    QProcess list;
    // pdfimages -list prints one row per image, with columns that include the width and the
    // height.
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString listing = QString::fromUtf8(list.readAllStandardOutput());
    for (const Picture& p : pictures)
        EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\s%1\\s+%2\\s").arg(p.image.width()).arg(p.image.height()))))
            << p.file.toStdString() << "\n" << listing.toStdString();

    QProcess extract;
    // The images are extracted as PNG files whose names start with "out-" in the temporary folder.
    extract.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, folder.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(extract.waitForFinished(60000));
    const QStringList images = QDir(folder.path()).entryList({QStringLiteral("out-*.png")}, QDir::Files, QDir::Name);
    for (const Picture& p : pictures) {
        const QRgb expected = testing::MeanColour(p.image);
        int found = 0;
        for (const QString& name : images) {
            const QImage image(folder.filePath(name));
            const QRgb mean = testing::MeanColour(image);
            // A file counts as a match only when it has the picture's exact size and a mean colour
            // within the tolerance in every channel; the drawings' tolerance of 0 requires the
            // same mean exactly.
            if (image.size() == p.image.size() && std::abs(qRed(mean) - qRed(expected)) <= p.tolerance
                && std::abs(qGreen(mean) - qGreen(expected)) <= p.tolerance
                && std::abs(qBlue(mean) - qBlue(expected)) <= p.tolerance)
                ++found;
        }
        // Exactly one match means each picture appears once in the PDF, neither missing nor
        // duplicated.
        EXPECT_EQ(found, 1) << p.file.toStdString() << ": " << images.join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
}  // namespace tessaly::print

namespace tessaly::print {
namespace {

TEST(PrintedPicture, LabelsCarryTheirBackgroundPicture)
{
    // The document's background on a page that follows the defaults, then the page's own.
    for (const bool ownPicture : {false, true}) {
        SCOPED_TRACE(ownPicture ? "page's own picture" : "document's picture");
        document::TdtpDocument label;
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(qRgb(230, 20, 20));
        label.DefaultBackgroundImage().SetBitmap(&red);
        if (ownPicture) {
            // Changing the page's own size takes it off the defaults; clearing the document's
            // background afterwards then shows whether the page kept its own copy of the picture.
            label.SetPageWidth(50);   // the page leaves the defaults and takes its own copy
            label.SetPageHeight(30);
            label.DefaultBackgroundImage().Clear();
            ASSERT_FALSE(label.Pages(0)->IsDefaultPage());
        } else {
            // Changing only the default size keeps the page a default page, so its background
            // comes from the document.
            label.SetDefaultPageWidth(50);
            label.SetDefaultPageHeight(30);
            ASSERT_TRUE(label.Pages(0)->IsDefaultPage());
        }
        values::Tvaleurspeciale calculator;
        // 50 x 30 labels on a 100 x 30 sheet put two labels side by side.
        RunSetup setup = testing::LabelRunSetup(label.Pages(0), testing::PlainSheet(50, 30, 100, 30), calculator);
        QImage sheet;
        // The callback keeps the image of the sheet it receives, which the checks below read.
        ImageSheetSink sink(4, [&](const QImage& image, int) { sheet = image; });
        ASSERT_TRUE(PrintFullSheets(setup, sink, 1).Completed());
        ASSERT_FALSE(sheet.isNull());
        EXPECT_EQ(QColor(sheet.pixel(100, 60)).rgb(), qRgb(230, 20, 20));   // inside the first label
        EXPECT_EQ(QColor(sheet.pixel(300, 60)).rgb(), qRgb(230, 20, 20));   // and the second
    }
}

}  // namespace
}  // namespace tessaly::print
