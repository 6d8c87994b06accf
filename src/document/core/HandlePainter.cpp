// Handle layouts and their painting on screen (viewport pixels through the shape's LocalToScreen).
#include "document/core/HandlePainter.h"

#include "document/core/Document.h"
#include "document/core/Shape.h"

#include <QPainter>

namespace tessaly::document {

TdtpShape& TdtpHandlePainter::CheckedShape() const
{
    // Every drawing and layout call goes through here, so a painter without a shape throws instead
    // of dereferencing null.
    if (!FShape)
        throw DocumentError("Shape object must be assigned");
    return *FShape;
}

TColor TdtpHandlePainter::GetHandleColor() const
{
    const TdtpDocument* document = CheckedShape().Document();
    // Without a document the colour is 0.
    return document ? document->HandleColor() : 0;
}

TColor TdtpHandlePainter::GetHandleEdgeColor() const
{
    const TdtpDocument* document = CheckedShape().Document();
    return document ? document->HandleEdgeColor() : 0;
}

void TdtpHandlePainter::AddHandle(std::uint8_t kind, float x, float y)
{
    // The drag position starts at the handle itself, so drag lines match the frame until a drag
    // moves them.
    Handles.push_back(TdtpHandle{kind, x, y, x, y});
}

void TdtpHandlePainter::AddLine(int first, int second, std::uint8_t kind, bool visible, bool visibleWhileDragging)
{
    Lines.push_back(TdtpDragLine{first, second, kind, visible, visibleWhileDragging});
}

QPointF TdtpHandlePainter::HandleScreen(int index) const
{
    const TdtpHandle& h = Handles[size_t(index)];
    return CheckedShape().LocalToScreen({h.X, h.Y});
}

QPointF TdtpHandlePainter::HandleDragScreen(int index) const
{
    const TdtpHandle& h = Handles[size_t(index)];
    return CheckedShape().LocalToScreen({h.DragX, h.DragY});
}

void TdtpHandlePainter::BuildHandles()
{
    const TdtpShape& shape = CheckedShape();
    const float w = shape.DocWidth(), h = shape.DocHeight();
    Handles.clear();
    Lines.clear();
    // Corners go counter-clockwise from the top left, giving indices 0 to 3 that the lines below
    // join; the rotation handle, if any, is index 4.
    AddHandle(hcTopLeft, 0, 0);
    AddHandle(hcBottomLeft, 0, h);
    AddHandle(hcBottomRight, w, h);
    AddHandle(hcTopRight, w, 0);
    if (shape.AllowRotate())
        AddHandle(hcRotate, 1.03f * w, h / 2);
    // Each line reports the edge it lies on when hit, e.g. the line from 0 to 1 is the left edge.
    AddLine(0, 1, hcLeft, true, true);
    AddLine(1, 2, hcBottom, true, true);
    AddLine(2, 3, hcRight, true, true);
    AddLine(3, 0, hcTop, true, true);
}

void TdtpHandlePainter::PaintLines(QPainter& canvas)
{
    const QColor edge = QColor::fromRgb(ColorToRgb(GetHandleEdgeColor()));
    for (const TdtpDragLine& line : Lines) {
        if (!line.Visible)
            continue;
        const QPointF a = HandleScreen(line.Index1), b = HandleScreen(line.Index2);
        // A 3-pixel white line under a 1-pixel dotted line keeps the frame visible on dark and
        // light content alike.
        canvas.setPen(QPen(Qt::white, 3));
        canvas.drawLine(a, b);
        canvas.setPen(QPen(edge, 1, Qt::DotLine));
        canvas.drawLine(a, b);
    }
}

void TdtpHandlePainter::PaintDragLines(QPainter& canvas)
{
    canvas.setPen(QPen(QColor::fromRgb(ColorToRgb(GetHandleEdgeColor())), 1, Qt::DotLine));
    canvas.setBrush(Qt::NoBrush);
    for (const TdtpDragLine& line : Lines)
        if (line.VisibleWhileDragging)
            canvas.drawLine(HandleDragScreen(line.Index1), HandleDragScreen(line.Index2));
}

void TdtpHandlePainter::PaintHandle(QPainter& canvas, int index)
{
    const TdtpShape& shape = CheckedShape();
    const std::uint8_t kind = Handles[size_t(index)].Kind;
    const bool rotation = kind == hcRotate;
    // Rotation handles need AllowRotate and all others AllowResize; a handle that fails its check
    // is not drawn.
    if (rotation ? !shape.AllowRotate() : !shape.AllowResize())
        return;
    const int size = GetHandleSize();
    const QPointF c = HandleScreen(index);
    // The box spans the centre ± the handle size, e.g. size 3 gives a 6 × 6 pixel square.
    const QRectF box(c.x() - size, c.y() - size, 2 * size, 2 * size);
    canvas.setPen(QPen(QColor::fromRgb(ColorToRgb(GetHandleEdgeColor())), 1));
    canvas.setBrush(QColor::fromRgb(ColorToRgb(GetHandleColor())));
    if (rotation)
        canvas.drawEllipse(box);
    else
        canvas.drawRect(box);
}

void TdtpHandlePainter::Paint(QPainter& canvas)
{
    // Lines are painted first so handles are drawn over them.
    PaintLines(canvas);
    for (int i = 0; i < int(Handles.size()); ++i)
        PaintHandle(canvas, i);
}

void TdtpW2K3HandlePainter::BuildHandles()
{
    const TdtpShape& shape = CheckedShape();
    const float w = shape.DocWidth(), h = shape.DocHeight();
    Handles.clear();
    Lines.clear();
    // Handles run clockwise from the top left with corners on even indices (0, 2, 4, 6) and edge
    // midpoints on odd ones; the rotation handle is index 8, 5 mm above the top middle.
    AddHandle(hcTopLeft, 0, 0);
    AddHandle(hcTop, w / 2, 0);
    AddHandle(hcTopRight, w, 0);
    AddHandle(hcRight, w, h / 2);
    AddHandle(hcBottomRight, w, h);
    AddHandle(hcBottom, w / 2, h);
    AddHandle(hcBottomLeft, 0, h);
    AddHandle(hcLeft, 0, h / 2);
    AddHandle(hcRotate, w / 2, -5);
    // The frame shows only while dragging; the stem joins the rotation handle to the top edge.
    AddLine(0, 2, hcNone, false, true);
    AddLine(2, 4, hcNone, false, true);
    AddLine(4, 6, hcNone, false, true);
    AddLine(6, 0, hcNone, false, true);
    // The stem runs from the top-middle handle (1) to the rotation handle (8) and shows only when
    // the shape may rotate, never during a drag.
    AddLine(1, 8, hcNone, shape.AllowRotate(), false);
}

void TdtpW2K3HandlePainter::PaintLines(QPainter& canvas)
{
    canvas.setPen(QPen(Qt::black, 1));
    for (const TdtpDragLine& line : Lines)
        if (line.Visible)
            canvas.drawLine(HandleScreen(line.Index1), HandleScreen(line.Index2));
}

void TdtpW2K3HandlePainter::PaintHandle(QPainter& canvas, int index)
{
    const TdtpShape& shape = CheckedShape();
    const std::uint8_t kind = Handles[size_t(index)].Kind;
    const bool rotation = kind == hcRotate;
    // Only the rotation handle is checked; corner and edge handles are drawn whatever AllowResize
    // says, unlike the base painter.
    if (rotation && !shape.AllowRotate())
        return;
    const int size = GetHandleSize();
    const QPointF c = HandleScreen(index);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(rotation ? QColor(0, 255, 0) : QColor(Qt::white));
    canvas.drawEllipse(QRectF(c.x() - size, c.y() - size, 2 * size, 2 * size));
}

}  // namespace tessaly::document
