/*
 * Builds the main window: six tabs, a command bar, and helper objects that learn what they need
 * through std::function hooks set here, most of which read the window's members only when called.
 * The constructor reads the parameter file and loads the interface texts before building any
 * control, builds the tabs, then wires projects and printing. The first show queues RunStartup,
 * which runs a fixed list of steps once, and closing runs the shutdown steps once. When an
 * automation file exists, the message hooks point at the program log for the startup run.
 */
#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/BarcodeExportTab.h"
#include "app/DatabasePage.h"
#include "app/DesignTab.h"
#include "app/DesignWorkspace.h"
#include "app/ElementPanel.h"
#include "app/ManualWindow.h"
#include "app/PrintTab.h"
#include "app/ProgramLog.h"
#include "app/QtTranslations.h"
#include "app/Tfapercupage.h"
#include "app/Tfexportimage.h"
#include "app/Tfparabase.h"
#include "app/ProjectCommands.h"
#include "app/ProjectDrop.h"
#include "app/SheetFields.h"
#include "app/StockCommands.h"
#include "document/core/Document.h"
#include "document/effects/EffectClasses.h"
#include "document/shapes/BitmapShape.h"
#include "document/shapes/PolygonShape.h"
#include "document/shapes/TextFonts.h"
#include "document/shapes/TextShape.h"
#include "labelshapes/LabelShapes.h"
#include "app/Tfimportcsv.h"
#include "data/ArticleBase.h"
#include "data/csv/CsvImport.h"
#include "app/InterfaceFont.h"
#include "app/InterfaceTexts.h"
#include "app/KeyGeneratorTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaly::app {
namespace {
// Texts of the table the window writes itself.
constexpr int kKeyGeneratorText = 295;
constexpr int kFileNotSavedText = 309;
constexpr int kSomethingWentWrongText = 310;
constexpr int kAutomaticImportFailedText = 467;
constexpr int kNothingPrintedText = 468;
} // namespace

// Order matters: shape classes are registered and the parameter file is read before any control
// exists, sheet_ is made before the tabs that embed its groups, and the tabs are built before the
// wiring that looks up their members.
TForm1::TForm1(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), programFolder_(programFolder),
      base_(std::make_unique<data::ArticleBase>(programFolder.toStdString()))
{
    // Window creation. Floating-point exceptions are masked by default on this platform, so
    // divisions by zero in the geometry give infinities as the code expects.
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tessaly"));
    // Every class a label may hold, so that projects and pasted shapes never load as bare shapes.
    document::RegisterTextShapeClasses();
    document::RegisterPolygonShapeClasses();
    document::RegisterBitmapShapeClasses();
    labelshapes::RegisterLabelShapes();
    document::RegisterEffectClasses();
    // "TESSALY.PAR" is read once, before any control is built: tabs, dialogs and lists made here
    // take their texts in its language, and start-up applies the rest of what was read (a
    // damaged file is deleted as it is read).
    ReadParameterFile();
    texts_.load(programFolder_);
    texts_.setLanguage(parameters_.language());
    InstallQtTranslations(parameters_.language());
    sheet_ = new SheetFields([this](int n) { return UIText(n); }, this);
    buildInterface();
    connectProjectCommands();
    connectPrintTab();
    about_ = new Tfapropos([this](int n) { return UIText(n); }, programFolder_, this);
    setAcceptDrops(true);
    // The drop filter reaches projects_ only when a file is dropped; by then projects_ exists,
    // because connectProjectCommands makes it.
    installEventFilter(new ProjectDrop([this](const QString& path) { projects_->OpenProjectFile(path); }, this));
    // Made after the tabs; the export tab's openLabelExport hook reads exportImage_ only when
    // clicked.
    createLabelExportWindow();
    importDialog_ = new Tfimportcsv(*base_, importSettings_, [this](int n) { return UIText(n); }, this);
    // The hooks set earlier call showWarning only when they run, so assigning it last is enough;
    // RunStartup may swap it for a log writer.
    showWarning = [this](const QString& caption, const QString& text) { QMessageBox::warning(this, caption, text); };
    resize(1280, 800);
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------------
// Interface

void TForm1::buildInterface()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    // The command bar sits above the tabs, which take the remaining height.
    layout->addWidget(buildCommandBar());

    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("pcprincipal"));
    struct TabInfo { const char* name; const char* caption; };
    static constexpr TabInfo tabInfos[] = {
        {"Tabparaetiquette", "Définition Etiquettes"},
        {"TabParapage", "Definition Page et Impression"},
        {"Tabparametres", "Parametres"},
        {"tabbasedonnees", "Base de données"},
        {"Tabexportation", "Exportation"},
        {"tabutilitaires", "Utilitaires"},
    };
    // The tab order follows tabInfos; buildParametersTab uses printTab_, so the print tab must
    // come before it in the table. An unknown name gets an empty page.
    for (const TabInfo& info : tabInfos) {
        const std::string_view name(info.name);
        QWidget* page = name == "Tabparaetiquette" ? buildDesignTab()
            : name == "TabParapage"           ? buildPrintTab()
            : name == "Tabparametres"         ? buildParametersTab()
            : name == "tabutilitaires"        ? buildUtilitiesTab()
            : name == "tabbasedonnees"        ? buildDatabaseTab()
            : name == "Tabexportation"        ? buildExportTab()
                                              : new QWidget;
        // The object name is set here, after building; connectPrintTab recognises the print tab by
        // it.
        page->setObjectName(QString::fromLatin1(info.name));
        tabs_->addTab(page, QString::fromUtf8(info.caption));
    }
    layout->addWidget(tabs_, 1);
    setCentralWidget(central);
}

QToolButton* TForm1::commandButton(const char* objectName, const QString& text, const char* icon,
                                   QStyle::StandardPixmap fallback)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(text);
    // The theme icon is used when the platform has one, else the style's standard pixmap.
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), style()->standardIcon(fallback)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

QWidget* TForm1::buildCommandBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("panelcommandes"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Open, save and new are drawn by their icons; their meaning is in the hint.
    auto* open = commandButton("spcharge", QStringLiteral("Ouvrir"), "document-open", QStyle::SP_DialogOpenButton);
    auto* save = commandButton("spsauve", QStringLiteral("Enregistrer"), "document-save", QStyle::SP_DialogSaveButton);
    auto* create = commandButton("spbuttonnouveau", QStringLiteral("Nouveau"), "document-new", QStyle::SP_FileIcon);
    auto* info = commandButton("sbinfos", QStringLiteral("Infos"), "help-about", QStyle::SP_MessageBoxInformation);
    auto* help = commandButton("spaide", QStringLiteral("Aide"), "help-contents", QStyle::SP_DialogHelpButton);
    auto* quit = commandButton("Squitter", QStringLiteral("Quitter"), "application-exit", QStyle::SP_DialogCloseButton);
    // Shortcuts use the platform's standard key sequences.
    open->setShortcut(QKeySequence::Open);
    save->setShortcut(QKeySequence::Save);
    create->setShortcut(QKeySequence::New);
    help->setShortcut(QKeySequence::HelpContents);
    quit->setShortcut(QKeySequence::Quit);
    // New, open and save sit to the left of the stretch; info, help and quit sit to its right.
    for (QToolButton* button : {create, open, save})
        row->addWidget(button);
    row->addStretch(1);
    for (QToolButton* button : {info, help, quit})
        row->addWidget(button);
    // Only these three are connected here; new, open and save are found by object name and
    // connected in connectProjectCommands.
    connect(info, &QToolButton::clicked, this, &TForm1::sbinfosClick);
    connect(help, &QToolButton::clicked, this, &TForm1::spaideClick);
    connect(quit, &QToolButton::clicked, this, &TForm1::SquitterClick);
    return bar;
}

QWidget* TForm1::buildPrintTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* printerGroup = new QGroupBox(QStringLiteral("Imprimante"), page);
    printerGroup->setObjectName(QStringLiteral("Gimprimante"));
    auto* printerRow = new QHBoxLayout(printerGroup);
    printerList_ = new QComboBox(printerGroup);
    printerList_->setObjectName(QStringLiteral("CombImprimante"));
    printerList_->setMinimumContentsLength(30);
    printerRow->addWidget(printerList_, 1);
    layout->addWidget(printerGroup);
    // The sheet's page group is moved into this tab's layout.
    layout->addWidget(sheet_->pageGroup());
    printTab_ = new PrintTab([this](int n) { return UIText(n); }, page);
    layout->addWidget(printTab_);
    layout->addStretch(1);
    return page;
}

QWidget* TForm1::buildUtilitiesTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* utilities = new QTabWidget(page);
    utilities->setObjectName(QStringLiteral("pcutilitaires"));
    auto* keys = new KeyGeneratorTab([this](int n) { return UIText(n); }, utilities);
    keys->setObjectName(QStringLiteral("tabgenerateurcle"));
    utilities->addTab(keys, UIText(kKeyGeneratorText));
    layout->addWidget(utilities);
    return page;
}

QWidget* TForm1::buildExportTab()
{
    exportTab_ = new BarcodeExportTab([this](int n) { return UIText(n); });
    // This forwards to the window's showWarning at call time, so a swap made by RunStartup reaches
    // the export tab too.
    exportTab_->showWarning = [this](const QString& caption, const QString& text) { showWarning(caption, text); };
    exportTab_->openLabelExport = [this] { exportImage_->exec(); };
    return exportTab_;
}

void TForm1::createLabelExportWindow()
{
    exportImage_ = new Tfexportimage([this](int n) { return UIText(n); }, this);
    // Both hooks read the current label page and article list when the export runs.
    exportImage_->labelPage = [this] { return Fdocument().CurrentPage(); };
    exportImage_->currentRecord = [this] { return &base_->list(); };
    exportImage_->showWarning = [this](const QString& caption, const QString& text) { showWarning(caption, text); };
}

QWidget* TForm1::buildDesignTab()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    designTab_ = new DesignTab([this](int n) { return UIText(n); }, page);
    DesignWorkspace::Hooks hooks;
    hooks.text = [this](int n) { return UIText(n); };
    // Read on every call, so a change of the sheet's unit reaches the workspace without rebuilding
    // it.
    hooks.inches = [this] { return sheet_->displayUnit() == sheet::Unit::Inch; };
    hooks.warn = [this](const QString& caption, const QString& text) {
        if (showWarning)
            showWarning(caption, text);
    };
    design_ = std::make_unique<DesignWorkspace>(*designTab_, page, std::move(hooks));
    auto* side = new QVBoxLayout;
    // The panel scrolls on small screens instead of squeezing its controls.
    auto* panelScroll = new QScrollArea(page);
    panelScroll->setObjectName(QStringLiteral("scrollpanelcarshape"));
    // The element panel goes inside a scroll area in the left column, above the sheet's format
    // group.
    panelScroll->setWidget(design_->elementPanel());
    panelScroll->setWidgetResizable(true);
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->viewport()->setAutoFillBackground(false);  // no grey box while nothing is selected
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal scrolling is off, so this width keeps the panel's controls from being squeezed
    // sideways.
    panelScroll->setMinimumWidth(330);
    side->addWidget(panelScroll, 1);
    side->addWidget(sheet_->formatGroup());
    layout->addLayout(side);
    // The design tab itself takes the remaining width.
    layout->addWidget(designTab_, 1);
    return page;
}

QWidget* TForm1::buildParametersTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sheet_->unitGroup());
    layout->addWidget(printTab_->barcodeQualityGroup());
    layout->addWidget(DatabaseSettingsGroup(*base_, [this](int n) { return UIText(n); }, page));
    layout->addStretch(1);
    return page;
}

// Reaches the label document through the design tab's view, so it can be used only once
// buildDesignTab has run.
document::TdtpDocument& TForm1::Fdocument()
{
    return designTab_->Fdocument()->Document();
}

void TForm1::connectProjectCommands()
{
    // Needs the design tab that buildInterface made; the sheet is given the label document and
    // hooks to zoom and to set the ruler units.
    sheet_->setLabelDocument(&Fdocument());
    sheet_->zoomToPage = [this] { designTab_->Fdocument()->ZoomToPage(); };
    // After an undo the sheet follows the label page again.
    designTab_->afterUndo = [this] { sheet_->FollowLabelPage(); };
    sheet_->setLabelRulerUnits = [this](sheet::Unit unit) {
        designTab_->Fdocument()->SetRulerUnits(unit == sheet::Unit::Inch ? view::TRulerUnit::ruInch : view::TRulerUnit::ruMilli);
    };
    // The print document has no view of its own; the preview's follows the unit too.
    sheet_->setOtherRulerUnits = [this](sheet::Unit unit) {
        if (view::TdtpDocumentView* preview = printTab_->previewWindow()->view())
            preview->SetRulerUnits(unit == sheet::Unit::Inch ? view::TRulerUnit::ruInch : view::TRulerUnit::ruMilli);
    };
    // The preview's view is passed as it is at this moment.
    stocks_ = new StockCommands(*sheet_, *designTab_->Fdocument(), printTab_->previewWindow()->view(), programFolder_,
                                [this](int n) { return UIText(n); }, this);
    projects_ = std::make_unique<ProjectCommands>(programFolder_, *sheet_, [this](int n) { return UIText(n); });
    projects_->dialogParent = this;
    // Buttons are found by the object names given in buildCommandBar, and a name that is not found
    // is skipped. The member pointer is called on projects_ when the button is clicked.
    auto connectButton = [this](const char* name, void (ProjectCommands::*command)()) {
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(button, &QAbstractButton::clicked, this, [this, command] { ((*projects_).*command)(); });
    };
    connectButton("spbuttonnouveau", &ProjectCommands::NewProject);
    connectButton("spcharge", &ProjectCommands::OpenProjectDialog);
    connectButton("spsauve", &ProjectCommands::SaveProject);
}

void TForm1::connectPrintTab()
{
    printTab_->labelDocument = [this] { return &Fdocument(); };
    printTab_->sheetLayout = [this] { return sheet_->layout(); };
    printTab_->labelsPerPage = [this] { return sheet_->LabelsPerPage(); };
    printTab_->articleList = [this] { return &base_->list(); };
    printTab_->printerName = [this] { return printerList_->currentText(); };
    printTab_->showWarning = [this](const QString& caption, const QString& text) { showWarning(caption, text); };
    // Projects reach the print tab through these hooks only when they run.
    projects_->updatePrintModeTabs = [this] { printTab_->Pactiveonglettypesourceimpression(); };
    projects_->clearPreview = [this] { printTab_->previewWindow()->RemoveCopies(); };
    // Fine quality is the opposite of normal quality: fine true sets normal false, and the
    // reverse.
    projects_->fineBarcodeQuality = [this] { return !printTab_->normalBarcodeQuality(); };
    projects_->setFineBarcodeQuality = [this](bool fine) { printTab_->setNormalBarcodeQuality(!fine); };
    // Entering the print tab, recognised by its object name, refreshes its print-mode tabs.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->widget(index)->objectName() == QLatin1String("TabParapage"))
            printTab_->Pactiveonglettypesourceimpression();
    });
}

QWidget* TForm1::buildDatabaseTab()
{
    databasePage_ = new DatabasePage(*base_, [this](int n) { return UIText(n); });
    // The database page's own import button opens the import dialog and then requeries the table.
    if (auto* import = databasePage_->findChild<QAbstractButton*>(QStringLiteral("bimport")))
        connect(import, &QAbstractButton::clicked, this, &TForm1::bimportClick);
    return databasePage_;
}

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The zero timer runs RunStartup after the show event returns. If several shows queue it, only
    // the first run does anything, because the flags step clears firstActivation_ and RunStartup
    // checks it.
    if (firstActivation_)
        QTimer::singleShot(0, this, &TForm1::RunStartup);
}

void TForm1::runSteps(const std::vector<Step>& steps)
{
    // Each step's failure is swallowed so that the remaining steps still run.
    for (const Step& step : steps) {
        try {
            // Later steps still run after a failure, even when they need something the failed step
            // should have done.
            step.run();
        } catch (const std::exception& error) {
            // The failing step's name goes to Qt's warning output.
            qWarning("Tessaly: step \"%s\" failed: %s", step.name, error.what());
        } catch (...) {
            qWarning("Tessaly: step \"%s\" failed", step.name);
        }
    }
}

std::vector<TForm1::Step> TForm1::startupSteps()
{
    // The first-activation sequence, in its fixed order. Steps of modules not built yet
    // are named where they belong.
    return {
        {"flags", [this] {
             busy_ = false;
             sheet_->setReady(true);
             sheet_->setPanelFlag(true);
             // Cleared in the first step, so any RunStartup queued later returns at once.
             firstActivation_ = false;
         }},
        {"language", [this] { texts_.load(programFolder_); }},
        {"program fonts", [this] { document::RegisterFolderFonts(programFolder_); }},
        {"caption", [this] { setWindowTitle(QStringLiteral("Tessaly")); }},
        {"interface font", [this] { ApplyInterfaceFont(texts_.fontName(), texts_.charset(), {this, about_}); }},
        {"printer list", [this] { fillPrinterList(); }},
        // special-value type lists: with the value sources
        {"parameter file", [this] {
             // The language is set again from the parameters read in the constructor, before the
             // interface texts step applies it.
             texts_.setLanguage(parameters_.language());
             // The grid's columns come from a whole record only: a cut one would hide them all.
             if (parameterFileWhole_)
                 applyStoredColumns();
         }},
        {"interface texts", [this] { ApplyInterfaceTexts(this, texts_); }},
        {"lists", [this] { fillPrinterList(); }},
        {"stored printer", [this] { selectStoredPrinter(); }},
        {"predefined label sizes", [this] { sheet_->BuildSizeList(); }},
        {"article table", [this] { openArticleTable(); }},
        // the DataMatrix command: with the design tab's tools
        {"label document", [this] {
             // A new document is made before the default label is opened over it.
             Fdocument().NewDocument();
             projects_->ResetLabelDocument();
         }},
        {"default label", [this] {
             // When OpenDefaultLabel returns true, the design commands are locked.
             if (OpenDefaultLabel(*projects_))
                 SetDesignEnabled(false);
         }},
        {"design lock", [this] { applyDesignMarker(); }},
        {"automation", [this] { runAutomation(); }},
    };
}

std::vector<TForm1::Step> TForm1::shutdownSteps()
{
    // Shutdown order: the parameter file is written while the grid still holds its columns, then
    // the table is closed and packed.
    return {
        {"parameter file", [this] { WriteParameterFile(); }},
        {"import settings", [this] { data::WriteImportSettings(programFolder_.toStdString(), importSettings_); }},
        {"close table", [this] { base_->pfermebase(); }},
        {"pack table", [this] { base_->pcompactebase(); }},
    };
}

namespace {
constexpr int kNoPdfFileText = 290;
} // namespace

void TForm1::RunStartup()
{
    if (!firstActivation_)
        return;
    // With an automation file present nobody may be there to click: until its run is over,
    // messages go to "tessaly.log" instead of boxes (a damaged default label included).
    const auto automation = data::FindAutomationFile(programFolder_.toStdString());
    if (!automation) {
        runSteps(startupSteps());
        return;
    }
    // The box hooks are copied so they can be put back once the startup steps are over.
    const auto boxWarning = showWarning;
    const auto boxError = projects_->showError;
    const auto boxFontWarning = projects_->showWarning;
    const auto boxImport = importDialog_->showMessage;
    // Writes the caption and text to the program log in the program folder.
    const auto toLog = [folder = programFolder_](const QString& caption, const QString& text) {
        AppendToProgramLog(folder, caption, text);
    };
    const auto boxPdfFile = printTab_->choosePdfFile;
    const auto boxUnsaved = projects_->askUnsavedChanges;
    showWarning = toLog;
    // Unsaved changes are discarded without asking.
    projects_->askUnsavedChanges = [] { return ProjectCommands::UnsavedChoice::Discard; };
    importDialog_->showMessage = toLog;
    projects_->showError = [toLog](const QString& text) { toLog({}, text); };
    projects_->showWarning = [toLog](const QString& text) { toLog({}, text); };
    // Nobody can name a PDF file: a run to "Fichier PDF" prints nothing and says so in the log.
    printTab_->choosePdfFile = [this, toLog] {
        // The log gets the PDF destination's name and a note, and the empty name returned leaves
        // nothing printed.
        toLog(printTab_->PdfDestinationName(), UIText(kNoPdfFileText));
        return QString();
    };
    runSteps(startupSteps());
    // Mode 3 keeps the log hooks: runAutomation queues the close, and the shutdown that follows
    // also sends its messages to the log.
    if (automation->mode == 3)
        return;   // the window closes unattended: its last messages go to the log too
    // Other modes restore the saved boxes once the steps, the automation's print included, are
    // over.
    showWarning = boxWarning;
    importDialog_->showMessage = boxImport;
    projects_->showError = boxError;
    projects_->showWarning = boxFontWarning;
    printTab_->choosePdfFile = boxPdfFile;
    projects_->askUnsavedChanges = boxUnsaved;
}

void TForm1::RunShutdown()
{
    // RunShutdown runs once; a later close finds shutDown_ set, skips the question and only
    // accepts.
    if (shutDown_)
        return;
    shutDown_ = true;
    runSteps(shutdownSteps());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A changed label is only dropped when the user says so (automation runs never ask).
    if (!shutDown_ && !projects_->ConfirmLabelMayBeDropped()) {
        // Ignoring the event keeps the window open and runs no shutdown step.
        event->ignore();
        return;
    }
    RunShutdown();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Parameter file

bool TForm1::ReadParameterFile()
{
    // The file name is appended to programFolder_ directly, with no separator added; whether the
    // record was whole is stored for the startup step.
    const bool existed = tessaly::app::ReadParameterFile((programFolder_ + QStringLiteral("TESSALY.PAR")).toStdString(),
                                                         parameters_, &parameterFileWhole_);
    texts_.setLanguage(parameters_.language());
    return existed;
}

void TForm1::WriteParameterFile()
{
    try {
        // A failure while gathering columns is reported, but the file is still written.
        gatherColumns();
    } catch (...) {
        showWarning(QStringLiteral("Erreur"), QStringLiteral("Erreur dans pmetdansparamgenevalgrille"));
    }
    // The printer name is stored as Latin-1 bytes.
    const QByteArray printer = printerList_->currentText().toLatin1();
    parameters_.setPrinterName(std::string(printer.constData(), static_cast<std::size_t>(printer.size())));
    if (!tessaly::app::WriteParameterFile((programFolder_ + QStringLiteral("TESSALY.PAR")).toStdString(), parameters_)) {
        // A failed write beeps and warns through showWarning, which writes to the log in a mode 3
        // run.
        QApplication::beep();
        showWarning(UIText(kFileNotSavedText), UIText(kSomethingWentWrongText));
    }
}

void TForm1::applyStoredColumns()
{
    // Columns are numbered from 1; a stored width of 0 or less leaves the grid's width as it is.
    for (int n = 1; n <= ParameterRecord::ShownCount; ++n)
        databasePage_->setColumnShown(n, parameters_.columnShown(n));
    for (int n = 1; n <= ParameterRecord::ColumnCount; ++n) {
        if (parameters_.columnWidth(n) > 0)
            databasePage_->setColumnWidth(n, parameters_.columnWidth(n));
    }
    databasePage_->applyColumnVisibility();
}

void TForm1::gatherColumns()
{
    // The reverse of applyStoredColumns: visibility and widths are copied from the grid into the
    // parameters.
    for (int n = 1; n <= ParameterRecord::ShownCount; ++n)
        parameters_.setColumnShown(n, databasePage_->columnShown(n));
    for (int n = 1; n <= ParameterRecord::ColumnCount; ++n)
        parameters_.setColumnWidth(n, databasePage_->columnWidth(n));
}

// ---------------------------------------------------------------------------------------------
// Article table and automation

void TForm1::openArticleTable()
{
    // Opens the table, queries it for the grid and applies column visibility, then reads the
    // import settings that the shutdown writes back.
    base_->pouvrebase();
    databasePage_->prequetebase();
    databasePage_->applyColumnVisibility();
    importSettings_ = data::ReadImportSettings(programFolder_.toStdString());
}

void TForm1::runAutomation()
{
    const auto automation = data::FindAutomationFile(programFolder_.toStdString());
    if (!automation)
        return;
    // The table is replaced by the file's records, whole or not at all; the file itself stays
    // in place. Nobody may be there to read a message box: a failure goes to the log.
    const data::ImportResult import = importDialog_->runAutomatic(QString::fromStdString(automation->path));
    // The grid is requeried whether the import worked or not.
    databasePage_->prequetebase();
    if (!import.ok())
        AppendToProgramLog(programFolder_, UIText(kAutomaticImportFailedText), QString::fromStdString(import.error));
    // Modes 2 and 3 print with the print-mode tab active now (the database tab after start-up),
    // but never the old records of a table the import could not replace. Mode 3 then closes
    // the window, which runs the shutdown sequence.
    if (automation->mode >= 2) {
        if (import.ok())
            printTab_->PrintCommand();
        else
            AppendToProgramLog(programFolder_, {}, UIText(kNothingPrintedText));
    }
    if (automation->mode == 3)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::bimportClick()
{
    importDialog_->exec();
    // Refreshes the grid after the modal dialog closes, whatever it did.
    databasePage_->prequetebase();
}

// ---------------------------------------------------------------------------------------------
// Printers, design lock

void TForm1::fillPrinterList()
{
    // The current choice is kept by exact, case-sensitive name; a printer no longer listed gives
    // index -1, which leaves no selection.
    const QString current = printerList_->currentText();
    printerList_->clear();
    printerList_->addItems(QPrinterInfo::availablePrinterNames());
    printerList_->addItem(printTab_->PdfDestinationName());   // writes a PDF file, asking for its name
    printerList_->setCurrentIndex(printerList_->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TForm1::selectStoredPrinter()
{
    const QString name = QString::fromLatin1(parameters_.printerName());
    // An empty stored name, or one not listed, gives -1, so no printer is selected.
    const int index = name.isEmpty() ? -1 : printerList_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    printerList_->setCurrentIndex(index);
}

void TForm1::applyDesignMarker()
{
    // Only the presence of this file locks the design; its contents are not read.
    if (QFile::exists(programFolder_ + QStringLiteral("tessalypb.syp")))
        SetDesignEnabled(false);
}

void TForm1::SetDesignEnabled(bool enabled)
{
    designEnabled_ = enabled;
    // The named commands are found by object name; those not present are skipped.
    static constexpr const char* commands[] = {"spsauve", "spTexte", "SpLigne", "SpCadre", "Spimageetendu", "spcodebarre"};
    for (const char* name : commands) {
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(name)))
            control->setEnabled(enabled);
    }
    auto* datamatrix = findChild<QWidget*>(QStringLiteral("spdatamatrix"));
    // The DataMatrix command is changed when enabling or when it is visible; locking leaves a
    // hidden one as it is.
    if (datamatrix && (datamatrix->isVisibleTo(this) || enabled))
        datamatrix->setEnabled(enabled);
    // ElementPanel::ApplyElementPanel writes nothing into a read-only document.
    Fdocument().SetReadOnly(!enabled);
    // The null checks let this run before projects_ or design_ exist.
    if (projects_)
        projects_->designLocked = !enabled;
    if (design_)
        design_->SetDesignEnabled(enabled);
}

QString TForm1::UIText(int n) const
{
    return texts_.text(n);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TForm1::spaideClick()
{
    // An existing manual window, a child of this window, is reused; only the first request creates
    // it.
    auto* manual = findChild<ManualWindow*>();
    if (!manual)
        manual = new ManualWindow([this](int n) { return UIText(n); }, this);
    manual->ShowManual(ManualFile(RunningSharedDataFolder(), parameters_.language()));
}

void TForm1::sbinfosClick()
{
    // The about box is shown modally.
    about_->exec();
}

void TForm1::SquitterClick()
{
    // Goes through closeEvent, which may ask before the label is dropped.
    close();
}

} // namespace tessaly::app
