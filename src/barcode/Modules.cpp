// Module codes, element widths and the ratio rules.
#include "barcode/Modules.h"

#include "barcode/BarcodeError.h"

#include <cmath>
#include <cstdint>

namespace tessaly::barcode {

// Each code range picks a kind, and the code's offset within its range picks the width class; for
// example, '7' is a Bar of width[2] and 'B' a ShortBar of width[1].
Element ModuleWidths::element(char code) const
{
    if (code >= '0' && code <= '3')
        return {ElementKind::Space, width[code - '0']};
    if (code >= '5' && code <= '8')
        return {ElementKind::Bar, width[code - '5']};
    if (code >= 'A' && code <= 'D')
        return {ElementKind::ShortBar, width[code - 'A']};
    throw BarcodeError(std::string(kEngineClassName) + ": internal Error");
}

namespace {

// Width class (0-3) of each module code, or -1 for a byte that is not one.
constexpr std::array<signed char, 256> makeWidthClasses()
{
    // Built at compile time so that total() needs one table lookup per byte; -1 marks every byte
    // outside the three code ranges.
    std::array<signed char, 256> classes{};
    classes.fill(-1);
    for (int i = 0; i < 4; ++i) {
        classes['0' + i] = static_cast<signed char>(i);
        classes['5' + i] = static_cast<signed char>(i);
        classes['A' + i] = static_cast<signed char>(i);
    }
    return classes;
}
constexpr auto kWidthClasses = makeWidthClasses();

} // namespace

int ModuleWidths::total(std::string_view modules) const
{
    // The sum is 64-bit so that a long module string of wide elements cannot overflow before it is
    // compared with kMaxBarcodeWidth.
    std::int64_t sum = 0;
    for (char code : modules) {
        // The cast to unsigned char makes bytes above 127 index 128..255 instead of a negative
        // position.
        const int widthClass = kWidthClasses[static_cast<unsigned char>(code)];
        // An unknown byte goes through element() so it raises the same error; the width lookup
        // with -1 is never reached.
        if (widthClass < 0)
            element(code); // throws the internal error
        sum += width[widthClass];
    }
    if (sum > kMaxBarcodeWidth)
        throw BarcodeError(std::string(kEngineClassName) + ": the barcode is too wide for its value");
    return static_cast<int>(sum);
}

double clampRatio(TBarcodeType type, double ratio)
{
    // The lower bound is 2.0 by default and 2.25 for 2 of 5 matrix; the listed types return before
    // any clamping.
    double low = 2.0;
    switch (type) {
    case bcCode_2_5_matrix:
        low = 2.25;
        break;
    case bcCode128A: case bcCode128B: case bcCode128C:
    case bcCode93: case bcCode93Extended: case bcCodeMSI: case bcCodePostNet:
    case bcCodeEAN128A: case bcCodeEAN128B: case bcCodeEAN128C:
        return ratio;
    default:
        break;
    }
    if (ratio < low)
        return low;
    if (ratio > 3.0)
        return 3.0;
    return ratio;
}

ModuleWidths moduleWidths(int modul, double ratio)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double wide = std::nearbyint(modul * ratio);
    // A non-finite or out-of-range product would overflow the int conversion, so it becomes 0.
    const int w1 = std::isfinite(wide) && std::abs(wide) < 1e9 ? static_cast<int>(wide) : 0;
    // For example, modul 3 and ratio 2.5 give 7.5, rounded to 8, so the widths are {3, 8, 12, 16}.
    return {{modul, w1, w1 * 3 / 2, w1 * 2}};
}

void appendWidthDigits(std::string& modules, std::string_view digits)
{
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Offsets alternate bar, space, starting with a bar, and digit '1' maps to class 0; "2131"
        // appends '6', '0', '7', '0'.
        const char base = i % 2 == 0 ? '5' : '0';
        modules.push_back(static_cast<char>(base + (digits[i] - '1')));
    }
}

} // namespace tessaly::barcode
