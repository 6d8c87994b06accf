// TdtpFontRenderer: lays a text out as glyph outlines in 16.16 fixed millimetres (or pixels, by
// the scale), measures it, and records where every character went for the bending transforms.
#pragma once

#include "document/shapes/GlyphCache.h"

#include <QSizeF>

namespace tessaly::document {

// One rendered character: its left and right x (16.16), and its contours in the output polygon
// (underline and strikeout bars included).
struct TdtpGlyphPlacement {
    std::int32_t Left = 0, Right = 0;
    int FirstContour = 0, ContourCount = 0;
    int GlyphContours = 0;  // the glyph's own contours, before the bars
    char16_t Code = 0;
    std::int32_t PenX = 0, PenY = 0;  // 16.16, where the glyph's origin went
};
using TdtpGlyphPlacementList = std::vector<TdtpGlyphPlacement>;

class TdtpFontRenderer {
public:
    std::shared_ptr<TdtpFont> Font;
    bool UseKerning = false;  // carried, not used for placement
    bool ExactBounds = false;
    double CharacterSpacing = 0;  // fraction of the em added after every character
    double FontHeight = 0;        // mm
    double MaxSegmentLength = 0;  // mm; 0: edges are not subdivided
    TdtpGlyphPlacementList* Placements = nullptr;
    double WordSpacing = 0;  // carried, not used

    double Scale() const { return FontHeight / 1000.0; }  // mm per font unit
    double Ascent() const;
    double TextHeight() const;
    QSizeF MeasureText(const QString& text) const;
    // The x of every character of `text` and of its end, in mm.
    std::vector<double> CharPositions(const QString& text) const;
    // Appends the outlines of `text` to `polygon`, the pen starting at (originX, originY) in the
    // output's units, one mm being `scale` units.
    void RenderText(const QString& text, TFixedPolygon& polygon, double scale, double originY, double originX) const;
};

}  // namespace tessaly::document
