// Symbols drawn onto outputs of known resolution (sheet images, printers) lay every module on whole
// device pixels: the narrow module N dots, N the nearest whole number to its designed size, the
// wide ones the ratio times N, every DataMatrix module N x N, at 150, 203, 300 and 600 DPI, at
// fractional positions and the four quarter turns. Measured on the raster (run lengths along a
// scan line across the bars, the cells of a DataMatrix) and read back by ZXing-C++, zbar (linear
// symbols) and libdmtx (DataMatrix).
#define ZX_USE_UTF8 1
#include "LabelTestSupport.h"

#include "barcode/Encoder.h"
#include "datamatrix/SymbolTable.h"
#include "document/shapes/DocumentPainter.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/LabelShapes.h"

// zbar first: ZXing defines macros named like zbar's exception classes.
#ifdef TESSALY_HAVE_ZBAR
#include <zbar.h>
#endif
#include <ZXing/ReadBarcode.h>
#include <dmtx.h>
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tessaly::labelshapes {
namespace {

using barcode::TBarcodeType;
using datamatrix::TFormat;

struct DotCase {
    TBarcodeType type = barcode::bcCode128B;   // unless `matrix`
    bool matrix = false;
    TFormat format = TFormat::AUTO;
    int gridPixels = 1;   // designed module, in pixels of the 300-DPI grid
    int dpi = 300;
    float angle = 0;
};

constexpr double kGridDpm = 300 / 25.4;

int DotsPerModule(const DotCase& c)
{
    return std::max(1, int(std::lround(c.gridPixels * c.dpi / 300.0)));
}

std::string Name(const DotCase& c)
{
    std::ostringstream name;
    if (c.matrix)
        name << "DataMatrix" << datamatrix::Attributes(c.format).rows << "x" << datamatrix::Attributes(c.format).columns;
    else
        name << barcode::symbology(c.type).name;
    name << "_" << c.gridPixels << "px_" << c.dpi << "dpi_" << int(c.angle) << "deg";
    std::string s = name.str();
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
}

const char* ValueOf(const DotCase& c)
{
    if (c.matrix)
        return "123456";   // three codewords: fits every size
    switch (c.type) {
    case barcode::bcCodeEAN13: return "4006381333931";
    case barcode::bcCodeUPC_A: return "036000291452";
    case barcode::bcCodeUPC_E0: return "1234505";
    case barcode::bcCode39: return "TLY-42";
    case barcode::bcCode_2_5_interleaved: return "12345678";
    default: return "TLY-0042";
    }
}

// The value as each reader reports it.
std::string ReadAs(const DotCase& c)
{
    if (c.type == barcode::bcCodeUPC_E0 && !c.matrix)
        return "01234505";
    return ValueOf(c);
}

ZXing::BarcodeFormat ZXingFormat(const DotCase& c)
{
    if (c.matrix)
        return ZXing::BarcodeFormat::DataMatrix;
    switch (c.type) {
    case barcode::bcCodeEAN13: return ZXing::BarcodeFormat::EAN13;
    case barcode::bcCodeUPC_A: return ZXing::BarcodeFormat::UPCA;
    case barcode::bcCodeUPC_E0: return ZXing::BarcodeFormat::UPCE;
    case barcode::bcCode39: return ZXing::BarcodeFormat::Code39;
    case barcode::bcCode_2_5_interleaved: return ZXing::BarcodeFormat::ITF;
    default: return ZXing::BarcodeFormat::Code128;
    }
}

// Paints the one symbol at a fractional millimetre position onto a white image of `c.dpi`.
QImage Paint(const DotCase& c)
{
    RegisterLabelShapes();
    const double dpm = c.dpi / 25.4;
    const double reachMm = 80;   // room for the symbol turned any way about its corner
    auto document = test::LabelDocument(float(2 * reachMm), float(2 * reachMm));
    document->SetPrintQuality(document::TdtpPrintQualityType::pqMedium);
    const QPointF at(reachMm + 0.37, reachMm + 0.61);
    std::unique_ptr<TdtpCodeShape> shape;
    if (c.matrix) {
        auto matrix = std::make_unique<TdtpBDatamatrixShape>();
        matrix->SetInsertionDefaults();
        matrix->Encoder().setPixelsDot(c.gridPixels);
        matrix->Encoder().setPreferredFormat(c.format);
        matrix->SetCode(QString::fromLatin1(ValueOf(c)));
        matrix->SetBounds(float(at.x()), float(at.y()), 10, 10);
        shape = std::move(matrix);
    } else {
        auto bars = std::make_unique<TdtpBarCodeShape>();
        bars->SetInsertionDefaults();
        bars->Barcode().SetTyp(c.type);
        bars->SetText(QString::fromLatin1(ValueOf(c)));
        bars->SetTextAff(QString::fromLatin1(ValueOf(c)));
        bars->Barcode().SetShowText(barcode::bcoNone);
        bars->Barcode().SetModul(1);
        const int modules = bars->Barcode().Width();
        // The bars take four fifths of the shape; the module is the whole part of their share.
        const double widthPx = (c.gridPixels + 0.5) * modules / 0.8;
        bars->SetBounds(float(at.x()), float(at.y()), float(widthPx / kGridDpm), 12);
        shape = std::move(bars);
    }
    shape->SetDocAngle(c.angle);
    shape->SetOutputMode(TBarcodeQuality::Fin);
    document->Pages(0)->AddChild(std::move(shape));
    const int side = int(std::ceil(2 * reachMm * dpm));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    EXPECT_TRUE(document::PaintPageVector(*document, 0, canvas, {0, 0}, float(dpm), true));
    return image;
}

bool Dark(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; }

// Run lengths of the bars and spaces the module string gives at N dots per narrow module.
std::vector<int> ExpectedRuns(const DotCase& c, int n)
{
    const barcode::Encoding encoding = barcode::encode(c.type, ValueOf(c));
    const barcode::ModuleWidths widths = barcode::moduleWidths(n, 2.0);
    std::vector<int> runs;
    bool lastDark = false;
    for (char code : encoding.modules) {
        const barcode::Element e = widths.element(code);
        const bool dark = e.kind != barcode::ElementKind::Space;
        if (!runs.empty() && dark == lastDark)
            runs.back() += e.width;
        else
            runs.push_back(e.width);
        lastDark = dark;
    }
    if (!lastDark)
        runs.pop_back();   // a trailing space does not show
    return runs;
}

// Runs along the scan line through the middle of the bars, across them, from the first bar.
std::vector<int> MeasuredRuns(const QImage& image, const QRect& box, bool turned, bool reversed)
{
    std::vector<bool> line;
    if (turned)
        for (int y = box.top(); y <= box.bottom(); ++y)
            line.push_back(Dark(image, box.center().x(), y));
    else
        for (int x = box.left(); x <= box.right(); ++x)
            line.push_back(Dark(image, x, box.top() + box.height() / 3));
    if (reversed)
        std::reverse(line.begin(), line.end());
    std::vector<int> runs;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i == 0 || line[i] != line[i - 1])
            runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

std::string ReadZXing(const QImage& image, ZXing::BarcodeFormat format)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string("<not decoded>");
}

std::string ReadDmtx(const QImage& image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    DmtxImage* img = dmtxImageCreate(rgb.bits(), rgb.width(), rgb.height(), DmtxPack24bppRGB);
    dmtxImageSetProp(img, DmtxPropRowPadBytes, int(rgb.bytesPerLine() - rgb.width() * 3));
    dmtxImageSetProp(img, DmtxPropImageFlip, DmtxFlipNone);
    DmtxDecode* dec = dmtxDecodeCreate(img, 1);
    std::string text = "<not decoded>";
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
    if (DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout)) {
        if (DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined)) {
            text.assign(reinterpret_cast<const char*>(msg->output), msg->outputIdx);
            dmtxMessageDestroy(&msg);
        }
        dmtxRegionDestroy(&reg);
    }
    dmtxDecodeDestroy(&dec);
    dmtxImageDestroy(&img);
    return text;
}

#ifdef TESSALY_HAVE_ZBAR
std::string ReadZbar(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> bytes;
    for (int y = 0; y < gray.height(); ++y)
        bytes.insert(bytes.end(), gray.constScanLine(y), gray.constScanLine(y) + gray.width());
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image zimage(unsigned(gray.width()), unsigned(gray.height()), "Y800", bytes.data(), bytes.size());
    scanner.scan(zimage);
    for (auto symbol = zimage.symbol_begin(); symbol != zimage.symbol_end(); ++symbol)
        return symbol->get_data();
    return "<not decoded>";
}
#endif

class WholeDots : public ::testing::TestWithParam<DotCase> {};

TEST_P(WholeDots, EveryModuleMeasuresWholeDotsAndTheSymbolReads)
{
    const DotCase& c = GetParam();
    const QImage image = Paint(c);
    int strange = 0;
    const QRect box = test::DarkBox(image, strange);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(strange, 0) << "pixels neither bar nor space";
    const int n = DotsPerModule(c);
    const int quarter = int(std::lround(c.angle / 90)) % 4;
    const bool turned = quarter % 2 != 0;
    if (c.matrix) {
        const datamatrix::SymbolAttributes& a = datamatrix::Attributes(c.format);
        const QSize want = turned ? QSize(a.rows, a.columns) * n : QSize(a.columns, a.rows) * n;
        ASSERT_EQ(box.size(), want);
        // Every cell of N x N dots is of one colour.
        int mixed = 0;
        for (int cy = box.top(); cy <= box.bottom(); cy += n)
            for (int cx = box.left(); cx <= box.right(); cx += n)
                for (int y = cy; y < cy + n; ++y)
                    for (int x = cx; x < cx + n; ++x)
                        mixed += Dark(image, x, y) != Dark(image, cx, cy);
        EXPECT_EQ(mixed, 0) << "pixels unlike the rest of their module cell";
    } else {
        // The bars of a turned symbol run across the scan line the other way; a half turn reads
        // them from the right.
        const bool reversed = quarter == 2 || quarter == 1;
        EXPECT_EQ(MeasuredRuns(image, box, turned, reversed), ExpectedRuns(c, n));
    }
    // The readers want a few pixels per module: a symbol of one or two dots a module is read
    // enlarged pixel for pixel, its modules staying whole.
    QImage around = image.copy(box.adjusted(-12 * n - 10, -12 * n - 10, 12 * n + 10, 12 * n + 10));
    if (n < 3)
        around = around.scaled(around.size() * (3 / n + 1));
    EXPECT_EQ(ReadZXing(around, ZXingFormat(c)), ReadAs(c)) << "ZXing";
    // libdmtx does not read 144 x 144 symbols of any encoder (it interleaves their error
    // correction blocks otherwise than the standard): ZXing alone reads those.
    if (c.matrix && c.format != TFormat::C144X144) {
        EXPECT_EQ(ReadDmtx(around), ReadAs(c)) << "libdmtx";
    } else if (!c.matrix) {
#ifdef TESSALY_HAVE_ZBAR
        std::string read = ReadZbar(around);
        if (c.type == barcode::bcCodeUPC_A)
            read = read.size() == 13 && read[0] == '0' ? read.substr(1) : read;   // read as EAN-13
        EXPECT_EQ(read, ReadAs(c)) << "zbar";
#else
        if (std::getenv("CI"))
            ADD_FAILURE() << "zbar (Debian libzbar-dev) is missing";
#endif
    }
}

std::vector<DotCase> Cases()
{
    std::vector<DotCase> cases;
    const TBarcodeType linear[] = {barcode::bcCode128B, barcode::bcCodeEAN13, barcode::bcCodeUPC_A, barcode::bcCodeUPC_E0,
                                   barcode::bcCode39, barcode::bcCode_2_5_interleaved};
    // Every symbology and module size at every resolution, upright.
    for (const int dpi : {150, 203, 300, 600})
        for (const int pixels : {1, 2, 3}) {
            for (const TBarcodeType type : linear)
                cases.push_back({type, false, TFormat::AUTO, pixels, dpi});
            for (const TFormat format : {TFormat::C10X10, TFormat::C24X24, TFormat::C40X40, TFormat::C144X144})
                cases.push_back({barcode::bcCode128B, true, format, pixels, dpi});
        }
    // The quarter turns at the thermal printers' resolutions.
    for (const int dpi : {203, 300})
        for (const float angle : {90.f, 180.f, 270.f}) {
            for (const TBarcodeType type : {barcode::bcCode128B, barcode::bcCodeEAN13, barcode::bcCode39})
                cases.push_back({type, false, TFormat::AUTO, 2, dpi, angle});
            for (const TFormat format : {TFormat::C10X10, TFormat::C40X40})
                cases.push_back({barcode::bcCode128B, true, format, 2, dpi, angle});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Outputs, WholeDots, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return Name(info.param); });

// Without a known resolution (a PDF for any printer) the symbol keeps its designed size: a
// 10 x 10 DataMatrix of 2 grid pixels per module at 203 DPI is 10 x 2 x 203 / 300 dots wide.
TEST(WholeDotsOff, DesignedSizeIsKept)
{
    RegisterLabelShapes();
    auto document = test::LabelDocument(40, 40);
    document->SetPrintQuality(document::TdtpPrintQualityType::pqMedium);
    auto matrix = std::make_unique<TdtpBDatamatrixShape>();
    matrix->SetInsertionDefaults();
    matrix->Encoder().setPixelsDot(2);
    matrix->Encoder().setPreferredFormat(TFormat::C10X10);
    matrix->SetCode(QStringLiteral("TLY"));
    matrix->SetBounds(10.37f, 10.61f, 10, 10);
    matrix->SetOutputMode(TBarcodeQuality::Fin);
    document->Pages(0)->AddChild(std::move(matrix));
    const double dpm = 203 / 25.4;
    QImage image(int(40 * dpm), int(40 * dpm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        ASSERT_TRUE(document::PaintPageVector(*document, 0, canvas, {0, 0}, float(dpm), false));
    }
    int strange = 0;
    EXPECT_NEAR(test::DarkBox(image, strange).width(), 20 * 203 / 300.0, 1.0);
}

} // namespace
} // namespace tessaly::labelshapes
