// QPainter calls as PDF content operators.
#include "print/PdfPaintEngine.h"

#include "print/PdfDocument.h"

#include <QGlyphRun>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QTextLayout>

#include <cmath>

namespace tessaly::print {

namespace {

// Capabilities declared to QPainter; QPainter emulates anything outside this set before it calls
// the draw methods.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PixmapTransform | QPaintEngine::PainterPaths |
    QPaintEngine::Antialiasing | QPaintEngine::AlphaBlend | QPaintEngine::ConstantOpacity |
    QPaintEngine::PaintOutsidePaintEvent;

// Each number is followed by a space, so an operator can be appended straight after, as in "10 20
// m".
void AppendPoint(std::string& out, QPointF point)
{
    AppendPdfNumber(out, point.x());
    out += ' ';
    AppendPdfNumber(out, point.y());
    out += ' ';
}

// QTransform's m11, m12, m21, m22, dx, dy are in the order of the a b c d e f operands that cm and
// Tm take.
void AppendMatrix(std::string& out, const QTransform& m)
{
    for (const double value : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
        AppendPdfNumber(out, value);
        out += ' ';
    }
}

} // namespace

PdfPaintEngine::PdfPaintEngine(PdfDocument& document) : QPaintEngine(kFeatures), document_(document)
{
}

// Every per-page setting is reset, so a new page starts from the defaults that the content stream
// assumes.
bool PdfPaintEngine::begin(QPaintDevice*)
{
    out_.clear();
    matrix_ = QTransform();
    pen_ = QPen();
    brush_ = QBrush();
    opacity_ = 1;
    smooth_ = false;
    clip_.reset();
    fillKnown_ = false;
    alpha_ = 255;
    // Device pixels, y downwards, onto the page's points.
    const double scale = 72.0 / document_.Dpi();
    // At 300 dpi the scale is 0.24: pixel (0, 0) lands at (0, page height), and pixel (300, 300)
    // lands one inch right of and one inch below it. The q after cm saves this page state, which
    // SetClip returns to with Q q and end closes with Q.
    AppendMatrix(out_, QTransform(scale, 0, 0, -scale, 0, document_.PageSizePt().height()));
    out_ += "cm\nq\n";
    return true;
}

bool PdfPaintEngine::end()
{
    // Also runs while an error unwinds the painter, where nothing may be thrown: a failure is
    // kept for the caller instead.
    try {
        // This closes the q from begin; each SetClip writes a balanced Q q pair, so the stream
        // stays balanced.
        out_ += "Q\n";
        document_.AddPage(std::move(out_));
        out_.clear();
        return true;
    } catch (const std::exception& error) {
        out_.clear();
        document_.SetFailure(error.what());
        return false;
    }
}

// Only the parts QPainter marks dirty are taken. The transform is read first, so a clip that
// arrives in the same update is mapped with the new matrix.
void PdfPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        matrix_ = state.transform();
    if (flags & DirtyPen)
        pen_ = state.pen();
    if (flags & DirtyBrush)
        brush_ = state.brush();
    if (flags & DirtyOpacity)
        opacity_ = state.opacity();
    if (flags & DirtyHints)
        smooth_ = state.renderHints().testFlag(QPainter::SmoothPixmapTransform);
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath area;
        if (flags & DirtyClipPath) {
            area = state.clipPath();
        } else {
            area.addRegion(state.clipRegion());
        }
        // Clips are kept in device pixels, so a later change of transform does not move them.
        area = matrix_.map(area);
        switch (state.clipOperation()) {
        case Qt::NoClip:
            SetClip(std::nullopt);
            break;
        case Qt::ReplaceClip:
            SetClip(area);
            break;
        case Qt::IntersectClip:
            // When there is no clip yet, intersecting takes the new area as it is.
            SetClip(clip_ ? clip_->intersected(area) : area);
            break;
        }
    } else if ((flags & DirtyClipEnabled) && !state.isClipEnabled()) {
        // Switching clipping off without a new path or region drops the current clip.
        SetClip(std::nullopt);
    }
}

// The clip lives in its own saved state: a new clip restores the page's state and sets it there.
void PdfPaintEngine::SetClip(std::optional<QPainterPath> clip)
{
    // Nothing needs restoring when there is no clip and none is wanted, so repeated NoClip updates
    // write no empty Q q pairs.
    if (!clip && !clip_)
        return;
    clip_ = std::move(clip);
    // Q also drops the colour and opacity set since the page state was saved, so both caches are
    // forgotten and written again on their next use.
    out_ += "Q\nq\n";
    fillKnown_ = false;
    alpha_ = 255;
    if (clip_) {
        // The clip is already in device pixels, so it is written with an identity matrix.
        AppendPath(*clip_, QTransform());
        out_ += clip_->fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
}

void PdfPaintEngine::FillColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    // Only the RGB part is compared. Alpha is tracked on its own below, because PDF sets it
    // through a graphics-state resource and not with the colour.
    const QRgb value = rgb.rgb() & 0xFFFFFF;
    if (!fillKnown_ || value != fill_) {
        for (const double part : {rgb.redF(), rgb.greenF(), rgb.blueF()}) {
            AppendPdfNumber(out_, part);
            out_ += ' ';
        }
        out_ += "rg\n";
        fill_ = value;
        fillKnown_ = true;
    }
    // The colour's alpha is scaled by the painter's opacity: alpha 128 at opacity 0.5 gives 64.
    // Since alpha_ starts at 255, fully opaque paint writes no resource.
    const int alpha = int(std::lround(rgb.alpha() * opacity_));
    if (alpha != alpha_) {
        out_ += document_.OpacityResource(alpha);
        out_ += " gs\n";
        alpha_ = alpha;
    }
}

// Each element's point is written before its operator. A curve element is followed by its two data
// elements, and these make the three points of one c, which is why i then skips them.
void PdfPaintEngine::AppendPath(const QPainterPath& path, const QTransform& matrix)
{
    const bool identity = matrix.isIdentity();
    const auto point = [&](const QPainterPath::Element& e) {
        AppendPoint(out_, identity ? QPointF(e.x, e.y) : matrix.map(QPointF(e.x, e.y)));
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        point(e);
        if (e.isMoveTo()) {
            out_ += "m\n";
        } else if (e.isLineTo()) {
            out_ += "l\n";
        } else if (i + 2 < path.elementCount()) {
            point(path.elementAt(i + 1));
            point(path.elementAt(i + 2));
            out_ += "c\n";
            i += 2;
        }
    }
}

void PdfPaintEngine::Fill(const QPainterPath& path, const QTransform& matrix, Qt::FillRule rule)
{
    // An empty path would leave a fill operator with no path before it.
    if (path.isEmpty())
        return;
    AppendPath(path, matrix);
    out_ += rule == Qt::OddEvenFill ? "f*\n" : "f\n";
}

// The pen's outline filled, as Qt strokes: a cosmetic pen's width is in device pixels.
void PdfPaintEngine::Stroke(const QPainterPath& path)
{
    QPainterPathStroker stroker(pen_);
    // A width of 0 is treated as cosmetic and stroked one device pixel wide.
    const bool cosmetic = pen_.isCosmetic() || pen_.widthF() == 0;
    if (pen_.widthF() == 0)
        stroker.setWidth(1);
    FillColour(pen_.color());
    // A cosmetic pen strokes the path after it is mapped, so its width stays in pixels. Otherwise
    // the outline is built in the painter's units and then mapped: a 2-unit pen under a 3× scale
    // is 6 pixels wide.
    if (cosmetic)
        Fill(stroker.createStroke(matrix_.map(path)), QTransform(), Qt::WindingFill);
    else
        Fill(stroker.createStroke(path), matrix_, Qt::WindingFill);
}

void PdfPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    if (rectCount <= 0)
        return;
    if (HasBrush()) {
        FillColour(brush_.color());
        // Translation and scaling keep rectangles axis-aligned, so re can take the corner, width
        // and height. Rotation or shear needs the four mapped corners as a closed path.
        if (matrix_.type() <= QTransform::TxScale) {
            for (int i = 0; i < rectCount; ++i) {
                const QRectF r = matrix_.mapRect(rects[i]);
                AppendPoint(out_, r.topLeft());
                AppendPoint(out_, QPointF(r.width(), r.height()));
                out_ += "re\n";
            }
        } else {
            for (int i = 0; i < rectCount; ++i) {
                const QPolygonF corners = matrix_.map(QPolygonF(rects[i]));
                for (int c = 0; c < 4; ++c) {
                    AppendPoint(out_, corners[c]);
                    out_ += c == 0 ? "m\n" : "l\n";
                }
                out_ += "h\n";
            }
        }
        // One nonzero fill covers every rectangle of the call.
        out_ += "f\n";
    }
    if (HasPen())
        for (int i = 0; i < rectCount; ++i) {
            QPainterPath outline;
            outline.addRect(rects[i]);
            Stroke(outline);
        }
}

void PdfPaintEngine::drawPath(const QPainterPath& path)
{
    if (HasBrush()) {
        FillColour(brush_.color());
        Fill(path, matrix_, path.fillRule());
    }
    if (HasPen())
        Stroke(path);
}

void PdfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < pointCount; ++i)
        path.lineTo(points[i]);
    // A polyline stays open and is only stroked. OddEvenMode fills with the odd-even rule, and the
    // convex and winding modes fill with the winding rule.
    if (mode != PolylineMode) {
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        if (HasBrush()) {
            FillColour(brush_.color());
            Fill(path, matrix_, path.fillRule());
        }
    }
    if (HasPen())
        Stroke(path);
}

void PdfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void PdfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags)
{
    if (image.isNull() || target.isEmpty())
        return;
    // The source is widened to whole pixels and cut to the image, which is copied only when just
    // part of it is used.
    const QRect part = source.toAlignedRect().intersected(image.rect());
    if (part.isEmpty())
        return;
    const std::string& name = document_.ImageResource(part == image.rect() ? image : image.copy(part), smooth_);
    // The image fills the unit square, its first row at the top.
    const QTransform place = QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom()) * matrix_;
    // q and Q confine this cm and opacity to the image, so the cached fill colour and alpha remain
    // true afterwards.
    out_ += "q\n";
    if (opacity_ < 1) {
        out_ += document_.OpacityResource(int(std::lround(255 * opacity_)));
        out_ += " gs\n";
    }
    AppendMatrix(out_, place);
    out_ += "cm\n";
    out_ += name;
    out_ += " Do\nQ\n";
}

// The text laid out again with the painter's font on this device, which gives the glyphs and the
// places QPainter draws them at, with the character each glyph stands for. Labels repeat their
// texts (a barcode's digits are drawn one by one), so layouts are kept for the next time.
// A text of Latin characters the font has, each one glyph, set one after the other by their advances:
// taken when the advances add up to the width QPainter laid the text out to (no kerning, no
// ligature changed it), which spares laying it out a second time.
bool PdfPaintEngine::LayOutSimply(const QFont& font, const QString& text, double width, Layout& layout)
{
    auto known = characters_.find(font);
    if (known == characters_.end()) {
        // Up to 64 fonts keep a raw font and glyph table; beyond that the whole table is dropped
        // and rebuilt as fonts come back.
        if (characters_.size() >= 64)
            characters_.clear();
        known = characters_.emplace(font, Characters{QRawFont::fromFont(font), {}}).first;
    }
    Characters& characters = known->second;
    if (!characters.font.isValid())
        return false;
    Run run;
    run.font = characters.font;
    double x = 0;
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300)   // beyond the Latin letters, digits and signs: shaped by the layout
            return false;
        auto glyph = characters.glyphs.find(c.unicode());
        if (glyph == characters.glyphs.end()) {
            if (!characters.font.supportsCharacter(c))
                return false;
            const QList<quint32> index = characters.font.glyphIndexesForString(QString(c));
            const QList<QPointF> advance = characters.font.advancesForGlyphIndexes(index);
            // A character that maps to several glyphs, or to glyph 0, cannot be placed this way.
            if (index.size() != 1 || advance.size() != 1 || index.front() == 0)
                return false;
            // A glyph stays cached even when a later character makes this text fail.
            glyph = characters.glyphs.emplace(c.unicode(), std::pair(index.front(), advance.front().x())).first;
        }
        run.glyphs.push_back({glyph->second.first, c.unicode(), QPointF(x, 0)});
        x += glyph->second.second;
    }
    // "12" with advances of 7.5 each sums to 15. A width of 15 accepts the simple layout, but
    // 14.8, say after kerning, sends the text to the full layout.
    if (std::abs(x - width) > 1e-6)
        return false;
    layout.push_back(std::move(run));
    return true;
}

const PdfPaintEngine::Layout& PdfPaintEngine::LayOut(const QFont& font, const QString& text, double width)
{
    // The key is font and text only; the width matters only when the layout is first built.
    const LayoutKey key{font, text};
    const auto known = layouts_.find(key);
    if (known != layouts_.end())
        return known->second;
    // The whole cache is cleared once it holds kLayoutsKept layouts, and a reference returned
    // earlier lasts until that happens.
    if (layouts_.size() >= kLayoutsKept)
        layouts_.clear();
    Layout laid;
    if (LayOutSimply(font, text, width, laid))
        return layouts_.emplace(key, std::move(laid)).first->second;
    QTextLayout layout(text, font, &document_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        // Positions are measured from the line's top, and subtracting the ascent puts them on the
        // baseline that drawTextItem's origin marks.
        const double ascent = line.ascent();
        for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
            Run run;
            run.font = glyphRun.rawFont();
            const QList<quint32> glyphs = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            // A glyph takes the first text character that the run's font maps to the same glyph; a
            // glyph that no single character maps to keeps 0.
            const QList<quint32> byCharacter = run.font.glyphIndexesForString(text);
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                char32_t character = 0;
                for (qsizetype c = 0; c < byCharacter.size() && c < text.size() && character == 0; ++c)
                    if (byCharacter[c] == glyphs[i])
                        character = text[c].unicode();
                run.glyphs.push_back({glyphs[i], character, positions[i] - QPointF(0, ascent)});
            }
            laid.push_back(std::move(run));
        }
    }
    // An invalid line still stores an empty layout, so the text is not laid out again and draws
    // only BT and ET.
    return layouts_.emplace(key, std::move(laid)).first->second;
}

void PdfPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item)
{
    const QString text = item.text();
    if (text.isEmpty())
        return;
    const Layout& layout = LayOut(item.font(), text, item.width());
    FillColour(pen_.color());
    out_ += "BT\n";
    for (const Run& run : layout) {
        const double size = run.font.pixelSize();
        if (!(size > 0))
            continue;
        const std::string* resource = nullptr;
        QPointF last;
        for (const Glyph& glyph : run.glyphs) {
            const PdfFonts::Code code = document_.Fonts().Use(run.font, item.font(), glyph.index, glyph.character);
            const QPointF at = origin + glyph.at;
            // The resource starts null, so the first glyph of each run, and any glyph whose font
            // resource changes, gets Tf and an absolute Tm.
            if (code.resource != resource) {
                out_ += *code.resource;
                out_ += ' ';
                AppendPdfNumber(out_, size);
                out_ += " Tf\n";
                resource = code.resource;
                // The y flip undoes the page's flip so glyphs stand upright, and the translation
                // puts the text origin on this glyph before the painter's matrix.
                AppendMatrix(out_, QTransform(1, 0, 0, -1, at.x(), at.y()) * matrix_);
                out_ += "Tm ";
            } else {
                // Each glyph moved on from the last by the layout's own step: in 64ths of a pixel,
                // which the file holds exactly, so glyphs land where QPainter puts them.
                AppendPoint(out_, QPointF(at.x() - last.x(), last.y() - at.y()));
                // Td moves from the last Tm or Td origin, not from where Tj left off, so the step
                // runs from glyph origin to glyph origin. Its y is negated because text space
                // points up.
                out_ += "Td ";
            }
            out_ += '<';
            out_ += code.hex;
            out_ += "> Tj\n";
            last = at;
        }
    }
    out_ += "ET\n";
}

} // namespace tessaly::print
