// The print tab's controls and the print and preview commands.
#include "app/PrintTab.h"

#include "app/SheetFields.h"
#include "app/Tfapercupage.h"
#include "app/WaitCursor.h"
#include "document/core/Document.h"
#include "print/LabelShapeHooks.h"
#include "print/PaperSize.h"
#include "print/PdfFileSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace tessaly::app {

// ---------------------------------------------------------------------------------------------
// Article list cursor

namespace {

// Texts of the table this tab writes itself.
constexpr int kPrintQualityText = 297;
// Captions of the four quality buttons, from lowest to highest, in the order buildQualityGroup
// lays them out and fills quality_.
constexpr int kLowQualityText = 298;
constexpr int kMediumQualityText = 299;
constexpr int kHighQualityText = 300;
constexpr int kHighestQualityText = 311;
// Caption of the progress dialog's cancel button.
constexpr int kCancelText = 304;
// The sheet and label progress captions each take two arguments, the count done and the total,
// filled by RunProgress::show.
constexpr int kSheetsPrintedText = 305;
constexpr int kLabelsPrintedText = 306;
// Message for a field that does not parse, given the rejected text as its argument; kErrorText is
// its caption.
constexpr int kNotWholeNumberText = 307;
constexpr int kErrorText = 308;

// One print job per sheet on the printer chosen by name, its paper forced when asked.
class PrinterJobSink final : public print::SheetSink {
public:
    // The printer is chosen by name before the paper is forced, so the forced size applies to the
    // chosen printer.
    PrinterJobSink(const QString& printerName, bool forcePaper, QSizeF sheetMm)
        : printer_(QPrinter::HighResolution), sink_(printer_)
    {
        print::SelectPrinter(printer_, printerName);
        if (forcePaper)
            print::ForcePaperSize(printer_, sheetMm.width(), sheetMm.height());
    }
    // Hands each sheet to the wrapped printer sink, with the sheet size the run gives rather than
    // the one given at construction.
    void PrintSheet(document::TdtpDocument& document, QSizeF sheetMm) override
    {
        sink_.PrintSheet(document, sheetMm);
    }

private:
    // printer_ must stay declared before sink_: members are built in declaration order, and sink_
    // is built on printer_.
    QPrinter printer_;
    print::PrinterSheetSink sink_;
};

// Sheets printed of the total (labels placed when the sheets are not known in advance), with a
// cancel button; pending window messages run at every step so the window stays responsive.
class RunProgress {
public:
    // The captions are read even when no dialog is made; without the dialog, step still processes
    // pending events but never reports a cancel.
    RunProgress(QWidget* parent, bool visible, const std::function<QString(int)>& text)
        : sheetsCaption_(text(kSheetsPrintedText)), labelsCaption_(text(kLabelsPrintedText))
    {
        if (!visible)
            return;
        // With a range of 0 to 0 the bar shows a busy state until show sets a maximum; it appears
        // only once a run lasts 500 ms, and auto close and auto reset are off so reaching the
        // maximum between sheets neither hides nor resets it.
        dialog_ = std::make_unique<QProgressDialog>(QString(), text(kCancelText), 0, 0, parent);
        dialog_->setObjectName(QStringLiteral("progressionimpression"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(500);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }

    // The callback captures this, so the RunProgress must outlive the run that calls it, as it
    // does on PrintCommand's stack; it returns false once the user has cancelled.
    print::ProgressCallback callback()
    {
        return [this](const print::Progress& progress) { return step(progress); };
    }

private:
    bool step(const print::Progress& progress)
    {
        if (dialog_) {
            // A known sheet total is shown in sheets; otherwise the labels placed of the labels
            // total are shown.
            if (progress.sheetsTotal > 0)
                show(progress.sheetsPrinted, progress.sheetsTotal, sheetsCaption_);
            else
                show(progress.labelsPlaced, progress.labelsTotal, labelsCaption_);
        }
        QCoreApplication::processEvents();
        return !(dialog_ && dialog_->wasCanceled());
    }

    // Example: total 5,000,000,000 gives 5,000,000,000 / 2,147,483,647 + 1 = 3, so the maximum is
    // 1,666,666,666; a total of 100 gives a scale of 1. done is capped at total so the bar never
    // passes its maximum, while the label shows the full 64-bit numbers.
    void show(std::int64_t done, std::int64_t total, const QString& format)
    {
        // The bar counts in ints; huge totals are scaled down to fit.
        const std::int64_t scale = std::max<std::int64_t>(1, total / INT_MAX + 1);
        dialog_->setMaximum(static_cast<int>(total / scale));
        dialog_->setValue(static_cast<int>(std::min(done, total) / scale));
        dialog_->setLabelText(format.arg(done).arg(total));
    }

    QString sheetsCaption_;
    QString labelsCaption_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// Integer text as the print command reads it: surrounding blanks allowed, nothing else.
std::optional<std::int64_t> ParseInteger(const QString& text)
{
    // trimmed() drops surrounding blanks and toLongLong takes an optional sign: " 7 " gives 7,
    // while "", "7a" and values beyond the 64-bit range fail.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// Example: 5,000,000,000 becomes 2,147,483,647 and -5,000,000,000 becomes INT_MIN.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Entry 0 is empty, then "1" to "15"; readCommandInput reads the entry with toInt, so the empty
// entry reads as 0.
QComboBox* FieldNumberList(const char* objectName)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(objectName));
    list->addItem(QString());
    for (int n = 1; n <= 15; ++n)
        list->addItem(QString::number(n));
    return list;
}

// Texts of the message after a run some of whose labels went out without a symbol.
constexpr int kInformationText = 259;
// Caption of a failure list that mixes kinds; kFailureLineText takes sheet, cell, record, shape
// and the failure text, and kMoreFailuresText takes the count left out.
constexpr int kFailuresText = 284;
constexpr int kFailureLineText = 285;
constexpr int kMoreFailuresText = 286;
constexpr int kUnknownContentText = 287;
constexpr int kPdfFileText = 288;
constexpr int kRunFailedText = 429;
constexpr int kNoPrinterText = 289;
// At most this many failures are listed one a line.
constexpr std::size_t kListedFailures = 20;
// Heading used instead of kFailuresText when every failure carries a message text number.
constexpr int kPictureFailuresText = 339;
constexpr int kVerifySymbolsText = 497;        // "Vérifier les symboles"
constexpr int kUnverifiedText = 498;           // the heading of the labels whose symbols do not verify

// The labels named in `failures` under the heading `heading`, the first kListedFailures of them
// one a line, then how many more.
QString FailureList(const std::vector<print::LabelFailure>& failures, const std::function<QString(int)>& text,
                    int heading)
{
    // The heading comes first; each listed failure follows on its own line.
    QString message = text(heading);
    const std::size_t listed = std::min(failures.size(), kListedFailures);
    for (std::size_t i = 0; i < listed; ++i) {
        const print::LabelFailure& f = failures[i];
        // A failure with a text number is worded from that text filled with its subject; otherwise
        // its own message is used as it stands.
        const QString what = f.messageText ? text(f.messageText).arg(f.subject) : f.message;
        // The last arg fills the two highest placeholders at once, with the shape and the failure
        // text.
        message += QLatin1Char('\n') + text(kFailureLineText)
                                           .arg(f.sheet)
                                           .arg(f.cell)
                                           .arg(f.record)
                                           .arg(f.shape, what);
    }
    // Example: 25 failures list the first 20, then one line with 5.
    if (failures.size() > listed)
        message += QLatin1Char('\n') + text(kMoreFailuresText).arg(failures.size() - listed);
    return message;
}

// The labels that went out without a symbol.
QString PaintFailureMessage(const std::vector<print::LabelFailure>& failures, const std::function<QString(int)>& text)
{
    // PrintCommand calls this only with a non-empty list, so the empty case never picks the
    // picture heading.
    const bool onlyPictures = std::all_of(failures.begin(), failures.end(),
                                          [](const print::LabelFailure& f) { return f.messageText != 0; });
    return FailureList(failures, text, onlyPictures ? kPictureFailuresText : kFailuresText);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Controls

PrintTab::PrintTab(std::function<QString(int)> text, QWidget* parent)
    : QWidget(parent), text_(std::move(text))
{
    // The hooks below get their defaults before any widget is built; the window or tests may
    // replace each one afterwards.
    setObjectName(QStringLiteral("printtab"));
    hooks = print::LabelShapeHooks();
    // Defaults to the tab's own calculator; runSetup also falls back to it when this hook is
    // emptied.
    calculator = [this] { return &ownCalculator_; };
    makeSink = [this](const QString& printer, bool forcePaper, QSizeF sheetMm) -> std::unique_ptr<print::SheetSink> {
        // The PDF destination is recognised by its interface text, the same text
        // PdfDestinationName returns.
        if (printer == PdfDestinationName()) {
            QString file = choosePdfFile ? choosePdfFile() : QString();
            if (file.isEmpty())
                return nullptr;   // the user cancelled
            // A name with no suffix gets ".pdf": "labels" becomes "labels.pdf", while "labels.txt"
            // is kept as typed.
            if (QFileInfo(file).suffix().isEmpty())
                file += QStringLiteral(".pdf");
            // Written beside the file and renamed onto it once whole (see the end of PrintCommand).
            return std::make_unique<print::PdfFileSink>(file);
        }
        // Only the printer branch needs an installed printer; the message is shown here, so
        // PrintCommand returns silently on a null sink.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            showWarning(text_(kInformationText), text_(kNoPrinterText));
            return nullptr;
        }
        return std::make_unique<PrinterJobSink>(printer, forcePaper, sheetMm);
    };
    // Returns an empty string when the dialog is cancelled, which makeSink takes as a cancel.
    choosePdfFile = [this] {
        return QFileDialog::getSaveFileName(this, PdfDestinationName(), QString(), QStringLiteral("PDF (*.pdf)"));
    };
    showWarning = [this](const QString& caption, const QString& message) {
        QMessageBox::warning(this, caption, message);
    };
    // The default preview is modal: exec returns only when the preview window closes.
    showPreview = [](Tfapercupage& preview) { preview.exec(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildQualityGroup());
    // Its state is passed to makeSink as forcePaper for each print run.
    forcePaper_ = new QCheckBox(text_(191), this);
    forcePaper_->setObjectName(QStringLiteral("chforcetaille"));
    layout->addWidget(forcePaper_);
    verifySymbols_ = new QCheckBox(text_(kVerifySymbolsText), this);
    verifySymbols_->setObjectName(QStringLiteral("chverifiersymboles"));
    layout->addWidget(verifySymbols_);
    layout->addWidget(buildModeTabs());

    auto* buttons = new QHBoxLayout;
    auto* previewButton = new QToolButton(this);
    previewButton->setObjectName(QStringLiteral("Spapercu"));
    previewButton->setText(text_(53));
    auto* printButton = new QToolButton(this);
    printButton->setObjectName(QStringLiteral("SpImprime"));
    printButton->setText(text_(51));
    for (QToolButton* button : {previewButton, printButton}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        buttons->addWidget(button);
    }
    previewButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    printButton->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(previewButton, &QToolButton::clicked, this, [this] { PreviewCommand(); });
    connect(printButton, &QToolButton::clicked, this, [this] { PrintCommand(); });

    // Built with no parent so the window can place it on the parameters tab; the destructor
    // deletes it only if that never happened.
    buildBarcodeQualityGroup();
    // One preview window is made here and refilled by each PreviewCommand.
    preview_ = new Tfapercupage(text_, this);
}

PrintTab::~PrintTab()
{
    // The barcode group is the window's once it sits on the parameters tab.
    if (barcodeGroup_ && !barcodeGroup_->parent())
        delete barcodeGroup_;
}

QWidget* PrintTab::buildQualityGroup()
{
    auto* group = new QGroupBox(text_(kPrintQualityText), this);
    group->setObjectName(QStringLiteral("gqualiteimpression"));
    auto* row = new QHBoxLayout(group);
    // names, captions and quality_ share index order 0 to 3, lowest to highest.
    static constexpr const char* names[] = {"raqualitebasse", "raqualitemoyenne", "raqualitehaute", "raqualitemaxi"};
    static constexpr int captions[] = {kLowQualityText, kMediumQualityText, kHighQualityText, kHighestQualityText};
    for (int i = 0; i < 4; ++i) {
        quality_[i] = new QRadioButton(text_(captions[i]), group);
        quality_[i]->setObjectName(QString::fromLatin1(names[i]));
        row->addWidget(quality_[i]);
    }
    // The lowest quality is checked by default.
    quality_[0]->setChecked(true);
    row->addStretch(1);
    return group;
}

QWidget* PrintTab::buildModeTabs()
{
    modes_ = new QTabWidget(this);
    modes_->setObjectName(QStringLiteral("pagetypeimpression"));
    modes_->addTab(buildPagesTab(), text_(193));
    modes_->addTab(buildLabelsTab(), text_(194));
    modes_->addTab(buildDatabaseTab(), text_(202));
    // After start-up all three tabs are visible and the database tab is active.
    modes_->setCurrentIndex(tabIndex(sheet::PrintTab::Database));
    return modes_;
}

QLineEdit* PrintTab::addIntegerField(QWidget* page, const char* objectName, const char* labelName, int textNumber)
{
    // The page must already have a QFormLayout, which the build functions set before calling this;
    // otherwise the cast yields null.
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    auto* label = new QLabel(text_(textNumber), page);
    label->setObjectName(QString::fromLatin1(labelName));
    // Each field starts at "1" and is normalised when editing finishes.
    auto* field = new QLineEdit(QStringLiteral("1"), page);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setMaximumWidth(100);
    label->setBuddy(field);
    connect(field, &QLineEdit::editingFinished, field, [field] { NormaliseIntegerField(field); });
    form->addRow(label, field);
    return field;
}

QWidget* PrintTab::buildPagesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabimppage"));
    // Created before the fields because addIntegerField looks the layout up through
    // page->layout().
    new QFormLayout(page);
    addIntegerField(page, "enbpageaimprimer", "labnbpageaimprimer", 195);
    return page;
}

QWidget* PrintTab::buildLabelsTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabimpetiquette"));
    new QFormLayout(page);
    addIntegerField(page, "enbetiquette", "labnbetiquetteaimprimer", 20);
    addIntegerField(page, "enuetidebut", "labnuetiquettedeppermierepage", 21);
    return page;
}

QWidget* PrintTab::buildDatabaseTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabbase"));
    auto* form = new QFormLayout(page);
    addIntegerField(page, "enuetidebutbase", "labbdnupremiereetiquettepage", 21);
    pageBreakPerRecord_ = new QCheckBox(text_(257), page);
    pageBreakPerRecord_->setObjectName(QStringLiteral("chsautpageenreg"));
    form->addRow(pageBreakPerRecord_);
    // member points at the tab's own pointer, so the loop below fills pageBreakField_ and
    // rowBreakField_.
    struct BreakList { const char* list; const char* label; int text; QComboBox** member; };
    const BreakList lists[] = {
        {"cbrupturepagechamp", "labrupturepagechamps", 261, &pageBreakField_},
        {"cbrupturelignechamps", "labrupturelignechamps", 262, &rowBreakField_},
    };
    for (const BreakList& entry : lists) {
        auto* label = new QLabel(text_(entry.text), page);
        label->setObjectName(QString::fromLatin1(entry.label));
        *entry.member = FieldNumberList(entry.list);
        form->addRow(label, *entry.member);
    }
    labelCount_ = new QLabel(page);
    labelCount_->setObjectName(QStringLiteral("labnbetiaimprimer"));
    form->addRow(labelCount_);
    return page;
}

void PrintTab::buildBarcodeQualityGroup()
{
    // No parent: see the note where the constructor calls this.
    barcodeGroup_ = new QGroupBox(text_(249));
    barcodeGroup_->setObjectName(QStringLiteral("gqualitecodebarre"));
    auto* row = new QHBoxLayout(barcodeGroup_);
    barcodeNormal_ = new QRadioButton(text_(250), barcodeGroup_);
    barcodeNormal_->setObjectName(QStringLiteral("racbnormale"));
    barcodeFine_ = new QRadioButton(text_(251), barcodeGroup_);
    barcodeFine_->setObjectName(QStringLiteral("racbfin"));
    barcodeNormal_->setChecked(true);
    row->addWidget(barcodeNormal_);
    row->addWidget(barcodeFine_);
    row->addStretch(1);
}

QLineEdit* PrintTab::field(const char* objectName) const
{
    // Searches all descendants by object name, so names must differ across the three pages
    // (enuetidebut against enuetidebutbase); an unknown name gives null, which callers then
    // dereference.
    return findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

int PrintTab::tabIndex(sheet::PrintTab tab) const
{
    // The names follow the enum order Pages, Labels, Database; the index is found by page, and
    // hidden tabs keep their index.
    static constexpr const char* pages[] = {"tabimppage", "tabimpetiquette", "tabbase"};
    return modes_->indexOf(modes_->findChild<QWidget*>(QString::fromLatin1(pages[int(tab)])));
}

sheet::PrintTab PrintTab::activeTab() const
{
    for (sheet::PrintTab tab : {sheet::PrintTab::Pages, sheet::PrintTab::Labels, sheet::PrintTab::Database}) {
        if (modes_->currentIndex() == tabIndex(tab))
            return tab;
    }
    // Reached only when no page matches the current index, for example when it is -1.
    return sheet::PrintTab::Database;
}

void PrintTab::setActiveTab(sheet::PrintTab tab)
{
    modes_->setCurrentIndex(tabIndex(tab));
}

bool PrintTab::tabShown(sheet::PrintTab tab) const
{
    return modes_->isTabVisible(tabIndex(tab));
}

int PrintTab::qualityLevel() const
{
    // Passes highest, high and medium in that order; low is what remains when none of them is
    // checked.
    return print::QualityLevel(quality_[3]->isChecked(), quality_[2]->isChecked(), quality_[1]->isChecked());
}

bool PrintTab::normalBarcodeQuality() const
{
    // Normal unless the fine button is checked.
    return !barcodeFine_->isChecked();
}

void PrintTab::setNormalBarcodeQuality(bool normal)
{
    (normal ? barcodeNormal_ : barcodeFine_)->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Commands

int PrintTab::fieldInteger(const char* objectName) const
{
    // Unlike readCommandInput, text that does not parse reads as 0 with no message.
    return ClampToInt(ParseInteger(field(objectName)->text()).value_or(0));
}

bool PrintTab::CheckStartLabel()
{
    const sheet::PrintTab tab = activeTab();
    // Every tab but Labels checks the database tab's start field.
    const QLineEdit* start = tab == sheet::PrintTab::Labels ? field("enuetidebut") : field("enuetidebutbase");
    // Without the hook the check assumes one label per page.
    const int perPage = labelsPerPage ? labelsPerPage() : 1;
    if (sheet::CheckStartLabel(tab, start->text().toStdString(), perPage))
        return true;
    showWarning(text_(83), text_(82) + QLatin1Char('\n') + text_(84));
    return false;
}

std::optional<print::PrintCommandInput> PrintTab::readCommandInput()
{
    print::PrintCommandInput input;
    input.activeTab = activeTab();
    // Only the fields of the active tab are read, each as a whole integer.
    auto read = [this](const char* name) -> std::optional<std::int64_t> {
        const QString text = field(name)->text();
        const auto value = ParseInteger(text);
        if (!value)
            showWarning(text_(kErrorText), text_(kNotWholeNumberText).arg(text));
        return value;
    };
    switch (input.activeTab) {
    case sheet::PrintTab::Pages: {
        const auto sheets = read("enbpageaimprimer");
        if (!sheets)
            return std::nullopt;
        input.sheets = ClampToInt(*sheets);
        break;
    }
    case sheet::PrintTab::Labels: {
        const auto labels = read("enbetiquette");
        // The start is read only when the count parsed, so one bad field gives one warning.
        const auto start = labels ? read("enuetidebut") : std::nullopt;
        if (!start)
            return std::nullopt;
        // The label count stays 64-bit; only the start is clamped to int.
        input.labels = *labels;
        input.labelStart = ClampToInt(*start);
        break;
    }
    case sheet::PrintTab::Database: {
        const auto start = read("enuetidebutbase");
        if (!start)
            return std::nullopt;
        input.database.start = ClampToInt(*start);
        input.database.breaks.pageBreakPerRecord = pageBreakPerRecord_->isChecked();
        // The empty list entry gives 0 here.
        input.database.breaks.pageBreakField = pageBreakField_->currentText().toInt();
        input.database.breaks.rowBreakField = rowBreakField_->currentText().toInt();
        break;
    }
    }
    return input;
}

std::optional<print::RunSetup> PrintTab::runSetup()
{
    // No document, or a document with no current page, gives no setup and so no run.
    document::TdtpDocument* label = labelDocument ? labelDocument() : nullptr;
    if (!label || !label->CurrentPage())
        return std::nullopt;
    print::RunSetup setup;
    setup.labelPage = label->CurrentPage();
    // Without the hook an empty layout is used.
    setup.layout = sheetLayout ? sheetLayout() : sheet::SheetLayout{};
    setup.calculator = calculator ? calculator() : &ownCalculator_;
    setup.hooks = hooks;
    setup.normalBarcodeQuality = normalBarcodeQuality();
    setup.qualityLevel = qualityLevel();
    setup.verifySymbols = verifySymbols_->isChecked();
    return setup;
}

QString PrintTab::PdfDestinationName() const { return text_(kPdfFileText); }

std::optional<print::RunResult> PrintTab::PrintCommand()
{
    // running_ blocks a second run started by a click while the progress callback processes
    // events; the start label is checked before any field is read.
    if (running_ || !CheckStartLabel())
        return std::nullopt;
    const auto input = readCommandInput();
    auto setup = runSetup();
    if (!input || !setup)
        return std::nullopt;

    // From here running_ must be cleared on every way out: the null-sink return and after the try
    // block.
    running_ = true;
    WaitCursor hourglass;
    print::RunResult result;
    try {
        // The sink takes the sheet in millimetres, so the layout is converted from its display
        // unit first.
        const sheet::SheetLayout mm = sheet::InMillimetres(setup->layout);
        // Without a printerName hook an empty name is passed, which the default makeSink treats as
        // a printer name.
        const auto sink = makeSink(printerName ? printerName() : QString(), forcePaper_->isChecked(),
                                   QSizeF(mm.pageWidth, mm.pageHeight));
        if (!sink) {   // no destination: cancelled, or no printer (the message is shown)
            running_ = false;
            return std::nullopt;
        }
        // The progress dialog lives to the end of the try block, covering the whole run.
        RunProgress progress(window(), showProgress, text_);
        setup->progress = progress.callback();
        // With no article list the run gets a null cursor.
        data::ArticleList* list = articleList ? articleList() : nullptr;
        std::optional<ArticleListCursor> records;
        if (list)
            records.emplace(*list);
        // The cursor, when present, walks the list and puts its current row back when the run
        // ends.
        result = print::RunPrintCommand(*setup, *sink, records ? &*records : nullptr, *input);
        // A PDF file is only whole once ended: a failure there fails the run, and the file chosen
        // keeps its old content. A cancelled run keeps the sheets printed so far.
        if (auto* pdf = dynamic_cast<print::PdfFileSink*>(sink.get());
            pdf && result.error.isEmpty() && pdf->PageCount() > 0)
            pdf->Commit();
    } catch (const std::exception& error) {
        // Sheets already sent stay printed; the message below says why the run stopped.
        result.error = QString::fromUtf8(error.what());
    }
    // Cleared before the messages, which are shown one after another in this order.
    running_ = false;
    if (!result.error.isEmpty())
        showWarning(text_(kErrorText), text_(kRunFailedText).arg(result.error));
    if (result.unknownContent)
        showWarning(text_(kInformationText), text_(kUnknownContentText));
    if (!result.failures.empty())
        showWarning(text_(kInformationText), PaintFailureMessage(result.failures, text_));
    if (!result.unverified.empty())
        showWarning(text_(kInformationText), FailureList(result.unverified, text_, kUnverifiedText));
    return result;
}

std::optional<print::RunResult> PrintTab::PreviewCommand()
{
    auto setup = runSetup();
    // runSetup is evaluated first, so a run already in progress still has its setup read before
    // this returns.
    if (running_ || !setup)
        return std::nullopt;
    running_ = true;
    print::RunResult result;
    {
        WaitCursor hourglass;
        document::TdtpDocument& preview = preview_->dtpPrintPreview();
        // runSetup succeeded, so labelDocument is set and returns a document here.
        preview.SetPrintQuality(labelDocument()->PrintQuality());
        // Symbols are drawn on the grid the print document prints them on (300 DPI), so the
        // preview shows the printed sizes whatever its zoom.
        preview.SetRenderAtScreenRes(false);
        preview.SetRenderDpm(document::kDpm300);
        preview_->RemoveCopies();
        try {
            data::ArticleList* list = articleList ? articleList() : nullptr;
            // A database preview needs both the database tab active and an article list; otherwise
            // one sheet is previewed.
            if (activeTab() == sheet::PrintTab::Database && list) {
                ArticleListCursor records(*list);
                result = print::PreviewDatabase(*setup, records, 1, preview);
            } else {
                result = print::PreviewSheet(*setup, preview);
            }
        } catch (const std::exception& error) {
            result.error = QString::fromUtf8(error.what());
        }
        // Set after the preview whether it failed or not.
        if (labelsPerPage)
            field("enbetiquette")->setText(QString::number(labelsPerPage()));
    }
    // Shown after the block holding hourglass has ended.
    showPreview(*preview_);
    running_ = false;
    return result;
}

void PrintTab::Pactiveonglettypesourceimpression()
{
    try {
        document::TdtpDocument* label = labelDocument ? labelDocument() : nullptr;
        const document::TdtpPage* page = label ? label->CurrentPage() : nullptr;
        // False when there is no page or the hook is unset.
        auto uses = [&](std::int32_t type) { return page && hooks.pageUsesSource && hooks.pageUsesSource(*page, type); };
        const bool fields = uses(2);
        // Source 3 is only considered when the page does not use source 2.
        const bool special = !fields && uses(3);
        // Show before hiding so the active tab only moves when its own tab goes.
        for (sheet::PrintTab tab : {sheet::PrintTab::Pages, sheet::PrintTab::Labels, sheet::PrintTab::Database}) {
            // Source 2 shows only Database; source 3 shows only Labels; neither shows Pages and
            // Labels.
            const bool shown = tab == sheet::PrintTab::Database ? fields
                : tab == sheet::PrintTab::Labels             ? !fields
                                                             : !fields && !special;
            if (shown)
                modes_->setTabVisible(tabIndex(tab), true);
        }
        // Database is made active before Pages and Labels are hidden.
        if (fields) {
            setActiveTab(sheet::PrintTab::Database);
            modes_->setTabVisible(tabIndex(sheet::PrintTab::Pages), false);
            modes_->setTabVisible(tabIndex(sheet::PrintTab::Labels), false);
            std::int64_t count = 0;
            if (data::ArticleList* list = articleList ? articleList() : nullptr) {
                // Counting walks the list; its current row is put back.
                ArticleListCursor records(*list);
                // The count walks the list, so its position is saved first and restored after.
                const int position = records.Position();
                count = print::DatabaseLabelCount(records);
                records.Restore(position);
            }
            labelCount_->setText(text_(231) + QLatin1Char(' ') + QString::number(count));
        } else {
            // An active tab about to be hidden moves to Labels, which is always shown in this
            // branch.
            if (activeTab() == sheet::PrintTab::Database || (special && activeTab() == sheet::PrintTab::Pages))
                setActiveTab(sheet::PrintTab::Labels);
            modes_->setTabVisible(tabIndex(sheet::PrintTab::Database), false);
            if (special)
                modes_->setTabVisible(tabIndex(sheet::PrintTab::Pages), false);
        }
    } catch (const std::exception&) {
        // Any exception ends here with one generic warning; tabs changed before it stay changed.
        showWarning(QStringLiteral("Erreur "), QStringLiteral("Erreur dans Pactiveonglettypesourceimpression"));
    }
}

} // namespace tessaly::app
