// The float format of stored values: six significant digits, no leading zero, short scientific.
// Built in a character buffer: saving a page formats many thousands of these.
#include "document/storage/XmlValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tessaly::document {

namespace {

// Decimal digits (trailing zeros removed) and the exponent of the first digit, for a finite
// non-zero magnitude rounded to `significantDigits` digits, half to even on exact ties.
struct Decimal {
    char digits[12];
    int count = 0;
    int exponent = 0;
};

// The digits and exponent of a scientific text such as "1.27e+01" or "5e-03".
Decimal ParseScientific(const char* at, const char* end)
{
    Decimal decimal;
    for (; at < end && *at != 'e'; ++at)
        if (*at != '.' && decimal.count < int(sizeof decimal.digits))
            decimal.digits[decimal.count++] = *at;
    ++at;   // past 'e'
    if (at < end && *at == '+')
        ++at;
    std::from_chars(at, end, decimal.exponent);
    return decimal;
}

Decimal RoundedDecimal(double magnitude, int significantDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, significantDigits - 1);
    Decimal decimal = ParseScientific(buffer, result.ptr);
    while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0')
        --decimal.count;
    return decimal;
}

// The shortest text that reads back as the value, when it has at most `significantDigits` digits:
// then it is also the value rounded to that many digits (the stored value is within half a unit
// of the last place of the float or double it came from, far inside the rounding interval), and
// finding it is much cheaper than rounding the exact binary value. Stored values are mostly
// floats, whose shortest text is short ("12.7" for the float nearest 12.7).
bool ShortDecimal(double magnitude, int significantDigits, Decimal& decimal)
{
    char buffer[64];
    std::to_chars_result result;
    const float single = static_cast<float>(magnitude);
    if (significantDigits <= 6 && static_cast<double>(single) == magnitude)
        result = std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::scientific);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    if (result.ec != std::errc())
        return false;
    decimal = ParseScientific(buffer, result.ptr);   // longer texts are cut, and refused below
    return decimal.count <= significantDigits;
}

char* Zeros(char* out, int count)
{
    std::memset(out, '0', static_cast<size_t>(count));
    return out + count;
}

char* Copy(char* out, const char* from, int count)
{
    std::memcpy(out, from, static_cast<size_t>(count));
    return out + count;
}

char* Positional(char* out, const Decimal& decimal)
{
    const int pointPosition = decimal.exponent + 1;   // digits before the point
    if (pointPosition <= 0) {
        *out++ = '.';
        out = Zeros(out, -pointPosition);
        return Copy(out, decimal.digits, decimal.count);
    }
    if (pointPosition >= decimal.count)
        return Zeros(Copy(out, decimal.digits, decimal.count), pointPosition - decimal.count);
    out = Copy(out, decimal.digits, pointPosition);
    *out++ = '.';
    return Copy(out, decimal.digits + pointPosition, decimal.count - pointPosition);
}

char* Scientific(char* out, const Decimal& decimal)
{
    *out++ = decimal.digits[0];
    if (decimal.count > 1) {
        *out++ = '.';
        out = Copy(out, decimal.digits + 1, decimal.count - 1);
    }
    *out++ = 'E';
    return std::to_chars(out, out + 8, decimal.exponent).ptr;
}

// Eighths below 1000 and whole numbers below 1,000,000 (sizes in whole, half or quarter
// millimetres): their exact decimal has at most six digits, and no shorter text lies within a
// float's spacing of them, so it is the text the general path finds. Written without it.
bool IsShortEighths(double magnitude)
{
    const double eighths = magnitude * 8;
    return eighths == std::floor(eighths) &&
           (magnitude < 1000 || (magnitude < 1000000 && magnitude == std::floor(magnitude)));
}

char* WriteShortEighths(char* out, double magnitude)
{
    const auto thousandths = static_cast<std::int64_t>(magnitude * 1000);   // exact
    const std::int64_t whole = thousandths / 1000;
    std::int64_t fraction = thousandths % 1000;
    if (whole != 0)
        out = std::to_chars(out, out + 8, whole).ptr;
    if (fraction == 0)
        return out;
    int digits = 3;
    for (; fraction % 10 == 0; fraction /= 10)
        --digits;
    *out++ = '.';
    char text[3];
    for (int i = digits - 1; i >= 0; --i, fraction /= 10)
        text[i] = char('0' + fraction % 10);
    return Copy(out, text, digits);
}

} // namespace

size_t FormatFloatTo(char* out, double value, int significantDigits)
{
    if (significantDigits < 1 || significantDigits > 9)
        throw StorageError("Significant digits out of range");
    if (value == 0 || !std::isfinite(value)) {
        *out = '0';
        return 1;
    }
    if (significantDigits == 6 && IsShortEighths(std::fabs(value))) {
        char* at = out;
        if (value < 0)
            *at++ = '-';
        return static_cast<size_t>(WriteShortEighths(at, std::fabs(value)) - out);
    }
    Decimal decimal;
    if (!ShortDecimal(std::fabs(value), significantDigits, decimal))
        decimal = RoundedDecimal(std::fabs(value), significantDigits);
    const int pointPosition = decimal.exponent + 1;
    const bool scientific = pointPosition < -1 || pointPosition > significantDigits + 2;
    char* at = out;
    if (value < 0)
        *at++ = '-';
    at = scientific ? Scientific(at, decimal) : Positional(at, decimal);
    return static_cast<size_t>(at - out);
}

std::string FormatFloat(double value, int significantDigits)
{
    char text[kFloatTextSize];
    return std::string(text, FormatFloatTo(text, value, significantDigits));
}

namespace {

// Short plain decimals ("-20.125"): at most 15 digits make an exact integer, and dividing it by an
// exact power of ten rounds correctly, so the value is the one from_chars gives.
std::optional<double> ParseShortDecimal(std::string_view text)
{
    static constexpr double kPowers[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    std::int64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return std::nullopt;   // longer: the general path
            digits = digits * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = double(digits) / kPowers[decimals > 0 ? decimals : 0];
    return text[0] == '-' ? -value : value;
}

} // namespace

std::optional<double> ParseFloat(std::string_view text)
{
    if (const auto value = ParseShortDecimal(text))
        return value;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    char buffer[64];
    std::replace_copy(text.begin(), text.end(), buffer, ',', '.');
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + text.size(), value,
                                        std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != buffer + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tessaly::document
