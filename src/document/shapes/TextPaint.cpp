// Painting of text spans: each span's text is fitted into its box (TextFit), drawn in white
// and recoloured so that the white level becomes the alpha of the font colour.
#include "document/shapes/TextBaseShape.h"

#include "document/shapes/TextFit.h"
#include "document/shapes/TextFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// The cell height at which `text` in `base` fits `box`.
int FitTextCell(const QFont& base, const QString& text, int cell, QSizeF box)
{
    return FitCellHeight([&](int pixels) { return PixelExtent(WithCellPixels(base, pixels), text); }, cell, box);
}

// White drawn text to the font colour: the lowest colour byte becomes the alpha.
void Recolour(QImage& layer, TColor fontColor)
{
    const QRgb rgb = ColorToRgb(fontColor, 0) & 0xFFFFFF;
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            line[x] = line[x] ? qPremultiply((line[x] << 24) | rgb) : 0;
    }
}

// Millimetres from the box's left edge to the drawn text, `leftover` pixels being unused in the box.
double AlignOffset(int alignment, double leftover, double dpm)
{
    if (alignment == taRight) return leftover / dpm;
    if (alignment == taCenter) return leftover / dpm / 2;
    return 0;
}

}  // namespace

std::vector<float> TdtpTextBaseShape::MeasureSpanChars(const TdtpTextSpan& span, float dpm) const
{
    std::vector<float> edges(size_t(std::max(0, span.CharCount)) + 1, span.X);
    const QString text = span.Text();
    const double cellStart = std::round(double(GetFontHeight()) * dpm);
    if (text.isEmpty() || !(dpm > 0) || !(cellStart >= 1))
        return edges;
    const QFont base = PrepareDrawFont(dpm);
    const QSizeF box(double(span.Width) * dpm, double(span.Height) * dpm);
    const int cell = FitTextCell(base, text, int(std::min<double>(cellStart, kMaxCellPixels)), box);
    if (cell <= 0)
        return edges;
    const QFont font = WithCellPixels(base, cell);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    const double offset = AlignOffset(FAlignment, box.width() - width, dpm);
    // The line is shaped once and every caret place read from it (kerning included), instead of
    // shaping every prefix of the text again.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return edges;
    for (int i = 0; i <= text.size(); ++i)
        edges[size_t(i)] = float(span.X + offset + line.cursorToX(i) / double(dpm));
    return edges;
}

void TdtpTextBaseShape::UpdateCharPositions(float dpm)
{
    const int length = int(FText.size());
    FCharPositions.assign(size_t(length) + 1, QPointF());
    FCharSpans.assign(size_t(length) + 1, -1);
    for (int s = 0; s < SpanCount(); ++s) {
        const TdtpTextSpan& span = *FSpans[size_t(s)];
        const std::vector<float> edges = MeasureSpanChars(span, dpm);
        for (int i = 0; i <= span.CharCount; ++i) {
            const int index = span.CharPos - 1 + i;
            if (index < 0 || index > length)
                continue;
            FCharPositions[size_t(index)] = QPointF(edges[size_t(i)], span.Y);
            FCharSpans[size_t(index)] = s;
        }
    }
}

void TdtpTextBaseShape::DrawSpans(QPainter& painter, float dpm)
{
    const double cellStart = std::round(double(GetFontHeight()) * dpm);
    if (!(dpm > 0) || !(cellStart >= 1))
        return;
    const QFont base = PrepareDrawFont(dpm);
    const int startCell = int(std::min<double>(cellStart, kMaxCellPixels));
    for (const auto& span : FSpans) {
        const QString text = span->Text();
        if (text.isEmpty())
            continue;
        const QSizeF box(double(span->Width) * dpm, double(span->Height) * dpm);
        const int cell = FitTextCell(base, text, startCell, box);
        if (cell <= 0)
            continue;
        const QFont font = WithCellPixels(base, cell);
        const QSize extent = PixelExtent(font, text);
        const double offset = AlignOffset(FAlignment, box.width() - extent.width(), dpm);
        const QPointF a = LocalToPixel({span->X + offset, span->Y});
        const QPointF b = LocalToPixel({span->X + offset + span->Width, span->Y + span->Height});
        painter.setFont(font);
        painter.drawText(QRectF(a, b).normalized(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

void TdtpTextBaseShape::PaintSpans(QImage& bitmap, const TDeviceContext& dc)
{
    if (!(dc.DeviceDpm > 0) || FSpans.empty())
        return;
    // Text is drawn into a layer over the shape's part of the bitmap, then blended, so that a shape
    // drawn directly onto a page leaves the pixels around its letters alone.
    const QRectF shapePixels(LocalToPixel({-CurbLeft(), -CurbTop()}),
                             LocalToPixel({DocWidth() + CurbRight(), DocHeight() + CurbBottom()}));
    const QRect area = shapePixels.normalized().toAlignedRect().intersected(bitmap.rect());
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(0);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    painter.translate(-area.topLeft());
    DrawSpans(painter, dc.DeviceDpm);
    painter.end();
    Recolour(layer, GetFontColor());
    QPainter target(&bitmap);
    target.drawImage(area.topLeft(), layer);
}

void TdtpTextBaseShape::PaintSpansVector(QPainter& canvas, const TDeviceContext& dc)
{
    if (FSpans.empty())
        return;
    canvas.save();
    canvas.setRenderHint(QPainter::TextAntialiasing);
    canvas.setPen(QColor::fromRgb(ColorToRgb(GetFontColor())));
    DrawSpans(canvas, dc.DeviceDpm);
    canvas.restore();
}

}  // namespace tessaly::document
