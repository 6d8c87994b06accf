/*
 * Supplies the base bodies of TdtpRaster: CheckFormat accepts every stream, and loading and saving
 * raise ERasterError unless a format overrides them.
 */
#include "document/raster/Raster.h"

namespace tessaly::document {

bool TdtpRaster::CheckFormat(QIODevice*)
{
    return true;
}

void TdtpRaster::LoadFromStream(QIODevice*, QImage&, int, QSize)
{
    throw ERasterError("Loading from stream is not implemented");
}

void TdtpRaster::SaveToStream(QIODevice*, const QImage&)
{
    throw ERasterError("Method not implemented");
}

} // namespace tessaly::document
