// Pixel plumbing shared by the effects: effects compute on straight (not premultiplied) ARGB while
// shape caches are premultiplied, and the replacement effects read a mask bitmap.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace tessaly::document {

// Converts a bitmap to straight ARGB for the lifetime of the scope, and back to its own format.
class TStraightScope {
public:
    explicit TStraightScope(QImage& bitmap) : FBitmap(bitmap), FFormat(bitmap.format())
    {
        if (FFormat != QImage::Format_ARGB32)
            FBitmap.convertTo(QImage::Format_ARGB32);
    }
    ~TStraightScope()
    {
        if (FFormat != QImage::Format_ARGB32)
            FBitmap.convertTo(FFormat);
    }
    TStraightScope(const TStraightScope&) = delete;
    TStraightScope& operator=(const TStraightScope&) = delete;

private:
    QImage& FBitmap;
    QImage::Format FFormat;
};

// A pixel of any 32-bit image as straight ARGB.
inline QRgb StraightPixel(const QImage& image, int x, int y)
{
    const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    return image.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
}

// The colour `top` laid over `bottom` with `opacity` (0..255); alpha is left to the caller.
inline QRgb MixColour(QRgb top, QRgb bottom, int opacity)
{
    const auto mix = [opacity](int a, int b) { return (a * opacity + b * (255 - opacity) + 127) / 255; };
    return qRgba(mix(qRed(top), qRed(bottom)), mix(qGreen(top), qGreen(bottom)), mix(qBlue(top), qBlue(bottom)),
                 qAlpha(bottom));
}

inline int Clamp255(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace tessaly::document
