// The label rendered for the label export window: its pixel size at a level, its barcode read
// back from the bitmap, the PNG and the PDF, and the file types offered.
#include "ExportTestSupport.h"

#include "export/LabelImage.h"

#include "labelshapes/BarcodeShape.h"
#include "labelshapes/LabelShapes.h"
#include "labelshapes/LabelTestSupport.h"

#include <QTemporaryDir>

namespace tessaly::exporting {
namespace {

// Builds a label of the given size in millimetres, with one Code 128 barcode reading LABEL-42 on
// its first page. The barcode is inset 5 on the left and top, is 10 narrower than the label and
// fills half its height. For 63.5 by 72 that gives bounds 5, 5, 53.5, 36.
std::unique_ptr<document::TdtpDocument> LabelWithCode(float width, float height)
{
    labelshapes::RegisterLabelShapes();
    auto label = labelshapes::test::LabelDocument(width, height);
    auto shape = std::make_unique<labelshapes::TdtpBarCodeShape>();
    shape->SetInsertionDefaults();
    shape->Barcode().SetTyp(barcode::bcCode128B);
    shape->SetText(QStringLiteral("LABEL-42"));
    shape->SetTextAff(QStringLiteral("LABEL-42"));
    shape->SetBounds(5, 5, width - 10, height / 2);
    label->Pages(0)->AddChild(std::move(shape));
    return label;
}

TEST(LabelImage, LevelFiveOnA63By72LabelIs318By360AndTheCodeReads)
{
    const auto label = LabelWithCode(63.5f, 72);
    const QImage bitmap = RenderLabelBitmap(*label->Pages(0), 5);
    // A level is pixels per millimetre: 63.5 × 5 = 317.5 gives 318, and 72 × 5 = 360.
    EXPECT_EQ(bitmap.size(), QSize(318, 360));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    // The bottom-right pixel lies below the barcode, which ends at half the height, so it shows
    // the white background.
    EXPECT_EQ(bitmap.pixel(317, 359), qRgb(255, 255, 255));
    // The decoding check renders the label again at 12 pixels per millimetre instead of reading
    // the level-5 bitmap.
    EXPECT_EQ(test::Decode(RenderLabelBitmap(*label->Pages(0), 12), ZXing::BarcodeFormat::Code128), "LABEL-42");
    // The design document is left as it was.
    EXPECT_EQ(label->Pages(0)->ChildCount(), 1);
}

TEST(LabelImage, PngAndPdfFilesHoldTheLabelAtTheChosenResolution)
{
    const auto label = LabelWithCode(63.5f, 72);
    const std::vector<LabelFileFormat> formats = LabelFileFormats();
    QTemporaryDir folder;

    const QString png = folder.filePath(QStringLiteral("label.png"));
    LabelFormatForFile(formats, png).write(png, *label->Pages(0), 10, nullptr);
    const QImage fromPng(png);
    // At level 10 the PNG is 63.5 × 10 = 635 by 72 × 10 = 720 pixels.
    EXPECT_EQ(fromPng.size(), QSize(635, 720));
    EXPECT_EQ(test::Decode(fromPng, ZXing::BarcodeFormat::Code128), "LABEL-42");

    const QString pdf = folder.filePath(QStringLiteral("label.pdf"));
    const LabelFileFormat& pdfFormat = LabelFormatForFile(formats, pdf);
    ASSERT_EQ(pdfFormat.name, QStringLiteral("PDF"));
    pdfFormat.write(pdf, *label->Pages(0), 10, nullptr);
    const auto info = test::Tool("/usr/bin/pdfinfo", {pdf.toStdString()});
    EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;
    // The PDF page keeps the physical size whatever the level: 63.5 mm is 2.5 inches, or 180
    // points, and 72 mm is about 204.09 points.
    EXPECT_NE(info.output.find("Page size:       180 x 204"), std::string::npos) << info.output;
    const QString page = folder.filePath(QStringLiteral("page.png"));
    // Ghostscript draws the page at 254 dots per inch, which is 10 pixels per millimetre, the same
    // scale as the PNG above.
    const auto drawn = test::Tool("/usr/bin/gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r254",
                                                  "-sOutputFile=" + page.toStdString(), pdf.toStdString()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    EXPECT_EQ(test::Decode(QImage(page), ZXing::BarcodeFormat::Code128), "LABEL-42");
}

TEST(LabelImage, OnlyFormatsWithAWriterAreOfferedAndTheNameChoosesOne)
{
    QStringList names;
    for (const LabelFileFormat& format : LabelFileFormats({"png"}))
        names << format.name;
    // The argument lists the picture writers that exist. PNG is offered only when it is listed,
    // while PDF, JPEG and BMP are offered even with an empty list.
    EXPECT_EQ(names, (QStringList{"PNG", "PDF", "JPEG", "BMP"}));  // no GIF writer: no GIF
    names.clear();
    const std::vector<LabelFileFormat> withoutPng = LabelFileFormats({});
    for (const LabelFileFormat& format : withoutPng)
        names << format.name;
    EXPECT_EQ(names, (QStringList{"PDF", "JPEG", "BMP"}));
    // The extension is matched without regard to case, and the longer spelling JPEG is recognised
    // too.
    EXPECT_EQ(LabelFormatForFile(withoutPng, QStringLiteral("a.JPEG")).name, QStringLiteral("JPEG"));
    EXPECT_EQ(LabelFormatForFile(withoutPng, QStringLiteral("a.bmp")).name, QStringLiteral("BMP"));
    // A name without an extension gets PDF.
    EXPECT_EQ(LabelFormatForFile(withoutPng, QStringLiteral("a")).name, QStringLiteral("PDF"));
}

TEST(LabelImage, JpegAndBmpGoThroughThePictureWriters)
{
    const auto label = LabelWithCode(40, 30);
    QTemporaryDir folder;
    for (const char* name : {"label.jpg", "label.bmp"}) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        LabelFormatForFile(LabelFileFormats(), file).write(file, *label->Pages(0), 4, nullptr);
        // Level 4 on a 40 by 30 label gives 160 by 120 pixels.
        EXPECT_EQ(QImage(file).size(), QSize(160, 120)) << name;
    }
}

} // namespace
} // namespace tessaly::exporting
