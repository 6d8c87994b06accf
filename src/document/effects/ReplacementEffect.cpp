// Replacement effects: the mask modes and the Replace parameter.
#include "document/effects/ReplacementEffect.h"

#include "document/core/UndoText.h"
#include "document/effects/EffectParameter.h"
#include "document/storage/XmlValues.h"

namespace tessaly::document {

// The red, green and blue modes use that channel as the mix and the mask's alpha as the weight.
// rmAlphaMix gives a full mix wherever alpha is non-zero, with alpha as the weight: alpha 128
// gives mix 255 and weight 128. rmAlphaFull makes both 255.
TMaskValue MaskValue(QRgb maskPixel, int mode)
{
    const int alpha = qAlpha(maskPixel);
    switch (TdtpReplaceMode(mode)) {
    case TdtpReplaceMode::rmRed: return {qRed(maskPixel), alpha};
    case TdtpReplaceMode::rmGreen: return {qGreen(maskPixel), alpha};
    case TdtpReplaceMode::rmBlue: return {qBlue(maskPixel), alpha};
    case TdtpReplaceMode::rmAlphaMix: return {alpha != 0 ? 255 : 0, alpha};
    case TdtpReplaceMode::rmAlphaFull: return {alpha != 0 ? 255 : 0, alpha != 0 ? 255 : 0};
    }
    // A mix of 0 makes ReplacePixels skip the pixel.
    return {};  // an unknown mode replaces nothing
}

void TdtpReplacementEffect::SetReplace(int value) { AssignParameter(*this, FReplace, value); }

const QImage* TdtpReplacementEffect::Mask(const QImage& bitmap) const
{
    // Source -2 takes the mask from the bitmap being processed. Any other source asks the shape,
    // and without a shape there is no mask.
    if (Source() == -2)
        return &bitmap;
    return Shape() ? Shape()->EffectMask(Source(), Index()) : nullptr;
}

void TdtpReplacementEffect::ApplyProperty(const QString& name, const QString& value)
{
    if (IsParameter(name, "Replace")) {
        // A value that does not parse as an integer is ignored.
        if (const auto v = ParseUndoInt(value)) SetReplace(int(*v));
    } else {
        TdtpEffect::ApplyProperty(name, value);
    }
}

void TdtpReplacementEffect::SaveToXml(const XmlOut& node) const
{
    TdtpEffect::SaveToXml(node);
    WriteInteger(node, "Replace", FReplace, kDefaultReplace);
}

void TdtpReplacementEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpEffect::LoadFromXml(node);
    FReplace = ReadInteger(node, "Replace", kDefaultReplace);
}

}  // namespace tessaly::document
