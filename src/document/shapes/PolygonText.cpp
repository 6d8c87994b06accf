// TdtpPolygonText and TdtpPolygonMemo: spans measured and drawn from glyph outlines.
#include "document/shapes/PolygonText.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/shapes/FontResolver.h"

#include <QPainter>

#include <cmath>

namespace tessaly::document {

// Both classes are also registered by RegisterPolygonTextClasses below, for programs in which this
// static registration is not linked in.
TESSALY_REGISTER_SHAPE_CLASS(TdtpPolygonText)
TESSALY_REGISTER_SHAPE_CLASS(TdtpPolygonMemo)

namespace {

// The documents get their glyph cache as soon as this library is linked in.
const bool kFontManagerInstalled = [] {
    // Runs once during static initialisation. The flag only gives the lambda a place to run;
    // RegisterPolygonTextClasses calls RegisterFontManager again explicitly.
    RegisterFontManager();
    return true;
}();

}  // namespace

// Each contour becomes one closed subpath, converted from 16.16 fixed units. Contours with fewer
// than two points, and those flagged in `skip`, are left out. A `skip` shorter than the polygon
// leaves the remaining contours drawn. With the winding rule, contours wound opposite to their
// enclosing contour cut holes, and overlapping contours wound the same way stay filled.
QPainterPath FixedPolygonPath(const TFixedPolygon& polygon, const std::vector<bool>* skip)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const TFixedContour& contour = polygon[i];
        if (contour.size() < 2 || (skip && i < skip->size() && (*skip)[i]))
            continue;
        path.moveTo(FromFixed(contour[0].X), FromFixed(contour[0].Y));
        for (size_t k = 1; k < contour.size(); ++k)
            path.lineTo(FromFixed(contour[k].X), FromFixed(contour[k].Y));
        path.closeSubpath();
    }
    return path;
}

TdtpPolygonText::TdtpPolygonText() = default;

// Release hands the font back to the cache it was acquired from, pairing with AcquireFont.
TdtpPolygonText::~TdtpPolygonText()
{
    if (FFont)
        FFont->Release();
}

// Without a font manager FFont keeps what it held, which may be null; measuring and painting then
// return empty results. The currently held font is passed along with the name and style.
void TdtpPolygonText::AcquireFont()
{
    TdtpFontManager* manager = DocumentFontManager(Document());
    if (!manager)
        return;
    FFont = manager->AcquireFont(GetFontName(), GetFontStyle(), FFont);
}

void TdtpPolygonText::SetupRenderer(TdtpFontRenderer& renderer) const
{
    renderer.Font = FFont;
    renderer.FontHeight = GetFontHeight();
    renderer.ExactBounds = true;
    renderer.CharacterSpacing = CharacterSpacing();
    renderer.WordSpacing = WordSpacing();
    renderer.UseKerning = UseKerning();
}

// When the document is the same, only the base call runs and the font is kept. Otherwise the old
// cache's font is dropped first. During loading only the font is fetched, because AfterLoad
// relayouts later. Outside loading, TextChanged fetches the font before the base's text handling
// runs.
void TdtpPolygonText::SetDocument(TdtpDocument* document)
{
    if (document == Document())
        return TdtpTextBaseShape::SetDocument(document);
    if (FFont) {
        FFont->Release();  // the font belongs to the old document's cache
        FFont.reset();
    }
    TdtpTextBaseShape::SetDocument(document);
    if (document && !DocumentIsLoading())
        TextChanged();
    else if (document)
        AcquireFont();
}

void TdtpPolygonText::AfterLoad()
{
    AcquireFont();
    Relayout();
}

void TdtpPolygonText::TextChanged()
{
    AcquireFont();
    TdtpTextBaseShape::TextChanged();
}

// Ascent plus descent is taken in font units of an em of 1000. Example: ascent 800, descent 200,
// font height 10 mm and LineHeight 1.2 give 1000 * 10 / 1000 * 1.2 = 12 mm.
float TdtpPolygonText::LineHeightMm() const
{
    if (!FFont)
        return 0;
    return float((FFont->Ascent() + FFont->Descent()) * double(GetFontHeight()) / 1000 * LineHeight());
}

// charPos is 1-based, and a negative count measures the empty string. The width is at least that
// of "Www", so empty or narrow text still has a usable width. The height is the renderer's text
// height whatever the text is.
QSizeF TdtpPolygonText::MeasureText(int charPos, int charCount) const
{
    if (!FFont)
        return {0, 0};
    TdtpFontRenderer renderer;
    SetupRenderer(renderer);
    const QSizeF text = renderer.MeasureText(Text().mid(charPos - 1, std::max(0, charCount)));
    const QSizeF minimum = renderer.MeasureText(QStringLiteral("Www"));
    return {std::max(text.width(), minimum.width()), renderer.TextHeight()};
}

// Returns exactly CharCount + 1 edges, each shifted by span.X. Missing edges are padded with the
// last edge, or with span.X when the renderer gives none; extra edges are cut off. The dpm
// argument is unused because outlines are measured in millimetres.
std::vector<float> TdtpPolygonText::MeasureSpanChars(const TdtpTextSpan& span, float) const
{
    TdtpFontRenderer renderer;
    SetupRenderer(renderer);
    std::vector<float> edges;
    for (double x : renderer.CharPositions(span.Text()))
        edges.push_back(float(span.X + x));
    edges.resize(size_t(std::max(0, span.CharCount)) + 1, edges.empty() ? span.X : edges.back());
    return edges;
}

// All spans are rendered into one polygon, each with its baseline at span.Y plus the ascent. When
// glyph output is requested, each placement that has contours gets a transform that scales by the
// renderer scale and then moves to the pen position. Its contours are flagged so that FillOutline
// skips them. Placements without contours, such as spaces, yield no glyph. Contours not covered by
// a placement stay unflagged and are filled as paths.
void TdtpPolygonText::BuildLocalOutline(TFixedPolygon& polygon, std::vector<TGlyphDraw>* glyphs,
                                        std::vector<bool>* drawnAsGlyph) const
{
    if (!FFont)
        return;
    TdtpFontRenderer renderer;
    SetupRenderer(renderer);
    TdtpGlyphPlacementList placements;
    renderer.Placements = &placements;
    for (int s = 0; s < SpanCount(); ++s) {
        const TdtpTextSpan& span = Spans(s);
        renderer.RenderText(span.Text(), polygon, 1, span.Y + renderer.Ascent(), span.X);
    }
    if (!glyphs || !drawnAsGlyph)
        return;
    // The flags are sized only after every span has been rendered, so that contour indices from
    // any span are in range.
    drawnAsGlyph->assign(polygon.size(), false);
    const double k = renderer.Scale();
    for (const TdtpGlyphPlacement& p : placements) {
        if (p.GlyphContours == 0)
            continue;
        QTransform t;
        t.translate(FromFixed(p.PenX), FromFixed(p.PenY));
        t.scale(k, k);
        glyphs->push_back({p.Code, t});
        for (int c = 0; c < p.GlyphContours; ++c)
            (*drawnAsGlyph)[size_t(p.FirstContour + c)] = true;
    }
}

void TdtpPolygonText::FillOutline(QPainter& painter, const TFixedPolygon& polygon, const std::vector<bool>* skip) const
{
    // The path is mapped from local millimetres to render-transform pixels. An empty path returns
    // before any render hint is changed.
    const QPainterPath path = RenderTransform().ToQTransform().map(FixedPolygonPath(polygon, skip));
    if (path.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, QColor::fromRgb(ColorToRgb(GetFontColor())));
}

void TdtpPolygonText::PaintBitmap(QImage& bitmap, const TDeviceContext&)
{
    TFixedPolygon polygon;
    // The bitmap path draws every contour as a filled path and never outputs glyphs.
    BuildLocalOutline(polygon, nullptr, nullptr);
    QPainter painter(&bitmap);
    FillOutline(painter, polygon, nullptr);
}

void TdtpPolygonText::PaintVector(QPainter& canvas, const TDeviceContext&)
{
    // Characters placed rigidly are printed as glyphs of the embedded font, so that the text can
    // be found and copied in the output; bars and bent characters are filled as paths.
    TFixedPolygon polygon;
    std::vector<TGlyphDraw> glyphs;
    std::vector<bool> drawnAsGlyph;
    BuildLocalOutline(polygon, &glyphs, &drawnAsGlyph);
    // save and restore undo the font, pen, transform and render hint set below.
    canvas.save();
    FillOutline(canvas, polygon, &drawnAsGlyph);
    if (!glyphs.empty() && FFont) {
        // Drawn as text of one character each (not as glyph runs), so that the output knows the
        // character behind every glyph. The font is the cache's, at its em of 1000 pixels.
        QFont font(ResolvedFamily(FFont->FontName()));
        // The pixel size of 1000 matches GlyphToLocal's em of 1000, so one font unit enters the
        // transform as one unit.
        font.setPixelSize(1000);
        font.setBold(FFont->Style() & fsBold);
        font.setItalic(FFont->Style() & fsItalic);
        font.setKerning(false);
        // Without hinting the glyph shapes are not fitted to a pixel grid, so they keep the
        // cache's unhinted outlines.
        font.setHintingPreference(QFont::PreferNoHinting);
        canvas.setFont(font);
        canvas.setPen(QColor::fromRgb(ColorToRgb(GetFontColor())));
        // The composition maps glyph units to local mm, then to render pixels, then through the
        // canvas's original transform. QTransform products apply their left factor first.
        const QTransform base = canvas.transform();
        const QTransform toPixels = RenderTransform().ToQTransform();
        for (const TGlyphDraw& glyph : glyphs) {
            canvas.setTransform(glyph.GlyphToLocal * toPixels * base);
            canvas.drawText(QPointF(0, 0), QString(QChar(glyph.Code)));
        }
    }
    canvas.restore();
}

TdtpPolygonMemo::TdtpPolygonMemo()
{
    // The memo breaks lines and does not scale its font with the shape's height.
    SetMultiLine(true);
    SetScaleFontWithHeight(false);
}

void RegisterPolygonTextClasses()
{
    RegisterFontManager();
    RegisterShapeClass(QStringLiteral("TdtpPolygonText"), &MakeShape<TdtpPolygonText>);
    RegisterShapeClass(QStringLiteral("TdtpPolygonMemo"), &MakeShape<TdtpPolygonMemo>);
}

}  // namespace tessaly::document
