// Symbols drawn into raster outputs (sheet images) through the page painter: DataMatrix sizes,
// square and rectangular, at 1, 2 and 3 pixels per module, Code 128 and EAN-13 at module 1 and 2,
// at fractional millimetre positions, quarter turns and the "Normale" nudge, at 203, 300 and
// 600 DPI. Every edge must fall on a pixel edge (only bar and space colours inside the symbol),
// the symbol must keep its size within a pixel, and ZXing-C++ must read it.
#define ZX_USE_UTF8 1
#include "LabelTestSupport.h"

#include "document/shapes/DocumentPainter.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/LabelShapes.h"
#include "datamatrix/SymbolTable.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <sstream>

namespace tessaly::labelshapes {
namespace {

using datamatrix::TFormat;

enum class Symbol { DataMatrix, Code128, Ean13 };

struct RasterCase {
    Symbol symbol;
    TFormat format = TFormat::AUTO;   // DataMatrix only
    int pixelsPerModule = 1;          // in pixels of the grid
    int dpi = 300;                    // of the image
    int gridDpi = 0;                  // the print quality's grid; 0: the image's own
    float angle = 0;                  // degrees
};

std::string Name(const RasterCase& c)
{
    std::ostringstream name;
    name << (c.symbol == Symbol::DataMatrix ? "DataMatrix" : c.symbol == Symbol::Code128 ? "Code128" : "Ean13");
    if (c.symbol == Symbol::DataMatrix)
        name << "F" << int(c.format);
    name << "_" << c.pixelsPerModule << "px_" << c.dpi << "dpi";
    if (c.gridDpi)
        name << "_grid" << c.gridDpi;
    name << "_" << int(std::lround(c.angle * 1000)) << "mdeg";
    return name.str();
}

std::string Read(const QImage& image, ZXing::BarcodeFormat format)
{
    // Nearest-neighbour enlargement: ZXing needs a few pixels per module; the pixels stay exact.
    const QImage gray = image.scaled(image.size() * 3).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string("<not decoded>");
}

const char* ValueOf(Symbol symbol)
{
    switch (symbol) {
    case Symbol::DataMatrix: return "123456";   // three codewords: fits every size
    case Symbol::Code128: return "TLY-0042";
    case Symbol::Ean13: return "4006381333931";
    }
    return "";
}

// The symbol's shape, its top-left corner at a fractional position; returns the symbol's size in
// grid pixels.
QSize AddSymbol(document::TdtpDocument& document, const RasterCase& c, QPointF at, double gridDpm)
{
    std::unique_ptr<TdtpCodeShape> shape;
    QSize size;
    if (c.symbol == Symbol::DataMatrix) {
        auto matrix = std::make_unique<TdtpBDatamatrixShape>();
        matrix->SetInsertionDefaults();
        matrix->Encoder().setPixelsDot(c.pixelsPerModule);
        matrix->Encoder().setPreferredFormat(c.format);
        matrix->SetCode(QString::fromLatin1(ValueOf(c.symbol)));
        const datamatrix::SymbolAttributes& attributes = datamatrix::Attributes(c.format);
        size = QSize(attributes.columns, attributes.rows) * c.pixelsPerModule;
        matrix->SetBounds(float(at.x()), float(at.y()), 10, 10);
        shape = std::move(matrix);
    } else {
        auto bars = std::make_unique<TdtpBarCodeShape>();
        bars->SetInsertionDefaults();
        bars->Barcode().SetTyp(c.symbol == Symbol::Code128 ? barcode::bcCode128B : barcode::bcCodeEAN13);
        bars->SetText(QString::fromLatin1(ValueOf(c.symbol)));
        bars->SetTextAff(QString::fromLatin1(ValueOf(c.symbol)));
        bars->Barcode().SetShowText(barcode::bcoNone);
        bars->Barcode().SetModul(1);
        const int modules = bars->Barcode().Width();
        // The bars take four fifths of the shape; the module is the whole part of their share.
        const double widthPx = (c.pixelsPerModule + 0.5) * modules / 0.8;
        bars->SetBounds(float(at.x()), float(at.y()), float(widthPx / gridDpm), 12);
        size = QSize(modules * c.pixelsPerModule, int(std::lround(12 * gridDpm)));
        shape = std::move(bars);
    }
    shape->SetDocAngle(c.angle);
    shape->SetOutputMode(std::abs(c.angle - kEditRotation) < 1e-6 ? TBarcodeQuality::Normale : TBarcodeQuality::Fin);
    if (std::abs(c.angle - kEditRotation) < 1e-6)
        shape->SetDocAngle(kEditRotation);   // the "Normale" nudge
    document.Pages(0)->AddChild(std::move(shape));
    return size;
}

class RasterGrid : public ::testing::TestWithParam<RasterCase> {};

TEST_P(RasterGrid, EveryEdgeOnAPixelEdgeAndTheSymbolReads)
{
    RegisterLabelShapes();
    const RasterCase& c = GetParam();
    const double dpm = c.dpi / 25.4;
    const double gridDpm = (c.gridDpi ? c.gridDpi : c.dpi) / 25.4;
    // Room for the symbol turned any way about its corner, which sits in the middle.
    const double reachMm = 300 * 3 / gridDpm;
    auto document = test::LabelDocument(float(2 * reachMm), float(2 * reachMm));
    document->SetPrintQuality(document::TdtpPrintQualityType::pqDevice);
    document->SetRenderDpm(float(gridDpm));
    const QSize symbolGrid = AddSymbol(*document, c, {reachMm + 0.37, reachMm + 0.61}, gridDpm);

    const int side = int(std::ceil(2 * reachMm * dpm));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        ASSERT_TRUE(document::PaintPageVector(*document, 0, canvas, {0, 0}, float(dpm)));
    }

    int strange = 0;
    const QRect dark = test::DarkBox(image, strange);
    EXPECT_EQ(strange, 0) << "pixels neither bar nor space";
    ASSERT_FALSE(dark.isEmpty());
    const bool turned = std::lround(c.angle / 90) % 2 != 0;
    const QSizeF want = QSizeF(symbolGrid) * (dpm / gridDpm);
    const QSize got = turned ? dark.size().transposed() : dark.size();
    EXPECT_NEAR(got.width(), want.width(), 1.0);
    if (c.symbol == Symbol::DataMatrix) {
        EXPECT_NEAR(got.height(), want.height(), 1.0);
    }

    const ZXing::BarcodeFormat format = c.symbol == Symbol::DataMatrix ? ZXing::BarcodeFormat::DataMatrix
                                        : c.symbol == Symbol::Code128  ? ZXing::BarcodeFormat::Code128
                                                                       : ZXing::BarcodeFormat::EAN13;
    const QRect around = dark.adjusted(-30, -30, 30, 30).intersected(image.rect());
    EXPECT_EQ(Read(image.copy(around), format), ValueOf(c.symbol));
}

// The bitmap pipeline (sheet images of the page painter's fallback, exports, bitmap printing): a
// symbol cached at the image's resolution and nudged by "Normale" is copied pixel for pixel.
TEST(RasterGridBitmap, NudgedSymbolsAreCopiedPixelForPixel)
{
    RegisterLabelShapes();
    for (const int dpi : {203, 300, 600}) {
        const RasterCase c{Symbol::DataMatrix, TFormat::C24X24, 2, dpi, 0, kEditRotation};
        const double dpm = dpi / 25.4;
        auto document = test::LabelDocument(40, 40);
        AddSymbol(*document, c, {10.37, 10.61}, dpm);
        AddSymbol(*document, {Symbol::Code128, TFormat::AUTO, 2, dpi, 0, kEditRotation}, {3.29, 25.13}, dpm);
        const QImage image = document->RenderPageImage(0, float(dpm));
        int strange = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                strange += p != 0 && p != 0xFFFFFF;
            }
        EXPECT_EQ(strange, 0) << dpi << " DPI";
    }
}

// A symbol without a vector form (half transparent) goes to the device as an image of its own:
// made at the grid's resolution, it keeps the size the preview shows.
TEST(RasterGridFallback, TransparentSymbolKeepsTheGridSize)
{
    RegisterLabelShapes();
    const RasterCase c{Symbol::DataMatrix, TFormat::C24X24, 3, 600, 300};
    const double gridDpm = 300 / 25.4, dpm = 600 / 25.4;
    auto document = test::LabelDocument(30, 30);
    document->SetPrintQuality(document::TdtpPrintQualityType::pqMedium);
    const QSize grid = AddSymbol(*document, c, {5.2, 5.4}, gridDpm);
    document->Pages(0)->GetChild(0)->SetMasterAlpha(128);
    QImage image(int(30 * dpm), int(30 * dpm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        ASSERT_TRUE(document::PaintPageVector(*document, 0, canvas, {0, 0}, float(dpm)));
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    EXPECT_NEAR(ink.width(), grid.width() * 2, 2);
    EXPECT_NEAR(ink.height(), grid.height() * 2, 2);
}

std::vector<RasterCase> Cases()
{
    std::vector<RasterCase> cases;
    const TFormat formats[] = {TFormat::C10X10, TFormat::C16X16, TFormat::C24X24, TFormat::C36X36, TFormat::C52X52,
                               TFormat::C72X72, TFormat::C96X96, TFormat::C120X120, TFormat::C144X144,
                               TFormat::C8X18, TFormat::C12X36, TFormat::C16X48};
    for (const int dpi : {203, 300, 600})
        for (const int pixels : {1, 2, 3})
            for (const TFormat format : formats)
                cases.push_back({Symbol::DataMatrix, format, pixels, dpi});
    // Turned by quarter turns and nudged as "Normale" does.
    for (const float angle : {kEditRotation, 90.f, 180.f, 270.f})
        for (const TFormat format : {TFormat::C10X10, TFormat::C144X144, TFormat::C16X48})
            cases.push_back({Symbol::DataMatrix, format, 2, 300, 0, angle});
    // The print quality's grid scaled onto another resolution.
    for (const int dpi : {203, 600})
        for (const TFormat format : {TFormat::C10X10, TFormat::C48X48, TFormat::C144X144, TFormat::C12X36})
            cases.push_back({Symbol::DataMatrix, format, 3, dpi, 300});
    for (const Symbol symbol : {Symbol::Code128, Symbol::Ean13}) {
        for (const int dpi : {203, 300, 600})
            for (const int pixels : {1, 2})
                cases.push_back({symbol, TFormat::AUTO, pixels, dpi});
        for (const float angle : {kEditRotation, 90.f, 180.f, 270.f})
            cases.push_back({symbol, TFormat::AUTO, 2, 300, 0, angle});
        cases.push_back({symbol, TFormat::AUTO, 2, 600, 300});
        cases.push_back({symbol, TFormat::AUTO, 3, 203, 300});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Outputs, RasterGrid, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return Name(info.param); });

} // namespace
} // namespace tessaly::labelshapes
