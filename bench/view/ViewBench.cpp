// Repainting the design surface and painting whole pages: a 63.5 × 72 mm label with 20 texts at
// 400 % zoom, and an A4 sheet through PaintToCanvas at 300 DPI.
#include "view/DocumentView.h"
#include "view/ViewEditing.h"

#include "document/shapes/TextShape.h"

#include <QApplication>
#include <QPainter>

#include "common/OffscreenMain.h"

#include <benchmark/benchmark.h>

using namespace tessaly;
using namespace tessaly::document;

namespace {

void AddTexts(TdtpDocument& document, int count, float pageWidth, float pageHeight)
{
    for (int i = 0; i < count; ++i) {
        auto shape = std::make_unique<TdtpTextShape>();
        shape->SetBounds(2 + (i % 2) * pageWidth / 2, 2 + (i / 2) * (pageHeight - 4) / ((count + 1) / 2), 0, 0);
        shape->SetFontHeight(2.5f);
        auto* raw = shape.get();
        document.AddShape(std::move(shape));
        raw->SetText(QStringLiteral("Text %1 ABC").arg(i + 1));
    }
}

// A label of `width` x `height` mm with `texts` texts, shown at `zoom` % in a 1000 x 700 view.
void ShowLabel(view::TdtpDocumentView& view, float width, float height, int texts, float zoom)
{
    view.resize(1000, 700);
    view.show();
    TdtpDocument& document = view.Document();
    document.SetRenderDPI(300);
    document.SetPageWidth(width);
    document.SetPageHeight(height);
    AddTexts(document, texts, width, height);
    view.ResetZoom();
    view.SetZoomPercent(zoom);
}

// A 63.5 x 72 mm label with 20 texts shown at 400 %.
void ShowLabelAt400Percent(view::TdtpDocumentView& view) { ShowLabel(view, 63.5f, 72, 20, 400); }

void BM_RepaintLabelAt400Percent(benchmark::State& state)
{
    view::TdtpDocumentView view;
    ShowLabelAt400Percent(view);
    const QRect client = view.viewport()->rect();
    for (auto _ : state) {
        QImage image = view.RenderViewport(client);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["pixels"] = double(client.width()) * client.height();
}
BENCHMARK(BM_RepaintLabelAt400Percent)->Unit(benchmark::kMillisecond);

void BM_RepaintLabelAt400PercentColdCaches(benchmark::State& state)
{
    view::TdtpDocumentView view;
    ShowLabelAt400Percent(view);
    TdtpDocument& document = view.Document();
    const QRect client = view.viewport()->rect();
    for (auto _ : state) {
        document.CurrentPage()->FreeCaches();
        QImage image = view.RenderViewport(client);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_RepaintLabelAt400PercentColdCaches)->Unit(benchmark::kMillisecond);

void BM_PaintToCanvasA4At300Dpi(benchmark::State& state)
{
    TdtpDocument document;  // A4
    AddTexts(document, 20, 210, 297);
    QImage canvas(2480, 3508, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        PaintToCanvas(document, 0, painter, canvas.rect());
    }
}
BENCHMARK(BM_PaintToCanvasA4At300Dpi)->Unit(benchmark::kMillisecond);

// One frame of dragging a shape over a label of 50 texts at 200 %: the mouse move (drag geometry
// of the selection, the preview's dirty rectangles) and the repaint of what it made dirty (the
// page under the preview and the overlay), as the view's paint event does it.
void BM_DragFrameOverFiftyShapesAt200Percent(benchmark::State& state)
{
    view::TdtpDocumentView view;
    ShowLabel(view, 100, 70, 50, 200);
    TdtpDocument& document = view.Document();
    TdtpInteraction& editing = view.EditingInteraction().Editing();
    QRegion dirty;
    editing.OnRepaint = [&](const QRect& rect) { dirty += rect.isEmpty() ? view.viewport()->rect() : rect; };
    const QRect client = view.viewport()->rect();
    QImage screen(client.size(), QImage::Format_ARGB32_Premultiplied);
    const auto paintDirty = [&] {
        QPainter painter(&screen);
        for (const QRect& rect : dirty)
            painter.drawImage(rect.topLeft(), view.RenderViewport(rect));
        editing.Paint(painter);
        dirty = QRegion();
    };
    TdtpShape* shape = document.Shapes(25);
    const QPoint grab = document.DocToScreen(shape->LocalToDoc({2, 1}));
    editing.MouseDown(Qt::LeftButton, Qt::NoModifier, grab);
    editing.MouseUp(Qt::LeftButton, Qt::NoModifier, grab);
    editing.MouseDown(Qt::LeftButton, Qt::NoModifier, grab);
    paintDirty();
    int step = 0;
    for (auto _ : state) {
        const int dx = (step % 200) - 100, dy = ((step / 3) % 120) - 60;
        ++step;
        editing.MouseMove(Qt::LeftButton, Qt::NoModifier, grab + QPoint(dx, dy));
        paintDirty();
        benchmark::DoNotOptimize(screen.bits());
    }
    editing.MouseUp(Qt::LeftButton, Qt::NoModifier, grab);
    state.counters["viewport_pixels"] = double(client.width()) * client.height();
}
BENCHMARK(BM_DragFrameOverFiftyShapesAt200Percent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QApplication>(argc, argv); }
