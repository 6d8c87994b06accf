// JPEG files through the codec library's own interface. Its fatal errors come back through
// setjmp/longjmp, so the decoding functions keep no objects with destructors of their own.
#include "document/raster/RasterFormats.h"

#include <QIODevice>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace tessaly::document {

namespace {

// Decoder memory cap: a damaged header may declare a picture of 65,000 pixels square.
constexpr long MaxDecoderMemory = 512L * 1024 * 1024;
// Pictures of more than 256 Mi pixels are refused right after the header, before any pixel buffer
// is allocated.
constexpr unsigned long long MaxPixels = 256ULL * 1024 * 1024;

// The library holds only a pointer to base. base must therefore stay the first member, so that
// ExitOnError can cast that pointer back to the whole struct and reach jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ExitOnError(j_common_ptr info)
{
    // Replaces the library's exit on fatal errors. Control returns to the setjmp in Decode or
    // Encode, which cleans up and returns false.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Library warnings and traces are dropped instead of being printed.
void IgnoreMessage(j_common_ptr) {}

// Decodes into `out`, which is only assigned once the whole picture is read; false on failure.
bool Decode(const unsigned char* data, unsigned long size, QSize requested, QImage& out, QSize& fullSize)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ExitOnError;
    error.base.output_message = IgnoreMessage;
    // The picture is heap-held and its pointer volatile, so after a longjmp the cleanup branch
    // sees the current value and can delete it. A stack object would skip its destructor.
    QImage* volatile decoded = nullptr;
    if (setjmp(error.jump)) {
        delete decoded;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MaxDecoderMemory;
    jpeg_mem_src(&info, data, size);
    // On damaged data the library calls ExitOnError from inside these calls, which lands in the
    // branch above.
    jpeg_read_header(&info, TRUE);
    fullSize = QSize(int(info.image_width), int(info.image_height));
    if (static_cast<unsigned long long>(info.image_width) * info.image_height > MaxPixels)
        ExitOnError(reinterpret_cast<j_common_ptr>(&info));
    info.scale_num = 1;
    // The library decodes at 1/d of the full size, with d taken from JpegReduction.
    info.scale_denom = static_cast<unsigned>(JpegReduction(fullSize, requested));
    info.out_color_space = JCS_EXT_BGRA; // the byte order of 32-bit ARGB pixels in memory
    jpeg_start_decompress(&info);
    // Output width and height are already divided by the reduction.
    decoded = new QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    if (decoded->isNull())
        ExitOnError(reinterpret_cast<j_common_ptr>(&info));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = decoded->scanLine(int(info.output_scanline));
        // Each row is decoded straight into the QImage scan line.
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(*decoded);
    delete decoded;
    return true;
}

bool Encode(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ExitOnError;
    error.base.output_message = IgnoreMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // The library allocates the output buffer and stores its pointer and length in buffer and
    // size. The caller frees it.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    // Three components match the RGB888 rows, whose bytes run red, green, blue.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

int JpegReduction(QSize size, QSize requested)
{
    if (requested.width() <= 0 || requested.height() <= 0)
        return 1; // no requested size: full size
    // The divisor doubles while the picture is at least twice the requested size at the next step,
    // and d < 5 caps it at 8. Example: 4000 x 3000 asked at 500 x 500 goes 1, 2, 4 and stops since
    // 3000 < 4000. It then decodes at 1000 x 750, still no smaller than requested.
    int d = 1;
    while (d < 5 && size.width() >= requested.width() * 2 * d &&
           size.height() >= requested.height() * 2 * d)
        d *= 2;
    return d;
}

void TdtpJpgFormat::LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex, QSize requestedSize)
{
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    if (pageIndex != 0)
        throw ERasterError("Requested non-existing page");
    const qint64 start = stream->pos();
    // The whole rest of the stream is read, so ByteCount counts everything after the start
    // position.
    const QByteArray bytes = stream->readAll();
    ByteCount = stream->pos() - start;
    QSize fullSize;
    QImage decoded;
    // A picture that cannot be decoded is an error, never the previous bitmap kept as success.
    if (bytes.isEmpty() ||
        !Decode(reinterpret_cast<const unsigned char*>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()), requestedSize, decoded, fullSize))
        throw ERasterError("Image file is corrupted");
    // ImageWidth and ImageHeight report the full picture even when it was decoded reduced.
    ImageWidth = fullSize.width();
    ImageHeight = fullSize.height();
    bitmap = std::move(decoded);
}

void TdtpJpgFormat::SaveToStream(QIODevice* stream, const QImage& bitmap)
{
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    // Alpha is dropped, since the encoder takes three 8-bit channels.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        throw ERasterError("Unable to compress");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = Encode(rgb, Quality, &buffer, &size);
    const qint64 written = encoded ? stream->write(reinterpret_cast<const char*>(buffer), qint64(size)) : -1;
    // The library's buffer is freed whatever the outcome, before any error is thrown.
    std::free(buffer);
    if (!encoded)
        throw ERasterError("Unable to compress");
    if (written != qint64(size))
        throw ERasterError("Unable to write to the stream");
    ByteCount = written;
}

} // namespace tessaly::document
