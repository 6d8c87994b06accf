// Effects that change the colour of each pixel on its own: colour tables (brightness and
// contrast), per-pixel functions (HSL adjustment, sepia) and alpha to colour.
#pragma once

#include "document/core/EffectShape.h"

#include <array>
#include <cstdint>

namespace tessaly::document {

// Three 256-entry channel tables, identity until a subclass fills them.
class TdtpColorLUTEffect : public TdtpEffect {
public:
    // Fills all three tables with the identity.
    TdtpColorLUTEffect();
    QString ClassName() const override { return QStringLiteral("TdtpColorLUTEffect"); }
    void Apply(QImage& bitmap, const TDeviceContext& dc) override;

protected:
    using TTable = std::array<std::uint8_t, 256>;
    // Each table maps a channel value 0..255 to a new value. They are zeroed here and then filled
    // by the constructor.
    TTable FRed{}, FGreen{}, FBlue{};
};

class TdtpBrightContrEffect : public TdtpColorLUTEffect {
public:
    // This runs this class's own Update, building the tables from the defaults. Brightness 0 and
    // contrast 1 give (i−127)×1+127 = i, which is the identity.
    TdtpBrightContrEffect() { Update(); }
    QString ClassName() const override { return QStringLiteral("TdtpBrightContrEffect"); }
    QString GetDisplayName() const override { return QStringLiteral("Brightness/Contrast"); }

    float Brightness() const { return FBrightness; }
    void SetBrightness(float value);
    float Contrast() const { return FContrast; }
    void SetContrast(float value);

    // Rebuilds all three tables from brightness and contrast, all three tables receiving the same
    // values.
    void Update() override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    // A contrast of 1 with brightness 0 leaves every channel unchanged.
    static constexpr float kDefaultContrast = 1;

private:
    float FBrightness = 0;
    float FContrast = kDefaultContrast;
};

// Applies ApplyToPixel to every pixel with non-zero alpha (straight ARGB, alpha kept).
class TdtpColorFunctionEffect : public TdtpEffect {
public:
    QString ClassName() const override { return QStringLiteral("TdtpColorFunctionEffect"); }
    void Apply(QImage& bitmap, const TDeviceContext& dc) override;
    // The base version does nothing, so this class on its own leaves the bitmap as it was.
    virtual void ApplyToPixel(QRgb& pixel) const {}
};

class TdtpHSLAdjustEffect : public TdtpColorFunctionEffect {
public:
    QString ClassName() const override { return QStringLiteral("TdtpHSLAdjustEffect"); }
    QString GetDisplayName() const override { return QStringLiteral("HSL Adjustment"); }

    float Hue() const { return FHue; }
    void SetHue(float value);
    float Saturation() const { return FSaturation; }
    void SetSaturation(float value);
    float Lightness() const { return FLightness; }
    void SetLightness(float value);

    void ApplyToPixel(QRgb& pixel) const override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

private:
    // Hue is added to the 0..1 HSL hue and wrapped. Saturation and lightness are added and then
    // clamped to 0..1.
    float FHue = 0, FSaturation = 0, FLightness = 0;
};

class TdtpSepiaEffect : public TdtpColorFunctionEffect {
public:
    QString ClassName() const override { return QStringLiteral("TdtpSepiaEffect"); }

    int Depth() const { return FDepth; }
    void SetDepth(int value);

    void ApplyToPixel(QRgb& pixel) const override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    // The depth used by a new effect, and when Depth is missing from stored XML.
    static constexpr int kDefaultDepth = 35;

private:
    int FDepth = kDefaultDepth;
};

// Every pixel becomes the blend of two colours by its alpha (255 the first, 0 the second).
class TdtpAlphaToColorEffect : public TdtpEffect {
public:
    QString ClassName() const override { return QStringLiteral("TdtpAlphaToColorEffect"); }
    void Apply(QImage& bitmap, const TDeviceContext& dc) override;

    // By default an opaque pixel becomes opaque black and a transparent one becomes opaque white.
    QRgb Color1 = 0xFF000000;
    QRgb Color2 = 0xFFFFFFFF;
};

}  // namespace tessaly::document
