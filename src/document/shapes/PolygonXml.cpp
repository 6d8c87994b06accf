// The XML form of the polygon shapes: the polygon part (colours, flags, stored points), the line's
// arrows and points written before it, and the freehand shape's own flag.
#include "document/shapes/FreehandShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"

#include "document/core/ShapeRegistry.h"
#include "document/storage/XmlValues.h"

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// A stored float read into a single-precision field: values that do not fit a float give the default.
float ReadSingle(const pugi::xml_node& node, std::string_view key, float readDefault)
{
    // Narrowing turns a value beyond float range into infinity, so it falls back to the default
    // like NaN does. For example, 1e40 reads as the default.
    const float value = float(ReadFloat(node, key, readDefault));
    return std::isfinite(value) ? value : readDefault;
}

void WritePointList(const XmlOut& node, const TdtpPointList& list)
{
    for (const QPointF& p : list)
        WritePoint(node, "Point", p);
}

// Points are read in document order. A point whose coordinates are not finite as floats is dropped
// rather than replaced, so the list can be shorter than the number of elements.
TdtpPointList ReadPointList(const pugi::xml_node& node)
{
    TdtpPointList list;
    for (pugi::xml_node point = node.child("Point"); point; point = point.next_sibling("Point")) {
        const QPointF p = ReadPoint(point);
        if (std::isfinite(float(p.x())) && std::isfinite(float(p.y())))
            list.push_back(p);
    }
    return list;
}

}  // namespace

void TdtpPolygonShape::SavePolygonPart(const XmlOut& node) const
{
    WriteFloat(node, "OutlineWidth", FOutlineWidth, 0.0);
    WriteInteger(node, "FillAlpha", FFillAlpha, 0);
    WriteColour(node, "FillColor", FFillColor, 0u);
    WriteColour(node, "OutlineColor", FOutlineColor, 0u);
    WriteBool(node, "UseFill", FUseFill, false);
    WriteBool(node, "UseOutline", FUseOutline, false);
    WriteBool(node, "UseStipple", FUseStipple, false);
    WriteFloat(node, "StippleSize", FStippleSize, 2.0);
    WriteBool(node, "IsClosed", FIsClosed, true);
    WriteBool(node, "StorePoints", FStorePoints, false);
    // Points are written only when they are the shape's own data; otherwise BuildPoints
    // regenerates them. Each list becomes one "Line" element.
    if (!FStorePoints) return;
    XmlOut polygon = AddElement(node, "Polygon");
    for (const TdtpPointList& list : FPoints)
        WritePointList(AddElement(polygon, "Line"), list);
}

// A missing key gives the default passed here, not the field's initial value. This means that
// FillAlpha and UseFill can read as 0 and false.
void TdtpPolygonShape::LoadPolygonPart(const pugi::xml_node& node)
{
    FOutlineWidth = ReadSingle(node, "OutlineWidth", 0);
    // Out-of-range alpha is clamped; for example 300 becomes 255 and -5 becomes 0.
    FFillAlpha = std::clamp(ReadInteger(node, "FillAlpha", 0), 0, 255);
    FFillColor = ReadColour(node, "FillColor", 0);
    FOutlineColor = ReadColour(node, "OutlineColor", 0);
    FUseFill = ReadBool(node, "UseFill", false);
    FUseOutline = ReadBool(node, "UseOutline", false);
    FUseStipple = ReadBool(node, "UseStipple", false);
    FStippleSize = ReadSingle(node, "StippleSize", 2);
    // A zero, negative or NaN size fails the test (NaN fails any comparison) and becomes 2.
    if (!(FStippleSize > 0)) FStippleSize = 2;
    FIsClosed = ReadBool(node, "IsClosed", true);
    FStorePoints = ReadBool(node, "StorePoints", false);
    // Lists are cleared even when points are not stored; such shapes regenerate them later.
    FPoints.clear();
    if (FStorePoints)
        if (const pugi::xml_node polygon = FindValue(node, "Polygon"))
            for (pugi::xml_node line = polygon.child("Line"); line; line = line.next_sibling("Line"))
                FPoints.push_back(ReadPointList(line));
    // This keeps at least one list, as the field initialiser does, so code that appends to the
    // last list always has one.
    if (FPoints.empty()) FPoints.emplace_back();
    FPolygonsStale = true;
}

void TdtpPolygonShape::SaveToXml(const XmlOut& node) const
{
    TdtpEffectShape::SaveToXml(node);
    SavePolygonPart(node);
}

void TdtpPolygonShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpEffectShape::LoadFromXml(node);
    LoadPolygonPart(node);
}

// The line saves the effect base directly rather than TdtpPolygonShape::SaveToXml. Its arrows,
// points and width therefore come before the polygon part.
void TdtpLineShape::SaveToXml(const XmlOut& node) const
{
    TdtpEffectShape::SaveToXml(node);
    for (int i = 0; i < 2; ++i) {
        const TdtpArrowHead& head = Arrow(i).Head();
        XmlOut arrow = AddElement(node, i == 0 ? "Arrow0" : "Arrow1");
        WriteString(arrow, "Style", ArrowStyleName(head.Style));
        WriteFloat(arrow, "Width", float(head.Width), 0.0);
        WriteFloat(arrow, "Length", float(head.Length), 0.0);
    }
    WritePointList(AddElement(node, "Points"), FLinePoints);
    WriteFloat(node, "LineWidth", FLineWidth, 0.0);
    SavePolygonPart(node);
}

// Loading follows the same order. A missing arrow element leaves that head unchanged.
void TdtpLineShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpEffectShape::LoadFromXml(node);
    for (int i = 0; i < 2; ++i) {
        const pugi::xml_node arrow = FindValue(node, i == 0 ? "Arrow0" : "Arrow1");
        if (!arrow) continue;
        // The head is written through FHead, while saving reads it through Head().
        TdtpArrowHead& head = Arrow(i).FHead;
        ParseArrowStyle(ReadString(arrow, "Style"), head.Style);  // an unknown name keeps the style
        head.Width = ReadSingle(arrow, "Width", 0);
        head.Length = ReadSingle(arrow, "Length", 0);
    }
    if (const pugi::xml_node points = FindValue(node, "Points")) {
        const TdtpPointList list = ReadPointList(points);
        // Only the first two points are used. A shorter list keeps the current value for any
        // endpoint it lacks, and extra points are ignored.
        for (size_t i = 0; i < std::min<size_t>(2, list.size()); ++i)
            FLinePoints[i] = list[i];
    }
    FLineWidth = ReadSingle(node, "LineWidth", 0);
    LoadPolygonPart(node);
}

void TdtpFreehandShape::SaveToXml(const XmlOut& node) const
{
    // The freehand flag is appended after the full polygon part.
    TdtpPolygonShape::SaveToXml(node);
    WriteBool(node, "AutoRestart", FAutoRestart, false);
}

void TdtpFreehandShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpPolygonShape::LoadFromXml(node);
    FAutoRestart = ReadBool(node, "AutoRestart", false);
}

void RegisterPolygonShapeClasses()
{
    RegisterShapeClass(QStringLiteral("TdtpFreehandShape"), &MakeShape<TdtpFreehandShape>);
    RegisterShapeClass(QStringLiteral("TdtpPolygonShape"), &MakeShape<TdtpPolygonShape>);
    RegisterShapeClass(QStringLiteral("TdtpEllipseShape"), &MakeShape<TdtpEllipseShape>);
    RegisterShapeClass(QStringLiteral("TdtpRectangleShape"), &MakeShape<TdtpRectangleShape>);
    RegisterShapeClass(QStringLiteral("TdtpRoundRectShape"), &MakeShape<TdtpRoundRectShape>);
    RegisterShapeClass(QStringLiteral("TdtpLineShape"), &MakeShape<TdtpLineShape>);
}

}  // namespace tessaly::document
