// The 256-entry colour palette of the gradient effect: built from two colours, a preset, colour
// stops or stored, then folded by the fill method.
#pragma once

#include <QRgb>

#include <array>
#include <vector>

namespace tessaly::document {

using TGradientPalette = std::array<QRgb, 256>;

struct TGradientStop {
    QRgb Color = 0xFF000000;  // ARGB
    float Position = 0;       // 0 to 1
    bool operator==(const TGradientStop&) const = default;
};

constexpr int kGradientPresetCount = 24;
constexpr int kRainbowPreset = 15;
// The stored names of the presets, in index order.
const char* GradientPresetName(int preset);
// A preset's colour stops (empty for the rainbow, which is a spectrum, and for unknown indexes).
std::vector<TGradientStop> GradientPresetStops(int preset);

// Entry i: the per-channel (alpha included) mix of the two colours at i / 255, rounded.
void BuildTwoColourPalette(TGradientPalette& palette, QRgb color1, QRgb color2);
// Entry i: the mix of the two stops around position i / 255 (clamped at the ends). Fewer than two
// stops leave the palette as it was. The stops must be sorted by position.
void BuildStopPalette(TGradientPalette& palette, const std::vector<TGradientStop>& stops);
// Entry i: the spectrum colour of the wavelength 380 + i × 400 / 255 nm.
void BuildRainbowPalette(TGradientPalette& palette);
QRgb SpectrumColour(double wavelength);

// The fill methods: 0 as built, 1 reversed, 2 there and back, 3 back and there.
TGradientPalette FoldPalette(const TGradientPalette& built, int fillMethod);

}  // namespace tessaly::document
