// The byte form of a document's glyph outline cache ("Fonts.dat"): fonts with their metrics and
// the flattened outlines of the glyphs extracted so far, in 16.16 fixed font units (em 1000,
// y downward). Plain values: the reader checks every count and length against the bytes present.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::document {

struct TFixedPoint {
    std::int32_t X = 0, Y = 0;
    bool operator==(const TFixedPoint&) const = default;
};
using TFixedContour = std::vector<TFixedPoint>;
using TFixedPolygon = std::vector<TFixedContour>;

struct TGlyphRecord {
    std::uint16_t Code = 0;
    std::int32_t Advance = 0, Advance2 = 0;
    std::int32_t OriginX = 0, OriginY = 0, BlackBoxWidth = 0, BlackBoxHeight = 0;
    bool HasOutline = false;
    TFixedPolygon Outline;
    bool operator==(const TGlyphRecord&) const = default;
};

struct TFontRecord {
    std::string Name;  // face name bytes as stored
    std::uint8_t Style = 0;  // 1 bold, 2 italic, 4 underline, 8 strikeout
    std::int32_t Ascent = 0, Descent = 0, UseCount = 0;
    std::vector<TGlyphRecord> Glyphs;  // in character-code order
    bool operator==(const TFontRecord&) const = default;
};

class FontFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string WriteFontFile(const std::vector<TFontRecord>& fonts);
// Throws FontFileError: "Font file is corrupt or incorrect" (bad magic), "Font file has unknown
// version", or a message naming the count or length that runs past the end of the bytes.
std::vector<TFontRecord> ReadFontFile(const std::string& bytes);

}  // namespace tessaly::document

namespace tessaly::document {

// A value in 16.16 fixed point, rounded and held inside the 32-bit range (not-a-number gives 0).
inline std::int32_t ToFixed(double value)
{
    const double scaled = value * 65536.0;
    if (!(scaled == scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return 2147483647;
    if (scaled <= -2147483648.0)
        return -2147483647 - 1;
    return std::int32_t(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}
// A value already in fixed units, rounded and held inside the 32-bit range.
inline std::int32_t RoundFixed(double fixedValue) { return ToFixed(fixedValue / 65536.0); }
inline double FromFixed(std::int32_t value) { return value / 65536.0; }

}  // namespace tessaly::document
