// QPainter adapter of the barcode engine.
#include "barcode/qt/BarcodePainter.h"

#include "barcode/qt/SymbolFiller.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace tessaly::barcode {

QColor colorFromValue(std::uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString fromWindows1252(std::string_view bytes)
{
    // Code points of 0x80-0x9F; 0 marks the five bytes the code page leaves undefined.
    static constexpr std::array<char16_t, 32> k80{
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t mapped = b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : b;
        out.append(QChar(mapped != 0 ? mapped : char16_t(b)));
    }
    return out;
}

QFont textLineFont(const TFontSpec& fontSpec, const QPaintDevice* device)
{
    QFont font(QString::fromStdString(fontSpec.Name));
    font.setStyleStrategy(QFont::PreferOutline);
    const int height = fontSpec.Height == 0 ? -12 : fontSpec.Height;
    font.setPixelSize(std::max(1, std::abs(height)));
    if (height > 0) {
        // A positive height is the whole cell: scale the em size so ascent + descent fit it.
        const int cell = QFontMetrics(font, device).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
    }
    return font;
}

MeasureText measureWith(const QFont& font, const QPaintDevice* device)
{
    return [metrics = QFontMetrics(font, device)](std::string_view text) {
        return TextExtent{metrics.horizontalAdvance(fromWindows1252(text)), metrics.height()};
    };
}

namespace {

// The units a bar covers when its polygon is an upright rectangle: columns x .. x + w - 1 and rows
// 0 .. h of the bar frame, as the polygon filled and outlined with a one-unit pen covers them.
std::optional<QRectF> UprightBar(const BarPolygon& bar)
{
    int left = bar.corners[0].x, right = left, top = bar.corners[0].y, bottom = top;
    for (const Point& p : bar.corners) {
        left = std::min(left, p.x); right = std::max(right, p.x);
        top = std::min(top, p.y); bottom = std::max(bottom, p.y);
    }
    for (const Point& p : bar.corners)
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom))
            return std::nullopt;
    return QRectF(left, top, double(right) - left + 1, double(bottom) - top + 1);
}

void DrawBarPolygon(QPainter& painter, const BarPolygon& bar, const QColor& color)
{
    QPen pen(color, 1);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(color);
    QPolygon polygon;
    for (const Point& p : bar.corners)
        polygon << QPoint(p.x, p.y);
    painter.drawPolygon(polygon);
}

// Upright bars go to whole device pixels (or, under a turning transform, are filled as exact
// rectangles), gathered into one fill per colour; a symbol with bars the engine itself turned
// keeps its polygons, drawn one by one.
void DrawBars(QPainter& painter, const BarcodeGeometry& geometry)
{
    if (geometry.bars.empty())
        return;
    std::vector<QRectF> rects;
    for (const BarPolygon& bar : geometry.bars) {
        const std::optional<QRectF> rect = UprightBar(bar);
        if (!rect) {
            for (const BarPolygon& turned : geometry.bars)
                DrawBarPolygon(painter, turned, colorFromValue(turned.color));
            return;
        }
        rects.push_back(*rect);
    }
    const Point& origin = geometry.bars.front().corners[0];
    SymbolFiller filler(painter, QPointF(origin.x, origin.y));
    for (std::size_t i = 0; i < rects.size(); ++i)
        filler.Add(rects[i], colorFromValue(geometry.bars[i].color));
}

} // namespace

void drawGeometry(QPainter& painter, const BarcodeGeometry& geometry, const QFont& font,
                  const QColor& textColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawBars(painter, geometry);
    if (!geometry.texts.empty()) {
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(textColor);
        painter.setBackgroundMode(Qt::TransparentMode);
        const int ascent = QFontMetrics(font, painter.device()).ascent();
        for (const TextPlacement& placement : geometry.texts) {
            painter.save();
            painter.translate(placement.at.x, placement.at.y);
            painter.rotate(-geometry.textAngle);
            painter.drawText(0, ascent, fromWindows1252(placement.text));
            painter.restore();
        }
    }
    painter.restore();
}

void PaintBarcode(QPainter& painter, TAsBarcode& barcode)
{
    PaintBarcode(painter, barcode, barcode.ShowTextFont());
}

void PaintBarcode(QPainter& painter, TAsBarcode& barcode, const TFontSpec& textFont)
{
    const QFont font = textLineFont(textFont, painter.device());
    const BarcodeGeometry geometry = barcode.Layout(measureWith(font, painter.device()));
    drawGeometry(painter, geometry, font, colorFromValue(textFont.Color));
}

} // namespace tessaly::barcode
