// What the interaction draws over the page: handles of the selected shapes, the outline preview of
// a drag, the rubber band, the insertion frame, and the decorations of the shape being edited.
// Previews are drawn inverting what lies below, so they show on any page colour.
#include "document/editing/Interaction.h"

#include <QPainter>

namespace tessaly::document {

void TdtpInteraction::Paint(QPainter& canvas)
{
    canvas.save();
    // While a drag shows its preview the handles keep their drag positions: they are not laid out
    // (nor painted) again until the drag ends.
    const bool previewing = FMode == TdtpInteractionMode::imDragging && FPreviewDrawn;
    for (int i = 0; i < FDocument.SelectionCount() && !previewing; ++i) {
        TdtpShape* shape = FDocument.Selection(i);
        if (shape != FDocument.EditedShape())
            shape->PaintHandles(canvas);
    }
    if (TdtpShape* edited = FDocument.EditedShape())
        edited->PaintSelection(canvas);
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (FMode == TdtpInteractionMode::imDragging && FPreviewDrawn) {
        for (int i = 0; i < FDocument.SelectionCount(); ++i)
            if (TdtpHandlePainter* painter = FDocument.Selection(i)->HandlePainter()) {
                canvas.setPen(QPen(Qt::white, 1, Qt::DotLine));
                for (const TdtpDragLine& line : painter->Lines)
                    if (line.VisibleWhileDragging) {
                        const TdtpShape& shape = *painter->Shape();
                        const TdtpHandle& a = painter->Handles[size_t(line.Index1)];
                        const TdtpHandle& b = painter->Handles[size_t(line.Index2)];
                        canvas.drawLine(shape.LocalToScreen({a.DragX, a.DragY}), shape.LocalToScreen({b.DragX, b.DragY}));
                    }
            }
    }
    canvas.setBrush(Qt::NoBrush);
    if (FMode == TdtpInteractionMode::imRubberBand && FLeftDown) {
        canvas.setPen(QPen(Qt::white, 1, Qt::DotLine));
        canvas.drawRect(RubberBand());
    }
    if (FMode == TdtpInteractionMode::imInsertDragging && FInserted)
        FInserted->PaintInsertFrame(canvas, InsertFrame(), Qt::white);
    canvas.restore();
}

}  // namespace tessaly::document
