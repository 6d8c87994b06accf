// Painting, insertion defaults and value resolution of the DataMatrix shape.
#include "labelshapes/DatamatrixShape.h"

#include "datamatrix/qt/DatamatrixPainter.h"
#include "document/core/ShapeRegistry.h"
#include "labelshapes/TextCodes.h"

#include <QPainter>

#include <exception>

namespace tessaly::labelshapes {

TESSALY_REGISTER_SHAPE_CLASS(TdtpBDatamatrixShape)

namespace {

// A function-local static: one handler shared by every DataMatrix shape, built empty on first use.
TPaintErrorHandler& PaintErrorHandler()
{
    static TPaintErrorHandler handler;
    return handler;
}

} // namespace

TdtpBDatamatrixShape::TdtpBDatamatrixShape() = default;

void TdtpBDatamatrixShape::SetPaintErrorHandler(TPaintErrorHandler handler)
{
    // Passing an empty function makes paint errors silent again.
    PaintErrorHandler() = std::move(handler);
}

QString TdtpBDatamatrixShape::Code() const { return FromLatin1Bytes(FEncoder.Code()); }

void TdtpBDatamatrixShape::SetCode(const QString& code)
{
    FEncoder.setCode(ToLatin1Bytes(code));
    // The rebuild flag makes the next paint encode the new data rather than reuse the old symbol.
    FEncoder.setRebuild(true);
    InvalidateCache();
}

void TdtpBDatamatrixShape::SetTextAff(const QString& text)
{
    // The display text is not given to the encoder; changing it only drops the cached rendering.
    FTextAff = text;
    InvalidateCache();
}

void TdtpBDatamatrixShape::SetInsertionDefaults()
{
    FSource.valueType = static_cast<std::int32_t>(values::ValueType::Fixed);
    SetCode(QStringLiteral("1234567890"));
    FTextAff = QStringLiteral("1234567890");
    FEncoder.setPixelsDot(4);
    FEncoder.setMargin(0);
    FEncoder.setEncoding(datamatrix::TEncoding::E_AUTO);
    FEncoder.setPreferredFormat(datamatrix::TFormat::AUTO);
    MarkCreatedByEditor();
}

void TdtpBDatamatrixShape::PaintCanvas(QPainter& canvas, const document::TDeviceContext& dc)
{
    // The offsets are taken from the shape's position on every paint, so the symbol follows when
    // the shape moves.
    FEncoder.setOffsetX(PixelLeft());
    FEncoder.setOffsetY(PixelTop());
    AdjustRotationForPaint();
    FEncoder.setRebuild(true);
    // Data that is empty or fits no size leaves the previous symbol (none on a printed copy):
    // remembered, so a print run can name the label, but no box interrupts the run.
    const bool encoded = FEncoder.Rebuild();
    canvas.save();
    canvas.setTransform(dc.PixelToDevice);  // the encoder works in the render transform's pixels
    bool failed = false;
    try {
        datamatrix::Paint(canvas, FEncoder, dc.WholeDots);
        // A paint without an exception can still have failed to encode; the message is kept, but
        // the handler is not called.
        FLastPaintError = encoded ? QString() : kDatamatrixEncodeError;
        // The symbol runs from the shape's pixel top-left to CurrentX/CurrentY as the encoder left
        // them after painting.
        const QRectF symbol(QPointF(PixelLeft(), PixelTop()), QPointF(FEncoder.CurrentX(), FEncoder.CurrentY()));
        FLastPaintedArea = encoded ? canvas.worldTransform().mapRect(symbol).toAlignedRect() : QRect();
    } catch (const std::exception&) {
        FLastPaintError = kDatamatrixPaintError;
        FLastPaintedArea = QRect();
        failed = true;
    }
    canvas.restore();
    // The handler is called only after restore(), outside the try, so the painter is back in its
    // caller's state before any message is shown.
    if (failed && PaintErrorHandler())
        PaintErrorHandler()(kDatamatrixPaintError, kDatamatrixPaintErrorCaption);
}

values::ShapeValueInfo TdtpBDatamatrixShape::ValueInfo() const
{
    return {values::ShapeKind::DataMatrix, FSource.valueType, Code()};
}

void TdtpBDatamatrixShape::ResolveValue(const values::ResolveContext& context)
{
    // Without a value the data keeps its design value; FTextAff is never changed here.
    if (const std::optional<QString> value = values::ResolveDataMatrixValue(FSource, Code(), FTextAff, context))
        SetCode(*value);
}

} // namespace tessaly::labelshapes
