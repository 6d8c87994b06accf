// French descriptions of the common kinds of stock, for template files that give English only.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::sheet {

// The French description of a usual English one ("Address Labels"), case ignored; empty when
// the description is not a usual one.
std::string FrenchDescription(std::string_view english);

} // namespace tessaly::sheet
