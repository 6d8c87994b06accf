// The background picture of a page: the page's own or the document's default, stretched over the
// paper or tiled at 150 dots per inch.
#include "document/core/Document.h"
#include "document/core/Page.h"

#include <QMutexLocker>
#include <QPainter>
#include <QRecursiveMutex>

#include <cmath>

namespace tessaly::document {

TdtpBitmapResource* TdtpPage::EffectiveBackground() const
{
    if (FIsDefaultPage && Document())
        return &Document()->DefaultBackgroundImage();
    return FBackgroundImage.get();
}

void TdtpPage::SetBackgroundArchive() const
{
    FBackgroundImage->SetArchive(Document() ? &Document()->Archive() : nullptr);
}

void TdtpPage::PaintBackgroundImage(QPainter& painter, const QRectF& paper) const
{
    TdtpBitmapResource* resource = EffectiveBackground();
    if (!resource || !(DocWidth() > 0) || paper.isEmpty())
        return;
    // Held while the bitmap is drawn: the trim pass cannot release it meanwhile.
    TResourceLocker locker(*resource);
    const QImage* picture = nullptr;
    try {
        picture = resource->GetBitmap();
    } catch (const std::exception&) {
        return; // a background that cannot be decoded paints nothing
    }
    if (!picture || picture->isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!BackgroundTiled()) {
        painter.drawImage(paper, *picture);
    } else {
        // One brush repeats the picture over the paper, however small the picture is.
        const double scale = paper.width() / DocWidth() / kDpm150;
        QBrush brush(*picture);
        brush.setTransform(QTransform::fromTranslate(paper.left(), paper.top()).scale(scale, scale));
        painter.fillRect(paper, brush);
    }
    painter.restore();
}

}  // namespace tessaly::document
