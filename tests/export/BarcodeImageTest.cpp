// The export tab's image: its size and the bars' place, and every symbology a reader knows,
// at every text position and several module widths, read back from each file type by an
// independent reader (libtiff, Qt's PNG reader, librsvg, emf2svg) and decoded by ZXing.
#include "ExportTestSupport.h"

#include "export/BarcodeFormats.h"
#include "export/BarcodeImage.h"
#include "export/ExportError.h"
#include "export/SvgWriter.h"

#include "barcode/qt/BarcodePainter.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tessaly::exporting {
namespace {

using barcode::TShowTextPosition;
using ZXing::BarcodeFormat;

ExportBarcodeRequest Code128(std::string value, int height, int module)
{
    ExportBarcodeRequest request;
    request.type = barcode::bcCode128B;
    request.value = std::move(value);
    request.height = height;
    request.module = module;
    return request;
}

// The top row of the first bar.
int FirstBarTop(const QImage& image)
{
    // Rows are scanned from the top and each row left to right; the first pixel darker than grey
    // 128 decides. -1 means no bar was found.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

TEST(ExportImage, HeightTenModuleTwoWithoutTextIsSixtyTwoPixelsHigh)
{
    // Image height is height*20/100 + height + 50 without text: 10*20/100 = 2, plus 10, plus 50,
    // gives 62.
    const ExportBarcodeImage drawn = DrawExportBarcode(Code128("AB12", 10, 2));
    ASSERT_TRUE(drawn.Visible());
    EXPECT_EQ(drawn.image.height(), 62);
    const int w = drawn.barcodeWidth;
    // Width follows the same pattern, w*20/100 + w + 30. For w = 100 that is 150, with the bars
    // starting at x = 100*10/100 + 10 = 20.
    EXPECT_EQ(drawn.image.width(), w * 20 / 100 + w + 30);
    EXPECT_EQ(drawn.geometry.bars.front().corners[0].y, 30);
    EXPECT_EQ(drawn.geometry.bars.front().corners[0].x, w * 10 / 100 + 10);
    EXPECT_EQ(FirstBarTop(drawn.image), 30);
    // Without text the reported height is the bar height alone.
    EXPECT_EQ(drawn.SizeInformation(), QString::number(w) + QStringLiteral(" X 10"));
}

TEST(ExportImage, TextAboveMovesTheBarsDownByItsHeightAndTextBelowDoesNot)
{
    ExportBarcodeRequest below = Code128("AB12", 40, 2);
    below.showText = true;
    below.position = barcode::stpBottomCenter;
    ExportBarcodeRequest above = below;
    above.position = barcode::stpTopLeft;
    const ExportBarcodeImage under = DrawExportBarcode(below);
    const ExportBarcodeImage over = DrawExportBarcode(above);
    ASSERT_GT(under.textHeight, 0);
    // Text below adds twice the text height to the image: 8 + 40 + 2*textHeight + 50.
    EXPECT_EQ(under.image.height(), 40 * 20 / 100 + 40 + 2 * under.textHeight + 50);
    EXPECT_EQ(under.geometry.bars.front().corners[0].y, 30);
    // Text above shifts the bars down by exactly one text height, while text below leaves them at
    // y 30.
    EXPECT_EQ(over.geometry.bars.front().corners[0].y, 30 + over.textHeight);
    // With text, the reported height is the bar height plus one text height.
    EXPECT_EQ(under.SizeInformation(), QString::number(under.barcodeWidth) + QStringLiteral(" X ") +
                                            QString::number(40 + under.textHeight));
}

TEST(ExportImage, AWiderTextWidensTheImage)
{
    ExportBarcodeRequest request = Code128("W", 20, 2);
    request.showText = true;
    barcode::TFontSpec big;
    big.Name = "Liberation Sans";
    // A negative font height is what the font spec carries here. A 150-unit "W" is wider than one
    // short Code 128 symbol, which the ASSERT below checks.
    big.Height = -150;
    request.font = big;
    const ExportBarcodeImage drawn = DrawExportBarcode(request);
    const QFontMetrics metrics(drawn.font, &drawn.image);
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("W"));
    ASSERT_GT(textWidth, drawn.barcodeWidth);
    // When the text is wider than the bars, the width formula uses the text width in place of the
    // barcode width.
    EXPECT_EQ(drawn.image.width(), textWidth * 20 / 100 + textWidth + 30);
}

TEST(ExportImage, AValueTheSymbologyRefusesLeavesTheImageHiddenAndNothingToExport)
{
    ExportBarcodeRequest request = Code128("123", 10, 2);
    // Letters are not valid for EAN-13, so drawing fails with an error message and no visible
    // image.
    request.type = barcode::bcCodeEAN13;
    request.value = "12AB";
    const ExportBarcodeImage drawn = DrawExportBarcode(request);
    EXPECT_FALSE(drawn.Visible());
    EXPECT_FALSE(drawn.error.isEmpty());
    EXPECT_FALSE(DrawExportBarcode(Code128("", 10, 2)).Visible());
    QTemporaryDir folder;
    for (const BarcodeFileFormat& format : BarcodeFileFormats()) {
        const QString file = folder.filePath(QStringLiteral("empty.") + format.extension);
        // Every offered format throws ExportError for a hidden image and must not leave a file
        // behind.
        EXPECT_THROW(ExportBarcodeImageFile(format, file, drawn), ExportError) << format.item.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST(ExportImage, BarHeightFieldThatIsNoWholeNumberGivesTen)
{
    EXPECT_EQ(ExportBarHeight(QStringLiteral("120")), 120);
    EXPECT_EQ(ExportBarHeight(QStringLiteral(" 30 ")), 30);
    // Decimals, zero, negatives, empty text, letters and 999999 all fall back to 10. Surrounding
    // spaces are trimmed, as " 30 " shows.
    for (const char* field : {"", "abc", "12.5", "0", "-40", "999999"})
        EXPECT_EQ(ExportBarHeight(QString::fromLatin1(field)), 10) << field;
}

TEST(ExportFormats, OnlyFormatsWithAWriterAreOffered)
{
    QStringList items;
    // The list passed in names the raster writers available. PNG is offered only when "png" is in
    // it, and the other three formats are always offered, in this order.
    for (const BarcodeFileFormat& format : BarcodeFileFormats({"png", "jpg"}))
        items << format.item;
    EXPECT_EQ(items, (QStringList{"WMF", "TIFF", "SVG", "PNG"}));
    items.clear();
    for (const BarcodeFileFormat& format : BarcodeFileFormats({"jpg"}))
        items << format.item;
    EXPECT_EQ(items, (QStringList{"WMF", "TIFF", "SVG"}));
}

// Each entry gives the symbology drawn, the value encoded, the ZXing format used to decode it and
// the text the decode must give.
struct Symbology {
    const char* name;
    barcode::TBarcodeType type;
    std::string value;
    BarcodeFormat format;
    std::string expected;
};

const Symbology kSymbologies[] = {
    {"Interleaved", barcode::bcCode_2_5_interleaved, "12345670", BarcodeFormat::ITF, "12345670"},
    {"Code39", barcode::bcCode39, "CODE39-TEST", BarcodeFormat::Code39, "CODE39-TEST"},
    {"Code39Extended", barcode::bcCode39Extended, "Hello, World!", BarcodeFormat::Code39, "Hello, World!"},
    {"Code128A", barcode::bcCode128A, "HELLO_[0]^", BarcodeFormat::Code128, "HELLO_[0]^"},
    {"Code128B", barcode::bcCode128B, "Hello World ~{|}", BarcodeFormat::Code128, "Hello World ~{|}"},
    {"Code128C", barcode::bcCode128C, "12345678", BarcodeFormat::Code128, "12345678"},
    {"Code93", barcode::bcCode93, "CODE 93", BarcodeFormat::Code93, "CODE 93"},
    {"Code93Extended", barcode::bcCode93Extended, "abc:xyz/*", BarcodeFormat::Code93, "abc:xyz/*"},
    {"Codabar", barcode::bcCodeCodabar, "40156", BarcodeFormat::Codabar, "40156"},
    {"Ean8", barcode::bcCodeEAN8, "55123457", BarcodeFormat::EAN8, "55123457"},
    {"Ean13", barcode::bcCodeEAN13, "4006381333931", BarcodeFormat::EAN13, "4006381333931"},
    {"UpcA", barcode::bcCodeUPC_A, "012345678905", BarcodeFormat::UPCA, "012345678905"},
    {"Ean128A", barcode::bcCodeEAN128A, "21XYZ", BarcodeFormat::Code128, "21XYZ"},
    {"Ean128B", barcode::bcCodeEAN128B, "10ABC123", BarcodeFormat::Code128, "10ABC123"},
    {"Ean128C", barcode::bcCodeEAN128C, "0195012345678903", BarcodeFormat::Code128, "0195012345678903"},
};

// These names are only for failure messages, and they are indexed by the same number that Request
// casts to TShowTextPosition.
const char* const kPositionNames[] = {"TopLeft", "TopRight", "TopCenter", "BottomLeft", "BottomRight", "BottomCenter"};

ExportBarcodeRequest Request(const Symbology& s, int position, int module)
{
    ExportBarcodeRequest request;
    request.type = s.type;
    request.value = s.value;
    request.height = 60;
    request.module = module;
    // Position -1 turns the text off. It is still clamped to 0 because the enum needs a valid
    // value even when unused.
    request.showText = position >= 0;
    request.position = TShowTextPosition(std::max(position, 0));
    return request;
}

const BarcodeFileFormat& Format(const std::vector<BarcodeFileFormat>& formats, const char* item)
{
    for (const BarcodeFileFormat& format : formats)
        if (format.item == QLatin1String(item))
            return format;
    // A missing format throws, so the test stops with an exception instead of using a bad
    // reference.
    throw std::runtime_error("no format");
}

// Every symbology x (no text and the six text positions) x module widths 2, 3 and 7, saved as
// PNG and as TIFF and read back from the files.
TEST(ExportDecode, PngAndTiffOfEverySymbologyPositionAndModuleWidthDecode)
{
    QTemporaryDir folder;
    const std::vector<BarcodeFileFormat> formats = BarcodeFileFormats();
    const BarcodeFileFormat& png = Format(formats, "PNG");
    const BarcodeFileFormat& tiff = Format(formats, "TIFF");
    int cases = 0;
    for (const Symbology& s : kSymbologies) {
        for (int position = -1; position < 6; ++position) {
            for (int module : {2, 3, 7}) {
                const ExportBarcodeImage drawn = DrawExportBarcode(Request(s, position, module));
                const std::string where = std::string(s.name) + " " + (position < 0 ? "NoText" : kPositionNames[position]) +
                                          " module " + std::to_string(module);
                ASSERT_TRUE(drawn.Visible()) << where;
                // The same two file names are overwritten on every pass, so each read sees only
                // the current case.
                const QString pngFile = folder.filePath(QStringLiteral("b.png"));
                const QString tiffFile = folder.filePath(QStringLiteral("b.tif"));
                ExportBarcodeImageFile(png, pngFile, drawn);
                ExportBarcodeImageFile(tiff, tiffFile, drawn);
                const QImage fromPng(pngFile);
                const QImage fromTiff = test::ReadTiff(tiffFile);
                EXPECT_EQ(fromPng.size(), drawn.image.size()) << where;
                EXPECT_EQ(test::Decode(fromPng, s.format), s.expected) << where << " (PNG)";
                EXPECT_EQ(test::Decode(fromTiff, s.format), s.expected) << where << " (TIFF)";
                ++cases;
            }
        }
    }
    // 15 symbologies times 7 text settings (no text plus the six positions) times 3 module widths
    // gives 315.
    EXPECT_EQ(cases, 15 * 7 * 3);
}

// SVG through librsvg and the metafile through emf2svg then librsvg: one file of each per
// symbology, with the text below the bars.
TEST(ExportDecode, SvgAndMetafileOfEverySymbologyDecodeThroughIndependentReaders)
{
    QTemporaryDir folder;
    const std::vector<BarcodeFileFormat> formats = BarcodeFileFormats();
    const BarcodeFileFormat& svg = Format(formats, "SVG");
    const BarcodeFileFormat& wmf = Format(formats, "WMF");
    for (const Symbology& s : kSymbologies) {
        const ExportBarcodeImage drawn = DrawExportBarcode(Request(s, int(barcode::stpBottomCenter), 3));
        ASSERT_TRUE(drawn.Visible()) << s.name;
        const QString svgFile = folder.filePath(QStringLiteral("b.svg"));
        ExportBarcodeImageFile(svg, svgFile, drawn);
        const QImage fromSvg = test::RasteriseSvg(svgFile, folder.filePath(QStringLiteral("svg.png")));
        EXPECT_EQ(fromSvg.size(), drawn.image.size()) << s.name;
        EXPECT_EQ(test::Decode(fromSvg, s.format), s.expected) << s.name << " (SVG)";

        const QString wmfFile = folder.filePath(QStringLiteral("b.wmf"));
        const QString converted = folder.filePath(QStringLiteral("emf.svg"));
        ExportBarcodeImageFile(wmf, wmfFile, drawn);
        // The metafile is converted to SVG by the external emf2svg-conv tool. A nonzero exit fails
        // the test and prints the tool's output.
        const auto result = test::Tool("/usr/bin/emf2svg-conv", {"-i", wmfFile.toStdString(), "-o", converted.toStdString()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const QImage fromEmf = test::RasteriseSvg(converted, folder.filePath(QStringLiteral("emf.png")));
        EXPECT_EQ(test::Decode(fromEmf, s.format), s.expected) << s.name << " (metafile)";
    }
}

TEST(ExportSvg, BarsAreWholePixelRectanglesAndTheTextIsText)
{
    ExportBarcodeRequest request = Code128("A<&>", 30, 3);
    request.showText = true;
    request.position = barcode::stpBottomLeft;
    const ExportBarcodeImage drawn = DrawExportBarcode(request);
    const QString svg = QString::fromUtf8(EncodeBarcodeSvg(drawn));
    // The SVG holds one rectangle per bar plus one more.
    EXPECT_EQ(svg.count(QStringLiteral("<rect ")), int(drawn.geometry.bars.size()) + 1);
    // The markup characters in the value must appear as entities inside a text element, not as
    // drawn shapes.
    EXPECT_TRUE(svg.contains(QStringLiteral(">A&lt;&amp;&gt;</text>"))) << svg.toStdString();
    // The pattern matches any x, y, width or height attribute whose number has a decimal point, so
    // every coordinate must be a whole pixel.
    EXPECT_FALSE(svg.contains(QRegularExpression(QStringLiteral("(x|y|width|height)=\"-?\\d+\\."))));
}

} // namespace
} // namespace tessaly::exporting
