// Case-insensitive comparison of UTF-8 texts over ASCII and the accented Latin-1 letters,
// enough for brand names, part numbers and French descriptions.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::sheet {

// Lower case of A-Z and of the two-byte UTF-8 letters U+00C0..U+00DE (except U+00D7);
// every other byte is kept.
std::string FoldedText(std::string_view text);

bool SameTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace tessaly::sheet
