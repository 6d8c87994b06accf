// Painting of the polygon shapes at 300 DPI: frames land on their millimetres, outlines are as
// wide as asked and centred on the edge, hairlines keep one device pixel, and the vector form
// covers what the bitmap rendering covers.
#include "ShapesTestSupport.h"

#include "document/shapes/DocumentPainter.h"
#include "document/shapes/FreehandShape.h"
#include "document/shapes/LineShape.h"
#include "document/shapes/RectangleShapes.h"

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

using test::AddShape;
using test::InkBox;

bool Dark(QRgb p) { return qGray(p) < 128; }
bool Touched(QRgb p) { return qGray(p) < 250; }

// A frame without fill at (10 mm, 10 mm), 40 × 30 mm.
TdtpRectangleShape* AddFrame(TdtpDocument& document, float outlineWidth)
{
    auto frame = std::make_unique<TdtpRectangleShape>();
    frame->SetBounds(10, 10, 40, 30);
    frame->SetUseFill(false);
    frame->SetOutlineWidth(outlineWidth);
    return AddShape(document, std::move(frame));
}

// The dark run of a row crossing the frame's left side, in pixels.
std::pair<int, int> LeftRun(const QImage& image, int row)
{
    int first = -1, last = -1;
    for (int x = 0; x < int(30 * kDpm300); ++x)
        if (Dark(image.pixel(x, row))) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST(PolygonPaint, HalfMillimetreFrameLandsOnItsMillimetresAt300Dpi)
{
    TdtpDocument document;
    document.SetPageWidth(100);
    document.SetPageHeight(60);
    AddFrame(document, 0.5f);
    const QImage page = document.RenderPageImage(0, kDpm300);
    // The outline runs from 9.75 to 10.25 mm and from 49.75 to 50.25 mm (and 39.75 to 40.25 down).
    const QRect ink = InkBox(page, Dark);
    EXPECT_NEAR(ink.left(), 9.75 * kDpm300, 1);
    EXPECT_NEAR(ink.top(), 9.75 * kDpm300, 1);
    EXPECT_NEAR(ink.right() + 1, 50.25 * kDpm300, 1);
    EXPECT_NEAR(ink.bottom() + 1, 40.25 * kDpm300, 1);
    const auto [first, last] = LeftRun(page, int(25 * kDpm300));
    EXPECT_NEAR((first + last + 1) / 2.0, 10 * kDpm300, 1);  // centred on the edge
    EXPECT_NEAR(last + 1 - first, 0.5 * kDpm300, 1);
}

TEST(PolygonPaint, OutlineWidthIsCentredOnTheEdgeAndZeroIsOnePixel)
{
    const struct {
        float width;
        double expectedPixels;
    } cases[] = {{2, 2 * kDpm300}, {0, 1}};
    for (const auto& c : cases) {
        TdtpDocument document;
        document.SetPageWidth(100);
        document.SetPageHeight(60);
        AddFrame(document, c.width);
        const QImage page = document.RenderPageImage(0, kDpm300);
        int first = -1, last = -1;
        for (int x = 0; x < int(30 * kDpm300); ++x)
            if (Touched(page.pixel(x, int(25 * kDpm300)))) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << c.width;
        EXPECT_NEAR(last + 1 - first, c.expectedPixels, 1.5) << c.width;
        EXPECT_NEAR((first + last + 1) / 2.0, 10 * kDpm300, 1) << c.width;
    }
}

TEST(PolygonPaint, HairlineOnACoarseDeviceKeepsOneDevicePixel)
{
    TdtpRectangleShape frame;
    frame.SetBounds(0, 0, 8, 8);
    frame.SetUseFill(false);
    frame.SetOutlineWidth(0);
    TdtpTransform toPixels;
    toPixels.Translate(1, 1);
    toPixels.Scale(40, 40);  // the grid: 40 pixels per mm, four per device pixel
    frame.SetRenderTransform(toPixels);
    QImage device(100, 100, QImage::Format_ARGB32_Premultiplied);
    device.fill(Qt::white);
    QPainter painter(&device);
    TDeviceContext dc;
    dc.DeviceDpm = 40;
    dc.PixelToDevice = QTransform::fromScale(0.25, 0.25);
    painter.setTransform(dc.PixelToDevice);
    frame.PaintVector(painter, dc);
    painter.end();
    const int row = 40;
    int darkest = 255;
    for (int x = 0; x < 20; ++x) darkest = std::min(darkest, qGray(device.pixel(x, row)));
    EXPECT_LT(darkest, 128);  // a quarter-pixel line would only tint the pixel
}

TEST(PolygonPaint, VectorFormCoversWhatTheBitmapRenderingCovers)
{
    const struct {
        const char* name;
        float angle;
    } cases[] = {{"upright", 0}, {"turned", 30}};
    for (const auto& c : cases) {
        TdtpDocument document;
        document.SetPageWidth(120);
        document.SetPageHeight(80);
        auto* ellipse = AddShape(document, std::make_unique<TdtpEllipseShape>());
        ellipse->SetGeometry(10, 10, 30, 20, c.angle);
        auto* round = AddShape(document, std::make_unique<TdtpRoundRectShape>());
        round->SetGeometry(60, 10, 40, 20, c.angle);
        round->SetOutlineWidth(1.5f);
        auto* line = AddShape(document, std::make_unique<TdtpLineShape>());
        line->SetLinePoints({20, 60}, {100, 45});
        line->Arrow(0).SetStyle(TdtpArrowStyle::StealthArrow);
        line->Arrow(1).SetStyle(TdtpArrowStyle::Oval);
        const QImage bitmap = document.RenderPageImage(0, kDpm300);
        QImage vector(bitmap.size(), QImage::Format_ARGB32_Premultiplied);
        vector.fill(Qt::white);
        QPainter painter(&vector);
        ASSERT_TRUE(PaintPageVector(document, 0, painter, QPointF(0, 0), kDpm300));
        painter.end();
        int differing = 0, inked = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const bool a = Dark(bitmap.pixel(x, y)), b = Dark(vector.pixel(x, y));
                inked += a;
                differing += a != b;
            }
        EXPECT_GT(inked, 10000) << c.name;
        EXPECT_LT(differing, inked / 50) << c.name;  // edge pixels only
    }
}

}  // namespace
}  // namespace tessaly::document
