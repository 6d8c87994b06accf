/*
 * Edits a list of search criteria in a dialog. Each criterion (field number, comparison operator,
 * value, AND/OR connector) is one row of a five-column grid whose first column is hidden.
 * setCriteria hands in the list before showing, and each showing lays it into the grid with at
 * least one row. The add, modify and remove buttons change only the grid; add and modify open the
 * edit group, and its confirm button (validate) writes the row. Every close, by any button, passes
 * through done, which copies the grid's filled rows back into criteria_; result_ becomes "OK" once
 * validate or remove has run during the showing.
 */
#include "app/Tfcriterebase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {

constexpr int kColumns = 5; // 0 hidden, then field, operator, value, connector
constexpr int kFieldText = 113; // "Champs "
constexpr int kOperatorText = 207;
constexpr int kValueText = 208;
constexpr int kCloseText = 301;
constexpr int kConfirmCriterionText = 316;
const QColor kTitleColour(0xC7, 0xB9, 0xC8);
const QColor kEvenRowColour(0xE1, 0xFF, 0xF4);

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QComboBox* List(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

// A cell with no item, such as one never set, reads as an empty string, so callers need no null
// check.
QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// findText gives -1 for a text the list lacks, and index -1 leaves the list with no current entry
// rather than keeping the previous one.
void SelectItem(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(list->findText(text));
}

} // namespace

Tfcriterebase::Tfcriterebase(std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), text_(std::move(text))
{
    setObjectName("Tfcriterebase");
    setWindowTitle(text_(203));

    grid_ = new QTableWidget(this);
    grid_->setObjectName("grillecritere");
    grid_->setColumnCount(kColumns);
    // Rows are picked whole and one at a time, and cells cannot be typed into, so the grid changes
    // only through the edit group and the remove button.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->verticalHeader()->hide();
    grid_->setHorizontalHeaderLabels(
        {QString(), text_(kFieldText).trimmed(), text_(kOperatorText), text_(kValueText), "AND/OR"});
    grid_->horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; }").arg(kTitleColour.name()));
    // Every title is shown whole; the value column takes the room left.
    QHeaderView* titles = grid_->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::ResizeToContents);
    titles->setSectionResizeMode(3, QHeaderView::Stretch);
    // Column 0 stays empty and hidden; columns 1 to 4 hold the criterion's field, operator, value
    // and connector.
    grid_->setColumnHidden(0, true);
    // A double click runs the same modify as the modify button, editing the grid's current row.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { modify(); });

    editGroup_ = new QGroupBox(this);
    editGroup_->setObjectName("gcritere");
    QStringList fields;
    // The field choices are the texts "1" to "15"; modify finds them again by text when a row is
    // loaded into the editor.
    for (int n = 1; n <= 15; ++n)
        fields << QString::number(n);
    field_ = List("CoChamp", fields, editGroup_);
    op_ = List("CoOperateur", {"=", ">", ">=", "<", "<="}, editGroup_);
    value_ = new QLineEdit(editGroup_);
    value_->setObjectName("Evaleur");
    connector_ = List("CoAndor", {"AND", "OR"}, editGroup_);
    auto* spvalide = Button("spvalide", text_(kConfirmCriterionText), editGroup_);
    auto* editLayout = new QGridLayout(editGroup_);
    editLayout->addWidget(new QLabel(text_(kFieldText).trimmed(), editGroup_), 0, 0);
    editLayout->addWidget(new QLabel(text_(kOperatorText), editGroup_), 0, 1);
    editLayout->addWidget(new QLabel(text_(kValueText), editGroup_), 0, 2);
    editLayout->addWidget(field_, 1, 0);
    editLayout->addWidget(op_, 1, 1);
    editLayout->addWidget(value_, 1, 2);
    editLayout->addWidget(connector_, 1, 3);
    editLayout->addWidget(spvalide, 1, 4);

    auto* sAjout = Button("sAjout", text_(204), this);
    auto* smodif = Button("smodif", text_(205), this);
    auto* ssupprime = Button("ssupprime", text_(206), this);
    auto* boutok = Button("boutok", text_(kCloseText), this);
    connect(sAjout, &QPushButton::clicked, this, &Tfcriterebase::add);
    connect(smodif, &QPushButton::clicked, this, &Tfcriterebase::modify);
    connect(ssupprime, &QPushButton::clicked, this, &Tfcriterebase::remove);
    connect(spvalide, &QPushButton::clicked, this, &Tfcriterebase::validate);
    connect(boutok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {sAjout, smodif, ssupprime})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(boutok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
    layout->addWidget(editGroup_);
    resize(480, 360);
}

// Keeps a copy cut to its first kMaxCriteria entries; the grid is filled from it at the next
// showing, not here.
void Tfcriterebase::setCriteria(const std::vector<data::Criterion>& criteria)
{
    criteria_ = criteria;
    if (criteria_.size() > kMaxCriteria)
        criteria_.resize(kMaxCriteria);
}

void Tfcriterebase::showEvent(QShowEvent* event)
{
    // Each showing starts clean: no result, no edit in progress, the grid rebuilt from criteria_
    // and the edit group hidden.
    result_.clear();
    mode_ = Mode::None;
    fillGrid();
    editGroup_->hide();
    QDialog::showEvent(event);
}

void Tfcriterebase::done(int r)
{
    // accept, reject and the window's close all end in done, so criteria_ matches the grid
    // whichever way the dialog closes.
    writeBack(); // every close keeps what the grid shows
    QDialog::done(r);
}

void Tfcriterebase::fillGrid()
{
    // At least one row: with no criteria the grid shows a single empty row, which validate later
    // fills instead of adding a row. Example: 0 criteria give 1 empty row, 3 criteria give 3 rows.
    grid_->setRowCount(std::max<int>(1, static_cast<int>(criteria_.size())));
    for (int row = 0; row < grid_->rowCount(); ++row)
        setRow(row, row < static_cast<int>(criteria_.size()) ? criteria_[static_cast<std::size_t>(row)] : data::Criterion{});
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 1);
}

void Tfcriterebase::setRow(int row, const data::Criterion& c)
{
    // The hidden column 0 still gets an item, so every cell of the row has one.
    const QString texts[kColumns] = {QString(), QString::fromStdString(c.field), QString::fromStdString(c.op),
        QString::fromStdString(c.value), QString::fromStdString(c.connector)};
    for (int column = 0; column < kColumns; ++column)
        grid_->setItem(row, column, new QTableWidgetItem(texts[column]));
    // All rows are repainted, not only this one, because a row just appended at the end also needs
    // its colour.
    paintRows();
}

void Tfcriterebase::paintRows()
{
    // Data rows alternate, counted from 1: odd rows white, even rows light green.
    for (int row = 0; row < grid_->rowCount(); ++row)
        for (int column = 0; column < kColumns; ++column)
            if (QTableWidgetItem* item = grid_->item(row, column))
                item->setBackground(row % 2 == 0 ? QColor(Qt::white) : kEvenRowColour);
}

void Tfcriterebase::writeBack()
{
    criteria_.clear();
    // Rows whose field cell is empty, such as the placeholder row, are skipped, and reading stops
    // at kMaxCriteria kept rows. Example: field cells "3", empty, "7" give two criteria.
    for (int row = 0; row < grid_->rowCount() && criteria_.size() < kMaxCriteria; ++row) {
        if (CellText(grid_, row, 1).isEmpty())
            continue;
        criteria_.push_back({CellText(grid_, row, 1).toStdString(), CellText(grid_, row, 2).toStdString(),
            CellText(grid_, row, 3).toStdString(), CellText(grid_, row, 4).toStdString()});
    }
}

void Tfcriterebase::add()
{
    // Mode Add makes validate ignore editedRow_ and place the criterion in the last row if empty
    // or in a new one; the controls reset to their first entries and an empty value.
    mode_ = Mode::Add;
    field_->setCurrentIndex(0);
    op_->setCurrentIndex(0);
    value_->clear();
    connector_->setCurrentIndex(0);
    editGroup_->show();
}

void Tfcriterebase::modify()
{
    mode_ = Mode::Modify;
    editedRow_ = grid_->currentRow();
    // No current row, or an empty one, opens nothing, though the mode has already been set to
    // Modify.
    if (editedRow_ < 0 || CellText(grid_, editedRow_, 1).isEmpty())
        return;
    SelectItem(field_, CellText(grid_, editedRow_, 1));
    SelectItem(op_, CellText(grid_, editedRow_, 2));
    value_->setText(CellText(grid_, editedRow_, 3));
    SelectItem(connector_, CellText(grid_, editedRow_, 4));
    editGroup_->show();
}

void Tfcriterebase::validate()
{
    const data::Criterion c{field_->currentText().toStdString(), op_->currentText().toStdString(),
        value_->text().toStdString(), connector_->currentText().toStdString()};
    int row = editedRow_;
    // Outside Modify, or when the stored row no longer exists, the criterion goes into the last
    // row if that row is empty, else into a new row appended at the end. Example: only the empty
    // placeholder row (count 1) gives row 0; two filled rows give row 2 and a count of 3.
    if (mode_ != Mode::Modify || row < 0 || row >= grid_->rowCount()) {
        row = grid_->rowCount() - 1;
        if (row < 0 || !CellText(grid_, row, 1).isEmpty()) {
            row = grid_->rowCount();
            grid_->setRowCount(row + 1);
        }
    }
    setRow(row, c);
    editGroup_->hide();
    result_ = "OK";
}

void Tfcriterebase::remove()
{
    mode_ = Mode::None;
    const int row = grid_->currentRow();
    if (row >= 0) {
        // The last remaining row is emptied rather than removed, so the grid always keeps one row
        // for validate to fill.
        if (grid_->rowCount() == 1)
            setRow(0, {});
        else
            grid_->removeRow(row);
        // Removing a row shifts the rows below it up, so the colours are reassigned to keep the
        // alternation.
        paintRows();
    }
    // result_ is set even when no row was current and nothing changed.
    result_ = "OK";
    editGroup_->hide();
}

} // namespace tessaly::app
