// Frames whose points follow from their size: rectangle, ellipse and rounded rectangle.
#pragma once

#include "document/shapes/PolygonShape.h"

namespace tessaly::document {

class TdtpRectangleShape : public TdtpPolygonShape {
public:
    QString ClassName() const override { return QStringLiteral("TdtpRectangleShape"); }
    void BuildPoints() override;
};

class TdtpEllipseShape : public TdtpPolygonShape {
public:
    QString ClassName() const override { return QStringLiteral("TdtpEllipseShape"); }
    void BuildPoints() override;
};

class TdtpRoundRectShape : public TdtpPolygonShape {
public:
    TdtpRoundRectShape();
    QString ClassName() const override { return QStringLiteral("TdtpRoundRectShape"); }

    float CornerWidth() const { return FCornerWidth; }
    void SetCornerWidth(float value);
    float CornerHeight() const { return FCornerHeight; }
    void SetCornerHeight(float value);
    bool CornerPropertiesArePercentage() const { return FPercentage; }
    void SetCornerPropertiesArePercentage(bool value);  // no undo record
    // The corner radii in mm: at most half the width and half the height.
    QPointF CornerRadii() const;

    void BuildPoints() override;
    void ApplyProperty(const QString& name, const QString& value) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

private:
    float FCornerWidth = 10, FCornerHeight = 7.5f;
    bool FPercentage = false;
};

}  // namespace tessaly::document
