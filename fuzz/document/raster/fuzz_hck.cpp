// libFuzzer target: the ".hck" reader. The input is offered as a file (full size and reduced to a
// small requested size, pages 0 and 1) and, past its first byte, straight to the codec; every
// failure must be an ERasterError or a CodecError, and a decoded bitmap must save and reload alike.
#include "document/raster/HckImage.h"

#include <QBuffer>

using namespace tessaly::document;

namespace {

QImage LoadHck(const QByteArray& bytes, QSize requested, int page)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    THckImage().LoadFromStream(&buffer, image, page, requested);
    return image;
}

void CheckReloadsAlike(const QImage& image)
{
    if (image.isNull() || qint64(image.width()) * image.height() > 1 << 20)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    THckImage().SaveToStream(&buffer, image);
    if (LoadHck(buffer.data(), QSize(0, 0), 0) != image.convertToFormat(QImage::Format_ARGB32))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QSize sizes[] = {QSize(0, 0), QSize(7, 5)};
    for (int page = 0; page < 2; ++page)
        for (QSize requested : sizes) {
            try {
                CheckReloadsAlike(LoadHck(bytes, requested, page));
            } catch (const ERasterError&) {
            }
        }
    if (size > 1) {
        try {
            hck::Decompress(hck::ByteSpan(data + 1, size - 1), data[0] * 97u);
        } catch (const hck::CodecError&) {
        }
    }
    return 0;
}
