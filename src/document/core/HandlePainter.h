// Selection handles of a shape: where they are (local millimetres), which handle code each one and
// each line between two of them reports, and how they are drawn on screen.
#pragma once

#include "document/core/Types.h"

#include <QPointF>

#include <cstdint>
#include <vector>

class QPainter;

namespace tessaly::document {

class TdtpShape;

// Handle codes reported by hit testing.
enum TdtpHandleCode : std::uint8_t {
    hcNone = 0,
    hcBody = 1,
    hcTopLeft = 2,
    hcLeft = 3,
    hcBottomLeft = 4,
    hcBottom = 5,
    hcBottomRight = 6,
    hcRight = 7,
    hcTopRight = 8,
    hcTop = 9,
    hcRotate = 10,
    hcPoint = 11,
};

struct TdtpHandle {
    std::uint8_t Kind = hcNone;
    float X = 0, Y = 0;          // local mm
    float DragX = 0, DragY = 0;  // local mm, where the handle would be after the current drag
};

struct TdtpDragLine {
    int Index1 = 0, Index2 = 0;
    std::uint8_t Kind = hcNone;  // reported when the line is hit
    bool Visible = true;
    bool VisibleWhileDragging = true;
};

enum class TdtpHandlePainterType { hpStippleHandle, hpW2K3Handle, hpCustomHandle };

// The stippled frame with square handles at the corners.
class TdtpHandlePainter {
public:
    explicit TdtpHandlePainter(TdtpShape* shape) : FShape(shape) {}
    virtual ~TdtpHandlePainter() = default;

    virtual TColor GetHandleColor() const;
    virtual TColor GetHandleEdgeColor() const;
    virtual int GetHandleSize() const { return 3; }  // a handle covers its centre ± 3 pixels
    virtual void BuildHandles();
    virtual void PaintLines(QPainter& canvas);
    virtual void PaintDragLines(QPainter& canvas);
    virtual void PaintHandle(QPainter& canvas, int index);
    virtual void Paint(QPainter& canvas);

    TdtpShape* Shape() const { return FShape; }
    std::vector<TdtpHandle> Handles;
    std::vector<TdtpDragLine> Lines;

protected:
    TdtpShape& CheckedShape() const;  // throws "Shape object must be assigned"
    QPointF HandleScreen(int index) const;
    QPointF HandleDragScreen(int index) const;
    void AddHandle(std::uint8_t kind, float x, float y);
    void AddLine(int first, int second, std::uint8_t kind, bool visible, bool visibleWhileDragging);

private:
    TdtpShape* FShape;
};

// Round handles on every corner and edge, with a green rotation handle above the top edge.
class TdtpW2K3HandlePainter : public TdtpHandlePainter {
public:
    using TdtpHandlePainter::TdtpHandlePainter;
    void BuildHandles() override;
    void PaintLines(QPainter& canvas) override;
    void PaintHandle(QPainter& canvas, int index) override;
};

}  // namespace tessaly::document
