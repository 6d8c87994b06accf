// TdtpCurvedText (the text on an arc) and TdtpWavyText (the text along waves), with their
// registration among the outline text classes.
#include "document/core/ShapeRegistry.h"
#include "document/core/UndoText.h"
#include "document/shapes/TransformText.h"
#include "document/storage/XmlValues.h"

#include <cmath>
#include <numbers>

namespace tessaly::document {

TESSALY_REGISTER_SHAPE_CLASS(TdtpCurvedText)
TESSALY_REGISTER_SHAPE_CLASS(TdtpWavyText)
TESSALY_REGISTER_SHAPE_CLASS(TdtpProjectiveText)

namespace {

// A non-finite read (NaN or infinity, including a double too large for float) falls back to the
// default, so it never reaches the geometry.
float ReadSingle(const pugi::xml_node& node, std::string_view key, float readDefault)
{
    const float value = float(ReadFloat(node, key, readDefault));
    return std::isfinite(value) ? value : readDefault;
}

}  // namespace

// ---- curved ----

TdtpCurvedText::TdtpCurvedText()
{
    // Any non-zero method selects the per-character rigid path in ApplyTransform.
    SetTransformMethodUnrecorded(1);
    SetSubdivide(true);
    SetNormalize(true);
}

void TdtpCurvedText::SetCurveAngle(float value)
{
    // An equal or non-finite angle returns before recording, so no empty undo step and no NaN
    // geometry are produced.
    if (value == FCurveAngle || !std::isfinite(value))
        return;
    RecordFloatChange(ckProperty, QStringLiteral("CurveAngle"), FCurveAngle);
    FCurveAngle = value;
    TextChanged();
}

void TdtpCurvedText::ApplyTransform(std::int32_t width, std::int32_t height)
{
    // A zero angle is straight text, and a zero width or height has nothing to bend. The product
    // is taken in double so it cannot overflow.
    if (FCurveAngle == 0 || double(width) * height == 0)
        return;
    const double w = FromFixed(width);
    // The text spans twice CurveAngle degrees. For example, 100 mm at 90 gives a radius of about
    // 31.83 mm, a circumference of 200 mm, so the text covers half a circle.
    const double radius = w * 180 / (double(FCurveAngle) * 2 * std::numbers::pi);  // mm, negative downward
    // Multiplying by 65536 puts the radius in the same fixed-point units as width and the
    // placements.
    const double r = radius * 65536;  // fixed
    if (TransformMethod() != 0) {
        // Each character turns rigidly about its pivot, which lands on the circle round (0, 0).
        const double pivotY = std::round(height * (FCurveAngle > 0 ? 0.7 : 0.3));
        for (size_t i = 0; i < Placements().size(); ++i) {
            const TdtpGlyphPlacement& p = Placements()[i];
            // Summing in 64 bits keeps Left + Right from overflowing before it is halved to the
            // glyph's centre.
            const double e = double((std::int64_t(p.Left) + p.Right) / 2);
            const double h = e - double(width / 2);
            // An arc of length h on radius r subtends h / r radians, so a glyph a quarter
            // circumference right of centre turns by −π/2.
            const double phi = -h / r;
            QTransform t;
            // A point x' = cos·x + sin·y, y' = −sin·x + cos·y about (e, pivotY), then moved.
            const double c = std::cos(phi), s = std::sin(phi);
            const QTransform rotation(c, -s, s, c, 0, 0);
            // Qt applies the left factor first: the pivot goes to the origin, is rotated, is moved
            // back, and then lands at (−r·sin φ, −r·cos φ), on the circle of radius |r| round (0,
            // 0).
            t = QTransform::fromTranslate(-e, -pivotY) * rotation * QTransform::fromTranslate(e, pivotY)
                * QTransform::fromTranslate(-std::round(r * s) - e, -std::round(r * c) - pivotY);
            MovePlacement(i, t);
        }
        return;
    }
    // halfWidth uses integer halving, as in the per-character path.
    const double halfWidth = double(width / 2);
    if (FCurveAngle > 0) {
        // The text's bottom on y = 0, bowed upward round a centre below it.
        MapOutline([&](TFixedPoint p) {
            // The bottom-centre point (halfWidth, height) gives radial r and φ 0, landing at (0,
            // −r). Higher points, with smaller y, get a larger radial and sit outside the arc.
            const double x = p.X - halfWidth, y = double(p.Y) - height;
            const double radial = r - y, phi = -x / r;
            return TFixedPoint{RoundFixed(-radial * std::sin(phi)), RoundFixed(-radial * std::cos(phi))};
        });
    } else {
        // rr is positive for downward angles. Here the top edge (y 0) lies on radius rr, and lower
        // points lie farther out.
        const double rr = -r;
        MapOutline([&](TFixedPoint p) {
            const double x = p.X - halfWidth, y = p.Y;
            const double radial = rr + y, phi = -x / rr;
            return TFixedPoint{RoundFixed(-radial * std::sin(phi)), RoundFixed(radial * std::cos(phi))};
        });
    }
}

void TdtpCurvedText::ApplyProperty(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("CurveAngle"), Qt::CaseInsensitive) == 0) {
        // A value that does not parse is ignored, and the angle is kept.
        if (const auto number = ParseUndoFloat(value))
            SetCurveAngle(float(*number));
        return;
    }
    TdtpTransFormText::ApplyProperty(name, value);
}

void TdtpCurvedText::SaveToXml(const XmlOut& node) const
{
    TdtpTransFormText::SaveToXml(node);
    WriteFloat(node, "CurveAngle", FCurveAngle, 0.0);
}

void TdtpCurvedText::LoadFromXml(const pugi::xml_node& node)
{
    TdtpTransFormText::LoadFromXml(node);
    FCurveAngle = ReadSingle(node, "CurveAngle", FCurveAngle);  // a missing element keeps the value
}

// ---- wavy ----

TdtpWavyText::TdtpWavyText()
{
    SetSubdivide(true);
    SetNormalize(true);
}

void TdtpWavyText::SetWaves(const TWaveTransform& waveX, const TWaveTransform& waveY)
{
    FWaveX = waveX;
    FWaveY = waveY;
    TextChanged();
}

void TdtpWavyText::ApplyTransform(std::int32_t, std::int32_t)
{
    if (!FWaveX.Active() && !FWaveY.Active())
        return;
    const auto offset = [](const TWaveTransform& wave, double along) {
        if (!wave.Active())
            return 0.0;
        // offset = A·sin(2π/λ·(along + shift)). For example, λ 10, shift 0, A 2 and along 2.5 give
        // sin(π/2) = 1, an offset of 2 mm.
        return double(wave.Amplitude) * std::sin(2 * std::numbers::pi / wave.WaveLength * (along + wave.WaveShift));
    };
    MapOutline([&](TFixedPoint p) {
        const double x = FromFixed(p.X), y = FromFixed(p.Y);  // mm, from the unchanged point
        // FWaveY shifts x by a function of y, and FWaveX shifts y by a function of x. Both read
        // the original point, so neither wave sees the other's shift.
        return TFixedPoint{ToFixed(x - offset(FWaveY, y)), ToFixed(y - offset(FWaveX, x))};
    });
}

namespace {

void WriteWave(const XmlOut& node, std::string_view key, const TWaveTransform& wave)
{
    XmlOut element = AddElement(node, key);
    WriteFloat(element, "WaveLength", wave.WaveLength, 0.0);
    WriteFloat(element, "WaveShift", wave.WaveShift, 0.0);
    WriteFloat(element, "Amplitude", wave.Amplitude, 0.0);
}

TWaveTransform ReadWave(const pugi::xml_node& node, std::string_view key)
{
    const pugi::xml_node element = FindValue(node, key);
    // A missing wave element gives a default wave; missing children inside one read as 0.
    if (!element)
        return {};
    return {ReadSingle(element, "WaveLength", 0), ReadSingle(element, "WaveShift", 0),
            ReadSingle(element, "Amplitude", 0)};
}

}  // namespace

void TdtpWavyText::SaveToXml(const XmlOut& node) const
{
    TdtpTransFormText::SaveToXml(node);
    WriteWave(node, "WaveX", FWaveX);
    WriteWave(node, "WaveY", FWaveY);
}

void TdtpWavyText::LoadFromXml(const pugi::xml_node& node)
{
    TdtpTransFormText::LoadFromXml(node);
    FWaveX = ReadWave(node, "WaveX");
    // Unlike CurveAngle, a missing element resets the wave instead of keeping the current one.
    FWaveY = ReadWave(node, "WaveY");
}

void RegisterTransformTextClasses()
{
    // The polygon text classes are registered before the three classes here.
    RegisterPolygonTextClasses();
    RegisterShapeClass(QStringLiteral("TdtpCurvedText"), &MakeShape<TdtpCurvedText>);
    RegisterShapeClass(QStringLiteral("TdtpWavyText"), &MakeShape<TdtpWavyText>);
    RegisterShapeClass(QStringLiteral("TdtpProjectiveText"), &MakeShape<TdtpProjectiveText>);
}

}  // namespace tessaly::document
