/*
 * Reads an older XML form of bitmap resources, in which a BMP file is stored as four byte planes
 * coded with the hck codec chain. LoadResourceElement takes this path only when a SourceSize value
 * is present, and uses the resource's own XML loader otherwise. ReadLegacyCompressedImage decodes
 * CompressedSize bytes of Buffer into SourceSize bytes. Interleave restores the BMP byte order,
 * and the result is loaded as 32-bit ARGB.
 */
#include "document/raster/LegacyImage.h"

#include "document/raster/BitmapResource.h"
#include "document/raster/HckCodec.h"
#include "document/raster/RasterError.h"
#include "document/storage/XmlValues.h"

namespace tessaly::document {

namespace {

// Four planes of size div 4 bytes, then the remainder, back into interleaved bytes.
QByteArray Interleave(const hck::Bytes& planar)
{
    // Example: 10 bytes give a quarter of 2 and the output p0 p2 p4 p6 p1 p3 p5 p7 p8 p9. Byte i
    // of plane k goes to 4i + k, and the two leftover bytes stay at the end.
    const std::size_t quarter = planar.size() / 4;
    QByteArray out(qsizetype(planar.size()), '\0');
    for (std::size_t i = 0; i < quarter; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            out[qsizetype(4 * i + k)] = char(planar[k * quarter + i]);
    for (std::size_t i = 4 * quarter; i < planar.size(); ++i)
        out[qsizetype(i)] = char(planar[i]);
    return out;
}

} // namespace

QImage ReadLegacyCompressedImage(const pugi::xml_node& element)
{
    const std::int32_t compressedSize = ReadInteger(element, "CompressedSize", 0);
    const std::int32_t sourceSize = ReadInteger(element, "SourceSize", 0);
    // A zero size on either side means no picture and returns a null image. LoadResourceElement
    // then leaves the resource cleared.
    if (compressedSize == 0 || sourceSize == 0)
        return {};
    if (compressedSize < 0 || sourceSize < 0)
        throw ERasterError("Image file is corrupted");
    const QByteArray buffer = BinaryText(FindValue(element, "Buffer"));
    // The stated size is never trusted beyond the bytes present.
    if (buffer.size() < compressedSize)
        throw ERasterError("Unable to decompress");
    hck::Bytes planar;
    try {
        // Only compressedSize bytes are decoded, even when the buffer holds more.
        planar = hck::DecodeChain(
            hck::ByteSpan(reinterpret_cast<const std::uint8_t*>(buffer.constData()), std::size_t(compressedSize)),
            std::uint64_t(sourceSize));
    } catch (const hck::CodecError&) {
        throw ERasterError("Unable to decompress");
    }
    QImage image;
    if (!image.loadFromData(Interleave(planar), "BMP"))
        throw ERasterError("Image file is corrupted");
    return image.convertToFormat(QImage::Format_ARGB32);
}

void LoadResourceElement(TdtpBitmapResource& resource, const pugi::xml_node& element)
{
    if (!FindValue(element, "SourceSize")) {
        resource.LoadFromXml(element);
        return;
    }
    resource.Clear();
    const QImage image = ReadLegacyCompressedImage(element);
    if (image.isNull())
        return;
    resource.SetExtension(QStringLiteral(".hck"));
    resource.SetBitmap(&image);
}

} // namespace tessaly::document
