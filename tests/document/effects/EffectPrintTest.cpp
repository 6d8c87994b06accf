// A document with effects printed to PDF, through the page bitmap and through the vector walk,
// and rasterised at 300 DPI: the shape and its shadow land on the pixels of the screen rendering
// within one pixel, in the same colours.
#include "EffectsTestSupport.h"

#include "document/effects/ShadowEffect.h"
#include "document/shapes/DocumentPainter.h"
#include "document/shapes/RectangleShapes.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

using test::InkBox;

// Page size in millimetres, used both for the document page and for the printer's page size, so
// that the PDF page and the screen image cover the same area.
constexpr double kPageWidth = 40, kPageHeight = 30;

// The first page of `pdf` at 300 DPI (null when pdftoppm is missing or fails).
QImage Rasterise(const QString& pdf, const QTemporaryDir& dir)
{
    // The tool is looked up again on each call. SetUp has already skipped the test when it is
    // missing, so here a null result only reaches the null check in ExpectSamePlaces.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    // -singlefile writes only the first page, to "page.png" with no page-number suffix, which is
    // the name read back below.
    process.start(tool, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         pdf, dir.filePath(QStringLiteral("page"))});
    // Waits at most 60 seconds; a timeout or a nonzero exit code yields a null image.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // Both this image and the screen image end as RGB32, so pixel() values of the two can be
    // compared directly.
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// Thresholds rather than an exact colour, so that antialiased edge pixels and colour rounding in
// the PDF still count as shape ink.
bool IsShape(QRgb p) { return qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100; }
// A red shadow blended over white keeps red high while green and blue rise together. Requiring
// green equal to blue keeps out the blue shape and mixed edge pixels. For example, (255, 128, 128)
// passes.
bool IsShadow(QRgb p) { return qRed(p) > 160 && qGreen(p) < 200 && qBlue(p) < 200 && qGreen(p) == qBlue(p); }

class EffectPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PdfPath and Rasterise both write into this directory.
        ASSERT_TRUE(dir.isValid());
        // Skipping in SetUp means neither test runs without the rasteriser.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "pdftoppm is not installed";
        RegisterEffectClasses();
        document.SetPrintQuality(TdtpPrintQualityType::pqMedium);
        document.SetPageWidth(float(kPageWidth));
        document.SetPageHeight(float(kPageHeight));
        auto frame = std::make_unique<TdtpRectangleShape>();
        // Left, top, width, height in millimetres: the shape spans x 10 to 25 and y 8 to 18.
        frame->SetBounds(10, 8, 15, 10);
        // Without an outline only the fill and shadow colours reach the page, so each ink box
        // holds one kind of ink.
        frame->SetUseOutline(false);
        frame->SetFillColor(0x00FF0000);  // blue
        auto shadow = std::make_unique<TdtpShadowEffect>();
        shadow->SetColor(0x000000FF);  // red
        // Full intensity keeps the shadow's red strong enough to pass the IsShadow thresholds.
        shadow->SetIntensity(1);
        shadow->SetBlur(0.5f);
        // Shifting 2.5 mm straight down with a small blur leaves a band of shadow below the
        // shape's bottom edge, roughly y 18 to 20.5 mm.
        shadow->SetDeltaY(2.5f);
        frame->AddEffect(std::move(shadow));
        document.AddShape(std::move(frame));
    }
    QString PdfPath() const { return dir.filePath(QStringLiteral("out.pdf")); }
    void SetUpPrinter(QPrinter& printer) const
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath());
        // Empty margins put the page origin at the paper corner, so printed pixel coordinates line
        // up with screen ones.
        printer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Millimeter),
                                          QPageLayout::Portrait, {}, QPageLayout::Millimeter));
    }
    // The page as the screen shows it at 300 DPI, on white.
    QImage Screen()
    {
        // Whole pixels at 300 DPI, the size pdftoppm produces for this page. The render rectangle
        // below divides back by kDpm300 so that it covers exactly these pixels.
        const int width = int(std::lround(kPageWidth * kDpm300)), height = int(std::lround(kPageHeight * kDpm300));
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        // A white fill matches paper, so partly transparent shadow pixels blend the same way in
        // both images.
        image.fill(0xFFFFFFFF);
        TDeviceContext dc = document.ScreenContext();
        // Device and render resolution are both 300 DPI, so the screen path draws at the
        // resolution of the rasterised PDF.
        dc.DeviceDpm = dc.RenderDpm = kDpm300;
        RenderPageArea(*document.Pages(0), image, QRectF(0, 0, width / kDpm300, height / kDpm300), dc);
        return image.convertToFormat(QImage::Format_RGB32);
    }
    void ExpectSamePlaces(const QImage& printed)
    {
        ASSERT_FALSE(printed.isNull());
        const QImage screen = Screen();
        // Runs once per predicate: first the bounding box of shape ink, then that of shadow ink,
        // each compared edge by edge within one pixel.
        for (auto isInk : {&IsShape, &IsShadow}) {
            const QRect onScreen = InkBox(screen, isInk), onPaper = InkBox(printed, isInk);
            // Without ink on screen, the edge comparisons would prove nothing.
            ASSERT_FALSE(onScreen.isEmpty());
            EXPECT_LE(std::abs(onPaper.left() - onScreen.left()), 1) << onPaper.left() << " " << onScreen.left();
            EXPECT_LE(std::abs(onPaper.top() - onScreen.top()), 1) << onPaper.top() << " " << onScreen.top();
            EXPECT_LE(std::abs(onPaper.right() - onScreen.right()), 1) << onPaper.right() << " " << onScreen.right();
            EXPECT_LE(std::abs(onPaper.bottom() - onScreen.bottom()), 1) << onPaper.bottom() << " " << onScreen.bottom();
        }
        // The shadow band below the shape, in the same colour.
        const QPoint band(int(17 * kDpm300), int(19.25 * kDpm300));
        // The point (17, 19.25) mm lies below the shape's bottom at 18 mm and inside the shadow
        // shifted 2.5 mm down, so only shadow ink is sampled there.
        const QRgb a = screen.pixel(band), b = printed.pixel(band);
        EXPECT_TRUE(IsShadow(a));
        // The summed difference over the three channels may be at most 12, which leaves room for
        // colour rounding in the PDF and the rasteriser.
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 12);
    }

    TdtpDocument document;
    QTemporaryDir dir;
};

TEST_F(EffectPrintTest, PrintedPageMatchesTheScreen)
{
    {
        // The printer lives in an inner scope so that its destructor finishes and closes the PDF
        // before pdftoppm reads the file.
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer);
        // Prints through the page bitmap.
        PrintAll(document, printer);
    }
    ExpectSamePlaces(Rasterise(PdfPath(), dir));
}

TEST_F(EffectPrintTest, VectorPageDrawsEffectsThroughTheBitmapPath)
{
    {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer);
        QPainter painter(&printer);
        // The printer's resolution is in dots per inch; 25.4 mm per inch turns it into dots per
        // millimetre.
        const float dpm = float(printer.resolution() / 25.4);
        // The vector walk must succeed. The shadow still has to land where the screen draws it,
        // since effects are drawn through the bitmap path.
        ASSERT_TRUE(PaintPageVector(document, 0, painter, QPointF(0, 0), dpm));
    }
    ExpectSamePlaces(Rasterise(PdfPath(), dir));
}

}  // namespace
}  // namespace tessaly::document
