// The PDF writer on its own, drawn on with a QPainter: what the labels need beyond bars and plain
// text (transparency, clipping, turned text, translucent pictures, pens) comes out of a reader as
// it went in, the text can be found again, and the pages keep their own sizes.
#include "PrintedRunSupport.h"

#include "print/PdfDocument.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace tessaly::print {
namespace {

constexpr int kDpi = testing::kRasterDpi;

// The page of 100 x 50 mm every test draws: its pixels at 300 DPI match those of the rasterised file.
void DrawPage(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 300, 300), QColor(255, 0, 0));                     // opaque red
    p.fillRect(QRectF(200, 0, 200, 300), QColor(0, 0, 255, 128));              // half blue over it
    p.save();
    p.setClipRect(QRectF(500, 0, 100, 100));
    p.fillRect(QRectF(450, 0, 300, 300), Qt::black);                           // only the clip's square
    p.restore();
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(QColor(0, 160, 0));
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            picture.setPixelColor(x, y, Qt::transparent);
    p.drawImage(QRectF(0, 400, 400, 200), picture);                            // green left half only
    p.setPen(QPen(Qt::black, 10));
    p.drawLine(QPointF(700, 400), QPointF(1000, 400));                         // a 10-pixel stroke
    p.setPen(Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));   // TrueType outlines
    font.setPixelSize(40);
    p.setFont(font);
    p.drawText(QPointF(50, 350), QStringLiteral("Zürich 42"));
    font.setFamily(QStringLiteral("Nimbus Sans"));    // CFF outlines
    p.setFont(font);
    p.translate(1100, 100);
    p.rotate(90);
    p.drawText(QPointF(0, 0), QStringLiteral("Kiel"));
}

QString Written(const QTemporaryDir& folder)
{
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    PdfDocument document(file, kDpi, QStringLiteral("Tessaly"));
    for (const double width : {100.0, 150.0}) {
        document.StartPage(QSizeF(width, 50));
        QPainter painter;
        EXPECT_TRUE(painter.begin(&document));
        DrawPage(painter);
        EXPECT_TRUE(painter.end());
    }
    document.Finish();
    return file;
}

QString Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PdfDocument, DrawsWhatThePainterDrew)
{
    QTemporaryDir folder;
    const QString file = Written(folder);
    const QImage page = testing::RasterisePage(file, 1, folder.path());
    ASSERT_FALSE(page.isNull());
    const auto colour = [&page](int x, int y) { return page.pixelColor(x, y); };
    EXPECT_EQ(colour(100, 100), QColor(255, 0, 0));
    const QColor blended = colour(250, 100);     // half blue over red
    EXPECT_NEAR(blended.red(), 127, 3);
    EXPECT_NEAR(blended.blue(), 128, 3);
    EXPECT_NEAR(colour(350, 100).red(), 127, 3);   // half blue over white
    EXPECT_EQ(colour(550, 50), QColor(Qt::black));
    EXPECT_EQ(colour(470, 50), QColor(Qt::white));   // outside the clip
    EXPECT_EQ(colour(550, 150), QColor(Qt::white));
    EXPECT_EQ(colour(100, 500), QColor(0, 160, 0));
    EXPECT_EQ(colour(300, 500), QColor(Qt::white));  // the picture's transparent half
    EXPECT_EQ(colour(850, 400), QColor(Qt::black));
    EXPECT_EQ(colour(850, 397), QColor(Qt::black));
    EXPECT_EQ(colour(850, 410), QColor(Qt::white));
    // The turned text runs downwards from (1100, 100), its letters standing right of x = 1100.
    bool turnedInk = false;
    for (int y = 100; y < 180; ++y)
        for (int x = 1100; x < 1140; ++x)
            turnedInk = turnedInk || qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(turnedInk);
}

TEST(PdfDocument, TextIsFoundAgainAndPagesKeepTheirSizes)
{
    QTemporaryDir folder;
    const QString file = Written(folder);
    const QString text = Output(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("Zürich 42")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Kiel")), 2) << text.toStdString();
    const QString info = Output(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                        QStringLiteral("-l"), QStringLiteral("2"), file});
    EXPECT_TRUE(info.contains(QStringLiteral("Page    1 size:  283 x 142 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Page    2 size:  425 x 142 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
}

TEST(PdfDocument, AFileThatCannotBeMadeIsRefused)
{
    EXPECT_THROW(PdfDocument(QStringLiteral("/nonexistent-folder/page.pdf"), kDpi, QStringLiteral("Tessaly")),
                 std::runtime_error);
}

} // namespace
} // namespace tessaly::print
