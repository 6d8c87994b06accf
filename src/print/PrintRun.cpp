// The runs: a walk of RunArithmetic drives a SheetAssembler; finished sheets go to the sink.
#include "print/PrintRun.h"

#include "document/core/UnknownContent.h"
#include "print/SymbolVerifier.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace tessaly::print {

namespace {

using values::ResolveScope;

// Sheet copies come straight from the template. Database copies go through the per-record cache.
enum class Mode { Sheet, Database };

// The steps of a walk: resolve and place copies on the assembler's sheet, hand finished sheets on.
class SheetSteps final : public RunSteps {
public:
    // A null sink makes FinishSheet print nothing, which pages mode and the previews rely on. A
    // null records pointer makes Record give noRecord_.
    SheetSteps(const RunSetup& setup, SheetAssembler& sheet, SheetSink* sink, Mode mode,
               RecordCursor* records, RunResult& result, Progress& progress)
        : setup_(setup), sheet_(sheet), sink_(sink), mode_(mode), records_(records), result_(result),
          progress_(progress)
    {
    }

    bool Place(const LabelSlot& slot) override
    {
        // The quality hook runs after resolving, on the finished copy.
        std::unique_ptr<document::TdtpPage> copy = mode_ == Mode::Database ? DatabaseCopy(slot) : SheetCopy(slot);
        if (setup_.hooks.prepareBarcodeQuality)
            setup_.hooks.prepareBarcodeQuality(*copy, setup_.normalBarcodeQuality);
        // The raw pointer is taken before the move empties copy, and it stays valid until
        // PrepareSheet clears the sheet.
        onSheet_.push_back({copy.get(), slot});
        sheet_.PlaceCopy(std::move(copy), slot.cell);
        ++result_.labelsPlaced;
        ++progress_.labelsPlaced;
        return true;
    }

    bool FinishSheet() override
    {
        // Without a sink, onSheet_ and the assembled sheet are left as they are, so a preview
        // keeps what it placed.
        if (!sink_)
            return true;
        sink_->PrintSheet(sheet_.Document(), sheet_.SheetMm());
        ++result_.sheetsPrinted;
        ++progress_.sheetsPrinted;
        // Sheet numbers count from 1. onSheet_ must be cleared before PrepareSheet, because its
        // pointers belong to the sheet page.
        CollectFailures(result_.sheetsPrinted);
        if (setup_.verifySymbols)
            Verify(result_.sheetsPrinted);
        onSheet_.clear();
        sheet_.PrepareSheet();
        return Report();
    }

    // The copies of the sheet just printed as sheet `sheetNumber` that went out without a symbol.
    void CollectFailures(int sheetNumber)
    {
        if (!setup_.hooks.paintFailures)
            return;
        for (const PlacedCopy& placed : onSheet_)
            for (ShapePaintFailure& failure : setup_.hooks.paintFailures(*placed.copy))
                result_.failures.push_back({sheetNumber, placed.slot.cell, placed.slot.run.label,
                                            placed.slot.run.record, std::move(failure.shape),
                                            std::move(failure.message), failure.messageText,
                                            std::move(failure.subject)});
    }

    // The copies of that sheet whose symbols do not read back from the sheet as printed.
    void Verify(int sheetNumber)
    {
        // An empty sheet is not rasterised at all. Verify is only reached from FinishSheet after
        // the sink has been checked.
        if (onSheet_.empty())
            return;
        const QImage raster = SheetRaster(*sink_, sheet_.Document(), sheet_.SheetMm());
        for (const PlacedCopy& placed : onSheet_)
            for (ShapePaintFailure& failure : VerifySymbols(*placed.copy, raster))
                result_.unverified.push_back({sheetNumber, placed.slot.cell, placed.slot.run.label,
                                              placed.slot.run.record, std::move(failure.shape),
                                              std::move(failure.message), failure.messageText,
                                              std::move(failure.subject)});
    }

    // Reporting before each record lets a cancel stop the run between records.
    bool BeginRecord(int) override { return Report(); }

    bool Report()
    {
        // Without a callback the run never cancels. A false return marks the result cancelled and
        // stops the walk.
        if (setup_.progress && !setup_.progress(progress_)) {
            result_.cancelled = true;
            return false;
        }
        return true;
    }

private:
    const data::CurrentRecordSource& Record() const
    {
        return records_ ? records_->Current() : noRecord_;
    }

    void Resolve(document::TdtpPage& copy, const LabelSlot& slot, ResolveScope scope)
    {
        // Without a hook or a calculator, the copy stays as the template made it.
        if (!setup_.hooks.resolvePage || !setup_.calculator)
            return;
        const values::ResolveContext context{Record(), slot.run, *setup_.calculator};
        setup_.hooks.resolvePage(copy, context, scope);
    }

    // Pages and labels modes: resolved only when the label has special values.
    std::unique_ptr<document::TdtpPage> SheetCopy(const LabelSlot& slot)
    {
        auto copy = sheet_.CopyFromTemplate();
        if (sheet_.UsesSpecialValues())
            Resolve(*copy, slot, ResolveScope::All);
        return copy;
    }

    // Database mode with the per-record cache: a record's later copies start from its first
    // copy, so its field-chosen pictures are loaded once.
    std::unique_ptr<document::TdtpPage> DatabaseCopy(const LabelSlot& slot)
    {
        const bool special = sheet_.UsesSpecialValues();
        const bool cached = cachedRecord_ == slot.run.record && sheet_.HasCache();
        // Quantity 3 with special values: copy 1 caches a pictures-only copy and returns a fully
        // resolved one, and copies 2 and 3 start from the cache and resolve all but pictures.
        // Without special values, copy 1 is cached fully resolved and later copies reuse it
        // unchanged. Quantity 1 never caches.
        if (slot.quantity > 1 && slot.run.copy > 1 && cached) {
            auto copy = sheet_.CopyFromCache();
            if (special)
                Resolve(*copy, slot, ResolveScope::AllButPictures);
            return copy;
        }
        if (slot.quantity > 1 && special) {
            auto pictures = sheet_.CopyFromTemplate();
            Resolve(*pictures, slot, ResolveScope::PicturesOnly);
            Cache(*pictures, slot);
        }
        auto copy = sheet_.CopyFromTemplate();
        Resolve(*copy, slot, ResolveScope::All);
        if (slot.quantity > 1 && !special)
            Cache(*copy, slot);
        return copy;
    }

    void Cache(const document::TdtpPage& copy, const LabelSlot& slot)
    {
        sheet_.StoreInCache(copy);
        cachedRecord_ = slot.run.record;
    }

    struct PlacedCopy {
        const document::TdtpShape* copy;   // owned by the sheet page
        LabelSlot slot;
    };

    const RunSetup& setup_;
    std::vector<PlacedCopy> onSheet_;
    SheetAssembler& sheet_;
    SheetSink* sink_;
    Mode mode_;
    RecordCursor* records_;
    RunResult& result_;
    Progress& progress_;
    NoRecord noRecord_;
    // 0 until a record is cached; HasCache guards the comparison as well.
    std::int32_t cachedRecord_ = 0;
};

// Runs `body` and turns any failure into the result's error: the run stops where it is, and the
// sheets already sent stay printed.
template <typename Body>
void Guarded(RunResult& result, Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
    } catch (...) {
        result.error = QStringLiteral("Unknown failure");
    }
}

bool CheckSetup(const RunSetup& setup, RunResult& result)
{
    if (!setup.labelPage) {
        result.error = QStringLiteral("No label page to print");
        return false;
    }
    return true;
}

bool CheckStart(int start, const SheetAssembler& sheet, RunResult& result)
{
    // Cells are numbered from 1 up to the sheet's label count.
    if (start < 1 || start > sheet.Grid().LabelsPerPage()) {
        result.error = QStringLiteral("The start label lies outside the sheet");
        return false;
    }
    return true;
}

// Builds the run's sheet (on a fresh print document, or on `preview`'s page), checks the start
// cell when one is given, and hands the sheet to `body`; failures end in the result.
template <typename Body>
RunResult WithSheet(const RunSetup& setup, document::TdtpDocument* preview, std::optional<int> start,
                    Body&& body)
{
    RunResult result;
    if (!CheckSetup(setup, result))
        return result;
    // This is set before the body runs, so it is reported even when the run fails.
    result.unknownContent = document::HoldsUnknownContent(*setup.labelPage);
    Guarded(result, [&] {
        document::TdtpDocument printDocument;
        SheetAssembler sheet(preview ? *preview : printDocument, *setup.labelPage, setup.layout, setup.hooks,
                             preview != nullptr);
        // The start is checked only once the sheet is built, because the check needs its grid.
        if (start && !CheckStart(*start, sheet, result))
            return;
        sheet.PrepareSheet();
        body(sheet, result);
        // Only the run's own document is reset; a preview keeps the assembled sheet.
        if (!preview)
            printDocument.ResetDocument();
    });
    return result;
}

// Previews always show barcodes as "Normale".
RunSetup PreviewSetup(const RunSetup& setup)
{
    RunSetup normal = setup;
    normal.normalBarcodeQuality = true;
    return normal;
}

} // namespace

RunResult PrintFullSheets(const RunSetup& setup, SheetSink& sink, int sheets)
{
    return WithSheet(setup, nullptr, std::nullopt, [&](SheetAssembler& sheet, RunResult& result) {
        const int perPage = sheet.Grid().LabelsPerPage();
        // The label total is multiplied in 64 bits, so 1000 sheets of 40 labels give 40000 without
        // int overflow. A count below 1 prints nothing.
        Progress progress{0, std::max(0, sheets), 0, std::int64_t(std::max(0, sheets)) * perPage};
        SheetSteps steps(setup, sheet, nullptr, Mode::Sheet, nullptr, result, progress);
        // With a null sink the walk only assembles the one sheet, and the loop below prints it.
        WalkFullSheet(perPage, steps);
        // The same sheet, printed as many times as asked.
        for (int s = 0; s < sheets; ++s) {
            if (!steps.Report())
                return;
            sink.PrintSheet(sheet.Document(), sheet.SheetMm());
            ++result.sheetsPrinted;
            ++progress.sheetsPrinted;
            // The same failures are recorded again for each printed sheet, and these sheets are
            // not verified.
            steps.CollectFailures(result.sheetsPrinted);
        }
        steps.Report();
    });
}

RunResult PrintLabels(const RunSetup& setup, SheetSink& sink, std::int64_t count, int start)
{
    return WithSheet(setup, nullptr, start, [&](SheetAssembler& sheet, RunResult& result) {
        const int perPage = sheet.Grid().LabelsPerPage();
        // The sheet total comes from RunArithmetic, which accounts for the start cell.
        Progress progress{0, std::max<std::int64_t>(0, LabelsModeSheets(count, start, perPage)), 0,
                          std::max<std::int64_t>(0, count)};
        SheetSteps steps(setup, sheet, &sink, Mode::Sheet, nullptr, result, progress);
        WalkLabels(count, start, perPage, steps);
    });
}

RunResult PrintDatabase(const RunSetup& setup, SheetSink& sink, RecordCursor& records, const DatabaseRun& run)
{
    // The cursor position is restored outside WithSheet, so it comes back after an error or a
    // cancel too.
    const int position = records.Position();
    RunResult outcome = WithSheet(setup, nullptr, run.start, [&](SheetAssembler& sheet, RunResult& result) {
        // The sheet total stays 0 because it is not known in advance.
        Progress progress{0, 0, 0, DatabaseLabelCount(records)};
        SheetSteps steps(setup, sheet, &sink, Mode::Database, &records, result, progress);
        WalkDatabase(records, run.start, sheet.Grid().LabelsPerPage(), sheet.Grid().Columns(), run.breaks, steps);
    });
    records.Restore(position);
    return outcome;
}

RunResult PreviewSheet(const RunSetup& setup, document::TdtpDocument& preview)
{
    const RunSetup normal = PreviewSetup(setup);
    return WithSheet(normal, &preview, std::nullopt, [&](SheetAssembler& sheet, RunResult& result) {
        Progress progress;
        SheetSteps steps(normal, sheet, nullptr, Mode::Sheet, nullptr, result, progress);
        WalkFullSheet(sheet.Grid().LabelsPerPage(), steps);
    });
}

RunResult PreviewDatabase(const RunSetup& setup, RecordCursor& records, int start, document::TdtpDocument& preview)
{
    const RunSetup normal = PreviewSetup(setup);
    const int position = records.Position();
    RunResult outcome = WithSheet(normal, &preview, start, [&](SheetAssembler& sheet, RunResult& result) {
        Progress progress;
        SheetSteps steps(normal, sheet, nullptr, Mode::Database, &records, result, progress);
        WalkDatabase(records, start, sheet.Grid().LabelsPerPage(), sheet.Grid().Columns(), {}, steps, true);
    });
    // The walk moves the cursor, so the position saved before the preview is restored here.
    records.Restore(position);
    return outcome;
}

} // namespace tessaly::print
