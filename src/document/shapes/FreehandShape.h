// TdtpFreehandShape: strokes drawn with the mouse, one point list per stroke, kept as the shape's
// own points. It is edited right after insertion; each stroke refits the box to the points.
#pragma once

#include "document/shapes/PolygonShape.h"

namespace tessaly::document {

class TdtpFreehandShape : public TdtpPolygonShape {
public:
    TdtpFreehandShape();
    QString ClassName() const override { return QStringLiteral("TdtpFreehandShape"); }

    bool AutoRestart() const { return FAutoRestart; }
    void SetAutoRestart(bool value) { FAutoRestart = value; }

    void NewPointList() override;  // drops a last list of fewer than two points first
    QRect GetScreenBounds() const override;
    void StartEdit() override;
    void EndEdit(bool accept) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    Qt::CursorShape EditCursor(QPoint) const override { return Qt::CrossCursor; }
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

private:
    bool Edited() const;
    // Moves the points so that their bounds start at (0, 0), and the box onto them.
    void FitBoxToPoints();
    void AddStrokePoint(QPointF local);
    void DropShortLists();

    bool FAutoRestart = true;
    bool FDrawing = false;
};

}  // namespace tessaly::document
