// Rectangle, ellipse and rounded rectangle: their points, corner properties and registration.
#include "document/shapes/RectangleShapes.h"

#include "document/core/ShapeRegistry.h"
#include "document/core/UndoText.h"
#include "document/storage/XmlValues.h"

#include <algorithm>
#include <cmath>

namespace tessaly::document {

TESSALY_REGISTER_SHAPE_CLASS(TdtpEllipseShape)
TESSALY_REGISTER_SHAPE_CLASS(TdtpRectangleShape)
TESSALY_REGISTER_SHAPE_CLASS(TdtpRoundRectShape)

void TdtpRectangleShape::BuildPoints() { PointLists() = {RectanglePoints(DocWidth(), DocHeight())}; }

// Unlike the rectangle, the ellipse's points also depend on PixelsPerMm, which is passed along
// with the size.
void TdtpEllipseShape::BuildPoints() { PointLists() = {EllipsePoints(DocWidth(), DocHeight(), PixelsPerMm())}; }

TdtpRoundRectShape::TdtpRoundRectShape()
{
    // A quarter of the size the shape is created with.
    FCornerWidth = DocWidth() / 4;
    // These overwrite the field initialisers 10 and 7.5; for example, a 40 × 30 size gives corners
    // of 10 and 7.5.
    FCornerHeight = DocHeight() / 4;
}

void TdtpRoundRectShape::SetCornerWidth(float value)
{
    // Equal values and NaN or infinity are ignored, so they write no undo record and cause no
    // rebuild. A negative value is accepted here and later clamped to zero by CornerRadii.
    if (value == FCornerWidth || !std::isfinite(value)) return;
    // The old value is recorded before the field changes, so undo can restore it by name.
    RecordFloatChange(ckProperty, QStringLiteral("CornerWidth"), FCornerWidth);
    FCornerWidth = value;
    GeometryChanged();
}

void TdtpRoundRectShape::SetCornerHeight(float value)
{
    if (value == FCornerHeight || !std::isfinite(value)) return;
    RecordFloatChange(ckProperty, QStringLiteral("CornerHeight"), FCornerHeight);
    FCornerHeight = value;
    GeometryChanged();
}

void TdtpRoundRectShape::SetCornerPropertiesArePercentage(bool value)
{
    // Switching the mode keeps the stored numbers, so a corner width of 25 (mm) becomes 25 % of
    // the width.
    if (value == FPercentage) return;
    FPercentage = value;
    GeometryChanged();
}

QPointF TdtpRoundRectShape::CornerRadii() const
{
    const double w = DocWidth(), h = DocHeight();
    // In percentage mode the stored values are percents of the current size: a width of 80 with
    // CornerWidth 25 gives 20.
    const double cw = FPercentage ? w * FCornerWidth / 100 : FCornerWidth;
    const double ch = FPercentage ? h * FCornerHeight / 100 : FCornerHeight;
    // Each radius is clamped to at most half its side, so a width of 30 with a corner width of 20
    // gives 15. The max(0, …) keeps the upper bound from falling below the lower one, which
    // std::clamp requires, when a size is negative.
    return {std::clamp(cw, 0.0, std::max(0.0, w / 2)), std::clamp(ch, 0.0, std::max(0.0, h / 2))};
}

void TdtpRoundRectShape::BuildPoints()
{
    // The radii are computed at build time, so a resize changes them in percentage mode and can
    // change the clamping in either mode.
    const QPointF r = CornerRadii();
    PointLists() = {RoundRectPoints(DocWidth(), DocHeight(), r.x(), r.y(), PixelsPerMm())};
}

void TdtpRoundRectShape::ApplyProperty(const QString& name, const QString& value)
{
    const auto is = [&name](const char* key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
    // Names match case-insensitively, and values that do not parse are silently dropped. Any other
    // name goes to the polygon base.
    if (is("CornerWidth")) { if (const auto v = ParseUndoFloat(value)) SetCornerWidth(float(*v)); }
    else if (is("CornerHeight")) { if (const auto v = ParseUndoFloat(value)) SetCornerHeight(float(*v)); }
    else TdtpPolygonShape::ApplyProperty(name, value);
}

void TdtpRoundRectShape::SaveToXml(const XmlOut& node) const
{
    TdtpPolygonShape::SaveToXml(node);
    WriteFloat(node, "CornerWidth", FCornerWidth, 0.0);
    WriteFloat(node, "CornerHeight", FCornerHeight, 0.0);
    WriteBool(node, "CornerPropertiesArePercentage", FPercentage, false);
}

void TdtpRoundRectShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpPolygonShape::LoadFromXml(node);
    const auto single = [&node](std::string_view key) {
        // A missing or non-finite attribute reads as 0, so a saved round rectangle without these
        // attributes loads with square corners, not the constructor's quarter-size ones.
        const float v = float(ReadFloat(node, key, 0));
        return std::isfinite(v) ? v : 0.0f;
    };
    FCornerWidth = single("CornerWidth");
    FCornerHeight = single("CornerHeight");
    FPercentage = ReadBool(node, "CornerPropertiesArePercentage", false);
    // The fields are set directly rather than through the setters, so loading writes no undo
    // record. The points are marked stale so that they are rebuilt with the loaded radii.
    MarkPolygonsStale();
}

}  // namespace tessaly::document
