// The steps of a batch run, each failing with its own exit status.
#include "batch/BatchRun.h"
#include "folders/UserFolder.h"

#include "batch/ArticleTable.h"
#include "batch/BatchError.h"
#include "batch/BatchOutput.h"
#include "batch/PrintJobInput.h"
#include "batch/StockCommand.h"
#include "batch/TableCommand.h"
#include "document/effects/EffectClasses.h"
#include "document/shapes/BitmapShape.h"
#include "document/shapes/FontResolver.h"
#include "document/shapes/TextFonts.h"
#include "document/shapes/PolygonShape.h"
#include "document/shapes/TextShape.h"
#include "labelshapes/LabelShapes.h"
#include "labelshapes/StoredFonts.h"
#include "print/ArticleStreamCursor.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintCommand.h"
#include "sheet/SheetGrid.h"
#include "values/SpecialValueCalculator.h"

#include <charconv>
#include <new>
#include <optional>

namespace tessaly::batch {

namespace {

// Pages, and any value outside the three, fall through the switch to PrintTab::Pages.
sheet::PrintTab TabOf(PrintMode mode)
{
    switch (mode) {
    case PrintMode::Labels:
        return sheet::PrintTab::Labels;
    case PrintMode::Database:
        return sheet::PrintTab::Database;
    case PrintMode::Pages:
        break;
    }
    return sheet::PrintTab::Pages;
}

// The same check as the print command, on the sheet the project describes.
int CheckedStartLabel(PrintMode mode, const BatchOptions& options, const sheet::SheetLayout& layout)
{
    // perPage comes from the layout actually used, so with --stock it is the stock's count, not
    // the project's.
    const int perPage = sheet::SheetGrid(layout).LabelsPerPage();
    if (!sheet::CheckStartLabel(TabOf(mode), options.start, perPage))
        throw BatchError(ExitCode::StartLabel, "the start label \"" + options.start + "\" is not a cell from 1 to " +
                                                   std::to_string(perPage) + " of the sheet");
    // CheckStartLabel has already accepted the text. start stays 1 when the text holds no leading
    // digits, and "12" gives 12.
    int start = 1;
    std::from_chars(options.start.data(), options.start.data() + options.start.size(), start);
    return start;
}

// Returns an empty callback when progress is off. Otherwise each report starts with a carriage
// return so it overwrites the previous one, for example "sheets 3/10, labels 72/240", and a total
// of 0 or less is left out. errors is captured by reference, and the callback always returns true.
print::ProgressCallback ProgressWriter(std::ostream& errors, bool showProgress)
{
    if (!showProgress)
        return {};
    return [&errors](const print::Progress& p) {
        errors << "\rsheets " << p.sheetsPrinted;
        if (p.sheetsTotal > 0)
            errors << '/' << p.sheetsTotal;
        errors << ", labels " << p.labelsPlaced;
        if (p.labelsTotal > 0)
            errors << '/' << p.labelsTotal;
        errors << std::flush;
        return true;
    };
}

// The single call into the print service: the print command's own dispatch of the active tab.
print::RunResult RunPrintService(PrintMode mode, const print::RunSetup& setup, print::SheetSink& sink,
                                 const BatchOptions& options, int start, data::ArticleStream* rows)
{
    // labelStart and database.start get the same checked start, so it applies whichever tab
    // activeTab selects.
    print::PrintCommandInput input;
    input.activeTab = TabOf(mode);
    input.sheets = int(options.sheets);
    input.labels = options.count;
    input.labelStart = start;
    input.database.start = start;
    // The cursor is made only when rows are given, and it lives in this frame until
    // RunPrintCommand returns. Without rows a null cursor is passed.
    std::optional<print::ArticleStreamCursor> records;
    if (rows)
        records.emplace(*rows);
    return print::RunPrintCommand(setup, sink, records ? &*records : nullptr, input);
}

// Adds a trailing slash so file names can be appended: "/srv/tess" becomes "/srv/tess/", and a
// folder that already ends in one is kept.
std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// One line per label that went out without a symbol.
void ReportFailures(const std::vector<print::LabelFailure>& failures, std::ostream& errors)
{
    for (const print::LabelFailure& f : failures)
        errors << "tessaly-batch: sheet " << f.sheet << ", cell " << f.cell << ", record " << f.record << ", "
               << f.shape.toStdString() << ": " << f.message.toStdString() << '\n';
}

// One line naming the fonts the label's texts name that are not installed (a missing font is
// replaced, not refused: the exit status does not change).
void ReportMissingFonts(const QStringList& missing, std::ostream& errors)
{
    if (missing.isEmpty())
        return;
    // The wording follows the count: one name gives font "A" is not installed, and two give fonts
    // "A", "B" are not installed, each followed by the fallback family.
    errors << "tessaly-batch: " << (missing.size() == 1 ? "font " : "fonts ");
    for (qsizetype i = 0; i < missing.size(); ++i)
        errors << (i ? ", \"" : "\"") << missing[i].toStdString() << '"';
    errors << (missing.size() == 1 ? " is" : " are") << " not installed; printed with "
           << document::FallbackFontFamily().toStdString() << '\n';
}

// Runs the print; the exit status once the output is written.
ExitCode Print(const BatchOptions& options, std::ostream& errors, bool showProgress)
{
    // The shape, label shape and effect classes are registered before LoadPrintJob reads the label
    // document.
    document::RegisterTextShapeClasses();
    document::RegisterPolygonShapeClasses();
    document::RegisterBitmapShapeClasses();
    labelshapes::RegisterLabelShapes();
    document::RegisterEffectClasses();
    PrintJobInput input = LoadPrintJob(options.project);
    const std::string folder = WithSeparator(options.folder);
    // --stock replaces the project's sheet layout with one fitted to the stock. It is sized from
    // the label's current page and keeps the project's orientation.
    if (!options.stock.empty()) {
        const document::TdtpPage* label = input.label->CurrentPage();
        input.layout = LayoutOnStock(options.stock, folder, label->DocWidth(), label->DocHeight(),
                                     input.layout.verticalOrientation);
    }
    // Without --mode, a label that uses record fields prints in Database mode and any other label
    // in Pages mode. Labels mode is used only when asked for.
    const PrintMode mode = options.mode.value_or(input.usesRecordFields ? PrintMode::Database : PrintMode::Pages);
    // The start is checked against the final layout, and before the folder fonts, the table and
    // the output are touched.
    const int start = CheckedStartLabel(mode, options, input.layout);

    document::RegisterFolderFonts(QString::fromStdString(folder));
    // A print-only run never writes the table: one the user may only read still prints.
    data::ArticleBase base(folder, true);
    std::unique_ptr<data::ArticleBase> imported;
    if (!options.importFile.empty())
        imported = ImportArticles(base, folder, options.importFile);
    std::unique_ptr<data::ArticleStream> rows;
    if (mode == PrintMode::Database)
        rows = ListAllArticles(imported ? *imported : base, base.tablePath());

    // The output is opened only after the project, stock, start and table steps have succeeded.
    std::unique_ptr<BatchOutput> output = OpenOutput(options);
    values::Tvaleurspeciale calculator;
    print::RunSetup setup;
    setup.labelPage = input.label->CurrentPage();
    setup.layout = input.layout;
    setup.calculator = &calculator;
    setup.hooks = print::LabelShapeHooks();
    // Fine barcode quality is used if either the command line or the project asks for it.
    setup.normalBarcodeQuality = !(options.fine || input.fineBarcodeQuality);
    setup.progress = ProgressWriter(errors, showProgress);
    setup.verifySymbols = options.verify;

    const print::RunResult result = RunPrintService(mode, setup, output->Sink(), options, start, rows.get());
    if (showProgress)
        errors << '\n';
    // Missing fonts are reported even when printing stopped, before that failure is thrown.
    ReportMissingFonts(labelshapes::NewlyMissingFonts(*input.label), errors);
    // An incomplete run throws before Commit, so a PDF is never renamed into place.
    if (!result.Completed())
        throw BatchError(ExitCode::Output, "printing stopped after " + std::to_string(result.sheetsPrinted) +
                                               " sheets: " + result.error.toStdString());
    output->Commit();
    if (result.unknownContent)
        errors << "tessaly-batch: the label holds elements or effects this version cannot draw; they were "
                  "left out of the print\n";
    ReportFailures(result.failures, errors);
    ReportFailures(result.unverified, errors);
    // A symbol left out is the graver fault: it also does not verify.
    if (!result.failures.empty() || result.unknownContent)
        return ExitCode::PrintedWithErrors;
    // Precedence: failures or unknown content give PrintedWithErrors, otherwise unverified symbols
    // give NotVerified, otherwise Success.
    return result.unverified.empty() ? ExitCode::Success : ExitCode::NotVerified;
}

} // namespace

// Turns every failure into an exit status and one message. A BatchError keeps its own code, while
// running out of memory and any other std::exception give ExitCode::Output. bad_alloc is caught
// before std::exception, from which it derives, so it gets its own message.
int RunBatch(const BatchOptions& options, std::ostream& errors, bool showProgress)
{
    try {
        return int(Print(options, errors, showProgress));
    } catch (const BatchError& error) {
        errors << "tessaly-batch: " << error.what() << '\n';
        return int(error.Code());
    } catch (const std::bad_alloc& error) {
        errors << "tessaly-batch: out of memory (" << error.what() << ")\n";
        return int(ExitCode::Output);
    } catch (const std::exception& error) {
        errors << "tessaly-batch: " << error.what() << '\n';
        return int(ExitCode::Output);
    }
}

namespace {

// The default program folder, made ready for a run; no value (and the reason on `errors`) when
// it cannot be.
std::optional<std::string> ReadyFolder(const folders::FolderChoice& choice, std::ostream& errors)
{
    // A warning is written even when the folder is usable; only an unusable folder gives no value.
    const folders::Preparation prepared = folders::PrepareProgramFolder(choice);
    if (!prepared.warning.empty())
        errors << "tessaly-batch: " << prepared.warning << '\n';
    if (!prepared.Usable()) {
        errors << "tessaly-batch: " << prepared.error << '\n';
        return std::nullopt;
    }
    return choice.folder.string();
}

} // namespace

// Commands are tried in this order: table backup or restore, then --list-stocks, then a print run.
// Any --backup or --restore claims the whole line, so --list-stocks added to it is refused as a
// usage error by the table parser.
int RunBatchCommand(const std::vector<std::string>& arguments, const folders::FolderChoice& defaultFolder,
                    std::ostream& out, std::ostream& errors, bool showProgress)
{
    if (const auto table = ParseTableCommand(arguments)) {
        if (!table->error.empty()) {
            errors << "tessaly-batch: " << table->error << "\nTry 'tessaly-batch --help'.\n";
            return int(ExitCode::Usage);
        }
        // An explicit --folder is used as given; only the default folder is prepared.
        const auto folder = table->folder.empty() ? ReadyFolder(defaultFolder, errors) : table->folder;
        return folder ? RunTableCommand(*table, *folder, errors) : int(ExitCode::ProgramFolder);
    }
    if (const auto list = ParseListStocksCommand(arguments)) {
        if (list->error.empty())
            return RunListStocksCommand(*list, defaultFolder.folder.string(), out, errors);   // read only: never made here
        errors << "tessaly-batch: " << list->error << "\nTry 'tessaly-batch --help'.\n";
        return int(ExitCode::Usage);
    }
    ParseResult parsed = ParseBatchArguments(arguments);
    if (parsed.help) {
        // --help writes the usage text to out, names the default folder and exits with Success.
        out << UsageText() << "\nProgram folder without --folder: " << folders::DescribeChoice(defaultFolder) << '\n';
        return int(ExitCode::Success);
    }
    if (!parsed.options) {
        errors << "tessaly-batch: " << parsed.error << "\nTry 'tessaly-batch --help'.\n";
        return int(ExitCode::Usage);
    }
    // The default folder is prepared only here, after parsing has succeeded, so a usage error
    // never creates it.
    if (parsed.options->folder.empty()) {
        const auto folder = ReadyFolder(defaultFolder, errors);
        if (!folder)
            return int(ExitCode::ProgramFolder);
        parsed.options->folder = *folder;
    }
    return RunBatch(*parsed.options, errors, showProgress);
}

} // namespace tessaly::batch
