// Transformed outline texts: the whole text laid out as one outline, then bent: along an arc
// (TdtpCurvedText), along waves (TdtpWavyText) or into a quadrilateral (TdtpProjectiveText).
#pragma once

#include "document/shapes/PolygonText.h"

#include <array>
#include <optional>

namespace tessaly::document {

class TdtpTransFormText : public TdtpPolygonText {
public:
    TdtpTransFormText();
    QString ClassName() const override { return QStringLiteral("TdtpTransFormText"); }

    int TransformMethod() const { return FTransformMethod; }
    void SetTransformMethod(int value);
    bool Subdivide() const { return FSubdivide; }
    bool Normalize() const { return FNormalize; }
    double MeasuredWidth() const { return FMeasuredWidth; }
    double MeasuredHeight() const { return FMeasuredHeight; }
    // The outline in 16.16 fixed local millimetres, and where each character went.
    const TFixedPolygon& Outline() const { return FOutline; }
    const TdtpGlyphPlacementList& Placements() const { return FPlacements; }
    // For each placement, the map from its glyph's font units to local mm while it is moved
    // rigidly (nothing once its points are bent one by one).
    const std::vector<std::optional<QTransform>>& GlyphTransforms() const { return FGlyphTransforms; }

    void BuildOutline();
    void AfterLoad() override;
    void TextChanged() override;
    void SetDocument(TdtpDocument* document) override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;
    float LineHeightMm() const override;
    QSizeF MeasureText(int charPos, int charCount) const override;
    std::vector<float> MeasureSpanChars(const TdtpTextSpan& span, float dpm) const override;
    void SetupRenderer(TdtpFontRenderer& renderer) const override;
    void BuildLocalOutline(TFixedPolygon& polygon, std::vector<TGlyphDraw>* glyphs,
                           std::vector<bool>* drawnAsGlyph) const override;

protected:
    // Bends the outline; width and height are the measured size in 16.16 fixed mm.
    virtual void ApplyTransform(std::int32_t width, std::int32_t height) {}
    void SetSubdivide(bool value) { FSubdivide = value; }
    void SetTransformMethodUnrecorded(int value) { FTransformMethod = std::uint8_t(value); }
    void SetNormalize(bool value) { FNormalize = value; }
    TFixedPolygon& MutableOutline() { return FOutline; }
    // Every point of the outline through `map` (fixed in, fixed out); every character is bent.
    template <class Map>
    void MapOutline(const Map& map)
    {
        for (TFixedContour& contour : FOutline)
            for (TFixedPoint& p : contour)
                p = map(p);
        for (auto& t : FGlyphTransforms)
            t.reset();
    }
    // Moves the contours of placement `index` rigidly by `t` (fixed mm in, fixed mm out).
    void MovePlacement(size_t index, const QTransform& t);

private:
    void NormalizeOutline();
    void AcquireFontForOutline();  // the font, then the outline before anything measures

    std::uint8_t FTransformMethod = 0;
    bool FSubdivide = true, FNormalize = false;
    TdtpGlyphPlacementList FPlacements;
    TFixedPolygon FOutline;
    std::vector<std::optional<QTransform>> FGlyphTransforms;
    double FMeasuredWidth = 0, FMeasuredHeight = 0;
};

class TdtpCurvedText : public TdtpTransFormText {
public:
    TdtpCurvedText();
    QString ClassName() const override { return QStringLiteral("TdtpCurvedText"); }
    float CurveAngle() const { return FCurveAngle; }
    void SetCurveAngle(float value);
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

protected:
    void ApplyTransform(std::int32_t width, std::int32_t height) override;

private:
    float FCurveAngle = 0;
};

struct TWaveTransform {
    float WaveLength = 0, WaveShift = 0, Amplitude = 0;
    bool Active() const { return WaveLength > 0 && Amplitude != 0; }
};

class TdtpWavyText : public TdtpTransFormText {
public:
    TdtpWavyText();
    QString ClassName() const override { return QStringLiteral("TdtpWavyText"); }
    const TWaveTransform& WaveX() const { return FWaveX; }
    const TWaveTransform& WaveY() const { return FWaveY; }
    void SetWaves(const TWaveTransform& waveX, const TWaveTransform& waveY);
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

protected:
    void ApplyTransform(std::int32_t width, std::int32_t height) override;

private:
    TWaveTransform FWaveX, FWaveY;
};

class TdtpProjectiveText : public TdtpTransFormText {
public:
    TdtpProjectiveText();
    QString ClassName() const override { return QStringLiteral("TdtpProjectiveText"); }
    // Corners in local mm: top-left, top-right, bottom-left, bottom-right.
    const std::array<QPointF, 4>& Corners() const { return FPoints; }
    void SetCorners(const std::array<QPointF, 4>& corners);
    float GetFontHeight() const override;
    void SetFontHeight(float value) override;
    void SetSize(float width, float height) override;
    void UpdateHandles() override;
    void ApplyDragGeometry() override;
    void FitToPoints();
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

protected:
    void ApplyTransform(std::int32_t width, std::int32_t height) override;

private:
    std::array<QPointF, 4> FPoints;
    bool FAdjusting = false;
};

// Makes sure every outline text class is in the shape registry.
void RegisterTransformTextClasses();

}  // namespace tessaly::document
