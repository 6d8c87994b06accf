// Wiring of the stock list to the sheet fields and the design surface.
#include "app/StockCommands.h"

#include "app/SheetFields.h"
#include "view/DocumentView.h"
#include "sheet/SheetGrid.h"
#include "view/LabelOutlinePath.h"

#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace tessaly::app {
namespace {

std::filesystem::path EnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// Beyond this many cells the preview is too small to show outlines anyway.
constexpr int MaxOutlinedCells = 10000;

// The outlines of every cell of the sheet, as the print run places the label page's copies:
// turned labels stand on the bottom edge of their cell's placement.
QPainterPath SheetOutlines(const SheetFields& fields, const document::TdtpPage& label)
{
    sheet::SheetLayout cells = sheet::InMillimetres(fields.layout());
    cells.labelWidth = label.DocWidth();
    cells.labelHeight = label.DocHeight();
    const sheet::GridGeometry geometry = sheet::GeometryOf(cells);
    const sheet::SheetGrid grid(geometry);
    QPainterPath outlines;
    for (int c = 1; c <= std::min(grid.LabelsPerPage(), MaxOutlinedCells); ++c) {
        const sheet::CellPlacement at = grid.Placement(c);
        const double top = at.angle != 0 ? at.top - geometry.cellHeight : at.top;
        outlines.addPath(view::LabelOutlinePath(fields.labelOutline(),
                                                QRectF(at.left, top, geometry.cellWidth, geometry.cellHeight)));
    }
    return outlines;
}

} // namespace

StockCommands::StockCommands(SheetFields& fields, view::TdtpDocumentView& labelView, view::TdtpDocumentView* preview,
                             const QString& programFolder, std::function<QString(int)> text, QWidget* dialogParent)
    : QObject(dialogParent), fields_(fields)
{
    library_ = new StockLibrary(programFolder.toStdString(), [&fields] { return fields.sizeTable(); }, this);
    dialog_ = new StockListDialog(*library_, std::move(text), dialogParent);
    dialog_->currentLayout = [&fields] { return sheet::InMillimetres(fields.layout()); };
    dialog_->ownStockFolder = sheet::OwnStockFolder(EnvironmentPath("HOME"), EnvironmentPath("XDG_CONFIG_HOME"));
    connect(fields.stocksButton(), &QPushButton::clicked, this, &StockCommands::OpenStockList);
    // The outline of a round, elliptic or disc label, over the label page as designed.
    labelView.OnPaintPageDecoration = [&fields, &labelView](QPainter& painter, const QTransform& mmToViewport) {
        const document::TdtpPage* page = labelView.Document().CurrentPage();
        const QRectF cell(0, 0, page->DocWidth(), page->DocHeight());
        view::DrawLabelOutline(painter, view::LabelOutlinePath(fields.labelOutline(), cell), mmToViewport);
    };
    fields.stockChanged = [&labelView] { labelView.viewport()->update(); };
    if (preview)
        preview->OnPaintPageDecoration = [&fields, &labelView](QPainter& painter, const QTransform& mmToViewport) {
            if (const document::TdtpPage* label = labelView.Document().CurrentPage())
                view::DrawLabelOutline(painter, SheetOutlines(fields, *label), mmToViewport);
        };
}

void StockCommands::OpenStockList()
{
    if (dialog_->exec() == QDialog::Accepted && dialog_->chosen())
        fields_.ApplyStock(*dialog_->chosen());
}

} // namespace tessaly::app
