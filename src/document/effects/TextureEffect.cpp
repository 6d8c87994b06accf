// The texture effect.
#include "document/effects/TextureEffect.h"

#include "document/core/Document.h"
#include "document/core/XmlKeys.h"
#include "document/effects/EffectParameter.h"
#include "document/raster/Resampler.h"
#include "document/storage/XmlValues.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <cmath>
#include <cstdint>
#include <utility>

namespace tessaly::document {
namespace {

// Rounds to whole pixels, at least 1 and at most 1e9: 0.4 gives 1, 12.6 gives 13 and NaN gives 1.
// The minimum of 1 keeps Modulo from dividing by zero.
int WholePixels(double value)
{
    const double rounded = std::round(value);
    return std::isfinite(rounded) && rounded >= 1 ? int(std::min(rounded, 1e9)) : 1;
}

// For a positive size the result always lies in 0 .. size - 1, even for negative values: -5 with
// size 100 gives 95.
int Modulo(long long value, int size)
{
    const long long r = value % size;
    return int(r < 0 ? r + size : r);
}

// The texture at the tile's size. A tile no larger than the bitmap is resampled once with the
// document's filter; a larger one (a big texture, a low texture resolution, a high zoom) is read
// from the texture only where the bitmap needs it: bilinearly where it is enlarged, as the mean of
// the covered texture pixels where it is reduced. Either way the work stays within the bitmap's
// or the texture's size.
class TTextureTile {
public:
    // The areas are compared in double so that large sizes cannot overflow int.
    TTextureTile(const QImage& texture, QSize tileSize, QSize bitmapSize, TdtpStretchFilter filter)
        : FSize(tileSize)
    {
        // The resampled tile is converted to straight ARGB once, so At returns its pixels
        // directly. The large source stays premultiplied, so means and bilinear mixes weight each
        // colour by its alpha before qUnpremultiply.
        if (double(tileSize.width()) * tileSize.height() <= double(bitmapSize.width()) * bitmapSize.height())
            FTile = Stretch(texture.convertToFormat(QImage::Format_ARGB32_Premultiplied), tileSize, filter)
                        .convertToFormat(QImage::Format_ARGB32);
        else
            FSource = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // The straight ARGB pixel (u, v) of the tile.
    QRgb At(int u, int v) const
    {
        if (!FTile.isNull())
            return reinterpret_cast<const QRgb*>(FTile.constScanLine(v))[u];
        // sx and sy are texture pixels per tile pixel, so both at most 1 means the texture is
        // enlarged on both axes. If either axis is reduced, the mean is used, covering at least
        // one pixel on each axis.
        const double sx = double(FSource.width()) / FSize.width(), sy = double(FSource.height()) / FSize.height();
        if (sx <= 1 && sy <= 1)
            return Bilinear((u + 0.5) * sx - 0.5, (v + 0.5) * sy - 0.5);
        return Mean(Span(u, sx, FSource.width()), Span(v, sy, FSource.height()));
    }

private:
    // The texture pixels tile pixel `i` covers along an axis: at least one.
    static std::pair<int, int> Span(int i, double scale, int length)
    {
        // With scale 2.5, pixel 1 spans texture pixels 2 up to an exclusive end of ceil(5) = 5.
        // With scale 0.5, pixel 3 gives first = 1 and an end clamped to 2, so a single pixel.
        const int first = std::min(int(i * scale), length - 1);
        return {first, std::clamp(int(std::ceil((i + 1) * scale)), first + 1, length)};
    }
    const QRgb* Row(int y) const { return reinterpret_cast<const QRgb*>(FSource.constScanLine(y)); }

    QRgb Mean(std::pair<int, int> xs, std::pair<int, int> ys) const
    {
        std::uint64_t sum[4] = {};
        for (int y = ys.first; y < ys.second; ++y)
            for (int x = xs.first; x < xs.second; ++x) {
                const QRgb p = Row(y)[x];
                sum[0] += qRed(p); sum[1] += qGreen(p); sum[2] += qBlue(p); sum[3] += qAlpha(p);
            }
        // Each span holds at least one pixel, so n is never 0.
        const std::uint64_t n = std::uint64_t(xs.second - xs.first) * std::uint64_t(ys.second - ys.first);
        return qUnpremultiply(qRgba(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n), int(sum[3] / n)));
    }

    QRgb Bilinear(double sx, double sy) const
    {
        const int w = FSource.width(), h = FSource.height();
        // Clamping holds samples at the edge pixels near the border. An sx of 2.3 gives x0 = 2, x1
        // = 3 and fx = 0.3.
        sx = std::clamp(sx, 0.0, double(w - 1));
        sy = std::clamp(sy, 0.0, double(h - 1));
        // x1 and y1 repeat the last column or row at the far edge.
        const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const double fx = sx - x0, fy = sy - y0;
        const QRgb p00 = Row(y0)[x0], p10 = Row(y0)[x1], p01 = Row(y1)[x0], p11 = Row(y1)[x1];
        const auto mix = [&](int (*channel)(QRgb)) {
            const double top = channel(p00) + (channel(p10) - channel(p00)) * fx;
            const double bottom = channel(p01) + (channel(p11) - channel(p01)) * fx;
            return int(std::lround(top + (bottom - top) * fy));
        };
        return qUnpremultiply(qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha)));
    }

    QSize FSize;
    QImage FTile;    // resampled once, straight ARGB
    QImage FSource;  // read on demand, premultiplied
};

}  // namespace

QSize TextureTileSize(QSize textureSize, double dpm, double renderDpm)
{
    // A non-positive, NaN or infinite render resolution falls back to the default.
    if (!(renderDpm > 0) || !std::isfinite(renderDpm))
        renderDpm = TdtpTextureEffect::kDefaultRenderDpm;
    // A texture 200 pixels wide at a render resolution of 10 pixels per mm covers 20 mm. At a
    // device resolution of 5, its tile is 100 pixels wide.
    const double scale = dpm / renderDpm;
    return {WholePixels(textureSize.width() * scale), WholePixels(textureSize.height() * scale)};
}

TdtpTextureEffect::TdtpTextureEffect() : FTexture(std::make_unique<TdtpBitmapResource>())
{
    // The resource calls back on new data or on a change, and either way the effect refreshes.
    FTexture->OnNewData = [this] { Refresh(); };
    FTexture->OnChange = [this] { Refresh(); };
}

TdtpTextureEffect::~TdtpTextureEffect()
{
    // The callbacks capture this. Clearing them keeps the resource, which is destroyed only after
    // this body, from calling Refresh on an effect being destroyed.
    FTexture->OnNewData = nullptr;
    FTexture->OnChange = nullptr;
}

void TdtpTextureEffect::SetOffsetX(float value) { AssignParameter(*this, FOffsetX, value); }
void TdtpTextureEffect::SetOffsetY(float value) { AssignParameter(*this, FOffsetY, value); }
void TdtpTextureEffect::SetRenderDpm(float value) { AssignParameter(*this, FRenderDpm, value); }
void TdtpTextureEffect::SetTiled(bool value) { AssignParameter(*this, FTiled, value); }

void TdtpTextureEffect::SetShape(TdtpEffectShape* shape)
{
    TdtpReplacementEffect::SetShape(shape);
    // Re-attaches the resource to the new shape's document archive, or to none when there is no
    // shape or document.
    AttachArchive();
}

void TdtpTextureEffect::AttachArchive() const
{
    TdtpDocument* document = Shape() ? Shape()->Document() : nullptr;
    FTexture->SetArchive(document ? &document->Archive() : nullptr);
}

void TdtpTextureEffect::Apply(QImage& bitmap, const TDeviceContext& dc)
{
    TdtpEffectShape* shape = Shape();
    const double dpm = dc.DeviceDpm;
    if (!shape || !(dpm > 0) || bitmap.isNull())
        return;
    // The texture and the archive are read while the resource lock is held.
    QMutexLocker locker(&ResourceLock());
    AttachArchive();
    const QImage* texture = nullptr;
    try {
        // A texture that fails to decode throws, and the throw is caught so drawing goes on
        // without the texture.
        texture = FTexture->GetBitmap();
    } catch (const std::exception&) {
        return;  // an undecodable texture does nothing
    }
    if (!texture || texture->isNull())
        return;
    // When tiled, the tile is the texture at its render resolution. When not tiled, a single tile
    // is stretched over the shape's document size.
    const QSize tileSize = FTiled ? TextureTileSize(texture->size(), dpm, FRenderDpm)
                                  : QSize(WholePixels(shape->DocWidth() * dpm), WholePixels(shape->DocHeight() * dpm));
    const TTextureTile tile(*texture, tileSize, bitmap.size(), dc.StretchFilter);
    // Cache pixel (0, 0) lies at the shape's origin minus its curbs.
    float left, top, right, bottom;
    shape->GetEffectiveCurbs(left, top, right, bottom);
    // The shape's origin in cache pixels, rounded up. Tile pixel (0, 0) is placed there, so the
    // texture stays fixed to the shape whatever its curbs are.
    long long anchorX = (long long)std::ceil(left * dpm), anchorY = (long long)std::ceil(top * dpm);
    if (FTiled) {
        // The offsets shift the pattern only when tiled. They are clamped so that llround cannot
        // overflow.
        anchorX += std::llround(std::clamp(double(FOffsetX) * dpm, -1e9, 1e9));
        anchorY += std::llround(std::clamp(double(FOffsetY) * dpm, -1e9, 1e9));
    }
    const TStraightScope straight(bitmap);
    // Without a mask bitmap nothing is replaced.
    if (const QImage* mask = Mask(bitmap))
        ReplacePixels(bitmap, *mask, [&](int x, int y) {
            // An anchor of 5 with a tile width of 100 maps x = 0 to tile column 95 and x = 5 to
            // column 0.
            return tile.At(Modulo(x - anchorX, tileSize.width()), Modulo(y - anchorY, tileSize.height()));
        });
}

void TdtpTextureEffect::ListArchiveStreams(QStringList& names) const
{
    FTexture->ListArchiveStreams(names);
}

void TdtpTextureEffect::RenameArchiveStream(const QString& from, const QString& to)
{
    FTexture->RenameArchiveStream(from, to);
}

void TdtpTextureEffect::SaveToXml(const XmlOut& node) const
{
    TdtpReplacementEffect::SaveToXml(node);
    WriteFloat(node, "OffsetX", FOffsetX, 0.0f);
    WriteFloat(node, "OffsetY", FOffsetY, 0.0f);
    WriteFloat(node, "RenderDpm", FRenderDpm, kDefaultRenderDpm);
    WriteBool(node, "Tiled", FTiled, true);
    // Attaching first makes the texture resource write with the current document's archive.
    AttachArchive();
    FTexture->SaveToXml(AddElement(node, "Texture"));
}

void TdtpTextureEffect::LoadFromXml(const pugi::xml_node& node)
{
    TdtpReplacementEffect::LoadFromXml(node);
    // A missing key means the value was a new texture's, the one left out when writing.
    FOffsetX = ReadSingle(node, "OffsetX", 0);
    FOffsetY = ReadSingle(node, "OffsetY", 0);
    FRenderDpm = ReadSingle(node, "RenderDpm", kDefaultRenderDpm);
    FTiled = ReadBool(node, "Tiled", true);
    const pugi::xml_node texture = FindValue(node, "Texture");
    // Without a Texture element the resource keeps what it held, and the fields above are already
    // read.
    if (!texture)
        return;
    AttachArchive();
    try {
        // A failure is passed to the shape as a load error instead of ending the whole load, and
        // the fields read above stay as loaded.
        FTexture->LoadFromXml(texture);
    } catch (const std::exception& error) {
        if (Shape())
            Shape()->LoadError(QString::fromUtf8(error.what()));
    }
}

}  // namespace tessaly::document
