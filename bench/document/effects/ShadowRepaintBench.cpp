// Repainting a 100 × 60 mm label holding 10 frames, each with a drop shadow, at 400 % zoom:
// with the shapes' caches kept (a plain repaint) and with every cache rebuilt (after a change
// or a zoom step, when the shadows run again).
#include "document/core/Document.h"
#include "document/effects/ShadowEffect.h"
#include "document/shapes/DocumentPainter.h"
#include "document/shapes/RectangleShapes.h"

#include <benchmark/benchmark.h>

namespace tessaly::document {
namespace {

constexpr float kZoom400Dpm = 4 * kDpm150;

struct Label {
    Label()
        : image(int(std::lround(100 * kZoom400Dpm)), int(std::lround(60 * kZoom400Dpm)),
                QImage::Format_ARGB32_Premultiplied)
    {
        document.SetPageWidth(100);
        document.SetPageHeight(60);
        for (int i = 0; i < 10; ++i) {
            auto frame = std::make_unique<TdtpRectangleShape>();
            frame->SetBounds(float(5 + (i % 5) * 19), float(5 + (i / 5) * 28), 15, 10);
            frame->SetFillColor(0x00C08040);
            frame->AddEffect(std::make_unique<TdtpShadowEffect>());
            document.AddShape(std::move(frame));
        }
        dc = document.ScreenContext();
        dc.DeviceDpm = dc.RenderDpm = kZoom400Dpm;
    }
    void Repaint()
    {
        image.fill(0);
        RenderPageArea(*document.Pages(0), image, QRectF(0, 0, 100, 60), dc);
    }
    TdtpDocument document;
    QImage image;
    TDeviceContext dc;
};

void BM_RepaintShadowedLabel400CachesKept(benchmark::State& state)
{
    Label label;
    label.Repaint();  // builds the caches
    for (auto _ : state) {
        label.Repaint();
        benchmark::DoNotOptimize(label.image.constBits());
    }
}
BENCHMARK(BM_RepaintShadowedLabel400CachesKept)->Unit(benchmark::kMillisecond);

void BM_RepaintShadowedLabel400CachesRebuilt(benchmark::State& state)
{
    Label label;
    for (auto _ : state) {
        label.document.Pages(0)->FreeCaches();
        label.Repaint();
        benchmark::DoNotOptimize(label.image.constBits());
    }
}
BENCHMARK(BM_RepaintShadowedLabel400CachesRebuilt)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly::document
