// The glyph outline cache of a document: TdtpFontManager owns the fonts the outline texts use,
// each TdtpFont caches the glyphs extracted from the installed TrueType font at an em of 1000
// units (outlines flattened into 16.16 fixed contours, y downward, baseline at 0).
#pragma once

#include "document/core/Document.h"
#include "document/shapes/FontFile.h"

#include <QRawFont>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessaly::document {

class TdtpFontManager;

// One glyph: metrics in font units and the outline (empty for blank characters).
struct TdtpGlyph : TGlyphRecord {};

class TdtpFont {
public:
    TdtpFont(const QString& name, unsigned style) : FFontName(name), FStyle(style) {}
    const QString& FontName() const { return FFontName; }
    unsigned Style() const { return FStyle; }
    std::int32_t Ascent();
    std::int32_t Descent();
    int UseCount() const { return FUseCount; }
    void SetUseCount(int count) { FUseCount = count; }
    void Release() { --FUseCount; }
    // The glyph of `code`, extracted and cached on first use.
    const TdtpGlyph& GetGlyph(char16_t code);
    // Orientation of the outer glyph contours (sign of their signed area), for added bars.
    int OuterOrientation();
    // The platform font at em 1000, made on first use; throws "Unable to create font with name".
    const QRawFont& RawFont();
    TFontRecord ToRecord() const;
    static std::shared_ptr<TdtpFont> FromRecord(const TFontRecord& record);

private:
    void EnsureMetrics();
    TdtpGlyph Extract(char16_t code);

    QString FFontName;
    unsigned FStyle;
    std::optional<QRawFont> FRawFont;
    std::optional<std::int32_t> FAscent, FDescent;
    int FUseCount = 0;
    int FOrientation = 0;
    std::vector<TdtpGlyph> FGlyphs;  // sorted by code
};

// Flattens the path of one glyph (em 1000, y downward) into closed fixed-point contours: quadratic
// segments cut in halves until each half-span is within 20 units.
TFixedPolygon FlattenGlyphPath(const QPainterPath& path);

class TdtpFontManager : public TdtpFontCache {
public:
    // The font of `name` and `style` for a shape that held `oldFont` (null for an empty name).
    std::shared_ptr<TdtpFont> AcquireFont(const QString& name, unsigned style, const std::shared_ptr<TdtpFont>& oldFont);
    int FontCount() const { return int(FFonts.size()); }
    const std::shared_ptr<TdtpFont>& Fonts(int index) const { return FFonts[size_t(index)]; }
    QByteArray SaveToBytes() const override;
    void LoadFromBytes(const QByteArray& bytes) override;

private:
    std::vector<std::shared_ptr<TdtpFont>> FFonts;
};

// The manager of `document` (null without a document).
TdtpFontManager* DocumentFontManager(TdtpDocument* document);
// Installs the font manager as the documents' glyph cache (done by the polygon text classes).
void RegisterFontManager();

}  // namespace tessaly::document
