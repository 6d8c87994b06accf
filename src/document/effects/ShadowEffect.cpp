// The drop shadow effect.
#include "document/effects/ShadowEffect.h"

#include "document/core/UndoText.h"
#include "document/core/XmlKeys.h"
#include "document/effects/EffectParameter.h"
#include "document/storage/XmlValues.h"

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// One running mean of window n along a line: out[i] = sum(in[i - h .. i - h + n - 1]) div n,
// values outside the line being 0.
void RunningMean(const std::int32_t* in, std::int32_t* out, int length, int n, int h)
{
    // The sum is 64-bit, so windows of mask values up to 1000 × 255 × 256 cannot overflow.
    std::int64_t sum = 0;
    // The window of position 0 spans -h .. n - 1 - h.
    for (int j = 0; j < n - h && j < length; ++j)
        sum += in[j];
    // After out[i] is written, the window slides by one: in[i + n - h] enters on the right and
    // in[i - h] leaves on the left, each only when inside the line. With n = 3 and h = 1, out[0] =
    // (in[0] + in[1]) / 3; then in[2] enters, so out[1] = (in[0] + in[1] + in[2]) / 3.
    for (int i = 0; i < length; ++i) {
        // The division truncates toward zero, and windows at the edges still divide by n, so the
        // mean fades toward the ends of the line.
        out[i] = std::int32_t(sum / n);
        const int entering = i + n - h, leaving = i - h;
        if (entering < length)
            sum += in[entering];
        if (leaving >= 0)
            sum -= in[leaving];
    }
}

// Two rounds of the two aligned running means along every row of a width × height mask.
void BlurRows(std::vector<std::int32_t>& mask, int width, int height, int n)
{
    // For odd n both passes use windows centred on i. For even n the first window reaches one
    // pixel further left and the second one pixel further right, so together they stay centred. n
    // = 4 gives h = 2 and h2 = 1, with windows i - 2 .. i + 1 and i - 1 .. i + 2.
    const int h = n / 2, h2 = n % 2 ? h : std::max(1, h - 1);
    std::vector<std::int32_t> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::int32_t* row = mask.data() + size_t(y) * size_t(width);
        // Repeating box means gives a smoother, more bell-shaped falloff than a single box.
        for (int round = 0; round < 2; ++round) {
            RunningMean(row, line.data(), width, n, h);
            RunningMean(line.data(), row, width, n, h2);
        }
    }
}

// Swaps rows and columns so the column pass can reuse the row blur on contiguous memory.
std::vector<std::int32_t> Transposed(const std::vector<std::int32_t>& mask, int width, int height)
{
    std::vector<std::int32_t> out(mask.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(x) * size_t(height) + size_t(y)] = mask[size_t(y) * size_t(width) + size_t(x)];
    return out;
}

// A distance in mm as whole pixels; distances no cache could hold give 0.
int Pixels(float mm, double dpm)
{
    // 1.5 mm at 10 pixels per mm gives 15 pixels. NaN, infinite or huge results give 0, which
    // means no offset or no blur.
    const double v = std::round(double(mm) * dpm);
    return std::isfinite(v) && std::abs(v) < 1e7 ? int(v) : 0;
}

}  // namespace

void BlurShadowMask(std::vector<std::int32_t>& mask, int width, int height, int n)
{
    if (n < 2 || width <= 0 || height <= 0)
        return;
    // A window of 2 would give h = h2 = 1, so both means would lean the same way. Widening it to 3
    // keeps it centred.
    if (n == 2)
        n = 3;
    BlurRows(mask, width, height, n);
    mask = Transposed(mask, width, height);
    // After the transpose, the columns are rows of length height. Width and height swap for this
    // pass and swap back in the final transpose.
    BlurRows(mask, height, width, n);
    mask = Transposed(mask, height, width);
}

void TdtpShadowEffect::Apply(QImage& bitmap, const TDeviceContext& dc)
{
    const int width = bitmap.width(), height = bitmap.height();
    const double dpm = dc.DeviceDpm;
    // !(dpm > 0) also rejects a NaN resolution.
    if (width <= 0 || height <= 0 || !(dpm > 0))
        return;
    const QImage::Format format = bitmap.format();
    // The compositing below works on premultiplied pixels, and the original format is restored at
    // the end.
    if (format != QImage::Format_ARGB32_Premultiplied)
        bitmap.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The mask: the shape's alpha scaled by the intensity, moved by the offset along the pixel rows.
    const size_t count = size_t(width) * size_t(height);
    std::vector<std::int32_t> mask(count, 0);
    // Both offsets become one shift of the flat index. 2 mm and 1 mm at 10 pixels per mm give 20 +
    // 10 × width. Mask values that land outside the image are dropped.
    const long long shift = Pixels(FDeltaX, dpm) + (long long)Pixels(FDeltaY, dpm) * width;
    // Clamping keeps intensity × 255 × 256 within int32. The default 0.7 with full alpha gives
    // about 45696, which is a shadow alpha of 178 after dividing by 256.
    const double intensity = std::isfinite(FIntensity) ? std::clamp(double(FIntensity), -1e3, 1e3) : 0.0;
    for (size_t i = 0; i < count; ++i) {
        const long long to = (long long)i + shift;
        if (to < 0 || to >= (long long)count)
            continue;
        const QRgb p = reinterpret_cast<const QRgb*>(bitmap.constScanLine(int(i / size_t(width))))[i % size_t(width)];
        mask[size_t(to)] = std::int32_t(std::lround(intensity * qAlpha(p) * 256));
    }
    BlurShadowMask(mask, width, height, Pixels(FBlur, dpm));
    // The shape over its shadow ("over" on premultiplied pixels).
    const QRgb colour = ColorToRgb(FColor, 0);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        const std::int32_t* values = mask.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(row[x]);
            // Opaque shape pixels hide the shadow. Values of 255 or less, including the negative
            // values of a negative intensity, give a shadow alpha below 1.
            if (a == 255 || values[x] <= 255)
                continue;
            // The cap keeps the alpha at 255 or less when intensity is above 1.
            const int shadowAlpha = std::min(values[x], 65280) / 256;
            const QRgb shadow = qPremultiply(colour | QRgb(shadowAlpha) << 24);
            const int keep = 255 - a;
            // The shape lies over the shadow, and the shadow shows through in proportion to the
            // shape's transparency, rounded. A fully transparent shape pixel (a = 0) takes the
            // shadow unchanged.
            const auto over = [keep](int top, int under) { return top + (under * keep + 127) / 255; };
            row[x] = qRgba(over(qRed(row[x]), qRed(shadow)), over(qGreen(row[x]), qGreen(shadow)),
                           over(qBlue(row[x]), qBlue(shadow)), over(a, shadowAlpha));
        }
    }
    if (format != QImage::Format_ARGB32_Premultiplied)
        bitmap.convertTo(format);
}

void TdtpShadowEffect::AdjustCurbs(float& left, float& top, float& bottom, float& right) const
{
    // The blurred shadow can reach 1.5 × blur beyond the offset shape, and each side grows to
    // cover it. Blur 1.5 mm with DeltaX 2 mm needs 0.25 mm on the left and 4.25 mm on the right.
    const float spread = 1.5f * FBlur;
    left = std::max(left, spread - FDeltaX);
    right = std::max(right, spread + FDeltaX);
    top = std::max(top, spread - FDeltaY);
    bottom = std::max(bottom, spread + FDeltaY);
}

void TdtpShadowEffect::SetRecorded(const char* name, float& field, float value, bool growsArea)
{
    // An unchanged value records nothing and causes no repaint.
    if (field == value)
        return;
    RecordChange(QLatin1String(name), UndoFloatText(field));
    if (growsArea)
        Changed();  // the old, perhaps larger, area is repainted
    AssignParameter(*this, field, value);
    if (Shape())
        Shape()->Changed();
}

void TdtpShadowEffect::SetDeltaX(float value) { SetRecorded("DeltaX", FDeltaX, value, true); }
void TdtpShadowEffect::SetDeltaY(float value) { SetRecorded("DeltaY", FDeltaY, value, true); }
// Intensity neither moves nor widens the shadow, so the old area needs no repaint.
void TdtpShadowEffect::SetIntensity(float value) { SetRecorded("Intensity", FIntensity, value, false); }
void TdtpShadowEffect::SetBlur(float value) { SetRecorded("Blur", FBlur, value, true); }

void TdtpShadowEffect::SetColor(TColor value)
{
    if (FColor == value)
        return;
    RecordChange(QStringLiteral("Color"), QString::number(FColor));
    AssignParameter(*this, FColor, value);
    if (Shape())
        Shape()->Changed();
}

void TdtpShadowEffect::ApplyProperty(const QString& name, const QString& value)
{
    // The value is parsed once for all the float properties. An unparsable value leaves the
    // property unchanged.
    const auto number = ParseUndoFloat(value);
    if (IsParameter(name, "DeltaX")) {
        if (number) SetDeltaX(float(*number));
    } else if (IsParameter(name, "DeltaY")) {
        if (number) SetDeltaY(float(*number));
    } else if (IsParameter(name, "Intensity")) {
        if (number) SetIntensity(float(*number));
    } else if (IsParameter(name, "Blur")) {
        if (number) SetBlur(float(*number));
    } else if (IsParameter(name, "Color")) {
        // The colour is parsed as an integer, unlike the float properties.
        if (const auto colour = ParseUndoInt(value)) SetColor(TColor(*colour));
    } else {
        TdtpEffect::ApplyProperty(name, value);
    }
}

void TdtpShadowEffect::SaveToXml(const XmlOut& node) const
{
    TdtpEffect::SaveToXml(node);
    WriteFloat(node, "DeltaX", FDeltaX, kDefaultDeltaX);
    WriteFloat(node, "DeltaY", FDeltaY, kDefaultDeltaY);
    WriteFloat(node, "Intensity", FIntensity, kDefaultIntensity);
    WriteFloat(node, "Blur", FBlur, kDefaultBlur);
    WriteColour(node, "Color", FColor, 0);
}

void TdtpShadowEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpEffect::LoadFromXml(node);
    // A missing key means the value was a new shadow's, the one left out when writing.
    FDeltaX = ReadSingle(node, "DeltaX", kDefaultDeltaX);
    FDeltaY = ReadSingle(node, "DeltaY", kDefaultDeltaY);
    FIntensity = ReadSingle(node, "Intensity", kDefaultIntensity);
    FBlur = ReadSingle(node, "Blur", kDefaultBlur);
    FColor = ReadColour(node, "Color", 0);
}

}  // namespace tessaly::document
