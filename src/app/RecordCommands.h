// The record commands of the page "Base de données": the buttons under the grid, the double
// click on a row and the grid's pop-up menu popupcompte.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QMenu;

namespace tessaly::data {
class ArticleBase;
}

namespace tessaly::app {

class DatabasePage;
class Tfchangequantite;
class Tfcremodcpte;

// Menu entries (objectName): mseltout, mdeseltout, majoutcompte, mvisumodifcompte,
// msupprimecompte, Changerletop1, mCochertout, mdecochertout, mchangerquantitetout,
// mtriordrecreation.
class RecordCommands : public QObject {
    Q_OBJECT
public:
    RecordCommands(DatabasePage& page, data::ArticleBase& base, std::function<QString(int)> text);

    QMenu* menu() const { return menu_; }
    Tfcremodcpte* editor() const { return editor_; }
    Tfchangequantite* quantityDialog() const { return quantityDialog_; }

    void create();
    // The current row's record, when there is a current row with a number other than 0.
    void modify();
    void remove();
    void selectAll();
    void unselectAll();
    void invertFlag();
    // Flag ("O") or unflag ("N") the selected rows.
    void setFlag(bool flagged);
    void changeQuantity();
    void creationOrder();

    // Asks a Yes/No question; a message box by default.
    std::function<bool(const QString& caption, const QString& text)> confirm;

private:
    void buildMenu();
    void connectPage();
    std::vector<std::size_t> selectedRows() const;
    // Runs `action` with the hourglass cursor and the grid disabled and not repainting, then
    // repaints the rows; false when it failed (its error is swallowed).
    bool whileBusy(const std::function<void()>& action);

    DatabasePage& page_;
    data::ArticleBase& base_;
    std::function<QString(int)> text_;
    QMenu* menu_ = nullptr;
    Tfcremodcpte* editor_ = nullptr;
    Tfchangequantite* quantityDialog_ = nullptr;
};

} // namespace tessaly::app
