// BMP files through the bitmap library's reader and writer, always as 32-bit bitmaps.
#include "document/raster/RasterFormats.h"

#include <QBuffer>
#include <QIODevice>

namespace tessaly::document {

void TdtpBmpFormat::LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex, QSize)
{
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    // BMP holds one image, so only page 0 exists.
    if (pageIndex != 0)
        throw ERasterError("Requested non-existing page");
    const qint64 start = stream->pos();
    QImage image;
    // readAll takes everything left in the stream, so ByteCount below is the rest of the stream
    // from the start position.
    if (!image.loadFromData(stream->readAll(), "BMP"))
        throw ERasterError("Image file is corrupted");
    // Each decoded BMP becomes 32-bit ARGB, so the pass below can treat every pixel as one QRgb.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        throw ERasterError("Image file is corrupted");
    ImageWidth = image.width();
    ImageHeight = image.height();
    ByteCount = stream->pos() - start;
    if (Flags & 64) { // pixels equal to the bottom-left one become transparent
        // The key is the bottom-left pixel; matching pixels become 0, fully transparent.
        const QRgb key = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == key)
                    line[x] = 0;
        }
    }
    bitmap = std::move(image);
}

void TdtpBmpFormat::SaveToStream(QIODevice* stream, const QImage& bitmap)
{
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    const qint64 start = stream->pos();
    // The bitmap is written as 32-bit ARGB whatever its own format; ByteCount is what the writer
    // added.
    if (!bitmap.convertToFormat(QImage::Format_ARGB32).save(stream, "BMP"))
        throw ERasterError("Unable to write to the stream");
    ByteCount = stream->pos() - start;
}

} // namespace tessaly::document
