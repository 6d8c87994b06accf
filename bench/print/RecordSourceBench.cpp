// The record sources of a database run over a 100,000-record table, walked as a run walks them
// (every row made current, every field read): the window's article list and the batch command's
// row-by-row stream. Peak resident memory is reset before each walk, so the figures are the list
// or stream alone. Run each benchmark in its own process for clean figures.
#include "data/ArticleBase.h"
#include "data/ArticleStream.h"
#include "data/Statements.h"
#include "print/ArticleListCursor.h"
#include "print/ArticleStreamCursor.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace tessaly::print {
namespace {

// A memory figure of this process from /proc/self/status ("VmRSS:", or "VmHWM:", the peak since
// the last ResetPeak), in MiB.
double StatusMiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Records as a shop's table holds them, appended a thousand at a time so that building the table
// leaves no large peak behind.
void FillTable(data::ArticleBase& base, int records)
{
    std::vector<data::ArticleRecord> batch;
    for (int i = 1; i <= records; ++i) {
        data::ArticleRecord r;
        r.num = i;
        r.f[0] = "TLY-" + std::to_string(100000 + i);
        r.f[1] = "Article " + std::to_string(i) + " blue cotton shirt";
        r.f[2] = "40" + std::to_string(1000000000 + i);
        r.f[3] = std::to_string(i % 97) + ".95";
        r.quantite = 1;
        r.topp = i % 2 ? "O" : "N";
        batch.push_back(std::move(r));
        if (batch.size() == 1000 || i == records) {
            base.appendArticles(batch);
            batch.clear();
        }
    }
}

std::int64_t Walk(RecordCursor& records)
{
    std::int64_t bytes = 0;
    const int count = records.RecordCount();
    for (int j = 1; j <= count; ++j) {
        records.MoveTo(j);
        for (int n = 1; n <= 15; ++n)
            bytes += std::int64_t(records.Current().fieldValue(n).size());
        bytes += records.Current().quantity().value_or(0);
    }
    return bytes;
}

template <class Run>
void MeasureWalk(benchmark::State& state, Run run)
{
    QTemporaryDir folder;
    data::ArticleBase base(folder.path().toStdString() + "/");
    base.pouvrebase();
    FillTable(base, int(state.range(0)));
    const std::string order = data::fconstruittri(0, false);
    for (auto _ : state) {
        state.PauseTiming();
        base.list().clear();
        const double before = StatusMiB("VmRSS:");
        ResetPeak();
        state.ResumeTiming();
        benchmark::DoNotOptimize(run(base, order));
        state.counters["peak_above_start_MiB"] = StatusMiB("VmHWM:") - before;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The window: the list query copies its rows into the list the grid shows; the run walks the list.
void BM_WindowListWalk(benchmark::State& state)
{
    MeasureWalk(state, [](data::ArticleBase& base, const std::string& order) {
        base.prequetebase("", order);
        ArticleListCursor records(base.list());
        return Walk(records);
    });
}
BENCHMARK(BM_WindowListWalk)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The batch command: the same query read row by row.
void BM_StreamWalk(benchmark::State& state)
{
    MeasureWalk(state, [](data::ArticleBase& base, const std::string& order) {
        data::ArticleStream rows(base, "", order);
        ArticleStreamCursor records(rows);
        return Walk(records);
    });
}
BENCHMARK(BM_StreamWalk)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly::print
