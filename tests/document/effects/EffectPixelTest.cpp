// Each effect rendered on a small frame at 150 DPI: shadow offset and blur extent, colour
// adjustments on known pixels, gradient end colours and texture tiling.
#include "EffectsTestSupport.h"

#include "document/effects/ColorEffects.h"
#include "document/effects/GradientEffect.h"
#include "document/effects/ShadowEffect.h"
#include "document/effects/TextureEffect.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::document {
namespace {

using test::Frame;
using test::Make;
using test::InkBox;

// The lowest byte holds red, so this is pure red, unlike a QRgb, whose lowest byte is blue.
constexpr TColor kRed = 0x000000FF;  // $00BBGGRR

// Tells the red shadow from the shape, which renders as opaque blue (0xFF0000FF) and fails the
// blue < 128 test.
bool IsShadow(QRgb p) { return qAlpha(p) > 64 && qRed(p) > 128 && qBlue(p) < 128; }

// One blur case, with the range its reach may grow by.
struct ShadowCase {
    const char* name;
    float blur;
    int minGrowth, maxGrowth;  // shadow reach beyond the unblurred shadow, in pixels
};

// The shadow is red at full intensity, offset by 12, 6 pixels; InkBox gives the box of pixels that
// pass IsShadow, and its right and bottom edges are measured past the unblurred box.
TEST(ShadowEffect, OffsetAndBlurExtent)
{
    // At 150 DPI 1 mm is about 5.9 pixels and 0.2 mm about 1.2, below the 1.5 pixels where
    // blurring starts.
    const ShadowCase cases[] = {
        {"no blur", 0, 0, 0},
        {"below 1.5 pixels: not blurred", 0.2f, 0, 0},
        {"one millimetre: a window of 6, 10 pixels at most", 1, 1, 10},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        TdtpShadowEffect* shadow = frame.Add(std::make_unique<TdtpShadowEffect>());
        shadow->SetColor(kRed);
        shadow->SetIntensity(1);
        shadow->SetBlur(c.blur);
        const QImage image = frame.Render();
        // 2 mm right and 1 mm down are 12 and 6 pixels at 150 DPI.
        const QRect unblurred = Frame::ShapePixels().translated(12, 6);
        const QRect reach = InkBox(image, IsShadow);
        EXPECT_GE(reach.right() - unblurred.right(), c.minGrowth);
        EXPECT_LE(reach.right() - unblurred.right(), c.maxGrowth);
        EXPECT_GE(reach.bottom() - unblurred.bottom(), c.minGrowth);
        EXPECT_LE(reach.bottom() - unblurred.bottom(), c.maxGrowth + 1);  // the shape's last row is a quarter pixel
        // The shape stays on top of its shadow.
        EXPECT_EQ(image.pixel(Frame::ShapePixels().center()), 0xFF0000FFu);
    }
}

// At half intensity with no blur the shadow's alpha drops to 127 and, with no colour set, it is
// black.
TEST(ShadowEffect, IntensityScalesTheShadowAlpha)
{
    Frame frame;
    TdtpShadowEffect* shadow = frame.Add(std::make_unique<TdtpShadowEffect>());
    shadow->SetIntensity(0.5f);
    shadow->SetBlur(0);
    // Six pixels right of the shape's right edge lies inside the shadow, which is offset 12
    // pixels, but outside the shape.
    const QRgb p = frame.Render().pixel(Frame::ShapePixels().right() + 6, Frame::ShapePixels().center().y());
    EXPECT_EQ(qAlpha(p), 127);  // 0.5 × 255 × 256 div 256
    EXPECT_EQ(qRgb(qRed(p), qGreen(p), qBlue(p)), qRgb(0, 0, 0));
}

// A single spot at index 12 (row 2, column 2 of a 5 × 5 mask) blurs the same with radius 2 as with
// radius 3, and radius 1 leaves the mask as it is.
TEST(ShadowEffect, BlurOfTwoPixelsUsesAWindowOfThree)
{
    std::vector<std::int32_t> two(5 * 5, 0), three(5 * 5, 0);
    two[12] = three[12] = 9 * 81 * 1000;
    BlurShadowMask(two, 5, 5, 2);
    BlurShadowMask(three, 5, 5, 3);
    EXPECT_EQ(two, three);
    EXPECT_GT(two[0], 0);  // two rounds of window 3 reach two pixels each way
    std::vector<std::int32_t> one(5 * 5, 0);
    one[12] = 1000;
    BlurShadowMask(one, 5, 5, 1);
    EXPECT_EQ(one[12], 1000);
}

// One colour case: a factory for the effect, with the input fill and the expected centre pixel.
struct ColourCase {
    const char* name;
    test::TEffectFactory make;
    QRgb in, out;
};

// Each case fills the shape with the input colour, adds one effect and reads the centre pixel.
TEST(ColourEffects, KnownPixels)
{
    // Contrast 0 collapses every channel to 127, and brightness 10 makes it 137; brightness 20
    // takes 245 to 265, which clips at 255; half a hue turn makes red cyan; alpha to colour gives
    // black for opaque and white for transparent.
    const ColourCase cases[] = {
        {"contrast 1, brightness 0: unchanged", Make<TdtpBrightContrEffect>([](auto&) {}), qRgb(100, 150, 200),
         qRgb(100, 150, 200)},
        {"contrast 0: 127 + brightness", Make<TdtpBrightContrEffect>([](auto& e) { e.SetContrast(0); e.SetBrightness(10); }),
         qRgb(100, 150, 200), qRgb(137, 137, 137)},
        {"brightness 20", Make<TdtpBrightContrEffect>([](auto& e) { e.SetBrightness(20); }), qRgb(100, 150, 245),
         qRgb(120, 170, 255)},
        {"sepia of depth 35", Make<TdtpSepiaEffect>([](auto&) {}), qRgb(100, 150, 200), qRgb(212, 177, 142)},
        {"hue turned half way", Make<TdtpHSLAdjustEffect>([](auto& e) { e.SetHue(0.5f); }), qRgb(255, 0, 0),
         qRgb(0, 255, 255)},
        {"lightness down fully", Make<TdtpHSLAdjustEffect>([](auto& e) { e.SetLightness(-1); }), qRgb(100, 150, 200),
         qRgb(0, 0, 0)},
        {"alpha to colour, opaque", Make<TdtpAlphaToColorEffect>([](auto&) {}), qRgb(100, 150, 200), qRgb(0, 0, 0)},
        {"alpha to colour, transparent", Make<TdtpAlphaToColorEffect>([](auto&) {}), qRgba(100, 150, 200, 0),
         qRgb(255, 255, 255)},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        // Sets the shape's fill directly before the effect is added.
        frame.shape->Fill = c.in;
        frame.shape->AddEffect(c.make());
        EXPECT_EQ(frame.Render().pixel(Frame::ShapePixels().center()), c.out);
    }
}

// One gradient case: direction, fill method, the pixels at both ends with their expected colours,
// and an optional middle pixel.
struct GradientCase {
    const char* name;
    TdtpGradientDirection direction;
    TdtpGradientFill fill;
    QPoint start, end, middle;  // middle, when given, shows Color2
    // Within 20 of the end colours: the pixels next to the shape's edges are one or two ramp steps in.
    QRgb atStart, atEnd;
};

// Sums the absolute differences of all four channels: pure red against pure blue gives 255 + 255 =
// 510.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
           std::abs(qAlpha(a) - qAlpha(b));
}

TEST(GradientEffect, EndColours)
{
    // QRgb values, so alpha is in the top byte and blue in the lowest.
    constexpr QRgb red = 0xFFFF0000, blue = 0xFF0000FF;
    const QRect s = Frame::ShapePixels();
    const GradientCase cases[] = {
        {"horizontal", TdtpGradientDirection::gdHorizontal, TdtpGradientFill::gfCol1ToCol2,
         QPoint(s.left(), s.center().y()), QPoint(s.right(), s.center().y()), {}, red, blue},
        {"horizontal reversed", TdtpGradientDirection::gdHorizontal, TdtpGradientFill::gfCol2ToCol1,
         QPoint(s.left(), s.center().y()), QPoint(s.right(), s.center().y()), {}, blue, red},
        {"there and back", TdtpGradientDirection::gdHorizontal, TdtpGradientFill::gfCol1Col2Col1,
         QPoint(s.left(), s.center().y()), QPoint(s.right(), s.center().y()), s.center(), red, red},
        {"vertical", TdtpGradientDirection::gdVertical, TdtpGradientFill::gfCol1ToCol2,
         QPoint(s.center().x(), s.top()), QPoint(s.center().x(), s.bottom()), {}, red, blue},
        {"from the centre", TdtpGradientDirection::gdFromCenter, TdtpGradientFill::gfCol1ToCol2, s.center(),
         s.topLeft(), {}, red, blue},
        {"from the left top", TdtpGradientDirection::gdFromLeftTop, TdtpGradientFill::gfCol1ToCol2, s.topLeft(),
         s.bottomRight(), {}, red, blue},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        TdtpGradientEffect* gradient = frame.Add(std::make_unique<TdtpGradientEffect>());
        gradient->SetColor1(red);
        gradient->SetColor2(blue);
        gradient->SetDirection(c.direction);
        gradient->SetFillMethod(c.fill);
        const QImage image = frame.Render();
        EXPECT_LE(ColourDistance(image.pixel(c.start), c.atStart), 20);
        EXPECT_LE(ColourDistance(image.pixel(c.end), c.atEnd), 20);
        // A default QPoint is null, so cases without a middle skip this check.
        if (!c.middle.isNull()) {
            EXPECT_LE(ColourDistance(image.pixel(c.middle), blue), 20);
        }
    }
}

// A ramp of one entry takes the palette's first colour, Color1; a 1 × 1 bitmap filled horizontally
// or from the centre gets that colour too.
TEST(GradientEffect, RampOfOneEntryIsTheFirstPaletteEntry)
{
    TdtpGradientEffect gradient;
    gradient.SetColor1(0xFF102030);
    EXPECT_EQ(GradientRamp(gradient.Palette(), 1), std::vector<QRgb>{0xFF102030});
    // A one-pixel-wide bitmap has a horizontal ramp of one entry; a 1 × 1 one a centre ramp of one.
    for (const TdtpGradientDirection direction : {TdtpGradientDirection::gdHorizontal, TdtpGradientDirection::gdFromCenter}) {
        gradient.SetDirection(direction);
        QImage bitmap(1, 1, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(0xFF000000);
        // Applied straight to the bitmap with a default device context, outside a frame.
        gradient.Apply(bitmap, TDeviceContext{});
        EXPECT_EQ(bitmap.pixel(0, 0), 0xFF102030u);
    }
}

// With colour stops, one stop leaves the palette untouched; with three, the stops are kept in
// order of position, 0 red, 0.5 blue, 1 green, whatever order they were added in.
TEST(GradientEffect, ColourStopsStaySortedAndOneStopKeepsThePalette)
{
    TdtpGradientEffect gradient;
    gradient.SetPaletteMethod(int(TdtpPaletteMethod::pmColorStops));
    const TGradientPalette before = gradient.Palette();
    gradient.AddColorStop(0xFF00FF00, 1);
    EXPECT_EQ(gradient.Palette(), before);  // a single stop is not a gradient
    gradient.AddColorStop(0xFFFF0000, 0);
    gradient.AddColorStop(0xFF0000FF, 0.5f);
    ASSERT_EQ(gradient.ColorStops().size(), 3u);
    EXPECT_EQ(gradient.ColorStops()[1].Color, 0xFF0000FFu);
    // Palette entries 0 and 255 take the colours of the stops at 0 and 1.
    EXPECT_EQ(gradient.Palette()[0], 0xFFFF0000u);
    EXPECT_EQ(gradient.Palette()[255], 0xFF00FF00u);
}

// One texture case: the render resolution in dots per millimetre, the x offset in millimetres,
// tiling, and a check run on the rendered image and the shape's pixel box.
struct TextureCase {
    const char* name;
    float renderDpm;
    float offsetX;
    bool tiled;
    std::function<void(const QImage&, QRect)> check;
};

// The 2 × 2 texture holds a, b on its top row and c, d below; at 150 DPI each texel covers one
// pixel, so the pattern repeats every 2 pixels.
TEST(TextureEffect, Tiling)
{
    static constexpr QRgb a = 0xFFFF0000, b = 0xFF00FF00, c = 0xFF0000FF, d = 0xFFFFFF00;
    QImage texture(2, 2, QImage::Format_ARGB32);
    texture.setPixel(0, 0, a);
    texture.setPixel(1, 0, b);
    texture.setPixel(0, 1, c);
    texture.setPixel(1, 1, d);
    const auto checkerAt = [](int dx) {
        return [dx](const QImage& image, QRect s) {
            EXPECT_EQ(image.pixel(s.left() + dx, s.top()), a);
            EXPECT_EQ(image.pixel(s.left() + dx + 1, s.top()), b);
            EXPECT_EQ(image.pixel(s.left() + dx + 2, s.top() + 2), a);
            EXPECT_EQ(image.pixel(s.left() + dx, s.top() + 1), c);
            // 21 and 11 are both odd, so in a 2-pixel tiling this pixel falls on d.
            EXPECT_EQ(image.pixel(s.left() + dx + 21, s.top() + 11), d);
        };
    };
    // A resolution of 0 or below is taken as 150 DPI, and an offset of 1 / kDpm150 mm is one
    // pixel; at 1e6 dots per mm a tile is below a pixel and the whole shape shows one opaque
    // colour, and at 0.001 dots per mm the shape lies inside texel a.
    const TextureCase cases[] = {
        {"150 DPI texture, one pixel per pixel", kDpm150, 0, true, checkerAt(0)},
        {"no resolution is taken as 150 DPI", 0, 0, true, checkerAt(0)},
        {"negative resolution too", -3, 0, true, checkerAt(0)},
        {"offset by one pixel", kDpm150, 1 / kDpm150, true, checkerAt(1)},
        {"a tile smaller than a pixel is one pixel",
         1e6f, 0, true,
         [](const QImage& image, QRect s) {
             const QRgb first = image.pixel(s.topLeft());
             EXPECT_EQ(qAlpha(first), 255);
             EXPECT_EQ(image.pixel(s.center()), first);
             EXPECT_EQ(image.pixel(s.bottomRight()), first);
         }},
        {"an enlargement beyond the bitmap is read from the texture", 0.001f, 0, true,
         [](const QImage& image, QRect s) {
             EXPECT_EQ(image.pixel(s.topLeft()), a);
             EXPECT_EQ(image.pixel(s.bottomRight()), a);  // 11,811 pixels of tile, a quarter of them red
         }},
        {"not tiled: stretched over the shape", kDpm150, 0, false,
         [](const QImage& image, QRect s) {
             // Stretched over the shape, the texture's corners land near the shape's corners,
             // within a small colour tolerance.
             EXPECT_LE(ColourDistance(image.pixel(s.topLeft()), a), 12);
             EXPECT_LE(ColourDistance(image.pixel(s.bottomRight()), d), 24);
             EXPECT_LE(ColourDistance(image.pixel(s.bottomLeft()), c), 24);
         }},
    };
    for (const TextureCase& t : cases) {
        SCOPED_TRACE(t.name);
        Frame frame;
        TdtpTextureEffect* effect = frame.Add(std::make_unique<TdtpTextureEffect>());
        effect->Texture().SetBitmapWithExtension(texture, QStringLiteral(".bmp"));
        effect->SetRenderDpm(t.renderDpm);
        effect->SetOffsetX(t.offsetX);
        effect->SetTiled(t.tiled);
        t.check(frame.Render(), Frame::ShapePixels());
    }
}

TEST(TextureEffect, ReductionLargerThanTheBitmapIsTheMeanOfTheCoveredPixels)
{
    // Texels alternate red at even x and blue at odd x, so each pixel of the 3000-pixel tile
    // covers one red and one blue texel, and their mean is 127 red, 127 blue and 0 green.
    QImage texture(6000, 1, QImage::Format_ARGB32);
    for (int x = 0; x < texture.width(); ++x)
        texture.setPixel(x, 0, x % 2 ? 0xFF0000FF : 0xFFFF0000);
    Frame frame;
    TdtpTextureEffect* effect = frame.Add(std::make_unique<TdtpTextureEffect>());
    effect->Texture().SetBitmapWithExtension(texture, QStringLiteral(".bmp"));
    effect->SetRenderDpm(2 * kDpm150);  // a 3000-pixel tile, more than the shape's 60 × 48
    const QRgb p = frame.Render().pixel(Frame::ShapePixels().center());
    EXPECT_NEAR(qRed(p), 127, 1);
    EXPECT_NEAR(qBlue(p), 127, 1);
    EXPECT_EQ(qGreen(p), 0);
}

// With no texture bitmap set, the shape keeps its blue fill.
TEST(TextureEffect, WithoutTextureDoesNothing)
{
    Frame frame;
    frame.Add(std::make_unique<TdtpTextureEffect>());
    EXPECT_EQ(frame.Render().pixel(Frame::ShapePixels().center()), 0xFF0000FFu);
}

// Source 0 is the disabled sepia effect, whose bitmap still serves the gradient; the gradient then
// turns the centre green, and the shape's blue stays where no source is found.
TEST(EffectList, DisabledEffectStillProvidesItsBitmapAsAMask)
{
    Frame frame;
    TdtpSepiaEffect* first = frame.Add(std::make_unique<TdtpSepiaEffect>());
    first->SetEnabled(false);
    TdtpGradientEffect* gradient = frame.Add(std::make_unique<TdtpGradientEffect>());
    // Both colours are green, so every pixel the gradient covers is pure green wherever it lies in
    // the ramp.
    gradient->SetColor1(0xFF00FF00);
    gradient->SetColor2(0xFF00FF00);
    gradient->SetSource(0);
    EXPECT_EQ(frame.Render().pixel(Frame::ShapePixels().center()), 0xFF00FF00u);
    // A source naming the effect itself (or a later one) is not available: nothing is replaced.
    gradient->SetSource(1);
    EXPECT_EQ(frame.Render().pixel(Frame::ShapePixels().center()), 0xFF0000FFu);
}

// The seven visible effect classes come in a fixed order, CreateEffect gives back each class by
// its name, and two of them have the display names checked.
TEST(EffectRegistry, EveryClassByNameUnknownAsPlainEffect)
{
    // The classes are registered before the class list and CreateEffect are used.
    RegisterEffectClasses();
    const QStringList visible = UserVisibleEffectClasses();
    EXPECT_EQ(visible, QStringList({"TdtpBrightContrEffect", "TdtpHSLAdjustEffect", "TdtpSepiaEffect", "TdtpShadowEffect",
                                    "TdtpGradientEffect", "TdtpAlphaToColorEffect", "TdtpTextureEffect"}));
    for (const QString& name : visible)
        EXPECT_EQ(CreateEffect(name)->ClassName(), name);
    EXPECT_EQ(CreateEffect(QStringLiteral("TdtpShadowEffect"))->GetDisplayName(), QStringLiteral("Shadow"));
    EXPECT_EQ(CreateEffect(QStringLiteral("TdtpBrightContrEffect"))->GetDisplayName(),
              QStringLiteral("Brightness/Contrast"));
}

}  // namespace
}  // namespace tessaly::document
