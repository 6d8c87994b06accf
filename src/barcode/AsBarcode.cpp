// TAsBarcode: properties with change notification, Width, and the encode-then-layout sequence.
#include "barcode/AsBarcode.h"

#include "barcode/BarcodeError.h"

#include <cstdint>
#include <cstdlib>

namespace tessaly::barcode {

int TFontSpec::Size() const
{
    // Height counts pixels at 96 per inch and its sign only tells em size from cell height. The
    // result rounds to the nearest point: Height -11 gives (792 + 48) / 96 = 8.
    const int pixels = std::abs(Height);
    return (pixels * 72 + 48) / 96;
}

void TFontSpec::SetSize(int points)
{
    // Rounds to the nearest pixel and stores a negative em height. 8 points gives -(804 / 72) =
    // -11, which Size turns back into 8.
    Height = -((points * 96 + 36) / 72);
}

template <typename T> void TAsBarcode::assign(T& field, T value)
{
    // An equal value returns here, so OnChange fires only on a real change.
    if (field == value)
        return;
    field = std::move(value);
    changed();
}

void TAsBarcode::changed()
{
    if (OnChange)
        OnChange(*this);
}

void TAsBarcode::SetHeight(int value) { assign(height_, value); }
void TAsBarcode::SetText(std::string value) { assign(text_, std::move(value)); }
void TAsBarcode::SetTextAff(std::string value) { assign(textAff_, std::move(value)); }
void TAsBarcode::SetTextFormatA(std::string value) { assign(textFormatA_, std::move(value)); }
void TAsBarcode::SetTop(int value) { assign(top_, value); }
void TAsBarcode::SetLeft(int value) { assign(left_, value); }
void TAsBarcode::SetRatio(double value) { assign(ratio_, value); }
void TAsBarcode::SetTyp(TBarcodeType value) { assign(typ_, value); }
void TAsBarcode::SetChecksum(bool value) { assign(checksum_, value); }
void TAsBarcode::SetShowText(TBarcodeOption value) { assign(showText_, value); }
void TAsBarcode::SetAngle(double value) { assign(angle_, value); }
void TAsBarcode::SetShowTextPosition(TShowTextPosition value) { assign(showTextPosition_, value); }

void TAsBarcode::SetModul(int value)
{
    // Out-of-range values are dropped silently. An in-range value fires OnChange even when it
    // equals the current one.
    if (value < 1 || value > 49)
        return;
    modul_ = value;
    changed();
}

void TAsBarcode::SetShowTextFont(const TFontSpec& font)
{
    showTextFont_ = font;
    changed();
}

std::string_view TAsBarcode::SymbologyName() const
{
    return symbology(typ_).name;
}

Encoding TAsBarcode::BuildModules()
{
    // The ratio is clamped first so the widths are computed from it. SetRatio and SetText can each
    // fire OnChange. widths_ is kept for Layout and Widths().
    SetRatio(clampRatio(typ_, ratio_));
    widths_ = moduleWidths(modul_, ratio_);
    Encoding encoding = encode(typ_, text_, {checksum_, CheckSumMethod});
    SetText(encoding.text);
    return encoding;
}

int TAsBarcode::Width()
{
    const Encoding encoding = BuildModules();
    return widths_.total(encoding.modules);
}

void TAsBarcode::SetWidth(int value)
{
    const int current = Width();
    // With Modul 2, Width 190 and value 380 the result is 2 × 380 / 190 = 4. The 64-bit product
    // cannot overflow, and the division truncates. A result outside 1 to 49 is ignored by
    // SetModul, and a zero width skips the division.
    if (current > 0)
        SetModul(static_cast<int>(std::int64_t(modul_) * value / current));
}

std::string_view TAsBarcode::ShownTextAff() const
{
    // A value shown as typed ("123") while the bars carry it padded or completed (0000000000123):
    // the line shows what the bars carry.
    if (textAff_.empty() || textAff_ == text_)
        return textAff_;
    try {
        // TextAff is encoded the same way Text was. If the outcome equals Text, the line shows
        // Text instead.
        if (encode(typ_, textAff_, {checksum_, CheckSumMethod}).text == text_)
            return text_;
    } catch (const BarcodeError&) {
        // Not a form of the value: shown as it is.
    }
    return textAff_;
}

BarcodeGeometry TAsBarcode::Layout(const MeasureText& measure)
{
    const Encoding encoding = BuildModules();
    BarcodeGeometry geometry;
    // A blank text gives no modules, so an empty geometry is returned with no text line either.
    if (encoding.modules.empty())
        return geometry;
    const BarFrame frame{typ_, left_, top_, height_, angle_, Color, ColorBar};
    layoutBars(frame, encoding.modules, widths_, geometry);
    geometry.widths = widths_;
    geometry.ratio = ratio_;
    layoutText(frame, {showText_, showTextPosition_, text_, ShownTextAff(), textFormatA_}, measure, geometry);
    return geometry;
}

} // namespace tessaly::barcode
