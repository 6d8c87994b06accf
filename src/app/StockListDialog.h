// The stock list: every label stock, searchable, the built-in ones first; choosing one fills
// the sheet fields, and the current sheet can be saved as the user's own stock.
#pragma once

#include "app/StockLibrary.h"
#include "sheet/SheetLayout.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace tessaly::app {

// Controls: edStockSearch, gridStocks (stock, size, per sheet, description), labStocks,
// btChooseStock (default; a double click also chooses), btSaveStock, btCancelStock.
class StockListDialog : public QDialog {
    Q_OBJECT
public:
    StockListDialog(StockLibrary& library, std::function<QString(int)> text, QWidget* parent = nullptr);

    // The stock chosen when the dialog was accepted.
    const std::optional<sheet::LabelStock>& chosen() const { return chosen_; }

    // The sheet as it is, in millimetres, for "Save as my stock"; and where it is written.
    std::function<sheet::SheetLayout()> currentLayout;
    std::filesystem::path ownStockFolder;
    // Asks brand, part and description; false when cancelled. Tests answer in its place.
    std::function<bool(sheet::LabelStock&)> askStockName;
    std::function<void(const QString& caption, const QString& text)> showMessage;

    // Shows the stocks matching the search box (or "reading" while the catalogue loads).
    void Refill();
    void ChooseCurrent();
    void SaveOwnStock();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool askWithDialog(sheet::LabelStock& stock);

    StockLibrary& library_;
    std::function<QString(int)> text_;
    QLineEdit* search_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<const sheet::LabelStock*> shown_;
    std::shared_ptr<const sheet::StockCatalogue> catalogue_;   // keeps shown_ alive
    std::optional<sheet::LabelStock> chosen_;
};

// The user's own stock from the sheet as it is (millimetres): the cells as printed, the counts
// the sheet gives, its outline.
sheet::LabelStock OwnStockFromLayout(const sheet::SheetLayout& layoutMm);

} // namespace tessaly::app
