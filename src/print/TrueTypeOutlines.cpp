// Glyph outlines written as a TrueType font program: cubic curves become quadratic ones, split in
// halves until they stay within half a font unit of the curve.
#include "print/TrueTypeOutlines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tessaly::print {

namespace {

// A contour point in rounded font units; onCurve false marks the control point of a quadratic.
struct Point {
    int x, y;
    bool onCurve;
};
using Contour = std::vector<Point>;

// Big-endian, low 16 bits only: -1 is written as FF FF, and the reader takes it back as a signed
// value.
void Put16(std::string& out, int value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, int(value >> 16));
    Put16(out, int(value & 0xFFFF));
}

Point Rounded(QPointF p, bool onCurve)
{
    return {int(std::lround(p.x())), int(std::lround(p.y())), onCurve};
}

// The cubic is approximated by one quadratic whose control point is (3(c1+c2)−(p0+p3))/4, with
// error estimated as √3/36·|p3−3c2+3c1−p0|. For example, a bend length of 18 gives about 0.87,
// which is over 0.5, so the curve is split. The depth cap allows at most 32 quadratics per cubic.
// Only the control point and the end point are pushed, because the start point is already in the
// contour.
void AddCubic(Contour& contour, QPointF p0, QPointF c1, QPointF c2, QPointF p3, int depth)
{
    const QPointF bend = p3 - 3 * c2 + 3 * c1 - p0;
    const double error = std::hypot(bend.x(), bend.y()) * std::sqrt(3.0) / 36;
    if (error <= 0.5 || depth >= 5) {
        contour.push_back(Rounded((3 * (c1 + c2) - (p0 + p3)) / 4, false));
        contour.push_back(Rounded(p3, true));
        return;
    }
    // Splits the cubic in halves at t = 0.5.
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF ab = (a + b) / 2, bc = (b + c) / 2, middle = (ab + bc) / 2;
    AddCubic(contour, p0, a, ab, middle, depth + 1);
    AddCubic(contour, middle, bc, c, p3, depth + 1);
}

// The outline's contours, y upwards.
std::vector<Contour> Contours(const QPainterPath& path)
{
    std::vector<Contour> contours;
    QPointF last;
    // QPainterPath's y runs downwards and TrueType's upwards, so every y is negated.
    const auto up = [](const QPainterPath::Element& e) { return QPointF(e.x, -e.y); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            contours.emplace_back();
            contours.back().push_back(Rounded(up(e), true));
            last = up(e);
        } else if (contours.empty()) {
            continue;
        } else if (e.isLineTo()) {
            contours.back().push_back(Rounded(up(e), true));
            last = up(e);
        } else if (i + 2 < path.elementCount()) {
            const QPointF p3 = up(path.elementAt(i + 2));
            AddCubic(contours.back(), last, up(e), up(path.elementAt(i + 1)), p3, 0);
            last = p3;
            i += 2;
        }
    }
    for (Contour& contour : contours) {
        // Contours close by themselves: a last point on the first is dropped.
        while (contour.size() > 1 && contour.back().onCurve && contour.back().x == contour.front().x &&
               contour.back().y == contour.front().y)
            contour.pop_back();
    }
    // Contours left with fewer than two points are removed.
    std::erase_if(contours, [](const Contour& contour) { return contour.size() < 2; });
    return contours;
}

// One glyph's encoded glyf bytes, with its bounds and its point and contour counts for the font's
// summary tables.
struct Glyph {
    std::string data;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0, points = 0, contours = 0;
};

// A coordinate's change from the point before: none, one byte with its sign in the flag, or two.
void PutCoordinate(std::string& bytes, int delta, int shortFlag, int sameFlag, int& flag)
{
    // A zero delta sets only sameFlag and writes no byte. A short delta sets shortFlag, and
    // sameFlag then means positive: −5 writes byte 5 with sameFlag clear. A delta of 300 writes
    // two bytes and sets neither flag.
    if (delta == 0) {
        flag |= sameFlag;
    } else if (delta > -256 && delta < 256) {
        flag |= shortFlag | (delta > 0 ? sameFlag : 0);
        bytes += char(std::abs(delta));
    } else {
        Put16(bytes, delta);
    }
}

Glyph EncodeGlyph(const QPainterPath& path)
{
    Glyph glyph;
    const std::vector<Contour> contours = Contours(path);
    // An empty glyph has no data, so its two loca offsets are equal.
    if (contours.empty())
        return glyph;
    glyph.xMin = glyph.yMin = INT_MAX;
    glyph.xMax = glyph.yMax = INT_MIN;
    std::string ends, flags, xs, ys;
    // Deltas run on across contour boundaries, starting from (0, 0).
    int x = 0, y = 0;
    for (const Contour& contour : contours) {
        for (const Point& p : contour) {
            glyph.xMin = std::min(glyph.xMin, p.x);
            glyph.yMin = std::min(glyph.yMin, p.y);
            glyph.xMax = std::max(glyph.xMax, p.x);
            glyph.yMax = std::max(glyph.yMax, p.y);
            int flag = p.onCurve ? 0x01 : 0;
            PutCoordinate(xs, p.x - x, 0x02, 0x10, flag);
            PutCoordinate(ys, p.y - y, 0x04, 0x20, flag);
            flags += char(flag);
            x = p.x;
            y = p.y;
            ++glyph.points;
        }
        // Each end index is cumulative over the whole glyph: contours of 4 and 3 points give 3 and
        // 6.
        Put16(ends, glyph.points - 1);
    }
    glyph.contours = int(contours.size());
    Put16(glyph.data, glyph.contours);
    Put16(glyph.data, glyph.xMin);
    Put16(glyph.data, glyph.yMin);
    Put16(glyph.data, glyph.xMax);
    Put16(glyph.data, glyph.yMax);
    glyph.data += ends;
    Put16(glyph.data, 0);   // no instructions: the outlines are not hinted
    glyph.data += flags + xs + ys;
    // Padded to a multiple of 4 bytes, so every offset in loca stays aligned.
    glyph.data.resize((glyph.data.size() + 3) & ~std::size_t(3), '\0');
    return glyph;
}

std::string Directory(std::vector<std::pair<std::uint32_t, std::string>> tables)
{
    // Pairs sort by tag first, which gives the ascending tag order the table directory needs.
    std::sort(tables.begin(), tables.end());
    std::string out;
    const std::uint32_t count = std::uint32_t(tables.size());
    // With 7 tables, power is 4 and log is 2, so searchRange is 64, entrySelector is 2 and
    // rangeShift is 112−64 = 48.
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    Put32(out, 0x00010000);
    Put16(out, int(count));
    Put16(out, int(power * 16));
    Put16(out, int(log));
    Put16(out, int(count * 16 - power * 16));
    // The first table starts after the 12-byte header and one 16-byte record per table.
    std::uint32_t offset = 12 + 16 * count;
    for (auto& [tag, data] : tables) {
        const std::size_t length = data.size();
        // The data is padded for the checksum and the layout, but the record keeps the unpadded
        // length.
        data.resize((length + 3) & ~std::size_t(3), '\0');
        std::uint32_t sum = 0;
        // The checksum is the sum of big-endian 32-bit words, wrapping modulo 2³².
        for (std::size_t i = 0; i < data.size(); i += 4)
            sum += std::uint32_t(std::uint8_t(data[i])) << 24 | std::uint32_t(std::uint8_t(data[i + 1])) << 16 |
                   std::uint32_t(std::uint8_t(data[i + 2])) << 8 | std::uint8_t(data[i + 3]);
        Put32(out, tag);
        Put32(out, sum);
        Put32(out, offset);
        Put32(out, std::uint32_t(length));
        offset += std::uint32_t(data.size());
    }
    for (const auto& table : tables)
        out += table.second;
    return out;
}

// The four characters are packed big-endian, so sorting by this value sorts by name.
constexpr std::uint32_t Tag(const char (&name)[5])
{
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

} // namespace

std::string TrueTypeFromOutlines(const std::vector<GlyphOutline>& outlines, double ascent, double descent)
{
    std::string glyf, loca, hmtx;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0, maxPoints = 0, maxContours = 0, maxAdvance = 0;
    bool any = false;
    for (const GlyphOutline& outline : outlines) {
        const Glyph glyph = EncodeGlyph(outline.path);
        // Long loca offsets, one per glyph, and then a final end offset.
        Put32(loca, std::uint32_t(glyf.size()));
        glyf += glyph.data;
        // Clamped to the unsigned 16-bit range that hmtx holds.
        const int advance = std::clamp(int(std::lround(outline.advance)), 0, 0xFFFF);
        Put16(hmtx, advance);
        // The left side bearing is the glyph's xMin; an empty glyph gets 0.
        Put16(hmtx, glyph.xMin);
        maxAdvance = std::max(maxAdvance, advance);
        // Empty glyphs add to the advance maximum only, not to the points, contours or font
        // bounds.
        if (glyph.points == 0)
            continue;
        maxPoints = std::max(maxPoints, glyph.points);
        maxContours = std::max(maxContours, glyph.contours);
        xMin = any ? std::min(xMin, glyph.xMin) : glyph.xMin;
        yMin = any ? std::min(yMin, glyph.yMin) : glyph.yMin;
        xMax = any ? std::max(xMax, glyph.xMax) : glyph.xMax;
        yMax = any ? std::max(yMax, glyph.yMax) : glyph.yMax;
        any = true;
    }
    Put32(loca, std::uint32_t(glyf.size()));
    const int count = int(outlines.size());

    std::string head;
    Put32(head, 0x00010000);   // version
    Put32(head, 0x00010000);   // font revision
    Put32(head, 0);            // checksum adjustment, not kept
    Put32(head, 0x5F0F3CF5);
    Put16(head, 0x0009);       // baseline at y = 0, whole pixels per em
    Put16(head, int(kTrueTypeEm));
    head.append(16, '\0');     // created, modified
    for (const int value : {xMin, yMin, xMax, yMax})
        Put16(head, value);
    // The long-offsets value 1 must match the 32-bit loca entries written above.
    for (const int value : {0, 8, 2, 1, 0})   // style, smallest size, direction, long offsets, glyph format
        Put16(head, value);

    std::string hhea;
    Put32(hhea, 0x00010000);
    // The numberOfHMetrics, `count`, gives every glyph its own advance/bearing pair, as hmtx is
    // written.
    for (const int value : {int(std::lround(ascent)), -int(std::lround(descent)), 0, maxAdvance, xMin, 0, xMax, 1, 0,
                            0, 0, 0, 0, 0, 0, count})
        Put16(hhea, value);

    std::string maxp;
    Put32(maxp, 0x00010000);
    for (const int value : {count, maxPoints, maxContours, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})
        Put16(maxp, value);

    std::string post;
    Put32(post, 0x00030000);   // no glyph names
    post.append(28, '\0');

    // Directory sorts the tables itself, so the order listed here does not matter.
    return Directory({{Tag("glyf"), std::move(glyf)},
                      {Tag("head"), std::move(head)},
                      {Tag("hhea"), std::move(hhea)},
                      {Tag("hmtx"), std::move(hmtx)},
                      {Tag("loca"), std::move(loca)},
                      {Tag("maxp"), std::move(maxp)},
                      {Tag("post"), std::move(post)}});
}

} // namespace tessaly::print
