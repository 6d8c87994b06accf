// What an edited text shape draws over the page: the dotted edit border, the hatched selection and
// the caret, all in viewport pixels.
#include "document/shapes/TextEditPaint.h"

#include "document/core/Document.h"
#include "document/shapes/LineEdit.h"
#include "document/shapes/TextBaseShape.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace tessaly::document {
namespace {

constexpr TColor kSelectionColor = 0x808080;
constexpr TColor kCaretColor = 0x800000;

}  // namespace

const TdtpTextBaseShape& TdtpBorderPainter::CheckedShape() const
{
    if (!FShape)
        throw DocumentError("TextShape object must be assigned");
    return *FShape;
}

void TdtpBorderPainter::Paint(QPainter& canvas) const
{
    const TdtpTextBaseShape& shape = CheckedShape();
    const float w = shape.DocWidth(), h = shape.DocHeight();
    QPolygonF frame;
    frame << shape.LocalToScreen({-1, -1}) << shape.LocalToScreen({-1, h + 1.0})
          << shape.LocalToScreen({w + 1.0, h + 1.0}) << shape.LocalToScreen({w + 1.0, -1});
    const TColor color = shape.Document() ? shape.Document()->HandleEdgeColor() : 0;
    canvas.setPen(QPen(QColor::fromRgb(ColorToRgb(color)), 1, Qt::DotLine));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPolygon(frame);
}

// The caret's place in local mm: positions inside a line break or between wrapped lines (which
// belong to no span) take the place after the last character before them.
QPointF TdtpTextBaseShape::CaretPoint(int index) const
{
    for (int i = std::min(index, int(FCharSpans.size()) - 1); i >= 0; --i)
        if (FCharSpans[size_t(i)] >= 0)
            return FCharPositions[size_t(i)];
    return FSpans.empty() ? QPointF() : QPointF(FSpans.front()->X, FSpans.front()->Y);
}

void TdtpTextBaseShape::PaintSelectionHatch(QPainter& canvas) const
{
    const int selStart = FEditor->SelStart(), selEnd = selStart + FEditor->SelLength();
    if (selEnd == selStart)
        return;
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QBrush(QColor::fromRgb(ColorToRgb(kSelectionColor)), Qt::DiagCrossPattern));
    for (int s = 0; s < SpanCount(); ++s) {
        const TdtpTextSpan& span = *FSpans[size_t(s)];
        const int first = std::max(selStart, span.CharPos - 1);
        const int last = std::min(selEnd, span.CharPos - 1 + span.CharCount);
        if (first >= last || last >= int(FCharPositions.size()))
            continue;
        // The end of a wrapped line may be the start of the next one in the table: its box ends it.
        const double x0 = FCharPositions[size_t(first)].x();
        const double x1 = FCharSpans[size_t(last)] == s ? FCharPositions[size_t(last)].x() : double(span.X + span.Width);
        const double top = span.Y, bottom = span.Y + LineHeightMm();
        QPolygonF box;
        box << LocalToScreen(MirrorLocal({x0, top})) << LocalToScreen(MirrorLocal({x1, top}))
            << LocalToScreen(MirrorLocal({x1, bottom})) << LocalToScreen(MirrorLocal({x0, bottom}));
        canvas.drawPolygon(box);
    }
}

void TdtpTextBaseShape::PaintCaret(QPainter& canvas) const
{
    const QPointF top = CaretPoint(FEditor->CaretPos());
    const QPointF bottom(top.x(), top.y() + LineHeightMm());
    canvas.setPen(QPen(QColor::fromRgb(ColorToRgb(kCaretColor)), 2, Qt::SolidLine, Qt::FlatCap));
    canvas.drawLine(LocalToScreen(MirrorLocal(top)), LocalToScreen(MirrorLocal(bottom)));
}

void TdtpTextBaseShape::PaintSelection(QPainter& canvas)
{
    if (!FEditor)
        return;
    EnsureEditLayout();
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    if (FPaintEditBorder) {
        if (!FBorderPainter)
            FBorderPainter = std::make_unique<TdtpBorderPainter>(this);
        FBorderPainter->Paint(canvas);
    }
    PaintSelectionHatch(canvas);
    if (FCaretVisible)
        PaintCaret(canvas);
    canvas.restore();
}

}  // namespace tessaly::document
