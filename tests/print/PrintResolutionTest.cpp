// One label (a red text, a Code 128, an EAN-13 with its digits, a DataMatrix, a frame) printed at 150, 300,
// 600 and 1200 DPI, to PDF files and through a PDF print queue, then rasterised at 600 DPI: every
// shape lies where the preview shows it within one printer pixel and 0.05 mm, every symbol
// decodes, and the red text is printed red.
#include "PrintedRunSupport.h"
#include "support/CupsQueueOrSkip.h"

#include "document/shapes/PolygonShape.h"
#include "document/shapes/RectangleShapes.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "print/LabelShapeHooks.h"
#include "print/PaperSize.h"
#include "print/PrintRun.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace tessaly::print {
namespace {

using testing::Decode;

constexpr int kReadDpi = 600;
constexpr double kReadDpm = kReadDpi / 25.4;
constexpr std::array<int, 4> kPrinterDpis{150, 300, 600, 1200};

// Where each shape lies on the sheet, with room around it; the label sits at (5, 5).
struct Zone {
    const char* name;
    QRectF sheetMm;
    ZXing::BarcodeFormat format;   // None: not a symbol
    const char* value;
};

const std::array<Zone, 5> kZones{{
    {"text", {6, 6, 44, 14}, ZXing::BarcodeFormat::None, ""},
    {"Code 128", {55, 5.5, 49, 19}, ZXing::BarcodeFormat::Code128, "TLY-0042"},
    {"EAN-13", {6, 23, 46, 30}, ZXing::BarcodeFormat::EAN13, "4006381333931"},
    {"DataMatrix", {62, 26, 18, 16}, ZXing::BarcodeFormat::DataMatrix, "TESSALY 1200 DPI CHECK"},
    {"frame", {84, 32, 22, 22}, ZXing::BarcodeFormat::None, ""},
}};

sheet::SheetLayout OneLabelSheet()
{
    sheet::SheetLayout layout;
    layout.labelWidth = 100;
    layout.labelHeight = 50;
    layout.pageWidth = 110;
    layout.pageHeight = 60;
    layout.outerMarginX = 5;
    layout.outerMarginY = 5;
    return layout;
}

template <typename Shape>
Shape* Add(document::TdtpDocument& label, std::unique_ptr<Shape> shape, QRectF bounds)
{
    shape->SetBounds(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
    Shape* placed = shape.get();
    label.Pages(0)->AddChild(std::move(shape));
    return placed;
}

std::unique_ptr<labelshapes::TdtpBarCodeShape> FixedBarcode(barcode::TBarcodeType type, const QString& value)
{
    auto shape = std::make_unique<labelshapes::TdtpBarCodeShape>();
    shape->SetInsertionDefaults();
    shape->Barcode().SetTyp(type);
    shape->SetText(value);
    shape->SetTextAff(value);
    return shape;
}

std::unique_ptr<document::TdtpDocument> ProjectLabel()
{
    auto label = std::make_unique<document::TdtpDocument>();
    label->SetPageWidth(100);
    label->SetPageHeight(50);
    label->SetUndoEnabled(false);
    auto text = std::make_unique<labelshapes::TdtpTexteetenduShape>();
    text->SetText(QStringLiteral("Tessaly"));
    text->SetFontHeight(6);
    text->SetFontColor(0x0000FF);   // red as $00BBGGRR
    Add(*label, std::move(text), {3, 3, 40, 10});
    Add(*label, FixedBarcode(barcode::bcCode128B, QStringLiteral("TLY-0042")), {52, 2, 45, 16});
    Add(*label, FixedBarcode(barcode::bcCodeEAN13, QStringLiteral("4006381333931")), {3, 20, 42, 26});
    auto matrix = std::make_unique<labelshapes::TdtpBDatamatrixShape>();
    matrix->SetInsertionDefaults();
    matrix->SetCode(QStringLiteral("TESSALY 1200 DPI CHECK"));
    Add(*label, std::move(matrix), {60, 24, 20, 20});
    auto frame = std::make_unique<document::TdtpRectangleShape>();
    frame->SetUseFill(false);
    frame->SetOutlineWidth(0.5f);
    Add(*label, std::move(frame), {82, 30, 15, 15});
    return label;
}

struct LabelRun {
    std::unique_ptr<document::TdtpDocument> label = ProjectLabel();
    values::Tvaleurspeciale calculator;
    RunSetup setup;

    LabelRun()
    {
        document::RegisterPolygonShapeClasses();
        setup = testing::LabelRunSetup(label->Pages(0), OneLabelSheet(), calculator);
    }
};

// The bounding box, in millimetres of the sheet, of the dark pixels (text anti-aliasing aside)
// inside `zoneMm` of an image at `dpm`; empty when there are none.
QRectF DarkBoxMm(const QImage& image, double dpm, const QRectF& zoneMm)
{
    const QRect zone = QRect(int(zoneMm.left() * dpm), int(zoneMm.top() * dpm), int(zoneMm.width() * dpm),
                             int(zoneMm.height() * dpm))
                           .intersected(image.rect());
    int left = zone.right() + 1, right = zone.left() - 1, top = zone.bottom() + 1, bottom = zone.top() - 1;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x); right = std::max(right, x);
                top = std::min(top, y); bottom = std::max(bottom, y);
            }
    if (right < left)
        return {};
    return QRectF(left / dpm, top / dpm, (right + 1 - left) / dpm, (bottom + 1 - top) / dpm);
}

// The preview's picture of the sheet: the preview document rendered at its grid.
QImage PreviewImage(const LabelRun& run)
{
    document::TdtpDocument preview;
    preview.SetRenderDpm(document::kDpm300);
    preview.SetPrintQuality(document::TdtpPrintQualityType::pqMedium);
    const RunResult built = PreviewSheet(run.setup, preview);
    EXPECT_TRUE(built.Completed()) << built.error.toStdString();
    return preview.RenderPageImage(0, document::kDpm300);
}

bool HasRedPixels(const QImage& page, const QRectF& zoneMm)
{
    const QRect zone(int(zoneMm.left() * kReadDpm), int(zoneMm.top() * kReadDpm), int(zoneMm.width() * kReadDpm),
                     int(zoneMm.height() * kReadDpm));
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80)
                return true;
        }
    return false;
}

// The shift of the whole printed page against the preview: the mean offset of the shapes' corners.
QPointF PageShift(const QImage& printed, const QImage& preview)
{
    QPointF sum;
    for (const Zone& zone : kZones)
        sum += DarkBoxMm(printed, kReadDpm, zone.sheetMm).topLeft() -
               DarkBoxMm(preview, document::kDpm300, zone.sheetMm).topLeft();
    return sum / double(kZones.size());
}

// Every way the printed page (rasterised at 600 DPI) differs from the preview, one line each.
// `pageShiftMm` is how far the printing system may move the whole page: a queue rounds a custom
// paper size to whole points and centres the page on it. The shapes then keep their places and
// sizes relative to the page.
std::string Differences(const QImage& printed, const QImage& preview, int printerDpi, double pageShiftMm = 0,
                        bool printerDots = false)
{
    std::ostringstream out;
    QPointF shift;
    if (pageShiftMm > 0) {
        shift = PageShift(printed, preview);
        if (std::abs(shift.x()) > pageShiftMm || std::abs(shift.y()) > pageShiftMm)
            out << "the page moved by (" << shift.x() << ", " << shift.y() << ") mm\n";
    }
    // One printer pixel and 0.05 mm, plus a pixel of each measurement: the 600-DPI reading and
    // the preview's 300-DPI grid.
    const double tolerance = 25.4 / printerDpi + 0.05 + 25.4 / kReadDpi + 25.4 / 300;
    for (const Zone& zone : kZones) {
        const QRectF want = DarkBoxMm(preview, document::kDpm300, zone.sheetMm).translated(shift);
        const QRectF got = DarkBoxMm(printed, kReadDpm, zone.sheetMm);
        // A printer lays each module of a symbol on whole dots, the nearest number to its designed
        // size: there the symbol keeps its corner, and its size follows its dots.
        const bool wholeDots = printerDots && zone.format != ZXing::BarcodeFormat::None;
        const double off = wholeDots ? std::max(std::abs(got.left() - want.left()), std::abs(got.top() - want.top()))
                                     : std::max({std::abs(got.left() - want.left()), std::abs(got.right() - want.right()),
                                                 std::abs(got.top() - want.top()), std::abs(got.bottom() - want.bottom())});
        if (want.isEmpty() || got.isEmpty() || off > tolerance)
            out << zone.name << ": printed (" << got.left() << ", " << got.top() << ") " << got.width() << " x "
                << got.height() << " mm, preview (" << want.left() << ", " << want.top() << ") " << want.width()
                << " x " << want.height() << " mm\n";
        if (zone.format != ZXing::BarcodeFormat::None) {
            // The symbol with a quiet zone of 2 mm: ZXing finds a small DataMatrix in a close crop.
            const QRectF around = got.adjusted(-2, -2, 2, 2);
            const QRect cell(int(around.left() * kReadDpm), int(around.top() * kReadDpm),
                             int(around.width() * kReadDpm), int(around.height() * kReadDpm));
            const std::string read = Decode(printed.copy(cell), zone.format);
            if (read != zone.value)
                out << zone.name << " reads " << read << '\n';
        }
    }
    if (!HasRedPixels(printed, kZones[0].sheetMm))
        out << "the red text is not red\n";
    return out.str();
}

QImage Rasterise(const QString& pdf, const QString& folder)
{
    return testing::RasterisePage(pdf, 1, folder, kReadDpi);
}

TEST(PrintResolution, PdfFilesAtEveryResolutionPrintThePreviewSizes)
{
    LabelRun run;
    const QImage preview = PreviewImage(run);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const int dpi : kPrinterDpis) {
        const QString file = folder.filePath(QStringLiteral("label-%1.pdf").arg(dpi));
        {
            PdfSheetSink sink(file, dpi);
            const RunResult printed = PrintFullSheets(run.setup, sink, 1);
            ASSERT_TRUE(printed.Completed()) << printed.error.toStdString();
            sink.Finish();
        }
        const QImage page = Rasterise(file, folder.path());
        ASSERT_FALSE(page.isNull()) << "Ghostscript could not read " << file.toStdString();
        EXPECT_EQ(Differences(page, preview, dpi), "") << "PDF file at " << dpi << " DPI";
    }
}

TEST(PrintResolution, PrinterQueueAtEveryResolutionPrintsThePreviewSizesInColour)
{
    TESSALY_START_CUPS_QUEUE_OR_SKIP(queue, "tessaly_print_dpi");
    LabelRun run;
    const QImage preview = PreviewImage(run);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const int dpi : kPrinterDpis) {
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_EQ(SelectPrinter(printer, QString::fromStdString(queue->queueName())).toStdString(),
                  queue->queueName());
        printer.setResolution(dpi);
        ASSERT_TRUE(ForcePaperSize(printer, 110, 60));
        ASSERT_EQ(printer.colorMode(), QPrinter::Color);
        PrinterSheetSink sink(printer);
        const RunResult printed = PrintFullSheets(run.setup, sink, 1);
        ASSERT_TRUE(printed.Completed()) << printed.error.toStdString();
        const std::optional<std::filesystem::path> pdf = queue->WaitForPdf(std::chrono::seconds(60));
        ASSERT_TRUE(pdf) << "the " << dpi << " DPI job never arrived\n" << queue->Diagnostics();
        const QImage page = Rasterise(QString::fromStdString(pdf->string()), folder.path());
        ASSERT_FALSE(page.isNull()) << "Ghostscript could not read " << pdf->string();
        // Half a point each way for the paper size the queue rounds to whole points.
        EXPECT_EQ(Differences(page, preview, dpi, 0.36, true), "") << "print queue at " << dpi << " DPI";
    }
}

// Whether the pixel at (x, y) of `image` lies on an edge: its neighbourhood holds a pixel of another colour.
bool OnEdge(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) != image.pixel(x, y))
                return true;
    return false;
}

// The pixels of the label's PDF sheet printed at 300 DPI and rasterised at 300 DPI against those
// stored when symbols were still drawn one rectangle and one colour change per bar and space, and
// the file was written by Qt's PDF engine: drawing every symbol as a background and one fill of its
// bars, and writing the file ourselves, must not move a bar, a module or a glyph. The one leeway:
// a few isolated pixels on the curved edges of the big text's glyphs, as the embedded font carries
// the font's own quadratic curves where Qt's engine carried its re-approximation of them. The
// picture was stored again when the digits under the barcodes ("MS Sans Serif") took the face the
// program resolves them to, Liberation Sans, instead of whatever the font cache ranked first. With
// TESSALY_WRITE_PIXEL_REFERENCE set, the stored picture is written anew instead.
TEST(PrintResolution, PdfSheetKeepsTheStoredPixels)
{
    const QString reference = QStringLiteral(TESSALY_FIXTURES "/print/label-sheet-300dpi.png");
    LabelRun run;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("label.pdf"));
    {
        PdfSheetSink sink(file, testing::kRasterDpi);
        const RunResult printed = PrintFullSheets(run.setup, sink, 1);
        ASSERT_TRUE(printed.Completed()) << printed.error.toStdString();
        sink.Finish();
    }
    const QImage page = testing::RasterisePage(file, 1, folder.path()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull()) << "Ghostscript could not read " << file.toStdString();
    if (qEnvironmentVariableIsSet("TESSALY_WRITE_PIXEL_REFERENCE")) {
        ASSERT_TRUE(page.save(reference));
    }
    const QImage stored = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), stored.size());
    int differing = 0, offEdges = 0;
    QRect where;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != stored.pixel(x, y)) {
                ++differing;
                offEdges += OnEdge(stored, x, y) ? 0 : 1;
                where |= QRect(x, y, 1, 1);
            }
    // A bar or a glyph moved by one pixel changes a whole edge: hundreds of pixels.
    EXPECT_LE(differing, 100) << "pixels differ within x " << where.left() << ".." << where.right() << ", y "
                              << where.top() << ".." << where.bottom();
    EXPECT_EQ(offEdges, 0);
}

} // namespace
} // namespace tessaly::print
