/*
 * Wires the record commands of the database page to the article base: a pop-up menu on the grid,
 * the create, modify and delete buttons, and the grid's double click and current-row changes.
 * Commands work either on the rows selected in the grid or on the base list's current row, which
 * the current-row signal keeps in step with the grid. Deletion, flag and quantity changes run
 * through whileBusy, which disables and freezes the grid and then has the model repaint its rows.
 * The editor and quantity dialogs are made once and reused by every command.
 */
#include "app/RecordCommands.h"

#include "app/DatabasePage.h"
#include "app/DialogParts.h"
#include "app/Tfchangequantite.h"
#include "app/Tfcremodcpte.h"
#include "data/ArticleBase.h"
#include "data/RecordActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <algorithm>

namespace tessaly::app {
namespace {

constexpr int kQuantityColumn = 16;

} // namespace

// Parented to the page, so Qt deletes the commands with it. `confirm` may be replaced after
// construction.
RecordCommands::RecordCommands(DatabasePage& page, data::ArticleBase& base, std::function<QString(int)> text)
    : QObject(&page), page_(page), base_(base), text_(std::move(text))
{
    confirm = YesNoQuestions(&page_);
    editor_ = new Tfcremodcpte(base_, text_, &page_);
    quantityDialog_ = new Tfchangequantite(text_, &page_);
    buildMenu();
    connectPage();
}

void RecordCommands::buildMenu()
{
    // Child of the page. Separators group the selection, record, flag and sort entries.
    menu_ = new QMenu(&page_);
    menu_->setObjectName("popupcompte");
    const auto entry = [this](const char* name, int text, auto action) {
        QAction* a = menu_->addAction(text_(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, action);
    };
    entry("mseltout", 221, [this] { selectAll(); });
    entry("mdeseltout", 222, [this] { unselectAll(); });
    menu_->addSeparator();
    entry("majoutcompte", 204, [this] { create(); });
    entry("mvisumodifcompte", 205, [this] { modify(); });
    menu_->addSeparator();
    entry("msupprimecompte", 206, [this] { remove(); });
    menu_->addSeparator();
    entry("Changerletop1", 224, [this] { invertFlag(); });
    entry("mCochertout", 225, [this] { setFlag(true); });
    entry("mdecochertout", 226, [this] { setFlag(false); });
    entry("mchangerquantitetout", 227, [this] { changeQuantity(); });
    menu_->addSeparator();
    entry("mtriordrecreation", 228, [this] { creationOrder(); });
}

void RecordCommands::connectPage()
{
    QTableView* grid = page_.grid();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
        [this, grid](const QPoint& at) { menu_->popup(grid->viewport()->mapToGlobal(at)); });
    // The quantity column is edited in place; a double click elsewhere opens the record.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != kQuantityColumn)
            modify();
    });
    // Keeps the base list's current row on the grid's current row, which modify() reads. An
    // invalid index leaves the list where it was.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            if (current.isValid())
                base_.list().moveTo(static_cast<std::size_t>(current.row()));
        });
    // Buttons are looked up by objectName among the page's children. A button that is not found is
    // passed over.
    const auto button = [this](const char* name, auto action) {
        if (auto* b = page_.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, action);
    };
    button("sAjout", [this] { create(); });
    button("smodif", [this] { modify(); });
    button("ssupprime", [this] { remove(); });
}

std::vector<std::size_t> RecordCommands::selectedRows() const
{
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : page_.grid()->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    // Sorted ascending, so the data actions get the rows in grid order whatever order they were
    // selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool RecordCommands::whileBusy(const std::function<void()>& action)
{
    QTableView* grid = page_.grid();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid->setEnabled(false);
    grid->setUpdatesEnabled(false);
    bool done = true;
    try {
        action();
    } catch (...) {
        done = false;
    }
    // The rows are repainted and the grid re-enabled even when the action throws, so a failed
    // command does not leave the grid frozen.
    page_.model()->rowsChanged();
    grid->setUpdatesEnabled(true);
    grid->setEnabled(true);
    QApplication::restoreOverrideCursor();
    return done;
}

void RecordCommands::create()
{
    editor_->setCreate();
    editor_->exec();
    // Only an editor result of "OK" leads to prequetebase; any other result leaves the grid as it
    // was.
    if (editor_->result() == QLatin1String("OK"))
        page_.prequetebase();
}

void RecordCommands::modify()
{
    const auto row = base_.list().currentRow();
    if (!row)
        return;
    // A row without a number reads as 0 and, like 0 itself, opens nothing.
    const std::int64_t num = base_.list().integer(*row, "num").value_or(0);
    if (num == 0)
        return;
    editor_->setModify(*row, num);
    editor_->exec();
    // The rows are repainted whatever the editor returned.
    page_.model()->rowsChanged();
}

void RecordCommands::remove()
{
    // Rows are deleted only after a Yes to texts 218 and 217. pcomptefiches runs whether or not
    // the user confirmed.
    if (confirm(text_(218), text_(217))) {
        bool refresh = false;
        whileBusy([&] {
            const auto rows = selectedRows();
            // beginRefresh and endRefresh bracket the deletion. DeleteRows' own error is swallowed
            // so that endRefresh still runs.
            page_.model()->beginRefresh();
            try {
                refresh = data::DeleteRows(base_, rows);
            } catch (...) {
            }
            page_.model()->endRefresh();
        });
        // prequetebase follows only when DeleteRows returned true.
        if (refresh)
            page_.prequetebase();
    }
    page_.pcomptefiches();
}

void RecordCommands::selectAll()
{
    page_.grid()->selectAll();
    const int last = page_.model()->rowCount() - 1;
    if (last >= 0)
        page_.grid()->selectionModel()->setCurrentIndex(page_.model()->index(last, 1), QItemSelectionModel::NoUpdate);
}

void RecordCommands::unselectAll()
{
    page_.grid()->clearSelection();
}

void RecordCommands::invertFlag()
{
    whileBusy([this] { data::InvertFlagOfRows(base_, selectedRows()); });
}

void RecordCommands::setFlag(bool flagged)
{
    const bool done = whileBusy(
        [&] { data::SetFlagOfRows(base_, selectedRows(), flagged ? "O" : "N"); });
    // whileBusy swallows the error. Only its false result reveals the failure, and the message
    // names the action that failed.
    if (!done)
        page_.showMessage(QStringLiteral("Erreur/Error "),
            flagged ? QStringLiteral("accochertoutExecute") : QStringLiteral("acdecochertoutExecute"));
}

void RecordCommands::changeQuantity()
{
    quantityDialog_->exec();
    if (quantityDialog_->result() != QLatin1String("OK"))
        return;
    // The quantity is read from the dialog inside the action, after the dialog has closed with OK.
    whileBusy([this] { data::SetQuantityOfRows(base_, selectedRows(), quantityDialog_->quantity()); });
}

void RecordCommands::creationOrder()
{
    // The sort state changes first; prequetebase then runs with it.
    page_.sortState().creationOrder();
    page_.prequetebase();
}

} // namespace tessaly::app
