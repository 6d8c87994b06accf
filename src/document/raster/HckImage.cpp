// Reading and writing ".hck" files: header, page skipping, payload decoding and reduction.
#include "document/raster/HckImage.h"

#include "document/raster/BoxReduce.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessaly::document {

namespace {

// 1 MiB is the most ReadExactly allocates ahead of the bytes actually received.
constexpr std::int64_t ReadChunk = 1 << 20;

[[noreturn]] void Corrupted()
{
    throw ERasterError("Image file is corrupted");
}

// Reads exactly `count` bytes; the buffer grows with what arrives, so a damaged length cannot
// make it allocate more than the stream holds.
hck::Bytes ReadExactly(QIODevice& stream, std::int64_t count)
{
    hck::Bytes bytes;
    // Example: a count of 3,000,000 is read in rounds of 1,048,576, 1,048,576 and 902,848 bytes. A
    // short read shrinks the buffer back to what arrived and the loop asks again. End of stream (0
    // or -1) is reported as corruption.
    while (static_cast<std::int64_t>(bytes.size()) < count) {
        const std::int64_t want =
            std::min<std::int64_t>(ReadChunk, count - static_cast<std::int64_t>(bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(want));
        const qint64 got = stream.read(reinterpret_cast<char*>(bytes.data() + at), want);
        if (got <= 0)
            Corrupted();
        bytes.resize(at + static_cast<std::size_t>(got));
    }
    return bytes;
}

std::int32_t ReadStreamInt32(QIODevice& stream)
{
    return hck::ReadInt32(ReadExactly(stream, 4), 0);
}

void WriteAll(QIODevice& stream, const hck::Bytes& bytes)
{
    if (stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        throw ERasterError("Unable to write to the stream");
}

} // namespace

hck::Bytes THckHeader::Encode() const
{
    // Layout: 4 magic bytes, then width, height and page count as 32-bit integers at offsets 4, 8
    // and 12. Six depth and compression bytes follow, then two zero pad bytes, 24 bytes in all.
    hck::Bytes out(Magic.begin(), Magic.end());
    hck::AppendInt32(out, Width);
    hck::AppendInt32(out, Height);
    hck::AppendInt32(out, PageCount);
    out.insert(out.end(), {AlphaDepth, RedDepth, GreenDepth, BlueDepth, GrayDepth, Compression, 0, 0});
    return out;
}

bool THckHeader::Decode(hck::ByteSpan bytes)
{
    // Only the length and the magic are checked here. The depths and sizes are judged later by
    // PayloadSize and UnpackPlanes.
    if (bytes.size() < static_cast<std::size_t>(Size) || !std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        return false;
    Width = hck::ReadInt32(bytes, 4);
    Height = hck::ReadInt32(bytes, 8);
    PageCount = hck::ReadInt32(bytes, 12);
    AlphaDepth = bytes[16];
    RedDepth = bytes[17];
    GreenDepth = bytes[18];
    BlueDepth = bytes[19];
    GrayDepth = bytes[20];
    Compression = bytes[21];
    return true;
}

std::int64_t THckHeader::PayloadSize() const
{
    if (Width < 0 || Height < 0)
        return -1;
    const std::int64_t pixels = std::int64_t{Width} * Height;
    const std::int64_t depthSum = std::int64_t{AlphaDepth} + RedDepth + GreenDepth + BlueDepth + GrayDepth;
    // Both the pixel count and the final size must fit a signed 32-bit value, otherwise the result
    // is -1.
    if (pixels > 0x7fffffff)
        return -1;
    // Example: 100 x 50 with depths 8,8,8,8,0 sums to 32 bits, 4 bytes a pixel, so 20,000 bytes. A
    // sum of 9 bits rounds up to 2 bytes a pixel.
    const std::int64_t size = pixels * ((depthSum + 7) / 8);
    return size > 0x7fffffff ? -1 : size;
}

bool THckImage::CheckFormat(QIODevice* stream)
{
    if (!stream)
        return false;
    // peek leaves the device position unchanged, so a later read starts at the header again. Fewer
    // than 24 bytes fail in Decode.
    const QByteArray head = stream->peek(THckHeader::Size);
    THckHeader header;
    return header.Decode(hck::ByteSpan(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                       static_cast<std::size_t>(head.size())));
}

void THckImage::SkipToPage(QIODevice& stream, int pageIndex)
{
    // Single-page files (page count 0 or 1) carry no length prefix, so the payload follows the
    // header directly.
    if (header_.PageCount <= 1) {
        if (pageIndex != 0)
            throw ERasterError("Requested non-existing page");
        return;
    }
    if (pageIndex < 0 || pageIndex >= header_.PageCount)
        throw ERasterError("Requested non-existing page");
    // Each page of a multi-page file starts with a 32-bit length. For pageIndex 2 the loop reads
    // length 0 and skips that page, reads length 1 and skips, then reads length 2 and stops at the
    // start of page 2's data.
    for (int k = 0; k <= pageIndex; ++k) {
        const std::int32_t length = ReadStreamInt32(stream);
        if (length < 0)
            Corrupted();
        if (k < pageIndex)
            ReadExactly(stream, length); // skipped page
    }
}

hck::Bytes THckImage::DecodeWithCodec(int compression, QIODevice* stream, std::int64_t payloadSize)
{
    if (compression == 0)
        return ReadExactly(*stream, payloadSize);
    if (compression != 1)
        throw ERasterError("No suitable codec found");
    try {
        // The coded block begins with 8 bytes whose second 32-bit integer counts the coded bytes
        // that follow. The whole block, prefix included, goes to Decompress together with
        // payloadSize.
        hck::Bytes data = ReadExactly(*stream, 8);
        const std::int32_t codedSize = hck::ReadInt32(data, 4);
        if (codedSize < 0)
            throw ERasterError("Unable to decompress");
        const hck::Bytes coded = ReadExactly(*stream, codedSize);
        data.insert(data.end(), coded.begin(), coded.end());
        return hck::Decompress(data, static_cast<std::uint64_t>(payloadSize));
    } catch (const std::exception&) {
        throw ERasterError("Unable to decompress");
    }
}

void THckImage::LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex, QSize requestedSize)
{
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    const std::int64_t start = stream->pos();
    const hck::Bytes head = ReadExactly(*stream, THckHeader::Size);
    if (!header_.Decode(head))
        Corrupted();
    // Size and page count are set before the payload is checked, so they describe the header even
    // when loading then fails. A page count of 0 is reported as 1.
    ImageWidth = header_.Width;
    ImageHeight = header_.Height;
    PageCount = std::max(1, header_.PageCount);
    const std::int64_t payloadSize = header_.PayloadSize();
    if (payloadSize < 0)
        Corrupted();
    if (payloadSize == 0) {
        // No pixels: an empty bitmap rather than whatever the caller's bitmap held.
        bitmap = QImage();
        // ByteCount counts the bytes consumed from start, which here is just the 24-byte header.
        ByteCount = stream->pos() - start;
        return;
    }
    SkipToPage(*stream, pageIndex);
    const hck::Bytes payload = DecodeWithCodec(header_.Compression, stream, payloadSize);
    // Measured before unpacking, so it covers the header, any page prefixes and the payload bytes
    // read.
    ByteCount = stream->pos() - start;

    // Example: a 400 x 200 picture asked at 100 x 100 gives min(0.5, 0.25) = 0.25 and is reduced
    // to 100 x 50. A zero requested size gives 0, and a scale of 1 or more keeps full size, so
    // pictures are never enlarged.
    const double scale = std::min(double(requestedSize.height()) / header_.Height,
                                  double(requestedSize.width()) / header_.Width);
    QImage full;
    UnpackPlanes(payload, full);
    if (!(scale > 0 && scale < 1)) {
        bitmap = std::move(full);
        return;
    }
    // A very long, thin picture keeps at least one pixel across.
    const int width = std::max(1, static_cast<int>(std::lround(header_.Width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(header_.Height * scale)));
    QImage reduced(width, height, QImage::Format_ARGB32);
    // BoxReduce fills the smaller bitmap from the full one. A failed allocation or a false result
    // is reported as corruption.
    if (reduced.isNull() || !BoxReduce(reduced, reduced.rect(), full, full.rect()))
        Corrupted();
    bitmap = std::move(reduced);
}

void THckImage::SaveToStream(QIODevice* stream, const QImage& bitmap)
{
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    const std::int64_t start = stream->pos();
    // The header is reset to its defaults: one page, 8-bit alpha, red, green and blue, no gray,
    // compression 1. That matches the planes PackPlanes produces, and only width and height come
    // from the bitmap.
    header_ = THckHeader{};
    header_.Width = bitmap.width();
    header_.Height = bitmap.height();
    WriteAll(*stream, header_.Encode());
    // An empty bitmap writes only the header. Its PayloadSize is then 0, and LoadFromStream reads
    // it back as a null image.
    if (!bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0) {
        hck::Bytes compressed;
        try {
            compressed = hck::Compress(PackPlanes(bitmap));
        } catch (const std::exception&) {
            throw ERasterError("Unable to compress");
        }
        WriteAll(*stream, compressed);
    }
    ByteCount = stream->pos() - start;
}

} // namespace tessaly::document
