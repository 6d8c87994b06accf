// Loading the extended picture: fitting, the picture path, reduction to the needed pixels, the
// placeholder and re-rendering at the print resolution.
#include "labelshapes/PictureShape.h"

#include "document/core/Document.h"
#include "document/raster/RasterRegistry.h"
#include "labelshapes/ShapeWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QRecursiveMutex>

#include <cmath>

namespace tessaly::labelshapes {

namespace {

// The extension under which reduced pictures and placeholders are stored in the resource, in place
// of the file's own extension.
const QString kStoredExtension = QStringLiteral(".hck");

// Used for every pixel size here: 2.5 gives 2 and 3.5 gives 4. KeepSizeRounded uses std::round
// instead, which gives 3 for 2.5.
int RoundEven(float value)
{
    return int(std::nearbyint(value)); // the default rounding mode: to nearest, halves to even
}

// The picture file as a 32-bit bitmap, decoded (a JPEG by its scaled decoder) no larger than
// needed for `requested`; a format the registry lacks is tried by the image library.
QImage ReadPictureFile(const QString& path, QSize requested)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read file");
    const QString extension = document::LowerExtension(path);
    QImage image;
    if (document::FindRasterFormat(path)) {
        // A zero or negative request, as from a shape with no size, is replaced by
        // DefaultRequestedSize so the decoder still gets a bound.
        if (requested.width() <= 0 || requested.height() <= 0)
            requested = document::DefaultRequestedSize;
        document::LoadBitmapFromStream(&file, extension, image, 0, requested);
    } else {
        image.load(&file, nullptr);
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw std::runtime_error("Image file is corrupted");
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QSize Fit(float boxWidth, float boxHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {RoundEven(boxWidth), RoundEven(boxHeight)};
    const float w = float(pictureWidth), h = float(pictureHeight);
    const QSize fitHeight(RoundEven(boxHeight * w / h), RoundEven(boxHeight));
    const QSize fitWidth(RoundEven(boxWidth), RoundEven(boxWidth * h / w));
    const bool boxLandscape = boxWidth >= boxHeight;
    const bool picturePortrait = h > w;
    // A landscape or square box with a portrait picture always fits the height. A portrait box
    // with a landscape or square picture always fits the width.
    if (boxLandscape && picturePortrait)
        return fitHeight;
    if (!boxLandscape && !picturePortrait)
        return fitWidth;
    // Otherwise the ratios decide. Box 200 x 100 with picture 400 x 300 gives 1.33 <= 2, so the
    // height is kept and the result is 133 x 100.
    if (boxLandscape)
        return w / h <= boxWidth / boxHeight ? fitHeight : fitWidth;
    return h / w <= boxHeight / boxWidth ? fitWidth : fitHeight;
}

QString PicturePath(const QString& folder, const QString& file)
{
    // Both parts are trimmed and their backslashes turned to slashes. Folder "C:\img" and file "
    // a.png" give "C:/img/a.png"; an empty folder gives the file alone.
    QString base = folder.trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = file.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (base.isEmpty() || base.endsWith(QLatin1Char('/')))
        return base + name;
    return base + QLatin1Char('/') + name;
}

QSize TdtpBitmapShapeetendu::TargetPixels(float dpm, bool keepProportions, QSize picture) const
{
    // The shape's document size times dpm, rounded. With keepProportions that box is then fitted
    // to the picture's pixel size.
    const int width = RoundEven(dpm * DocWidth());
    const int height = RoundEven(dpm * DocHeight());
    if (keepProportions)
        return Fit(float(width), float(height), picture.width(), picture.height());
    return {width, height};
}

void TdtpBitmapShapeetendu::StoreReduced(QImage image, QSize target)
{
    const qint64 pixels = qint64(image.width()) * image.height();
    // Pixel counts are compared in 64 bits, not the sides. A 200 x 50 image against a 100 x 100
    // target is 10000 >= 10000, so it is scaled to exactly 100 x 100. A smaller image, or a
    // non-positive target, is stored as read.
    if (target.width() > 0 && target.height() > 0 && pixels >= qint64(target.width()) * target.height())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Resource().SetBitmapWithExtension(image, kStoredExtension);
}

void TdtpBitmapShapeetendu::KeepSizeRounded()
{
    SetBounds(DocLeft(), DocTop(), std::round(DocWidth()), std::round(DocHeight()));
}

void TdtpBitmapShapeetendu::LoadPicture(bool reduce, bool keepProportions)
{
    // Without a load request nothing changes, not even the last-load problem and path.
    if (!FLoadRequest)
        return;
    const QString path = PicturePath(FPictureFolder, FPictureFile);
    FLastLoadProblem.clear();
    FLastLoadPath = path;
    // A blank file name shows the placeholder with no problem recorded. A named file that is not a
    // regular file records kMissing.
    if (FPictureFile.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        if (!FPictureFile.trimmed().isEmpty())
            FLastLoadProblem = QLatin1String(kMissing);
        ShowPlaceholder(FBlankOnError);
        return;
    }
    // The resource lock is held from here to the end of the method. It covers the decode, the
    // store, the placeholder on failure and ResourceChanged.
    QMutexLocker locker(&document::ResourceLock());
    bool loaded = true;
    try {
        if (reduce) {
            const float dpm = Document() ? Document()->ScreenDpm() : document::kDpm150;
            // There are two targets. The first ignores proportions and only bounds the decode. The
            // second is fitted to the decoded image's size when keepProportions, and the image is
            // shrunk to it.
            const QImage image = ReadPictureFile(path, TargetPixels(dpm, false, {}));
            StoreReduced(image, TargetPixels(dpm, keepProportions, image.size()));
        } else {
            Resource().LoadFromFile(path);
            if (!Resource().GetBitmap())
                throw std::runtime_error("Image file is corrupted");
        }
        FEmptyPicture = false;
    } catch (const std::exception&) {
        loaded = false;
        FLastLoadProblem = QLatin1String(kDamaged);
        ShowPlaceholder(FBlankOnError);
    }
    // The recorded size is the stored bitmap's, so after a reduction it is the reduced size, not
    // the file's. A failed load keeps the previous size.
    if (const QImage* picture = loaded ? Resource().GetBitmap() : nullptr) {
        FPictureWidth = picture->width();
        FPictureHeight = picture->height();
    }
    // The size is rounded on every path, failure included. AdjustToPicture runs only after a
    // successful load.
    KeepSizeRounded();
    if (loaded && keepProportions)
        AdjustToPicture();
    // Called after failures too, once the placeholder has been stored.
    ResourceChanged();
}

void TdtpBitmapShapeetendu::AdjustToPicture()
{
    if (FEmptyPicture || FPictureWidth <= 0 || FPictureHeight <= 0)
        return;
    // Example: a 50.4 x 30.2 shape rounds to 50 x 30. A 400 x 300 picture gives 1.33 <= 1.67, so
    // the result is 40 x 30.
    const QSize size = Fit(std::round(DocWidth()), std::round(DocHeight()), FPictureWidth, FPictureHeight);
    if (size.width() > 0 && size.height() > 0)
        SetBounds(DocLeft(), DocTop(), float(size.width()), float(size.height()));
}

void TdtpBitmapShapeetendu::ShowPlaceholder(bool noText)
{
    QImage placeholder(100, 100, QImage::Format_ARGB32);
    placeholder.fill(Qt::white);
    {
        QPainter painter(&placeholder);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(0, 0, 99, 99);
        if (!noText) {
            QFont font = painter.font();
            font.setPixelSize(14);
            painter.setFont(font);
            painter.drawText(10, 30, QStringLiteral("IMAGE"));
            if (FPictureType == RecordField)
                painter.drawText(10, 50, QStringLiteral("[*%1*]").arg(FFieldNumber));
        }
    }
    // The bounds are read before the resource is replaced and set again after it. This way the
    // shape ends with the bounds it had before the placeholder was stored.
    const float left = DocLeft(), top = DocTop(), width = DocWidth(), height = DocHeight();
    Resource().SetBitmapWithExtension(placeholder, kStoredExtension);
    SetBounds(left, top, width, height);
    FEmptyPicture = true;
}

void TdtpBitmapShapeetendu::RenderAgain(bool keepProportions)
{
    if (FPictureType != FixedFile)
        return;
    QMutexLocker locker(&document::ResourceLock());
    const QImage* current = nullptr;
    try {
        current = Resource().GetBitmap();
    } catch (const std::exception&) {
        return; // nothing to redraw from: the shape paints nothing, as before
    }
    if (!current || current->isNull())
        return;
    // The resolution comes from the set render dpm when above 0, else the document's screen dpm,
    // else kDpm150 when there is no document.
    const float dpm = FRenderDpm > 0 ? FRenderDpm : (Document() ? Document()->ScreenDpm() : document::kDpm150);
    const QSize target = TargetPixels(dpm, keepProportions, current->size());
    const qint64 pixels = qint64(current->width()) * current->height();
    if (target.width() <= 0 || target.height() <= 0 || pixels < qint64(target.width()) * target.height())
        return; // already no larger than needed: stored as it is
    // FEmptyPicture is saved and put back around the store, so re-rendering never changes whether
    // the shape counts as empty.
    const bool empty = FEmptyPicture;
    StoreReduced(*current, target);
    FEmptyPicture = empty;
}

void PreparePictures(document::TdtpShape& labelCopy, float renderDpm)
{
    ForEachShape(labelCopy, [&](document::TdtpShape& shape) {
        if (auto* picture = dynamic_cast<TdtpBitmapShapeetendu*>(&shape);
            picture && picture->PictureKind() == TdtpBitmapShapeetendu::FixedFile) {
            picture->SetRenderDpm(renderDpm);
            picture->RenderAgain(picture->KeepProportions());
        }
        return true;
    });
}

} // namespace tessaly::labelshapes
