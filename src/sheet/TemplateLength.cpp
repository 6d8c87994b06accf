// Template lengths: the unit suffixes the format knows, converted once to millimetres.
#include "sheet/TemplateLength.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace tessaly::sheet {
namespace {

constexpr double MillimetresPerPoint = 25.4 / 72.0;

// An empty suffix means points, so "72" gives 25.4 mm. A pica is 12 points.
constexpr std::pair<std::string_view, double> Units[] = {
    {"", MillimetresPerPoint}, {"pt", MillimetresPerPoint}, {"mm", 1.0},
    {"cm", 10.0},              {"in", 25.4},                {"pc", 12 * MillimetresPerPoint},
};

std::string_view Trimmed(std::string_view text)
{
    // Text that is all blanks gives an empty view, which later fails to parse.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<double> ParseTemplateLength(std::string_view text)
{
    text = Trimmed(text);
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars rejects a leading '+', so one is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    // from_chars accepts "inf" and "nan", hence the finiteness check. The suffix must equal a unit
    // exactly: "MM" or "mmx" gives no value.
    const auto [rest, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    const std::string_view suffix = Trimmed(std::string_view(rest, std::size_t(end - rest)));
    for (const auto& [name, factor] : Units)
        if (suffix == name)
            return value * factor;
    return std::nullopt;
}

std::string FormatTemplateLength(double millimetres)
{
    char buffer[64];
    // to_chars without a precision writes the shortest text that reads back to the same double. 64
    // bytes hold any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, millimetres);
    return std::string(buffer, result.ptr) + "mm";
}

} // namespace tessaly::sheet
