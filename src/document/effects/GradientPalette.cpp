// Gradient palettes: two colours, colour stops, presets, the spectrum and the fill methods.
#include "document/effects/GradientPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaly::document {
namespace {

// One colour stop of a preset: red, green and blue from 0 to 255 and a position from 0 to 1.
// GradientPresetStops turns it into an opaque TGradientStop.
struct TPresetStop {
    int r, g, b;
    float position;
};

struct TPreset {
    const char* name;
    std::vector<TPresetStop> stops;
};

// The preset table is built on first use and kept for the program's life. Its order gives the
// preset indexes, so its 24 entries must stay in step with kGradientPresetCount. "Rainbow" must
// stay at index 15, kRainbowPreset, and its empty stop list is what the header names as the
// spectrum. Each stop list is sorted by position, as BuildStopPalette needs.
const std::vector<TPreset>& Presets()
{
    static const std::vector<TPreset> presets = {
        {"EarlySunset", {{0, 0, 130, 0}, {122, 0, 133, 0.34f}, {170, 0, 110, 0.6f}, {255, 0, 0, 0.87f}, {255, 126, 0, 1}}},
        {"LateSunset", {{0, 0, 0, 0}, {64, 0, 64, 0.2f}, {160, 0, 80, 0.45f}, {255, 64, 0, 0.8f}, {255, 200, 0, 1}}},
        {"Nightfall", {{0, 0, 40, 0}, {0, 20, 90, 0.5f}, {70, 0, 130, 1}}},
        {"Daybreak", {{94, 158, 255, 0}, {152, 200, 249, 0.5f}, {255, 235, 250, 1}}},
        {"Horizon", {{0, 60, 150, 0}, {140, 200, 255, 0.45f}, {255, 255, 255, 0.5f}, {200, 170, 100, 0.55f}, {120, 90, 40, 1}}},
        {"Desert", {{200, 100, 40, 0}, {240, 190, 120, 0.5f}, {255, 230, 170, 1}}},
        {"Ocean", {{0, 130, 160, 0}, {0, 60, 130, 0.5f}, {0, 20, 60, 1}}},
        {"CalmWater", {{200, 230, 255, 0}, {120, 170, 220, 0.3f}, {200, 230, 255, 0.6f}, {100, 150, 210, 1}}},
        {"Fire", {{255, 255, 0, 0}, {255, 140, 0, 0.4f}, {230, 0, 0, 0.8f}, {80, 0, 0, 1}}},
        {"Fog", {{230, 230, 240, 0}, {170, 180, 200, 0.5f}, {230, 230, 240, 1}}},
        {"Moss", {{220, 230, 160, 0}, {90, 130, 40, 0.6f}, {40, 70, 20, 1}}},
        {"Peacock", {{0, 150, 150, 0}, {0, 80, 160, 0.35f}, {0, 160, 110, 0.7f}, {20, 60, 120, 1}}},
        {"Wheat", {{250, 240, 200, 0}, {220, 190, 120, 0.5f}, {250, 240, 200, 1}}},
        {"Parchment", {{255, 250, 230, 0}, {230, 210, 170, 0.6f}, {200, 170, 120, 1}}},
        {"Mahogany", {{100, 30, 20, 0}, {160, 70, 40, 0.5f}, {100, 30, 20, 1}}},
        {"Rainbow", {}},
        {"RainbowII", {{255, 0, 0, 0}, {255, 255, 0, 0.2f}, {0, 255, 0, 0.4f}, {0, 255, 255, 0.6f}, {0, 0, 255, 0.8f}, {255, 0, 255, 1}}},
        {"Gold", {{255, 240, 160, 0}, {230, 180, 40, 0.5f}, {150, 100, 10, 1}}},
        {"Gold2", {{150, 100, 10, 0}, {255, 230, 120, 0.5f}, {150, 100, 10, 1}}},
        {"Brass", {{120, 90, 30, 0}, {220, 190, 100, 0.4f}, {160, 120, 40, 0.7f}, {230, 200, 120, 1}}},
        {"Chrome", {{230, 240, 250, 0}, {120, 130, 150, 0.45f}, {60, 60, 70, 0.5f}, {240, 240, 250, 1}}},
        {"ChromeII", {{60, 60, 70, 0}, {240, 240, 250, 0.3f}, {120, 130, 150, 0.7f}, {230, 240, 250, 1}}},
        {"Silver", {{250, 250, 250, 0}, {180, 180, 185, 0.5f}, {240, 240, 245, 1}}},
        {"Sapphire", {{0, 1, 131, 0}, {0, 70, 254, 0.14f}, {0, 1, 131, 0.28f}, {0, 70, 254, 0.42f}, {0, 1, 131, 0.56f},
                      {0, 70, 254, 0.7f}, {0, 1, 131, 0.84f}, {0, 70, 254, 1}}},
    };
    return presets;
}

// Linear mix of one channel, rounded to nearest: a = 0, b = 255 and t = 0.5 give 127.5, which
// rounds to 128. Every caller here passes t from 0 to 1, so the result stays within 0 to 255.
int MixChannel(int a, int b, double t) { return int(std::lround(a + (b - a) * t)); }

// Alpha is mixed like the colour channels, so two colours with different alpha give a palette that
// fades.
QRgb Mix(QRgb a, QRgb b, double t)
{
    return qRgba(MixChannel(qRed(a), qRed(b), t), MixChannel(qGreen(a), qGreen(b), t),
                 MixChannel(qBlue(a), qBlue(b), t), MixChannel(qAlpha(a), qAlpha(b), t));
}

}  // namespace

const char* GradientPresetName(int preset)
{
    return preset >= 0 && preset < kGradientPresetCount ? Presets()[size_t(preset)].name : "";
}

std::vector<TGradientStop> GradientPresetStops(int preset)
{
    std::vector<TGradientStop> stops;
    if (preset < 0 || preset >= kGradientPresetCount)
        return stops;
    // Each stop becomes fully opaque through qRgb, and the rainbow entry yields no stops at all.
    for (const TPresetStop& s : Presets()[size_t(preset)].stops)
        stops.push_back({qRgb(s.r, s.g, s.b), s.position});
    return stops;
}

void BuildTwoColourPalette(TGradientPalette& palette, QRgb color1, QRgb color2)
{
    // Entry 0 is exactly color1 and entry 255 is exactly color2. Entry 128 mixes them at t = 128 /
    // 255 ≈ 0.502.
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = Mix(color1, color2, i / 255.0);
}

void BuildStopPalette(TGradientPalette& palette, const std::vector<TGradientStop>& stops)
{
    // With one stop or none there is nothing to interpolate between, so the palette keeps its
    // previous entries.
    if (stops.size() < 2)
        return;
    // Positions grow with i and the stops are sorted, so next only moves forward and the whole
    // palette takes one pass over the stops.
    size_t next = 0;  // the first stop beyond the position
    for (int i = 0; i < 256; ++i) {
        const double position = i / 255.0;
        // Stops at or before the position are passed. A stop lying exactly on the position becomes
        // the lower end a, and two stops at the same position are both passed.
        while (next < stops.size() && stops[next].Position <= position)
            ++next;
        // Positions before the first stop take its colour. With stops at 0.25 and 1, entries 0 to
        // 63 (63 / 255 ≈ 0.247) all get the first stop's colour.
        if (next == 0) {
            palette[size_t(i)] = stops.front().Color;
        } else if (next == stops.size()) {
            palette[size_t(i)] = stops.back().Color;
        } else {
            const TGradientStop& a = stops[next - 1];
            const TGradientStop& b = stops[next];
            const double span = double(b.Position) - a.Position;
            // t runs from 0 at stop a to just below 1 at stop b. With stops at 0.25 and 1, entry
            // 128 (0.502) gives t = (0.502 - 0.25) / 0.75 ≈ 0.336.
            palette[size_t(i)] = span > 0 ? Mix(a.Color, b.Color, (position - a.Position) / span) : b.Color;
        }
    }
}

// Maps the visible spectrum piecewise linearly to red, green and blue between 380 and 780 nm, and
// wavelengths outside that range give black. The branches test the truncated integer L, while the
// ramps use the exact w.
QRgb SpectrumColour(double wavelength)
{
    const double w = wavelength;
    const int L = int(w);  // truncated
    double r = 0, g = 0, b = 0;
    if (L >= 380 && L < 440) {
        r = (440 - w) / 60; b = 1;
    } else if (L >= 440 && L < 490) {
        g = (w - 440) / 50; b = 1;
    } else if (L >= 490 && L < 510) {
        g = 1; b = (510 - w) / 20;
    } else if (L >= 510 && L < 580) {
        r = (w - 510) / 70; g = 1;
    } else if (L >= 580 && L <= 644) {
        r = 1; g = (645 - w) / 65;
    } else if (L >= 645 && L <= 780) {
        r = 1;
    }
    // f dims both ends of the range: it rises from 0.3 at 380 nm to 1 at 420 nm and falls back to
    // 0.3 at 780 nm. Outside the range it stays 0.
    double f = 0;
    if (L >= 380 && L < 420)
        f = 0.3 + 0.7 * (w - 380) / 40;
    else if (L >= 420 && L <= 700)
        f = 1;
    else if (L > 700 && L <= 780)
        f = 0.3 + 0.7 * (780 - w) / 80;
    // Each non-zero channel is scaled by f and raised to the power 0.8, which lifts the mid
    // values. At 500 nm, g = 1, b = 0.5 and f = 1 give (0, 255, 146), since 0.5^0.8 ≈ 0.574.
    const auto channel = [f](double c) { return c == 0 ? 0 : int(std::lround(255 * std::pow(c * f, 0.8))); };
    return qRgb(channel(r), channel(g), channel(b));
}

void BuildRainbowPalette(TGradientPalette& palette)
{
    // Entry 0 is 380 nm and gives (97, 0, 97); entry 255 is 780 nm and gives (97, 0, 0). At both
    // ends f = 0.3, and 0.3^0.8 × 255 ≈ 97.
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = SpectrumColour(380 + i * 400.0 / 255);
}

TGradientPalette FoldPalette(const TGradientPalette& built, int fillMethod)
{
    // The copy leaves the built entries in place for fill method 0 and for any unknown method.
    // Because the loop reads from built and writes to out, no write can change a later read.
    TGradientPalette out = built;
    for (int i = 0; i < 256; ++i) {
        switch (fillMethod) {
        // Entry i reads entry 255 - i, so entry 0 shows the last colour.
        case 1: out[size_t(i)] = built[size_t(255 - i)]; break;
        // Runs up and back down at twice the speed: entry 0 reads 0, entries 127 and 128 both read
        // 254, and entry 255 reads 0 again.
        case 2: out[size_t(i)] = built[size_t(255 - std::abs(255 - 2 * i))]; break;
        // Mirrors method 2: entry 0 reads 255, entries 127 and 128 read 1, and entry 255 reads
        // 255.
        case 3: out[size_t(i)] = built[size_t(std::abs(255 - 2 * i))]; break;
        default: break;
        }
    }
    return out;
}

}  // namespace tessaly::document
