// TdtpTransFormText: the whole text as one outline, bent by ApplyTransform and moved to (0, 0).
#include "document/shapes/TransformText.h"

#include "document/core/UndoText.h"
#include "document/storage/XmlValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaly::document {

TdtpTransFormText::TdtpTransFormText() = default;

void TdtpTransFormText::SetTransformMethod(int value)
{
    // The value is clamped to the range of the byte field; an equal value records nothing and does
    // not rebuild.
    value = std::clamp(value, 0, 255);
    if (value == FTransformMethod)
        return;
    // The old value is recorded before the change, and then TextChanged reacquires the font and
    // rebuilds the outline.
    RecordIntChange(ckProperty, QStringLiteral("TransformMethod"), FTransformMethod);
    FTransformMethod = std::uint8_t(value);
    TextChanged();
}

void TdtpTransFormText::SetupRenderer(TdtpFontRenderer& renderer) const
{
    TdtpPolygonText::SetupRenderer(renderer);
    renderer.MaxSegmentLength = FSubdivide ? 1 : 0;
}

void TdtpTransFormText::MovePlacement(size_t index, const QTransform& t)
{
    // Only the placement's own ContourCount contours move, starting at FirstContour; a range that
    // runs past the outline stops at its end.
    const TdtpGlyphPlacement& p = FPlacements[index];
    for (int c = 0; c < p.ContourCount; ++c) {
        const size_t contour = size_t(p.FirstContour + c);
        if (contour >= FOutline.size())
            break;
        for (TFixedPoint& point : FOutline[contour]) {
            // Points are mapped in double and rounded back to 16.16 fixed.
            const QPointF moved = t.map(QPointF(point.X, point.Y));
            point = {RoundFixed(moved.x()), RoundFixed(moved.y())};
        }
    }
    if (index < FGlyphTransforms.size() && FGlyphTransforms[index]) {
        // Glyph transforms work in mm: the fixed step scaled down on both sides.
        const QTransform inMm = QTransform::fromScale(65536, 65536) * t * QTransform::fromScale(1 / 65536.0, 1 / 65536.0);
        // QTransform products apply left to right: glyph units to mm, mm to fixed, t, then back to
        // mm. A glyph whose transform was reset by MapOutline stays without one.
        FGlyphTransforms[index] = *FGlyphTransforms[index] * inMm;
    }
}

void TdtpTransFormText::NormalizeOutline()
{
    // The bounds start inverted, so an outline without points leaves left greater than right.
    double left = std::numeric_limits<double>::max(), top = left, right = -left, bottom = -left;
    for (const TFixedContour& contour : FOutline)
        for (const TFixedPoint& p : contour) {
            left = std::min(left, double(p.X));
            top = std::min(top, double(p.Y));
            right = std::max(right, double(p.X));
            bottom = std::max(bottom, double(p.Y));
        }
    if (left > right)
        return;  // nothing drawn
    // Placements move through MovePlacement so that their glyph transforms follow their points.
    const QTransform shift = QTransform::fromTranslate(-left, -top);
    for (size_t i = 0; i < FPlacements.size(); ++i)
        MovePlacement(i, shift);
    // Contours of no placement (none today) move too.
    TFixedPolygon& outline = FOutline;
    std::vector<bool> moved(outline.size(), false);
    for (const TdtpGlyphPlacement& p : FPlacements)
        for (int c = 0; c < p.ContourCount && size_t(p.FirstContour + c) < moved.size(); ++c)
            moved[size_t(p.FirstContour + c)] = true;
    for (size_t c = 0; c < outline.size(); ++c)
        if (!moved[c])
            for (TFixedPoint& point : outline[c])
                point = {RoundFixed(point.X - left), RoundFixed(point.Y - top)};
    // The bent bounds replace the measured size only where they exceed the size of "Www", measured
    // with the base renderer setup; otherwise the unbent measure from BuildOutline stays.
    TdtpFontRenderer renderer;
    TdtpPolygonText::SetupRenderer(renderer);
    const QSizeF minimum = renderer.MeasureText(QStringLiteral("Www"));
    const double width = FromFixed(RoundFixed(right - left)), height = FromFixed(RoundFixed(bottom - top));
    if (width > minimum.width())
        FMeasuredWidth = width;
    if (height > minimum.height())
        FMeasuredHeight = height;
}

void TdtpTransFormText::BuildOutline()
{
    // Everything is cleared first, so a shape without a font ends with an empty outline and zero
    // size.
    FOutline.clear();
    FPlacements.clear();
    FGlyphTransforms.clear();
    FMeasuredWidth = FMeasuredHeight = 0;
    if (!Font())
        return;
    TdtpFontRenderer renderer;
    SetupRenderer(renderer);
    // The renderer fills FPlacements while it writes FOutline.
    renderer.Placements = &FPlacements;
    renderer.RenderText(Text(), FOutline, 1, renderer.Ascent(), 0);
    // The width is at least that of "Www", so a short or empty text still has a usable width.
    FMeasuredWidth = std::max(renderer.MeasureText(Text()).width(), renderer.MeasureText(QStringLiteral("Www")).width());
    FMeasuredHeight = renderer.TextHeight();
    const double k = renderer.Scale();
    for (const TdtpGlyphPlacement& p : FPlacements) {
        // Qt applies the scale before the translation: font units are scaled by k and then put at
        // the pen position in mm.
        QTransform t;
        t.translate(FromFixed(p.PenX), FromFixed(p.PenY));
        t.scale(k, k);
        FGlyphTransforms.emplace_back(t);
    }
    // Subclasses bend the outline here, and the base does nothing; normalizing comes after, so it
    // sees the bent bounds.
    ApplyTransform(ToFixed(FMeasuredWidth), ToFixed(FMeasuredHeight));
    if (FNormalize)
        NormalizeOutline();
}

void TdtpTransFormText::AfterLoad()
{
    // The outline is rebuilt before the base class runs, so anything the base measures sees the
    // new text.
    AcquireFontForOutline();
    TdtpPolygonText::AfterLoad();
}

void TdtpTransFormText::TextChanged()
{
    AcquireFontForOutline();
    TdtpPolygonText::TextChanged();
}

void TdtpTransFormText::SetDocument(TdtpDocument* document)
{
    TdtpPolygonText::SetDocument(document);
    if (!document)
        BuildOutline();  // no font: nothing to draw
}

void TdtpTransFormText::AcquireFontForOutline()
{
    AcquireFont();
    BuildOutline();
}

// The first span's height is used when there is a span, else the measured height.
float TdtpTransFormText::LineHeightMm() const { return SpanCount() > 0 ? Spans(0).Height : float(FMeasuredHeight); }

// The range is ignored because the whole outline is measured as one block.
QSizeF TdtpTransFormText::MeasureText(int, int) const { return {FMeasuredWidth, FMeasuredHeight}; }

std::vector<float> TdtpTransFormText::MeasureSpanChars(const TdtpTextSpan& span, float) const
{
    std::vector<float> edges;
    // The left edge of each placement is taken, then the right edge of the last, and the list is
    // resized to CharCount + 1 by cutting it or repeating the last edge; three placements and five
    // characters give four edges plus two copies of the last.
    for (const TdtpGlyphPlacement& p : FPlacements)
        edges.push_back(float(FromFixed(p.Left)));
    edges.push_back(FPlacements.empty() ? 0.0f : float(FromFixed(FPlacements.back().Right)));
    edges.resize(size_t(std::max(0, span.CharCount)) + 1, edges.back());
    return edges;
}

void TdtpTransFormText::BuildLocalOutline(TFixedPolygon& polygon, std::vector<TGlyphDraw>* glyphs,
                                          std::vector<bool>* drawnAsGlyph) const
{
    polygon = FOutline;
    // Without both output vectors only the outline is copied.
    if (!glyphs || !drawnAsGlyph)
        return;
    drawnAsGlyph->assign(polygon.size(), false);
    for (size_t i = 0; i < FPlacements.size() && i < FGlyphTransforms.size(); ++i) {
        const TdtpGlyphPlacement& p = FPlacements[i];
        // Only placements that are still moved rigidly and have glyph contours become glyphs, and
        // their first GlyphContours contours are flagged in drawnAsGlyph.
        if (!FGlyphTransforms[i] || p.GlyphContours == 0)
            continue;
        glyphs->push_back({p.Code, *FGlyphTransforms[i]});
        for (int c = 0; c < p.GlyphContours && size_t(p.FirstContour + c) < polygon.size(); ++c)
            (*drawnAsGlyph)[size_t(p.FirstContour + c)] = true;
    }
}

void TdtpTransFormText::ApplyProperty(const QString& name, const QString& value)
{
    if (name.compare(QLatin1String("TransformMethod"), Qt::CaseInsensitive) == 0) {
        // The name is matched case-insensitively; a value that does not parse is dropped and not
        // passed to the base class.
        if (const auto number = ParseUndoInt(value))
            SetTransformMethod(int(*number));
        return;
    }
    TdtpPolygonText::ApplyProperty(name, value);
}

void TdtpTransFormText::SaveToXml(const XmlOut& node) const
{
    TdtpPolygonText::SaveToXml(node);
    WriteInteger(node, "TransformMethod", FTransformMethod, 0);
}

void TdtpTransFormText::LoadFromXml(const pugi::xml_node& node)
{
    TdtpPolygonText::LoadFromXml(node);
    // The value is clamped to the byte range; loading records no undo change and does not rebuild
    // the outline here.
    FTransformMethod = std::uint8_t(std::clamp(ReadInteger(node, "TransformMethod", 0), 0, 255));
}

}  // namespace tessaly::document
