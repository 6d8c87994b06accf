// Lengths as template files write them: a number and an optional unit, points by default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly::sheet {

// "12.5mm", "1in", "2.54cm", "6pc", "72pt" or "72" (points) in millimetres; surrounding blanks
// allowed. No value for anything else, a non-finite number included.
std::optional<double> ParseTemplateLength(std::string_view text);

// The same length written back in millimetres ("12.5mm"), read again to the same double.
std::string FormatTemplateLength(double millimetres);

} // namespace tessaly::sheet
