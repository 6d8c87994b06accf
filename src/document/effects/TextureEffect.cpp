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

namespace tessaly::document {
namespace {

// Largest tile the effect resamples; a texture that would need more is left out.
constexpr double kMaxTilePixels = 16.0 * 1024 * 1024;  // a 4096-pixel square

int WholePixels(double value)
{
    const double rounded = std::round(value);
    return std::isfinite(rounded) && rounded >= 1 ? int(std::min(rounded, 1e9)) : 1;
}

int Modulo(long long value, int size)
{
    const long long r = value % size;
    return int(r < 0 ? r + size : r);
}

}  // namespace

QSize TextureTileSize(QSize textureSize, double dpm, double renderDpm)
{
    if (!(renderDpm > 0) || !std::isfinite(renderDpm))
        renderDpm = TdtpTextureEffect::kDefaultRenderDpm;
    const double scale = dpm / renderDpm;
    return {WholePixels(textureSize.width() * scale), WholePixels(textureSize.height() * scale)};
}

TdtpTextureEffect::TdtpTextureEffect() : FTexture(std::make_unique<TdtpBitmapResource>())
{
    FTexture->OnNewData = [this] { Refresh(); };
    FTexture->OnChange = [this] { Refresh(); };
}

TdtpTextureEffect::~TdtpTextureEffect()
{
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
    QMutexLocker locker(&ResourceLock());
    AttachArchive();
    const QImage* texture = nullptr;
    try {
        texture = FTexture->GetBitmap();
    } catch (const std::exception&) {
        return;  // an undecodable texture does nothing
    }
    if (!texture || texture->isNull())
        return;
    const QSize tileSize = FTiled ? TextureTileSize(texture->size(), dpm, FRenderDpm)
                                  : QSize(WholePixels(shape->DocWidth() * dpm), WholePixels(shape->DocHeight() * dpm));
    if (double(tileSize.width()) * tileSize.height() > kMaxTilePixels)
        return;
    const QImage tile = Stretch(texture->convertToFormat(QImage::Format_ARGB32_Premultiplied), tileSize,
                                dc.StretchFilter).convertToFormat(QImage::Format_ARGB32);
    if (tile.isNull())
        return;
    // Cache pixel (0, 0) lies at the shape's origin minus its curbs.
    float left, top, right, bottom;
    shape->GetEffectiveCurbs(left, top, right, bottom);
    long long anchorX = (long long)std::ceil(left * dpm), anchorY = (long long)std::ceil(top * dpm);
    if (FTiled) {
        anchorX += std::llround(std::clamp(double(FOffsetX) * dpm, -1e9, 1e9));
        anchorY += std::llround(std::clamp(double(FOffsetY) * dpm, -1e9, 1e9));
    }
    const TStraightScope straight(bitmap);
    const QImage* mask = Mask(bitmap);
    if (!mask)
        return;
    const int tw = tile.width(), th = tile.height();
    ReplacePixels(bitmap, *mask, [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(tile.constScanLine(Modulo(y - anchorY, th)))[Modulo(x - anchorX, tw)];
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

void TdtpTextureEffect::SaveToXml(pugi::xml_node& node) const
{
    TdtpReplacementEffect::SaveToXml(node);
    WriteFloat(node, "OffsetX", FOffsetX, 0.0f);
    WriteFloat(node, "OffsetY", FOffsetY, 0.0f);
    WriteFloat(node, "RenderDpm", FRenderDpm, kDefaultRenderDpm);
    WriteBool(node, "Tiled", FTiled, true);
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
    if (!texture)
        return;
    AttachArchive();
    try {
        FTexture->LoadFromXml(texture);
    } catch (const std::exception& error) {
        if (Shape())
            Shape()->LoadError(QString::fromUtf8(error.what()));
    }
}

}  // namespace tessaly::document
