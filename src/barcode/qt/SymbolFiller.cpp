// Grouping a symbol's rectangles by colour.
#include "barcode/qt/SymbolFiller.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace tessaly::barcode {

namespace {

// True when no two rectangles share any area (touching edges are fine).
bool Disjoint(std::vector<QRectF> rects)
{
    // Sorting by left edge lets the inner loop stop at the first rectangle that starts at or
    // beyond the right edge of rects[i]. The strict comparisons count rectangles that only touch
    // as disjoint: [0,2)×[0,1) and [2,3)×[0,1) give 2 < 2, false, so that pair is never tested.
    // The vector is taken by value, so sorting leaves the caller's order intact.
    std::sort(rects.begin(), rects.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size() && rects[j].left() < rects[i].right(); ++j)
            if (rects[j].top() < rects[i].bottom() && rects[i].top() < rects[j].bottom())
                return false;
    return true;
}

QRectF Bounds(const std::vector<QRectF>& rects)
{
    // The first rectangle is taken as it stands instead of being united with the empty starting
    // value.
    return std::accumulate(rects.begin(), rects.end(), QRectF(), [](const QRectF& sum, const QRectF& r) {
        return sum.isNull() ? r : sum.united(r);
    });
}

// True when disjoint `rects` cover their bounding box: their areas add up to its area.
bool TileTheirBounds(const std::vector<QRectF>& rects)
{
    // Comparing areas proves a tiling only because FillGrouped reaches this check with disjoint
    // rectangles. Example: bars 2×10 and spaces 3×10 side by side in a 5×10 box give 20 + 30 = 50,
    // the box's area.
    const QRectF box = Bounds(rects);
    const double area = std::accumulate(rects.begin(), rects.end(), 0.0, [](double sum, const QRectF& r) {
        return sum + r.width() * r.height();
    });
    const double boxArea = box.width() * box.height();
    // The tolerance is relative to the box, so it absorbs floating-point rounding at any scale.
    return std::abs(area - boxArea) <= 1e-9 * boxArea;
}

} // namespace

SymbolFiller::SymbolFiller(QPainter& painter, QPointF origin)
    : painter_(painter), grid_(DeviceGrid::Of(painter, origin))
{
    // Saved before the transform and pen change; the destructor restores the state.
    painter_.save();
    // With a grid, ToDevice already snaps rectangles to device pixels, so they are drawn under the
    // identity transform.
    if (grid_)
        painter_.setWorldTransform(QTransform());
    // With no pen, drawRects fills only the brush area, and no outline reaches past the snapped
    // edges.
    painter_.setPen(Qt::NoPen);
}

SymbolFiller::~SymbolFiller()
{
    // Pieces still gathered are painted before the restore, under this filler's transform and pen.
    Flush();
    painter_.restore();
}

QRectF SymbolFiller::ToDevice(const QRectF& logical) const
{
    // Without a grid the rectangle stays in painter units and goes through the painter's own
    // transform.
    return grid_ ? QRectF(grid_->Snap(logical)) : logical;
}

void SymbolFiller::Fill(const QRectF& logical, const QColor& colour)
{
    // Earlier Add pieces are painted first, so this fill comes after them in painting order.
    Flush();
    painter_.fillRect(ToDevice(logical), colour);
}

void SymbolFiller::Add(const QRectF& logical, const QColor& colour)
{
    const QRectF rect = ToDevice(logical);
    // Rectangles that snap to zero width or height cover no pixel and are dropped. They then take
    // no part in the colour count.
    if (!rect.isEmpty())
        pieces_.push_back({rect, colour.rgba()});
}

void SymbolFiller::FillDevice(const QRect& device, const QColor& colour)
{
    // Flushed first for the same ordering reason as Fill.
    Flush();
    painter_.fillRect(device, colour);
}

void SymbolFiller::AddDevice(const QRect& device, const QColor& colour)
{
    if (!device.isEmpty())
        pieces_.push_back({QRectF(device), colour.rgba()});
}

void SymbolFiller::Flush()
{
    if (pieces_.empty())
        return;
    // Distinct colours are kept in the order they were first added.
    std::vector<QRectF> rects;
    std::vector<QRgb> colours;
    for (const Piece& piece : pieces_) {
        rects.push_back(piece.rect);
        if (std::find(colours.begin(), colours.end(), piece.colour) == colours.end())
            colours.push_back(piece.colour);
    }
    // Overlapping rectangles of different colours show the one painted last: keep the order.
    if (colours.size() > 1 && !Disjoint(rects))
        FillInTurn();
    else
        FillGrouped(std::move(colours));
    // Clearing lets the filler gather again. A Flush with nothing gathered returns at once.
    pieces_.clear();
}

void SymbolFiller::FillInTurn()
{
    // One fill per piece, in the order added, so where pieces overlap the later colour shows.
    for (const Piece& piece : pieces_)
        painter_.fillRect(piece.rect, QColor::fromRgba(piece.colour));
}

void SymbolFiller::FillGrouped(std::vector<QRgb> colours)
{
    const auto rectsOf = [this](QRgb colour) {
        std::vector<QRectF> rects;
        for (const Piece& piece : pieces_)
            if (piece.colour == colour)
                rects.push_back(piece.rect);
        return rects;
    };
    // The box shortcut needs exactly two colours that together cover every pixel of the box.
    if (colours.size() == 2) {
        std::vector<QRectF> all;
        for (const Piece& piece : pieces_)
            all.push_back(piece.rect);
        if (TileTheirBounds(all)) {
            // The colour with more rectangles (the spaces, as a rule) becomes the box's fill.
            std::vector<QRectF> first = rectsOf(colours[0]), second = rectsOf(colours[1]);
            // colours[0] becomes the colour with more rectangles. Example: 12 spaces and 11 bars,
            // so the spaces fill the box in one operation and only the 11 bars follow. On a tie
            // the first colour stays.
            if (first.size() < second.size()) {
                std::swap(first, second);
                std::swap(colours[0], colours[1]);
            }
            painter_.fillRect(Bounds(all), QColor::fromRgba(colours[0]));
            // The box colour is removed, so the loop below paints only the other colour over the
            // box.
            colours.erase(colours.begin());
        }
    }
    for (const QRgb colour : colours) {
        const std::vector<QRectF> rects = rectsOf(colour);
        // One brush and one drawRects per colour. Disjoint rectangles make the order between
        // colours irrelevant.
        painter_.setBrush(QColor::fromRgba(colour));
        painter_.drawRects(rects.data(), int(rects.size()));
    }
}

} // namespace tessaly::barcode
