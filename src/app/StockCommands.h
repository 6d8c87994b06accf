// The label stocks on the design tab: the button btStocks opens the stock list, the chosen
// stock fills the sheet fields, and its label's outline is drawn over the design surface and
// over every cell of the print preview.
#pragma once

#include "app/StockLibrary.h"
#include "app/StockListDialog.h"

#include <QObject>

#include <functional>

namespace tessaly::view { class TdtpDocumentView; }

namespace tessaly::app {

class SheetFields;

class StockCommands : public QObject {
public:
    // `preview` (may be null) is the print preview's view: the outlines are drawn on every cell.
    StockCommands(SheetFields& fields, view::TdtpDocumentView& labelView, view::TdtpDocumentView* preview,
                  const QString& programFolder, std::function<QString(int)> text, QWidget* dialogParent);

    StockLibrary& library() { return *library_; }
    StockListDialog& dialog() { return *dialog_; }

    // btStocks: shows the list; a stock chosen fills the sheet fields.
    void OpenStockList();

private:
    SheetFields& fields_;
    StockLibrary* library_;
    StockListDialog* dialog_;
};

} // namespace tessaly::app
