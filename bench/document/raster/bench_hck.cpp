// Decoding a 2000 x 2000 ".hck" picture from memory against the PNG library reading the same
// pixels as PNG from memory, on a drawing (flat areas and gradients) and on a photo-like picture
// (gradients with noise).
#include "document/raster/HckImage.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <png.h>

#include <random>

using namespace tessaly::document;

namespace {

// Side in pixels of both test pictures; PngBytes and DecodePng also use it as the width and
// height, so it must match the image given to them.
constexpr int kSide = 2000;

// The fixed seed 17 gives the same pixels on every call. Without noise, 250-pixel squares where
// (x/250 + y/250) is even are flat grey and the rest show the gradient: red follows x and green
// follows y, so at x = 1000 red is 1000 * 255 / 2000 = 127. With noise, one value in [-12, 12] is
// added to all three channels of a pixel, then clamped to 0..255.
QImage Picture(bool noisy)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> noise(-12, 12);
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const int n = noisy ? noise(random) : 0;
            const bool flat = !noisy && ((x / 250 + y / 250) % 2 == 0);
            line[x] = flat ? qRgb(240, 240, 240)
                           : qRgb(qBound(0, x * 255 / kSide + n, 255), qBound(0, y * 255 / kSide + n, 255),
                                  qBound(0, 128 + n, 255));
        }
    }
    return image;
}

QByteArray HckBytes(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    THckImage().SaveToStream(&buffer, image);
    return buffer.data();
}

// Two passes through libpng's simplified API: the first call, with no buffer, only sets `size` to
// the room needed; the second writes into a buffer of that size, and truncate keeps the bytes
// actually written.
QByteArray PngBytes(const QImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = kSide;
    png.height = kSide;
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, image.constBits(), image.bytesPerLine(), nullptr);
    QByteArray bytes(qsizetype(size), '\0');
    png_image_write_to_memory(&png, bytes.data(), &size, 0, image.constBits(), image.bytesPerLine(), nullptr);
    bytes.truncate(qsizetype(size));
    return bytes;
}

// A new QBuffer is made each iteration so that every decode reads from offset 0. The "bytes"
// counter reports the encoded size, so the two formats' compression can be compared.
void DecodeHck(benchmark::State& state)
{
    const QByteArray bytes = HckBytes(Picture(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage image;
        THckImage().LoadFromStream(&buffer, image, 0, QSize(0, 0));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bytes"] = double(bytes.size());
}

void DecodePng(benchmark::State& state)
{
    const QByteArray bytes = PngBytes(Picture(state.range(0)));
    // The destination is allocated once, outside the timed loop, and every decode writes over it.
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    for (auto _ : state) {
        // The png_image is zeroed and given its version before each read. The format is set after
        // begin-read, so that finish-read converts to BGRA.
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size()));
        png.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

// Argument 0 is the drawing and 1 is the photo-like picture.
BENCHMARK(DecodeHck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
