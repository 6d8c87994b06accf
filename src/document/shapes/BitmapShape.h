// TdtpBitmapShape: a picture on the label, held in an image resource (embedded by default). It
// paints the decoded bitmap stretched over its area, and on vector devices places the bitmap
// itself so the device scales it once.
#pragma once

#include "document/core/EffectShape.h"
#include "document/raster/BitmapResource.h"

#include <memory>

namespace tessaly::document {

class TdtpBitmapShape : public TdtpEffectShape {
public:
    TdtpBitmapShape();
    ~TdtpBitmapShape() override;
    QString ClassName() const override { return QStringLiteral("TdtpBitmapShape"); }

    TdtpBitmapResource& Resource() const { return *FResource; }

    void PaintBitmap(QImage& bitmap, const TDeviceContext& dc) override;
    bool PaintsVector() const override { return true; }
    void PaintVector(QPainter& canvas, const TDeviceContext& dc) override;
    void SetDocument(TdtpDocument* document) override;
    TdtpResourceStorage GetResourceStorage() const override;
    void SetResourceStorage(TdtpResourceStorage storage) override;
    void SaveToXml(const XmlOut& node) const override;
    void LoadFromXml(const pugi::xml_node& node) override;
    void ListArchiveStreams(QStringList& names) const override;
    void RenameArchiveStream(const QString& from, const QString& to) override;

    // New image data: the shape takes the picture's size at 150 dots per inch.
    virtual void ResourceLoaded();
    // The image changed: the cache is dropped and the area repainted.
    virtual void ResourceChanged();

    // Why the picture could not be decoded when last asked for (it then paints nothing); empty
    // when it was decoded or there is none. A print reports the labels that went out without it.
    const QString& LastPictureError() const { return FPictureError; }

private:
    // The decoded picture, none when there is none or it cannot be decoded.
    const QImage* Picture() const;

    std::unique_ptr<TdtpBitmapResource> FResource;
    mutable QString FPictureError;
};

void RegisterBitmapShapeClasses();

} // namespace tessaly::document
