// "Fonts.dat": magic "FNT", version 256, then the fonts; all integers little-endian.
#include "document/shapes/FontFile.h"

#include <cstring>

namespace tessaly::document {
namespace {

// ReadFontFile rejects any file whose version field differs from this value.
constexpr std::uint16_t kVersion = 256;

// Builds the file in a string, splitting every integer into bytes low first, so the output does
// not depend on the host's byte order: U16(256) appends 0x00 and then 0x01.
class Writer {
public:
    void Bytes(const void* data, size_t size) { FOut.append(static_cast<const char*>(data), size); }
    void U8(std::uint8_t v) { FOut.push_back(char(v)); }
    void U16(std::uint16_t v)
    {
        U8(std::uint8_t(v & 0xFF));
        U8(std::uint8_t(v >> 8));
    }
    void I32(std::int32_t value)
    {
        // Converting to unsigned keeps the two's-complement bits, so negative values shift without
        // sign extension; -1 becomes four 0xFF bytes.
        const auto v = std::uint32_t(value);
        for (int shift = 0; shift < 32; shift += 8)
            U8(std::uint8_t((v >> shift) & 0xFF));
    }
    // Moves the buffer out, so call it once, after the last write.
    std::string Take() { return std::move(FOut); }

private:
    std::string FOut;
};

// Reads from the bytes and fails, naming what it was reading, as soon as a value runs past the end.
class Reader {
public:
    explicit Reader(const std::string& bytes) : FBytes(bytes) {}
    // Cannot underflow, because FPos only advances after Need has checked that the bytes are
    // there.
    size_t Left() const { return FBytes.size() - FPos; }
    void Need(size_t count, const char* what) const
    {
        if (count > Left())
            throw FontFileError(std::string("Font file is truncated (") + what + ")");
    }
    std::uint8_t U8(const char* what)
    {
        Need(1, what);
        // The cast through uint8_t stops a byte with its high bit set from sign-extending.
        return std::uint8_t(FBytes[FPos++]);
    }
    std::uint16_t U16(const char* what)
    {
        Need(2, what);
        const std::uint16_t v = std::uint16_t(std::uint8_t(FBytes[FPos]) | (std::uint8_t(FBytes[FPos + 1]) << 8));
        FPos += 2;
        return v;
    }
    std::int32_t I32(const char* what)
    {
        Need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(FBytes[FPos + size_t(i)])) << (8 * i);
        FPos += 4;
        // Reinterprets the assembled bits, so 0xFFFFFFFF reads back as -1, matching Writer::I32.
        return std::int32_t(v);
    }
    // A count that must be at least 0 and whose items, each at least `minItemSize` bytes, fit the rest.
    size_t Count(const char* what, size_t minItemSize)
    {
        const std::int32_t count = I32(what);
        // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100
        // bytes left and 8-byte items, at most 12 fit, so a count of 13 fails before any vector is
        // resized to it. A minItemSize of 0 skips this bound.
        if (count < 0 || (minItemSize > 0 && size_t(count) > Left() / minItemSize))
            throw FontFileError(std::string("Font file has a bad count (") + what + ")");
        return size_t(count);
    }
    std::string Text(size_t length, const char* what)
    {
        Need(length, what);
        std::string text = FBytes.substr(FPos, length);
        FPos += length;
        return text;
    }

private:
    // Only a reference is held, so the bytes must outlive the reader.
    const std::string& FBytes;
    size_t FPos = 0;
};

// Smallest stored sizes: a glyph without outline, a font without name and glyphs, an empty contour.
constexpr size_t kMinGlyphSize = 2 + 6 * 4 + 1;
// Lower bound per font, used only to reject an impossible font count.
constexpr size_t kMinFontSize = 4 + 1 + 4 * 4 + 4;
// A point is two int32 coordinates.
constexpr size_t kPointSize = 8;

// The field order here must match ReadGlyph exactly, or every later glyph is misread.
void WriteGlyph(Writer& out, const TGlyphRecord& glyph)
{
    out.U16(glyph.Code);
    for (std::int32_t v : {glyph.Advance, glyph.Advance2, glyph.OriginX, glyph.OriginY, glyph.BlackBoxWidth,
                           glyph.BlackBoxHeight})
        out.I32(v);
    out.U8(glyph.HasOutline ? 1 : 0);
    // A glyph without an outline stores only the flag: no contour count follows.
    if (!glyph.HasOutline)
        return;
    out.I32(std::int32_t(glyph.Outline.size()));
    for (const TFixedContour& contour : glyph.Outline) {
        out.I32(std::int32_t(contour.size()));
        for (const TFixedPoint& p : contour) {
            out.I32(p.X);
            out.I32(p.Y);
        }
    }
}

TGlyphRecord ReadGlyph(Reader& in)
{
    TGlyphRecord glyph;
    glyph.Code = in.U16("glyph code");
    glyph.Advance = in.I32("glyph metrics");
    glyph.Advance2 = in.I32("glyph metrics");
    glyph.OriginX = in.I32("glyph metrics");
    glyph.OriginY = in.I32("glyph metrics");
    glyph.BlackBoxWidth = in.I32("glyph metrics");
    glyph.BlackBoxHeight = in.I32("glyph metrics");
    // Only 0 and 1 are accepted, so a misaligned read is caught early instead of being taken as
    // true.
    const std::uint8_t flag = in.U8("outline flag");
    if (flag > 1)
        throw FontFileError("Font file has a bad outline flag");
    glyph.HasOutline = flag == 1;
    if (!glyph.HasOutline)
        return glyph;
    // The bound is 4 because each contour stores at least its own point count.
    const size_t contours = in.Count("contour count", 4);
    glyph.Outline.resize(contours);
    for (TFixedContour& contour : glyph.Outline) {
        contour.resize(in.Count("point count", kPointSize));
        for (TFixedPoint& p : contour) {
            p.X = in.I32("point");
            p.Y = in.I32("point");
        }
    }
    return glyph;
}

}  // namespace

std::string WriteFontFile(const std::vector<TFontRecord>& fonts)
{
    Writer out;
    // The magic is written as three bytes with no terminator.
    out.Bytes("FNT", 3);
    out.U16(kVersion);
    out.I32(std::int32_t(fonts.size()));
    for (const TFontRecord& font : fonts) {
        // The name is stored as its byte length followed by the raw bytes, with no terminator.
        out.I32(std::int32_t(font.Name.size()));
        out.Bytes(font.Name.data(), font.Name.size());
        out.U8(font.Style);
        out.I32(font.Ascent);
        out.I32(font.Descent);
        out.I32(font.UseCount);
        out.I32(std::int32_t(font.Glyphs.size()));
        for (const TGlyphRecord& glyph : font.Glyphs)
            WriteGlyph(out, glyph);
    }
    return out.Take();
}

std::vector<TFontRecord> ReadFontFile(const std::string& bytes)
{
    // The magic is checked before the Reader exists, so a short or foreign file gets the "corrupt"
    // message rather than "truncated".
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "FNT", 3) != 0)
        throw FontFileError("Font file is corrupt or incorrect");
    Reader in(bytes);
    // Skips the magic already compared above.
    in.Text(3, "magic");
    if (in.U16("version") != kVersion)
        throw FontFileError("Font file has unknown version");
    // The count is bounded by the bytes left before the vector is allocated; bytes after the last
    // font are never looked at.
    std::vector<TFontRecord> fonts(in.Count("font count", kMinFontSize));
    for (TFontRecord& font : fonts) {
        // An item size of 1 keeps the name length within the remaining bytes before Text copies
        // it.
        font.Name = in.Text(in.Count("name length", 1), "name");
        font.Style = in.U8("style");
        font.Ascent = in.I32("ascent");
        font.Descent = in.I32("descent");
        font.UseCount = in.I32("use count");
        font.Glyphs.resize(in.Count("glyph count", kMinGlyphSize));
        for (TGlyphRecord& glyph : font.Glyphs)
            glyph = ReadGlyph(in);
    }
    return fonts;
}

}  // namespace tessaly::document
