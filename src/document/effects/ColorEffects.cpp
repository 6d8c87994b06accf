// Colour tables, per-pixel colour functions and alpha to colour.
#include "document/effects/ColorEffects.h"

#include "document/core/UndoText.h"
#include "document/core/XmlKeys.h"
#include "document/effects/EffectParameter.h"
#include "document/effects/EffectPixels.h"
#include "document/storage/XmlValues.h"

#include <QColor>

#include <cmath>

namespace tessaly::document {

// ---- Colour tables ----

TdtpColorLUTEffect::TdtpColorLUTEffect()
{
    // Entry i holds i, so Apply leaves every pixel unchanged until a subclass refills the tables.
    for (int i = 0; i < 256; ++i)
        FRed[size_t(i)] = FGreen[size_t(i)] = FBlue[size_t(i)] = std::uint8_t(i);
}

void TdtpColorLUTEffect::Apply(QImage& bitmap, const TDeviceContext&)
{
    // The lookups act on unpremultiplied channels. The bitmap returns to its own format when the
    // scope ends.
    const TStraightScope straight(bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb p = row[x];
            // Fully transparent pixels are skipped.
            if (qAlpha(p) != 0)
                row[x] = qRgba(FRed[size_t(qRed(p))], FGreen[size_t(qGreen(p))], FBlue[size_t(qBlue(p))], qAlpha(p));
        }
    }
}

// AssignParameter rebuilds the tables and refreshes only when the value actually changes.
void TdtpBrightContrEffect::SetBrightness(float value) { AssignParameter(*this, FBrightness, value); }

void TdtpBrightContrEffect::SetContrast(float value) { AssignParameter(*this, FContrast, value); }

void TdtpBrightContrEffect::Update()
{
    for (int i = 0; i < 256; ++i) {
        // For example, contrast 1.5 and brightness 10 at i=200 give 73×1.5+137=246.5, which rounds
        // to 247. At i=20 they give −160.5+137=−23.5, which rounds to −24 and clamps to 0.
        const double v = std::round((i - 127) * double(FContrast) + 127 + FBrightness);
        // A NaN or infinite result writes 0 instead of a clamped value.
        const auto entry = std::uint8_t(std::isfinite(v) ? std::clamp(v, 0.0, 255.0) : 0.0);
        FRed[size_t(i)] = FGreen[size_t(i)] = FBlue[size_t(i)] = entry;
    }
}

void TdtpBrightContrEffect::ApplyProperty(const QString& name, const QString& value)
{
    // A value that fails to parse is ignored. Any other name goes to the base class.
    if (IsParameter(name, "Brightness")) {
        if (const auto v = ParseUndoFloat(value)) SetBrightness(float(*v));
    } else if (IsParameter(name, "Contrast")) {
        if (const auto v = ParseUndoFloat(value)) SetContrast(float(*v));
    } else {
        TdtpColorLUTEffect::ApplyProperty(name, value);
    }
}

void TdtpBrightContrEffect::SaveToXml(const XmlOut& node) const
{
    TdtpColorLUTEffect::SaveToXml(node);
    WriteFloat(node, "Brightness", FBrightness, 0.0f);
    WriteFloat(node, "Contrast", FContrast, kDefaultContrast);
}

// The fields are set directly, bypassing the setters, so Update is called here to rebuild the
// tables.
void TdtpBrightContrEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpColorLUTEffect::LoadFromXml(node);
    FBrightness = ReadSingle(node, "Brightness", 0);
    FContrast = ReadSingle(node, "Contrast", kDefaultContrast);  // missing: a new effect's contrast
    Update();
}

// ---- Per-pixel functions ----

void TdtpColorFunctionEffect::Apply(QImage& bitmap, const TDeviceContext&)
{
    const TStraightScope straight(bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            if (qAlpha(row[x]) != 0)
                ApplyToPixel(row[x]);
    }
}

void TdtpHSLAdjustEffect::SetHue(float value) { AssignParameter(*this, FHue, value); }
void TdtpHSLAdjustEffect::SetSaturation(float value) { AssignParameter(*this, FSaturation, value); }
void TdtpHSLAdjustEffect::SetLightness(float value) { AssignParameter(*this, FLightness, value); }

void TdtpHSLAdjustEffect::ApplyToPixel(QRgb& pixel) const
{
    float h, s, l;
    QColor::fromRgb(pixel).getHslF(&h, &s, &l);
    if (h < 0)
        h = 0;  // a grey has no hue
    // The shift wraps into 0..1. For example, 0.9+0.3=1.2 becomes 0.2, and 0.1−0.3=−0.2 becomes
    // 0.8.
    h += FHue;
    h -= std::floor(h);
    // A NaN or infinite shift falls back to hue 0.
    if (!std::isfinite(h))
        h = 0;
    s = std::clamp(s + FSaturation, 0.0f, 1.0f);
    l = std::clamp(l + FLightness, 0.0f, 1.0f);
    const QRgb adjusted = QColor::fromHslF(std::min(h, 1.0f), s, l).rgb();
    // Only the colour channels change; the original alpha is kept.
    pixel = (adjusted & 0x00FFFFFF) | (pixel & 0xFF000000);
}

void TdtpHSLAdjustEffect::ApplyProperty(const QString& name, const QString& value)
{
    const auto v = ParseUndoFloat(value);
    if (IsParameter(name, "Hue")) {
        if (v) SetHue(float(*v));
    } else if (IsParameter(name, "Saturation")) {
        if (v) SetSaturation(float(*v));
    } else if (IsParameter(name, "Lightness")) {
        if (v) SetLightness(float(*v));
    } else {
        TdtpColorFunctionEffect::ApplyProperty(name, value);
    }
}

void TdtpHSLAdjustEffect::SaveToXml(const XmlOut& node) const
{
    TdtpColorFunctionEffect::SaveToXml(node);
    WriteFloat(node, "Hue", FHue, 0.0f);
    WriteFloat(node, "Saturation", FSaturation, 0.0f);
    WriteFloat(node, "Lightness", FLightness, 0.0f);
}

void TdtpHSLAdjustEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpColorFunctionEffect::LoadFromXml(node);
    FHue = ReadSingle(node, "Hue", 0);
    FSaturation = ReadSingle(node, "Saturation", 0);
    FLightness = ReadSingle(node, "Lightness", 0);
}

void TdtpSepiaEffect::SetDepth(int value) { AssignParameter(*this, FDepth, value); }

void TdtpSepiaEffect::ApplyToPixel(QRgb& pixel) const
{
    // The weights add up to 256, so pure white gives a grey of 255.
    const int g = (61 * qRed(pixel) + 174 * qGreen(pixel) + 21 * qBlue(pixel)) / 256;
    const int depth = std::clamp(FDepth, -255, 255);  // any larger depth gives the same channels
    // For example, depth 35 on grey 100 gives red 170, green 135 and blue 100, with values clamped
    // to 0..255.
    pixel = qRgba(Clamp255(g + 2 * depth), Clamp255(g + depth), g, qAlpha(pixel));
}

void TdtpSepiaEffect::ApplyProperty(const QString& name, const QString& value)
{
    if (IsParameter(name, "Depth")) {
        if (const auto v = ParseUndoInt(value)) SetDepth(int(*v));
    } else {
        TdtpColorFunctionEffect::ApplyProperty(name, value);
    }
}

void TdtpSepiaEffect::SaveToXml(const XmlOut& node) const
{
    TdtpColorFunctionEffect::SaveToXml(node);
    WriteInteger(node, "Depth", FDepth, kDefaultDepth);
}

void TdtpSepiaEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpColorFunctionEffect::LoadFromXml(node);
    FDepth = ReadInteger(node, "Depth", kDefaultDepth);
}

// ---- Alpha to colour ----

void TdtpAlphaToColorEffect::Apply(QImage& bitmap, const TDeviceContext&)
{
    const TStraightScope straight(bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            // Transparent pixels are blended too. Alpha 255 gives Color1 exactly, and alpha 0
            // gives Color2 exactly.
            const int a = qAlpha(row[x]);
            // Integer blend with rounding. For example, a=128 between 0 and 255 gives
            // (255×127+127)/255 = 127.
            const auto mix = [a](int first, int second) { return (first * a + second * (255 - a) + 127) / 255; };
            row[x] = qRgba(mix(qRed(Color1), qRed(Color2)), mix(qGreen(Color1), qGreen(Color2)),
                           mix(qBlue(Color1), qBlue(Color2)), mix(qAlpha(Color1), qAlpha(Color2)));
        }
    }
}

}  // namespace tessaly::document
