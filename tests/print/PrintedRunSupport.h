// Printing test labels and reading the sheets back: the setup of a run, the AVERY 5160 sheet,
// Ghostscript rasterisation at 300 DPI, the pixel rectangle of a cell and ZXing-C++ decoding of
// one cell.
#pragma once
#define ZX_USE_UTF8 1

#include "print/LabelShapeHooks.h"
#include "print/PrintRun.h"
#include "sheet/SheetGrid.h"
#include "sheet/SheetLayout.h"

#include <ZXing/ReadBarcode.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

#include <string>

namespace tessaly::print::testing {

inline constexpr int kRasterDpi = 300;
inline constexpr double kDpm = kRasterDpi / 25.4;
inline constexpr const char* kNotDecoded = "<not decoded>";

// The text of the barcode of `format` in the image, kNotDecoded when none is read.
inline std::string Decode(const QImage& cell, ZXing::BarcodeFormat format)
{
    const QImage gray = cell.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string(kNotDecoded);
}

// "AVERY 5160": 3 x 10 labels of 66.67 x 25.4 mm on a US Letter sheet.
inline sheet::SheetLayout Avery5160()
{
    sheet::SheetLayout layout;
    layout.labelWidth = 66.67;
    layout.labelHeight = 25.4;
    layout.pageWidth = 215.9;
    layout.pageHeight = 279.4;
    layout.outerMarginX = 4.72;
    layout.outerMarginY = 12.7;
    layout.gapX = 3.19;
    return layout;
}

// A sheet of `labelWidth` x `labelHeight` mm labels on a `pageWidth` x `pageHeight` mm page, no
// margins or gaps.
inline sheet::SheetLayout PlainSheet(double labelWidth, double labelHeight, double pageWidth, double pageHeight)
{
    sheet::SheetLayout layout;
    layout.labelWidth = labelWidth;
    layout.labelHeight = labelHeight;
    layout.pageWidth = pageWidth;
    layout.pageHeight = pageHeight;
    return layout;
}

// A run of `labelPage` on `layout` with the label shapes' print hooks, values resolved through
// `calculator`.
inline RunSetup LabelRunSetup(const document::TdtpPage* labelPage, const sheet::SheetLayout& layout,
                              values::Tvaleurspeciale& calculator)
{
    RunSetup setup;
    setup.labelPage = labelPage;
    setup.layout = layout;
    setup.calculator = &calculator;
    setup.hooks = LabelShapeHooks();
    return setup;
}

// Page `page` of the PDF at `dpi` (300 unless told) through Ghostscript, written next to the PDF's
// name in `folder`; a null image when Ghostscript fails or takes over a minute.
inline QImage RasterisePage(const QString& pdf, int page, const QString& folder, int dpi = kRasterDpi)
{
    const QString png = folder + QStringLiteral("/%1-page%2.png").arg(QFileInfo(pdf).completeBaseName()).arg(page);
    QProcess gs;
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                    QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=png16m"),
                                    QStringLiteral("-r%1").arg(dpi), QStringLiteral("-dFirstPage=%1").arg(page),
                                    QStringLiteral("-dLastPage=%1").arg(page),
                                    QStringLiteral("-sOutputFile=") + png, pdf});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return {};
    return QImage(png);
}

// The cell's pixels at 300 DPI; with vertical orientation the copy stands above its origin.
inline QRect CellRectPx(const sheet::SheetGrid& grid, const sheet::GridGeometry& geometry, int cell)
{
    const sheet::CellPlacement at = grid.Placement(cell);
    const double top = geometry.verticalOrientation ? at.top - geometry.cellHeight : at.top;
    return QRect(int(at.left * kDpm), int(top * kDpm), int(geometry.cellWidth * kDpm),
                 int(geometry.cellHeight * kDpm));
}

// The mean colour of an image's pixels (alpha left out).
inline QRgb MeanColour(const QImage& image)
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

} // namespace tessaly::print::testing
