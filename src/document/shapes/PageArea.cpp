// Rendering a page area: the paper, the screen helpers (pattern, grid, dots, margins, frame and
// shadow) under the shapes, then the shapes of the page.
#include "document/shapes/DocumentPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::document {
namespace {

// Grid lines or dots closer than this many pixels are not drawn (they would only fill the paper).
constexpr double kMinGridPixels = 2.0;

// Draws a checkerboard of 8-pixel squares clipped to the paper. Row r = (y - top) / 8 starts its
// dark squares at left + 8 when r is even and at left when r is odd, every 16 pixels. Row 0 is
// therefore white, dark, white and so on.
void PaintPattern(QPainter& painter, const QRectF& paper)
{
    // The aligned rectangle also covers pixels the paper touches only in part.
    const QRect clip = paper.toAlignedRect();
    painter.save();
    painter.setClipRect(paper);
    const QColor dark = QColor::fromRgba(0xFFB0B0B0);  // the square at the page corner is white
    painter.fillRect(clip, Qt::white);
    // Flooring anchors the pattern at the paper's corner pixel rather than at the bitmap origin.
    const int left = int(std::floor(paper.left())), top = int(std::floor(paper.top()));
    for (int y = top; y < clip.bottom() + 1; y += 8)
        for (int x = left + (1 - ((y - top) / 8) % 2) * 8; x < clip.right() + 1; x += 16)
            painter.fillRect(QRect(x, y, 8, 8), dark);
    painter.restore();
}

// Interior grid positions k × step for k = 1 … trunc(length / step) - 1 that fall inside [from, to].
template <class Visit>
void ForGridSteps(double step, double length, double from, double to, Visit visit)
{
    // Worked example: step 5 and length 22 give count trunc(4.4) - 1 = 3, so the candidates are 5,
    // 10 and 15; the edges at 0 and at the length are never drawn. With from 7 and to 30, first is
    // ceil(1.4) = 2 and last is min(3, 6) = 3, which leaves 10 and 15.
    const double count = std::trunc(length / step) - 1;
    const double first = std::max(1.0, std::ceil(from / step));
    const double last = std::min(count, std::floor(to / step));
    for (double k = first; k <= last; ++k)
        visit(k * step);
}

void PaintGrid(QPainter& painter, const TdtpPage& page, const QTransform& toPixels, const QRectF& areaMm, bool dots)
{
    // The grid size is in millimetres, and m11 is the horizontal pixels per millimetre.
    const double step = page.GridSize();
    const double w = page.DocWidth(), h = page.DocHeight();
    // A zero, negative or NaN step draws nothing, as does a dense grid: step 5 at 0.3 px/mm is 1.5
    // px, below the 2-pixel limit.
    if (!(step > 0) || step * toPixels.m11() < kMinGridPixels)
        return;
    const QColor colour = QColor::fromRgb(ColorToRgb(page.GridColor()));
    const QRectF paper = toPixels.mapRect(QRectF(0, 0, w, h));
    painter.save();
    // A zero-width pen without antialiasing draws lines and dots exactly one pixel wide on whole
    // pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    if (dots) {
        ForGridSteps(step, h, areaMm.top(), areaMm.bottom(), [&](double y) {
            ForGridSteps(step, w, areaMm.left(), areaMm.right(), [&](double x) {
                const QPointF p = toPixels.map(QPointF(x, y));
                // Each dot is floored to a whole pixel so it lands on one pixel.
                painter.drawPoint(QPoint(int(std::floor(p.x())), int(std::floor(p.y()))));
            });
        });
    } else {
        // Grid lines start one pixel inside the paper's rounded top and left edges and end two
        // pixels inside its bottom and right edges.
        const int top = int(std::round(paper.top())) + 1, bottom = int(std::round(paper.bottom())) - 2;
        const int left = int(std::round(paper.left())) + 1, right = int(std::round(paper.right())) - 2;
        ForGridSteps(step, w, areaMm.left(), areaMm.right(), [&](double x) {
            // Only the x coordinate of the mapped point is used; the y of 0 is arbitrary.
            const int px = int(std::floor(toPixels.map(QPointF(x, 0)).x()));
            painter.drawLine(px, top, px, bottom);
        });
        ForGridSteps(step, h, areaMm.top(), areaMm.bottom(), [&](double y) {
            const int py = int(std::floor(toPixels.map(QPointF(0, y)).y()));
            painter.drawLine(left, py, right, py);
        });
    }
    painter.restore();
}

void PaintMargins(QPainter& painter, const TdtpPage& page, const QTransform& toPixels)
{
    // The rectangle inside the margins, from the top-left margins to the page size less the right
    // and bottom margins.
    const QRectF margins(QPointF(page.MarginLeft(), page.MarginTop()),
                         QPointF(page.DocWidth() - page.MarginRight(), page.DocHeight() - page.MarginBottom()));
    const QRect r = toPixels.mapRect(margins).toRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A solid white rectangle goes under the 1-on-1-off black dashes, so the gaps show white and
    // the border stays visible on any paper colour.
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(r);
    QPen dotted(Qt::black, 0, Qt::CustomDashLine);
    dotted.setDashPattern({1, 1});
    painter.setPen(dotted);
    painter.drawRect(r);
    painter.restore();
}

void PaintFrameAndShadow(QPainter& painter, const TdtpPage& page, const QTransform& toPixels)
{
    const QRect paper = toPixels.mapRect(QRectF(0, 0, page.DocWidth(), page.DocHeight())).toRect();
    // The shadow is one millimetre deep: the point one millimetre beyond the paper's bottom-right
    // corner, in pixels.
    const QPointF shadowEnd = toPixels.map(QPointF(page.DocWidth() + 1, page.DocHeight() + 1));
    const int sx = int(std::round(shadowEnd.x())), sy = int(std::round(shadowEnd.y()));
    // Worked example: at 4 px/mm with the paper's right edge at pixel 399, sx is 404 and depthX is
    // 4.
    const int depthX = sx - paper.right() - 1, depthY = sy - paper.bottom() - 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The right strip starts depthY below the top and the bottom strip depthX right of the left
    // edge, so the shadow appears offset down and to the right.
    painter.fillRect(QRect(paper.right() + 1, paper.top() + depthY, depthX, paper.height()), Qt::black);
    painter.fillRect(QRect(paper.left() + depthX, paper.bottom() + 1, paper.width(), depthY), Qt::black);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // The frame rectangle is moved one pixel out on the top and left.
    painter.drawRect(paper.adjusted(-1, -1, 0, 0));
    painter.restore();
}

}  // namespace

void RenderPageArea(TdtpPage& page, QImage& bitmap, const QRectF& areaMm, const TDeviceContext& dc,
                    const TdtpScreenHelpers* helpers)
{
    // An empty bitmap or an area with no positive width or height (NaN included) draws nothing.
    if (bitmap.isNull() || !(areaMm.width() > 0) || !(areaMm.height() > 0))
        return;
    // Without a screen device or screen helpers, the page is rendered as an ordinary shape with
    // none of the helpers.
    if (dc.Device != TDeviceType::dtScreen || !helpers) {
        RenderShape(page, bitmap, areaMm, true, dc);
        return;
    }
    TdtpTransform toPixels;
    toPixels.Translate(-areaMm.left(), -areaMm.top());
    // The scale factors are bitmap pixels per millimetre on each axis; for example 100 mm over 400
    // pixels gives 4.
    toPixels.Scale(bitmap.width() / areaMm.width(), bitmap.height() / areaMm.height());
    page.SetRenderTransform(toPixels);
    const QTransform matrix = toPixels.ToQTransform();
    const QRectF paper = matrix.mapRect(QRectF(0, 0, page.DocWidth(), page.DocHeight()));
    {
        QPainter painter(&bitmap);
        // Steps are painted in this order, each over the last: paper, background image, the
        // document's background callback, grid or dots, margins, frame and shadow.
        if (helpers->HelperMethod == TdtpHelperMethodType::hmPattern)
            PaintPattern(painter, paper);
        else
            painter.fillRect(paper, QColor::fromRgb(ColorToRgb(page.PageColor())));
        page.PaintBackgroundImage(painter, paper);
        if (TdtpDocument* document = page.Document(); document && document->OnPaintBackground) {
            painter.save();
            // The callback draws in page millimetres, because the painter carries the
            // millimetre-to-pixel matrix.
            painter.setTransform(matrix);
            document->OnPaintBackground(document, painter, dc);
            painter.restore();
        }
        if (helpers->HelperMethod == TdtpHelperMethodType::hmGrid || helpers->HelperMethod == TdtpHelperMethodType::hmDots)
            PaintGrid(painter, page, matrix, areaMm, helpers->HelperMethod == TdtpHelperMethodType::hmDots);
        if (helpers->ShowMargins)
            PaintMargins(painter, page, matrix);
        // Frame and shadow are drawn only for a page that has no parent.
        if (helpers->FrameAndShadow && !page.Parent())
            PaintFrameAndShadow(painter, page, matrix);
    }
    for (int i = 0; i < page.ChildCount(); ++i) {
        TdtpShape* child = page.GetChild(i);
        // Invisible children are skipped; children are drawn in index order, so later ones cover
        // earlier ones.
        if (child->Visible())
            RenderShape(*child, bitmap, areaMm, false, dc);
    }
    // The page transform is set again after the children are rendered, so the painting after the
    // children and the decorations use the same pixel mapping as the helpers.
    page.SetRenderTransform(toPixels);
    page.PaintAfterChildren(bitmap, dc);
    page.PaintDecorations(bitmap, bitmap.rect());
}

}  // namespace tessaly::document
