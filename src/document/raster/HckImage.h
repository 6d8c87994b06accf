// THckImage: the reader/writer of the ".hck" raster files, a planar raster (alpha, red, green,
// blue, gray planes) compressed with the codec of HckCodec.h.
#pragma once

#include "document/raster/HckCodec.h"
#include "document/raster/Raster.h"

#include <array>
#include <cstdint>

namespace tessaly::document {

// The 24-byte header of a ".hck" file, all integers little-endian.
struct THckHeader {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t PageCount = 1;
    std::uint8_t AlphaDepth = 8;
    std::uint8_t RedDepth = 8;
    std::uint8_t GreenDepth = 8;
    std::uint8_t BlueDepth = 8;
    std::uint8_t GrayDepth = 0;
    std::uint8_t Compression = 1;

    static constexpr std::array<std::uint8_t, 4> Magic{0x48, 0x43, 0x4B, 0x00};
    static constexpr int Size = 24;

    hck::Bytes Encode() const;
    // Reads the fields of a 24-byte header; false when the magic does not match.
    bool Decode(hck::ByteSpan bytes);
    // Uncompressed payload size: width x height x ((sum of the depths + 7) div 8), or -1 when
    // negative dimensions or a size beyond 32 bits make the header unusable.
    std::int64_t PayloadSize() const;
};

// The four 8-bit planes (alpha, red, green, blue) of a bitmap, as the writer stores them.
hck::Bytes PackPlanes(const QImage& bitmap);

class THckImage : public TdtpRaster {
public:
    bool CheckFormat(QIODevice* stream) override;
    void LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex,
                        QSize requestedSize = DefaultRequestedSize) override;
    void SaveToStream(QIODevice* stream, const QImage& bitmap) override;

    // Reads a page's payload of `payloadSize` bytes stored raw (0) or with the codec (1).
    hck::Bytes DecodeWithCodec(int compression, QIODevice* stream, std::int64_t payloadSize);
    // Fills `bitmap` (32-bit ARGB, width x height of the header) from the planar payload.
    void UnpackPlanes(hck::ByteSpan payload, QImage& bitmap) const;

    const THckHeader& Header() const { return header_; }

private:
    void SkipToPage(QIODevice& stream, int pageIndex);

    THckHeader header_;
};

} // namespace tessaly::document
