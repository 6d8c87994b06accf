// The stock list dialog and saving the user's own stock.
#include "app/StockListDialog.h"

#include "lang/UIText.h"
#include "sheet/SheetGrid.h"
#include "sheet/TemplateWriter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Formats a length in millimetres with at most five significant digits, with trailing zeros
// dropped: 63.50 shows as "63.5" and 12.3456 as "12.346".
QString Length(double mm)
{
    return QString::number(mm, 'g', 5);
}

// Auto-default is cleared so that Enter does not press whichever button has focus; only the button
// made default (btChooseStock) answers Enter.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The label size stored is the grid's cell size, and the columns and rows are those the grid
// derives from the layout, so the saved stock describes the sheet as it is laid out rather than as
// it was typed.
sheet::LabelStock OwnStockFromLayout(const sheet::SheetLayout& layoutMm)
{
    const sheet::GridGeometry geometry = sheet::GeometryOf(layoutMm);
    const sheet::SheetGrid grid(geometry);
    sheet::LabelStock stock;
    sheet::CopySheetLengths(layoutMm, stock);
    stock.labelWidth = geometry.cellWidth;
    stock.labelHeight = geometry.cellHeight;
    stock.columns = grid.Columns();
    stock.rows = grid.Rows();
    stock.outline = layoutMm.outline;
    stock.paper = "Other";
    return stock;
}

// The grid's four columns are filled by Refill as name, size, labels per sheet and description.
StockListDialog::StockListDialog(StockLibrary& library, std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), library_(library), text_(std::move(text))
{
    setObjectName(QStringLiteral("StockListDialog"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edStockSearch"));
    search_->setClearButtonEnabled(true);
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("gridStocks"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("labStocks"));
    auto* choose = Button(text_(575), "btChooseStock", this);
    choose->setDefault(true);
    auto* save = Button(text_(577), "btSaveStock", this);
    auto* cancel = Button(text_(576), "btCancelStock", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(grid_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(760, 520);
    // showMessage and askStockName are public hooks; these defaults use a warning box and
    // askWithDialog, and either can be replaced before the dialog is used.
    showMessage = [this](const QString& caption, const QString& message) {
        QMessageBox::warning(this, caption, message);
    };
    askStockName = [this](sheet::LabelStock& stock) { return askWithDialog(stock); };
    connect(search_, &QLineEdit::textChanged, this, &StockListDialog::Refill);
    // A list opened before the background reading ends is filled again once the library reports it
    // has loaded.
    connect(&library_, &StockLibrary::loaded, this, &StockListDialog::Refill);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &StockListDialog::ChooseCurrent);
    connect(choose, &QPushButton::clicked, this, &StockListDialog::ChooseCurrent);
    connect(save, &QPushButton::clicked, this, &StockListDialog::SaveOwnStock);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Captions are set on every showing, so they follow the interface language current at that moment.
void StockListDialog::showEvent(QShowEvent* event)
{
    setWindowTitle(text_(568));
    search_->setPlaceholderText(text_(569));
    grid_->setHorizontalHeaderLabels({text_(570), text_(571), text_(572), text_(573)});
    // Clearing the earlier choice means a cancelled showing leaves chosen() empty.
    chosen_.reset();
    library_.Load();
    Refill();
    search_->setFocus();
    QDialog::showEvent(event);
}

// catalogue_ is kept as a shared pointer because shown_ points into it; a Reload that replaces the
// library's catalogue leaves these pointers valid until the next Refill.
void StockListDialog::Refill()
{
    catalogue_ = library_.Catalogue();
    shown_ = catalogue_ ? catalogue_->Search(search_->text().toStdString()) : std::vector<const sheet::LabelStock*>{};
    grid_->setRowCount(int(shown_.size()));
    for (int row = 0; row < int(shown_.size()); ++row) {
        const sheet::LabelStock& s = *shown_[std::size_t(row)];
        // Any interface language other than English uses the French description when one exists;
        // otherwise the English one is shown.
        const bool french = lang::CurrentInterfaceLanguage().Language() != lang::kEnglish;
        const QString description = FromStd(french && !s.descriptionFr.empty() ? s.descriptionFr : s.descriptionEn);
        const QString cells[] = {FromStd(s.Name()), Length(s.labelWidth) + " x " + Length(s.labelHeight) + " mm",
                                 QString::number(s.LabelsPerSheet()), description};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (s.builtIn)
                item->setBackground(palette().alternateBase());
            grid_->setItem(row, column, item);
        }
    }
    grid_->resizeColumnsToContents();
    // Selecting the first match lets Enter or btChooseStock take it without a click.
    if (!shown_.empty())
        grid_->selectRow(0);
    // Until the reading is done the grid stays empty and the status shows text 574.
    if (!catalogue_) {
        status_->setText(text_(574));
        return;
    }
    const int loaded = int(catalogue_->Stocks().size());
    status_->setText(text_(581).arg(loaded).arg(catalogue_->Unsupported().size()));
    QString skipped;
    for (const std::string& warning : catalogue_->Warnings())
        skipped += '\n' + FromStd(warning);
    // Each catalogue warning goes on its own line of the tooltip after text 582; with no warnings
    // the tooltip is cleared.
    status_->setToolTip(skipped.isEmpty() ? QString() : text_(582) + ':' + skipped);
}

void StockListDialog::ChooseCurrent()
{
    const int row = grid_->currentRow();
    // With no current row (-1) nothing is chosen and the dialog stays open.
    if (row < 0 || row >= int(shown_.size()))
        return;
    // The stock is copied, so the choice outlives the catalogue it came from.
    chosen_ = *shown_[std::size_t(row)];
    accept();
}

bool StockListDialog::askWithDialog(sheet::LabelStock& stock)
{
    QDialog dialog(this);
    dialog.setWindowTitle(text_(577));
    auto* brand = new QLineEdit(&dialog);
    auto* part = new QLineEdit(&dialog);
    auto* description = new QLineEdit(&dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(text_(584)));
    form->addRow(text_(578), brand);
    form->addRow(text_(579), part);
    form->addRow(text_(573), description);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancelling, or leaving the part number blank, refuses the save; brand and description may
    // stay empty.
    if (dialog.exec() != QDialog::Accepted || part->text().trimmed().isEmpty())
        return false;
    stock.brand = brand->text().trimmed().toStdString();
    stock.part = part->text().trimmed().toStdString();
    // The description goes only into the English text; the French one stays empty.
    stock.descriptionEn = description->text().trimmed().toStdString();
    return true;
}

void StockListDialog::SaveOwnStock()
{
    if (!currentLayout)
        return;
    // The layout passed in is expected in millimetres, as the lengths are copied into the stock
    // without conversion.
    sheet::LabelStock stock = OwnStockFromLayout(currentLayout());
    // The part number is checked again because a replacement askStockName may accept without
    // filling it.
    if (!askStockName || !askStockName(stock) || stock.part.empty())
        return;
    try {
        sheet::SaveOwnStock(ownStockFolder, stock);
    } catch (const std::exception& error) {
        // A failed write shows the error under caption 580 and the library is not read again.
        showMessage(text_(580), FromStd(error.what()));
        return;
    }
    // Setting the search to the new stock's name refills the grid at once from the old catalogue;
    // the Reload that follows triggers another refill through loaded, showing the saved stock.
    search_->setText(FromStd(stock.Name()));
    library_.Reload();
}

} // namespace tessaly::app
