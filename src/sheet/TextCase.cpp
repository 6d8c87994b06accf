// Folding case byte by byte: ASCII letters, and Latin-1 capitals by their second UTF-8 byte.
#include "sheet/TextCase.h"

namespace tessaly::sheet {

std::string FoldedText(std::string_view text)
{
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        unsigned char& c = reinterpret_cast<unsigned char&>(folded[i]);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c + 32);
        } else if (c == 0xC3 && i + 1 < folded.size()) {
            unsigned char& next = reinterpret_cast<unsigned char&>(folded[++i]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)   // not the multiplication sign
                next = static_cast<unsigned char>(next + 0x20);
        }
    }
    return folded;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && FoldedText(a) == FoldedText(b);
}

} // namespace tessaly::sheet
