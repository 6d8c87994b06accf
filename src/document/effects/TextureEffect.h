// The texture effect: replaces the shape's pixels (as the mask says) with an image, tiled at a
// resolution of its own or stretched over the shape.
#pragma once

#include "document/effects/ReplacementEffect.h"
#include "document/raster/BitmapResource.h"

#include <memory>

namespace tessaly::document {

class TdtpTextureEffect : public TdtpReplacementEffect {
public:
    TdtpTextureEffect();
    ~TdtpTextureEffect() override;
    QString ClassName() const override { return QStringLiteral("TdtpTextureEffect"); }

    float OffsetX() const { return FOffsetX; }  // mm, where a tile starts in the shape
    void SetOffsetX(float value);
    float OffsetY() const { return FOffsetY; }
    void SetOffsetY(float value);
    float RenderDpm() const { return FRenderDpm; }  // pixels per mm the texture's pixels stand for
    void SetRenderDpm(float value);
    bool Tiled() const { return FTiled; }
    void SetTiled(bool value);
    TdtpBitmapResource& Texture() const { return *FTexture; }

    void SetShape(TdtpEffectShape* shape) override;
    void Apply(QImage& bitmap, const TDeviceContext& dc) override;
    void ListArchiveStreams(QStringList& names) const override;
    void RenameArchiveStream(const QString& from, const QString& to) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;

    static constexpr float kDefaultRenderDpm = 5.905512f;  // 150 DPI

private:
    void AttachArchive() const;

    float FOffsetX = 0, FOffsetY = 0, FRenderDpm = kDefaultRenderDpm;
    bool FTiled = true;
    std::unique_ptr<TdtpBitmapResource> FTexture;
};

// The tile size of a texture of `textureSize` pixels at `renderDpm`, drawn at `dpm`: at least one
// pixel each way; a resolution of 0 or below is taken as 150 DPI.
QSize TextureTileSize(QSize textureSize, double dpm, double renderDpm);

}  // namespace tessaly::document
