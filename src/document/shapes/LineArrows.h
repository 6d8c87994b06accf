// The outline of a line's end: flat, or one of the arrow heads, as points of one closed polygon.
#pragma once

#include "document/shapes/PolygonPoints.h"

#include <QString>

#include <cstdint>

namespace tessaly::document {

enum class TdtpArrowStyle : std::uint8_t { NoArrow, Arrow, OpenArrow, StealthArrow, Diamond, Oval, Rectangle };

// "NoArrow", "Arrow", ... in the order of the enumeration.
QString ArrowStyleName(TdtpArrowStyle style);
// False for an unknown name.
bool ParseArrowStyle(const QString& name, TdtpArrowStyle& style);

struct TdtpArrowHead {
    TdtpArrowStyle Style = TdtpArrowStyle::NoArrow;
    double Width = 5;   // mm across the head
    double Length = 7;  // mm along the line
};

// Appends the end at `tip` of the line from `other` to `tip`, `lineWidth` mm wide, running from the
// body corner on the right of the direction of travel to the one on its left. Curves get points
// for `pixelsPerMm`. Nothing for coinciding points.
void AppendArrowEnd(TdtpPointList& out, QPointF tip, QPointF other, double lineWidth, const TdtpArrowHead& head,
                    double pixelsPerMm);

}  // namespace tessaly::document
