// The gradient effect: replaces the shape's pixels (as the mask says) with a colour gradient.
#pragma once

#include "document/effects/GradientPalette.h"
#include "document/effects/ReplacementEffect.h"

namespace tessaly::document {

enum class TdtpGradientDirection {
    gdHorizontal, gdVertical, gdDiagonalUp, gdDiagonalDown, gdFromLeftTop, gdFromRightTop, gdFromLeftBottom,
    gdFromRightBottom, gdFromCenter
};
constexpr int kGradientDirectionCount = 9;
enum class TdtpGradientFill { gfCol1ToCol2, gfCol2ToCol1, gfCol1Col2Col1, gfCol2Col1Col2 };
constexpr int kGradientFillCount = 4;
enum class TdtpPaletteMethod { pmTwoColours, pmPreset, pmColorStops, pmStored };

class TdtpGradientEffect : public TdtpReplacementEffect {
public:
    TdtpGradientEffect() { Update(); }
    QString ClassName() const override { return QStringLiteral("TdtpGradientEffect"); }

    QRgb Color1() const { return FColor1; }  // ARGB
    void SetColor1(QRgb value);
    QRgb Color2() const { return FColor2; }
    void SetColor2(QRgb value);
    TdtpGradientDirection Direction() const { return FDirection; }
    void SetDirection(TdtpGradientDirection value);
    TdtpGradientFill FillMethod() const { return FFillMethod; }
    void SetFillMethod(TdtpGradientFill value);
    int PaletteMethod() const { return FPaletteMethod; }
    void SetPaletteMethod(int value);
    int Preset() const { return FPreset; }
    void SetPreset(int value);
    const std::vector<TGradientStop>& ColorStops() const { return FStops; }
    // Inserts before the first stop with a larger position, keeping the list sorted.
    void AddColorStop(QRgb color, float position);
    void ClearColorStops();
    // The stored palette (PaletteMethod 3), as built before the fill method.
    const TGradientPalette& StoredPalette() const { return FBuilt; }
    void SetStoredPalette(const TGradientPalette& palette);
    // The palette the gradient paints with.
    const TGradientPalette& Palette() const { return FPalette; }

    void Update() override;
    void Apply(QImage& bitmap, const TDeviceContext& dc) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    static constexpr QRgb kDefaultColor1 = 0xFFFFFFFF, kDefaultColor2 = 0xFF000000;

private:
    void SaveStops(const XmlOut& node) const;
    void LoadStops(const pugi::xml_node& node);
    void SavePalette(const XmlOut& node) const;
    void LoadPalette(const pugi::xml_node& node);

    QRgb FColor1 = kDefaultColor1, FColor2 = kDefaultColor2;
    TdtpGradientDirection FDirection = TdtpGradientDirection::gdHorizontal;
    TdtpGradientFill FFillMethod = TdtpGradientFill::gfCol1ToCol2;
    int FPaletteMethod = 0;
    int FPreset = 0;
    std::vector<TGradientStop> FStops;
    TGradientPalette FBuilt{};    // before the fill method; stored for PaletteMethod 3
    TGradientPalette FPalette{};  // after it
};

// The colour ramp of n entries over the palette: entry i = palette[round(i × 255 / (n − 1))],
// a ramp of one entry being palette[0].
std::vector<QRgb> GradientRamp(const TGradientPalette& palette, int n);
// The cumulative starts of spreading `total` pixels over `count` positions with the box rule.
std::vector<int> SpreadStarts(int total, int count);

}  // namespace tessaly::document
