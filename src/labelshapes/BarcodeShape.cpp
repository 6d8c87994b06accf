// Painting, insertion defaults and value resolution of the barcode shape.
#include "labelshapes/BarcodeShape.h"

#include "barcode/BarcodeError.h"
#include "barcode/Modules.h"
#include "barcode/qt/BarcodePainter.h"
#include "document/core/ShapeRegistry.h"
#include "document/shapes/FontResolver.h"
#include "labelshapes/TextCodes.h"

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

namespace tessaly::labelshapes {

TESSALY_REGISTER_SHAPE_CLASS(TdtpBarCodeShape)

namespace {

// Nearest integer, halves to even (the default rounding mode).
int RoundEven(double value)
{
    // std::nearbyint follows the current rounding mode, which by default rounds ties to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(value));
}

bool IsBottomPosition(barcode::TShowTextPosition position)
{
    using enum barcode::TShowTextPosition;
    return position == stpBottomLeft || position == stpBottomRight || position == stpBottomCenter;
}

} // namespace

TdtpBarCodeShape::TdtpBarCodeShape() = default;

QString TdtpBarCodeShape::Text() const { return FromBarcodeBytes(FBarcode.Text()); }

void TdtpBarCodeShape::SetText(const QString& text)
{
    // The engine holds bytes, so the text is converted; the cached rendering is dropped so the
    // next paint shows the new value.
    FBarcode.SetText(ToBarcodeBytes(text));
    InvalidateCache();
}

QString TdtpBarCodeShape::TextAff() const { return FromBarcodeBytes(FBarcode.TextAff()); }

void TdtpBarCodeShape::SetTextAff(const QString& text)
{
    FBarcode.SetTextAff(ToBarcodeBytes(text));
    InvalidateCache();
}

// Layout measures with this font and painting draws with it, so the reserved text height matches
// the printed line.
barcode::TFontSpec PrintedTextFont(barcode::TFontSpec font)
{
    font.Name = document::ResolvedFamily(QString::fromStdString(font.Name)).toStdString();
    return font;
}

void TdtpBarCodeShape::SetInsertionDefaults()
{
    FBarcode.SetTyp(barcode::bcCode39);
    FBarcode.SetText("1234567890");
    FBarcode.SetTextAff("1234567890");
    FBarcode.SetShowText(barcode::bcoCode);
    barcode::TFontSpec font = FBarcode.ShowTextFont();
    font.SetSize(20);
    FBarcode.SetShowTextFont(font);
    FBarcode.SetShowTextPosition(barcode::stpBottomLeft);
    FBarcode.SetModul(2);
    // A fixed value: ResolveValue leaves the design text as it is.
    FSource.valueType = static_cast<std::int32_t>(values::ValueType::Fixed);
    MarkCreatedByEditor();
}

void TdtpBarCodeShape::LayoutInto(QPainter& canvas)
{
    // In 64 bits: a shape far wider than any sheet is refused, not wrapped round.
    const std::int64_t left = PixelLeft(), wide = std::int64_t(PixelRight()) - left;
    if (wide > barcode::kMaxBarcodeWidth || wide < -barcode::kMaxBarcodeWidth)
        throw barcode::BarcodeError(std::string(barcode::kEngineClassName) + ": the barcode is too wide");
    const int top = PixelTop(), width = int(wide), height = PixelHeight();
    // The ratio is set to 2.0 on every paint, whatever value was loaded.
    FBarcode.SetRatio(2.0);
    // For example, L = 100 and W = 300 put the bars at 130, 240 wide. W = 25 gives a left margin
    // of round(2.5) = 2 and a width of 25 − round(5) = 20.
    FBarcode.SetLeft(int(left + RoundEven(width / 10.0)));
    FBarcode.SetTop(top);
    FBarcode.SetWidth(width - RoundEven(width / 5.0));
    FBarcode.SetHeight(height);
    if (FBarcode.ShowText() == barcode::bcoNone)
        return;
    // The text line takes its own height inside the shape, below or above the bars.
    const QFont font = barcode::textLineFont(PrintedTextFont(FBarcode.ShowTextFont()), canvas.device());
    const int textHeight = barcode::measureWith(font, canvas.device())(FBarcode.Text()).height;
    // Bottom text shortens the bars by the text height; top text moves the bars down by that
    // height instead.
    if (IsBottomPosition(FBarcode.ShowTextPosition()))
        FBarcode.SetHeight(height - textHeight);
    else
        FBarcode.SetTop(top + textHeight);
}

void TdtpBarCodeShape::PaintCanvas(QPainter& canvas, const document::TDeviceContext& dc)
{
    // Done before save(), so the rotation change stays with the shape after the painter is
    // restored.
    AdjustRotationForPaint();
    canvas.save();
    // setTransform replaces whatever transform the caller had set; restore() below brings it back.
    canvas.setTransform(dc.PixelToDevice);  // the engine works in the render transform's pixels
    try {
        LayoutInto(canvas);
        barcode::PaintBarcode(canvas, FBarcode, PrintedTextFont(FBarcode.ShowTextFont()), dc.WholeDots);
        FLastPaintError.clear();
        // An EAN-13's bars start after room for its leading digit.
        const int lead = FBarcode.Typ() == barcode::bcCodeEAN13 ? 2 * FBarcode.Widths().width[1] : 0;
        const QRectF bars(FBarcode.Left(), FBarcode.Top(), FBarcode.Width() + lead, FBarcode.Height());
        FLastPaintedArea = canvas.worldTransform().mapRect(bars).toAlignedRect();
        // A quarter turn makes m11 about 0 and |m12| about 1, so the rows run down the device.
        FLastPaintedTurned = std::abs(canvas.worldTransform().m12()) > std::abs(canvas.worldTransform().m11());
    } catch (const std::exception& error) {
        FLastPaintError = QString::fromUtf8(error.what());
        FLastPaintedArea = QRect();
    }
    canvas.restore();
}

values::ShapeValueInfo TdtpBarCodeShape::ValueInfo() const
{
    return {values::ShapeKind::Barcode, FSource.valueType, Text()};
}

void TdtpBarCodeShape::ResolveValue(const values::ResolveContext& context)
{
    const std::optional<QString> value = values::ResolveBarcodeValue(FSource, Text(), TextAff(), context);
    // No value: both texts keep their design values.
    if (!value)
        return;
    SetText(*value);
    SetTextAff(*value);
}

} // namespace tessaly::labelshapes
