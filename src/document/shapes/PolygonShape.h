// TdtpPolygonShape: one or more lists of points in local millimetres, filled and outlined
// anti-aliased. Subclasses generate their points from their geometry (BuildPoints) unless the
// points are the shape's own data (StorePoints).
#pragma once

#include "document/core/EffectShape.h"
#include "document/shapes/PolygonPoints.h"

namespace tessaly::document {

class TdtpPolygonShape : public TdtpEffectShape {
public:
    TdtpPolygonShape();
    QString ClassName() const override { return QStringLiteral("TdtpPolygonShape"); }

    // ---- properties (setters record their old value for undo) ----
    bool IsClosed() const { return FIsClosed; }
    void SetIsClosed(bool value);
    float OutlineWidth() const { return FOutlineWidth; }
    void SetOutlineWidth(float value);  // also sets every curb to max(width / 2, 0.1 mm)
    int FillAlpha() const { return FFillAlpha; }
    void SetFillAlpha(int value);
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor value);
    TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(TColor value);
    bool UseFill() const { return FUseFill; }
    void SetUseFill(bool value);
    bool UseOutline() const { return FUseOutline; }
    void SetUseOutline(bool value);
    bool UseStipple() const { return FUseStipple; }
    void SetUseStipple(bool value);  // no undo record
    float StippleSize() const { return FStippleSize; }
    void SetStippleSize(float value);
    int StipplePhase() const { return FStipplePhase; }
    bool StorePoints() const { return FStorePoints; }
    void SetStorePoints(bool value) { FStorePoints = value; }

    // ---- points (local mm) ----
    // The point lists as painted: regenerated first when they are not stored.
    const TdtpPointLists& Points() const;
    virtual QRectF GetPointsBounds() const;
    virtual void FitPointsToRect(const QRectF& rect);
    virtual void BuildPoints() {}
    virtual void OffsetPoints(double dx, double dy);
    virtual void ScalePoints(double sx, double sy);
    virtual void RebuildOutline();
    virtual void AddPoint(QPointF point);
    void AddPoint(double x, double y) { AddPoint(QPointF(x, y)); }
    virtual void ClearPoints();
    virtual void NewPointList();
    // Replaces every list at once (recorded as the old lists under "Points").
    void SetPoints(const TdtpPointLists& lists);

    // ---- overrides ----
    void PaintBitmap(QImage& bitmap, const TDeviceContext& dc) override;
    bool PaintsVector() const override { return true; }
    void PaintVector(QPainter& canvas, const TDeviceContext& dc) override;
    void AdjustCurbs(float& left, float& top, float& bottom, float& right) const override;
    QPainterPath CreateOutlineRegion() const override;
    void SetSize(float width, float height) override;
    void SetRenderTransform(const TdtpTransform& matrix) override;
    void Clear() override;
    void Animate() override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

protected:
    // The lists the shape paints, and whether they belong to the file.
    TdtpPointLists& PointLists() { return FPoints; }
    // Pixels per millimetre of the render transform (the screen's without one).
    double PixelsPerMm() const;
    void MarkPolygonsStale() { FPolygonsStale = true; }
    // Records the point lists under "Points" (their text form).
    void RecordPoints();
    // Position and size set at once without scaling stored points, recorded under "Box" (point
    // editing changes the box and the points together; undo must not scale them again).
    void SetBox(const QRectF& box);
    void RecordBox();
    // Repaint, drop caches, signal the change.
    void GeometryChanged();
    void SavePolygonPart(const XmlOut& node) const;
    void LoadPolygonPart(const pugi::xml_node& node);

private:
    void EnsurePoints() const;
    // Fill and outline drawn on `canvas` in render-transform pixels; outlines are at least
    // `minPenPixels` wide (hairlines of one device pixel on a print device).
    void DrawPolygons(QPainter& canvas, double minPenPixels) const;
    QPainterPath PixelPath() const;

    mutable TdtpPointLists FPoints{TdtpPointList{}};
    mutable bool FPolygonsStale = true;
    bool FIsClosed = true;
    float FOutlineWidth = 0.5f;
    int FFillAlpha = 255;
    TColor FFillColor = 0xFF0000;
    TColor FOutlineColor = 0;
    int FStipplePhase = 0;
    float FStippleSize = 2;
    bool FUseFill = true, FUseOutline = true, FUseStipple = false;
    bool FStorePoints = false;
};

// The text form of point lists kept in undo records: "x y,x y;x y" (lists separated by ";").
QString PointListsText(const TdtpPointLists& lists);
TdtpPointLists ParsePointListsText(const QString& text);

// Makes sure every class of the polygon family is in the shape registry (static linking may leave
// a class's own registration out of a program that never names it).
void RegisterPolygonShapeClasses();

}  // namespace tessaly::document
