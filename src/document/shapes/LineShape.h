// TdtpLineShape: a straight line between two points with an arrow end at each side, drawn as one
// filled outline. The two points are kept in normalised box coordinates; a line never turns its
// box: rotating it turns its points about the box centre.
#pragma once

#include "document/shapes/LineArrows.h"
#include "document/shapes/PolygonShape.h"

namespace tessaly::document {

class TdtpLineShape;

class TdtpArrow {
public:
    TdtpArrow(TdtpLineShape* line, int index) : FLine(line), FIndex(index) {}
    TdtpArrowStyle Style() const { return FHead.Style; }
    void SetStyle(TdtpArrowStyle value);
    float Width() const { return float(FHead.Width); }  // mm across the head
    void SetWidth(float value);
    float Length() const { return float(FHead.Length); }  // mm along the line
    void SetLength(float value);
    const TdtpArrowHead& Head() const { return FHead; }
    TdtpLineShape* Line() const { return FLine; }

private:
    friend class TdtpLineShape;
    TdtpLineShape* FLine;
    int FIndex;
    TdtpArrowHead FHead;
};

class TdtpLineShape : public TdtpPolygonShape {
public:
    TdtpLineShape();
    QString ClassName() const override { return QStringLiteral("TdtpLineShape"); }

    TdtpArrow& Arrow(int index) { return index == 0 ? FArrow0 : FArrow1; }
    const TdtpArrow& Arrow(int index) const { return index == 0 ? FArrow0 : FArrow1; }
    float LineWidth() const { return FLineWidth; }
    void SetLineWidth(float value);
    int PointCount() const { return 2; }
    QPointF NormalisedPoint(int index) const { return FLinePoints[size_t(index & 1)]; }
    // Point `index` in the parent's millimetres.
    QPointF LinePoint(int index) const;
    // Places the line from `p0` to `p1` (parent mm): the box spans both (a zero extent becomes
    // 1 mm) and the normalised pairs follow. Recorded for undo.
    void SetLinePoints(QPointF p0, QPointF p1);

    void BuildPoints() override;
    void SetDocAngle(float value) override;
    void SetBoundsRect(const QRectF& rect) override;
    void ApplyDragGeometry() override;
    void UpdateHandles() override;
    void PaintInsertFrame(QPainter& canvas, const QRect& screenRect, QColor color) override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

private:
    friend class TdtpArrow;
    void ArrowChanged(int index, const char* property, const QString& oldValue);
    void SetNormalisedPoints(const TdtpPointList& points);

    TdtpArrow FArrow0{this, 0}, FArrow1{this, 1};
    TdtpPointList FLinePoints{{0, 0}, {1, 1}};
    float FLineWidth = 1;
};

}  // namespace tessaly::document
