// Outline texts: TdtpPolygonText draws its spans as glyph outlines from the document's glyph
// cache, filled with the non-zero rule; TdtpPolygonMemo is its multi-line form.
#pragma once

#include "document/shapes/FontRenderer.h"
#include "document/shapes/TextBaseShape.h"

#include <QTransform>

namespace tessaly::document {

class TdtpPolygonText : public TdtpTextBaseShape {
public:
    TdtpPolygonText();
    ~TdtpPolygonText() override;
    QString ClassName() const override { return QStringLiteral("TdtpPolygonText"); }

    const std::shared_ptr<TdtpFont>& Font() const { return FFont; }
    // The renderer set up with the shape's font height, spacing and kerning (exact bounds on).
    virtual void SetupRenderer(TdtpFontRenderer& renderer) const;

    void AfterLoad() override;
    void PaintBitmap(QImage& bitmap, const TDeviceContext& dc) override;
    bool PaintsVector() const override { return true; }
    void PaintVector(QPainter& canvas, const TDeviceContext& dc) override;
    void SetDocument(TdtpDocument* document) override;
    QFont PrepareMeasureFont() const override { return {}; }
    float LineHeightMm() const override;
    QSizeF MeasureText(int charPos, int charCount) const override;
    void TextChanged() override;
    QFont PrepareDrawFont(float) const override { return {}; }
    std::vector<float> MeasureSpanChars(const TdtpTextSpan& span, float dpm) const override;

    // The filled outline in local millimetres, and the characters that can be printed as glyphs:
    // for each, its code and the map from its glyph's font units (em 1000) to local millimetres.
    struct TGlyphDraw {
        char16_t Code = 0;
        QTransform GlyphToLocal;
    };
    virtual void BuildLocalOutline(TFixedPolygon& polygon, std::vector<TGlyphDraw>* glyphs,
                                   std::vector<bool>* drawnAsGlyph) const;

protected:
    void AcquireFont();
    // Fills `polygon` (fixed local mm) through the render transform in the font colour.
    void FillOutline(QPainter& painter, const TFixedPolygon& polygon, const std::vector<bool>* skip) const;

private:
    std::shared_ptr<TdtpFont> FFont;
};

class TdtpPolygonMemo : public TdtpPolygonText {
public:
    TdtpPolygonMemo();
    QString ClassName() const override { return QStringLiteral("TdtpPolygonMemo"); }
    // Editing keys are the text base's: Escape cancels, Tab and F2 accept, Enter breaks the line.
};

// The path of a fixed-point polygon (16.16 units) in plain units, non-zero filled.
QPainterPath FixedPolygonPath(const TFixedPolygon& polygon, const std::vector<bool>* skip = nullptr);

// Makes sure the outline text classes are in the shape registry and documents get a glyph cache.
void RegisterPolygonTextClasses();

}  // namespace tessaly::document
