// The gradient effect: its palette and painting.
#include "document/effects/GradientEffect.h"

#include "document/effects/EffectParameter.h"
#include "document/raster/BoxReduce.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaly::document {

// For example, n=3 picks palette entries 0, 128 (127.5 rounded away from zero) and 255. An n of
// zero or less still gives one entry.
std::vector<QRgb> GradientRamp(const TGradientPalette& palette, int n)
{
    std::vector<QRgb> ramp(size_t(std::max(n, 1)));
    if (n <= 1) {
        ramp[0] = palette[0];  // one entry: nothing to spread over
        return ramp;
    }
    for (int i = 0; i < n; ++i)
        ramp[size_t(i)] = palette[size_t(std::lround(i * 255.0 / (n - 1)))];
    return ramp;
}

// starts[i] is the sum of the first i block sizes from BoxBlocks. A count of zero or less gives an
// empty vector.
std::vector<int> SpreadStarts(int total, int count)
{
    std::vector<int> starts(size_t(std::max(count, 0)));
    const std::vector<int> blocks = BoxBlocks(total, count);
    int start = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        starts[i] = start;
        start += blocks[i];
    }
    return starts;
}

void TdtpGradientEffect::SetColor1(QRgb value) { AssignParameter(*this, FColor1, value); }
void TdtpGradientEffect::SetColor2(QRgb value) { AssignParameter(*this, FColor2, value); }
// Values without a stored name are ignored, as unknown names are when reading.
void TdtpGradientEffect::SetDirection(TdtpGradientDirection value)
{
    // An out-of-range direction is ignored and leaves the current one.
    if (int(value) >= 0 && int(value) < kGradientDirectionCount)
        AssignParameter(*this, FDirection, value);
}

void TdtpGradientEffect::SetFillMethod(TdtpGradientFill value)
{
    if (int(value) >= 0 && int(value) < kGradientFillCount)
        AssignParameter(*this, FFillMethod, value);
}

// Any value that is none of the first three methods reaches Update's default branch, which keeps
// the stored palette.
void TdtpGradientEffect::SetPaletteMethod(int value) { AssignParameter(*this, FPaletteMethod, value); }

void TdtpGradientEffect::SetPreset(int value)
{
    if (value >= 0 && value < kGradientPresetCount)
        AssignParameter(*this, FPreset, value);
}

void TdtpGradientEffect::AddColorStop(QRgb color, float position)
{
    // A stop placed at a position equal to an existing one goes after it, keeping the order in
    // which such stops were added.
    const auto after = std::find_if(FStops.begin(), FStops.end(),
                                    [position](const TGradientStop& s) { return s.Position > position; });
    FStops.insert(after, {color, position});
    // There is no AssignParameter here, so the palette is rebuilt and refreshed directly.
    Update();
    Refresh();
}

void TdtpGradientEffect::ClearColorStops()
{
    FStops.clear();
    Update();
    Refresh();
}

void TdtpGradientEffect::SetStoredPalette(const TGradientPalette& palette)
{
    // The stored palette lasts only under the stored method. The other methods overwrite FBuilt on
    // the next Update.
    FBuilt = palette;
    Update();
    Refresh();
}

void TdtpGradientEffect::Update()
{
    switch (TdtpPaletteMethod(FPaletteMethod)) {
    case TdtpPaletteMethod::pmTwoColours:
        BuildTwoColourPalette(FBuilt, FColor1, FColor2);
        break;
    case TdtpPaletteMethod::pmPreset:
        if (FPreset == kRainbowPreset)
            BuildRainbowPalette(FBuilt);
        else
            BuildStopPalette(FBuilt, GradientPresetStops(FPreset));
        break;
    case TdtpPaletteMethod::pmColorStops:
        BuildStopPalette(FBuilt, FStops);
        break;
    default:
        break;  // the stored palette as it is
    }
    // The painting palette is always derived from FBuilt, folded by the fill method.
    FPalette = FoldPalette(FBuilt, int(FFillMethod));
}

void TdtpGradientEffect::Apply(QImage& bitmap, const TDeviceContext&)
{
    const int W = bitmap.width(), H = bitmap.height();
    // An empty bitmap returns before any format conversion.
    if (W <= 0 || H <= 0)
        return;
    const TStraightScope straight(bitmap);
    const QImage* mask = Mask(bitmap);
    if (!mask)
        return;  // a source that names this effect or a later one
    // X and Y spread the longer side m over the columns and rows, so diagonal and corner indices
    // count in units of the longer side.
    const int m = std::max(W, H);
    const std::vector<int> X = SpreadStarts(m, W), Y = SpreadStarts(m, H);
    const auto mirrorX = [&](int x) { return X[size_t(W - 1 - x)]; };
    const auto mirrorY = [&](int y) { return Y[size_t(H - 1 - y)]; };
    int n = 0;
    std::vector<QRgb> ramp;
    switch (FDirection) {
    case TdtpGradientDirection::gdHorizontal: n = W; break;
    case TdtpGradientDirection::gdVertical: n = H; break;
    case TdtpGradientDirection::gdDiagonalUp:
    // The diagonals add two spread coordinates, each below m, so their ramp has 2m entries.
    case TdtpGradientDirection::gdDiagonalDown: n = 2 * m; break;
    // The centre gradient measures distance from the middle, which reaches about m/2.
    case TdtpGradientDirection::gdFromCenter: n = m / 2 + 1; break;
    default: n = m; break;
    }
    ramp = GradientRamp(FPalette, n);
    const auto at = [&](int x, int y) -> QRgb {
        int i = 0;
        switch (FDirection) {
        case TdtpGradientDirection::gdHorizontal: i = x; break;
        case TdtpGradientDirection::gdVertical: i = y; break;
        case TdtpGradientDirection::gdDiagonalUp: i = Y[size_t(y)] + X[size_t(x)]; break;
        // mirrorX reads the column from the right edge, so the diagonal runs the other way.
        case TdtpGradientDirection::gdDiagonalDown: i = Y[size_t(y)] + mirrorX(x); break;
        case TdtpGradientDirection::gdFromLeftTop: i = std::max(X[size_t(x)], Y[size_t(y)]); break;
        case TdtpGradientDirection::gdFromRightTop: i = std::max(mirrorX(x), Y[size_t(y)]); break;
        case TdtpGradientDirection::gdFromLeftBottom: i = std::max(X[size_t(x)], mirrorY(y)); break;
        case TdtpGradientDirection::gdFromRightBottom: i = std::max(mirrorX(x), mirrorY(y)); break;
        case TdtpGradientDirection::gdFromCenter:
            i = std::max(X[size_t(std::abs(x - W / 2))], Y[size_t(std::abs(y - H / 2))]);
            break;
        }
        // The clamp keeps every index inside the ramp.
        return ramp[size_t(std::clamp(i, 0, int(ramp.size()) - 1))];
    };
    // ReplacePixels does the replacement itself, guided by the mask, taking each pixel's colour
    // from `at`.
    ReplacePixels(bitmap, *mask, at);
}

}  // namespace tessaly::document
