// A small TrueType font built from glyph outlines: whatever the kind of the font drawn with (TrueType,
// CFF, Type 1), the file embeds its glyphs as quadratic TrueType contours, unhinted, at 2048 units
// to the em, so every reader renders them the same way.
#pragma once

#include <QPainterPath>

#include <string>
#include <vector>

namespace tessaly::print {

constexpr double kTrueTypeEm = 2048;

struct GlyphOutline {
    QPainterPath path;   // in font units of kTrueTypeEm to the em, y downwards as Qt gives outlines
    double advance = 0;  // in the same units
};

// The font program: glyph i of the font is `glyphs[i]` (glyph 0 being the missing glyph).
// `ascent` and `descent` (positive below the baseline) are in font units.
std::string TrueTypeFromOutlines(const std::vector<GlyphOutline>& glyphs, double ascent, double descent);

} // namespace tessaly::print
