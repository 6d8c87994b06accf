// Decoding the symbols of a sheet raster with ZXing-C++.
#define ZX_USE_UTF8 1   // results as UTF-8 text
#include "print/SymbolVerifier.h"

#include "barcode/BarcodeTypes.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ShapeWalk.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>

#include <optional>

namespace tessaly::print {

namespace {

using ZXing::BarcodeFormat;

constexpr int kDoesNotVerifyText = 499;   // "Ne se relit pas : %1"

struct Expectation {
    BarcodeFormat format = BarcodeFormat::None;
    QString value;   // as the reader gives it back
};

std::optional<BarcodeFormat> ReaderFormat(barcode::TBarcodeType type)
{
    using namespace barcode;
    switch (type) {
    case bcCode_2_5_interleaved: return BarcodeFormat::ITF;
    case bcCode39: case bcCode39Extended: return BarcodeFormat::Code39;
    case bcCode93: case bcCode93Extended: return BarcodeFormat::Code93;
    case bcCode128A: case bcCode128B: case bcCode128C: return BarcodeFormat::Code128;
    case bcCodeCodabar: return BarcodeFormat::Codabar;
    case bcCodeEAN8: return BarcodeFormat::EAN8;
    case bcCodeEAN13: return BarcodeFormat::EAN13;
    case bcCodeUPC_A: return BarcodeFormat::UPCA;
    case bcCodeUPC_E0: case bcCodeUPC_E1: return BarcodeFormat::UPCE;
    default: return std::nullopt;   // no reader for them, or GS1 data read in another form
    }
}

std::optional<Expectation> Expect(const document::TdtpShape& shape)
{
    if (const auto* bars = dynamic_cast<const labelshapes::TdtpBarCodeShape*>(&shape)) {
        const barcode::TAsBarcode& engine = bars->Barcode();
        const std::optional<BarcodeFormat> format = ReaderFormat(engine.Typ());
        if (!format || engine.Checksum())
            return std::nullopt;   // the optional check characters are read back as data
        QString value = bars->Text().trimmed();
        // UPC-E is read back with its number system in front.
        if (engine.Typ() == barcode::bcCodeUPC_E0 || engine.Typ() == barcode::bcCodeUPC_E1)
            value.prepend(engine.Typ() == barcode::bcCodeUPC_E0 ? u'0' : u'1');
        return Expectation{*format, value};
    }
    if (const auto* matrix = dynamic_cast<const labelshapes::TdtpBDatamatrixShape*>(&shape))
        return Expectation{BarcodeFormat::DataMatrix, matrix->Code()};
    return std::nullopt;
}

// The symbol's area with room around it, on white: the reader needs a quiet zone, and what lies
// around the symbol on the label is no part of it.
QImage Cutout(const QImage& sheet, const QRect& area)
{
    const int margin = std::max(16, std::max(area.width(), area.height()) / 8);
    const QRect around = area.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2).intersected(sheet.rect());
    QImage out(around.size() + QSize(margin, margin), QImage::Format_Grayscale8);
    out.fill(Qt::white);
    const QImage part = sheet.copy(around).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < part.height(); ++y)
        std::copy_n(part.constScanLine(y), part.width(), out.scanLine(y + margin / 2) + margin / 2);
    return out;
}

QString Read(const QImage& image, BarcodeFormat format)
{
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    // The raster holds only ink and paper: a fixed threshold separates them exactly, and one
    // symbol is looked for, upright (a turned one was put upright before).
    hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
    hints.setMaxNumberOfSymbols(1);
    hints.setTryHarder(false);
    hints.setTryRotate(format == BarcodeFormat::DataMatrix);
    hints.setTryCode39ExtendedMode(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    // Bytes beyond ASCII are read as Latin-1, as the symbols' data is stored.
    return QString::fromUtf8(result.text());
}

} // namespace

std::vector<ShapePaintFailure> VerifySymbols(const document::TdtpShape& labelCopy, const QImage& sheet)
{
    std::vector<ShapePaintFailure> failures;
    labelshapes::ForEachShape(labelCopy, [&](const document::TdtpShape& shape) {
        const auto* code = dynamic_cast<const labelshapes::TdtpCodeShape*>(&shape);
        if (!code || !shape.Visible() || !code->LastPaintError().isEmpty() || code->LastPaintedArea().isEmpty())
            return true;
        const std::optional<Expectation> expected = Expect(shape);
        if (!expected || expected->value.isEmpty())
            return true;
        QImage cutout = Cutout(sheet, code->LastPaintedArea());
        // Bars running across the sheet's rows (a label turned a quarter) are read turned back.
        if (expected->format != BarcodeFormat::DataMatrix && code->LastPaintedTurned())
            cutout = cutout.transformed(QTransform().rotate(90));
        const QString read = Read(cutout, expected->format);
        if (read != expected->value) {
            const QString name = shape.Name().isEmpty() ? shape.ClassName() : shape.Name();
            // What was read against what was printed, in no language: the window words it.
            const QString subject = QStringLiteral("%1 \u2260 \"%2\"")
                                        .arg(read.isEmpty() ? QStringLiteral("\u2014") : u'"' + read + u'"', expected->value);
            const QString message = read.isEmpty()
                                        ? QStringLiteral("does not verify: nothing read, \"%1\" expected").arg(expected->value)
                                        : QStringLiteral("does not verify: \"%1\" read, \"%2\" expected").arg(read, expected->value);
            failures.push_back({name, message, kDoesNotVerifyText, subject});
        }
        return true;
    });
    return failures;
}

} // namespace tessaly::print
