// Changing the widths of the label fields f1 to f15: the table is rebuilt into a scratch table
// of the program folder and put in place, the previous files being kept as ".~BF"/".~DX".
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaly::data {

class ArticleBase;

using FieldWidths = std::array<int, 15>;

// The widest text field the rebuild makes: a character field of a dBase table holds 254.
inline constexpr int kMaxRebuildWidth = 254;

// What a width box holds after it is left: the whole number it holds when it is 1 or more,
// "1" otherwise.
std::string CheckedWidthText(std::string_view typed);
// The width a rebuild gives for a width box's text: 1 to kMaxRebuildWidth.
int RebuildWidth(std::string_view text);

// what() says what failed and that the previous table is in place again.
class WidthRebuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rebuilds the table with these widths (each brought into 1..kMaxRebuildWidth); records keep
// their fields, texts cut to the new widths. The scratch files "junk.dbf" and "junk.mdx" live in
// the program folder. The new table file is renamed over "article.dbf", so the table is the old
// or the new one at every moment. On any failure the previous table is put back from its copies
// and WidthRebuildError is thrown. The table is open afterwards.
void RebuildArticleWidths(ArticleBase& base, const FieldWidths& widths);

} // namespace tessaly::data
