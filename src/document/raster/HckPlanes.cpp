// The planar payload of ".hck" files: alpha, red, green, blue and gray planes of 0, 1 or 8 bits.
#include "document/raster/HckImage.h"

namespace tessaly::document {

namespace {

[[noreturn]] void Corrupted()
{
    throw ERasterError("Image file is corrupted");
}

bool ValidDepth(std::uint8_t depth, bool oneBitAllowed)
{
    // Red, green and blue planes may only be absent (0) or 8-bit. Alpha and gray may also be
    // 1-bit.
    return depth == 0 || depth == 8 || (oneBitAllowed && depth == 1);
}

std::uint64_t PlaneSize(std::uint8_t depth, std::uint64_t pixels)
{
    if (depth == 8)
        return pixels;
    // A 1-bit plane packs 8 pixels a byte, rounded up, so 10 pixels need 2 bytes.
    return depth == 1 ? (pixels + 7) / 8 : 0;
}

// Value of pixel i of a plane; 1-bit planes are most significant bit first, 1 = 255.
std::uint8_t PlaneValue(const std::uint8_t* plane, std::uint8_t depth, std::uint64_t i)
{
    if (depth == 8)
        return plane[i];
    // Example: pixel 9 lies in byte 1, at bit 7 - 1 = 6.
    return ((plane[i / 8] >> (7 - i % 8)) & 1) ? 255 : 0;
}

void UnpackFourPlanes(const std::uint8_t* const planes[], int width, int height, QImage& image)
{
    // The index runs on across rows because planes are stored row after row with no padding.
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, ++i)
            line[x] = (QRgb(planes[0][i]) << 24) | (QRgb(planes[1][i]) << 16) | (QRgb(planes[2][i]) << 8) |
                      QRgb(planes[3][i]);
    }
}

} // namespace

void THckImage::UnpackPlanes(hck::ByteSpan payload, QImage& bitmap) const
{
    const THckHeader& h = header_;
    if (!ValidDepth(h.AlphaDepth, true) || !ValidDepth(h.RedDepth, false) ||
        !ValidDepth(h.GreenDepth, false) || !ValidDepth(h.BlueDepth, false) ||
        !ValidDepth(h.GrayDepth, true) || h.Width <= 0 || h.Height <= 0)
        Corrupted();
    const std::uint64_t pixels = std::uint64_t(h.Width) * std::uint64_t(h.Height);
    const std::uint8_t* planes[5] = {};
    const std::uint8_t depths[5] = {h.AlphaDepth, h.RedDepth, h.GreenDepth, h.BlueDepth, h.GrayDepth};
    std::uint64_t offset = 0;
    // Planes sit back to back in the order alpha, red, green, blue, gray. For 4 x 2 pixels with
    // 1-bit alpha and 8-bit colour they take 1 + 8 + 8 + 8 = 25 bytes.
    for (int k = 0; k < 5; ++k) {
        const std::uint64_t size = PlaneSize(depths[k], pixels);
        // Comparing with the bytes left, rather than adding size to offset, keeps the test free of
        // overflow. Offset never exceeds payload.size() because every earlier plane passed the
        // same test.
        if (size > payload.size() - offset)
            Corrupted();
        // An absent plane becomes a null pointer, which the general path below replaces with a
        // default value.
        planes[k] = size ? payload.data() + offset : nullptr;
        offset += size;
    }
    QImage image(h.Width, h.Height, QImage::Format_ARGB32);
    if (image.isNull())
        Corrupted();
    // Four 8-bit planes and no gray take the direct copy, which skips the per-pixel depth
    // handling.
    if (depths[0] == 8 && depths[1] == 8 && depths[2] == 8 && depths[3] == 8 && depths[4] == 0) {
        UnpackFourPlanes(planes, h.Width, h.Height, image); // what this program writes
        bitmap = std::move(image);
        return;
    }
    std::uint64_t i = 0;
    for (int y = 0; y < h.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.Width; ++x, ++i) {
            // A missing alpha plane makes the pixel opaque, and missing colour planes give 0. A
            // gray plane, when present, overrides all three colour channels.
            const int alpha = planes[0] ? PlaneValue(planes[0], depths[0], i) : 255;
            int rgb[3] = {0, 0, 0};
            for (int c = 0; c < 3; ++c)
                if (planes[c + 1])
                    rgb[c] = planes[c + 1][i];
            if (planes[4])
                rgb[0] = rgb[1] = rgb[2] = PlaneValue(planes[4], depths[4], i);
            line[x] = qRgba(rgb[0], rgb[1], rgb[2], alpha);
        }
    }
    bitmap = std::move(image);
}

hck::Bytes PackPlanes(const QImage& bitmap)
{
    // Converting first stores any source format as non-premultiplied ARGB. The planes come out
    // alpha, red, green, blue, each as many bytes as there are pixels, which is the layout the
    // direct copy in UnpackPlanes expects.
    const QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const std::size_t pixels = std::size_t(image.width()) * std::size_t(image.height());
    hck::Bytes payload(pixels * 4);
    std::size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i) {
            payload[i] = static_cast<std::uint8_t>(qAlpha(line[x]));
            payload[pixels + i] = static_cast<std::uint8_t>(qRed(line[x]));
            payload[2 * pixels + i] = static_cast<std::uint8_t>(qGreen(line[x]));
            payload[3 * pixels + i] = static_cast<std::uint8_t>(qBlue(line[x]));
        }
    }
    return payload;
}

} // namespace tessaly::document
