// Measuring and outline layout of a text from its font's cached glyphs.
#include "document/shapes/FontRenderer.h"

#include "document/core/Shape.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tessaly::document {
namespace {

// Pieces an edge is cut into at most, so that a huge scale cannot exhaust memory.
constexpr double kMaxPiecesPerEdge = 256;

// The outer-contour order of a rectangle (x0, y0)–(x1, y1) for the font's orientation.
void AddBar(TFixedPolygon& polygon, double x0, double y0, double x1, double y1, int orientation,
            const std::function<TFixedPoint(double, double)>& map)
{
    // map turns font units into fixed output points, so the bar's corners follow the same pen and
    // scale as the glyph.
    TFixedContour bar{map(x0, y0), map(x1, y0), map(x1, y1), map(x0, y1)};
    // A negative orientation reverses the corners, so the bar winds the same way as the font's
    // outer contours.
    if (orientation < 0)
        std::reverse(bar.begin(), bar.end());
    // The first point is repeated so the bar is a closed contour, as Subdivide expects.
    bar.push_back(bar.front());
    polygon.push_back(std::move(bar));
}

// Inserts points along every edge so that no piece is longer than `d` (fixed units).
TFixedContour Subdivide(const TFixedContour& contour, double d)
{
    TFixedContour out;
    if (contour.empty())
        return out;
    out.reserve(contour.size());
    const size_t count = contour.size();
    // A closed contour already repeats its first point, so it has one edge fewer than points.
    const bool closed = contour.front() == contour.back();
    const size_t edges = closed ? count - 1 : count;
    for (size_t i = 0; i < edges; ++i) {
        // For an open contour, the modulo makes the last edge run back to the first point.
        const TFixedPoint a = contour[i], b = contour[(i + 1) % count];
        out.push_back(a);
        const double length = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
        // For example, an edge of 10 units with d = 3 gives round(3.33) = 3 pieces, inserting
        // points at t = 1/3 and 2/3; the count is clamped to 1..256.
        const double pieces = std::clamp(std::round(length / d), 1.0, kMaxPiecesPerEdge);
        for (int k = 1; k < int(pieces); ++k) {
            const double t = k / pieces;
            out.push_back({RoundFixed(a.X + (double(b.X) - a.X) * t), RoundFixed(a.Y + (double(b.Y) - a.Y) * t)});
        }
    }
    // Both cases end on the first point, so the output is always closed.
    out.push_back(closed ? contour.back() : contour.front());
    return out;
}

}  // namespace

double TdtpFontRenderer::Ascent() const { return Font ? Font->Ascent() * Scale() : 0; }

double TdtpFontRenderer::TextHeight() const { return Font ? (Font->Ascent() + Font->Descent()) * Scale() : 0; }

QSizeF TdtpFontRenderer::MeasureText(const QString& text) const
{
    if (!Font || text.isEmpty())
        return {0, TextHeight()};
    double width = 0;
    for (int i = 0; i < text.size(); ++i) {
        const TdtpGlyph& glyph = Font->GetGlyph(text[i].unicode());
        // With ExactBounds, a first glyph overhanging left of its pen adds that overhang. The last
        // glyph counts its ink extent (OriginX + BlackBoxWidth) instead of its advance.
        if (ExactBounds && i == 0 && glyph.OriginX < 0)
            width -= glyph.OriginX;
        if (ExactBounds && i == text.size() - 1)
            width += double(glyph.OriginX) + glyph.BlackBoxWidth;
        else
            width += glyph.Advance;
    }
    // Spacing only falls between characters: three characters at 0.1 add 2 × 100 = 200 font units.
    if (CharacterSpacing != 0 && text.size() > 1)
        width += (text.size() - 1) * CharacterSpacing * 1000;
    return {width * Scale(), TextHeight()};
}

std::vector<double> TdtpFontRenderer::CharPositions(const QString& text) const
{
    std::vector<double> positions;
    positions.reserve(size_t(text.size()) + 1);
    double x = 0;
    // Without a font the loop does not run, and the resize below fills every position with 0.
    for (int i = 0; i < text.size() && Font; ++i) {
        const TdtpGlyph& glyph = Font->GetGlyph(text[i].unicode());
        if (ExactBounds && i == 0 && glyph.OriginX < 0)
            x -= glyph.OriginX * Scale();
        positions.push_back(x);
        // Unlike MeasureText, spacing is added after every character, the last included, so the
        // end position includes it.
        x += (glyph.Advance + CharacterSpacing * 1000) * Scale();
    }
    positions.resize(size_t(text.size()), x);
    positions.push_back(x);
    return positions;
}

void TdtpFontRenderer::RenderText(const QString& text, TFixedPolygon& polygon, double scale, double originY,
                                  double originX) const
{
    if (!Font || text.isEmpty())
        return;
    // s converts font units straight to output units; FontHeight is already folded in through
    // Scale.
    const double s = scale * Scale();  // output units per font unit
    double penX = ToFixed(originX);
    const double penY = ToFixed(originY);
    // The segment limit in fixed output units: at scale 10 and a MaxSegmentLength of 0.5 mm, d = 5
    // × 65536 = 327680.
    const double d = std::round(scale * MaxSegmentLength * 65536);
    const std::int32_t ascent = Font->Ascent(), descent = Font->Descent();
    const unsigned style = Font->Style();
    for (int i = 0; i < text.size(); ++i) {
        const TdtpGlyph& glyph = Font->GetGlyph(text[i].unicode());
        if (ExactBounds && i == 0 && glyph.OriginX < 0)
            penX -= glyph.OriginX * s * 65536;
        const size_t first = polygon.size();
        const auto map = [&](double x, double y) {  // font units to output fixed units
            return TFixedPoint{RoundFixed(x * 65536 * s + penX), RoundFixed(y * 65536 * s + penY)};
        };
        for (const TFixedContour& contour : glyph.Outline) {
            TFixedContour mapped;
            mapped.reserve(contour.size());
            for (const TFixedPoint& p : contour)
                mapped.push_back({RoundFixed(p.X * s + penX), RoundFixed(p.Y * s + penY)});
            polygon.push_back(d > 0 ? Subdivide(mapped, d) : std::move(mapped));
        }
        const size_t glyphContours = polygon.size() - first;
        // The bars span the advance plus spacing, so the bars of neighbouring characters meet.
        const double barWidth = glyph.Advance + CharacterSpacing * 1000;
        if (style & fsUnderline)
            AddBar(polygon, 0, descent - 105, barWidth, descent - 30, Font->OuterOrientation(), map);
        if (style & fsStrikeOut)
            AddBar(polygon, 0, -(ascent / 2) + 200, barWidth, -(ascent / 2) + 255, Font->OuterOrientation(), map);
        // Only the bars are subdivided here, since the glyph contours were already subdivided as
        // they were appended.
        for (size_t bar = first + glyphContours; d > 0 && bar < polygon.size(); ++bar)
            polygon[bar] = Subdivide(polygon[bar], d);
        if (Placements) {
            TdtpGlyphPlacement placement;
            placement.Left = RoundFixed(penX);
            // Right measures the ink width from the pen, not the advance.
            placement.Right = RoundFixed(penX + glyph.BlackBoxWidth * s * 65536);
            placement.FirstContour = int(first);
            // The count includes the bars, while GlyphContours stops before them.
            placement.ContourCount = int(polygon.size() - first);
            placement.GlyphContours = int(glyphContours);
            placement.Code = glyph.Code;
            placement.PenX = RoundFixed(penX);
            placement.PenY = RoundFixed(penY);
            Placements->push_back(placement);
        }
        // Moves the pen by the same advance plus spacing that the bars covered.
        penX += barWidth * s * 65536;
    }
}

}  // namespace tessaly::document
