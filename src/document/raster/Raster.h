// TdtpRaster: the reader/writer of one raster file format. Each format overrides the operations
// it supports; the others raise ERasterError.
#pragma once

#include "document/raster/RasterError.h"

#include <QImage>
#include <QSize>

#include <cstdint>

class QIODevice;

namespace tessaly::document {

// Loads are reduced to fit this size unless the caller asks for another one (0 x 0: full size).
inline constexpr QSize DefaultRequestedSize{4000, 4000};

class TdtpRaster {
public:
    virtual ~TdtpRaster() = default;

    // Whether the stream holds this format; the base accepts anything.
    virtual bool CheckFormat(QIODevice* stream);
    virtual void LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex,
                                QSize requestedSize);
    virtual void SaveToStream(QIODevice* stream, const QImage& bitmap);

    std::uint16_t Flags = 0; // of the registry entry that created it
    int ImageWidth = 0;   // of the last load, before any reduction
    int ImageHeight = 0;
    int PageCount = 1;
    std::int64_t ByteCount = 0; // bytes read or written by the last operation
};

} // namespace tessaly::document
