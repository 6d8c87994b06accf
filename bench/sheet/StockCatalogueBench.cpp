// Reading the machine's template library into a catalogue, and searching it as the user types:
// the window reads the library on a thread of its own when this takes more than 50 ms.
#include "sheet/StockCatalogue.h"

#include <benchmark/benchmark.h>

namespace {

const std::filesystem::path Library = "/usr/share/libglabels-3.0/templates";

void LoadLibrary(benchmark::State& state)
{
    if (!std::filesystem::exists(Library)) {
        state.SkipWithError("the template library is not installed (Debian package glabels-data)");
        return;
    }
    for (auto _ : state) {
        tessaly::sheet::StockCatalogue catalogue(tessaly::sheet::LabelSizeTable("Photo", "Carte"));
        catalogue.Load({Library});
        benchmark::DoNotOptimize(catalogue.Stocks().size());
    }
}
BENCHMARK(LoadLibrary)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state)
{
    tessaly::sheet::StockCatalogue catalogue(tessaly::sheet::LabelSizeTable("Photo", "Carte"));
    catalogue.Load({Library});
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue.Search("herma 99.1 x 38.1").size());
}
BENCHMARK(Search)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
