/*
 * Imports article records from a CSV file through a two-page dialog. Page 1 takes the file, its
 * separator and the number of header lines; next moves to page 2, where a preview of the file and
 * one list per field map file columns onto the 15 record fields and the quantity. Each showing
 * refills the lists and loads the shared settings record into them; importWith stores the dialog's
 * choices back into that record before running the import, then closes the dialog. runAutomatic
 * drives the same path without user input, with the automatic flag set so problems are printed or
 * left unshown, and replaces the whole table; done clears the flag on every close.
 */
#include "app/Tfimportcsv.h"

#include "data/ArticleBase.h"
#include "data/csv/TableReplacement.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {

// Object names of the field lists: 1 gives "combcb", 2 and 3 give "combcb2" and "combcb3", 4 to 15
// give "combt1" to "combt12" (e.g. 7 gives "combt4").
QString FieldListName(int n)
{
    if (n == 1)
        return "combcb";
    if (n <= 3)
        return "combcb" + QString::number(n);
    return "combt" + QString::number(n - 3);
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A stored index the list cannot take selects its first entry.
void SelectIndex(QComboBox* list, int index)
{
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

} // namespace

Tfimportcsv::Tfimportcsv(data::ArticleBase& base, data::ImportSettings& settings, std::function<QString(int)> text,
    QWidget* parent)
    : QDialog(parent), base_(base), settings_(settings), text_(std::move(text))
{
    setObjectName("Tfimportcsv");
    // The default message hook; assigning showMessage after construction replaces it.
    showMessage = [this](const QString& caption, const QString& message) {
        QMessageBox::warning(this, caption, message, QMessageBox::Ok);
    };
    pages_ = new QStackedWidget(this);

    // Page 1: the file and how it is cut.
    auto* page1 = new QWidget(pages_);
    auto* gparametre = new QGroupBox(text_(91), page1);
    gparametre->setObjectName("gparametre");
    separator_ = new QComboBox(gparametre);
    separator_->setObjectName("combSepa");
    separator_->addItems({",", ";", "|"});
    headerLines_ = new QComboBox(gparametre);
    headerLines_->setObjectName("CombnbLentete");
    // Entry n holds the text of n, so the list index is the header line count itself (0 to 6), as
    // buildPreview and storeSettings use it.
    for (int n = 0; n <= 6; ++n)
        headerLines_->addItem(QString::number(n));
    auto* labinfo = new QLabel(text_(94), gparametre);
    labinfo->setObjectName("labinfo");
    path_ = new QLineEdit(gparametre);
    path_->setObjectName("LabchemFic");
    // Read-only: the path changes only through Souvrir, setPath or loadSettings.
    path_->setReadOnly(true);
    auto* souvrir = Button("Souvrir", text_(96), gparametre);
    connect(souvrir, &QPushButton::clicked, this, &Tfimportcsv::chooseFile);
    auto* g1 = new QGridLayout(gparametre);
    g1->addWidget(new QLabel(text_(92), gparametre), 0, 0);
    g1->addWidget(separator_, 0, 1);
    g1->addWidget(new QLabel(text_(93), gparametre), 1, 0);
    g1->addWidget(headerLines_, 1, 1);
    g1->addWidget(labinfo, 2, 0, 1, 3);
    g1->addWidget(new QLabel(text_(95), gparametre), 3, 0);
    g1->addWidget(path_, 3, 1);
    g1->addWidget(souvrir, 3, 2);
    (new QVBoxLayout(page1))->addWidget(gparametre);

    // Page 2: the preview and the mapping.
    auto* page2 = new QWidget(pages_);
    preview_ = new QTableWidget(page2);
    preview_->setObjectName("sgrille1");
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 numbers the rows, so the grid's own row header is not shown; a long value is cut
    // at its column's edge instead of wrapping over several lines.
    preview_->verticalHeader()->hide();
    preview_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    preview_->setWordWrap(false);
    preview_->setTextElideMode(Qt::ElideRight);
    auto* gparchamp = new QGroupBox(text_(100), page2);
    gparchamp->setObjectName("gparchamp");
    auto* g2 = new QGridLayout(gparchamp);
    for (int n = 1; n <= 15; ++n) {
        auto* list = new QComboBox(gparchamp);
        list->setObjectName(FieldListName(n));
        fields_[static_cast<std::size_t>(n - 1)] = list;
        // Four fields to a row pair, label above list: field n goes to rows (n-1)/4*2 and the
        // next, column (n-1)%4. Example: field 6 gives rows 2 and 3, column 1; field 15 gives rows
        // 6 and 7, column 2.
        g2->addWidget(new QLabel(text_(132) + " " + QString::number(n), gparchamp), (n - 1) / 4 * 2, (n - 1) % 4);
        g2->addWidget(list, (n - 1) / 4 * 2 + 1, (n - 1) % 4);
    }
    quantity_ = new QComboBox(gparchamp);
    quantity_->setObjectName("combQuantite");
    // The quantity list takes the free slot beside field 15, rows 6 and 7 of column 3.
    g2->addWidget(new QLabel(text_(122), gparchamp), 6, 3);
    g2->addWidget(quantity_, 7, 3);
    auto* v2 = new QVBoxLayout(page2);
    v2->addWidget(preview_, 1);
    v2->addWidget(gparchamp);

    pages_->addWidget(page1);
    pages_->addWidget(page2);

    previous_ = Button("bprecedent", text_(97), this);
    next_ = Button("bsuivant", text_(98), this);
    import_ = Button("bimport", text_(99), this);
    auto* sretour = Button("sretour", "OK", this);
    connect(previous_, &QPushButton::clicked, this, &Tfimportcsv::previous);
    connect(next_, &QPushButton::clicked, this, &Tfimportcsv::next);
    connect(import_, &QPushButton::clicked, this, [this] { importNow(); });
    // sretour closes without importing, so the settings record keeps what it held.
    connect(sretour, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(import_);
    buttons->addStretch();
    buttons->addWidget(sretour);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    resize(760, 560);
}

void Tfimportcsv::setPath(const QString& path) { path_->setText(path); }
QString Tfimportcsv::path() const { return path_->text(); }

void Tfimportcsv::showEvent(QShowEvent* event)
{
    setWindowTitle(text_(111));
    // The lists are filled before the settings are loaded, because loadSettings selects by index
    // and an index past a list's end counts as no column.
    fillLists();
    loadSettings();
    preview_->clear();
    // 16 columns: column 0 numbers the rows, columns 1 to 15 show the file's first 15 columns.
    preview_->setColumnCount(16);
    preview_->setRowCount(0);
    QStringList titles{QString()};
    for (int c = 1; c <= 15; ++c)
        titles << text_(112) + QString::number(c);
    preview_->setHorizontalHeaderLabels(titles);
    // Each showing starts on page 1 with an empty preview.
    showPage(0);
    QDialog::showEvent(event);
}

void Tfimportcsv::done(int r)
{
    // Every close, through import, sretour or otherwise, ends an automatic run.
    automatic_ = false;
    QDialog::done(r);
}

void Tfimportcsv::fillLists()
{
    for (int n = 1; n <= 15; ++n) {
        QComboBox* list = fields_[static_cast<std::size_t>(n - 1)];
        list->clear();
        for (int c = 1; c <= 15; ++c)
            list->addItem(text_(113) + QString::number(c));
        if (n > 1)
            list->addItem(text_(114));
    }
    quantity_->clear();
    for (int c = 1; c <= 15; ++c)
        quantity_->addItem(text_(113) + QString::number(c));
    // The quantity list ends with text 114 at index 15, then "1" and "0" at 16 and 17; the index,
    // not the text, is what is stored.
    quantity_->addItems({text_(114), "1", "0"});
}

void Tfimportcsv::loadSettings()
{
    // Settings never stored (valid false) show the values of a fresh ImportSettings.
    const data::ImportSettings shown = settings_.valid ? settings_ : data::ImportSettings{};
    SelectIndex(headerLines_, shown.headerLines);
    SelectIndex(separator_, shown.separatorIndex);
    // Field and quantity indexes outside their list select nothing (-1), unlike the separator and
    // header lists, which SelectIndex sends to their first entry.
    for (std::size_t i = 0; i < 15; ++i)
        fields_[i]->setCurrentIndex(shown.fieldColumn[i] >= 0 && shown.fieldColumn[i] < fields_[i]->count()
                ? shown.fieldColumn[i]
                : -1);
    quantity_->setCurrentIndex(
        shown.quantitySource >= 0 && shown.quantitySource < quantity_->count() ? shown.quantitySource : -1);
    // During an automatic run the stored path does not overwrite the one about to be imported.
    if (!automatic_)
        path_->setText(QString::fromStdString(shown.path));
}

void Tfimportcsv::storeSettings()
{
    // Marks the record as filled, so the next showing loads it rather than the defaults.
    settings_.valid = true;
    for (std::size_t i = 0; i < 15; ++i)
        settings_.fieldColumn[i] = fields_[i]->currentIndex() < 0 ? data::kNoColumn : fields_[i]->currentIndex();
    settings_.quantitySource = quantity_->currentIndex() < 0 ? data::kNoColumn : quantity_->currentIndex();
    settings_.separatorIndex = separator_->currentIndex();
    settings_.headerLines = headerLines_->currentIndex();
    // Only the first kImportPathMax characters are stored; importWith still runs the import with
    // the full path.
    settings_.path = path_->text().left(static_cast<int>(data::kImportPathMax)).toStdString();
}

void Tfimportcsv::showPage(int page)
{
    pages_->setCurrentIndex(page);
    // Previous works only on page 2, Next only on page 1, and Import is shown only on page 2.
    previous_->setEnabled(page == 1);
    next_->setEnabled(page == 0);
    import_->setVisible(page == 1);
}

void Tfimportcsv::chooseFile()
{
    const QString file = QFileDialog::getOpenFileName(
        this, text_(229), path_->text(), "csv (*.csv);;txt (*.txt)", nullptr, QFileDialog::ReadOnly);
    if (!file.isEmpty())
        path_->setText(file);
}

bool Tfimportcsv::next()
{
    // On page 2, Next does nothing and reports false.
    if (pages_->currentIndex() != 0)
        return false;
    if (path_->text().isEmpty()) {
        showMessage(text_(219), text_(101));
        return false;
    }
    // A path naming no existing file still leads to page 2, with the preview left as it was.
    if (QFileInfo::exists(path_->text()))
        buildPreview();
    showPage(1);
    return true;
}

void Tfimportcsv::previous()
{
    if (pages_->currentIndex() == 1)
        showPage(0);
}

void Tfimportcsv::buildPreview()
{
    const QString sep = separator_->currentText();
    // The separator is the first character of the selected entry, or ',' when none is selected;
    // with no header choice, 0 lines are skipped.
    const data::CsvPreview preview = data::PreviewCsv(path_->text().toStdString(), sep.isEmpty() ? ',' : sep[0].toLatin1(),
        headerLines_->currentIndex() < 0 ? 0 : headerLines_->currentIndex());
    preview_->setRowCount(static_cast<int>(preview.rows.size()));
    for (std::size_t r = 0; r < preview.rows.size(); ++r) {
        // Column 0 numbers the preview rows from 1.
        preview_->setItem(static_cast<int>(r), 0, new QTableWidgetItem(QString::number(r + 1)));
        for (std::size_t c = 0; c < 15; ++c)
            preview_->setItem(static_cast<int>(r), static_cast<int>(c) + 1,
                new QTableWidgetItem(QString::fromStdString(preview.rows[r][c])));
    }
}

data::ImportResult Tfimportcsv::importNow()
{
    // Imports into the existing table through ImportCsv, with the settings importWith prepares.
    return importWith([this](const data::ImportSettings& run) { return data::ImportCsv(base_, run.path, run); });
}

data::ImportResult Tfimportcsv::importWith(const std::function<data::ImportResult(const data::ImportSettings&)>& import)
{
    // The wait cursor covers only storing and importing; it is restored before any message so no
    // box appears under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Settings are stored before the import, so the choices persist even when the import fails.
    storeSettings();
    data::ImportSettings run = settings_;
    run.path = path_->text().toStdString(); // the full path, even beyond what is stored
    result_ = import(run);
    QApplication::restoreOverrideCursor();
    // In an automatic run an error is not shown; it reaches the caller only through the returned
    // result and lastResult.
    if (!result_.ok() && !automatic_)
        showMessage(text_(219), QString::fromStdString(result_.error));
    // notStored counts records the import did not store; the count is reported either way, as a
    // warning line or as a message.
    if (result_.notStored > 0) {
        // An automatic run must not stop at a message box: it prints and may quit next.
        const QString lost = QString::number(result_.notStored) + " " + text_(280);
        if (automatic_)
            qWarning("Tessaly: %s", qPrintable(lost));
        else
            showMessage(text_(219), lost);
    }
    // Closing here also clears the automatic flag through done, before the result is returned.
    done(QDialog::Accepted);
    return result_;
}

data::ImportResult Tfimportcsv::runAutomatic(const QString& file)
{
    // The flag is set before show so that showEvent's loadSettings keeps the path; setPath then
    // sets the file, and next builds the preview and moves to page 2.
    setAutomaticRun(true);
    show();
    setPath(file);
    next();
    // The table is replaced whole or not at all: a file that cannot be imported leaves the
    // records the table held. Closing the dialog clears the flag.
    return importWith([this](const data::ImportSettings& run) {
        // ReplaceArticleTable also takes the base's folder; only the result part of its return is
        // passed back.
        return data::ReplaceArticleTable(base_, base_.folder(), run.path, run).result;
    });
}

} // namespace tessaly::app
