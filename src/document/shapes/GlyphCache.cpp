// Glyph extraction through QRawFont at an em of 1000 units, the per-font glyph cache and the
// document's font list with its use counts.
#include "document/shapes/GlyphCache.h"

#include "document/core/Shape.h"
#include "document/shapes/FontResolver.h"

#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaly::document {
namespace {

// Glyphs are taken at a pixel size of 1000, so every metric and outline coordinate is in font
// units of a 1000-unit em.
constexpr double kEm = 1000;
// The threshold is in 16.16 fixed point, so shifting by 16 gives 20 whole font units; it is
// compared with the Manhattan length of a half's two control-polygon legs.
constexpr std::int64_t kFlatness = std::int64_t(20) << 16;  // 20 font units per half-span

// Averages in 64 bits so that adding two large 32-bit coordinates cannot overflow before the
// halving.
TFixedPoint Mid(TFixedPoint a, TFixedPoint b)
{
    return {std::int32_t((std::int64_t(a.X) + b.X) / 2), std::int32_t((std::int64_t(a.Y) + b.Y) / 2)};
}

std::int64_t Manhattan(TFixedPoint a, TFixedPoint b)
{
    return std::llabs(std::int64_t(a.X) - b.X) + std::llabs(std::int64_t(a.Y) - b.Y);
}

// The quadratic (a, b, c) cut in halves until each half's control polygon is within the flatness.
void Flatten(TFixedContour& out, TFixedPoint a, TFixedPoint b, TFixedPoint c, int depth = 0)
{
    // A degenerate control point means the segment is already straight, and the depth cap bounds
    // recursion on extreme input; either way the control point and the end are emitted as they
    // are.
    if (a == b || b == c || depth > 24) {
        out.push_back(b);
        out.push_back(c);
        return;
    }
    // De Casteljau split at t = 1/2. For a = (0,0), b = (100,0), c = (100,100) units: m1 = (50,0),
    // m2 = (100,50), m = (75,25). The first half's legs measure 50 + 50 = 100 units, which is over
    // 20, so that half is split again.
    const TFixedPoint m1 = Mid(a, b), m2 = Mid(b, c), m = Mid(m1, m2);
    if (Manhattan(a, m1) + Manhattan(m1, m) > kFlatness)
        Flatten(out, a, m1, m, depth + 1);
    else {
        // A flat enough half contributes its control polygon, the midpoint control and its end,
        // rather than points on the curve; the start point is already the contour's last point.
        out.push_back(m1);
        out.push_back(m);
    }
    if (Manhattan(m, m2) + Manhattan(m2, c) > kFlatness)
        Flatten(out, m, m2, c, depth + 1);
    else {
        out.push_back(m2);
        out.push_back(c);
    }
}

// Converts both coordinates with ToFixed, giving the fixed-point units that kFlatness is measured
// in.
TFixedPoint ToFixedPoint(QPointF p) { return {ToFixed(p.x()), ToFixed(p.y())}; }

void CloseContour(TFixedContour* contour)
{
    // Null and empty contours are skipped, and a contour that already ends on its start gets no
    // second copy.
    if (contour && !contour->empty() && !(contour->front() == contour->back()))
        contour->push_back(contour->front());
}

double SignedArea(const TFixedContour& contour)
{
    // Shoelace sum without the halving, so it is twice the area. Only its sign and relative size
    // are used. The contours are closed, so the last pair covers the closing edge.
    double area = 0;
    for (size_t i = 0; i + 1 < contour.size(); ++i)
        area += double(contour[i].X) * contour[i + 1].Y - double(contour[i + 1].X) * contour[i].Y;
    return area;
}

// NaN and infinity become 0, and the clamp to ±1e9 keeps the rounded value inside the int32 range.
std::int32_t RoundUnits(double v) { return std::isfinite(v) ? std::int32_t(std::lround(std::clamp(v, -1e9, 1e9))) : 0; }

}  // namespace

TFixedPolygon FlattenGlyphPath(const QPainterPath& path)
{
    TFixedPolygon out;
    TFixedContour* contour = nullptr;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        // An element that arrives before any MoveTo still opens a contour at its own point, so the
        // code never writes through a null contour.
        if (e.type == QPainterPath::MoveToElement || !contour) {
            CloseContour(contour);
            out.emplace_back();
            contour = &out.back();
            contour->push_back(ToFixedPoint(p));
            current = p;
            if (e.type == QPainterPath::MoveToElement)
                continue;
        }
        if (e.type == QPainterPath::LineToElement) {
            const TFixedPoint f = ToFixedPoint(p);
            // A line to the point already at the end of the contour is dropped, so a contour never
            // holds two equal points in a row.
            if (!(f == contour->back()))
                contour->push_back(f);
            current = p;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            // Qt raises the font's quadratic segments to cubics (C1 = P0 + 2/3 (Q − P0)); the
            // quadratic control point comes back as Q = (3 C1 − P0) / 2.
            const QPointF end(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            const QPointF control = (3 * p - current) / 2;
            Flatten(*contour, contour->back(), ToFixedPoint(control), ToFixedPoint(end));
            current = end;
            i += 2;
        }
    }
    // Closes the last contour, which no later MoveTo would close. An empty path gives an empty
    // polygon.
    CloseContour(contour);
    return out;
}

// ---- TdtpFont ----

const QRawFont& TdtpFont::RawFont()
{
    // The platform font is made once and kept. A failure throws and leaves nothing cached, so each
    // later call tries again.
    if (!FRawFont) {
        QFont font(ResolvedFamily(FFontName));
        font.setPixelSize(int(kEm));
        font.setBold(FStyle & fsBold);
        font.setItalic(FStyle & fsItalic);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            throw std::runtime_error(QStringLiteral("Unable to create font with name \"%1\"").arg(FFontName).toStdString());
        // The size is set again on the raw font, so its metrics and paths are in 1000-unit em
        // space whatever pixel size the platform chose for the QFont.
        raw.setPixelSize(kEm);
        FRawFont = raw;
    }
    return *FRawFont;
}

void TdtpFont::EnsureMetrics()
{
    // Only returns early when both values are present. A font built by FromRecord has both from
    // the file, so a loaded document gets its metrics without creating a platform font.
    if (FAscent && FDescent)
        return;
    const QRawFont& raw = RawFont();
    FAscent = RoundUnits(raw.ascent());
    FDescent = RoundUnits(raw.descent());
}

std::int32_t TdtpFont::Ascent()
{
    EnsureMetrics();
    return *FAscent;
}

std::int32_t TdtpFont::Descent()
{
    EnsureMetrics();
    return *FDescent;
}

TdtpGlyph TdtpFont::Extract(char16_t code)
{
    TdtpGlyph glyph;
    glyph.Code = code;
    const QRawFont& raw = RawFont();
    const QList<quint32> indexes = raw.glyphIndexesForString(QString(QChar(code)));
    const quint32 index = indexes.isEmpty() ? 0 : indexes.front();
    QPointF advance;
    raw.advancesForGlyphIndexes(&index, &advance, 1);
    // Both advances take the same horizontal advance.
    glyph.Advance = glyph.Advance2 = RoundUnits(advance.x());
    const QRectF box = raw.boundingRect(index);
    glyph.OriginX = RoundUnits(box.left());
    // With y downward the box top is negative above the baseline. A top of −700 gives OriginY 700,
    // the height above the baseline.
    glyph.OriginY = RoundUnits(-box.top());
    glyph.BlackBoxWidth = RoundUnits(box.width());
    glyph.BlackBoxHeight = RoundUnits(box.height());
    // Glyph 0 stands for a character the font lacks: its box is not drawn.
    if (index != 0) {
        glyph.Outline = FlattenGlyphPath(raw.pathForGlyph(index));
        glyph.HasOutline = !glyph.Outline.empty();
    }
    return glyph;
}

const TdtpGlyph& TdtpFont::GetGlyph(char16_t code)
{
    // FGlyphs is kept sorted by code, so a binary search finds the glyph. The lower bound doubles
    // as the insert position that keeps the order.
    auto it = std::lower_bound(FGlyphs.begin(), FGlyphs.end(), code,
                               [](const TdtpGlyph& g, char16_t c) { return g.Code < c; });
    if (it != FGlyphs.end() && it->Code == code)
        return *it;
    TdtpGlyph glyph;
    try {
        glyph = Extract(code);
    } catch (const std::exception&) {
        // The empty glyph is cached as well, so a font that cannot be created is not tried again
        // for this code.
        glyph = TdtpGlyph{};  // no platform font: the glyph neither draws nor advances
        glyph.Code = code;
    }
    // The returned reference points into the vector and lasts only until another glyph is
    // inserted.
    return *FGlyphs.insert(it, std::move(glyph));
}

int TdtpFont::OuterOrientation()
{
    // Zero means not yet determined. The result is cached after the first call.
    if (FOrientation == 0) {
        // The largest contour of a capital letter is an outer one.
        for (char16_t code : {u'H', u'O', u'x', u'1'}) {
            const TdtpGlyph& glyph = GetGlyph(code);
            double best = 0;
            for (const TFixedContour& contour : glyph.Outline) {
                const double area = SignedArea(contour);
                if (std::abs(area) > std::abs(best))
                    best = area;
            }
            if (best != 0) {
                // The first of H, O, x and 1 with a nonzero largest contour decides the
                // orientation. If none has an outline, the value defaults to 1.
                FOrientation = best > 0 ? 1 : -1;
                break;
            }
        }
        if (FOrientation == 0)
            FOrientation = 1;
    }
    return FOrientation;
}

TFontRecord TdtpFont::ToRecord() const
{
    TFontRecord record;
    // Names are stored as Latin-1, so characters outside it do not survive a save.
    record.Name = FFontName.toLatin1().toStdString();  // 8-bit face names
    record.Style = std::uint8_t(FStyle & 0x0F);
    // Ascent and Descent load the platform font on demand, which is a non-const step. If that
    // throws, the record keeps its default metrics.
    auto* self = const_cast<TdtpFont*>(this);
    try {
        record.Ascent = self->Ascent();
        record.Descent = self->Descent();
    } catch (const std::exception&) {
    }
    record.UseCount = FUseCount;
    record.Glyphs.assign(FGlyphs.begin(), FGlyphs.end());
    return record;
}

std::shared_ptr<TdtpFont> TdtpFont::FromRecord(const TFontRecord& record)
{
    // Only the low four style bits are kept, matching ToRecord.
    auto font = std::make_shared<TdtpFont>(QString::fromLatin1(record.Name.data(), qsizetype(record.Name.size())),
                                           unsigned(record.Style & 0x0F));
    font->FAscent = record.Ascent;
    font->FDescent = record.Descent;
    font->FUseCount = record.UseCount;
    for (const TGlyphRecord& glyph : record.Glyphs) {
        TdtpGlyph copy;
        static_cast<TGlyphRecord&>(copy) = glyph;
        copy.HasOutline = !copy.Outline.empty();
        // Record glyphs are inserted at their sorted position, so GetGlyph's binary search holds
        // whatever order the file has.
        auto it = std::lower_bound(font->FGlyphs.begin(), font->FGlyphs.end(), copy.Code,
                                   [](const TdtpGlyph& g, char16_t c) { return g.Code < c; });
        if (it == font->FGlyphs.end() || it->Code != copy.Code)
            font->FGlyphs.insert(it, std::move(copy));  // a repeated code keeps its first glyph
    }
    return font;
}

// ---- TdtpFontManager ----

std::shared_ptr<TdtpFont> TdtpFontManager::AcquireFont(const QString& name, unsigned style,
                                                       const std::shared_ptr<TdtpFont>& oldFont)
{
    if (name.isEmpty())
        return nullptr;
    // The same name and style returns the shape's font with its count unchanged. Names are
    // compared case-sensitively.
    if (oldFont && oldFont->FontName() == name && oldFont->Style() == style)
        return oldFont;
    if (oldFont)
        oldFont->Release();
    // The purge runs after the old font is released. A font that drops to zero here is removed
    // before the lookup, so a font with count 0 is never handed out again; a new one is made
    // instead.
    std::erase_if(FFonts, [](const std::shared_ptr<TdtpFont>& font) { return font->UseCount() <= 0; });
    for (const auto& font : FFonts)
        if (font->FontName() == name && font->Style() == style) {
            // Two shapes on "Arial" style 0 give that font a count of 2. If one switches to bold,
            // the regular font falls to 1 and a bold font starts at 1.
            font->SetUseCount(font->UseCount() + 1);
            return font;
        }
    auto font = std::make_shared<TdtpFont>(name, style);
    font->SetUseCount(1);
    FFonts.push_back(font);
    return font;
}

QByteArray TdtpFontManager::SaveToBytes() const
{
    std::vector<TFontRecord> records;
    records.reserve(FFonts.size());
    // Every listed font is written, including any whose count fell to zero since the last
    // AcquireFont purge.
    for (const auto& font : FFonts)
        records.push_back(font->ToRecord());
    const std::string bytes = WriteFontFile(records);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void TdtpFontManager::LoadFromBytes(const QByteArray& bytes)
{
    const std::vector<TFontRecord> records = ReadFontFile(bytes.toStdString());
    // Loaded fonts are appended to the current list with their stored use counts; the list is not
    // cleared first.
    for (const TFontRecord& record : records)
        FFonts.push_back(TdtpFont::FromRecord(record));
}

TdtpFontManager* DocumentFontManager(TdtpDocument* document)
{
    // Returns null when the document's cache is not a TdtpFontManager.
    return document ? dynamic_cast<TdtpFontManager*>(document->FontCache()) : nullptr;
}

void RegisterFontManager()
{
    // Only documents that create their cache after this call get the manager.
    TdtpDocument::SetFontCacheFactory([]() -> std::unique_ptr<TdtpFontCache> { return std::make_unique<TdtpFontManager>(); });
}

}  // namespace tessaly::document
