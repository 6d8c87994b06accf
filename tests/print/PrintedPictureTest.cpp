// Pictures printed to PDF: a photo (JPEG) and a drawing (8-bit BMP) stored in the label come out
// of the PDF at their own pixel sizes (pdfimages) with their colours kept.
#include "document/core/Document.h"
#include "document/raster/BitmapResource.h"
#include "document/shapes/BitmapShape.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintRun.h"
#include "print/SheetSinks.h"
#include "values/SpecialValueCalculator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tessaly::print {
namespace {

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
    QImage drawing(64, 48, QImage::Format_Indexed8);
    drawing.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 200), qRgb(220, 0, 0)});
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            drawing.setPixel(x, y, y < 16 ? 0 : (x < 32 ? 1 : 2));
    return drawing;
}

QRgb MeanColour(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const double n = double(rgb.width()) * rgb.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

TEST(PrintedPicture, PhotoAndDrawingKeepTheirPixelSizesAndColoursInThePdf)
{
    document::RegisterBitmapShapeClasses();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString photoFile = folder.filePath(QStringLiteral("photo.jpg"));
    const QString drawingFile = folder.filePath(QStringLiteral("drawing.bmp"));
    ASSERT_TRUE(Photo().save(photoFile, "JPG", 95));
    ASSERT_TRUE(Drawing().save(drawingFile, "BMP"));

    document::TdtpDocument label;
    label.SetPageWidth(210);
    label.SetPageHeight(110);
    for (const auto& [file, box] : {std::pair{photoFile, QRectF(2, 2, 150, 75)}, std::pair{drawingFile, QRectF(160, 2, 40, 30)}}) {
        auto picture = std::make_unique<document::TdtpBitmapShape>();
        picture->Resource().LoadFromFile(file);
        picture->SetBounds(float(box.x()), float(box.y()), float(box.width()), float(box.height()));
        label.AddShape(std::move(picture));
    }
    values::Tvaleurspeciale calculator;
    RunSetup setup;
    setup.labelPage = label.Pages(0);
    setup.layout.labelWidth = 210;
    setup.layout.labelHeight = 110;
    setup.layout.pageWidth = 210;
    setup.layout.pageHeight = 110;
    setup.calculator = &calculator;
    setup.hooks = LabelShapeHooks();
    const QString pdf = folder.filePath(QStringLiteral("pictures.pdf"));
    {
        PdfSheetSink sink(pdf);
        ASSERT_TRUE(PrintFullSheets(setup, sink, 1).Completed());
        sink.Finish();
    }

    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString listing = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\s1181\\s+591\\s")))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\s64\\s+48\\s")))) << listing.toStdString();

    QProcess extract;
    extract.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, folder.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(extract.waitForFinished(60000));
    const QStringList images = QDir(folder.path()).entryList({QStringLiteral("out-*.png")}, QDir::Files, QDir::Name);
    const QRgb photoMean = MeanColour(Photo()), drawingMean = MeanColour(Drawing());
    int photos = 0, drawings = 0;
    for (const QString& name : images) {
        const QImage image(folder.filePath(name));
        const QRgb mean = MeanColour(image);
        const auto near = [&](QRgb expected, int tolerance) {
            return std::abs(qRed(mean) - qRed(expected)) <= tolerance && std::abs(qGreen(mean) - qGreen(expected)) <= tolerance
                   && std::abs(qBlue(mean) - qBlue(expected)) <= tolerance;
        };
        if (image.size() == QSize(1181, 591) && near(photoMean, 6))
            ++photos;
        if (image.size() == QSize(64, 48) && near(drawingMean, 0))
            ++drawings;
    }
    EXPECT_EQ(photos, 1) << images.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(drawings, 1) << images.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace tessaly::print
