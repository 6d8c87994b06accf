// TdtpBmpFormat and TdtpJpgFormat: the readers/writers of BMP and JPEG files.
#pragma once

#include "document/raster/Raster.h"

namespace tessaly::document {

class TdtpBmpFormat : public TdtpRaster {
public:
    void LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex,
                        QSize requestedSize = DefaultRequestedSize) override;
    void SaveToStream(QIODevice* stream, const QImage& bitmap) override;
};

class TdtpJpgFormat : public TdtpRaster {
public:
    // Decodes at full size, half, quarter or eighth, the largest reduction that still gives at
    // least the requested size on both axes.
    void LoadFromStream(QIODevice* stream, QImage& bitmap, int pageIndex,
                        QSize requestedSize = DefaultRequestedSize) override;
    void SaveToStream(QIODevice* stream, const QImage& bitmap) override;

    int Quality = 90;
};

// The power-of-two reduction (1, 2, 4 or 8) for a JPEG of `size` loaded at `requested`.
int JpegReduction(QSize size, QSize requested);

} // namespace tessaly::document
