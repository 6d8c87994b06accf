// libFuzzer target: the BMP and JPEG readers through the format registry. The first byte picks
// the extension and a small requested size (so JPEG reduction runs); every failure must be an
// ERasterError.
#include "document/raster/RasterRegistry.h"

#include <QBuffer>

using namespace tessaly::document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const extensions[] = {".bmp", ".jpg", ".hck", ".dib"};
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    try {
        LoadBitmapFromStream(&buffer, extensions[data[0] & 3], image, 0, QSize(16 + (data[0] >> 2), 16));
    } catch (const ERasterError&) {
    }
    return 0;
}
