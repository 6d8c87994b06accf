// QPainter adapter of the barcode engine.
#include "barcode/qt/BarcodePainter.h"

#include "barcode/qt/SymbolFiller.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>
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

// The upright rectangles of the bars, or nothing when the engine itself turned them.
std::optional<std::vector<QRectF>> UprightBars(const BarcodeGeometry& geometry)
{
    std::vector<QRectF> rects;
    for (const BarPolygon& bar : geometry.bars) {
        const std::optional<QRectF> rect = UprightBar(bar);
        if (!rect)
            return std::nullopt;
        rects.push_back(*rect);
    }
    return rects;
}

// Upright bars go to whole device pixels (or, under a turning transform, are filled as exact
// rectangles), gathered into one fill per colour; a symbol with bars the engine itself turned
// keeps its polygons, drawn one by one.
void DrawBars(QPainter& painter, const BarcodeGeometry& geometry, const std::vector<QRectF>& rects)
{
    const Point& origin = geometry.bars.front().corners[0];
    SymbolFiller filler(painter, QPointF(origin.x, origin.y));
    for (std::size_t i = 0; i < rects.size(); ++i)
        filler.Add(rects[i], colorFromValue(geometry.bars[i].color));
}

// Positions along the bars, from the painter's units to whole device pixels from the first bar:
// exact on every element edge, in proportion between them, at the narrow module's scale outside.
class EdgeMap {
public:
    void Add(double logical, int device) { edges_.push_back({logical, device}); }
    double DeviceOffset(double logical, double outsideScale) const
    {
        if (logical <= edges_.front().first)
            return edges_.front().second + (logical - edges_.front().first) * outsideScale;
        if (logical >= edges_.back().first)
            return edges_.back().second + (logical - edges_.back().first) * outsideScale;
        const auto next = std::lower_bound(edges_.begin(), edges_.end(), std::pair{logical, INT_MIN});
        const auto& [l1, d1] = *next;
        const auto& [l0, d0] = *std::prev(next);
        return l1 == l0 ? d1 : d0 + (logical - l0) * (d1 - d0) / (l1 - l0);
    }

private:
    std::vector<std::pair<double, int>> edges_;
};

// The bars with every module a whole number of device pixels: the narrow one N, the nearest whole
// number to its designed size (at least 1), the wide ones the ratio times N rounded once for the
// symbol, from the device pixel corner nearest to the first bar. The text positions along the bars
// move with them. False, with nothing drawn, where the painter turns the bars other than by
// quarter turns or an element is of no module class.
bool DrawWholeDotBars(QPainter& painter, const BarcodeGeometry& geometry, const std::vector<QRectF>& rects,
                      std::vector<QPointF>& textAt)
{
    double top = rects.front().top();
    for (const QRectF& r : rects)
        top = std::min(top, r.top());
    const QPointF origin(rects.front().left(), top);
    const std::optional<DeviceGrid> grid = DeviceGrid::Of(painter, origin);
    if (!grid || geometry.widths.width[0] <= 0)
        return false;
    const double sx = grid->ScaleX(), sy = grid->ScaleY();
    const double narrow = geometry.widths.width[0] * sx;
    if (!(narrow < 1e6) || !(double(geometry.width) * sx < 1e8))
        return false;
    const ModuleWidths device = moduleWidths(std::max(1, int(std::lround(narrow))), geometry.ratio);
    std::vector<int> widths;
    for (const QRectF& r : rects) {
        const auto k = std::find(geometry.widths.width.begin(), geometry.widths.width.end(), int(std::lround(r.width())));
        if (k == geometry.widths.width.end())
            return false;
        widths.push_back(device.width[std::size_t(k - geometry.widths.width.begin())]);
    }
    const DotLattice lattice = grid->LatticeAt(origin);
    EdgeMap edges;
    {
        SymbolFiller filler(painter, origin);
        int x = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            edges.Add(rects[i].left(), x);
            const int y0 = int(std::lround((rects[i].top() - top) * sy));
            const int y1 = int(std::lround((rects[i].bottom() - top) * sy));
            filler.AddDevice(lattice.Span(x, y0, x + widths[i], y1), colorFromValue(geometry.bars[i].color));
            x += widths[i];
        }
        edges.Add(rects.back().right(), x);
    }
    const double outside = double(device.width[0]) / geometry.widths.width[0];
    // Back in the painter's units, where the device pixel lies (give or take the half pixel the
    // first bar moved to its pixel corner).
    for (QPointF& at : textAt)
        at.setX(origin.x() + edges.DeviceOffset(at.x(), outside) / sx);
    return true;
}

} // namespace

void drawGeometry(QPainter& painter, const BarcodeGeometry& geometry, const QFont& font,
                  const QColor& textColor, bool wholeDots)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    std::vector<QPointF> textAt;
    for (const TextPlacement& placement : geometry.texts)
        textAt.emplace_back(placement.at.x, placement.at.y);
    if (!geometry.bars.empty()) {
        if (const std::optional<std::vector<QRectF>> rects = UprightBars(geometry)) {
            if (!(wholeDots && DrawWholeDotBars(painter, geometry, *rects, textAt)))
                DrawBars(painter, geometry, *rects);
        } else {
            for (const BarPolygon& turned : geometry.bars)
                DrawBarPolygon(painter, turned, colorFromValue(turned.color));
        }
    }
    if (!geometry.texts.empty()) {
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(textColor);
        painter.setBackgroundMode(Qt::TransparentMode);
        const int ascent = QFontMetrics(font, painter.device()).ascent();
        for (std::size_t i = 0; i < geometry.texts.size(); ++i) {
            painter.save();
            painter.translate(textAt[i]);
            painter.rotate(-geometry.textAngle);
            painter.drawText(0, ascent, fromWindows1252(geometry.texts[i].text));
            painter.restore();
        }
    }
    painter.restore();
}

void PaintBarcode(QPainter& painter, TAsBarcode& barcode)
{
    PaintBarcode(painter, barcode, barcode.ShowTextFont());
}

void PaintBarcode(QPainter& painter, TAsBarcode& barcode, const TFontSpec& textFont, bool wholeDots)
{
    const QFont font = textLineFont(textFont, painter.device());
    const BarcodeGeometry geometry = barcode.Layout(measureWith(font, painter.device()));
    drawGeometry(painter, geometry, font, colorFromValue(textFont.Color), wholeDots);
}

} // namespace tessaly::barcode
