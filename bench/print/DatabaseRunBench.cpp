// A database run to PDF on "AVERY 5160" sheets, each label holding a Code 128 of field 1, a text of
// field 2 and an EAN-13 with key of field 3: labels per second and the peak resident memory, with
// and without reading every printed symbol back.
#include "print/ArticleLabel.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintRun.h"

#include "common/OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace tessaly::print {
namespace {

// Field values are computed from `number` alone; 0 means no current record. For number 42: field 1
// is "TLY-000042", field 2 "Article 42", field 3 "400000000042" (12 digits). Any other field is
// empty, and the quantity is always 1.
class GeneratedRecord final : public data::CurrentRecordSource {
public:
    int number = 0;
    bool hasCurrentRecord() const override { return number > 0; }
    std::string fieldValue(int n) const override
    {
        char text[32];
        if (n == 1)
            std::snprintf(text, sizeof text, "TLY-%06d", number);
        else if (n == 2)
            std::snprintf(text, sizeof text, "Article %d", number);
        else if (n == 3)
            std::snprintf(text, sizeof text, "40%010d", number);
        else
            return {};
        return text;
    }
    std::int64_t recordNumber() const override { return number; }
    std::optional<std::int64_t> quantity() const override { return 1; }
};

// MoveTo only changes the number of the single shared record, so nothing is kept per row and
// memory does not grow with the count.
class GeneratedRows final : public RecordCursor {
public:
    explicit GeneratedRows(int count) : count_(count) {}
    int RecordCount() const override { return count_; }
    void MoveTo(int j) override { record_.number = j; }
    const data::CurrentRecordSource& Current() const override { return record_; }

private:
    int count_;
    GeneratedRecord record_;
};

void BM_DatabaseRunToPdf(benchmark::State& state)
{
    const int records = int(state.range(0));
    const bool normal = state.range(1) != 0;   // "Normale" (through the caches) or "Fin"
    const bool verify = state.range(2) != 0;   // every symbol read back from the sheet
    auto label = bench::ArticleLabel();
    values::Tvaleurspeciale calculator;
    RunSetup setup;
    setup.labelPage = label->Pages(0);
    setup.layout = bench::Avery5160();
    setup.calculator = &calculator;
    setup.hooks = LabelShapeHooks();
    setup.normalBarcodeQuality = normal;
    setup.verifySymbols = verify;
    QTemporaryDir folder;
    // The rows and the sink are rebuilt each iteration, so every pass writes bench.pdf anew.
    // Finish follows PrintDatabase; a failed run or an unverified symbol marks the case as
    // skipped.
    for (auto _ : state) {
        GeneratedRows rows(records);
        PdfSheetSink sink(folder.filePath(QStringLiteral("bench.pdf")));
        const RunResult result = PrintDatabase(setup, sink, rows, {});
        sink.Finish();
        if (!result.Completed())
            state.SkipWithError(result.error.toStdString().c_str());
        else if (!result.unverified.empty())
            state.SkipWithError(result.unverified.front().message.toStdString().c_str());
    }
    // Items are iterations × records, so the items rate is labels per second.
    state.SetItemsProcessed(state.iterations() * records);
    // ru_maxrss is in KiB on Linux and is the peak over the whole process, so it includes the
    // setup and any earlier cases run in the same process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
// Each argument set runs exactly once; "verify" is only set for the 10,000-record runs.
BENCHMARK(BM_DatabaseRunToPdf)
    ->ArgNames({"records", "normal", "verify"})
    ->Args({300, 1, 0})
    ->Args({300, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({10000, 1, 1})
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1})
    ->Args({30000, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace tessaly::print

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
