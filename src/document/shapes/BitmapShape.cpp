/*
 * Ties a picture shape to its image resource. The resource calls back when new data arrives, and
 * the shape then takes the picture's size at 150 dpi and locks its aspect. It also calls back when
 * the image changes, and the shape then drops its cache and marks itself changed. Both paint paths
 * hold the global resource lock while they ask for and draw the bitmap. Loading, saving, archive
 * listing and renaming run the base class first, then the resource.
 */
#include "document/shapes/BitmapShape.h"
#include "document/shapes/SnapBitmap.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/raster/RasterError.h"
#include "document/storage/XmlValues.h"

#include <QMutexLocker>
#include <QPainter>
#include <QRecursiveMutex>

namespace tessaly::document {

namespace {

// This is 150 / 25.4. A 591 × 295 pixel picture becomes about 100 × 50 mm.
constexpr float kPixelsPerMm150Dpi = 5.905512f;

} // namespace

TdtpBitmapShape::TdtpBitmapShape()
    : FResource(std::make_unique<TdtpBitmapResource>())
{
    // The callbacks capture this shape, so they must not outlive it (see the destructor).
    FResource->OnNewData = [this] { ResourceLoaded(); };
    FResource->OnChange = [this] { ResourceChanged(); };
}

TdtpBitmapShape::~TdtpBitmapShape()
{
    // FResource is destroyed only after this body, so its callbacks are cleared first and cannot
    // reach a shape being torn down.
    FResource->OnNewData = nullptr;
    FResource->OnChange = nullptr;
}

const QImage* TdtpBitmapShape::Picture() const
{
    // GetBitmap may decode here; a success clears any earlier error. FPictureError is mutable
    // because this is const.
    try {
        const QImage* picture = FResource->GetBitmap();
        FPictureError.clear();
        return picture;
    } catch (const std::exception& error) {
        FPictureError = QString::fromUtf8(error.what());
        return nullptr; // an undecodable picture paints nothing, and says why
    }
}

void TdtpBitmapShape::PaintBitmap(QImage& bitmap, const TDeviceContext&)
{
    // The lock comes before Picture, so the trim pass cannot release the bitmap between fetching
    // and drawing it.
    QMutexLocker locker(&ResourceLock());
    const QImage* picture = Picture();
    if (!picture || picture->isNull())
        return;
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(PixelLeft(), PixelTop(), PixelWidth(), PixelHeight()), *picture);
}

void TdtpBitmapShape::PaintVector(QPainter& canvas, const TDeviceContext&)
{
    QMutexLocker locker(&ResourceLock());
    const QImage* picture = Picture();
    if (!picture || picture->isNull())
        return;
    // The painter maps shape pixels to the device: the bitmap is scaled once, by the device.
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRectF(PixelLeft(), PixelTop(), PixelWidth(), PixelHeight()), *picture);
    canvas.restore();
}

void TdtpBitmapShape::SetDocument(TdtpDocument* document)
{
    TdtpEffectShape::SetDocument(document);
    // A detached shape gives the resource no archive.
    FResource->SetArchive(document ? &document->Archive() : nullptr);
}

TdtpResourceStorage TdtpBitmapShape::GetResourceStorage() const
{
    return FResource->Storage();
}

void TdtpBitmapShape::SetResourceStorage(TdtpResourceStorage storage)
{
    FResource->SetStorage(storage);
}

void TdtpBitmapShape::SaveToXml(const XmlOut& node) const
{
    TdtpEffectShape::SaveToXml(node);
    FResource->SaveToXml(AddElement(node, "Image"));
}

void TdtpBitmapShape::LoadFromXml(const pugi::xml_node& node)
{
    TdtpEffectShape::LoadFromXml(node);
    const pugi::xml_node image = FindValue(node, "Image");
    // Without an Image element the resource is left as it was.
    if (!image)
        return;
    try {
        FResource->LoadFromXml(image);
    } catch (const std::exception& error) {
        // A damaged picture is reported through LoadError and does not abort loading the rest of
        // the shape.
        LoadError(QString::fromUtf8(error.what()));
    }
}

void TdtpBitmapShape::ListArchiveStreams(QStringList& names) const
{
    TdtpEffectShape::ListArchiveStreams(names);
    FResource->ListArchiveStreams(names);
}

void TdtpBitmapShape::RenameArchiveStream(const QString& from, const QString& to)
{
    TdtpEffectShape::RenameArchiveStream(from, to);
    FResource->RenameArchiveStream(from, to);
}

void TdtpBitmapShape::ResourceLoaded()
{
    const QImage* picture = Picture();
    if (!picture || picture->isNull())
        return;
    // The shape takes the picture's size at 150 dpi, e.g. 1181 pixels gives about 200 mm.
    SetDocWidth(picture->width() / kPixelsPerMm150Dpi);
    SetDocHeight(picture->height() / kPixelsPerMm150Dpi);
    LockAspect();
    Rebuild();
}

void TdtpBitmapShape::ResourceChanged()
{
    // The cache is dropped before Changed, so the repaint it leads to cannot reuse the old
    // picture.
    FreeCache();
    Changed();
}

void RegisterBitmapShapeClasses()
{
    RegisterShapeClass(QStringLiteral("TdtpBitmapShape"), &MakeShape<TdtpBitmapShape>);
    RegisterShapeClass(QStringLiteral("TdtpSnapBitmap"), &MakeShape<TdtpSnapBitmap>);
}

} // namespace tessaly::document
