// Filling a symbol's rectangles with few drawing operations: a printer's page description (a PDF
// content stream above all) pays for every colour change and every separate fill, so the
// rectangles of one colour go out as one fill, and where the rectangles of two colours tile the
// symbol, the symbol's box is filled in one colour and only the other colour's rectangles follow.
// The pixels are those of filling every rectangle in turn: the colours are opaque and, when they
// are grouped, no two rectangles overlap.
#pragma once

#include "barcode/qt/DeviceGrid.h"

#include <QColor>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace tessaly::barcode {

class SymbolFiller {
public:
    // Rectangles are given in `painter`'s units; they go to whole device pixels when its transform
    // keeps them upright (see DeviceGrid), `origin` being the symbol's origin in those units.
    SymbolFiller(QPainter& painter, QPointF origin);
    // Fills what Add gathered and gives the painter back its state.
    ~SymbolFiller();
    SymbolFiller(const SymbolFiller&) = delete;
    SymbolFiller& operator=(const SymbolFiller&) = delete;

    // Fills `logical` at once: a background the added rectangles are then painted over.
    void Fill(const QRectF& logical, const QColor& colour);
    // Gathers `logical` to be filled in `colour` after everything added before it.
    void Add(const QRectF& logical, const QColor& colour);
    // The same with rectangles already in device pixels; only while Grid() is set.
    void FillDevice(const QRect& device, const QColor& colour);
    void AddDevice(const QRect& device, const QColor& colour);
    // The device grid the rectangles go to; empty when the painter's transform turns them.
    const std::optional<DeviceGrid>& Grid() const { return grid_; }
    // Fills what was gathered: what comes after is painted over it. Needed where the device
    // rounds shared edges so that a fill covers the pixel line beyond its edge (Ghostscript's
    // any-part-of-a-pixel rule): the rectangle painted later then owns that line.
    void Flush();

private:
    struct Piece {
        QRectF rect;
        QRgb colour;
    };
    QRectF ToDevice(const QRectF& logical) const;
    void FillInTurn();
    void FillGrouped(std::vector<QRgb> colours);

    QPainter& painter_;
    std::optional<DeviceGrid> grid_;
    std::vector<Piece> pieces_;
};

} // namespace tessaly::barcode
