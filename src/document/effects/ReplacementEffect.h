// The base of effects that replace the shape's pixels with other pixels (a gradient, a texture)
// where a mask says so: the mask is the bitmap selected by `Source`, and `Replace` tells how its
// pixels give the mix (opacity of the new pixel) and the weight (the alpha it keeps).
#pragma once

#include "document/core/EffectShape.h"

namespace tessaly::document {

enum class TdtpReplaceMode { rmRed, rmGreen, rmBlue, rmAlphaMix, rmAlphaFull };
constexpr int kReplaceModeCount = 5;

class TdtpReplacementEffect : public TdtpEffect {
public:
    QString ClassName() const override { return QStringLiteral("TdtpReplacementEffect"); }

    int Replace() const { return FReplace; }
    void SetReplace(int value);

    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    static constexpr int kDefaultReplace = int(TdtpReplaceMode::rmAlphaMix);

protected:
    // The bitmap the mask comes from while the effect runs over `bitmap`: `bitmap` itself for
    // Source -2, else the copy the shape keeps; null when that copy is not available.
    const QImage* Mask(const QImage& bitmap) const;
    // Replaces every pixel of `bitmap` (straight ARGB) whose mask gives a non-zero mix and weight
    // with `pixelAt(x, y)` (straight ARGB): laid over it with opacity mix, then the alpha set to
    // the new pixel's alpha × weight / 255.
    template <class PixelAt>
    void ReplacePixels(QImage& bitmap, const QImage& mask, PixelAt pixelAt) const;

private:
    int FReplace = kDefaultReplace;
};

// The mix and weight a mask pixel (straight ARGB) gives in the replace mode `mode`.
struct TMaskValue {
    int mix = 0, weight = 0;
};
TMaskValue MaskValue(QRgb maskPixel, int mode);

}  // namespace tessaly::document

#include "document/effects/EffectPixels.h"

template <class PixelAt>
void tessaly::document::TdtpReplacementEffect::ReplacePixels(QImage& bitmap, const QImage& mask, PixelAt pixelAt) const
{
    if (mask.size() != bitmap.size() || mask.depth() != 32)
        return;
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const TMaskValue m = MaskValue(StraightPixel(mask, x, y), FReplace);
            if (m.mix == 0 || m.weight == 0)
                continue;
            const QRgb fresh = pixelAt(x, y);
            const QRgb colour = m.mix == 255 ? fresh : MixColour(fresh, row[x], m.mix);
            row[x] = (colour & 0x00FFFFFF) | QRgb(qAlpha(fresh) * m.weight / 255) << 24;
        }
    }
}
