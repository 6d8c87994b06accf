// A database run whose every label shows the product photo its record names: 10,000 records
// cycling through 200 different photos of about 1 MB each. Labels per second and the peak resident
// memory (each photo is decoded scaled down and kept only at the pixels its box needs, so memory
// does not grow with the photos read).
#include "print/ArticleLabel.h"
#include "labelshapes/PictureShape.h"
#include "print/LabelShapeHooks.h"
#include "print/PrintRun.h"
#include "print/SheetSinks.h"

#include "common/OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <string>

namespace tessaly::print {
namespace {

constexpr int kPhotos = 200;

// Record j names photo (j - 1) % 200 in field 4.
class PhotoRecord final : public data::CurrentRecordSource, public RecordCursor {
public:
    explicit PhotoRecord(int count) : count_(count) {}
    int RecordCount() const override { return count_; }
    void MoveTo(int j) override { number_ = j; }
    const data::CurrentRecordSource& Current() const override { return *this; }
    bool hasCurrentRecord() const override { return number_ > 0; }
    std::string fieldValue(int n) const override
    {
        return n == 4 ? "photo" + std::to_string((number_ - 1) % kPhotos) + ".jpg" : std::string();
    }
    std::int64_t recordNumber() const override { return number_; }
    std::optional<std::int64_t> quantity() const override { return 1; }

private:
    int count_;
    int number_ = 0;
};

// Photos of about 1 MB: 1800 x 1350 pixels of colour noise over a gradient, JPEG quality 85.
void WritePhotos(const QString& folder, std::int64_t& totalBytes)
{
    QRandomGenerator random(7);
    QImage photo(1800, 1350, QImage::Format_RGB32);
    for (int i = 0; i < kPhotos; ++i) {
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb((x + i * 7) % 256 ^ int(random.bounded(96)), (y + i * 3) % 256 ^ int(random.bounded(96)),
                               i % 256 ^ int(random.bounded(96)));
        }
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i);
        photo.save(path, "JPG", 85);
        totalBytes += QFileInfo(path).size();
    }
}

void BM_PictureRun(benchmark::State& state)
{
    const int records = int(state.range(0));
    const bool pdf = state.range(1) != 0;
    QTemporaryDir folder;
    std::int64_t photoBytes = 0;
    WritePhotos(folder.path(), photoBytes);

    document::TdtpDocument label;
    label.SetPageWidth(66.67f);
    label.SetPageHeight(25.4f);
    label.SetUndoEnabled(false);
    auto picture = std::make_unique<labelshapes::TdtpBitmapShapeetendu>();
    picture->SetPictureKind(labelshapes::TdtpBitmapShapeetendu::RecordField);
    picture->SetFieldNumber(4);
    picture->SetPictureFolder(folder.path());
    picture->ShowPlaceholder(false);
    bench::Add(label, std::move(picture), 2, 2, 30, 21);
    values::Tvaleurspeciale calculator;
    RunSetup setup;
    setup.labelPage = label.Pages(0);
    setup.layout = bench::Avery5160();
    setup.calculator = &calculator;
    setup.hooks = LabelShapeHooks();
    for (auto _ : state) {
        PhotoRecord rows(records);
        RunResult result;
        if (pdf) {
            PdfSheetSink sink(folder.filePath(QStringLiteral("bench.pdf")));
            result = PrintDatabase(setup, sink, rows, {});
            sink.Finish();
        } else {
            ImageSheetSink sink(document::kDpm300, [](const QImage&, int) {});   // sheets rendered, then dropped
            result = PrintDatabase(setup, sink, rows, {});
        }
        if (!result.Completed())
            state.SkipWithError(result.error.toStdString().c_str());
        if (!result.failures.empty())
            state.SkipWithError("a photo did not load");
    }
    state.SetItemsProcessed(state.iterations() * records);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["photo_MB_avg"] = double(photoBytes) / kPhotos / 1e6;
}
BENCHMARK(BM_PictureRun)->ArgNames({"records", "pdf"})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace tessaly::print

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
