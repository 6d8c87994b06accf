/*
 * Builds a placeholder picture frame from two grouped children: a white, outline-free 120 × 80
 * rectangle and a centred, non-editable caption inset 2 on each side. Any hit on the frame or its
 * parts reports the frame itself. When the bitmap resource arrives, ResourceLoaded shows the
 * children only if no picture decoded. Otherwise it resizes the frame to the picture's proportions
 * at the same area and centre, then locks the aspect and rebuilds. The whole reaction runs under
 * the resource lock.
 */
#include "document/shapes/SnapBitmap.h"

#include "document/raster/RasterError.h"
#include "document/shapes/RectangleShapes.h"
#include "document/shapes/TextShape.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <cmath>

namespace tessaly::document {

namespace {

constexpr std::uint16_t kPlaceholderAnchors = 120;
constexpr int kCentred = taCenter;

} // namespace

TdtpSnapBitmap::TdtpSnapBitmap()
{
    auto frame = std::make_unique<TdtpRectangleShape>();
    frame->SetBounds(0, 0, 120, 80);
    frame->SetFillColor(0xFFFFFF);
    frame->SetOutlineWidth(0);
    frame->SetAnchors(kPlaceholderAnchors);
    AddChild(std::move(frame));
    auto caption = std::make_unique<TdtpMemoShape>();
    caption->SetText(QStringLiteral("Place image here"));
    caption->SetFontHeight(12);
    caption->SetAlignment(kCentred);
    caption->SetAllowEdit(false);
    caption->SetAnchors(kPlaceholderAnchors);
    caption->SetBounds(2, 2, 116, 76);
    AddChild(std::move(caption));
    GroupChildren();
}

bool TdtpSnapBitmap::HitTestDeep(QPoint screenPoint, TdtpShape*& shape)
{
    TdtpShape* hit = nullptr;
    // The part the base reports is discarded, so selection never reaches the rectangle or caption.
    if (!TdtpBitmapShape::HitTestDeep(screenPoint, hit))
        return false;
    shape = this;
    return true;
}

void TdtpSnapBitmap::ResourceLoaded()
{
    // The lock stays held through the resize and Rebuild below.
    QMutexLocker locker(&ResourceLock());
    const QImage* picture = nullptr;
    try {
        picture = Resource().GetBitmap();
    } catch (const ERasterError&) {
        picture = nullptr; // an undecodable picture leaves the placeholder
    }
    const bool empty = !picture || picture->isNull();
    for (int i = 0; i < ChildCount(); ++i)
        GetChild(i)->SetVisible(empty);
    if (empty)
        return;
    const double pixels = double(picture->width()) * picture->height();
    const double area = double(DocWidth()) * DocHeight();
    // These checks guard the square root and division against a zero area or an empty picture.
    if (pixels > 0 && area > 0) {
        // The picture keeps the frame's area, with its own proportions, around the same centre.
        const double c = std::sqrt(pixels / area);
        const double width = picture->width() / c, height = picture->height() / c;
        SetBounds(float(DocLeft() + (DocWidth() - width) / 2), float(DocTop() + (DocHeight() - height) / 2),
                  float(width), float(height));
    }
    // These run even when the resize was skipped.
    LockAspect();
    Rebuild();
}

} // namespace tessaly::document
