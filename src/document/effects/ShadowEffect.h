// The drop shadow: the shape's alpha, offset and blurred, painted in one colour under the shape.
#pragma once

#include "document/core/EffectShape.h"

#include <cstdint>
#include <vector>

namespace tessaly::document {

class TdtpShadowEffect : public TdtpEffect {
public:
    QString ClassName() const override { return QStringLiteral("TdtpShadowEffect"); }

    float DeltaX() const { return FDeltaX; }  // mm
    void SetDeltaX(float value);
    float DeltaY() const { return FDeltaY; }  // mm
    void SetDeltaY(float value);
    float Intensity() const { return FIntensity; }
    void SetIntensity(float value);
    float Blur() const { return FBlur; }  // mm
    void SetBlur(float value);
    TColor Color() const { return FColor; }  // $00BBGGRR
    void SetColor(TColor value);

    void Apply(QImage& bitmap, const TDeviceContext& dc) override;
    void AdjustCurbs(float& left, float& top, float& bottom, float& right) const override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    static constexpr float kDefaultDeltaX = 2.0f, kDefaultDeltaY = 1.0f, kDefaultIntensity = 0.7f,
                           kDefaultBlur = 1.5f;

private:
    // Records the old value (an effect property record), lets the old area repaint when the
    // shadow may shrink, then stores the value.
    void SetRecorded(const char* name, float& field, float value, bool growsArea);

    float FDeltaX = kDefaultDeltaX, FDeltaY = kDefaultDeltaY, FIntensity = kDefaultIntensity, FBlur = kDefaultBlur;
    TColor FColor = 0;
};

// The blur of the shadow mask (width × height values, row by row) with a box window of n pixels:
// nothing when n < 2, a window of 3 when n is 2; two rounds of two running means along the rows,
// then the same along the columns.
void BlurShadowMask(std::vector<std::int32_t>& mask, int width, int height, int n);

}  // namespace tessaly::document
