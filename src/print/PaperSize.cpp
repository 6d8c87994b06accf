// Printer choice and the forced paper size.
#include "print/PaperSize.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace tessaly::print {

namespace {

// Turns forced sheet sizes in millimetres into whole-millimetre tenths for the printer, and picks
// the printer itself. TenthsOf does the rounding for ForcedPaperTenths, which ForcedPageSize and
// ForcePaperSize both call. ForcePaperSize turns down a zero side before it sets a margin-free
// portrait layout. SelectPrinter falls back to the default printer and sets the colour mode from
// the printer's supported modes.
int TenthsOf(double mm)
{
    // NaN and negative infinity give 0, while positive infinity gives the largest side.
    if (!std::isfinite(mm))
        return std::isinf(mm) && mm > 0 ? kMaxPaperTenths : 0;
    // The caller's rounding mode is saved and put back afterwards, so only this call runs under
    // round-to-nearest.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);   // nearbyint then rounds halves to even
    // The clamp is in millimetres and the cap in tenths, so any side above 3276 mm ends up as
    // 32760. For example, 210.5 gives 210 and then 2100, while 211.5 gives 212 and then 2120.
    const double whole = std::nearbyint(std::clamp(mm, 0.0, double(kMaxPaperTenths)));
    std::fesetround(previous);
    return std::min(int(whole) * 10, kMaxPaperTenths);
}

} // namespace

PaperTenths ForcedPaperTenths(double widthMm, double heightMm)
{
    return {TenthsOf(widthMm), TenthsOf(heightMm)};
}

QPageSize ForcedPageSize(double widthMm, double heightMm)
{
    const PaperTenths tenths = ForcedPaperTenths(widthMm, heightMm);
    return QPageSize(QSizeF(tenths.width / 10.0, tenths.length / 10.0), QPageSize::Millimeter,
                     QStringLiteral("Custom"), QPageSize::ExactMatch);
}

bool ForcePaperSize(QPrinter& printer, double widthMm, double heightMm)
{
    const PaperTenths tenths = ForcedPaperTenths(widthMm, heightMm);
    if (tenths.width <= 0 || tenths.length <= 0)
        return false;
    const QPageSize size = ForcedPageSize(widthMm, heightMm);
    // With full page on, drawing coordinates start at the paper's corner and not at the printable
    // area.
    printer.setFullPage(true);
    return printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QString SelectPrinter(QPrinter& printer, const QString& name)
{
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {};
    printer.setPrinterName(info.printerName());
    // Colour unless the printer has only grey: a queue without a driver otherwise prints grey.
    const QList<QPrinter::ColorMode> modes = info.supportedColorModes();
    const bool greyOnly = modes.contains(QPrinter::GrayScale) && !modes.contains(QPrinter::Color);
    printer.setColorMode(greyOnly ? QPrinter::GrayScale : QPrinter::Color);
    return info.printerName();
}

} // namespace tessaly::print
